#pragma once

#include "program.h"
#include "step_picture.h"
#include "trace.h"

#include <optional>
#include <span>
#include <vector>

namespace rowswap {

// The pictures of a program's steps, from its recorded run. One step on from the picture made
// before, only the values the two steps touched are given; any other step restores the whole
// memory from the recording.
class ProgramPictures {
public:
    explicit ProgramPictures(const pascal::Program& program) : program_(program) {}

    // A new run, or the memory shown no longer what the last picture left: the next picture
    // gives every value.
    void Forget() { shown_.reset(); }
    // The memory after the step pictured last (its globals).
    const pascal::Memory& MemoryShown() const { return memory_; }
    // Step k (from 0) of the run.
    const StepPicture& Picture(const pascal::Trace& trace, std::size_t k);
    // The calls active after step k, the newest first; the cells `hidden` writes show «?».
    std::vector<StepPicture::Call> Calls(const pascal::Trace& trace, std::size_t k,
                                         std::span<const pascal::Access> hidden = {});
    // What step k says over the calls: «fact вернула 6» on a return, else nothing.
    std::string CallsNote(const pascal::Trace& trace, std::size_t k) const;

private:
    void Place(const pascal::Trace& trace, std::size_t k);
    void Message(const pascal::Trace& trace, std::size_t k);
    void Memory(const pascal::Trace& trace, std::size_t k);
    void Parts(const pascal::Trace& trace, std::size_t k);
    void Fill(StepPicture::Value& value, std::uint32_t cell, ValueMark mark) const;

    const pascal::Program& program_;
    StepPicture picture_;
    pascal::Memory memory_;                // the memory after the step pictured
    pascal::Memory before_;                // after the step pictured before a jump
    std::vector<std::uint32_t> jumpCells_; // the cells a jump changes, kept for their room
    pascal::Memory callsMemory_;           // the same with the calls' frames
    std::optional<std::size_t> shown_;
};

} // namespace rowswap
