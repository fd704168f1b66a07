#pragma once

#include "source.h"
#include "trace.h"

#include <string_view>
#include <vector>

namespace rowswap::pascal {

// Writes a run into a Trace as it happens: the tracer opens a step, reports what it reads,
// writes and prints, and closes it. Keeps snapshots of the memory often enough that restoring
// any step replays no more writes than the memory has cells.
class Recorder {
public:
    Recorder(Trace& trace, const Program& program);

    void Open(std::uint32_t site);
    // The open step begins a call of a routine (the caller has pushed its frame), or returns
    // from the one being run (the frame is popped after the step's writes).
    void Call(int routine, std::uint32_t frameSize);
    void Return(int routine, bool function, Value result);
    // `part`: of a string, the character used (from 1), or 0 for the whole value.
    void Read(std::uint32_t cell, Value v, std::uint16_t part = 0);
    void Write(std::uint32_t cell, CellState state, Value v, std::uint16_t part = 0);
    // The console holds what is shown: the program's bytes (one a letter) as UTF-8.
    void Print(std::string_view text) { AppendLetters(trace_.console_, text); }
    void SetLoop(LoopEvent e) { current_.loop = e; }
    void SetCondition(bool c) { current_.condition = c ? 1 : 0; }
    // The open step clears the screen, or asks the input something.
    void ClearScreen() { trace_.clears_.push_back(static_cast<std::uint32_t>(StepCount())); }
    void AskInput(InputQuery q, bool answer) {
        trace_.inputChecks_.push_back(
            InputCheck{static_cast<std::uint32_t>(StepCount()), q, answer});
    }
    // Closes the open step; `memory` is the memory after it (its frames too), for the
    // snapshots.
    void Close(const Memory& memory, bool failed);
    // The run is over: gives back what the growing lists held in reserve.
    void Finish();

    std::size_t StepCount() const { return trace_.steps_.size(); }
    std::uint32_t OpenSite() const { return current_.site; }
    std::size_t ConsoleSize() const { return trace_.console_.size(); }

private:
    Trace& trace_;
    Step current_;
    std::vector<Access> reads_;
    std::vector<Access> writes_;
    std::size_t writesSinceSnapshot_ = 0;
    std::size_t snapshotEvery_;
};

} // namespace rowswap::pascal
