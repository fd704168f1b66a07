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
#include <cmath>
#include <cstdlib>
#include <deque>
#include <map>
#include <utility>

// Runs the checked tree statement by statement and records every step: the statements, each
// visit of a loop header and each condition of if, while and until.
namespace rowswap::pascal {

namespace {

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

// break and continue leave the statements around them up to their loop.
enum class Jump : std::uint8_t { None, Break, Continue };

// «Во входных данных, строка 2, символ 5: …» for a character Windows-1251 has not.
std::string BadInputCharacter(std::string_view utf8, const Letters& letters) {
    std::size_t line = 1, column = 1;
    for (std::size_t k = 0; k < letters.at; ++k) {
        if (utf8[k] == '\n') {
            ++line;
            column = 1;
        } else if ((static_cast<unsigned char>(utf8[k]) & 0xC0) != 0x80) {
            ++column;
        }
    }
    return "Во входных данных (строка " + std::to_string(line) + ", символ " +
           std::to_string(column) + ") есть символ " + ShownCharacter(letters.bad) +
           ", которого нет в кодировке Windows-1251: программа хранит строки по байту на букву, "
           "как Free Pascal на русской Windows. Замените его в данных.";
}

class Tracer {
public:
    Tracer(const Program& program, std::string_view input, RandomSource& random, Trace& trace,
           FileSource& files, bool asking = false)
        : p_(program), input_(input), asking_(asking), random_(random), trace_(trace),
          rec_(trace, program), source_(files) {
        fileVars_[kInputKey].state = FileVar::State::Reading; // the console, until assign
        fileVars_[kOutputKey].state = FileVar::State::Writing;
        // The input's letters one byte each, as the program's strings hold them.
        inputSize_ = input.size();
        Letters letters = ToLetters(input);
        if (!letters.ok) {
            inputError_ = BadInputCharacter(input, letters);
        }
        inputLetters_ = std::move(letters.bytes);
        input_ = inputLetters_;
        memory_.values.assign(program.cellCount, Value{});
        memory_.states.assign(program.cellCount, CellState::Unset);
        for (const InitialCell& c : program.initial) { // typed constants, initial values
            memory_.values[c.cell] = Value{c.bits};
            memory_.states[c.cell] = CellState::Set;
        }
    }

    void Run() {
        char base = 0;
        stackBase_ = &base;
        try {
            try {
                Execute(*p_.tree->body);
            } catch (const HaltRun&) {
                // the program ended early, as it asked to
            }
            trace_.outcome = Outcome::Finished;
        } catch (const RunFailure& f) {
            // An error in what a statement does after a call returned is its own step.
            if (open_ != current_) {
                rec_.Close(memory_, false);
                rec_.Open(static_cast<std::uint32_t>(current_));
            }
            rec_.Close(memory_, true);
            const SourceRange& r = p_.sites[current_].range;
            trace_.outcome = Outcome::RuntimeError;
            trace_.error = Diagnostic{r.line, r.column, f.message};
            trace_.errorRange = f.placed ? f.range : r;
        } catch (const InputWanted&) {
            // The read is the run's last step, with what it took of the input so far.
            if (open_ != current_) {
                rec_.Close(memory_, false);
                rec_.Open(static_cast<std::uint32_t>(current_));
            }
            rec_.Close(memory_, false);
            const SourceRange& r = p_.sites[current_].range;
            trace_.outcome = Outcome::WaitingInput;
            trace_.error = Diagnostic{r.line, r.column,
                                      "Программа ждёт ввода: наберите данные на экране и "
                                      "нажмите Enter."};
        } catch (const LimitReached& l) {
            const StepSite& site = p_.sites[l.site];
            std::string message = "Программа сделала " + std::to_string(kMaxSteps) +
                                  " шагов и остановлена на строке " +
                                  std::to_string(site.range.line) + ".";
            const int loop = l.loop;
            if (loop >= 0) {
                message += " Возможно, цикл на строке " +
                           std::to_string(p_.loops[loop].headerLine) +
                           " никогда не заканчивается: проверьте его условие и то, меняется ли "
                           "в цикле то, от чего условие зависит.";
            } else {
                message += " Столько шагов не показать: уменьшите число повторений циклов.";
            }
            trace_.outcome = Outcome::StepLimit;
            trace_.error = Diagnostic{site.range.line, site.range.column, message};
        }
        rec_.Finish();
    }

private:
    void Open(int site) {
        if (rec_.StepCount() >= static_cast<std::size_t>(kMaxSteps)) {
            throw LimitReached{site, EndlessLoop()};
        }
        open_ = current_ = site;
        rec_.Open(static_cast<std::uint32_t>(site));
    }
    // Back at a statement's own step after a call returned within it (the return's step is
    // closed): for what needs a step of the statement's own, a condition or a loop's turn.
    void Resume() {
        if (open_ != current_) {
            Close();
            Open(current_);
        }
    }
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
    // Calls nested too deep: recursion when a routine is active twice (or is the one called),
    // else a chain of different routines, each calling the next.
    std::string TooDeep(const Routine& called) const {
        const std::string count = CountOf(memory_.frames.size(), "вызов", "вызова", "вызовов");
        std::vector<bool> active(p_.routines.size(), false);
        bool recursion = false;
        for (const Frame& f : memory_.frames) {
            recursion = recursion || active[f.routine];
            active[f.routine] = true;
        }
        const auto calledIndex = static_cast<std::size_t>(&called - p_.routines.data());
        if (recursion || active[calledIndex]) {
            return "Слишком глубокая рекурсия: " + count + " сразу, последний — «" + called.name +
                   "». Проверьте, что у рекурсии есть условие выхода и оно достигается.";
        }
        return "Слишком длинная цепочка вызовов: " + count +
               " сразу, один в другом, последний — «" + called.name +
               "». Рекурсии здесь нет: каждая процедура или функция вызывает другую, но столько "
               "незаконченных вызовов сразу не выполнить" +
               (memory_.frames.size() >= static_cast<std::size_t>(kMaxDepth)
                    ? " (можно не больше " + std::to_string(kMaxDepth) + ")."
                    : ": на них не хватает памяти.");
    }

    // The loop to blame at the step limit: of those not left, the one that has made the most
    // passes (the outer one when an inner loop was just entered, the inner one when it turns
    // without end inside an outer one's pass), the outer one of equals.
    int EndlessLoop() const {
        int loop = -1;
        std::uint64_t most = 0;
        for (const ActiveLoop& a : activeLoops_) {
            if (loop < 0 || a.passes > most) {
                loop = a.loop;
                most = a.passes;
            }
        }
        return loop;
    }

    // Too many lines printed: the loop that has not ended named, as at the step limit.
    std::string OutputLimitMessage() const {
        std::string message =
            "Программа вывела больше " + std::to_string(kMaxOutputLines) + " строк";
        const int loop = EndlessLoop();
        if (loop < 0) {
            return message + ". Столько строк не показать: уменьшите число повторений.";
        }
        return message + ": возможно, цикл на строке " +
               std::to_string(p_.loops[static_cast<std::size_t>(loop)].headerLine) +
               " никогда не заканчивается: проверьте его условие и то, меняется ли в цикле то, "
               "от чего условие зависит.";
    }

    [[noreturn]] static void Fail(std::string message) { throw RunFailure{std::move(message)}; }

    // The run stops before its recording outgrows the memory: `more` reads and writes are
    // coming, and `why` tells what makes so many.
    void CheckRecorded(std::size_t more, const std::string& why) const {
        if (rec_.AccessCount() + more > kMaxAccesses) {
            Fail("Выполнение слишком велико, чтобы его записать: больше " +
                 std::to_string(kMaxAccesses) + " прочитанных и записанных значений. " + why);
        }
    }

    template <typename F> auto Guard(F&& f) -> decltype(f()) {
        try {
            return f();
        } catch (const OperationError& e) {
            Fail(e.message);
        }
    }

    // Statements.
    // Each statement runs under the switches written before it ({$R-}, {$Q-}, {$B+}); those of
    // the statement around it come back after it, also when exit or a failure leaves it.
    void Execute(const Stmt& s) {
        struct Restore {
            std::uint8_t& checks;
            std::uint8_t outer;
            ~Restore() { checks = outer; }
        } restore{checks_, checks_};
        checks_ = s.checks;
        ExecuteStatement(s);
    }

