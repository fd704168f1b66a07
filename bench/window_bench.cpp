// The window's costs, on the offscreen platform unless another is chosen:
// - BM_StartToFirstFrame: from starting a process to its window's first painted frame, for the
//   program's window, for a bare QWidget of the same size, and for that with one line of text
//   (all through window_probe);
// - BM_FirstFrame: the same inside one running application, from creating the window on;
// - BM_StepWithRepaint: one step (Next) with a synchronous repaint of the whole window;
// - BM_JumpWithRepaint: from the last step of a run to the first and back, each jump with a
//   synchronous repaint of the whole window (the figure is for both jumps together).
// And for a teacher's program opened from a file (long_program.h: 300 lines whose run meets the
// 100,000-step limit), each with its goal beside it below:
// - BM_StartToFirstFrame_Program: `window_probe program` against _Form, as `rowswap FILE.pas`;
// - BM_StartToFirstFrame_FormOverBare: the program's window against a bare one, side by side;
// - BM_StartToFirstFrame_ProgramOverForm: with the program opened against the sample, side by
//   side;
// - BM_OpenProgramToFrame_*: OpenProgram until the window has painted what it opened;
// - BM_StartProgramToFrame: Start (the whole run is made then) until the window has painted;
// - BM_ExamProgramOpenStartToFrame: an exam's 10,000-cell program with typed constants and
//   initial values reading a hundred numbers, from OpenProgram through Start to the painted
//   first step;
// - BM_ProgramJumpWithRepaint: the timeline moved to a random step, with a repaint (also in a
//   recursive run, and with a dynamic array whose length changes);
// - BM_ProgramNext, BM_ProgramNextWithRepaint: Next alone, and with a repaint.
// - BM_LongLineStepWithRepaint: Next and Back late in a run whose one line of output grows to
//   1 MB, each with a repaint.
// - BM_TypedInputToFrame: a line typed on the screen at a read and Enter, until the window has
//   painted the read done: the run made again, 100,000 steps on to the next read.
// - BM_ProgramStepFollowsWithRepaint: Next in a memory of 100,000 cells whose every step lands
//   far from the last, with the scroll that brings its cells into view and a repaint;
// - BM_MaximisedResizeWithRepaint: a program's window at a maximised size resized, laid out
//   and repainted.
// - BM_MillionCellsOpenToFrame, BM_MillionCellsJumpWithRepaint, BM_MillionCellsEndWithRepaint,
//   BM_MillionCellsStartToFrame: a program of 1,000,001 cells opened until painted, the timeline
//   moved in its run with a repaint, its end with a repaint, Start until painted.
// - BM_StartOverInterpreter: Start on an opened program until its first step is painted,
//   against the interpreter alone compiling and running the same program (as
//   interpreter_bench does), each iteration one of each. Goal: start_over_interpreter at most
//   1.3.
#include "appearance.h"
#include "first_paint.h"
#include "long_program.h"
#include "memory_view.h"
#include "player.h"
#include "program_page.h"
#include "random.h"
#include "tform1.h"
#include "trace.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

