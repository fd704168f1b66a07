#pragma once

#include "diagnostic.h"
#include "program.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <random>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace rowswap::pascal {

struct FileRecords; // text_files.h
class FileSource;

// Whether a memory cell has a value: none yet ("?!"), a value, or the value a for loop's
// variable shows after the loop ends (shown, but the program may not use it).
enum class CellState : std::uint8_t { Unset, Set, AfterLoop };

// One cell's value in eight bytes: an integer (booleans as 0 and 1) or the bits of a double;
// the cell's variable says which.
struct Value {
    std::uint64_t bits = 0;

    static Value Integer(std::int64_t v) { return Value{static_cast<std::uint64_t>(v)}; }
    static Value Real(double v) { return Value{std::bit_cast<std::uint64_t>(v)}; }
    std::int64_t AsInteger() const { return static_cast<std::int64_t>(bits); }
    double AsReal() const { return std::bit_cast<double>(bits); }
    bool operator==(const Value&) const = default;
};

// The texts of a run's string values. Each is kept as its length byte and its bytes in blocks
// that never move, so a string cell's Value is the address of its text: copying a string copies
// eight bytes, and a recorded value stays readable as long as the run's trace lives.
class StringStore {
public:
    Value Add(std::string_view text); // at most 255 bytes are kept
    std::size_t Bytes() const;        // of the texts kept

private:
    static constexpr std::size_t kBlockBytes = 1 << 16;
    std::vector<std::unique_ptr<char[]>> blocks_;
    std::size_t used_ = kBlockBytes; // in the last block
};

// The text of a string value ('' for a cell never given one).
inline std::string_view StringOf(Value v) {
    if (v.bits == 0) {
        return {};
    }
    const auto* p = reinterpret_cast<const unsigned char*>(static_cast<std::uintptr_t>(v.bits));
    return {reinterpret_cast<const char*>(p + 1), p[0]};
}

// A value read or written by a step.
struct Access {
    std::uint32_t cell = 0;
    CellState state = CellState::Set; // for a write: the state it leaves
    std::uint16_t part = 0;           // of a string: the character (from 1) used, 0 for all
    Value value;
};
static_assert(sizeof(Access) == 16);

// The reads and writes of a run, in one block. A long run may record hundreds of megabytes (a
// call that copies an array adds a cell for each cell copied), so the block grows through
// realloc, which lets the system move a large block's pages instead of copying them; and it
// shrinks at the end the same way.
class AccessList {
public:
    AccessList() = default;
    AccessList(const AccessList& other) { *this = other; }
    AccessList(AccessList&& other) noexcept { *this = std::move(other); }
    AccessList& operator=(const AccessList& other);
    AccessList& operator=(AccessList&& other) noexcept;
    ~AccessList() { Release(); }