    void ExecuteStatement(const Stmt& s) {
        switch (s.kind) {
        case Stmt::Kind::Empty:
        case Stmt::Kind::Unsupported:
            return;
        case Stmt::Kind::Compound:
            for (const auto& b : s.body) {
                Execute(*b);
                if (jump_ != Jump::None) {
                    return;
                }
            }
            return;
        case Stmt::Kind::Break:
        case Stmt::Kind::Continue:
            Open(s.site);
            Close();
            jump_ = s.kind == Stmt::Kind::Break ? Jump::Break : Jump::Continue;
            return;
        case Stmt::Kind::Halt:
            Open(s.site);
            if (s.value) {
                const std::int64_t code = Eval(*s.value, false).AsInteger();
                if (!FitsInteger(code)) { // halt's code is a longint
                    Fail("Значение " + std::to_string(code) +
                         " не входит в диапазон кода завершения halt: от -2147483648 до "
                         "2147483647.");
                }
                trace_.exitCode = code > 255 ? 255 : static_cast<int>(code & 0xFF);
            }
            Close();
            throw HaltRun{};
        case Stmt::Kind::Assign: {
            if (s.target->recordType >= 0) {
                return CopyRecord(s);
            }
            Open(s.site);
            const Value v = Eval(*s.value, false);
            Store(*s.target, s.value->type, v);
            Close();
            return;
        }
        case Stmt::Kind::Inc:
        case Stmt::Kind::Dec: {
            Open(s.site);
            const std::int64_t by = s.value ? Eval(*s.value, false).AsInteger() : 1;
            const Value old = Eval(*s.target, false);
            const Value now = Guard([&] {
                return ApplyBinary(s.kind == Stmt::Kind::Inc ? Op::Add : Op::Sub,
                                   ValueType::Integer, old, ValueType::Integer, Value::Integer(by),
                                   Overflows());
            });
            Store(*s.target, ValueType::Integer, now);
            Close();
            return;
        }
        case Stmt::Kind::Randomize:
            Open(s.site);
            Close();
            return;
        case Stmt::Kind::Write:
            return Write(s);
        case Stmt::Kind::Read:
            return Read(s);
        case Stmt::Kind::If: {
            Open(s.site);
            const bool c = Eval(*s.value, false).AsInteger() != 0;
            Resume();
            rec_.SetCondition(c);
            Close();
            if (c) {
                Execute(*s.body[0]);
            } else if (s.body.size() > 1) {
                Execute(*s.body[1]);
            }
            return;
        }
        case Stmt::Kind::While: {
            Entered entered(activeLoops_, s.loop);
            bool first = true;
            while (true) {
                Open(s.site);
                const bool c = Eval(*s.value, false).AsInteger() != 0;
                Resume();
                rec_.SetCondition(c);
                rec_.SetLoop(c ? (first ? LoopEvent::Enter : LoopEvent::Again)
                               : (first ? LoopEvent::Skip : LoopEvent::Leave));
                Close();
                if (!c) {
                    return;
                }
                first = false;
                entered.Pass();
                Execute(*s.body[0]);
                if (EndsLoop()) {
                    return;
                }
            }
        }
        case Stmt::Kind::Repeat: {
            Entered entered(activeLoops_, s.loop);
            while (true) {
                entered.Pass();
                for (const auto& b : s.body) {
                    Execute(*b);
                    if (jump_ != Jump::None) {
                        break;
                    }
                }
                if (EndsLoop()) {
                    return;
                }
                Open(s.site);
                const bool c = Eval(*s.value, false).AsInteger() != 0;
                Resume();
                rec_.SetCondition(c);
                rec_.SetLoop(c ? LoopEvent::Leave : LoopEvent::Again);
                Close();
                if (c) {
                    return;
                }
            }
        }
        case Stmt::Kind::For:
            return For(s);
        case Stmt::Kind::With:
            return With(s);
        case Stmt::Kind::Strings:
            return StringProcedure(s);
        case Stmt::Kind::Files:
            return FileProcedure(s);
        case Stmt::Kind::Crt: { // nothing is printed, as by Free Pascal's crt into a file or
                                // pipe: only crt's cursor moves
            Open(s.site);
            std::int64_t args[2] = {0, 0};
            for (std::size_t k = 0; k < s.readArgs.size(); ++k) {
                const std::int64_t v = Eval(*s.readArgs[k], false).AsInteger();
                if (k < 2) {
                    args[k] = v;
                }
            }
            if (s.unsupported == "clrscr") { // the window's screen starts anew after it
                crt_.Clear();
                rec_.ClearScreen();
            } else if (s.unsupported == "gotoxy") {
                for (const std::int64_t v : args) {
                    if (v < 1 || v > 255) {
                        Fail("Координата в gotoxy (" + std::to_string(v) +
                             ") не подходит: можно от 1 до 255.");
                    }
                }
                std::string lineFeed; // to the next row: crt writes a line feed
                crt_.MoveTo(args[0], args[1], lineFeed);
                if (!lineFeed.empty()) {
                    Print(lineFeed, false);
                }
            }
            Close();
            return;
        }
        case Stmt::Kind::Case: {
            Open(s.site);
            const Value selector = Eval(*s.value, false);
            Resume();
            Close();
            const std::int64_t v = selector.AsInteger();
            const bool text = s.value->type == ValueType::String;
            for (const CaseLabel& label : s.labels) {
                if (text
                        ? StringOf(selector) >= label.fromText && StringOf(selector) <= label.toText
                        : v >= label.from && v <= label.to) {
                    return Execute(*s.body[static_cast<std::size_t>(label.branch)]);
                }
            }
            if (s.caseElse) {
                Execute(*s.body.back());
            }
            return;
        }
        case Stmt::Kind::Call:
            Open(s.site);
            CallRoutine(*s.target);
            Close();
            return;
        case Stmt::Kind::Exit: {
            Open(s.site);
            if (s.value) {
                const Routine& r = p_.routines[memory_.frames.back().routine];
                Value v = Eval(*s.value, false);
                const Variable& result = r.variables[static_cast<std::size_t>(r.resultVariable)];
                const std::uint32_t cell = memory_.frames.back().base + result.firstCell;
                CheckRange(result.ranged, result.from, result.to, v, cell);
                StoreCell(cell, r.result, s.value->type, v, result.maxLength, result.ranged);
            }
            throw ExitCall{};
        }
        }
    }

    // A call: the arguments are taken on the caller's step, which the call's frame ends; the
    // routine's statements are steps of their own; the return is a step at its end (or exit),
    // which goes on with the rest of the caller's statement.
    Value CallRoutine(const Expr& call) {
        const Routine& r = p_.routines[static_cast<std::size_t>(call.routine)];
        const int caller = current_;
        Resume();
        // The arguments, in the caller's frame.
        std::vector<std::pair<Value, CellState>>& args = Arguments(r.parameterCount);
        for (int k = 0; k < r.parameterCount; ++k) {
            const Variable& param = r.variables[static_cast<std::size_t>(k)];
            const Expr& a = *call.args[static_cast<std::size_t>(k)];
            if (param.reference) {
                args[k] = {Value::Integer(First(a)), CellState::Set};
                if (param.dimensions == 0 && a.kind != Expr::Kind::Variable) {
                    args[k].first = Value::Integer(Cell(a));
                }
                if (param.open) { // the array's last index, from 0: its own or its high(a)
                    const Variable& given = VariableOf(a);
                    openHighs_.push_back(given.open ? OpenHigh(a, given) : given.Extent(0) - 1);
                }
            } else if (param.dimensions > 0 || param.record >= 0) {
                args[k] = {Value::Integer(param.dimensions > 0 ? First(a) : Cell(a)),
                           CellState::Set}; // copied below
            } else {
                Value v = Eval(a, false);
                if (param.ranged && (checks_ & kRangeChecks) == 0) {
                    v = Value::Integer(Wrapped(param.from, param.to, v.AsInteger()));
                } else if (param.type == ValueType::Integer && !param.ranged && WrapsIntegers()) {
                    v = Value::Integer(Longint(v.AsInteger()));
                }
                if (param.type == ValueType::String ||
                    (param.type == ValueType::Real && a.type == ValueType::Integer)) {
                    v = Converted(param.type, a.type, v, param.maxLength);
                } else if (param.ranged && (checks_ & kRangeChecks) != 0 &&
                           (v.AsInteger() < param.from || v.AsInteger() > param.to)) {
                    Fail("Значение " + std::to_string(v.AsInteger()) +
                         " не входит в диапазон параметра «" + param.name + "»: от " +
                         std::to_string(param.from) + " до " + std::to_string(param.to) + ".");
                } else if (param.type == ValueType::Integer && !param.ranged &&
                           !FitsInteger(v.AsInteger())) {
                    Fail("Переполнение: значение " + std::to_string(v.AsInteger()) +
                         " не помещается в параметр «" + param.name +
                         "» (integer: от "
                         "-2147483648 до 2147483647).");
                }
                args[k] = {v, CellState::Set};
            }
        }
        Resume(); // an argument that called a function ended on its return
        // Also refused before the run's stack runs out, which deep expressions inside each call
        // can make come first.
        if (memory_.frames.size() >= static_cast<std::size_t>(kMaxDepth) ||
            StackUsed() > kRunStackBudget) {
            Fail(TooDeep(r));
        }
        const auto base = static_cast<std::uint32_t>(memory_.values.size());
        if (base + static_cast<std::uint64_t>(r.frameSize) > kMaxStackCells) {
            Fail("Вызовам не хватает памяти: у активных вызовов больше " +
                 std::to_string(kMaxStackCells) + " ячеек («" + r.name + "»).");
        }
        std::size_t copied = 0; // the cells of arrays and records passed by value
        for (int k = 0; k < r.parameterCount; ++k) {
            const Variable& param = r.variables[static_cast<std::size_t>(k)];
            if ((param.dimensions > 0 || param.record >= 0) && !param.reference) {
                copied += param.cellCount;
            }
        }
        if (copied > 0) {
            CheckRecorded(copied + r.parameterCount + r.initial.size(),
                          "«" + r.name +
                              "» получает массивы или записи по значению, и каждый вызов "
                              "копирует их целиком: передавайте большие массивы как var или "
                              "const — тогда они не копируются.");
        }
        memory_.frames.push_back(Frame{static_cast<std::uint32_t>(call.routine), base});
        memory_.values.resize(base + r.frameSize);
        memory_.states.resize(base + r.frameSize);
        rec_.Call(call.routine, r.frameSize);
        for (int k = 0; k < r.parameterCount; ++k) {
            const Variable& param = r.variables[static_cast<std::size_t>(k)];
            const std::uint32_t cell = base + param.firstCell;
            if ((param.dimensions > 0 || param.record >= 0) && !param.reference) {
                const auto from = static_cast<std::uint32_t>(args[k].first.AsInteger());
                // The caller's cells lie below the new frame, whose cells have no value yet: the
                // cells with a value are copied, the others stay without one.
                Value* values = memory_.values.data();
                CellState* states = memory_.states.data();
                for (std::uint32_t c = 0; c < param.cellCount; ++c) {
                    const bool set = states[from + c] == CellState::Set;
                    values[cell + c] = set ? values[from + c] : Value{};
                    states[cell + c] = set ? CellState::Set : CellState::Unset;
                }
                rec_.WriteCopy(cell, values + cell, states + cell, param.cellCount);
            } else {
                WriteCell(cell, args[k].second, args[k].first);
            }
        }
        for (int k = r.parameterCount; k-- > 0;) { // each open array's high(a), last first
            const Variable& param = r.variables[static_cast<std::size_t>(k)];
            if (param.open) {
                const Variable& high = r.variables[static_cast<std::size_t>(param.highVar)];
                WriteCell(base + high.firstCell, CellState::Set, Value::Integer(openHighs_.back()));
                openHighs_.pop_back();
            }
        }
        for (const InitialCell& c : r.initial) { // locals with initial values, at every call
            WriteCell(base + c.cell, CellState::Set, Value{c.bits});
        }
        --argumentDepth_;
        Close();
        // The routine's with statements count from here.
        const std::size_t withFloor = std::exchange(withFloor_, withBases_.size());
        try {
            Execute(*p_.tree->bodies[static_cast<std::size_t>(call.routine)]);
            Open(r.endSite);
        } catch (const ExitCall&) {
            // the step at exit stays open
        }
        withBases_.resize(withFloor_);
        withFloor_ = withFloor;
        Value result;
        const Variable* record =
            r.HasResult() && r.variables[static_cast<std::size_t>(r.resultVariable)].record >= 0
                ? &r.variables[static_cast<std::size_t>(r.resultVariable)]
                : nullptr;
        if (record != nullptr) { // a record: its fields, with or without a value, for p := f(…)
            recordResult_.clear();
            for (std::uint32_t c = 0; c < record->cellCount; ++c) {
                recordResult_.emplace_back(memory_.values[base + record->firstCell + c],
                                           memory_.states[base + record->firstCell + c]);
            }
        } else if (r.HasResult()) {
            const std::uint32_t cell =
                base + r.variables[static_cast<std::size_t>(r.resultVariable)].firstCell;
            if (memory_.states[cell] != CellState::Set) {
                Fail("Функция «" + r.name + "» закончилась, не получив значения: присвойте " +
                     r.name + " := … (или Result := …) на каждом пути до её конца.");
            }
            result = memory_.values[cell];
        }
        rec_.Return(call.routine, r.HasResult() && record == nullptr, result);
        memory_.frames.pop_back();
        memory_.values.resize(base);
        memory_.states.resize(base);
        current_ = caller;
        // The rest of an assignment, a call or write is the return's step: it shows where the
        // result goes. A condition or a loop's header goes on in a step of its own.
        const StepKind kind = p_.sites[static_cast<std::size_t>(caller)].kind;
        if (kind != StepKind::Assign && kind != StepKind::Call && kind != StepKind::Write) {
            Resume();
        }
        return result;
    }