template <typename MakeWindow> void FirstFrame(benchmark::State& state, MakeWindow make) {
    for (auto _ : state) {
        std::unique_ptr<QWidget> w = make();
        ShowAndWaitForFirstPaint(w.get());
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_FirstFrame_Bare(benchmark::State& state) {
    FirstFrame(state, [] {
        auto w = std::make_unique<QWidget>();
        w->setFixedSize(TForm1::kClientWidth, TForm1::kClientHeight);
        return w;
    });
}

void BM_FirstFrame_Form(benchmark::State& state) {
    rowswap::MersenneRandom random(1);
    FirstFrame(state, [&] { return std::make_unique<TForm1>(random); });
}

// `window_probe` with these arguments, from starting the process to its first painted frame.
void StartToFirstFrame(benchmark::State& state, const QStringList& arguments) {
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/window_probe");
    for (auto _ : state) {
        QProcess p;
        p.start(probe, arguments);
        if (!p.waitForReadyRead(10000) || !p.readAll().startsWith("painted")) {
            state.SkipWithError("window_probe did not paint");
            break;
        }
        state.PauseTiming();
        p.waitForFinished(10000);
        state.ResumeTiming();
    }
}

void BM_StartToFirstFrame_Bare(benchmark::State& state) {
    StartToFirstFrame(state, {QStringLiteral("bare")});
}
void BM_StartToFirstFrame_Text(benchmark::State& state) {
    StartToFirstFrame(state, {QStringLiteral("text")});
}
void BM_StartToFirstFrame_Form(benchmark::State& state) {
    StartToFirstFrame(state, {QStringLiteral("form")});
}
// With --scale fit: the screen is asked for its size by an application object of its own first.
void BM_StartToFirstFrame_FormScaleFit(benchmark::State& state) {
    StartToFirstFrame(state, {QStringLiteral("fit")});
}

// A shown window on a fixed generator, with a run started.
struct StartedForm {
    rowswap::MersenneRandom random{1};
    TForm1 form{random};
    StartedForm() {
        form.show();
        QCoreApplication::processEvents();
        form.bbStartClick();
    }
};

void BM_StepWithRepaint(benchmark::State& state) {
    StartedForm started;
    TForm1& form = started.form;
    for (auto _ : state) {
        if (form.demonstration().GetNextStep() == 0) {
            form.bbStartClick();
        } else {
            form.bbNextClick();
        }
        form.repaint();
    }
}

void BM_JumpWithRepaint(benchmark::State& state) {
    StartedForm started;
    TForm1& form = started.form;
    form.sampleControl().JumpTo(rowswap::SampleRun::StepsPerRun()); // every step reached once
    form.repaint();
    for (auto _ : state) {
        form.sampleControl().JumpTo(1);
        form.repaint();
        form.sampleControl().JumpTo(rowswap::SampleRun::StepsPerRun());
        form.repaint();
    }
}

// ---- A teacher's program opened from a file ----

// The generated program's file and the settings that opening writes (the recent files), both in
// a folder of their own, so that a benchmark leaves the user's settings alone.
QTemporaryDir* scratch = nullptr;

// Writes a program's text into the scratch folder as `name`; its path, or an empty string.
QString WriteProgram(const QString& name, const char* text) {
    const QString file = scratch->path() + QStringLiteral("/") + name;
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly)) {
        return QString();
    }
    out.write(text);
    return file;
}

const QString& LongProgramPath() {
    static const QString path = WriteLongProgram(scratch->path());
    return path;
}

// A recursive function called until the step limit, its calls up to 41 deep.
const QString& RecursiveProgramPath() {
    static const QString path =
        WriteProgram(QStringLiteral("recursive.pas"),
                     "var k: integer;\n"
                     "function Depth(n: integer): integer;\n"
                     "begin\n"
                     "  if n = 0 then Depth := 0 else Depth := 1 + Depth(n - 1);\n"
                     "end;\n"
                     "begin\n"
                     "  k := 0;\n"
                     "  while true do k := Depth(40) mod 7 + k mod 3;\n"
                     "end.\n");
    return path;
}

// A dynamic array that grows by one at every pass, to 200 elements, and is filled again and
// again: a jump lays the row out anew at its length then.
const QString& DynamicProgramPath() {
    static const QString path =
        WriteProgram(QStringLiteral("dynamic.pas"), "var a: array of integer;\n"
                                                    "  i, k: integer;\n"
                                                    "begin\n"
                                                    "  k := 0;\n"
                                                    "  while true do\n"
                                                    "  begin\n"
                                                    "    SetLength(a, length(a) mod 200 + 1);\n"
                                                    "    for i := 0 to high(a) do a[i] := i + k;\n"
                                                    "    k := k + 1;\n"
                                                    "  end;\n"
                                                    "end.\n");
    return path;
}

using Clock = std::chrono::steady_clock;