    std::size_t size() const { return size_; }
    std::size_t capacity() const { return capacity_; }
    const Access* data() const { return data_; }
    Access& operator[](std::size_t k) { return data_[k]; }
    void push_back(const Access& a) {
        if (size_ == capacity_) {
            Reserve(size_ + 1);
        }
        data_[size_++] = a;
    }
    void append(std::span<const Access> list);
    void truncate(std::size_t n) { size_ = std::min(size_, n); }
    // Room for n more at the end, counted in the size until truncated back.
    Access* extend(std::size_t n) {
        if (size_ + n > capacity_) {
            Reserve(size_ + n);
        }
        size_ += n;
        return data_ + size_ - n;
    }
    void shrink_to_fit() { Resize(size_); }
    // An empty list takes the block a list dropped before it, when one is kept: its pages are
    // already the process's, so a run recorded after another does not wait for the system to
    // hand it fresh ones.
    void TakeSpare();

private:
    static_assert(std::is_trivially_copyable_v<Access>);
    void Reserve(std::size_t least) { Resize(std::max({least, capacity_ * 2, std::size_t{64}})); }
    void Resize(std::size_t capacity); // of the block, keeping what fits
    void Release();                    // the block freed, or kept as the spare
    Access* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

// What happened to a loop at a step of its header or condition.
enum class LoopEvent : std::uint32_t {
    None,  // not a loop header or condition
    Enter, // the loop starts its first pass
    Again, // it starts another pass
    Leave, // it ends after one pass or more
    Skip,  // it ends without any pass
};

// What a step does to the calls: none, a call begins (its frame appears after the caller's
// arguments are read), or the call being run returns (its frame goes after its last writes).
enum class FrameEvent : std::uint32_t { None, Call, Return };

// What a step asked of the input: whether it has ended (eof), whether its line has (eoln), the
// same after skipping blanks (seekeof, seekeoln); and the answer.
enum class InputQuery : std::uint8_t { Eof, Eoln, SeekEof, SeekEoln };
struct InputCheck {
    std::uint32_t step = 0;
    InputQuery query = InputQuery::Eof;
    bool answer = false;
};

// One step as recorded, in 20 bytes: a long run keeps 100,000 of them. The last word holds
// the small fields, all of one four-byte type so that every compiler packs them alike.
struct Step {
    std::uint32_t site = 0;        // into Program::sites
    std::uint32_t firstAccess = 0; // its writes, then its reads, in Trace's access list
    std::uint32_t consoleEnd = 0;  // the length of the console text after this step
    // Its reads run on to the next step's first access. With kSharedWrites, its writes are the
    // same as an earlier step's and kept once, there (Trace::Writes finds them).
    std::uint32_t writeCount = 0;
    LoopEvent loop : 3 = LoopEvent::None;
    std::uint32_t failed : 1 = 0; // the step that met a run-time error (the run's last step)
    // The value of the condition of if, while or until at this step: 1 true, 0 false, -1 none.
    std::int32_t condition : 2 = -1;
    FrameEvent frame : 2 = FrameEvent::None;
    std::uint32_t depth : 10 = 0;   // the calls active after the step (0 in the main program)
    std::int32_t routine : 14 = -1; // Call, Return: the routine called or returning
};
static_assert(sizeof(Step) == 20);

inline constexpr std::uint32_t kSharedWrites = 1u << 31;

// How a run ended.
// WaitingInput: a read met the end of the input, in a run that asks for more there (RunAsking);
// the read is the last step, and the run goes on when it is run again with more input.
// Stopped: the user stopped the run before its end (RunOptions::stop); the steps recorded up to
// then are kept, and the error's message says how many.
enum class Outcome : std::uint8_t { Finished, RuntimeError, StepLimit, WaitingInput, Stopped };

inline constexpr int kMaxSteps = 100000;
inline constexpr int kMaxOutputLines = 10000;
// The cells of the global variables: 2^20, room for an olympiad's array[1..1000001] and its
// scalars.
inline constexpr std::uint32_t kMaxCells = 1u << 20;
inline constexpr int kMaxDepth = 1000;                   // calls active at once
inline constexpr std::uint32_t kMaxStackCells = 1000000; // the cells of all frames together
// The reads and writes a run may record in all (16 bytes each): reached only by copying large
// arrays into calls or large records again and again.
inline constexpr std::size_t kMaxAccesses = 25000000;
// Step::depth and Step::routine hold these, and a trace's calls a frame's base and routine.
static_assert(kMaxDepth < (1 << 10) && kMaxRoutines < (1 << 13));
static_assert(kMaxCells + kMaxStackCells < (1u << 21) && kMaxSteps < (1 << 30) - 1);

// The memory of the program at one step: each cell's value and state, the global cells first,
// then one frame per active call, the newest last.
struct Memory {
    std::vector<Value> values;
    std::vector<CellState> states;
    std::vector<Frame> frames;
};

// A whole run, recorded as changes: every step with what it read and wrote, the console text
// (what the program printed and the input it took, in order, in UTF-8 as it is shown, while the
// values keep the program's bytes, one a letter), how it ended, and enough snapshots of the
// memory to restore any step quickly.
class Trace {
public:
    std::size_t StepCount() const { return steps_.size(); }
    const Step& StepAt(std::size_t k) const { return steps_[k]; }
    std::span<const Access> Reads(std::size_t k) const;
    std::span<const Access> Writes(std::size_t k) const;
    // What step k added to the console: printed text, or for read and readln the input taken.
    std::string_view ConsoleAdded(std::size_t k) const;
    // The console after step k, or before the first step when k is npos.
    std::string_view ConsoleAfter(std::size_t k) const;
    const std::string& Console() const { return console_; }
    // The steps that cleared the screen (clrscr), in order.
    std::span<const std::uint32_t> Clears() const { return clears_; }
    // Where the screen's text begins in the console after step k (npos: before the first):
    // after the last clear at or before it, or 0.
    std::size_t ScreenStart(std::size_t k) const;
    // What step k asked of the input (eof, eoln), in the order asked.
    std::span<const InputCheck> InputChecks(std::size_t k) const;