    // After a loop's body: whether a break ended the loop; a continue only ends the pass.
    bool EndsLoop() {
        const bool ends = jump_ == Jump::Break;
        jump_ = Jump::None;
        return ends;
    }

    // Room for the arguments of the calls being prepared (a call's arguments may call too).
    std::vector<std::pair<Value, CellState>>& Arguments(int count) {
        if (argumentDepth_ >= static_cast<int>(arguments_.size())) {
            arguments_.emplace_back();
        }
        auto& list = arguments_[static_cast<std::size_t>(argumentDepth_++)];
        list.resize(static_cast<std::size_t>(count));
        return list;
    }

    // p := q: every field copied; a field q has no value for leaves none in p.
    void CopyRecord(const Stmt& s) {
        if (s.value->kind == Expr::Kind::Call) { // p := f(…): at the return, the fields
            Open(s.site);
            CallRoutine(*s.value);
            const std::uint32_t to = Cell(*s.target);
            for (std::uint32_t c = 0; c < recordResult_.size(); ++c) {
                const auto [v, state] = recordResult_[c];
                if (state == CellState::Set) {
                    WriteCell(to + c, CellState::Set, v);
                } else if (memory_.states[to + c] != CellState::Unset) {
                    WriteCell(to + c, CellState::Unset, Value{});
                }
            }
            Close();
            return;
        }
        Open(s.site);
        const std::uint32_t from = Cell(*s.value);
        const std::uint32_t to = Cell(*s.target);
        const std::uint32_t size = p_.records[static_cast<std::size_t>(s.target->recordType)].size;
        CheckRecorded(2 * std::size_t{size},
                      "Каждое присваивание записи копирует её целиком, а записи здесь большие: "
                      "копируйте их реже.");
        // The two records are the same or lie apart: each field is read, then written.
        for (std::uint32_t c = 0; c < size; ++c) {
            const Value v = memory_.values[from + c];
            if (memory_.states[from + c] == CellState::Set) {
                rec_.Read(from + c, v);
                WriteCell(to + c, CellState::Set, v);
            } else if (memory_.states[to + c] != CellState::Unset) {
                WriteCell(to + c, CellState::Unset, Value{});
            }
        }
        Close();
    }

    // with r do: a step that chooses the record, whose place the fields inside then use.
    void With(const Stmt& s) {
        Open(s.site);
        const std::size_t outer = withBases_.size();
        for (const auto& r : s.readArgs) {
            withBases_.push_back(Cell(*r));
        }
        Resume();
        Close();
        Execute(*s.body[0]);
        withBases_.resize(outer);
    }

    // The header is a step on entry and after every pass: it writes the control variable and,
    // when the loop ends, leaves it one past the final value, shown but not to be used.
    void For(const Stmt& s) {
        if (s.overSet) {
            return ForInSet(s);
        }
        const std::uint32_t cell = Cell(*s.target);
        Open(s.site);
        std::int64_t start = Eval(*s.value, false).AsInteger();
        std::int64_t limit = Eval(*s.limit, false).AsInteger();
        Resume();
        // An int64 (or cardinal) variable runs over its own range, any other over integer's.
        const Variable& control = VariableOf(*s.target);
        const bool wide =
            control.ranged && (!FitsInteger(control.from) || !FitsInteger(control.to));
        if (!wide && (!FitsInteger(start) || !FitsInteger(limit))) {
            Fail("Граница цикла " + std::to_string(FitsInteger(start) ? limit : start) +
                 " не помещается в integer (от -2147483648 до 2147483647).");
        }
        // Both bounds become the control variable's type first, as Free Pascal converts them:
        // checked, or under {$R-} cut to its bits.
        if (const Variable& var = VariableOf(*s.target); var.ranged) {
            for (std::int64_t* bound : {&start, &limit}) {
                if (*bound >= var.from && *bound <= var.to) {
                    continue;
                }
                if ((checks_ & kRangeChecks) == 0) {
                    *bound = Wrapped(var.from, var.to, *bound);
                    continue;
                }
                Fail("Граница цикла " + std::to_string(*bound) + " не входит в диапазон «" +
                     Name(cell) + "»: от " + std::to_string(var.from) + " до " +
                     std::to_string(var.to) + ".");
            }
        }
        const std::int64_t step = s.downto ? -1 : 1;
        const auto runs = [&](std::int64_t v) { return s.downto ? v >= limit : v <= limit; };
        std::int64_t v = start;
        bool running = runs(v);
        WriteCell(cell, running ? CellState::Set : CellState::AfterLoop, Value::Integer(v));
        rec_.SetLoop(running ? LoopEvent::Enter : LoopEvent::Skip);
        Close();
        while (running) {
            Execute(*s.body[0]);
            if (EndsLoop()) {
                return; // the variable keeps the value it had at break, as in Free Pascal
            }
            Open(s.site);
            running = v != limit; // v + step may pass the 64 bits at int64's last value
            v = static_cast<std::int64_t>(static_cast<std::uint64_t>(v) +
                                          static_cast<std::uint64_t>(step));
            WriteCell(cell, running ? CellState::Set : CellState::AfterLoop, Value::Integer(v));
            rec_.SetLoop(running ? LoopEvent::Again : LoopEvent::Leave);
            Close();
        }
    }

    void Print(std::string_view text, bool throughCrt = true) {
        if (writingTo_) {
            return PrintToFile(*writingTo_, text);
        }
        // With crt, the text as crt writes it: lines broken at its screen's width.
        std::string crtText;
        if (p_.tree->usesCrt && throughCrt) {
            crt_.Put(text, crtText);
            text = crtText;
        }
        // Only what the program prints counts: the input shown on the console is bounded by
        // the input's own limit.
        if (printed_ + text.size() > kMaxConsoleBytes) {
            Fail("Программа вывела слишком много текста (больше 1 МиБ).");
        }
        printed_ += text.size();
        for (char c : text) {
            if (c == '\n' && ++outputLines_ > kMaxOutputLines) {
                Fail(OutputLimitMessage());
            }
        }
        rec_.Print(text);
    }

    // write prints its arguments one by one, so what comes before a failing one stays.
    void Write(const Stmt& s) {
        Open(s.site);
        // A function called among the arguments may write elsewhere: its write puts this back.
        FileVar* const outer = std::exchange(writingTo_, OutputFor(s));
        for (const WriteArg& a : s.writeArgs) {
            std::optional<int> width, decimals;
            if (a.width) {
                width = Narrow(Eval(*a.width, false).AsInteger(), "Ширина поля вывода");
            }
            if (a.decimals) {
                decimals = Narrow(Eval(*a.decimals, false).AsInteger(), "Число знаков");
            }
            const Expr& e = *a.value;
            std::string text;
            if (e.type == ValueType::String || e.type == ValueType::Char) {
                // A width counts letters: one byte each.
                text = FormatText(EvalString(e), width);
            } else if (p_.tree->abc && e.type == ValueType::Real) {
                const double v =
                    e.wide ? static_cast<double>(EvalWide(e, false)) : Eval(e, false).AsReal();
                text = FormatAbcReal(v, width, decimals);
            } else if (p_.tree->abc && e.type == ValueType::Boolean) {
                text = FormatAbcBoolean(Eval(e, false).AsInteger() != 0, width);
            } else if (e.type == ValueType::Real && e.wide) { // printed as an extended
                const long double w = EvalWide(e, false);
                if (!std::isfinite(w)) {
                    Fail("Переполнение: вещественное число вышло за пределы типа real.");
                }
                text = FormatExtended(w, width, decimals);
            } else if (e.type == ValueType::Real && e.single) { // in single's form
                text = FormatSingle(Eval(e, false).AsReal(), width, decimals);
            } else if (e.enumType >= 0) { // by its name, padded on the right as there
                text = EnumText(e.enumType, Eval(e, false));
                if (width && *width > static_cast<int>(text.size())) {
                    text.resize(static_cast<std::size_t>(*width), ' ');
                }
            } else {
                const Value v = Eval(e, false);
                switch (e.type) {
                case ValueType::Integer:
                    text = FormatInteger(v.AsInteger(), width);
                    break;
                case ValueType::Real:
                    text = FormatReal(v.AsReal(), width, decimals);
                    break;
                case ValueType::Boolean:
                    text = FormatBoolean(v.AsInteger() != 0, width);
                    break;
                case ValueType::String:
                case ValueType::Char:
                case ValueType::Set: // refused when checked
                    break;
                }
            }
            Print(text);
        }
        if (s.newline) {
            Print("\n");
        }
        writingTo_ = outer;
        Close();
    }

    int Narrow(std::int64_t v, const char* what) {
        if (v > 255 || v < -255) {
            Fail(std::string(what) + " (" + std::to_string(v) +
                 ") не подходит: можно от -255 до 255.");
        }
        return static_cast<int>(v);
    }

