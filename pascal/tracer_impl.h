#pragma once

// The tracer's own declarations, shared by its parts (tracer*.cpp); not for the rest of the
// interpreter, which sees only trace.h.

#include "ast.h"
#include "crt_screen.h"
#include "format.h"
#include "large_stack.h"
#include "math_unit.h"
#include "operations.h"
#include "recorder.h"
#include "sets.h"
#include "source.h"
#include "string_routines.h"
#include "sysutils_unit.h"
#include "text_files.h"
#include "trace.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <utility>

namespace rowswap::pascal::tracer {

constexpr std::size_t kMaxConsoleBytes = 1 << 20;

struct RunFailure {
    std::string message;
    // The part of the statement that failed (a division, an element), once it is known.
    SourceRange range{};
    bool placed = false;
};
struct LimitReached {
    int site;
    int loop; // the while or repeat that has not ended, or -1
};
// exit: the step at exit is open, and the call returns.
struct ExitCall {};
// halt, or exit in the main program: the run ends after its step.
struct HaltRun {};
// A read met the end of the input of a run that asks for more there (RunAsking).
struct InputWanted {};
// An I/O error of a statement run under {$I-}: Free Pascal's code, kept for IOResult.
struct IoFailure {
    int code;
};
// The user stopped the run (RunOptions::stop).
struct StopAsked {
    int site;
};

// break and continue leave the statements around them up to their loop.
enum class Jump : std::uint8_t { None, Break, Continue };

// «Во входных данных, строка 2, символ 5: …» for a character Windows-1251 has not.
std::string BadInputCharacter(std::string_view utf8, const Letters& letters);

// Runs the checked tree statement by statement and records every step: the statements, each
// visit of a loop header and each condition of if, while and until.
class Tracer {
public:
    Tracer(const Program& program, std::string_view input, RandomSource& random, Trace& trace,
           FileSource& files, bool asking = false, const RunOptions& options = {});
    void Run();

private:
    void Close() { rec_.Close(memory_, false); }

    // The while and repeat loops entered and not left, outermost first, with the passes each
    // has begun since: a for loop always ends.
    struct ActiveLoop {
        int loop;
        std::uint64_t passes;
    };
    class Entered {
    public:
        Entered(std::vector<ActiveLoop>& active, int loop) : active_(active) {
            active_.push_back({loop, 0});
        }
        ~Entered() { active_.pop_back(); }
        Entered(const Entered&) = delete;
        Entered& operator=(const Entered&) = delete;
        void Pass() { ++active_.back().passes; }

    private:
        std::vector<ActiveLoop>& active_;
    };

    [[noreturn]] static void Fail(std::string message) { throw RunFailure{std::move(message)}; }

    template <typename F> auto Guard(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const OperationError& e) {
            Fail(e.message);
        }
    }

    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // What ends a number in the input and is skipped before one, as Free Pascal's read takes
    // it: any control character or space (a form feed, a vertical tab too).
    static bool EndsNumber(char c) { return static_cast<unsigned char>(c) <= ' '; }

    // The variable or element being read: «x», «m[2]».
    std::string TargetName(const Expr& e) { return Name(Cell(e)); }

    std::string Name(std::uint32_t cell) const { return p_.CellName(cell, memory_.frames); }

    // {$Q+}: a sum past 64 bits is an overflow; under {$Q-} it keeps its 64 bits.
    bool Overflows() const { return (checks_ & kOverflowChecks) != 0; }

    // A string and the number of one of its characters: the cell, its text and the number,
    // checked against the string's length.
    struct CharPlace {
        std::uint32_t cell;
        std::string_view text; // in the run's store of strings
        std::int64_t index;
    };

    const Program& p_;
    std::uint8_t checks_ = kDefaultChecks; // of the statement being run
    std::string_view input_;               // the input's bytes, one a letter (inputLetters_)
    bool asking_ = false;                  // the end of the input waits for more instead of failing
    std::string inputLetters_;
    std::size_t inputSize_ = 0; // the input's size as given (UTF-8)
    std::string inputError_;    // a character of the input the program's strings cannot hold
    std::size_t inPos_ = 0;
    int ioError_ = 0;                 // the I/O error under {$I-} that IOResult has not yet taken
    std::size_t echoed_ = 0;          // the input shown on the console so far
    bool onlyBlanksLeft_ = false;     // eof last said FALSE with only blanks left
    std::size_t printed_ = 0;         // the bytes the program printed so far
    const char* stackBase_ = nullptr; // where the run's stack began (it grows down)

