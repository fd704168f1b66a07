// The run: its start and end, the open step, and the limits that stop it.

#include "tracer_impl.h"

namespace rowswap::pascal::tracer {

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

Tracer::Tracer(const Program& program, std::string_view input, RandomSource& random, Trace& trace,
               FileSource& files, bool asking, const RunOptions& options)
    : p_(program), input_(input), asking_(asking), random_(random), trace_(trace),
      rec_(trace, program), stop_(options.stop), source_(files) {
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

void Tracer::Run() {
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
        std::string message =
            rec_.Recording()
                ? "Программа сделала " + std::to_string(kMaxSteps) +
                      " шагов и остановлена на строке " + std::to_string(site.range.line) + "."
                : "Программа работает слишком долго: она сделала " +
                      std::to_string(kMaxSteps + trace_.unrecordedSteps) +
                      " шагов и остановлена на строке " + std::to_string(site.range.line) +
                      " (записаны первые " + std::to_string(kMaxSteps) + ").";
        const int loop = l.loop;
        if (loop >= 0) {
            message += " Возможно, цикл на строке " + std::to_string(p_.loops[loop].headerLine) +
                       " никогда не заканчивается: проверьте его условие и то, меняется ли "
                       "в цикле то, от чего условие зависит.";
        } else if (rec_.Recording()) {
            message += " Столько шагов не показать: уменьшите число повторений циклов.";
        } else {
            message += " Уменьшите число повторений циклов.";
        }
        trace_.outcome = Outcome::StepLimit;
        trace_.error = Diagnostic{site.range.line, site.range.column, message};
    } catch (const StopAsked& s) {
        const StepSite& site = p_.sites[s.site];
        std::string message =
            "Выполнение остановлено: записано " + CountOf(rec_.StepCount(), "шаг", "шага", "шагов");
        if (!rec_.Recording()) {
            message += " (дальше без записи выполнено ещё " +
                       CountOf(trace_.unrecordedSteps, "шаг", "шага", "шагов") + ")";
        }
        message += ".";
        trace_.outcome = Outcome::Stopped;
        trace_.error = Diagnostic{site.range.line, site.range.column, message};
    }
    rec_.Finish();
}

void Tracer::Open(int site) {
    if (!rec_.Recording()) [[likely]] {
        open_ = current_ = site;
        if ((trace_.unrecordedSteps & (kClockEvery - 1)) == 0 || // now and then, the clock
            trace_.unrecordedSteps >= limit_.steps) {
            CheckTime(site);
        }
        ++trace_.unrecordedSteps;
        return;
    }
    if (rec_.StepCount() >= static_cast<std::size_t>(kMaxSteps)) {
        if (limit_.milliseconds <= 0 || limit_.steps == 0) {
            throw LimitReached{site, EndlessLoop()};
        }
        // On without recording, at the program's own speed, to its end or its time.
        rec_.StopRecording();
        since_ = std::chrono::steady_clock::now();
        open_ = current_ = site;
        trace_.unrecordedSteps = 1;
        return;
    }
    if (stop_ && rec_.StepCount() % kStopLookEvery == 0 && stop_->load(std::memory_order_relaxed))
        [[unlikely]] {
        throw StopAsked{site};
    }
    open_ = current_ = site;
    rec_.Open(static_cast<std::uint32_t>(site));
}

void Tracer::CheckTime(int site) const {
    if (stop_ && stop_->load(std::memory_order_relaxed)) {
        throw StopAsked{site};
    }
    if (trace_.unrecordedSteps >= limit_.steps ||
        std::chrono::steady_clock::now() - since_ >
            std::chrono::milliseconds(limit_.milliseconds)) {
        throw LimitReached{site, EndlessLoop()};
    }
}

// Back at a statement's own step after a call returned within it (the return's step is
// closed): for what needs a step of the statement's own, a condition or a loop's turn.
void Tracer::Resume() {
    if (open_ != current_) {
        Close();
        Open(current_);
    }
}

// Calls nested too deep: recursion when a routine is active twice (or is the one called),
// else a chain of different routines, each calling the next.
std::string Tracer::TooDeep(const Routine& called) const {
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
    return "Слишком длинная цепочка вызовов: " + count + " сразу, один в другом, последний — «" +
           called.name +
           "». Рекурсии здесь нет: каждая процедура или функция вызывает другую, но столько "
           "незаконченных вызовов сразу не выполнить" +
           (memory_.frames.size() >= static_cast<std::size_t>(kMaxDepth)
                ? " (можно не больше " + std::to_string(kMaxDepth) + ")."
                : ": на них не хватает памяти.");
}

// The loop to blame at the step limit: of those not left, the one that has made the most
// passes (the outer one when an inner loop was just entered, the inner one when it turns
// without end inside an outer one's pass), the outer one of equals.
int Tracer::EndlessLoop() const {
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
std::string Tracer::OutputLimitMessage() const {
    std::string message = "Программа вывела больше " + std::to_string(kMaxOutputLines) + " строк";
    const int loop = EndlessLoop();
    if (loop < 0) {
        return message + ". Столько строк не показать: уменьшите число повторений.";
    }
    return message + ": возможно, цикл на строке " +
           std::to_string(p_.loops[static_cast<std::size_t>(loop)].headerLine) +
           " никогда не заканчивается: проверьте его условие и то, меняется ли в цикле то, "
           "от чего условие зависит.";
}

// The run stops before its recording outgrows the memory: `more` reads and writes are
// coming, and `why` tells what makes so many.
void Tracer::CheckRecorded(std::size_t more, const std::string& why) const {
    if (rec_.AccessCount() + more > kMaxAccesses) {
        Fail("Выполнение слишком велико, чтобы его записать: больше " +
             std::to_string(kMaxAccesses) + " прочитанных и записанных значений. " + why);
    }
}

std::size_t Tracer::StackUsed() const {
    const char here = 0;
    const char* at = &here;
    return stackBase_ && at < stackBase_ ? static_cast<std::size_t>(stackBase_ - at) : 0;
}

} // namespace rowswap::pascal::tracer

namespace rowswap::pascal {

Trace Run(const Program& program, std::string_view input, RandomSource& random) {
    MemoryFiles none;
    return Run(program, input, random, none);
}

Trace Run(const Program& program, std::string_view input, RandomSource& random, FileSource& files) {
    Trace trace;
    RunWithLargeStack(kRunStackBytes,
                      [&] { tracer::Tracer(program, input, random, trace, files).Run(); });
    return trace;
}

Trace RunAsking(const Program& program, std::string_view input, RandomSource& random) {
    MemoryFiles none;
    return RunAsking(program, input, random, none);
}

Trace RunAsking(const Program& program, std::string_view input, RandomSource& random,
                FileSource& files) {
    return RunAsking(program, input, random, files, RunOptions{});
}

Trace RunAsking(const Program& program, std::string_view input, RandomSource& random,
                FileSource& files, const RunOptions& options) {
    Trace trace;
    RunWithLargeStack(kRunStackBytes, [&] {
        tracer::Tracer(program, input, random, trace, files, true, options).Run();
    });
    return trace;
}

} // namespace rowswap::pascal