    // Input: numbers separated by blanks and line ends, as the console would give them.
    // The console shows input as a person types it: a whole line, with its line end, as soon as
    // a read takes something from it.
    void Echo() {
        if (fromFile_ || inPos_ <= echoed_) {
            return;
        }
        std::size_t end = inPos_; // a line end just taken ends the line shown
        if (input_[inPos_ - 1] != '\n') {
            const std::size_t lineEnd = input_.find('\n', inPos_);
            end = lineEnd == std::string_view::npos ? input_.size() : lineEnd + 1;
        }
        rec_.Print(input_.substr(echoed_, end - echoed_));
        if (end == input_.size() && input_.back() != '\n') {
            rec_.Print("\n"); // the last line, too, was typed with Enter
        }
        echoed_ = end;
    }

    void Read(const Stmt& s) {
        Open(s.site);
        if (FileVar* f = InputFor(s)) {
            ReadFile(s, *f);
            Close();
            return;
        }
        // Input data from a file is bounded when it is read; typed or pasted data is bounded here.
        if (inputSize_ > kMaxInputBytes) {
            Fail("Входных данных слишком много: " + SizeInRussian(inputSize_) +
                 ", можно не больше " + SizeInRussian(kMaxInputBytes) + ".");
        }
        CheckInputLetters();
        const std::size_t before = inPos_;
        try {
            ReadValues(s);
        } catch (const RunFailure&) {
            MarkInput(before);
            Echo();
            throw;
        } catch (const InputWanted&) {
            Echo();
            throw;
        }
        MarkInput(before);
        Echo();
        Close();
    }

    // What read and readln take from the input (or from the file read in its stead).
    void ReadValues(const Stmt& s) {
        {
            if (s.readArgs.empty() && s.newline && inPos_ >= input_.size()) {
                WantInput(); // readln alone waits for Enter
            }
            for (const auto& target : s.readArgs) {
                if (target->type == ValueType::Char || target->type == ValueType::String) {
                    ReadText(*target);
                    continue;
                }
                while (inPos_ < input_.size() && EndsNumber(input_[inPos_])) {
                    ++inPos_;
                }
                if (inPos_ >= input_.size()) {
                    WantInput();
                    Fail("Входные данные закончились, а read ждёт ещё число для «" +
                         TargetName(*target) + "»." +
                         (onlyBlanksLeft_
                              ? " eof перед этим было FALSE: после последнего числа оставался "
                                "перевод строки или пробел, а eof становится TRUE только в самом "
                                "конце данных. Читайте числа через readln или проверяйте seekeof."
                              : ""));
                }
                const std::size_t start = inPos_;
                while (inPos_ < input_.size() && !EndsNumber(input_[inPos_])) {
                    ++inPos_;
                }
                const std::string token(input_.substr(start, inPos_ - start));
                Value v;
                if (target->type == ValueType::Integer) {
                    const IntegerText n = ParseInteger(token);
                    if (n.status == IntegerText::Status::TooLarge) {
                        Fail("Число " + Quoted(token) + " во входных данных слишком велико для «" +
                             TargetName(*target) + "»: " + RangeText(*target) + ".");
                    }
                    if (n.status != IntegerText::Status::Ok) {
                        Fail("Во входных данных ожидалось целое число для «" + TargetName(*target) +
                             "», а найдено " + Found(LettersText(token)) + ".");
                    }
                    v = Value::Integer(n.value);
                } else {
                    double d = 0;
                    const char* b = token.data();
                    const char* e = token.data() + token.size();
                    if (b != e && *b == '+') {
                        ++b;
                    }
                    const auto [end, ec] = std::from_chars(b, e, d);
                    if (ec != std::errc() || end != e || b == e || !std::isfinite(d)) {
                        Fail("Во входных данных ожидалось число для «" + TargetName(*target) +
                             "», а найдено " + Found(LettersText(token)) + ".");
                    }
                    v = Value::Real(d);
                }
                Store(*target, target->type, v);
            }
            if (s.newline) {
                while (inPos_ < input_.size() && input_[inPos_] != '\n') {
                    ++inPos_;
                }
                if (inPos_ < input_.size()) {
                    ++inPos_;
                }
            }
        }
    }

    // The end of the input: a run that asks waits there for more.
    void WantInput() const {
        if (asking_ && !fromFile_) { // a file that ends has ended: nobody types more into it
            throw InputWanted{};
        }
    }

    // A char takes the next character of the input, a line end too; a string the rest of the
    // line, without its end (nothing at the end of the input).
    void ReadText(const Expr& target) {
        if (target.type == ValueType::Char) {
            if (inPos_ >= input_.size()) {
                WantInput();
                Fail("Входные данные закончились, а read ждёт ещё символ для «" +
                     TargetName(target) + "».");
            }
            Store(target, ValueType::Char,
                  Value::Integer(static_cast<unsigned char>(input_[inPos_++])));
            return;
        }
        if (inPos_ >= input_.size()) {
            WantInput(); // a console waits for the line
        }
        std::size_t end = input_.find('\n', inPos_);
        if (end == std::string_view::npos) {
            end = input_.size();
        }
        const std::string line(input_.substr(inPos_, end - inPos_));
        inPos_ = end;
        Store(target, ValueType::String, Keep(line));
    }

    // delete, insert, val and str.
    void StringProcedure(const Stmt& s) {
        Open(s.site);
        const std::string& name = s.unsupported;
        const auto& a = s.readArgs;
        if (name == "str") {
            const WriteArg& x = s.writeArgs[0];
            std::optional<int> width, decimals;
            if (x.width) {
                width = Narrow(Eval(*x.width, false).AsInteger(), "Ширина поля");
            }
            if (x.decimals) {
                decimals = Narrow(Eval(*x.decimals, false).AsInteger(), "Число знаков");
            }
            const Value v = Eval(*x.value, false);
            std::string text = x.value->type == ValueType::Real
                                   ? FormatReal(v.AsReal(), width, decimals)
                                   : FormatInteger(v.AsInteger(), width);
            if (x.value->enumType >= 0) { // str(d, s): the name, as write prints it
                text = EnumText(x.value->enumType, v);
                if (width && *width > static_cast<int>(text.size())) {
                    text.resize(static_cast<std::size_t>(*width), ' ');
                }
            }
            Store(*s.target, ValueType::String, Keep(text));
        } else if (name == "val") {
            Val(*a[0], *a[1], *a[2]);
        } else {
            const bool isDelete = name == "delete";
            const std::string source = isDelete ? std::string() : EvalString(*a[0]);
            const Expr& target = *a[isDelete ? 0 : 1];
            const std::string text(StringOf(Load(target, false)));
            const std::int64_t i = Eval(*a[isDelete ? 1 : 2], false).AsInteger();
            const std::string now = isDelete ? Deleted(text, i, Eval(*a[2], false).AsInteger())
                                             : Inserted(source, text, i);
            Store(target, ValueType::String, Keep(now));
        }
        Close();
    }

    // val(s, x, code): the text read as Free Pascal's library reads it into x's type, then,
    // as Free Pascal's code after the call, the number checked against x's range (or cut to
    // its bits under {$R-}); code is stored first.
    void Val(const Expr& textArg, const Expr& x, const Expr& codeArg) {
        const std::string text = EvalString(textArg);
        if (x.type == ValueType::Real) {
            const ValResult r = ValOf(text, ValueType::Real);
            if (r.special) {
                Fail("val: " + Quoted(LettersText(text)) +
                     " — бесконечность или «не число» (NaN): Free Pascal читает их, а real здесь "
                     "хранит только числа.");
            }
            if (r.overflow) {
                Fail("Переполнение: число " + Quoted(LettersText(text)) + " не помещается в «" +
                     TargetName(x) + "» (real: до 1.7976931348623157E+308 по модулю).");
            }
            Store(codeArg, ValueType::Integer, Value::Integer(r.code));
            Store(x, ValueType::Real, r.value);
            return;
        }
        std::int64_t low = INT32_MIN, high = INT32_MAX;
        const bool ranged = TargetRange(x, low, high);
        // Free Pascal's type for the range, signed where both fit: 1..10 is a shortint's,
        // byte and 0..200 a byte's; only the unsigned ones are read without a sign.
        int bytes = 4;
        bool isUnsigned = false;
        if (low >= -128 && high <= 127) {
            bytes = 1;
        } else if (low >= 0 && high <= 255) {
            bytes = 1;
            isUnsigned = true;
        } else if (low >= -32768 && high <= 32767) {
            bytes = 2;
        } else if (low >= 0 && high <= 65535) {
            bytes = 2;
            isUnsigned = true;
        } else if (low < INT32_MIN || high > INT32_MAX) { // int64, cardinal, qword: 64 bits
            bytes = 8;
            isUnsigned = low >= 0;
        }
        const ValResult r = ValOf(text, ValueType::Integer, bytes, isUnsigned);
        Store(codeArg, ValueType::Integer, Value::Integer(r.code));
        const bool beyond64 = r.isUnsigned && r.bits > static_cast<std::uint64_t>(INT64_MAX);
        const auto v = static_cast<std::int64_t>(r.bits);
        if ((checks_ & kRangeChecks) == 0) {
            Store(x, ValueType::Integer,
                  Value::Integer(ranged ? Wrapped(low, high, v) : Longint(v)));
        } else if (beyond64 || v < low || v > high) {
            const std::string shown = r.isUnsigned ? std::to_string(r.bits) : std::to_string(v);
            if (ranged) {
                Fail("Значение " + shown + " не входит в диапазон «" + TargetName(x) + "»: от " +
                     std::to_string(low) + " до " + std::to_string(high) + ".");
            }
            Fail("Переполнение: число " + Quoted(LettersText(text)) + " не помещается в «" +
                 TargetName(x) + "» (integer: от -2147483648 до 2147483647).");
        } else {
            Store(x, ValueType::Integer, Value::Integer(v));
        }
    }

    // The values an integer variable, element or field takes when it is a subrange (byte, word,
    // 1..10, a 16-bit integer): false for a plain integer.
    bool TargetRange(const Expr& target, std::int64_t& low, std::int64_t& high) const {
        const Variable& var = VariableOf(target);
        if (target.kind == Expr::Kind::Field) {
            const Field& f = p_.records[static_cast<std::size_t>(var.record)]
                                 .fields[static_cast<std::size_t>(target.field)];
            if (f.ranged) {
                low = f.from;
                high = f.to;
            }
            return f.ranged;
        }
        if (var.ranged) {
            low = var.from;
            high = var.to;
        }
        return var.ranged;
    }