    RandomSource& random_;
    Trace& trace_;
    Recorder rec_;
    // How long the steps past the recorded ones may take, and when the first of them began.
    UnrecordedLimit limit_ = CurrentUnrecordedLimit();
    const std::atomic<bool>* stop_ = nullptr; // set from outside: the user stops the run
    std::chrono::steady_clock::time_point since_;
    Memory memory_;
    int open_ = 0;    // the site of the open step
    int current_ = 0; // the site of the statement being run (after a call: the caller's)
    int outputLines_ = 0;
    CrtScreen crt_; // where crt's cursor stands, for programs that use it
    // By the depth of the calls being prepared; each list stays where it is as more are added.
    std::vector<std::unique_ptr<std::vector<std::pair<Value, CellState>>>> arguments_;
    std::vector<std::pair<Value, CellState>> recordResult_; // of the call that just returned
    std::vector<std::int64_t> openHighs_; // the open arrays' high(a) of the calls being made
    int argumentDepth_ = 0;
    Jump jump_ = Jump::None;
    std::vector<ActiveLoop> activeLoops_;
    // The records chosen by the with statements being run; those of the call being run begin
    // at withFloor_.
    std::vector<std::uint32_t> withBases_;
    std::size_t withFloor_ = 0;

    // Text files: assign, reset, rewrite, append, close, and read, write, eof with a file.

    struct FileVar {
        enum class State : std::uint8_t { Closed, Reading, Writing };
        State state = State::Closed;
        bool assigned = false; // assign gave it a name (input and output: the console until then)
        std::string name;      // the program's bytes, one a letter
        int opening = -1;      // into files_->openings, or -1 for the console
        std::size_t pos = 0;   // reading: where the next read starts
        bool onlyBlanks = false;
        std::size_t line = 1; // reading: the line shown in the memory view
        // A typed file open: how its records lie (pos then counts bytes). Null for text.
        std::shared_ptr<const FileLayout> layout;
    };

    static constexpr std::uint32_t kInputKey = 0xFFFFFFFEu;
    static constexpr std::uint32_t kOutputKey = 0xFFFFFFFFu;

    FileSource& source_;
    std::map<std::uint32_t, FileVar> fileVars_; // by the file variable's cell
    std::shared_ptr<FileRecords> files_;        // made at the first opening
    // What each file the run knows of holds on the disk as the run goes (the program's bytes):
    // read once from the source, emptied by rewrite, filled by close. No value: missing.
    std::map<std::string, std::optional<std::string>> disk_;
    FileVar* writingTo_ = nullptr; // where write prints, while it writes to a file
    std::size_t fileBytes_ = 0;    // the text all openings hold
    FileVar* fromFile_ = nullptr;  // the file read in the input's stead

    // The input's place swapped with the file's while read or eof takes from the file.
    class FromFile {
    public:
        FromFile(Tracer& t, FileVar& f) : t_(t), f_(f), outer_(t.fromFile_) {
            input_ = std::exchange(t.input_, std::string_view(t.OpeningOf(f).text));
            pos_ = std::exchange(t.inPos_, f.pos);
            blanks_ = std::exchange(t.onlyBlanksLeft_, f.onlyBlanks);
            t.fromFile_ = &f;
        }
        ~FromFile() {
            f_.pos = std::exchange(t_.inPos_, pos_);
            f_.onlyBlanks = std::exchange(t_.onlyBlanksLeft_, blanks_);
            t_.input_ = input_;
            t_.fromFile_ = outer_;
        }
        FromFile(const FromFile&) = delete;
        FromFile& operator=(const FromFile&) = delete;

    private:
        Tracer& t_;
        FileVar& f_;
        FileVar* outer_; // a file being read around this read (a function called in an index)
        std::string_view input_;
        std::size_t pos_ = 0;
        bool blanks_ = false;
    };

    // tracer.cpp — the run: its start and end, the open step, and the limits that stop it.
    void Open(int site);
    // Past the recorded steps the clock is looked at every so many steps.
    static constexpr std::uint64_t kClockEvery = 1 << 14;
    // The recorded steps look whether the user stopped the run every so many steps.
    static constexpr std::size_t kStopLookEvery = 1 << 12;
    void CheckTime(int site) const;
    void Resume();
    std::string TooDeep(const Routine& called) const;
    int EndlessLoop() const;
    std::string OutputLimitMessage() const;
    void CheckRecorded(std::size_t more, const std::string& why) const;
    std::size_t StackUsed() const;