    // A run that needed more steps than it keeps (kMaxSteps) went on past them unrecorded, to
    // its end or until its time ran out: how many steps it made so (0: all were recorded).
    // What it printed then follows the last step's console text.
    std::uint64_t unrecordedSteps = 0;
    bool Unrecorded() const { return unrecordedSteps > 0; }
    // The console after the last recorded step: what the unrecorded steps printed, with the
    // input they showed; and only what they printed.
    std::string_view UnrecordedConsole() const;
    const std::string& UnrecordedPrinted() const { return unrecordedPrinted_; }
    // Where the screen begins in the whole console at the run's end, after every clrscr.
    std::size_t ScreenStartAtEnd() const;

    Outcome outcome = Outcome::Finished;
    Diagnostic error; // for RuntimeError and StepLimit: where and why
    // A run-time error: the part of the statement that failed (`s div k`, `a[i + 1]`), or the
    // statement (`error` stands at the statement's start).
    SourceRange errorRange;
    // The exit status halt(code) asked for, as Free Pascal hands it to the system on Linux: a
    // code over 255 is 255, else its low byte (-1 is 255). 0 when the program ran to its end.
    int exitCode = 0;

    // The memory as it is after step k (k < StepCount()), or before the first step when k is
    // npos: every cell Unset.
    void MemoryAfter(std::size_t k, Memory& out) const;
    // The calls active while step k runs: those after the step before it, and the one it
    // begins. Every cell step k reads or writes belongs to one of them (or is global).
    std::vector<Frame> FramesDuring(std::size_t k) const;
    // The same calls as a chain, for what needs only the newest few of a deep stack: the
    // newest call active during step k (kNoCall: none), and for each call its frame and the
    // call it was made from, found without walking the whole stack.
    static constexpr std::uint32_t kNoCall = 0xffffffff;
    struct CallLink {
        Frame frame;
        std::uint32_t parent = kNoCall;
    };
    std::uint32_t NewestCallDuring(std::size_t k) const;
    CallLink CallAt(std::uint32_t call) const;
    // The value a function handed back at step k, a Return from a function.
    Value ResultAt(std::size_t k) const;

    // Bytes held by the recording (steps, accesses, console, snapshots, string texts).
    std::size_t RecordedBytes() const;