    static bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
    // What ends a number in the input and is skipped before one, as Free Pascal's read takes
    // it: any control character or space (a form feed, a vertical tab too).
    static bool EndsNumber(char c) { return static_cast<unsigned char>(c) <= ' '; }

    // A token of the input in a message, with the first character in it that cannot be seen
    // (a no-break space, a zero-width space, a control character) named.
    static std::string Found(const std::string& token) {
        for (std::size_t at = 0; at < token.size();) {
            const auto [c, n] = FirstCodePoint(std::string_view(token).substr(at));
            const std::string shown = ShownCharacter(c);
            if (!shown.starts_with("«")) {
                return Quoted(token) + ": в нём невидимый символ " + shown;
            }
            at += n;
        }
        return Quoted(token);
    }

    // The values an integer target takes, for a message: «от 0 до 255».
    std::string RangeText(const Expr& target) const {
        if ((target.kind == Expr::Kind::Variable || target.kind == Expr::Kind::Element) &&
            VariableOf(target).ranged) {
            const Variable& v = VariableOf(target);
            return "можно от " + std::to_string(v.from) + " до " + std::to_string(v.to);
        }
        return "в integer помещаются числа от -2147483648 до 2147483647";
    }

    // eof, eoln as Free Pascal answers them for input from a file: eof only at the end of the
    // data (a line end after the last number is not the end), eoln at a line end or the end;
    // seekeof and seekeoln skip blanks first (seekeoln only spaces and tabs).
    // The input holds a character the program's strings cannot: the first look at the input
    // stops the run, rather than answering as if the input ended there.
    void CheckInputLetters() {
        if (!inputError_.empty()) {
            Fail(inputError_);
        }
    }

    Value AskInput(Builtin f) {
        const std::size_t before = inPos_;
        const Value answer = AskInputAt(f);
        MarkInput(before); // readkey takes a character, seekeof skips blanks
        return answer;
    }

    Value AskInputAt(Builtin f) {
        // crt's keypressed: with the input given beforehand, a key is always there (as Free
        // Pascal answers when its input is a file or a pipe).
        if (f == Builtin::KeyPressed) {
            return Value::Integer(1);
        }
        if (!fromFile_) {
            CheckInputLetters();
        }
        // readkey: the next character of the input (a line end is #10, past the end #0), not
        // shown on the screen, as a key read by readkey is not.
        if (f == Builtin::ReadKey) {
            if (inPos_ >= input_.size()) {
                return Value::Integer(0);
            }
            const auto c = static_cast<unsigned char>(input_[inPos_++]);
            echoed_ = std::max(echoed_, inPos_);
            return Value::Integer(c);
        }
        if (f == Builtin::SeekEof || f == Builtin::SeekEoln) {
            while (inPos_ < input_.size() && IsBlank(input_[inPos_]) &&
                   (f == Builtin::SeekEof || (input_[inPos_] != '\n' && input_[inPos_] != '\r'))) {
                ++inPos_;
            }
        }
        const bool end = inPos_ >= input_.size();
        bool answer = end;
        InputQuery q = InputQuery::Eof;
        if (f == Builtin::Eoln || f == Builtin::SeekEoln) {
            answer = end || input_[inPos_] == '\n' || input_[inPos_] == '\r';
            q = f == Builtin::Eoln ? InputQuery::Eoln : InputQuery::SeekEoln;
        } else if (f == Builtin::SeekEof) {
            q = InputQuery::SeekEof;
        } else if (!end) {
            std::size_t rest = inPos_;
            while (rest < input_.size() && IsBlank(input_[rest])) {
                ++rest;
            }
            onlyBlanksLeft_ = rest == input_.size(); // eof says FALSE before a last line end
        }
        if (!fromFile_) { // a file's answer is said by the condition that asks
            rec_.AskInput(q, answer);
        }
        return Value::Integer(answer ? 1 : 0);
    }

    // The variable or element being read: «x», «m[2]».
    std::string TargetName(const Expr& e) { return Name(Cell(e)); }

    const Variable& VariableOf(const Expr& e) const {
        if (!e.local) {
            return p_.variables[static_cast<std::size_t>(e.variable)];
        }
        return p_.routines[FrameOf(e).routine].variables[static_cast<std::size_t>(e.variable)];
    }

    // The frame a local lies in: the call being run, or for a local of an enclosing routine
    // (used by a routine declared inside it) that routine's newest call.
    const Frame& FrameOf(const Expr& e) const {
        if (e.frameRoutine >= 0) {
            for (auto f = memory_.frames.rbegin(); f != memory_.frames.rend(); ++f) {
                if (f->routine == static_cast<std::uint32_t>(e.frameRoutine)) {
                    return *f;
                }
            }
        }
        return memory_.frames.back();
    }

    std::string Name(std::uint32_t cell) const { return p_.CellName(cell, memory_.frames); }

    // The first cell of a variable: through a var parameter, the caller's cell it stands for.
    std::uint32_t First(const Expr& e) const {
        const Variable& v = VariableOf(e);
        return e.local ? LocalFirst(v, FrameOf(e)) : v.firstCell;
    }

    // The first cell of a routine's variable in its frame.
    std::uint32_t LocalFirst(const Variable& v, const Frame& frame) const {
        const std::uint32_t cell = frame.base + v.firstCell;
        return v.reference ? static_cast<std::uint32_t>(memory_.values[cell].AsInteger()) : cell;
    }

    // The memory cell an element or variable names, its indices checked against the bounds.
    // A global is looked up as in a program without routines, with no frame to consult.
    std::uint32_t Cell(const Expr& e) {
        try {
            return CellOf(e);
        } catch (RunFailure& f) {
            Place(f, e);
            throw;
        }
    }
    std::uint32_t CellOf(const Expr& e) {
        if (e.kind == Expr::Kind::Field) {
            return FieldCell(e);
        }
        if (e.kind == Expr::Kind::CharAt) {
            return Cell(*e.args[0]); // s[i]: the string's cell
        }
        const Variable& var = VariableOf(e);
        const std::uint32_t first = e.local ? LocalFirst(var, FrameOf(e)) : var.firstCell;
        if (e.kind == Expr::Kind::Variable) {
            return first;
        }
        Variable openShape; // an open array's bounds in this call: 0 … high(a)
        if (var.open) {
            openShape = var;
            openShape.high[0] = static_cast<int>(OpenHigh(e, var));
        }
        const Variable& v = var.open ? openShape : var;
        std::int64_t index[2] = {0, 0};
        for (int d = 0; d < v.dimensions; ++d) {
            index[d] = Eval(*e.args[d], true).AsInteger();
        }
        std::int64_t offset = 0;
        for (int d = 0; d < v.dimensions; ++d) {
            if (index[d] < v.low[d] || index[d] > v.high[d]) {
                std::string shown = v.name + "[" + IndexText(v, 0, index[0]);
                if (v.dimensions == 2) {
                    shown += ", " + IndexText(v, 1, index[1]);
                }
                shown += "]";
                std::string message = "Индекс вне границ массива: " + shown + ", а ";
                if (v.dimensions == 2) {
                    message += std::string(d == 0 ? "первый" : "второй") + " индекс «" + v.name +
                               "» может быть от " + IndexText(v, d, v.low[d]) + " до " +
                               IndexText(v, d, v.high[d]) + ".";
                } else {
                    message += "индексы «" + v.name + "» — от " + IndexText(v, 0, v.low[0]) +
                               " до " + IndexText(v, 0, v.high[0]) + ".";
                }
                Fail(message);
            }
            offset = offset * v.Extent(d) + (index[d] - v.low[d]);
        }
        return first + static_cast<std::uint32_t>(offset) * p_.Stride(v);
    }

    // The last index of an open array parameter in the call that uses it: its high(a).
    std::int64_t OpenHigh(const Expr& e, const Variable& v) const {
        const Frame& frame = FrameOf(e);
        const Variable& high =
            p_.routines[frame.routine].variables[static_cast<std::size_t>(v.highVar)];
        return memory_.values[frame.base + high.firstCell].AsInteger();
    }

    // A field's cell: the record's first cell (chosen by with on its entry), then the field's
    // place in it and its indices, checked against the field's bounds.
    std::uint32_t FieldCell(const Expr& e) {
        const std::uint32_t record =
            e.owner ? Cell(*e.owner)
                    : withBases_[withFloor_ + static_cast<std::size_t>(e.withLevel)];
        const RecordType& r = p_.records[static_cast<std::size_t>(VariableOf(e).record)];
        const Field& f = r.fields[static_cast<std::size_t>(e.field)];
        std::int64_t index[2] = {0, 0};
        for (int d = 0; d < f.dimensions; ++d) {
            index[d] = Eval(*e.args[d], true).AsInteger();
        }
        std::int64_t offset = 0;
        for (int d = 0; d < f.dimensions; ++d) {
            if (index[d] < f.low[d] || index[d] > f.high[d]) {
                std::string shown = Name(record + f.offset);
                shown = shown.substr(0, shown.rfind('[')) + "[" + std::to_string(index[0]);
                if (f.dimensions == 2) {
                    shown += ", " + std::to_string(index[1]);
                }
                Fail("Индекс вне границ массива: " + shown + "], а " +
                     (f.dimensions == 2 ? std::string(d == 0 ? "первый" : "второй") + " индекс «" +
                                              f.name + "» может быть от "
                                        : "индексы «" + f.name + "» — от ") +
                     std::to_string(f.low[d]) + " до " + std::to_string(f.high[d]) + ".");
            }
            offset = offset * f.Extent(d) + (index[d] - f.low[d]);
        }
        return record + f.offset + static_cast<std::uint32_t>(offset);
    }

    void WriteCell(std::uint32_t cell, CellState state, Value v, std::uint16_t part = 0) {
        memory_.values[cell] = v;
        memory_.states[cell] = state;
        rec_.Write(cell, state, v, part);
    }