// Returns once the shown window has painted again, whichever of its widgets that was: one frame
// is painted in one go, so the rest of it is done by then too. False after 5 s without one.
bool WaitForPaint(QWidget* window) {
    class Watch : public QObject {
    public:
        explicit Watch(QWidget* w) : window(w) {}
        QWidget* window;
        bool painted = false;
        bool eventFilter(QObject* o, QEvent* e) override {
            if (e->type() == QEvent::Paint && o->isWidgetType() &&
                static_cast<QWidget*>(o)->window() == window) {
                painted = true;
            }
            return false;
        }
    } watch(window);
    qApp->installEventFilter(&watch);
    QElapsedTimer waited;
    waited.start();
    while (!watch.painted && waited.elapsed() < 5000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    qApp->removeEventFilter(&watch);
    return watch.painted;
}

// Lets the window finish what it has queued (layouts, repaints, timers due now).
void Settle() {
    for (int k = 0; k < 3; ++k) {
        QCoreApplication::processEvents();
    }
}

// A shown and painted window with the sample, as the program starts.
struct ShownForm {
    rowswap::MersenneRandom random{1};
    TForm1 form{random};
    ShownForm() {
        ShowAndWaitForFirstPaint(&form);
        Settle();
    }
    // Opens the generated program; false, with the reason given to `state`, if that fails.
    bool Open(benchmark::State& state, const QString& path = LongProgramPath()) {
        if (path.isEmpty()) {
            state.SkipWithError("could not write the program's file");
            return false;
        }
        if (!form.OpenProgram(path, false) || !form.player()->Loaded()) {
            state.SkipWithError("the program did not open, or did not compile");
            return false;
        }
        return true;
    }
    // Start; false unless the run met the step limit as the program is made to.
    bool Start(benchmark::State& state) {
        form.bbStartClick();
        const rowswap::pascal::Trace* t = form.player()->CurrentTrace();
        if (!t || t->outcome != rowswap::pascal::Outcome::StepLimit) {
            state.SkipWithError("the run did not meet the step limit");
            return false;
        }
        return true;
    }
};

// Opening a 300-line program in a window that has just started, until the window has painted
// it: OpenProgram reads and compiles the file and builds the program's page (its listing,
// memory and screen) the first time. Goal: at most 100 ms.
void BM_OpenProgramToFrame_FirstTime(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownForm>();
        state.ResumeTiming();
        if (!shown->Open(state)) {
            break;
        }
        if (!WaitForPaint(&shown->form)) {
            state.SkipWithError("the window did not paint");
            break;
        }
        state.PauseTiming();
        shown.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["lines"] = kLongProgramLines;
}

// The same program opened again after going back to the sample, the program's page already
// made. Goal: at most 100 ms.
void BM_OpenProgramToFrame_Again(benchmark::State& state) {
    ShownForm shown;
    if (!shown.Open(state)) {
        return;
    }
    for (auto _ : state) {
        state.PauseTiming();
        shown.form.OpenBuiltInSample();
        WaitForPaint(&shown.form);
        Settle();
        state.ResumeTiming();
        shown.form.OpenProgram(LongProgramPath(), false);
        if (!WaitForPaint(&shown.form)) {
            state.SkipWithError("the window did not paint");
            break;
        }
    }
    state.counters["lines"] = kLongProgramLines;
}

// Start on the opened program until the window has painted its first step: the whole run of
// 100,000 steps is made and recorded then, and the timeline's phases found in it. No goal of its
// own: the interpreter's goal for such a run is 50 ms (interpreter_bench), and this shows what
// the window adds to it.
void BM_StartProgramToFrame(benchmark::State& state) {
    ShownForm shown;
    if (!shown.Open(state)) {
        return;
    }
    for (auto _ : state) {
        if (!shown.Start(state)) {
            break;
        }
        if (!WaitForPaint(&shown.form)) {
            state.SkipWithError("the window did not paint");
            break;
        }
        state.PauseTiming();
        shown.form.bbStopClick();
        WaitForPaint(&shown.form);
        Settle();
        state.ResumeTiming();
    }
    state.counters["steps"] = shown.form.player()->Steps();
}

// An exam's program: array[1..10000] plus a few variables, some with typed constants and initial
// values, reading its data while not eof (a hundred numbers in exam.in beside it, as an exam's
// test gives them), opened, started and painted at its first step (the whole run is made at
// Start). Goal: at most 100 ms from OpenProgram to the painted first step.
QString ExamProgramPath() {
    static QTemporaryDir dir;
    const QString path = dir.path() + QStringLiteral("/exam.pas");
    if (!QFile::exists(path)) {
        QFile f(path);
        QFile in(dir.path() + QStringLiteral("/exam.in"));
        if (!dir.isValid() || !f.open(QIODevice::WriteOnly) || !in.open(QIODevice::WriteOnly)) {
            return {};
        }
        f.write("program Exam;\n"
                "const MaxN: integer = 10000;\n"
                "  Limits: array[1..3] of integer = (10, 100, 1000);\n"
                "var a: array[1..10000] of integer;\n"
                "  count: array[0..9] of integer = (0, 0, 0, 0, 0, 0, 0, 0, 0, 0);\n"
                "  n, i, best: integer; total: integer = 0; mean: real = 0;\n"
                "begin\n"
                "  n := 0;\n"
                "  while not eof and (n < MaxN) do begin n := n + 1; readln(a[n]) end;\n"
                "  best := a[1];\n"
                "  for i := 1 to n do begin\n"
                "    if a[i] > best then best := a[i];\n"
                "    total := total + a[i];\n"
                "    if a[i] < Limits[3] then inc(count[a[i] mod 10])\n"
                "  end;\n"
                "  mean := total / n;\n"
                "  writeln(best, ' ', mean:0:2, ' ', count[0]);\n"
                "end.\n");
        for (int k = 0; k < 100; ++k) {
            in.write(QByteArray::number((k * 7919) % 1000) + '\n');
        }
    }
    return path;
}

void BM_ExamProgramOpenStartToFrame(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        auto shown = std::make_unique<ShownForm>();
        state.ResumeTiming();
        if (!shown->Open(state, ExamProgramPath())) {
            break;
        }
        shown->form.bbStartClick();
        const rowswap::pascal::Trace* trace = shown->form.player()->CurrentTrace();
        if (!trace || trace->outcome != rowswap::pascal::Outcome::Finished ||
            !WaitForPaint(&shown->form)) {
            state.SkipWithError("the run did not finish, or the window did not paint");
            break;
        }
        state.PauseTiming();
        shown.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["cells"] = 10000 + 10 + 3 + 6; // a, count, Limits and the scalars
}

// Per-iteration times, for the median and the slowest of a set of random cases.
class Times {
public:
    void Add(Clock::duration d) {
        ms_.push_back(std::chrono::duration<double, std::milli>(d).count());
    }
    void Report(benchmark::State& state) {
        if (ms_.empty()) {
            return;
        }
        std::sort(ms_.begin(), ms_.end());
        const auto at = [&](double q) {
            return ms_[static_cast<std::size_t>(q * static_cast<double>(ms_.size() - 1))];
        };
        state.counters["median_ms"] = at(0.5);
        state.counters["p90_ms"] = at(0.9);
        state.counters["max_ms"] = ms_.back();
    }

private:
    std::vector<double> ms_;
};

// The run moved by `move` to random steps, each other than the one shown, with a synchronous
// repaint of the whole window after each: the time of each move, its median, p90 and max. Returns
// the run's number of steps.
template <typename Move> int JumpAtRandom(benchmark::State& state, TForm1& form, const Move& move) {
    const int steps = form.player()->Steps();
    std::mt19937 generator(7);
    std::uniform_int_distribution<int> anyStep(1, steps);
    form.repaint();
    Times times;
    for (auto _ : state) {
        int step = anyStep(generator);
        while (step == form.player()->Step()) {
            step = anyStep(generator);
        }
        const auto began = Clock::now();
        move(step);
        form.repaint();
        const auto took = Clock::now() - began;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.Add(took);
        if (form.player()->Step() != step) {
            state.SkipWithError("the timeline did not move the run");
            break;
        }
    }
    times.Report(state);
    return steps;
}

// The timeline moved to a random step of the program's 100,000-step run, as a drag or a click
// on its groove does, with a synchronous repaint of the whole window. Goal: at most 16 ms
// (median_ms), one frame at 60 Hz.
void BM_ProgramJumpWithRepaint(benchmark::State& state, const QString& (*program)()) {
    ShownForm shown;
    if (!shown.Open(state, program()) || !shown.Start(state)) {
        return;
    }
    TForm1& form = shown.form;
    auto* timeline = form.findChild<QSlider*>(QStringLiteral("Timeline"));
    if (!timeline) {
        state.SkipWithError("no Timeline");
        return;
    }
    const int steps = JumpAtRandom(state, form, [&](int step) { timeline->setValue(step); });
    state.counters["steps"] = steps;
}

// Next on the opened program, from the step given as the argument on (early in the run, or
// late, with most of what the run prints already on the screen); back there once the run's
// last step is reached.
void ProgramNext(benchmark::State& state, bool repaint) {
    ShownForm shown;
    if (!shown.Open(state) || !shown.Start(state)) {
        return;
    }
    TForm1& form = shown.form;
    rowswap::Player& player = *form.player();
    const int from = static_cast<int>(state.range(0));
    form.TimelineMoved(from);
    form.repaint();
    for (auto _ : state) {
        if (player.Step() >= player.Steps()) {
            state.PauseTiming();
            form.TimelineMoved(from);
            form.repaint();
            state.ResumeTiming();
        }
        form.bbNextClick();
        if (repaint) {
            form.repaint();
        }
    }
    state.counters["steps"] = player.Steps();
}

// Next alone. Goal: at most 1 ms.
void BM_ProgramNext(benchmark::State& state) {
    ProgramNext(state, false);
}

// Next with a synchronous repaint of the whole window. Goal: at most 1 ms plus the repaint
// (BM_StepWithRepaint is the sample's step with its repaint).
void BM_ProgramNextWithRepaint(benchmark::State& state) {
    ProgramNext(state, true);
}

// A program whose write in a loop makes one line of about 1 MB on the screen. Next and Back by
// turns at its last steps, each with a synchronous repaint of the whole window: the screen takes
// one more piece of the line, or gives it back. Goal: at most 16 ms (max_ms), one frame at 60 Hz,
// however long the line already is.
void BM_LongLineStepWithRepaint(benchmark::State& state) {
    static QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("long_line.pas"));
    {
        QFile f(path);
        if (!dir.isValid() || !f.open(QIODevice::WriteOnly) ||
            f.write("var i: integer;\nbegin\n  for i := 1 to 20000 do\n"
                    "    write('abcdefghijklmnopqrstuvwxyz 0123456789 abcdefghijkl');\nend.\n") <
                0) {
            state.SkipWithError("could not write the program's file");
            return;
        }
    }
    rowswap::MersenneRandom random{1};
    TForm1 form{random};
    ShowAndWaitForFirstPaint(&form);
    Settle();
    if (!form.OpenProgram(path, false) || !form.player()->Loaded()) {
        state.SkipWithError("the program did not open");
        return;
    }
    form.bbStartClick();
    rowswap::Player& player = *form.player();
    // A step before a write, so that Next adds to the line.
    int from = player.Steps() - 10;
    while (from > 1 &&
           player.CurrentTrace()->ConsoleAdded(static_cast<std::size_t>(from - 1)).empty()) {
        --from;
    }
    form.TimelineMoved(from - 1);
    form.repaint();
    Times times;
    bool forward = true;
    for (auto _ : state) {
        const auto began = Clock::now();
        if (forward) {
            form.bbNextClick();
        } else {
            form.bbBackClick();
        }
        form.repaint();
        times.Add(Clock::now() - began);
        forward = !forward;
    }
    times.Report(state);
    state.counters["screen_bytes"] = static_cast<double>(player.CurrentTrace()->Console().size());
}