    // tracer_statements.cpp — statements: each run under its switches, loops, with and whole
    // records copied.
    void Execute(const Stmt& s);
    void ExecuteStatement(const Stmt& s);
    bool EndsLoop();
    void CopyRecord(const Stmt& s);
    void CopyCells(std::uint32_t from, std::uint32_t to, std::uint32_t size);
    void With(const Stmt& s);
    void For(const Stmt& s);
    void ForInSet(const Stmt& s);

    // tracer_calls.cpp — calls of the program's routines, and the string procedures.
    Value CallRoutine(const Expr& call);
    std::vector<std::pair<Value, CellState>>& Arguments(int count);
    void StringProcedure(const Stmt& s);
    void Val(const Expr& textArg, const Expr& x, const Expr& codeArg);

    // tracer_console.cpp — the console: write, and read with its input checked.
    void Print(std::string_view text, bool throughCrt = true);
    void Write(const Stmt& s);
    int Narrow(std::int64_t v, const char* what);
    void Echo();
    void Read(const Stmt& s);
    void ReadValues(const Stmt& s);
    void WantInput() const;
    void ReadText(const Expr& target);
    bool TargetRange(const Expr& target, std::int64_t& low, std::int64_t& high) const;
    static std::string Found(const std::string& token);
    std::string RangeText(const Expr& target) const;
    void CheckInputLetters();
    [[noreturn]] void IoFail(int code, std::string message);
    bool IoSkipped();
    Value AskInput(Builtin f);
    Value AskInputAt(Builtin f);

    // tracer_memory.cpp — memory: the cells of variables, elements and fields, values loaded and
    // stored.
    const Variable& VariableOf(const Expr& e) const;
    const Frame& FrameOf(const Expr& e) const;
    std::uint32_t First(const Expr& e) const;
    std::uint32_t LocalFirst(const Variable& v, const Frame& frame) const;
    std::uint32_t Cell(const Expr& e);
    std::uint32_t CellOf(const Expr& e);
    [[noreturn]] void OutsideArray(const Variable& v, int d, const std::int64_t* index);
    std::int64_t OpenHigh(const Expr& e, const Variable& v) const;

    // tracer_dynamic.cpp — dynamic arrays.
    std::uint32_t DynamicElement(const Expr& e, const Variable& v, std::uint32_t first);
    std::uint32_t DynamicRowElement(const Expr& e, const Variable& v, std::uint32_t first);
    void SetRows(const Stmt& s, std::uint32_t cell, const Variable& owner);
    void CopyRows(std::uint32_t from, std::uint32_t to, const Variable& owner);
    void SetLength(const Stmt& s);
    void NewArray(const Stmt& s);
    void PrintArray(const Stmt& s);
    std::string AbcElement(const Expr& e, Value v);
    std::string AbcArrayText(const Expr& e);
    static std::string TooLong(const Variable& v, std::int64_t length);
    std::uint32_t FieldCell(const Expr& e);
    void WriteCell(std::uint32_t cell, CellState state, Value v, std::uint16_t part = 0);
    void Store(const Expr& target, ValueType from, Value v);
    void StoreInto(const Expr& target, ValueType from, Value v);
    void CheckRange(bool ranged, std::int64_t low, std::int64_t high, Value& v, std::uint32_t cell);
    [[noreturn]] void OutOfRange(std::int64_t low, std::int64_t high, Value v, std::uint32_t cell);
    Value Converted(ValueType to, ValueType from, Value v, int maxLength);
    [[noreturn]] void Overflow(std::uint32_t cell, Value v);
    void StoreCell(std::uint32_t cell, ValueType to, ValueType from, Value v,
                   int maxLength = static_cast<int>(kMaxStringBytes), bool ranged = false);
    Value Load(const Expr& e, bool inIndex);
    CharPlace PlaceOf(const Expr& e);
    Value LoadChar(const Expr& e);
    void StoreChar(const Expr& e, Value c);
    Value Keep(std::string_view text, int maxLength = static_cast<int>(kMaxStringBytes));
    void LongAbcString(const std::string& text);
    void RequireSet(std::uint32_t cell, const Expr& e);
    [[noreturn]] void NotSet(std::uint32_t cell, const Expr& e);
    void Place(RunFailure& f, const Expr& e) const;