    // Assignment: the value converted to the variable's type and checked against its range.
    void Store(const Expr& target, ValueType from, Value v) {
        if (target.kind == Expr::Kind::CharAt) {
            return StoreChar(target, v);
        }
        const std::uint32_t cell = Cell(target);
        // A subrange variable or field takes only its values, as Free Pascal checks with -Cr.
        const Variable& var = VariableOf(target);
        if (target.kind == Expr::Kind::Field) {
            const Field& f = p_.records[static_cast<std::size_t>(var.record)]
                                 .fields[static_cast<std::size_t>(target.field)];
            CheckRange(f.ranged, f.from, f.to, v, cell);
            StoreCell(cell, target.type, from, v, f.maxLength, f.ranged);
        } else {
            CheckRange(var.ranged, var.from, var.to, v, cell);
            // Through a var parameter a string goes into the caller's variable, which keeps
            // its own length: a string[4] passed for a string (allowed under {$V-}) keeps 4.
            const int maxLength =
                var.reference && target.type == ValueType::String
                    ? std::min(var.maxLength, p_.VariableOf(cell, memory_.frames).maxLength)
                    : var.maxLength;
            StoreCell(cell, target.type, from, v, maxLength, var.ranged);
        }
    }

    void CheckRange(bool ranged, std::int64_t low, std::int64_t high, Value& v,
                    std::uint32_t cell) {
        if (ranged && (checks_ & kRangeChecks) == 0) {
            v = Value::Integer(Wrapped(low, high, v.AsInteger()));
            return;
        }
        if (ranged && (v.AsInteger() < low || v.AsInteger() > high)) {
            if (const int en = p_.CellEnum(cell, memory_.frames); en >= 0) {
                const EnumType& t = p_.enums[static_cast<std::size_t>(en)];
                Fail("Значение номер " + std::to_string(v.AsInteger()) +
                     " не входит в перечисление «" + Name(cell) + "»: у него значения от " +
                     t.names[static_cast<std::size_t>(low)] + " до " +
                     t.names[static_cast<std::size_t>(high)] + " (номера от " +
                     std::to_string(low) + " до " + std::to_string(high) + ").");
            }
            Fail("Значение " + std::to_string(v.AsInteger()) + " не входит в диапазон «" +
                 Name(cell) + "»: от " + std::to_string(low) + " до " + std::to_string(high) + ".");
        }
    }

    // A value as a variable of type `to` holds it: a char as a string, a string cut to the
    // variable's length (a stored text is shared, never copied), an integer as a real.
    Value Converted(ValueType to, ValueType from, Value v, int maxLength) {
        if (to == ValueType::String) {
            if (from == ValueType::Char) {
                return Keep(std::string(1, static_cast<char>(v.AsInteger())), maxLength);
            }
            if (StringOf(v).size() > static_cast<std::size_t>(maxLength)) {
                return Keep(std::string(StringOf(v)), maxLength); // string[N] keeps N bytes
            }
        } else if (to == ValueType::Real && from == ValueType::Integer) {
            return Value::Real(static_cast<double>(v.AsInteger()));
        }
        return v;
    }

    // for c in s do: the header takes the set once, on entry, and gives the variable each
    // member in order; after the last the variable keeps it, shown as after a for loop.
    void ForInSet(const Stmt& s) {
        const std::uint32_t cell = Cell(*s.target);
        Open(s.site);
        const std::string bits(StringOf(Eval(*s.value, false)));
        Resume();
        std::vector<int> members;
        for (int k = 0; k < 256; ++k) {
            if (HasMember(bits, k)) {
                members.push_back(k);
            }
        }
        if (members.empty()) {
            rec_.SetLoop(LoopEvent::Skip);
            Close();
            return;
        }
        WriteCell(cell, CellState::Set, Value::Integer(members[0]));
        rec_.SetLoop(LoopEvent::Enter);
        Close();
        for (std::size_t k = 1;; ++k) {
            Execute(*s.body[0]);
            if (EndsLoop()) {
                return;
            }
            Open(s.site);
            const bool running = k < members.size();
            WriteCell(cell, running ? CellState::Set : CellState::AfterLoop,
                      Value::Integer(members[running ? k : k - 1]));
            rec_.SetLoop(running ? LoopEvent::Again : LoopEvent::Leave);
            Close();
            if (!running) {
                return;
            }
        }
    }

    // [a, b..c]: the members' bits; a member outside 0 … 255 has no place in a set.
    Value EvalSetLiteral(const Expr& e, bool inIndex) {
        std::string bits;
        const auto add = [&](std::int64_t k) { AddMember(bits, static_cast<int>(SetMember(k))); };
        for (const auto& item : e.args) {
            if (item->kind == Expr::Kind::Binary && item->op == Op::Range) {
                const std::int64_t low = Eval(*item->args[0], inIndex).AsInteger();
                const std::int64_t high = Eval(*item->args[1], inIndex).AsInteger();
                for (std::int64_t k = low; k <= high; ++k) {
                    add(k);
                }
            } else {
                add(Eval(*item, inIndex).AsInteger());
            }
        }
        TrimSet(bits);
        return bits.empty() ? Value{} : Keep(bits);
    }

    // x in s; s + t, s - t, s * t; s = t, s <> t, s <= t, s >= t.
    Value EvalSetBinary(const Expr& e, bool inIndex) {
        const Value a = Eval(*e.args[0], inIndex);
        const Value b = Eval(*e.args[1], inIndex);
        if (e.op == Op::In) {
            return Value::Integer(HasMember(StringOf(b), a.AsInteger()) ? 1 : 0);
        }
        if (e.type == ValueType::Boolean) {
            return Value::Integer(SetRelation(e.op, StringOf(a), StringOf(b)) ? 1 : 0);
        }
        const std::string bits = SetOperation(e.op, StringOf(a), StringOf(b));
        return bits.empty() ? Value{} : Keep(bits);
    }

    // A value of an enumeration by its name.
    std::string EnumText(int type, Value v) const {
        const std::vector<std::string>& names = p_.enums[static_cast<std::size_t>(type)].names;
        const std::int64_t k = v.AsInteger();
        return k >= 0 && k < static_cast<std::int64_t>(names.size())
                   ? names[static_cast<std::size_t>(k)]
                   : std::to_string(k);
    }

    // succ of an enumeration's last value, pred of its first: there is none (Free Pascal's
    // range check, run-time error 201).
    void CheckEnumValue(const Expr& e, Value from, Value v) {
        const EnumType& t = p_.enums[static_cast<std::size_t>(e.enumType)];
        if (v.AsInteger() >= 0 && v.AsInteger() < static_cast<std::int64_t>(t.names.size())) {
            return;
        }
        const bool succ = e.builtin == Builtin::Succ;
        const std::string what = t.name.empty() ? "перечислении" : "перечислении " + t.name;
        Fail(std::string(succ ? "succ(" : "pred(") + EnumText(e.enumType, from) +
             "): " + (succ ? "после " : "перед ") + EnumText(e.enumType, from) + " в " + what +
             " значений нет.");
    }

    // ranged: the value was checked against the variable's own range (byte, int64, …).
    // What a variable of the range low..high keeps of v under {$R-}: the bits of the type Free
    // Pascal stores it in (byte, shortint, word, smallint or longint), so 300 in a byte is 44.
    static int StorageBits(std::int64_t low, std::int64_t high) {
        return low >= 0 ? (high <= 0xFF     ? 8
                           : high <= 0xFFFF ? 16
                                            : 32)
                        : (low >= -128 && high <= 127       ? 8
                           : low >= -32768 && high <= 32767 ? 16
                                                            : 32);
    }

    static std::int64_t Wrapped(std::int64_t low, std::int64_t high, std::int64_t v) {
        if (low < INT32_MIN || high > static_cast<std::int64_t>(UINT32_MAX)) {
            return v; // int64, qword: all the bits the interpreter has
        }
        const int bits = StorageBits(low, high);
        const std::uint64_t mask = (std::uint64_t{1} << bits) - 1;
        std::uint64_t u = static_cast<std::uint64_t>(v) & mask;
        if (low < 0 && (u >> (bits - 1)) != 0) {
            u |= ~mask; // the sign
        }
        return static_cast<std::int64_t>(u);
    }

    // A value put into a set: 0 … 255, or under {$R-} its low byte.
    std::int64_t SetMember(std::int64_t v) const {
        if (v >= 0 && v <= 255) {
            return v;
        }
        if ((checks_ & kRangeChecks) == 0) {
            return v & 0xFF;
        }
        Fail("Значение " + std::to_string(v) +
             " не может быть в множестве: в множестве Free Pascal только значения от 0 до 255.");
    }

    // {$Q+}: a sum past 64 bits is an overflow; under {$Q-} it keeps its 64 bits.
    bool Overflows() const { return (checks_ & kOverflowChecks) != 0; }
    // An integer stored keeps longint's bits: under {$R-}, and always in PascalABC.NET.
    bool WrapsIntegers() const {
        return (checks_ & (kRangeChecks | kWrapIntegers)) != kRangeChecks;
    }

    static std::int64_t Longint(std::int64_t v) {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(v));
    }

    void StoreCell(std::uint32_t cell, ValueType to, ValueType from, Value v,
                   int maxLength = static_cast<int>(kMaxStringBytes), bool ranged = false) {
        v = Converted(to, from, v, maxLength);
        // The sums are worked out in 64 bits, as Free Pascal does on x86_64: what does not fit
        // an integer is a range error, and under {$R-} keeps longint's bits.
        if (to == ValueType::Integer && !ranged && WrapsIntegers()) {
            v = Value::Integer(Longint(v.AsInteger()));
        }
        if (to == ValueType::Integer && !ranged && !FitsInteger(v.AsInteger())) {
            Fail("Переполнение: значение " + std::to_string(v.AsInteger()) + " не помещается в «" +
                 Name(cell) + "» (integer: от -2147483648 до 2147483647).");
        }
        WriteCell(cell, CellState::Set, v);
    }

    Value Load(const Expr& e, bool inIndex) {
        const std::uint32_t cell = Cell(e);
        RequireSet(cell, e);
        const Value v = memory_.values[cell];
        // A scalar that only serves as an index is not marked read; array cells always are.
        if (!inIndex || e.kind != Expr::Kind::Variable) {
            rec_.Read(cell, v);
        }
        return v;
    }

