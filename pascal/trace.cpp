#include "trace.h"

#include "recorder.h"

#include <algorithm>

namespace rowswap::pascal {

std::span<const Access> Trace::Reads(std::size_t k) const {
    const Step& s = steps_[k];
    return {accesses_.data() + s.firstAccess, s.readCount};
}

std::span<const Access> Trace::Writes(std::size_t k) const {
    const Step& s = steps_[k];
    return {accesses_.data() + s.firstAccess + s.readCount, s.writeCount};
}

std::string_view Trace::ConsoleAfter(std::size_t k) const {
    if (k == static_cast<std::size_t>(-1)) {
        return {};
    }
    return std::string_view(console_).substr(0, steps_[k].consoleEnd);
}

std::string_view Trace::ConsoleAdded(std::size_t k) const {
    const std::uint32_t begin = k == 0 ? 0 : steps_[k - 1].consoleEnd;
    return std::string_view(console_).substr(begin, steps_[k].consoleEnd - begin);
}

void Trace::MemoryAfter(std::size_t k, Memory& out) const {
    std::size_t from = 0; // the first step to replay
    const auto later =
        std::upper_bound(snapshots_.begin(), snapshots_.end(), k,
                         [](std::size_t step, const Snapshot& s) { return step < s.afterStep; });
    if (k != static_cast<std::size_t>(-1) && later != snapshots_.begin()) {
        const Snapshot& s = *(later - 1);
        out.values = s.memory.values;
        out.states = s.memory.states;
        from = s.afterStep + 1;
    } else {
        out.values.assign(cellCount_, Value{});
        out.states.assign(cellCount_, CellState::Unset);
        if (k == static_cast<std::size_t>(-1)) {
            return;
        }
    }
    for (std::size_t step = from; step <= k; ++step) {
        for (const Access& w : Writes(step)) {
            out.values[w.cell] = w.value;
            out.states[w.cell] = w.state;
        }
    }
}

std::size_t Trace::RecordedBytes() const {
    std::size_t bytes = steps_.capacity() * sizeof(Step) + accesses_.capacity() * sizeof(Access) +
                        console_.capacity() + snapshots_.capacity() * sizeof(Snapshot);
    for (const Snapshot& s : snapshots_) {
        bytes += s.memory.values.capacity() * sizeof(Value) + s.memory.states.capacity();
    }
    return bytes;
}

Recorder::Recorder(Trace& trace, std::uint32_t cellCount)
    : trace_(trace), snapshotEvery_(std::max<std::size_t>(cellCount, 256)) {
    trace_.cellCount_ = cellCount;
}

void Recorder::Open(std::uint32_t site) {
    current_ = Step{};
    current_.site = site;
    reads_.clear();
    writes_.clear();
}

void Recorder::Read(std::uint32_t cell, Value v) {
    for (const Access& a : reads_) {
        if (a.cell == cell) {
            return;
        }
    }
    reads_.push_back(Access{cell, CellState::Set, v});
}

void Recorder::Write(std::uint32_t cell, CellState state, Value v) {
    for (Access& a : writes_) {
        if (a.cell == cell) {
            a.state = state;
            a.value = v;
            return;
        }
    }
    writes_.push_back(Access{cell, state, v});
}

void Recorder::Close(const Memory& memory, bool failed) {
    current_.failed = failed;
    current_.firstAccess = static_cast<std::uint32_t>(trace_.accesses_.size());
    current_.readCount = static_cast<std::uint16_t>(std::min<std::size_t>(reads_.size(), 65535));
    current_.writeCount = static_cast<std::uint16_t>(std::min<std::size_t>(writes_.size(), 65535));
    trace_.accesses_.insert(trace_.accesses_.end(), reads_.begin(),
                            reads_.begin() + current_.readCount);
    trace_.accesses_.insert(trace_.accesses_.end(), writes_.begin(),
                            writes_.begin() + current_.writeCount);
    current_.consoleEnd = static_cast<std::uint32_t>(trace_.console_.size());
    trace_.steps_.push_back(current_);
    writesSinceSnapshot_ += current_.writeCount;
    if (writesSinceSnapshot_ >= snapshotEvery_) {
        trace_.snapshots_.push_back(Trace::Snapshot{trace_.steps_.size() - 1, memory});
        writesSinceSnapshot_ = 0;
    }
}

std::string PrintedOutput(const Program& program, const Trace& trace) {
    std::string out;
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        if (program.sites[trace.StepAt(k).site].kind != StepKind::Read) {
            out += trace.ConsoleAdded(k);
        }
    }
    return out;
}

void Recorder::Finish() {
    trace_.steps_.shrink_to_fit();
    trace_.accesses_.shrink_to_fit();
    trace_.console_.shrink_to_fit();
    trace_.snapshots_.shrink_to_fit();
}

FpcRandom::FpcRandom(std::uint32_t seed) : generator_(seed) {}

// Free Pascal's random(l): the top of the product of one 32-bit draw and l.
int FpcRandom::Draw(int n) {
    const std::uint64_t x = generator_();
    return static_cast<int>((x * static_cast<std::uint64_t>(n)) >> 32);
}

} // namespace rowswap::pascal