    // tracer_expressions.cpp — expressions: their values, with integers wrapped and checked as Free
    // Pascal does.
    Value EvalSetLiteral(const Expr& e, bool inIndex);
    Value EvalSetBinary(const Expr& e, bool inIndex);
    std::string EnumText(int type, Value v) const;
    void CheckEnumValue(const Expr& e, Value from, Value v);
    static int StorageBits(std::int64_t low, std::int64_t high);
    static std::int64_t Wrapped(std::int64_t low, std::int64_t high, std::int64_t v);
    std::int64_t SetMember(std::int64_t v) const;
    bool WrapsIntegers() const;
    static std::int64_t Longint(std::int64_t v);
    std::string EvalString(const Expr& e);
    Value Eval(const Expr& e, bool inIndex);
    Value EvalOf(const Expr& e, bool inIndex);
    static bool IntegerOperation(const Expr& e);
    Value EvalIntegers(const Expr& e, bool inIndex);
    std::pair<long double, long double> WideOperands(const Expr& e, bool inIndex);
    long double EvalWide(const Expr& e, bool inIndex);
    static Value CompareWide(const Expr& e, long double a, long double b);

    // tracer_files.cpp — text files: assign, reset, rewrite, append, close, and read, write, eof
    // with a file.
    std::uint32_t Key(const Expr& e);
    FileVar& FileOf(std::uint32_t key);
    bool Redirected(std::uint32_t key);
    std::string FileName(const FileVar& f) const;
    void ShowFileState(std::uint32_t key, const FileVar& f);
    FileRecords& Records();
    void MarkInput(std::size_t before);
    FileOpening& OpeningOf(const FileVar& f);
    void MarkFile(FileOpening& o, std::size_t end);
    [[noreturn]] void NotOpen(const FileVar& f, std::uint32_t key);
    FileVar* InputFor(const Expr* file);
    FileVar* InputFor(const Stmt& s);
    FileVar* OutputFor(const Stmt& s);
    void PrintToFile(FileVar& f, std::string_view text);
    void KeepFileText(std::size_t bytes);
    std::string OfFile(std::string message, const FileVar& f) const;
    void ReadFile(const Stmt& s, FileVar& f);
    void MarkRead(std::uint32_t key, FileVar& f, std::size_t before);
    Value AskFile(const Expr& e);
    const std::optional<std::string>& OnDisk(const FileVar& f);
    void CloseFile(FileVar& f);
    void FileProcedure(const Stmt& s);
    // Typed files (file of T): records read and written where the file stands.
    FileVar& OpenTyped(const Expr& file);
    std::shared_ptr<const FileLayout> TypedLayout(const Expr& file) const;
    void TypedRead(const Stmt& s);
    void TypedWrite(const Stmt& s);
    void PutRecord(FileVar& f, std::uint32_t key, const std::string& bytes);
    Value TypedAsk(const Expr& e);
    void TypedProcedure(const Stmt& s, FileVar& f, std::uint32_t key);
};

// The small steps every part takes at each value loaded, stored or evaluated: here, so that
// each part has them inline.

inline const Variable& Tracer::VariableOf(const Expr& e) const {
    if (!e.local) {
        return p_.variables[static_cast<std::size_t>(e.variable)];
    }
    return p_.routines[FrameOf(e).routine].variables[static_cast<std::size_t>(e.variable)];
}

// The frame a local lies in: the call being run, or for a local of an enclosing routine
// (used by a routine declared inside it) that routine's newest call.
inline const Frame& Tracer::FrameOf(const Expr& e) const {
    if (e.frameRoutine >= 0) {
        for (auto f = memory_.frames.rbegin(); f != memory_.frames.rend(); ++f) {
            if (f->routine == static_cast<std::uint32_t>(e.frameRoutine)) {
                return *f;
            }
        }
    }
    return memory_.frames.back();
}

// The first cell of a variable: through a var parameter, the caller's cell it stands for.
inline std::uint32_t Tracer::First(const Expr& e) const {
    const Variable& v = VariableOf(e);
    return e.local ? LocalFirst(v, FrameOf(e)) : v.firstCell;
}

// The first cell of a routine's variable in its frame.
inline std::uint32_t Tracer::LocalFirst(const Variable& v, const Frame& frame) const {
    const std::uint32_t cell = frame.base + v.firstCell;
    return v.reference ? static_cast<std::uint32_t>(memory_.values[cell].AsInteger()) : cell;
}