    // A string and the number of one of its characters: the cell, its text and the number,
    // checked against the string's length.
    struct CharPlace {
        std::uint32_t cell;
        std::string_view text; // in the run's store of strings
        std::int64_t index;
    };
    CharPlace PlaceOf(const Expr& e) {
        const Expr& whole = *e.args[0];
        const std::uint32_t cell = Cell(whole);
        RequireSet(cell, whole);
        const std::int64_t index = Eval(*e.args[1], true).AsInteger();
        const std::string_view text = StringOf(memory_.values[cell]);
        const auto shown = [&] { return Name(cell) + "[" + std::to_string(index) + "]"; };
        if (index == 0) {
            Fail("Символа " + shown() +
                 " нет: символы строки нумеруются с 1, а длину строки "
                 "даёт length(" +
                 Name(cell) + ").");
        }
        if (index < 0 || index > static_cast<std::int64_t>(text.size())) {
            Fail("Номер символа вне строки: " + shown() + ", а в «" + Name(cell) + "» " +
                 CountOf(text.size(), "символ", "символа", "символов") +
                 (text.empty() ? "." : " (от 1 до " + std::to_string(text.size()) + ")."));
        }
        return {cell, text, index};
    }

    Value LoadChar(const Expr& e) {
        const CharPlace p = PlaceOf(e);
        rec_.Read(p.cell, memory_.values[p.cell], static_cast<std::uint16_t>(p.index));
        return Value::Integer(
            static_cast<unsigned char>(p.text[static_cast<std::size_t>(p.index - 1)]));
    }

    // s[i] := c: the string gets a new text with that character changed.
    void StoreChar(const Expr& e, Value c) {
        const CharPlace p = PlaceOf(e);
        std::string text(p.text);
        text[static_cast<std::size_t>(p.index - 1)] = static_cast<char>(c.AsInteger());
        WriteCell(p.cell, CellState::Set, Keep(text), static_cast<std::uint16_t>(p.index));
    }

    // A string value kept for the run (and its trace), cut to the variable's length.
    Value Keep(std::string_view text, int maxLength = static_cast<int>(kMaxStringBytes)) {
        return trace_.strings->Add(text.substr(0, static_cast<std::size_t>(maxLength)));
    }

    // PascalABC.NET's strings have no bound; here they hold 255 letters, as Free Pascal's: a
    // longer one stops the run rather than being cut unseen.
    void LongAbcString(const std::string& text) {
        if (p_.tree->abc && text.size() > kMaxStringBytes) {
            Fail("Строка получилась длиннее 255 букв (" + std::to_string(text.size()) +
                 "): в rowswap строки PascalABC.NET, как и Free Pascal, хранят не больше 255 "
                 "букв.");
        }
    }

    // The text of a string or char expression.
    std::string EvalString(const Expr& e) {
        if (e.type == ValueType::Char) {
            return std::string(1, static_cast<char>(Eval(e, false).AsInteger()));
        }
        switch (e.kind) {
        case Expr::Kind::Literal:
            return e.text;
        case Expr::Kind::Variable:
        case Expr::Kind::Element:
        case Expr::Kind::Field:
            return std::string(StringOf(Load(e, false)));
        case Expr::Kind::Binary: {
            std::string out = EvalString(*e.args[0]);
            out += EvalString(*e.args[1]);
            LongAbcString(out);
            return Fit(std::move(out));
        }
        case Expr::Kind::Call:
            if (e.routine >= 0) {
                return std::string(StringOf(CallRoutine(e)));
            }
            switch (e.builtin) {
            case Builtin::Copy: {
                const std::string text = EvalString(*e.args[0]);
                const std::int64_t i = Eval(*e.args[1], false).AsInteger();
                const std::int64_t n =
                    e.args.size() > 2 ? Eval(*e.args[2], false).AsInteger() : INT64_MAX / 2;
                return CopyOf(text, i, n);
            }
            case Builtin::Upcase:
                return UpperCase(EvalString(*e.args[0]));
            case Builtin::Lowercase:
                return LowerCase(EvalString(*e.args[0]));
            case Builtin::IntToStr:
                return std::to_string(Eval(*e.args[0], false).AsInteger());
            case Builtin::FloatToStr:
                return FloatText(AsReal(e.args[0]->type, Eval(*e.args[0], false)));
            case Builtin::Trim:
            case Builtin::TrimLeft:
            case Builtin::TrimRight:
                return Trimmed(EvalString(*e.args[0]), e.builtin != Builtin::TrimRight,
                               e.builtin != Builtin::TrimLeft);
            case Builtin::UpperCaseS:
                return UpperCase(EvalString(*e.args[0]));
            case Builtin::Format: {
                const std::string format = EvalString(*e.args[0]);
                std::vector<FormatItem> items;
                for (std::size_t k = 1; k < e.args.size(); ++k) {
                    const Expr& a = *e.args[k];
                    FormatItem item;
                    item.type = a.type;
                    if (a.type == ValueType::String || a.type == ValueType::Char) {
                        item.text = EvalString(a);
                    } else {
                        item.value = Eval(a, false);
                    }
                    items.push_back(std::move(item));
                }
                return Guard([&] { return Formatted(format, items); });
            }
            default: { // concat
                std::string out;
                for (const auto& a : e.args) {
                    out += EvalString(*a);
                }
                LongAbcString(out);
                return Fit(std::move(out));
            }
            }
        default:
            return {};
        }
    }

    // The failure of using a cell that has no value.
    void RequireSet(std::uint32_t cell, const Expr& e) {
        const CellState state = memory_.states[cell];
        if (state != CellState::Set) {
            const std::string name = Name(cell);
            if (state == CellState::AfterLoop) {
                Fail("После цикла for значение переменной «" + name +
                     "» не определено: присвойте ей значение, прежде чем использовать.");
            }
            if (e.kind == Expr::Kind::Field) {
                Fail("Поле «" + name +
                     "» ещё не получило значения: его читают раньше, чем в него что-то "
                     "записали.");
            }
            if (e.kind == Expr::Kind::Element) {
                Fail("Элемент «" + name +
                     "» ещё не получил значения: его читают раньше, чем "
                     "в него что-то записали.");
            }
            Fail("Переменная «" + name +
                 "» ещё не получила значения: присвойте ей начальное "
                 "значение (например, " +
                 name + (VariableOf(e).type == ValueType::String ? " := ''" : " := 0") +
                 "), прежде чем использовать.");
        }
    }

    // A failure is marked at the innermost expression of the statement being run that met it.
    void Place(RunFailure& f, const Expr& e) const {
        if (f.placed || e.range.line == 0) {
            return;
        }
        const SourceRange& s = p_.sites[static_cast<std::size_t>(current_)].range;
        const auto before = [](int l1, int c1, int l2, int c2) {
            return l1 < l2 || (l1 == l2 && c1 <= c2);
        };
        // Not an expression of a caller, when the failure is inside the routine it called.
        if (before(s.line, s.column, e.range.line, e.range.column) &&
            (s.endLine == 0 ||
             before(e.range.endLine, e.range.endColumn, s.endLine, s.endColumn))) {
            f.range = e.range;
            f.placed = true;
        }
    }

    Value Eval(const Expr& e, bool inIndex) {
        try {
            return EvalOf(e, inIndex);
        } catch (RunFailure& f) {
            Place(f, e);
            throw;
        }
    }
    Value EvalOf(const Expr& e, bool inIndex) {
        switch (e.kind) {
        case Expr::Kind::Literal:
            if (e.type == ValueType::Set) { // a constant set: its bits
                return e.text.empty() ? Value{} : Keep(e.text);
            }
            return e.type == ValueType::String ? Keep(e.text) : e.value;
        case Expr::Kind::Variable:
        case Expr::Kind::Element:
        case Expr::Kind::Field:
            return Load(e, inIndex);
        case Expr::Kind::CharAt:
            return LoadChar(e);
        case Expr::Kind::SetLiteral:
            return EvalSetLiteral(e, inIndex);
        case Expr::Kind::InSet: {
            // The set is built whole first, its items from the last to the first as Free Pascal
            // builds it (each function in it is called), each one checked to be 0 … 255.
            const std::int64_t v = Eval(*e.args[0], inIndex).AsInteger();
            bool holds = false;
            for (std::size_t k = e.args.size() - 1; k >= 1; --k) {
                const Expr& a = *e.args[k];
                // Every item is built even once the value is found: no short cut past a call.
                if (a.kind == Expr::Kind::Binary && a.op == Op::Range) {
                    // A range's upper end first, as Free Pascal evaluates it.
                    const std::int64_t high = SetMember(Eval(*a.args[1], inIndex).AsInteger());
                    const std::int64_t low = SetMember(Eval(*a.args[0], inIndex).AsInteger());
                    const bool inRange = v >= low && v <= high;
                    holds = holds || inRange;
                } else {
                    const bool equal = SetMember(Eval(a, inIndex).AsInteger()) == v;
                    holds = holds || equal;
                }
            }
            return Value::Integer(holds ? 1 : 0);
        }
        case Expr::Kind::Unary: {
            const Value a = Eval(*e.args[0], inIndex);
            return Guard([&] { return ApplyUnary(e.op, e.args[0]->type, a); });
        }
        case Expr::Kind::Binary: {
            if (e.wide) {
                if (e.type == ValueType::Boolean) {
                    const auto [a, b] = WideOperands(e, inIndex);
                    return CompareWide(e, a, b);
                }
                const auto v = static_cast<double>(EvalWide(e, inIndex));
                if (!std::isfinite(v)) {
                    Fail("Переполнение: вещественное число вышло за пределы типа real.");
                }
                return Value::Real(v);
            }
            const Expr& l = *e.args[0];
            const Expr& r = *e.args[1];
            if (e.op == Op::In || l.type == ValueType::Set) {
                return EvalSetBinary(e, inIndex);
            }
            if (e.type == ValueType::String) {
                return Keep(EvalString(e));
            }
            if (l.type == ValueType::String || r.type == ValueType::String) {
                const std::string a = EvalString(l);
                const int c = std::string_view(a).compare(EvalString(r));
                return Value::Integer(ApplyBinary(e.op, ValueType::Integer, Value::Integer(c),
                                                  ValueType::Integer, Value::Integer(0))
                                          .AsInteger());
            }
            if (e.rightFirst) {
                const Value b = Eval(r, inIndex);
                const Value a = Eval(l, inIndex);
                return Guard([&] { return ApplyBinary(e.op, l.type, a, r.type, b, Overflows()); });
            }
            const Value a = Eval(l, inIndex);
            // and / or on conditions stop as soon as the answer is known, as in Free Pascal
            // without {$B+}.
            if (e.type == ValueType::Boolean && l.type == ValueType::Boolean &&
                (checks_ & kCompleteBoolean) == 0) {
                if (e.op == Op::And && a.AsInteger() == 0) {
                    return Value::Integer(0);
                }
                if (e.op == Op::Or && a.AsInteger() != 0) {
                    return Value::Integer(1);
                }
            }
            const Value b = Eval(r, inIndex);
            return Guard([&] { return ApplyBinary(e.op, l.type, a, r.type, b, Overflows()); });
        }
        case Expr::Kind::Call: {
            if (e.routine >= 0) {
                return CallRoutine(e);
            }
            if (e.wide) {
                const auto v = static_cast<double>(EvalWide(e, inIndex));
                if (!std::isfinite(v)) {
                    Fail("Переполнение: вещественное число вышло за пределы типа real.");
                }
                return Value::Real(v);
            }
            if (e.builtin >= Builtin::Eof && e.builtin <= Builtin::SeekEoln &&
                (!e.args.empty() || Redirected(kInputKey))) {
                return AskFile(e);
            }
            if (e.args.empty()) {
                if (e.builtin != Builtin::Random) {
                    return AskInput(e.builtin);
                }
                return Value::Real(random_.DrawReal()); // random: a real from 0 up to 1
            }
            if (e.builtin >= Builtin::Ord) {
                if (e.type == ValueType::String) {
                    return Keep(EvalString(e));
                }
                if (e.builtin == Builtin::Length) {
                    return Value::Integer(static_cast<std::int64_t>(EvalString(*e.args[0]).size()));
                }
                if (e.builtin == Builtin::StrToInt) {
                    const std::string text = EvalString(*e.args[0]);
                    return Value::Integer(Guard([&] { return StrToIntOf(text); }));
                }
                if (e.builtin == Builtin::StrToFloat) {
                    const std::string text = EvalString(*e.args[0]);
                    return Value::Real(Guard([&] { return StrToFloatOf(text); }));
                }
                if (e.builtin == Builtin::Pos) {
                    const std::string sub = EvalString(*e.args[0]);
                    return Value::Integer(PosOf(sub, EvalString(*e.args[1])));
                }
                const Value a = Eval(*e.args[0], inIndex);
                const Value v =
                    Guard([&] { return ApplyCharBuiltin(e.builtin, e.args[0]->type, a); });
                if (e.enumType >= 0) {
                    CheckEnumValue(e, a, v);
                }
                const std::int64_t n = v.AsInteger();
                if (e.from <= e.to && (n < e.from || n > e.to)) {
                    if ((checks_ & kRangeChecks) == 0) {
                        return Value::Integer(Wrapped(e.from, e.to, n));
                    }
                    Fail(std::string("Результат ") +
                         (e.builtin == Builtin::Succ ? "succ(" : "pred(") +
                         std::to_string(a.AsInteger()) + ") = " + std::to_string(n) +
                         " не входит в диапазон типа аргумента: от " + std::to_string(e.from) +
                         " до " + std::to_string(e.to) + ".");
                }
                return v;
            }
            const Value a = Eval(*e.args[0], inIndex);
            if (e.args.size() == 2) { // max, min, power
                const Value b = Eval(*e.args[1], inIndex);
                return Guard([&] {
                    return ApplyBuiltin2(e.builtin, e.args[0]->type, a, e.args[1]->type, b);
                });
            }
            if (e.builtin == Builtin::Random) {
                const std::int64_t n = a.AsInteger();
                if (n <= 0 || !FitsInteger(n)) {
                    Fail("random(" + std::to_string(n) +
                         "): аргумент должен быть положительным целым.");
                }
                return Value::Integer(random_.Draw(static_cast<int>(n)));
            }
            return Guard([&] { return ApplyBuiltin(e.builtin, e.args[0]->type, a); });
        }
        case Expr::Kind::Name:
            break;
        }
        return {};
    }

