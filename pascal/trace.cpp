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

void Trace::Replay(std::size_t from, std::size_t to, Memory& out) const {
    for (std::size_t step = from; step <= to; ++step) {
        const Step& s = steps_[step];
        if (s.frame == FrameEvent::Call) {
            const auto base = static_cast<std::uint32_t>(out.values.size());
            out.frames.push_back(Frame{static_cast<std::uint32_t>(s.routine), base});
            const std::size_t top = base + frameSizes_[static_cast<std::size_t>(s.routine)];
            out.values.resize(top);
            out.states.resize(top);
        }
        for (const Access& w : Writes(step)) {
            out.values[w.cell] = w.value;
            out.states[w.cell] = w.state;
        }
        if (s.frame == FrameEvent::Return && !out.frames.empty()) {
            const std::uint32_t base = out.frames.back().base;
            out.frames.pop_back();
            out.values.resize(base);
            out.states.resize(base);
        }
    }
}

void Trace::MemoryAfter(std::size_t k, Memory& out) const {
    std::size_t from = 0; // the first step to replay
    const auto later =
        std::upper_bound(snapshots_.begin(), snapshots_.end(), k,
                         [](std::size_t step, const Snapshot& s) { return step < s.afterStep; });
    out.frames.clear();
    if (k != static_cast<std::size_t>(-1) && later != snapshots_.begin()) {
        const Snapshot& s = *(later - 1);
        out.values = s.memory.values;
        out.states = s.memory.states;
        out.frames = s.memory.frames;
        from = s.afterStep + 1;
    } else {
        out.values.assign(cellCount_, Value{});
        out.states.assign(cellCount_, CellState::Unset);
        for (const InitialCell& c : initial_) {
            out.values[c.cell] = Value{c.bits};
            out.states[c.cell] = CellState::Set;
        }
        if (k == static_cast<std::size_t>(-1)) {
            return;
        }
    }
    Replay(from, k, out);
}

std::size_t Trace::ScreenStart(std::size_t k) const {
    if (k == static_cast<std::size_t>(-1)) {
        return 0;
    }
    const auto after = std::upper_bound(clears_.begin(), clears_.end(), k);
    return after == clears_.begin() ? 0 : steps_[*(after - 1)].consoleEnd;
}

std::span<const InputCheck> Trace::InputChecks(std::size_t k) const {
    const auto from = std::partition_point(inputChecks_.begin(), inputChecks_.end(),
                                           [k](const InputCheck& c) { return c.step < k; });
    const auto to = std::partition_point(from, inputChecks_.end(),
                                         [k](const InputCheck& c) { return c.step <= k; });
    return {inputChecks_.data() + (from - inputChecks_.begin()),
            static_cast<std::size_t>(to - from)};
}

std::vector<Frame> Trace::FramesDuring(std::size_t k) const {
    if (frameSizes_.empty()) {
        return {}; // a program without routines: no calls, and nothing to replay
    }
    // Only the frames are replayed: a call's frame starts where the memory ends.
    std::vector<Frame> frames;
    std::uint32_t top = cellCount_;
    std::size_t from = 0;
    const auto later =
        std::upper_bound(snapshots_.begin(), snapshots_.end(), k,
                         [](std::size_t step, const Snapshot& s) { return step <= s.afterStep; });
    if (later != snapshots_.begin()) {
        const Snapshot& s = *(later - 1);
        frames = s.memory.frames;
        top = static_cast<std::uint32_t>(s.memory.values.size());
        from = s.afterStep + 1;
    }
    for (std::size_t step = from; step <= k && step < steps_.size(); ++step) {
        const Step& s = steps_[step];
        if (s.frame == FrameEvent::Call) {
            frames.push_back(Frame{static_cast<std::uint32_t>(s.routine), top});
            top += frameSizes_[static_cast<std::size_t>(s.routine)];
        } else if (s.frame == FrameEvent::Return && step < k && !frames.empty()) {
            top = frames.back().base;
            frames.pop_back();
        }
    }
    return frames;
}

std::size_t Trace::RecordedBytes() const {
    std::size_t bytes =
        steps_.capacity() * sizeof(Step) + accesses_.capacity() * sizeof(Access) +
        results_.capacity() * sizeof(results_[0]) + console_.capacity() +
        initial_.capacity() * sizeof(InitialCell) + clears_.capacity() * sizeof(std::uint32_t) +
        inputChecks_.capacity() * sizeof(InputCheck) + snapshots_.capacity() * sizeof(Snapshot);
    for (const Snapshot& s : snapshots_) {
        bytes += s.memory.values.capacity() * sizeof(Value) + s.memory.states.capacity();
    }
    return bytes + strings->Bytes();
}

Recorder::Recorder(Trace& trace, const Program& program)
    : trace_(trace), snapshotEvery_(std::max<std::size_t>(program.cellCount, 256)) {
    trace_.cellCount_ = program.cellCount;
    trace_.initial_ = program.initial;
    trace_.initialStrings_ = program.initialStrings;
    for (const Routine& r : program.routines) {
        trace_.frameSizes_.push_back(r.frameSize);
    }
}

