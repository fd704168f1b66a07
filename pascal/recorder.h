#pragma once

#include "source.h"
#include "trace.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

namespace rowswap::pascal {

// Writes a run into a Trace as it happens: the tracer opens a step, reports what it reads,
// writes and prints, and closes it. Keeps snapshots of the memory often enough that restoring
// any step replays no more steps and writes than the memory has cells (or 256), and marks the
// calls every few steps so that a step's frames are found by replaying a few steps.
class Recorder {
public:
    Recorder(Trace& trace, const Program& program);

    // Past the steps it keeps (kMaxSteps) a run may go on unrecorded: from then on every step is
    // left out and only what is printed is kept, at the end of the console.
    void StopRecording();
    bool Recording() const { return recording_; }

    void Open(std::uint32_t site) {
        if (!recording_) {
            return;
        }
        if (open_) {
            DropOpen();
        }
        open_ = true;
        newestAtOpen_ = newest_;
        current_ = Step{};
        current_.site = site;
        current_.firstAccess = static_cast<std::uint32_t>(trace_.accesses_.size());
        reads_.clear();
        if (++opened_ == 0) {
            StampsWrapped();
        }
    }
    // The open step begins a call of a routine (the caller has pushed its frame), or returns
    // from the one being run (the frame is popped after the step's writes).
    void Call(int routine, std::uint32_t frameSize) {
        if (recording_) {
            CallRecorded(routine, frameSize);
        }
    }
    void Return(int routine, bool function, Value result) {
        if (recording_) {
            ReturnRecorded(routine, function, result);
        }
    }
    // `part`: of a string, the character used (from 1), or 0 for the whole value.
    void Read(std::uint32_t cell, Value v, std::uint16_t part = 0) {
        if (!recording_) {
            return;
        }
        if (reads_.size() >= kScanned) {
            return ReadMany(cell, v, part);
        }
        for (Access& a : reads_) {
            if (a.cell == cell) {
                if (a.part != part) {
                    a.part = 0; // two characters of a string: the string is marked whole
                }
                return;
            }
        }
        reads_.push_back(Access{cell, CellState::Set, part, v});
    }
    void Write(std::uint32_t cell, CellState state, Value v, std::uint16_t part = 0) {
        if (!recording_) {
            return;
        }
        AccessList& list = trace_.accesses_;
        if (list.size() - current_.firstAccess >= kScanned) {
            return WriteMany(cell, state, v, part);
        }
        for (std::size_t k = current_.firstAccess; k < list.size(); ++k) {
            if (Access& a = list[k]; a.cell == cell) {
                a.state = state;
                a.value = v;
                if (a.part != part) {
                    a.part = 0;
                }
                return;
            }
        }
        list.push_back(Whole(cell, state, part, v));
    }
    // A copy into cells [to, to + n) of the n values and states given: a write of each Set one.
    // For a call's new frame: the open step has written none of these cells and writes none of
    // them again, so none is looked for among its writes.
    void WriteCopy(std::uint32_t to, const Value* values, const CellState* states,
                   std::uint32_t n) {
        if (recording_) {
            WriteCopyRecorded(to, values, states, n);
        }
    }
    // The console holds what is shown: the program's bytes (one a letter) as UTF-8. Print is
    // what the program prints, ShowInput the input the console shows as it is typed.
    void Print(std::string_view text) {
        const std::size_t before = trace_.console_.size();
        AppendLetters(trace_.console_, text);
        if (!recording_) {
            trace_.unrecordedPrinted_.append(trace_.console_, before);
        }
    }
    void ShowInput(std::string_view text) { AppendLetters(trace_.console_, text); }
    void SetLoop(LoopEvent e) { current_.loop = e; }
    void SetCondition(bool c) { current_.condition = c ? 1 : 0; }
    // The open step clears the screen, or asks the input something.
    void ClearScreen() {
        if (recording_) {
            trace_.clears_.push_back(static_cast<std::uint32_t>(StepCount()));
        } else {
            trace_.unrecordedClear_ = trace_.console_.size();
        }
    }
    void AskInput(InputQuery q, bool answer) {
        if (recording_) {
            trace_.inputChecks_.push_back(
                InputCheck{static_cast<std::uint32_t>(StepCount()), q, answer});
        }
    }
    // Closes the open step; `memory` is the memory after it (its frames too), for the
    // snapshots.
    void Close(const Memory& memory, bool failed) {
        if (!recording_) {
            return;
        }
        if (failed) {
            current_.failed = 1;
        }
        AccessList& list = trace_.accesses_;
        const auto writes = static_cast<std::uint32_t>(list.size() - current_.firstAccess);
        current_.writeCount = writes;
        if (writes >= kSharedAtLeast) {
            ManyWrites(writes);
        }
        if (const std::size_t n = reads_.size(); n > 0) { // the reads follow the writes
            Access* out = list.extend(n);
            for (const Access& a : reads_) { // (a few: a call of memcpy would cost more)
                *out++ = a;
            }
        }
        trace_.accessesEnd_ = list.size();
        current_.consoleEnd = static_cast<std::uint32_t>(trace_.console_.size());
        if (!memory.frames.empty()) { // (a program without routines keeps the default 0)
            current_.depth = static_cast<std::uint32_t>(memory.frames.size());
        }
        trace_.steps_.push_back(current_);
        open_ = false;
        if (current_.frame == FrameEvent::Return && newest_ != Trace::kNoCall) {
            newest_ = trace_.CallAt(newest_).parent;
        }
        if (trace_.steps_.size() % Trace::kMarkEvery == 0) {
            Mark();
        }
        // Restoring replays no more steps and writes than the memory has cells (or 256): a step
        // that writes nothing counts too, so a loop that only reads still gets its snapshots.
        workSinceSnapshot_ += std::max<std::uint32_t>(writes, 1);
        if (workSinceSnapshot_ >= snapshotEvery_ && workSinceSnapshot_ >= memory.values.size()) {
            Snapshot(memory);
        }
    }
    // The run is over: gives back what the growing lists held in reserve.
    void Finish();
    // The reads and writes the steps so far hold, the open step's too: those kept once for
    // several steps count for each, since every view of the run (the trace, the table) lists
    // them for each.
    std::size_t AccessCount() const {
        return trace_.accesses_.size() + reads_.size() + sharedAccesses_;
    }

