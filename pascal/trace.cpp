/*
 * Records a run of a Pascal program step by step and gives back the memory, console and calls at a
 * chosen step. Recorder adds an open step's writes straight to the trace's access list and keeps
 * its reads apart; in a finished step the writes lie first and the reads after them. Memory is
 * rebuilt from the last snapshot at or before the step, or from the initial cells, by replaying
 * the writes that follow. Results, screen clears, shared writes and input checks are found by
 * binary search, so they must be added in step order.
 */
#include "trace.h"

#include "recorder.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>

namespace rowswap::pascal {

namespace {

// One block of accesses kept from a dropped recording for the next: at most this many bytes, so
// that little stays taken once the recordings are gone.
constexpr std::size_t kSpareBytes = 32u << 20;
// (never destroyed: a recording kept in a static may be dropped at the very end)
std::mutex& SpareMutex() {
    static std::mutex* const m = new std::mutex;
    return *m;
}
// The spare block and its capacity, counted in accesses, change together and only under
// SpareMutex.
Access* spare = nullptr;
std::size_t spareCapacity = 0;

} // namespace

// Does nothing when the list has a block already, which would otherwise leak. With no spare kept,
// the list stays without a block and with capacity 0.
void AccessList::TakeSpare() {
    if (data_ != nullptr) {
        return;
    }
    const std::lock_guard lock(SpareMutex());
    data_ = std::exchange(spare, nullptr);
    capacity_ = std::exchange(spareCapacity, 0);
    size_ = 0;
}

void AccessList::Release() {
    if (data_ != nullptr && capacity_ * sizeof(Access) <= kSpareBytes) {
        const std::lock_guard lock(SpareMutex());
        // After the swap data_ holds the smaller, older spare, or null, and the free below drops
        // that one instead. A block above kSpareBytes never gets here and is freed at once.
        if (capacity_ > spareCapacity) { // the larger of the two is kept
            std::swap(spare, data_);
            std::swap(spareCapacity, capacity_);
        }
    }
    std::free(data_);
    data_ = nullptr;
    size_ = capacity_ = 0;
}

AccessList& AccessList::operator=(const AccessList& other) {
    if (this != &other) {
        // Emptied first, so that Resize has no accesses to keep. The copy gets a capacity of
        // exactly the other's size, and copying an empty list gives up the block.
        size_ = 0;
        Resize(other.size_);
        if (other.size_ > 0) {
            std::memcpy(data_, other.data_, other.size_ * sizeof(Access));
        }
        size_ = other.size_;
    }
    return *this;
}

AccessList& AccessList::operator=(AccessList&& other) noexcept {
    if (this != &other) {
        // The own block goes first, perhaps to become the spare, since the next line overwrites
        // the only pointer to it.
        Release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void AccessList::append(std::span<const Access> list) {
    if (list.empty()) {
        return;
    }
    if (size_ + list.size() > capacity_) {
        Reserve(size_ + list.size());
    }
    std::memcpy(data_ + size_, list.data(), list.size() * sizeof(Access));
    size_ += list.size();
}

void AccessList::Resize(std::size_t capacity) {
    if (capacity == capacity_) {
        return;
    }
    if (capacity == 0) {
        Release();
    } else {
        // When realloc fails the old block is still valid, and data_, size_ and capacity_ have not
        // changed yet, so the list is whole when bad_alloc is thrown.
        void* moved = std::realloc(data_, capacity * sizeof(Access));
        if (moved == nullptr) {
            throw std::bad_alloc();
        }
        data_ = static_cast<Access*>(moved);
    }
    capacity_ = capacity;
    // Shrinking below the size cuts off the accesses at the end.
    size_ = std::min(size_, capacity);
}

std::span<const Access> Trace::Reads(std::size_t k) const {
    const Step& s = steps_[k];
    // A step does not store where its accesses end: they run up to the next step's first one, or
    // to accessesEnd_ for the last step.
    const std::size_t end = k + 1 < steps_.size() ? steps_[k + 1].firstAccess : accessesEnd_;
    // With firstAccess 40, writeCount 3 and the next step at 45, the reads are 43 and 44. A step
    // with shared writes has none of its own in the list, so its reads begin at firstAccess.
    const std::size_t first =
        std::size_t{s.firstAccess} + ((s.writeCount & kSharedWrites) != 0 ? 0 : s.writeCount);
    return {accesses_.data() + first, end - first};
}

std::span<const Access> Trace::Writes(std::size_t k) const {
    const Step& s = steps_[k];
    if ((s.writeCount & kSharedWrites) == 0) {
        return {accesses_.data() + s.firstAccess, s.writeCount};
    }
    // The flag in writeCount promises an entry for this step in sharedWrites_, so the result is
    // used without a check for the end. The entry tells where the equal writes of an earlier step
    // lie, and the other bits of writeCount tell how many.
    const auto it = std::lower_bound(sharedWrites_.begin(), sharedWrites_.end(), k,
                                     [](const std::pair<std::uint32_t, std::uint32_t>& w,
                                        std::size_t step) { return w.first < step; });
    return {accesses_.data() + it->second, s.writeCount & ~kSharedWrites};
}

std::string_view Trace::ConsoleAfter(std::size_t k) const {
    if (k == static_cast<std::size_t>(-1)) {
        return {};
    }
    return std::string_view(console_).substr(0, steps_[k].consoleEnd);
}

std::string_view Trace::ConsoleAdded(std::size_t k) const {
    // Each step keeps only the console's length after it, so what it added is the difference from
    // the step before.
    const std::uint32_t begin = k == 0 ? 0 : steps_[k - 1].consoleEnd;
    return std::string_view(console_).substr(begin, steps_[k].consoleEnd - begin);
}

// Applies the steps from `from` to `to`, both included, to memory as it stood before `from`.
// Nothing happens when `from` is one past `to`, as when MemoryAfter finds a snapshot of the very
// step asked for.
void Trace::Replay(std::size_t from, std::size_t to, Memory& out) const {
    for (std::size_t step = from; step <= to; ++step) {
        const Step& s = steps_[step];
        // The frame must be there before the step's writes, which may go to its cells. A return is
        // the reverse: its writes come first, then the frame is cut off.
        if (s.frame == FrameEvent::Call) {
            const auto base = static_cast<std::uint32_t>(out.values.size());
            out.frames.push_back(Frame{static_cast<std::uint32_t>(s.routine), base});
            const std::size_t top = base + frameSizes_[static_cast<std::size_t>(s.routine)];
            out.values.resize(top);
            out.states.resize(top);
        }
        const Access* w = accesses_.data() + s.firstAccess;
        std::size_t n = s.writeCount;
        if ((n & kSharedWrites) != 0) [[unlikely]] {
            const std::span<const Access> shared = Writes(step);
            w = shared.data();
            n = shared.size();
        }
        // Taken after the resize above, which may move both arrays.
        Value* values = out.values.data();
        CellState* states = out.states.data();
        for (const Access* end = w + n; w != end; ++w) {
            values[w->cell] = w->value;
            states[w->cell] = w->state;
        }
        if (s.frame == FrameEvent::Return && !out.frames.empty()) {
            const std::uint32_t base = out.frames.back().base;
            out.frames.pop_back();
            // Cutting the cells off makes the next call at this base start with fresh ones, not
            // with what this call left.
            out.values.resize(base);
            out.states.resize(base);
        }
    }
}

void Trace::MemoryAfter(std::size_t k, Memory& out) const {
    std::size_t from = 0; // the first step to replay
    // The first snapshot later than k; the one before it is where the replay starts. With
    // snapshots after steps 300 and 600, step 700 replays 601 to 700.
    const auto later =
        std::upper_bound(snapshots_.begin(), snapshots_.end(), k,
                         [](std::size_t step, const Snapshot& s) { return step < s.afterStep; });
    out.frames.clear();
    // For npos the search ends past the last snapshot, so it is kept out here and gets the initial
    // memory below.
    if (k != static_cast<std::size_t>(-1) && later != snapshots_.begin()) {
        const Snapshot& s = *(later - 1);
        out.values.resize(s.cells);
        out.states.resize(s.cells);
        for (std::size_t i = 0; i < s.pieces.size(); ++i) {
            const Piece& piece = *s.pieces[i];
            // Every piece but the last holds kPieceCells cells, so piece i belongs at i *
            // kPieceCells.
            std::memcpy(out.values.data() + i * kPieceCells, piece.values.data(),
                        piece.values.size() * sizeof(Value));
            std::memcpy(out.states.data() + i * kPieceCells, piece.states.data(),
                        piece.states.size() * sizeof(CellState));
        }
        out.frames = s.frames;
        from = s.afterStep + 1;
    } else {
        // Without a snapshot only the program's own cells exist; cells of calls are added by
        // Replay as it meets them.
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

// Snapshots must come in rising afterStep, as MemoryAfter searches them by halves.
void Trace::AddSnapshot(std::size_t afterStep, const Memory& memory) {
    const Snapshot* before = snapshots_.empty() ? nullptr : &snapshots_.back();
    Snapshot s{afterStep, memory.values.size(), {}, memory.frames};
    for (std::size_t first = 0; first < s.cells; first += kPieceCells) {
        const std::size_t i = first / kPieceCells;
        const std::size_t n = std::min(kPieceCells, s.cells - first);
        const Value* values = memory.values.data() + first;
        const CellState* states = memory.states.data() + first;
        // A piece is shared only with the one at the same place in the snapshot just before, when
        // length, values and states are all equal byte for byte. Cells that change and later
        // change back are stored anew.
        if (before != nullptr && i < before->pieces.size()) {
            const std::shared_ptr<const Piece>& same = before->pieces[i];
            if (same->values.size() == n &&
                std::memcmp(same->values.data(), values, n * sizeof(Value)) == 0 &&
                std::memcmp(same->states.data(), states, n * sizeof(CellState)) == 0) {
                s.pieces.push_back(same);
                continue;
            }
        }
        auto piece = std::make_shared<Piece>();
        piece->values.assign(values, values + n);
        piece->states.assign(states, states + n);
        s.pieces.push_back(std::move(piece));
    }
    // Comes last: `before` points into snapshots_, and adding to it may move the snapshots.
    snapshots_.push_back(std::move(s));
}

std::size_t Trace::ScreenStart(std::size_t k) const {
    if (k == static_cast<std::size_t>(-1)) {
        return 0;
    }
    // The last clear at or before k decides. What the console held when that step ended lies
    // before the screen's start.
    const auto after = std::upper_bound(clears_.begin(), clears_.end(), k);
    return after == clears_.begin() ? 0 : steps_[*(after - 1)].consoleEnd;
}

std::string_view Trace::UnrecordedConsole() const {
    const std::size_t end = steps_.empty() ? 0 : steps_.back().consoleEnd;
    // When every step was recorded this starts at the console's end, which gives an empty text.
    return std::string_view(console_).substr(Unrecorded() ? end : console_.size());
}

std::size_t Trace::ScreenStartAtEnd() const {
    // A clear after the recorded part is later than any in clears_, so it is asked first; 0 means
    // there was none.
    if (unrecordedClear_ > 0) {
        return unrecordedClear_;
    }
    return steps_.empty() ? 0 : ScreenStart(steps_.size() - 1);
}

namespace {
// Both start from the defaults of UnrecordedLimit and hold for the whole process, not for one
// trace.
std::atomic<int> unrecordedMilliseconds{UnrecordedLimit{}.milliseconds};
std::atomic<std::uint64_t> unrecordedSteps{UnrecordedLimit{}.steps};
} // namespace

void SetUnrecordedLimit(const UnrecordedLimit& limit) {
    unrecordedMilliseconds = limit.milliseconds;
    unrecordedSteps = limit.steps;
}

UnrecordedLimit CurrentUnrecordedLimit() {
    return {unrecordedMilliseconds, unrecordedSteps};
}

std::span<const InputCheck> Trace::InputChecks(std::size_t k) const {
    // The checks of one step lie side by side: `from` is the first not before k and `to` the first
    // after it. For a step without checks both are the same and the span is empty.
    const auto from = std::partition_point(inputChecks_.begin(), inputChecks_.end(),
                                           [k](const InputCheck& c) { return c.step < k; });
    const auto to = std::partition_point(from, inputChecks_.end(),
                                         [k](const InputCheck& c) { return c.step <= k; });
    return {inputChecks_.data() + (from - inputChecks_.begin()),
            static_cast<std::size_t>(to - from)};
}

// Puts a call into 64 bits: the base in the low 21, the routine in the next 13, the parent in the
// top 30. Nothing is masked here, so each must fit its field or it would spill into the next. A
// parent with all 30 bits set stands for kNoCall and cannot be a real call's number. Base 100 and
// routine 3 give 100 + 3 * 2097152 in the low 34 bits.
std::uint64_t Trace::Packed(const CallLink& c) {
    const std::uint64_t parent = c.parent == kNoCall ? (1u << 30) - 1 : c.parent;
    return std::uint64_t{c.frame.base} | std::uint64_t{c.frame.routine} << 21 | parent << 34;
}

// Undoes Packed, so a change of a field's width must be made in both.
Trace::CallLink Trace::CallAt(std::uint32_t call) const {
    const std::uint64_t bits = calls_[call];
    const auto parent = static_cast<std::uint32_t>(bits >> 34);
    return CallLink{Frame{static_cast<std::uint32_t>(bits >> 21) & ((1u << 13) - 1),
                          static_cast<std::uint32_t>(bits) & ((1u << 21) - 1)},
                    parent == (1u << 30) - 1 ? kNoCall : parent};
}

std::uint32_t Trace::NewestCallDuring(std::size_t k) const {
    std::uint32_t newest = kNoCall;
    std::uint32_t made = 0;
    // Mark i holds the state after the first (i + 1) * kMarkEvery steps, so fewer than kMarkEvery
    // steps before k are left to walk once the marks reach that far.
    const std::size_t marks = std::min(k / kMarkEvery, marks_.size());
    if (marks > 0) {
        newest = marks_[marks - 1].newest;
        made = marks_[marks - 1].made;
    }
    for (std::size_t step = marks * kMarkEvery; step <= k && step < steps_.size(); ++step) {
        const Step& s = steps_[step];
        // Calls are numbered in the order made, so the count so far is the number of the next one.
        if (s.frame == FrameEvent::Call) {
            // A return at k itself is not applied, since its call is still active during that
            // step. With a call at step 3 that returns at 9, step 9 gives this call and step 10
            // its parent.
            newest = made++;
        } else if (s.frame == FrameEvent::Return && step < k && newest != kNoCall) {
            newest = CallAt(newest).parent;
        }
    }
    return newest;
}

std::vector<Frame> Trace::FramesDuring(std::size_t k) const {
    std::vector<Frame> frames;
    // The links lead from the newest call out to the first, and the reverse below puts the
    // outermost frame first.
    for (std::uint32_t c = NewestCallDuring(k); c != kNoCall;) {
        const CallLink link = CallAt(c);
        frames.push_back(link.frame);
        c = link.parent;
    }
    std::reverse(frames.begin(), frames.end());
    return frames;
}

std::size_t Trace::RecordedBytes() const {
    // Capacities are counted, not sizes, as they are what the lists really take.
    std::size_t bytes =
        steps_.capacity() * sizeof(Step) + accesses_.capacity() * sizeof(Access) +
        results_.capacity() * sizeof(results_[0]) + console_.capacity() +
        unrecordedPrinted_.capacity() + initial_.capacity() * sizeof(InitialCell) +
        clears_.capacity() * sizeof(std::uint32_t) + inputChecks_.capacity() * sizeof(InputCheck) +
        snapshots_.capacity() * sizeof(Snapshot) + calls_.capacity() * sizeof(std::uint64_t) +
        marks_.capacity() * sizeof(CallMark) + sharedWrites_.capacity() * sizeof(sharedWrites_[0]);
    const Snapshot* before = nullptr;
    for (const Snapshot& s : snapshots_) {
        bytes += s.pieces.capacity() * sizeof(s.pieces[0]) + s.frames.capacity() * sizeof(Frame);
        // Comparing with the previous snapshot is enough, because AddSnapshot shares pieces only
        // with that one and only at the same index.
        for (std::size_t i = 0; i < s.pieces.size(); ++i) {
            if (before == nullptr || i >= before->pieces.size() ||
                before->pieces[i] != s.pieces[i]) { // (a shared piece is counted once)
                bytes += sizeof(Piece) + s.pieces[i]->values.capacity() * sizeof(Value) +
                         s.pieces[i]->states.capacity();
            }
        }
        before = &s;
    }
    return bytes + strings->Bytes();
}

// The interval between snapshots grows with the program's cells but is never below 256: 40 cells
// give 256, 5000 give 5000.
Recorder::Recorder(Trace& trace, const Program& program)
    : trace_(trace), snapshotEvery_(std::max<std::size_t>(program.cellCount, 256)) {
    // Room for every step a run may make, taken from the system only as the steps fill it: the
    // list never moves as it grows, and a run to the limit keeps it as it is.
    trace_.steps_.reserve(kMaxSteps);
    trace_.accesses_.TakeSpare();
    trace_.cellCount_ = program.cellCount;
    trace_.initial_ = program.initial;
    trace_.initialStrings_ = program.initialStrings;
    for (const Routine& r : program.routines) {
        trace_.frameSizes_.push_back(r.frameSize);
    }
}

void Recorder::CallRecorded(int routine, std::uint32_t frameSize) {
    current_.frame = FrameEvent::Call;
    current_.routine = routine;
    // A frame starts where the caller's ends.
    std::uint32_t base = trace_.cellCount_;
    // The program's own cells come first, then the frames end to end. With 100 such cells and a
    // first call of 20, that call has base 100 and a call made from it base 120.
    if (newest_ != Trace::kNoCall) {
        const Frame caller = trace_.CallAt(newest_).frame;
        base = caller.base + trace_.frameSizes_[caller.routine];
    }
    trace_.calls_.push_back(
        Trace::Packed(Trace::CallLink{Frame{static_cast<std::uint32_t>(routine), base}, newest_}));
    // Set only after the link is stored, which needs the caller as its parent.
    newest_ = static_cast<std::uint32_t>(trace_.calls_.size() - 1);
    // Restoring a call clears its frame's cells: a fill, each cell far cheaper than a write
    // replayed.
    workSinceSnapshot_ += 1 + frameSize / 8;
}

// The call stays in newest_ here, since it is active until the step is over.
void Recorder::ReturnRecorded(int routine, bool function, Value result) {
    current_.frame = FrameEvent::Return;
    current_.routine = routine;
    if (function) {
        // The open step is not in steps_ yet, so their count is the number it will get. ResultAt
        // looks the result up by that number.
        trace_.results_.emplace_back(trace_.steps_.size(), result);
    }
}

Value Trace::ResultAt(std::size_t k) const {
    const auto it = std::lower_bound(
        results_.begin(), results_.end(), k,
        [](const std::pair<std::size_t, Value>& r, std::size_t step) { return r.first < step; });
    // A step that returned no function result gives an empty Value.
    return it != results_.end() && it->first == k ? it->second : Value{};
}

// Takes back what the open step added to the access list and the call list. accessesEnd_ is where
// the last finished step's accesses end, and newestAtOpen_ is the newest call when the step was
// opened.
void Recorder::DropOpen() {
    trace_.accesses_.truncate(trace_.accessesEnd_);
    if (current_.frame == FrameEvent::Call) {
        trace_.calls_.pop_back();
    }
    newest_ = newestAtOpen_;
}

// A slot counts only while its stamp equals opened_. Once the counter has gone round, old stamps
// could match again, so all slots are cleared and the count goes on from 1, which no cleared slot
// carries.
void Recorder::StampsWrapped() {
    std::fill(slots_.begin(), slots_.end(), Slot{});
    opened_ = 1;
}

// Gives the cell's slot for the open step. A slot left from an earlier step is reset here on first
// use, so opening a step need not clear them all. The reference holds only until the next call,
// which may move the slots.
Recorder::Slot& Recorder::SlotOf(std::uint32_t cell) {
    if (cell >= slots_.size()) {
        // At least doubled, so that cells asked for in rising order do not move the slots each
        // time: 1000 slots and cell 1000 give 2000.
        slots_.resize(std::max<std::size_t>(std::size_t{cell} + 1, slots_.size() * 2));
    }
    Slot& s = slots_[cell];
    if (s.step != opened_) {
        s = Slot{opened_, 0, 0};
    }
    return s;
}

// A step's few accesses are looked through; once it has more than kScanned of a kind, they are
// found through the cells' slots, filled in for all of them at that point and for each one
// after.
void Recorder::ReadMany(std::uint32_t cell, Value v, std::uint16_t part) {
    Access* found = nullptr;
    if (reads_.size() <= kScanned) {
        for (Access& a : reads_) {
            if (a.cell == cell) {
                found = &a;
                break;
            }
        }
    } else if (const Slot& slot = SlotOf(cell); slot.read != 0) {
        // Slots hold the place plus one, so that 0 can mean the cell has not been read in this
        // step.
        found = &reads_[slot.read - 1];
    }
    if (found != nullptr) {
        if (found->part != part) {
            found->part = 0; // two characters of a string: the string is marked whole
        }
        // The value of the first read is kept; a later read of the same cell in this step adds
        // nothing.
        return;
    }
    reads_.push_back(Access{cell, CellState::Set, part, v});
    // The list has just outgrown the scan, so every read so far gets its slot now. Without this
    // the next lookup would miss them and add the cells twice.
    if (reads_.size() == kScanned + 1) {
        for (std::size_t k = 0; k < reads_.size(); ++k) {
            SlotOf(reads_[k].cell).read = static_cast<std::uint32_t>(k + 1);
        }
    } else if (reads_.size() > kScanned + 1) {
        SlotOf(cell).read = static_cast<std::uint32_t>(reads_.size());
    }
}

void Recorder::WriteMany(std::uint32_t cell, CellState state, Value v, std::uint16_t part) {
    AccessList& list = trace_.accesses_;
    const std::size_t first = current_.firstAccess;
    // While a step is open its writes are the tail of the access list, so their count is the
    // distance from firstAccess.
    const std::size_t count = list.size() - first;
    Access* found = nullptr;
    if (count <= kScanned) {
        for (std::size_t k = first; k < list.size(); ++k) {
            if (list[k].cell == cell) {
                found = &list[k];
                break;
            }
        }
    } else if (const Slot& slot = SlotOf(cell); slot.write != 0) {
        // Slots count from the step's first write, not from the start of the whole list.
        found = &list[first + slot.write - 1];
    }
    if (found != nullptr) {
        // Unlike a read, a repeated write replaces what was kept, so one access a cell is left,
        // holding the value after the step.
        found->state = state;
        found->value = v;
        if (found->part != part) {
            found->part = 0;
        }
        return;
    }
    list.push_back(Whole(cell, state, part, v));
    if (count + 1 == kScanned + 1) {
        for (std::size_t k = 0; k <= count; ++k) {
            SlotOf(list[first + k].cell).write = static_cast<std::uint32_t>(k + 1);
        }
    } else if (count + 1 > kScanned + 1) {
        SlotOf(cell).write = static_cast<std::uint32_t>(count + 1);
    }
}

void Recorder::WriteCopyRecorded(std::uint32_t to, const Value* values, const CellState* states,
                                 std::uint32_t n) {
    AccessList& list = trace_.accesses_;
    const std::size_t size = list.size();
    // Room for all n is made first and what was not used is cut off at the end.
    Access* out = list.extend(n);
    std::size_t count = 0;
    Access a = Whole(to, CellState::Set, 0, Value{});
    for (std::uint32_t c = 0; c < n; ++c) {
        a.cell = to + c;
        a.value = values[c];
        // Every cell is stored, but only a set one moves count on, so the next cell overwrites an
        // unset one. For set, unset, set the third lands on the second and two accesses remain.
        out[count] = a;
        count += states[c] == CellState::Set ? 1 : 0;
    }
    list.truncate(size + count);
}

// Many writes the same as the last such step's (the same array copied into the same place, as a
// call that takes it by value does again and again) are kept once.
void Recorder::ManyWrites(std::uint32_t writes) {
    // Must run while the step's writes are still the end of the list: the truncate cuts everything
    // from firstAccess on, and reads added earlier would go with them.
    AccessList& list = trace_.accesses_;
    if (writes == lastMany_.count &&
        std::memcmp(list.data() + lastMany_.first, list.data() + current_.firstAccess,
                    writes * sizeof(Access)) == 0) {
        list.truncate(current_.firstAccess);
        sharedAccesses_ += writes;
        // lastMany_ stays as it is here, so a row of equal steps all point to the first one's
        // writes. If step 50 wrote 500 accesses at 2000 and step 60 writes the same, the entry is
        // (60, 2000).
        trace_.sharedWrites_.emplace_back(static_cast<std::uint32_t>(StepCount()), lastMany_.first);
        current_.writeCount |= kSharedWrites;
    } else {
        lastMany_ = {current_.firstAccess, writes};
    }
}

// NewestCallDuring takes a mark's index for its step, so marks must be made after every kMarkEvery
// steps with none left out.
void Recorder::Mark() {
    trace_.marks_.push_back(
        Trace::CallMark{newest_, static_cast<std::uint32_t>(trace_.calls_.size())});
}

// Needs at least one finished step: the memory given is the state after the last one in steps_.
void Recorder::Snapshot(const Memory& memory) {
    trace_.AddSnapshot(trace_.steps_.size() - 1, memory);
    workSinceSnapshot_ = 0;
}

namespace {

// The first step after `from` that leaves fewer calls active than `depth`, or the last step.
std::size_t FirstBelow(const Trace& trace, std::size_t from, std::uint16_t depth) {
    // Steps inside deeper calls have a greater depth and are passed over, so recursion does not
    // end the search early.
    for (std::size_t j = from + 1; j < trace.StepCount(); ++j) {
        if (trace.StepAt(j).depth < depth) {
            return j;
        }
    }
    return trace.StepCount() - 1;
}

} // namespace

std::size_t StepOverFrom(const Trace& trace, std::size_t k) {
    // A call's step already has the depth inside the call. With a call at 10 of depth 2 and its
    // return at 25 leaving depth 1, the search gives 25 and the result is 26.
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
    // When the next step is a call, this stops on the step that returns from it, so the view does
    // not halt inside.
    return s.frame == FrameEvent::Call ? FirstBelow(trace, next, s.depth) : next;
}

std::size_t StepOutFrom(const Trace& trace, std::size_t k) {
    // Before the first step, or outside all calls, there is nothing to leave, so this is one step
    // forward, held at the last step.
    if (k == static_cast<std::size_t>(-1) || trace.StepAt(k).depth == 0) {
        return std::min(k + 1, trace.StepCount() - 1);
    }
    return FirstBelow(trace, k, trace.StepAt(k).depth);
}

std::string UnrecordedNote(const Trace& trace) {
    if (!trace.Unrecorded()) {
        return {};
    }
    // CountOf is given the three Russian forms of the noun, as after 1, 2 and 5.
    return "Записаны первые " + CountOf(trace.StepCount(), "шаг", "шага", "шагов") +
           "; дальше программа " +
           (trace.outcome == Outcome::Finished ? "выполнилась без записи до конца"
                                               : "выполнялась без записи") +
           " (ещё " + CountOf(trace.unrecordedSteps, "шаг", "шага", "шагов") + ").";
}

std::string PrintedOutput(const Program& program, const Trace& trace) {
    std::string out;
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        // What a Read step adds to the console is not the program's output and is left out. The
        // part without steps has its output kept apart in UnrecordedPrinted, since no step kinds
        // exist there to tell by.
        if (program.sites[trace.StepAt(k).site].kind != StepKind::Read) {
            out += trace.ConsoleAdded(k);
        }
    }
    return out + trace.UnrecordedPrinted();
}

void Recorder::StopRecording() {
    if (open_) { // a step left open is dropped, with its writes and the call it began
        DropOpen();
        open_ = false;
    }
    recording_ = false;
    // Finished steps stay in the trace; these two serve only an open step and are emptied.
    reads_ = {};
    slots_ = {};
}

void Recorder::Finish() {
    // Cut before the shrinking below, so that the list is fitted to the finished steps' accesses
    // alone.
    trace_.accesses_.truncate(trace_.accessesEnd_); // (no step is left open)
    trace_.steps_.shrink_to_fit();
    trace_.calls_.shrink_to_fit();
    trace_.marks_.shrink_to_fit();
    trace_.accesses_.shrink_to_fit();
    trace_.sharedWrites_.shrink_to_fit();
    trace_.results_.shrink_to_fit();
    trace_.console_.shrink_to_fit();
    trace_.unrecordedPrinted_.shrink_to_fit();
    trace_.snapshots_.shrink_to_fit();
    trace_.clears_.shrink_to_fit();
    trace_.inputChecks_.shrink_to_fit();
}

FpcRandom::FpcRandom(std::uint32_t seed) : generator_(seed) {}

// Free Pascal's random(l): the top of the product of one 32-bit draw and l.
int FpcRandom::Draw(int n) {
    // Kept in 64 bits, as the product does not fit in 32. For n above 0 the result is from 0 to n
    // - 1: a draw of 2147483648 with n 6 gives 3.
    const std::uint64_t x = generator_();
    return static_cast<int>((x * static_cast<std::uint64_t>(n)) >> 32);
}

// Free Pascal's random: one 32-bit draw over 2^32.
double FpcRandom::DrawReal() {
    // A double holds each 32-bit draw exactly, so the result is at least 0 and always below 1. It
    // uses up one draw, as Draw does.
    return static_cast<double>(generator_()) / 4294967296.0;
}

} // namespace rowswap::pascal