void Recorder::Call(int routine, std::uint32_t frameSize) {
    current_.frame = FrameEvent::Call;
    current_.routine = routine;
    writesSinceSnapshot_ += frameSize; // restoring a call clears its frame's cells
}

void Recorder::Return(int routine, bool function, Value result) {
    current_.frame = FrameEvent::Return;
    current_.routine = routine;
    if (function) {
        trace_.results_.emplace_back(trace_.steps_.size(), result);
    }
}

Value Trace::ResultAt(std::size_t k) const {
    const auto it = std::lower_bound(
        results_.begin(), results_.end(), k,
        [](const std::pair<std::size_t, Value>& r, std::size_t step) { return r.first < step; });
    return it != results_.end() && it->first == k ? it->second : Value{};
}

void Recorder::Open(std::uint32_t site) {
    current_ = Step{};
    current_.site = site;
    reads_.clear();
    writes_.clear();
}

void Recorder::Read(std::uint32_t cell, Value v, std::uint16_t part) {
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

void Recorder::Write(std::uint32_t cell, CellState state, Value v, std::uint16_t part) {
    for (Access& a : writes_) {
        if (a.cell == cell) {
            a.state = state;
            a.value = v;
            if (a.part != part) {
                a.part = 0;
            }
            return;
        }
    }
    writes_.push_back(Access{cell, state, part, v});
}

void Recorder::Close(const Memory& memory, bool failed) {
    if (failed) {
        current_.failed = 1;
    }
    current_.firstAccess = static_cast<std::uint32_t>(trace_.accesses_.size());
    current_.readCount = static_cast<std::uint16_t>(std::min<std::size_t>(reads_.size(), 65535));
    current_.writeCount = static_cast<std::uint16_t>(std::min<std::size_t>(writes_.size(), 65535));
    trace_.accesses_.insert(trace_.accesses_.end(), reads_.begin(),
                            reads_.begin() + current_.readCount);
    trace_.accesses_.insert(trace_.accesses_.end(), writes_.begin(),
                            writes_.begin() + current_.writeCount);
    current_.consoleEnd = static_cast<std::uint32_t>(trace_.console_.size());
    if (!memory.frames.empty()) { // (a program without routines keeps the default 0)
        current_.depth = static_cast<std::uint32_t>(memory.frames.size());
    }
    trace_.steps_.push_back(current_);
    writesSinceSnapshot_ += current_.writeCount;
    // Restoring replays no more writes than the memory has cells.
    if (writesSinceSnapshot_ >= snapshotEvery_ && writesSinceSnapshot_ >= memory.values.size()) {
        trace_.snapshots_.push_back(Trace::Snapshot{trace_.steps_.size() - 1, memory});
        writesSinceSnapshot_ = 0;
    }
}

namespace {

// The first step after `from` that leaves fewer calls active than `depth`, or the last step.
std::size_t FirstBelow(const Trace& trace, std::size_t from, std::uint16_t depth) {
    for (std::size_t j = from + 1; j < trace.StepCount(); ++j) {
        if (trace.StepAt(j).depth < depth) {
            return j;
        }
    }
    return trace.StepCount() - 1;
}

} // namespace

std::size_t StepOverFrom(const Trace& trace, std::size_t k) {
    if (k < trace.StepCount() && trace.StepAt(k).frame == FrameEvent::Call) {
        // On the call itself: the call run whole, on to the caller's step after its return.
        const std::size_t back = FirstBelow(trace, k, trace.StepAt(k).depth);
        return std::min(back + 1, trace.StepCount() - 1);
    }
    const std::size_t next = k + 1; // npos + 1 is the first step
    if (next >= trace.StepCount()) {
        return trace.StepCount() - 1;
    }
    const Step& s = trace.StepAt(next);
    return s.frame == FrameEvent::Call ? FirstBelow(trace, next, s.depth) : next;
}

std::size_t StepOutFrom(const Trace& trace, std::size_t k) {
    if (k == static_cast<std::size_t>(-1) || trace.StepAt(k).depth == 0) {
        return std::min(k + 1, trace.StepCount() - 1);
    }
    return FirstBelow(trace, k, trace.StepAt(k).depth);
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
    trace_.results_.shrink_to_fit();
    trace_.console_.shrink_to_fit();
    trace_.snapshots_.shrink_to_fit();
    trace_.clears_.shrink_to_fit();
    trace_.inputChecks_.shrink_to_fit();
}

FpcRandom::FpcRandom(std::uint32_t seed) : generator_(seed) {}

// Free Pascal's random(l): the top of the product of one 32-bit draw and l.
int FpcRandom::Draw(int n) {
    const std::uint64_t x = generator_();
    return static_cast<int>((x * static_cast<std::uint64_t>(n)) >> 32);
}

// Free Pascal's random: one 32-bit draw over 2^32.
double FpcRandom::DrawReal() {
    return static_cast<double>(generator_()) / 4294967296.0;
}

} // namespace rowswap::pascal