    // The texts of the string values in the steps; shared by the copies of the trace.
    std::shared_ptr<StringStore> strings = std::make_shared<StringStore>();
    // The text files the run opened, and each one's state at every step (text_files.h); none
    // when it opened no file.
    std::shared_ptr<const FileRecords> files;

private:
    friend class Recorder;
    void Replay(std::size_t from, std::size_t to, Memory& out) const;
    std::uint32_t cellCount_ = 0;
    std::vector<std::uint32_t> frameSizes_; // by routine
    std::vector<Step> steps_;
    AccessList accesses_;
    std::vector<std::pair<std::size_t, Value>> results_; // by step, of the functions' returns
    // The steps whose writes are kept with an earlier step's (a call that copies the same array
    // into the same place again): the step and where those writes begin, by step.
    std::vector<std::pair<std::uint32_t, std::uint32_t>> sharedWrites_;
    std::string console_;
    std::vector<InitialCell> initial_;                  // the cells that start with a value
    std::shared_ptr<const StringStore> initialStrings_; // and the texts of those that are strings
    std::vector<std::uint32_t> clears_;                 // the steps that cleared the screen
    std::vector<InputCheck> inputChecks_;               // by step
    std::string unrecordedPrinted_;                     // what the unrecorded steps printed
    std::size_t unrecordedClear_ = 0; // past a clrscr among them, where the screen begins
    // A snapshot keeps the memory in pieces of kPieceCells cells (the last one shorter); a piece
    // the same as the one in its place in the snapshot before is shared with it, so that a
    // large memory that changes little between snapshots is kept about once.
    static constexpr std::size_t kPieceCells = 1024;
    struct Piece {
        std::vector<Value> values;
        std::vector<CellState> states;
    };
    struct Snapshot {
        std::size_t afterStep; // the memory after this step
        std::size_t cells = 0;
        std::vector<std::shared_ptr<const Piece>> pieces;
        std::vector<Frame> frames;
    };
    void AddSnapshot(std::size_t afterStep, const Memory& memory);
    std::vector<Snapshot> snapshots_;
    // Every call made, in order; and after every kMarkEvery steps the newest call active and
    // how many had been made, so that finding a step's calls replays fewer steps than that.
    static constexpr std::size_t kMarkEvery = 32;
    struct CallMark {
        std::uint32_t newest;
        std::uint32_t made;
    };
    // A call in eight bytes: its frame's base (21 bits), its routine (13) and the call it was
    // made from (30).
    static std::uint64_t Packed(const CallLink& c);
    std::vector<std::uint64_t> calls_;
    std::vector<CallMark> marks_;
    std::size_t accessesEnd_ = 0; // where the accesses of the steps closed so far end
};

// Stepping over and out of calls, from the step shown (npos: before the first). Step over: on
// a step that calls, the caller's step after that call returns; else the next step, or when
// that one calls, the step where that call returns. Step out: the step
// where the call being run returns (in the main program, the next step). At the run's end,
// its last step.
std::size_t StepOverFrom(const Trace& trace, std::size_t k);
std::size_t StepOutFrom(const Trace& trace, std::size_t k);

// The source of random(n): a number from 0 to n - 1.
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual int Draw(int n) = 0;
    // random without an argument: a real from 0 up to 1.
    virtual double DrawReal() { return Draw(1 << 30) / static_cast<double>(1 << 30); }
};

// Free Pascal's generator (the Mersenne twister behind random(n)) seeded with RandSeed := seed,
// so that a run with a seed prints what Free Pascal prints with that RandSeed.
class FpcRandom : public RandomSource {
public:
    explicit FpcRandom(std::uint32_t seed);
    int Draw(int n) override;
    double DrawReal() override;

private:
    std::mt19937 generator_;
};

// For a run that went on unrecorded: «Записаны первые 100000 шагов; дальше программа
// выполнилась без записи до конца (ещё 2900000 шагов).»; empty for one recorded whole.
std::string UnrecordedNote(const Trace& trace);

// What the program printed in the whole run, without the input that read and readln took.
std::string PrintedOutput(const Program& program, const Trace& trace);

// How far a run may go on past kMaxSteps steps, unrecorded, before it is stopped as one that
// does not end (Outcome::StepLimit): for so long, and at most so many steps more; zero time stops
// it at kMaxSteps. The window and the command line keep the default, a few seconds; tests and the
// fuzzer bound the steps instead, so that where a run stops does not depend on the machine.
struct UnrecordedLimit {
    int milliseconds = 3000;
    std::uint64_t steps = ~std::uint64_t{0};
};
void SetUnrecordedLimit(const UnrecordedLimit& limit);
UnrecordedLimit CurrentUnrecordedLimit();

// Runs a compiled program to its end, to a run-time error or until it has run too long (see
// above), with the given input text for read and readln.
Trace Run(const Program& program, std::string_view input, RandomSource& random);
// The same, with the files it reads taken from `files` (none are there for the one above). The
// files it writes are kept in the trace, never written by the run.
Trace Run(const Program& program, std::string_view input, RandomSource& random, FileSource& files);
// The same, as a console runs it: a read (or readln) that meets the end of the input ends the
// run there, waiting for more (Outcome::WaitingInput). Run again with the input made longer
// and the same random numbers, it makes the same steps up to that read and goes on.
Trace RunAsking(const Program& program, std::string_view input, RandomSource& random);
Trace RunAsking(const Program& program, std::string_view input, RandomSource& random,
                FileSource& files);

// What a run may be told from outside while it goes. `stop`, when given, is looked at now and
// then (every few thousand steps) by the thread running the program; once another thread sets
// it, the run ends there as Outcome::Stopped.
struct RunOptions {
    const std::atomic<bool>* stop = nullptr;
};
Trace RunAsking(const Program& program, std::string_view input, RandomSource& random,
                FileSource& files, const RunOptions& options);

} // namespace rowswap::pascal