    // An expression with a real constant a double does not hold, in extended precision.
    // The two operands of a binary operation in extended precision, in Free Pascal's order.
    std::pair<long double, long double> WideOperands(const Expr& e, bool inIndex) {
        if (e.rightFirst) {
            const long double b = EvalWide(*e.args[1], inIndex);
            return {EvalWide(*e.args[0], inIndex), b};
        }
        const long double a = EvalWide(*e.args[0], inIndex);
        return {a, EvalWide(*e.args[1], inIndex)};
    }

    long double EvalWide(const Expr& e, bool inIndex) {
        if (e.kind == Expr::Kind::Literal && e.wide) {
            return e.wideValue;
        }
        if (e.kind == Expr::Kind::Unary && e.wide) {
            const long double a = EvalWide(*e.args[0], inIndex);
            return e.op == Op::Neg ? -a : a;
        }
        if (e.kind == Expr::Kind::Binary && e.wide && e.type == ValueType::Real) {
            const auto [a, b] = WideOperands(e, inIndex);
            switch (e.op) {
            case Op::Add:
                return a + b;
            case Op::Sub:
                return a - b;
            case Op::Mul:
                return a * b;
            default:
                if (b == 0) {
                    Fail("Деление на ноль.");
                }
                return a / b;
            }
        }
        if (e.kind == Expr::Kind::Call && e.wide && e.args.empty()) { // random
            return random_.DrawReal();
        }
        if (e.kind == Expr::Kind::Call && e.wide && e.builtin == Builtin::StrToFloat) {
            const std::string text = EvalString(*e.args[0]);
            Guard([&] { return StrToFloatOf(text); }); // the text checked as val takes it
            return std::strtold(Trimmed(text, true, false).c_str(), nullptr);
        }
        if (e.kind == Expr::Kind::Call && e.wide) {
            const long double a = EvalWide(*e.args[0], inIndex);
            const std::string shown =
                ValueText(ValueType::Real, Value::Real(static_cast<double>(a)));
            switch (e.builtin) {
            case Builtin::Sin:
                return std::sin(a);
            case Builtin::Cos:
                return std::cos(a);
            case Builtin::Arctan:
                return std::atan(a);
            case Builtin::Exp:
                return std::exp(a);
            case Builtin::Ln:
                if (!(a > 0)) {
                    Fail("Логарифм ln определён только для положительных чисел, а здесь " + shown +
                         ".");
                }
                return std::log(a);
            case Builtin::Sqrt:
                if (a < 0) {
                    Fail("Квадратный корень из отрицательного числа " + shown + ".");
                }
                return std::sqrt(a);
            case Builtin::Abs:
                return std::fabs(a);
            case Builtin::Sqr:
                return a * a;
            case Builtin::Frac:
                return a - std::trunc(a);
            case Builtin::Int:
                return std::trunc(a);
            case Builtin::Tan:
                return std::tan(a);
            case Builtin::Log10:
            case Builtin::Log2:
                if (!(a > 0)) {
                    Fail(std::string("Логарифм ") +
                         (e.builtin == Builtin::Log10 ? "log10" : "log2") +
                         " определён только для положительных чисел, а здесь " + shown + ".");
                }
                // As the math unit works them out: log10 through ln.
                return e.builtin == Builtin::Log10 ? std::log(a) * 0.43429448190325182765L
                                                   : std::log2(a);
            case Builtin::Power:
                return Guard([&] { return Power(a, EvalWide(*e.args[1], inIndex)); });
            case Builtin::Max:
            case Builtin::Min: {
                const long double b = EvalWide(*e.args[1], inIndex);
                return e.builtin == Builtin::Max ? (a >= b ? a : b) : (a <= b ? a : b);
            }
            default:
                if (IsMoreMath(e.builtin)) {
                    const long double b = e.args.size() == 2 ? EvalWide(*e.args[1], inIndex) : 0.0L;
                    return Guard([&] { return ApplyMoreMath(e.builtin, a, b); });
                }
                break;
            }
        }
        return AsReal(e.type, Eval(e, inIndex));
    }

    // A comparison with a real constant, in extended precision.
    static Value CompareWide(const Expr& e, long double a, long double b) {
        bool c = false;
        switch (e.op) {
        case Op::Eq:
            c = a == b;
            break;
        case Op::Ne:
            c = a != b;
            break;
        case Op::Lt:
            c = a < b;
            break;
        case Op::Le:
            c = a <= b;
            break;
        case Op::Gt:
            c = a > b;
            break;
        default:
            c = a >= b;
            break;
        }
        return Value::Integer(c ? 1 : 0);
    }

    const Program& p_;
    std::uint8_t checks_ = kDefaultChecks; // of the statement being run
    std::string_view input_;               // the input's bytes, one a letter (inputLetters_)
    bool asking_ = false;                  // the end of the input waits for more instead of failing
    std::string inputLetters_;
    std::size_t inputSize_ = 0; // the input's size as given (UTF-8)
    std::string inputError_;    // a character of the input the program's strings cannot hold
    std::size_t inPos_ = 0;
    std::size_t echoed_ = 0;          // the input shown on the console so far
    bool onlyBlanksLeft_ = false;     // eof last said FALSE with only blanks left
    std::size_t printed_ = 0;         // the bytes the program printed so far
    const char* stackBase_ = nullptr; // where the run's stack began (it grows down)

    std::size_t StackUsed() const {
        const char here = 0;
        const char* at = &here;
        return stackBase_ && at < stackBase_ ? static_cast<std::size_t>(stackBase_ - at) : 0;
    }
    RandomSource& random_;
    Trace& trace_;
    Recorder rec_;
    Memory memory_;
    int open_ = 0;    // the site of the open step
    int current_ = 0; // the site of the statement being run (after a call: the caller's)
    int outputLines_ = 0;
    CrtScreen crt_; // where crt's cursor stands, for programs that use it
    std::deque<std::vector<std::pair<Value, CellState>>> arguments_;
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
#include "tracer_files.inc"
};

} // namespace

Trace Run(const Program& program, std::string_view input, RandomSource& random) {
    MemoryFiles none;
    return Run(program, input, random, none);
}

Trace Run(const Program& program, std::string_view input, RandomSource& random, FileSource& files) {
    Trace trace;
    RunWithLargeStack(kRunStackBytes, [&] { Tracer(program, input, random, trace, files).Run(); });
    return trace;
}

Trace RunAsking(const Program& program, std::string_view input, RandomSource& random) {
    MemoryFiles none;
    return RunAsking(program, input, random, none);
}

Trace RunAsking(const Program& program, std::string_view input, RandomSource& random,
                FileSource& files) {
    Trace trace;
    RunWithLargeStack(kRunStackBytes,
                      [&] { Tracer(program, input, random, trace, files, true).Run(); });
    return trace;
}

} // namespace rowswap::pascal