// From starting the process to the first painted frame with the program opened, as
// `rowswap FILE.pas` does; against BM_StartToFirstFrame_Form.
void BM_StartToFirstFrame_Program(benchmark::State& state) {
    StartToFirstFrame(state, {QStringLiteral("program"), LongProgramPath()});
}

// `window_probe` with these arguments: seconds from starting the process to its first painted
// frame, or -1 when it paints none.
double ProbeStartToFrame(const QStringList& arguments) {
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/window_probe");
    QProcess p;
    const auto began = Clock::now();
    p.start(probe, arguments);
    if (!p.waitForReadyRead(10000) || !p.readAll().startsWith("painted")) {
        return -1;
    }
    const double seconds = std::chrono::duration<double>(Clock::now() - began).count();
    p.waitForFinished(10000);
    return seconds;
}

// Two start-ups set side by side, each iteration one of each, so that both see the same machine
// load; the time is the second's. Counters: NAME_ms of each, and SECOND_over_FIRST.
void StartUpAgainst(benchmark::State& state, const std::string& firstName, const QStringList& first,
                    const std::string& secondName, const QStringList& second) {
    double firstSum = 0;
    double secondSum = 0;
    for (auto _ : state) {
        const double a = ProbeStartToFrame(first);
        const double b = ProbeStartToFrame(second);
        if (a < 0 || b < 0) {
            state.SkipWithError("window_probe did not paint");
            break;
        }
        firstSum += a;
        secondSum += b;
        state.SetIterationTime(b);
    }
    if (firstSum > 0) {
        const double n = static_cast<double>(state.iterations());
        state.counters[firstName + "_ms"] = firstSum * 1000 / n;
        state.counters[secondName + "_ms"] = secondSum * 1000 / n;
        state.counters[secondName + "_over_" + firstName] = secondSum / firstSum;
    }
}