    std::size_t StepCount() const { return trace_.steps_.size(); }
    std::uint32_t OpenSite() const { return current_.site; }
    std::size_t ConsoleSize() const { return trace_.console_.size(); }

private:
    void CallRecorded(int routine, std::uint32_t frameSize);
    void ReturnRecorded(int routine, bool function, Value result);
    void WriteCopyRecorded(std::uint32_t to, const Value* values, const CellState* states,
                           std::uint32_t n);

    // A write with every byte of it set, its padding too, so that two steps' equal writes are
    // equal byte for byte.
    static Access Whole(std::uint32_t cell, CellState state, std::uint16_t part, Value v) {
        Access a;
        std::memset(static_cast<void*>(&a), 0, sizeof a);
        a.cell = cell;
        a.state = state;
        a.part = part;
        a.value = v;
        return a;
    }
    // A step left open is dropped, with its writes and the call it began.
    void DropOpen();
    // The steps' stamps wrapped: every slot is stale, so none may match.
    void StampsWrapped();
    // The open step's many writes, kept once when they are the same as the last such step's.
    void ManyWrites(std::uint32_t writes);
    void Mark();
    void Snapshot(const Memory& memory);
    // A step's few accesses are looked through; past those, the cells' slots find them.
    void ReadMany(std::uint32_t cell, Value v, std::uint16_t part);
    void WriteMany(std::uint32_t cell, CellState state, Value v, std::uint16_t part);

    Trace& trace_;
    bool recording_ = true;
    Step current_;
    // The open step's writes go straight to the trace's list; its reads wait here, to follow
    // them when it closes.
    std::vector<Access> reads_;
    // Where a cell's read and write of the open step are (their place from 1, 0 for none),
    // valid while `step` is the open step's number: a cell is found at once however many the
    // step touches (past the few that are looked through).
    struct Slot {
        std::uint32_t step = 0;
        std::uint32_t read = 0;  // into reads_
        std::uint32_t write = 0; // into the trace's accesses, from the step's first
    };
    Slot& SlotOf(std::uint32_t cell);
    static constexpr std::size_t kScanned = 8;
    std::vector<Slot> slots_;
    std::uint32_t opened_ = 0; // steps opened so far
    bool open_ = false;
    std::uint32_t newest_ = Trace::kNoCall; // the newest call active
    std::uint32_t newestAtOpen_ = Trace::kNoCall;
    // The last step that wrote kSharedAtLeast cells or more, its writes kept in full.
    static constexpr std::uint32_t kSharedAtLeast = 64;
    struct Many {
        std::uint32_t first = 0;
        std::uint32_t count = 0;
    };
    Many lastMany_;
    std::size_t sharedAccesses_ = 0;    // the writes of the steps that share another's
    std::size_t workSinceSnapshot_ = 0; // what restoring from the last snapshot would replay
    std::size_t snapshotEvery_;
};

} // namespace rowswap::pascal