// The memory cell an element or variable names, its indices checked against the bounds.
// A global is looked up as in a program without routines, with no frame to consult.
inline std::uint32_t Tracer::Cell(const Expr& e) {
    if (e.kind == Expr::Kind::Variable) { // a scalar has no index to check
        return First(e);
    }
    try {
        return CellOf(e);
    } catch (RunFailure& f) {
        Place(f, e);
        throw;
    }
}

inline void Tracer::WriteCell(std::uint32_t cell, CellState state, Value v, std::uint16_t part) {
    memory_.values[cell] = v;
    memory_.states[cell] = state;
    rec_.Write(cell, state, v, part);
}

// An integer stored keeps longint's bits: under {$R-}, and always in PascalABC.NET.
inline bool Tracer::WrapsIntegers() const {
    return (checks_ & (kRangeChecks | kWrapIntegers)) != kRangeChecks;
}

inline std::int64_t Tracer::Longint(std::int64_t v) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
}

// The failure of using a cell that has no value.
inline void Tracer::RequireSet(std::uint32_t cell, const Expr& e) {
    if (memory_.states[cell] != CellState::Set) [[unlikely]] {
        NotSet(cell, e);
    }
}

// A subrange's value checked against its range, or under {$R-} cut to its bits.
inline void Tracer::CheckRange(bool ranged, std::int64_t low, std::int64_t high, Value& v,
                               std::uint32_t cell) {
    if (!ranged) {
        return;
    }
    if ((checks_ & kRangeChecks) == 0) {
        v = Value::Integer(Wrapped(low, high, v.AsInteger()));
        return;
    }
    if (v.AsInteger() < low || v.AsInteger() > high) [[unlikely]] {
        OutOfRange(low, high, v, cell);
    }
}

inline void Tracer::StoreCell(std::uint32_t cell, ValueType to, ValueType from, Value v,
                              int maxLength, bool ranged) {
    if (to != ValueType::Integer) {
        v = Converted(to, from, v, maxLength);
    } else if (!ranged) {
        // The sums are worked out in 64 bits, as Free Pascal does on x86_64: what does not fit
        // an integer is a range error, and under {$R-} keeps longint's bits.
        if (WrapsIntegers()) {
            v = Value::Integer(Longint(v.AsInteger()));
        } else if (!FitsInteger(v.AsInteger())) [[unlikely]] {
            Overflow(cell, v);
        }
    }
    WriteCell(cell, CellState::Set, v);
}

// Assignment: the value converted to the variable's type and checked against its range.
inline void Tracer::Store(const Expr& target, ValueType from, Value v) {
    if (target.kind == Expr::Kind::Variable) { // the commonest: a scalar of no range
        const Variable& var = VariableOf(target);
        if (!var.ranged && !var.reference) {
            const std::uint32_t cell =
                target.local ? FrameOf(target).base + var.firstCell : var.firstCell;
            return StoreCell(cell, target.type, from, v, var.maxLength, false);
        }
    }
    StoreInto(target, from, v);
}

inline Value Tracer::Load(const Expr& e, bool inIndex) {
    const std::uint32_t cell = Cell(e);
    RequireSet(cell, e);
    const Value v = memory_.values[cell];
    // A scalar that only serves as an index is not marked read; array cells always are.
    if (!inIndex || e.kind != Expr::Kind::Variable) {
        rec_.Read(cell, v);
    }
    return v;
}

// A string value kept for the run (and its trace), cut to the variable's length.
inline Value Tracer::Keep(std::string_view text, int maxLength) {
    return trace_.strings->Add(text.substr(0, static_cast<std::size_t>(maxLength)));
}

inline Value Tracer::Eval(const Expr& e, bool inIndex) {
    // The commonest: a scalar that has its value, and a number written out.
    if (e.kind == Expr::Kind::Variable) {
        const std::uint32_t cell = First(e);
        if (memory_.states[cell] == CellState::Set) [[likely]] {
            const Value v = memory_.values[cell];
            if (!inIndex) {
                rec_.Read(cell, v);
            }
            return v;
        }
    } else if (e.kind == Expr::Kind::Literal && e.type != ValueType::String &&
               e.type != ValueType::Set) {
        return e.value;
    }
    try {
        return EvalOf(e, inIndex);
    } catch (RunFailure& f) {
        Place(f, e);
        throw;
    }
}

} // namespace rowswap::pascal::tracer