// Start-up of the program's window (with the sample) against a bare window of its size; the
// time is the window's. Goal: form_over_bare at most 1.1.
void BM_StartToFirstFrame_FormOverBare(benchmark::State& state) {
    StartUpAgainst(state, "bare", {QStringLiteral("bare")}, "form", {QStringLiteral("form")});
}

// Start-up with a teacher's program (long_program.h's 300 lines) opened, as `rowswap FILE.pas`,
// against start-up with the sample, as above; the time is the program's. Goal:
// program_over_form at most 1.2.
void BM_StartToFirstFrame_ProgramOverForm(benchmark::State& state) {
    StartUpAgainst(state, "form", {QStringLiteral("form")}, "program",
                   {QStringLiteral("program"), LongProgramPath()});
}

} // namespace

BENCHMARK(BM_StartToFirstFrame_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToFirstFrame_Text)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToFirstFrame_Form)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToFirstFrame_FormScaleFit)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstFrame_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrame_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepWithRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpWithRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_StartToFirstFrame_Program)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToFirstFrame_FormOverBare)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_StartToFirstFrame_ProgramOverForm)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_OpenProgramToFrame_FirstTime)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenProgramToFrame_Again)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartProgramToFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ExamProgramOpenStartToFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_LongLineStepWithRepaint)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK_CAPTURE(BM_ProgramJumpWithRepaint, long_program, LongProgramPath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// The same in a recursive run: the calls' frames repainted too. Goal: at most 16 ms.
BENCHMARK_CAPTURE(BM_ProgramJumpWithRepaint, recursive, RecursiveProgramPath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
// The same with a dynamic array whose length changes: its 200,000 cells kept, a row of up to 200
// laid out anew. Goal: at most 16 ms.
BENCHMARK_CAPTURE(BM_ProgramJumpWithRepaint, dynamic_array, DynamicProgramPath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_ProgramNext)->Arg(1)->Arg(90000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ProgramNextWithRepaint)->Arg(1)->Arg(90000)->Unit(benchmark::kMicrosecond);

// A program that reads x, runs for 99,000 steps and reads y: x typed on the screen at the first
// read and Enter, until the window has painted that read done, the run made again from its start
// with the input and the numbers as before, on to the wait at the next read. Goal: at most 50 ms.
void BM_TypedInputToFrame(benchmark::State& state) {
    const QString path =
        WriteProgram(QStringLiteral("reads.pas"),
                     "var a: array[1..100] of integer;\n  i, k, s, x, y: integer;\nbegin\n"
                     "  readln(x);\n  s := 0;\n  for k := 1 to 495 do\n    for i := 1 to 100 do\n"
                     "      a[i] := random(10) + x;\n  readln(y);\n  writeln(s + y);\nend.\n");
    if (path.isEmpty()) {
        state.SkipWithError("could not write the program's file");
        return;
    }
    ShownForm shown;
    if (!shown.Open(state, path)) {
        return;
    }
    auto* prompt = shown.form.findChild<QLineEdit*>(QStringLiteral("InputPrompt"));
    for (auto _ : state) {
        state.PauseTiming();
        shown.form.programPage()->SetInput(QString());
        shown.form.bbStartClick(); // waits at readln(x), its first step
        WaitForPaint(&shown.form);
        Settle();
        if (!prompt || !prompt->isVisible()) {
            state.SkipWithError("the run does not wait at its first read");
            break;
        }
        prompt->setText(QStringLiteral("5"));
        state.ResumeTiming();
        emit prompt->returnPressed();
        if (!WaitForPaint(&shown.form)) {
            state.SkipWithError("the window did not paint");
            break;
        }
    }
    const rowswap::pascal::Trace* t = shown.form.player()->CurrentTrace();
    if (!t || t->outcome != rowswap::pascal::Outcome::WaitingInput) {
        state.SkipWithError("the run did not go on to the next read");
    }
    state.counters["steps"] = shown.form.player()->Steps();
}
BENCHMARK(BM_TypedInputToFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
// A program of 100,000 cells that writes them in a scattered order, each far from the last:
// each step's cells are scrolled into view. Next with the scroll that follows it and a
// synchronous repaint of the whole window. Goal: at most 16 ms (max_ms), one frame at 60 Hz.
const QString& FarCellsProgramPath() {
    static const QString path = WriteProgram(QStringLiteral("far.pas"),
                                             "program Far;\n"
                                             "var a: array[1..99990] of integer; i, k: integer;\n"
                                             "begin\n"
                                             "  for i := 1 to 33000 do begin\n"
                                             "    k := (i * 7919) mod 99990 + 1;\n"
                                             "    a[k] := i;\n"
                                             "  end;\n"
                                             "end.\n");
    return path;
}

void BM_ProgramStepFollowsWithRepaint(benchmark::State& state) {
    ShownForm shown;
    if (!shown.Open(state, FarCellsProgramPath())) {
        return;
    }
    TForm1& form = shown.form;
    form.bbStartClick();
    rowswap::Player& player = *form.player();
    MemoryView* memory = form.programPage()->memory();
    if (!player.CurrentTrace() || !memory->needsScrolling()) {
        state.SkipWithError("the run did not start, or its memory does not scroll");
        return;
    }
    form.TimelineMoved(1000);
    form.repaint();
    Times times;
    int moved = 0;
    for (auto _ : state) {
        if (player.Step() >= player.Steps()) {
            state.PauseTiming();
            form.TimelineMoved(1000);
            form.repaint();
            state.ResumeTiming();
        }
        const QPoint before(memory->horizontalScrollBar()->value(),
                            memory->verticalScrollBar()->value());
        const auto began = Clock::now();
        form.bbNextClick();
        form.repaint();
        const auto took = Clock::now() - began;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.Add(took);
        moved += QPoint(memory->horizontalScrollBar()->value(),
                        memory->verticalScrollBar()->value()) != before;
    }
    times.Report(state);
    state.counters["cells"] = memory->cellCount();
    state.counters["scrolled"] = benchmark::Counter(moved, benchmark::Counter::kAvgIterations);
}

// The window of an opened program (a recursive run, its calls beside the memory) at
// the size a maximised window has on a 1920 x 1080 screen, made a little smaller and larger by
// turns, each time laid out and repainted whole, as dragging the window's edge or a bar does.
// Goal: at most 30 ms (max_ms).
void BM_MaximisedResizeWithRepaint(benchmark::State& state) {
    ShownForm shown;
    if (!shown.Open(state, RecursiveProgramPath()) || !shown.Start(state)) {
        return;
    }
    TForm1& form = shown.form;
    form.TimelineMoved(form.player()->Steps() / 2);
    const QSize maximised(1920, 1050);
    form.resize(maximised);
    Settle();
    form.repaint();
    Times times;
    bool smaller = true;
    for (auto _ : state) {
        const QSize size = smaller ? maximised - QSize(40, 30) : maximised;
        smaller = !smaller;
        const auto began = Clock::now();
        form.resize(size);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
        form.repaint();
        const auto took = Clock::now() - began;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.Add(took);
        if (form.size() != size) {
            state.SkipWithError("the window did not take the size");
            break;
        }
    }
    times.Report(state);
}

// An olympiad's memory: an array of 1,000,001 cells, filled far past the steps recorded.
const QString& MillionCellsProgramPath() {
    static const QString path = WriteProgram(QStringLiteral("million.pas"),
                                             "program Million;\n"
                                             "var a: array[1..1000001] of longint; i, s: longint;\n"
                                             "begin\n"
                                             "  s := 0;\n"
                                             "  for i := 1 to 1000001 do\n"
                                             "    a[(i * 7919) mod 1000001 + 1] := i;\n"
                                             "  for i := 1 to 1000001 do\n"
                                             "    s := (s + a[i]) mod 1000;\n"
                                             "  writeln(s);\n"
                                             "end.\n");
    return path;
}

// Opening that program in a window showing the sample, until the window has painted it: its
// memory view is made for 1,000,001 cells. Goal: at most 100 ms.
void BM_MillionCellsOpenToFrame(benchmark::State& state) {
    ShownForm shown;
    for (auto _ : state) {
        state.PauseTiming();
        shown.form.OpenBuiltInSample();
        WaitForPaint(&shown.form);
        Settle();
        state.ResumeTiming();
        if (!shown.Open(state, MillionCellsProgramPath())) {
            break;
        }
        if (!WaitForPaint(&shown.form)) {
            state.SkipWithError("the window did not paint");
            break;
        }
    }
    state.counters["cells"] = shown.form.programPage()->memory()->cellCount();
}

// The timeline moved to a random step of that program's run, with a repaint: its whole memory
// restored and shown. Goal: at most 100 ms (max_ms).
void BM_MillionCellsJumpWithRepaint(benchmark::State& state) {
    ShownForm shown;
    if (!shown.Open(state, MillionCellsProgramPath())) {
        return;
    }
    TForm1& form = shown.form;
    const rowswap::pascal::UnrecordedLimit before = rowswap::pascal::CurrentUnrecordedLimit();
    rowswap::pascal::SetUnrecordedLimit({}); // on to its end, as the window runs it
    form.bbStartClick();
    rowswap::pascal::SetUnrecordedLimit(before);
    const rowswap::pascal::Trace* t = form.player()->CurrentTrace();
    if (!t || !t->Unrecorded()) {
        state.SkipWithError("the run did not go on past the recorded steps");
        return;
    }
    JumpAtRandom(state, form, [&](int step) { form.TimelineMoved(step); });
    state.counters["cells"] = form.programPage()->memory()->cellCount();
}

// That program's run ended: Next from its last step, the memory left unmarked, with a repaint,
// then back to the last step. Goal: at most 100 ms (max_ms).
void BM_MillionCellsEndWithRepaint(benchmark::State& state) {
    ShownForm shown;
    if (!shown.Open(state, MillionCellsProgramPath())) {
        return;
    }
    TForm1& form = shown.form;
    const rowswap::pascal::UnrecordedLimit before = rowswap::pascal::CurrentUnrecordedLimit();
    rowswap::pascal::SetUnrecordedLimit({});
    form.bbStartClick();
    rowswap::pascal::SetUnrecordedLimit(before);
    const int steps = form.player()->Steps();
    Times times;
    for (auto _ : state) {
        state.PauseTiming();
        form.TimelineMoved(steps);
        form.repaint();
        state.ResumeTiming();
        const auto began = Clock::now();
        form.bbNextClick();
        form.repaint();
        const auto took = Clock::now() - began;
        state.SetIterationTime(std::chrono::duration<double>(took).count());
        times.Add(took);
        if (form.player()->EndedAt() != steps) {
            state.SkipWithError("the run did not end");
            break;
        }
    }
    times.Report(state);
}

BENCHMARK(BM_ProgramStepFollowsWithRepaint)->Unit(benchmark::kMillisecond)->UseManualTime();
// Start on that program until the window has painted its first step: the run of 2,000,000
// steps made (100,000 recorded), the memory view and the trace table made for it. No goal of its
// own: it shows what a memory of a million cells costs at Start.
void BM_MillionCellsStartToFrame(benchmark::State& state) {
    ShownForm shown;
    if (!shown.Open(state, MillionCellsProgramPath())) {
        return;
    }
    const rowswap::pascal::UnrecordedLimit before = rowswap::pascal::CurrentUnrecordedLimit();
    rowswap::pascal::SetUnrecordedLimit({});
    for (auto _ : state) {
        shown.form.bbStartClick();
        if (!WaitForPaint(&shown.form)) {
            state.SkipWithError("the window did not paint");
            break;
        }
        state.PauseTiming();
        shown.form.bbStopClick();
        WaitForPaint(&shown.form);
        Settle();
        state.ResumeTiming();
    }
    rowswap::pascal::SetUnrecordedLimit(before);
}

BENCHMARK(BM_MillionCellsEndWithRepaint)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MillionCellsStartToFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MillionCellsOpenToFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_MillionCellsJumpWithRepaint)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_MaximisedResizeWithRepaint)->Unit(benchmark::kMillisecond)->UseManualTime();

// Start on an opened program until the window has painted its first step, against compiling
// and running the same program without a window; each iteration one of each, so that both see
// the same machine load. The time is the window's.
void BM_StartOverInterpreter(benchmark::State& state, const QString& (*program)()) {
    ShownForm shown;
    if (!shown.Open(state, program())) {
        return;
    }
    QFile file(program());
    if (!file.open(QIODevice::ReadOnly)) {
        state.SkipWithError("could not read the program");
        return;
    }
    const std::string text = file.readAll().toStdString();
    double window = 0;
    double interpreter = 0;
    for (auto _ : state) {
        auto began = Clock::now();
        rowswap::pascal::CompileResult compiled = rowswap::pascal::Compile(text);
        if (!compiled.ok) {
            state.SkipWithError("the program does not compile");
            break;
        }
        rowswap::pascal::FpcRandom random(1);
        const rowswap::pascal::Trace trace = rowswap::pascal::Run(compiled.program, "", random);
        benchmark::DoNotOptimize(trace.StepCount());
        interpreter += std::chrono::duration<double>(Clock::now() - began).count();
        began = Clock::now();
        shown.form.bbStartClick();
        if (!shown.form.player()->CurrentTrace() || !WaitForPaint(&shown.form)) {
            state.SkipWithError("the run was not made, or the window did not paint");
            break;
        }
        const double took = std::chrono::duration<double>(Clock::now() - began).count();
        window += took;
        state.SetIterationTime(took);
        shown.form.bbStopClick();
        WaitForPaint(&shown.form);
        Settle();
    }
    if (interpreter > 0) {
        const double n = static_cast<double>(state.iterations());
        state.counters["interpreter_ms"] = interpreter * 1000 / n;
        state.counters["window_ms"] = window * 1000 / n;
        state.counters["start_over_interpreter"] = window / interpreter;
    }
    state.counters["steps"] = shown.form.player()->Steps();
}

BENCHMARK_CAPTURE(BM_StartOverInterpreter, long_program, LongProgramPath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_StartOverInterpreter, recursive, RecursiveProgramPath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_StartOverInterpreter, dynamic_array, DynamicProgramPath)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The runs to the step limit measured here stop at their last recorded step, rather than go
    // on unrecorded for seconds.
    rowswap::pascal::SetUnrecordedLimit({0, 0});
    QApplication app(argc, argv);
    ChooseStyle();
    QTemporaryDir folder;
    scratch = &folder;
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(f, QSettings::UserScope, folder.path());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
