// The interpreter's cost: compiling, tracing, the size of a recording, restoring a step's memory,
// and the built-in sample through the interpreter beside the hand-laid step engine. A run goes on
// a thread of its own (with a deep stack), so the benchmarks that run programs count real time.
#include "fake_controls.h"
#include "listing.h"
#include "program.h"
#include "text_files.h"
#include "trace.h"
#include "trace_json.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <map>
#include <ostream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#ifndef _WIN32
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sys/wait.h>

extern char** environ;
#endif

using namespace rowswap;
using namespace rowswap::pascal;

namespace {

// The benchmarks of runs to the step limit measure the recording: those runs stop at their last
// recorded step rather than go on unrecorded for seconds. BM_LongRunPastTheRecording goes on.
const bool kStopAtTheRecording = (SetUnrecordedLimit({0, 0}), true);

int LineCount(std::string_view text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

// A program that a teacher might write, about `minLines` long: constants, scalars and arrays of
// every type, and repeated blocks that use every kind of statement, loops nested two deep,
// if/else, expressions with the standard functions, and output with field widths.
std::string GeneratedProgram(int minLines) {
    std::string text = "program generated;\n"
                       "const\n"
                       "  N = 12;\n"
                       "  M = 8;\n"
                       "  LIMIT = 1000;\n"
                       "  SCALE = 2.5;\n"
                       "  TITLE = 'Report';\n"
                       "var\n"
                       "  i, j, k, s, t, count: integer;\n"
                       "  x, y: real;\n"
                       "  found, done: boolean;\n"
                       "  a: array[1..N] of integer;\n"
                       "  b: array[1..N, 1..M] of integer;\n"
                       "  r: array[0..N] of real;\n"
                       "begin\n"
                       "  count := 0;\n"
                       "  t := LIMIT;\n"
                       "  y := 0;\n"
                       "  done := false;\n"
                       "  writeln(TITLE, ' ', N, 'x', M);\n";
    for (int n = 1; LineCount(text) < minLines - 2; ++n) {
        const std::string c = std::to_string(n);
        const std::string block = "  { block " + c +
                                  " }\n"
                                  "  s := 0;\n"
                                  "  for i := 1 to N do\n"
                                  "  begin\n"
                                  "    a[i] := (i * " +
                                  std::to_string(n + 3) +
                                  " + 7) mod 50 - 10;\n"
                                  "    if a[i] > 0 then\n"
                                  "      s := s + a[i]\n"
                                  "    else\n"
                                  "    begin\n"
                                  "      s := s - a[i] div 2;\n"
                                  "      inc(count);\n"
                                  "    end;\n"
                                  "  end;\n"
                                  "  for i := 1 to N do\n"
                                  "    for j := 1 to M do\n"
                                  "      b[i, j] := a[i] * j + i mod " +
                                  std::to_string(n + 2) +
                                  ";\n"
                                  "  k := 0;\n"
                                  "  while (k < N) and (a[k + 1] <> " +
                                  c +
                                  ") do\n"
                                  "    k := k + 1;\n"
                                  "  repeat\n"
                                  "    t := t div 2 + 1;\n"
                                  "    dec(t, 3);\n"
                                  "  until t < 5;\n"
                                  "  t := LIMIT - " +
                                  c +
                                  ";\n"
                                  "  x := s / N + sqrt(abs(s)) * SCALE;\n"
                                  "  r[" +
                                  std::to_string(n % 13) +
                                  "] := x - trunc(x) + round(y);\n"
                                  "  y := y + sqr(x) / (count + 1);\n"
                                  "  found := odd(s) or (x > 10.5) and not done;\n"
                                  "  writeln('Block ', " +
                                  c +
                                  ", ': s = ', s:5, ' x = ', x:0:3, ' ', found);\n"
                                  "  for j := M downto 1 do\n"
                                  "    write(b[N div 2, j]:4);\n"
                                  "  writeln;\n";
        text += block;
    }
    text += "  writeln('Total ', count, ' ', y:0:2);\n"
            "end.\n";
    return text;
}

constexpr std::string_view kBubbleSort = R"(program bubble;
const
  N = 200;
var
  a: array[1..N] of integer;
  i, j, t: integer;
begin
  for i := 1 to N do
    a[i] := (i * 73 + 19) mod 211;
  for i := 1 to N - 1 do
    for j := 1 to N - i do
      if a[j] > a[j + 1] then
      begin
        t := a[j];
        a[j] := a[j + 1];
        a[j + 1] := t;
      end;
  for i := 1 to N do
    write(a[i]:4);
  writeln;
end.
)";

// The same sort in PascalABC.NET's school syntax: block variables, for var, var t := ….
constexpr std::string_view kBubbleSortAbc = R"(const
  N = 200;
begin
  var a: array[1..N] of integer;
  for var i := 1 to N do
    a[i] := (i * 73 + 19) mod 211;
  for var i := 1 to N - 1 do
    for var j := 1 to N - i do
      if a[j] > a[j + 1] then
      begin
        var t := a[j];
        a[j] := a[j + 1];
        a[j + 1] := t;
      end;
  for var i := 1 to N do
    write(a[i]:4);
  writeln;
end.
)";

// Never ends; k stays small however long it runs.
constexpr std::string_view kEndlessLoop = R"(program endless;
var
  k: integer;
begin
  k := 0;
  while k >= 0 do
    k := (k + 1) mod 10;
end.
)";

// Works over a 10 x 10 array again and again, never ending.
constexpr std::string_view kEndlessGrid = R"(program grid;
const
  N = 10;
var
  a: array[1..N, 1..N] of integer;
  i, j, pass: integer;
begin
  for i := 1 to N do
    for j := 1 to N do
      a[i, j] := i * N + j;
  pass := 0;
  while pass >= 0 do
  begin
    for i := 1 to N do
      for j := 1 to N do
        a[i, j] := (a[i, j] + a[N + 1 - i, j] + pass) mod 1000;
    pass := (pass + 1) mod 7;
  end;
end.
)";

// As large a memory as a program may have (100 x 99 cells and three more, under kMaxCells):
// filled, then its rows swapped through a temporary again and again, never ending.
constexpr std::string_view kEndlessLargeGrid = R"(program large;
const
  N = 100;
  M = 99;
var
  a: array[1..N, 1..M] of integer;
  i, j, t: integer;
begin
  for i := 1 to N do
    for j := 1 to M do
      a[i, j] := (i * M + j) mod 1000;
  while true do
    for i := 1 to N div 2 do
      for j := 1 to M do
      begin
        t := a[i, j];
        a[i, j] := a[N + 1 - i, j];
        a[N + 1 - i, j] := (t + 1) mod 1000;
      end;
end.
)";

std::string SampleText() {
    std::string text;
    for (std::string_view line : kListing) {
        text += line;
        text += '\n';
    }
    return text;
}

// Compiles `text` into `out`, or stops the benchmark with the compiler's message.
bool CompileOrSkip(benchmark::State& state, std::string_view text, Program& out) {
    CompileResult r = Compile(text);
    if (!r.ok) {
        const std::string message =
            "does not compile: line " + std::to_string(r.error.line) + ": " + r.error.message;
        state.SkipWithError(message.c_str());
        return false;
    }
    out = std::move(r.program);
    return true;
}

// Whether a run ended as the benchmark expects; if not, the benchmark stops with the reason.
bool EndedAs(benchmark::State& state, const Trace& t, Outcome expected) {
    if (t.outcome == expected) {
        return true;
    }
    const std::string message = "the run ended otherwise than expected after " +
                                std::to_string(t.StepCount()) + " steps: " + t.error.message;
    state.SkipWithError(message.c_str());
    return false;
}

// Runs the program once a pass of the benchmark, each time with the same random numbers, and
// hands every run to `each`; false when a run ended otherwise than expected (the benchmark then
// stops with the reason).
template <typename Each>
bool RunEachPass(benchmark::State& state, const Program& program, Outcome expected, Each&& each,
                 FileSource* files = nullptr) {
    for (auto _ : state) {
        FpcRandom random(1);
        Trace t = files ? Run(program, "", random, *files) : Run(program, "", random);
        if (!EndedAs(state, t, expected)) {
            return false;
        }
        each(t);
    }
    return true;
}

// A run to the step limit, made once and kept for the benchmarks that only read it.
struct LimitRun {
    Program program;
    Trace trace;
    std::string error; // why there is no such run
};

const LimitRun& RecordedLimitRun(std::string_view text) {
    static std::map<std::string_view, LimitRun> runs;
    auto [it, made] = runs.try_emplace(text);
    LimitRun& run = it->second;
    if (made) {
        CompileResult r = Compile(text);
        if (!r.ok) {
            run.error = "does not compile: " + r.error.message;
            return run;
        }
        run.program = std::move(r.program);
        FpcRandom random(1);
        run.trace = Run(run.program, "", random);
        if (run.trace.outcome != Outcome::StepLimit) {
            run.error = "did not reach the step limit: " + run.trace.error.message;
        }
    }
    return run;
}

// Bytes per step and steps, shown with every run-to-the-limit benchmark.
void ReportRecording(benchmark::State& state, const Trace& t) {
    state.counters["steps"] = static_cast<double>(t.StepCount());
    state.counters["bytes_per_step"] =
        static_cast<double>(t.RecordedBytes()) / static_cast<double>(t.StepCount());
}

// Time per recorded step: the iteration's time divided by its steps (shown in seconds, so
// "250ns" is 250 ns per step).
benchmark::Counter PerStep(std::size_t stepsPerIteration) {
    return benchmark::Counter(static_cast<double>(stepsPerIteration),
                              benchmark::Counter::kIsIterationInvariantRate |
                                  benchmark::Counter::kInvert);
}

} // namespace

// Compiling a 300-line program, as when a teacher opens a file. Goal: at most 1 ms (median).
static void BM_Compile300Lines(benchmark::State& state) {
    const std::string text = GeneratedProgram(300);
    Program program;
    if (!CompileOrSkip(state, text, program)) {
        return;
    }
    for (auto _ : state) {
        CompileResult r = Compile(text);
        benchmark::DoNotOptimize(r.ok);
    }
    state.counters["lines"] = LineCount(text);
    state.counters["sites"] = static_cast<double>(program.sites.size());
}
BENCHMARK(BM_Compile300Lines)->Unit(benchmark::kMicrosecond);

// Hostile programs of up to 64 KB, each refused with its message: the time from the text to the
// message, as `--check` and opening a file spend it. Goal: at most 100 ms each, whatever the
// shape (these are the shapes that once cost seconds or gigabytes, and their neighbours).
std::string Repeated(std::string_view piece, int times) {
    std::string out;
    for (int k = 0; k < times; ++k) {
        out += piece;
    }
    return out;
}

std::string HostileProgram(int shape) {
    switch (shape) {
    case 0: // two 32,000-letter names, one misspelt
        return "var " + std::string(32000, 'a') + ": integer;\nbegin\n  " +
               std::string(32000, 'b') + " := 1;\nend.\n";
    case 1: { // 400 names of 127 letters that differ only at the end, and a near miss
        std::string text = "var ";
        for (int k = 0; k < 400; ++k) {
            text += (k ? ", " : "") + std::string(120, 'a') + std::to_string(1000000 + k);
        }
        return text + ": integer;\nbegin\n  " + std::string(119, 'a') + "b000001 := 1;\nend.\n";
    }
    case 2: { // 5,000 short names and a misspelt one
        std::string text = "var ";
        for (int k = 0; k < 5000; ++k) {
            text += (k ? ", v" : "v") + std::to_string(10000 + k);
        }
        return text + ": integer;\nbegin\n  v1000x := 1;\nend.\n";
    }
    case 3: // a 50,000-digit number
        return "begin\n  writeln(" + std::string(50000, '9') + ");\nend.\n";
    default: // parentheses 20,000 deep
        return "var x: integer;\nbegin\n  x := " + Repeated("(", 20000) + "1" +
               Repeated(")", 20000) + ";\nend.\n";
    }
}

static void BM_CheckHostile(benchmark::State& state) {
    const std::string text = HostileProgram(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        CompileResult r = Compile(text);
        if (r.ok) {
            state.SkipWithError("a hostile program compiled");
            break;
        }
        benchmark::DoNotOptimize(r.error.message.data());
    }
    state.counters["bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_CheckHostile)->ArgName("shape")->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

// A program traced from its start to its end, again and again: the time per step.
static void TraceToTheEnd(benchmark::State& state, std::string_view text) {
    Program program;
    if (!CompileOrSkip(state, text, program)) {
        return;
    }
    std::size_t steps = 0;
    RunEachPass(state, program, Outcome::Finished, [&](Trace& t) {
        steps = t.StepCount();
        benchmark::DoNotOptimize(t.Console().data());
    });
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["per_step"] = PerStep(steps);
}

// Tracing a bubble sort of 200 numbers (about 70,000 steps). Goal: at most 500 ns per step.
static void BM_TraceBubbleSort200(benchmark::State& state) {
    TraceToTheEnd(state, kBubbleSort);
}
BENCHMARK(BM_TraceBubbleSort200)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same steps in the second dialect cost what Free Pascal's cost: it is translated before it
// is parsed, and the tracer runs what the parser made of it.
static void BM_TraceBubbleSort200Abc(benchmark::State& state) {
    TraceToTheEnd(state, kBubbleSortAbc);
}
BENCHMARK(BM_TraceBubbleSort200Abc)->Unit(benchmark::kMillisecond)->UseRealTime();

// Compiling the sort in each dialect: the translation's share.
static void BM_CompileBubbleSort(benchmark::State& state, std::string_view text) {
    for (auto _ : state) {
        CompileResult r = Compile(text);
        if (!r.ok) {
            state.SkipWithError(r.error.message.c_str());
            break;
        }
        benchmark::DoNotOptimize(r.ok);
    }
}
BENCHMARK_CAPTURE(BM_CompileBubbleSort, free_pascal, kBubbleSort)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CompileBubbleSort, pascal_abc_net, kBubbleSortAbc)
    ->Unit(benchmark::kMicrosecond);

// The same sort over records of three fields, swapped whole, inside with: each swap step
// copies three cells. Goal: at most 500 ns per step, as for plain arrays.
constexpr std::string_view kRecordSort = R"(program records;
const
  N = 200;
type
  TPupil = record
    num, mark: integer;
    avg: real;
  end;
var
  a: array[1..N] of TPupil;
  t: TPupil;
  i, j: integer;
begin
  for i := 1 to N do
    with a[i] do
    begin
      num := i;
      mark := (i * 73 + 19) mod 211;
      avg := mark / 2;
    end;
  for i := 1 to N - 1 do
    for j := 1 to N - i do
      if a[j].mark > a[j + 1].mark then
      begin
        t := a[j];
        a[j] := a[j + 1];
        a[j + 1] := t;
      end;
  for i := 1 to N do
    write(a[i].num:4);
  writeln;
end.
)";

static void BM_TraceRecordSort200(benchmark::State& state) {
    TraceToTheEnd(state, kRecordSort);
}
BENCHMARK(BM_TraceRecordSort200)->Unit(benchmark::kMillisecond)->UseRealTime();

// An endless loop stopped by the step limit: how long the user waits before being told.
// Goal: at most 50 ms for the 100,000 steps.
static void BM_EndlessLoopToLimit(benchmark::State& state) {
    Program program;
    if (!CompileOrSkip(state, kEndlessLoop, program)) {
        return;
    }
    RunEachPass(state, program, Outcome::StepLimit,
                [&](Trace& t) { benchmark::DoNotOptimize(t.StepCount()); });
    state.counters["per_step"] = PerStep(kMaxSteps);
}
BENCHMARK(BM_EndlessLoopToLimit)->Unit(benchmark::kMillisecond)->UseRealTime();

// A run of ten million steps, far past the 100,000 recorded: the rest goes on unrecorded at the
// program's own speed, to the end, where it prints its answer. Goal: at most 1.5 s.
constexpr std::string_view kTenMillionSteps = R"(program long;
var
  a: array[1..1000] of longint;
  i, s: longint;
begin
  s := 0;
  for i := 1 to 5000000 do
    a[i mod 1000 + 1] := (s + i) mod 1000007;
  for i := 1 to 1000 do
    s := (s + a[i]) mod 1000007;
  writeln(s);
end.
)";

static void BM_LongRunPastTheRecording(benchmark::State& state) {
    Program program;
    if (!CompileOrSkip(state, kTenMillionSteps, program)) {
        return;
    }
    const UnrecordedLimit before = CurrentUnrecordedLimit();
    SetUnrecordedLimit(UnrecordedLimit{}); // as the window and the command line run it
    std::uint64_t steps = 0;
    for (auto _ : state) {
        FpcRandom random(1);
        Trace t = Run(program, "", random);
        if (!EndedAs(state, t, Outcome::Finished) || !t.Unrecorded()) {
            break;
        }
        steps = t.StepCount() + t.unrecordedSteps;
        benchmark::DoNotOptimize(t.Console().data());
    }
    SetUnrecordedLimit(before);
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["per_step"] = PerStep(steps);
}
BENCHMARK(BM_LongRunPastTheRecording)->Unit(benchmark::kMillisecond)->UseRealTime();

// Sets against integers: two endless loops of the same shape, one whose body works on sets
// (a union, an intersection, an in), the other on integers. Goal: a step with a set operation
// takes at most twice what an assignment of integers takes (compare their per_step).
constexpr std::string_view kEndlessIntegers = R"(program ints;
var k, n, m: integer; b: boolean;
begin
  k := 0; n := 0;
  repeat
    k := (k + 1) mod 200;
    n := n + k;
    m := n - k;
    b := k > m;
  until k < 0;
end.
)";
constexpr std::string_view kEndlessSets = R"(program sets;
var k: integer; s, t, u: set of byte; b: boolean;
begin
  k := 0; s := []; u := [0..99];
  repeat
    k := (k + 1) mod 200;
    s := s + [k];
    t := s * u;
    b := k in t;
  until k < 0;
end.
)";
static void BM_StepsOf(benchmark::State& state, std::string_view text) {
    Program program;
    if (!CompileOrSkip(state, text, program)) {
        return;
    }
    const bool ran = RunEachPass(state, program, Outcome::StepLimit,
                                 [&](Trace& t) { benchmark::DoNotOptimize(t.StepCount()); });
    if (!ran) {
        return;
    }
    state.counters["per_step"] = PerStep(kMaxSteps);
}
BENCHMARK_CAPTURE(BM_StepsOf, integer_assignments, kEndlessIntegers)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StepsOf, set_operations, kEndlessSets)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The memory a 100,000-step recording holds, per step (the time is that of the whole run).
// Goal: at most 64 bytes per step.
static void BM_RecordedBytes(benchmark::State& state, std::string_view text) {
    Program program;
    if (!CompileOrSkip(state, text, program)) {
        return;
    }
    Trace last;
    const bool ran = RunEachPass(state, program, Outcome::StepLimit, [&](Trace& t) {
        benchmark::DoNotOptimize(t.StepCount());
        last = std::move(t);
    });
    if (!ran) {
        return;
    }
    ReportRecording(state, last);
    state.counters["cells"] = program.cellCount;
}
BENCHMARK_CAPTURE(BM_RecordedBytes, endless_loop, kEndlessLoop)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RecordedBytes, grid_10x10, kEndlessGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_RecordedBytes, grid_100x99, kEndlessLargeGrid)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Strings in the trace: a word built letter by letter, 20 letters long at most, and a reversal
// with s[i] read and written, again and again (typical of school string programs); and the same
// building up to 250 letters, where each kept text is long. Each string write keeps its text once
// (its length and one byte more), so a long string makes its steps cost more.
constexpr std::string_view kEndlessWords = R"(program words;
var
  s: string;
  c: char;
  i, k: integer;
begin
  s := '';
  i := 0;
  while i >= 0 do
  begin
    if length(s) >= 20 then
    begin
      for k := 1 to length(s) div 2 do
      begin
        c := s[k];
        s[k] := s[length(s) - k + 1];
        s[length(s) - k + 1] := c;
      end;
      s := '';
    end;
    s := s + chr(ord('a') + i mod 26);
    i := (i + 1) mod 1000;
  end;
end.
)";

constexpr std::string_view kEndlessLongWords = R"(program longwords;
var
  s: string;
  i: integer;
begin
  s := '';
  i := 0;
  while i >= 0 do
  begin
    if length(s) >= 250 then
      s := '';
    s := s + chr(ord('a') + i mod 26);
    i := (i + 1) mod 1000;
  end;
end.
)";

// The same reversal on Russian letters (one byte each inside the program), each letter moved
// also printed: the console takes it in UTF-8, two bytes a letter.
constexpr std::string_view kEndlessRussianWords = R"(program slova;
var
  s: string;
  c: char;
  i, k: integer;
begin
  s := '';
  i := 0;
  while i >= 0 do
  begin
    if length(s) >= 20 then
    begin
      for k := 1 to length(s) div 2 do
      begin
        c := s[k];
        s[k] := s[length(s) - k + 1];
        s[length(s) - k + 1] := c;
        write(c);
      end;
      s := '';
    end;
    s := s + chr(ord('а') + i mod 32);
    i := (i + 1) mod 1000;
  end;
end.
)";

// Goal: at most 500 ns and 64 bytes per step with strings in the trace.
static void BM_StringSteps(benchmark::State& state, std::string_view text) {
    Program program;
    if (!CompileOrSkip(state, text, program)) {
        return;
    }
    Trace last;
    const bool ran = RunEachPass(state, program, Outcome::StepLimit, [&](Trace& t) {
        benchmark::DoNotOptimize(t.StepCount());
        last = std::move(t);
    });
    if (!ran) {
        return;
    }
    ReportRecording(state, last);
    state.counters["per_step"] = PerStep(kMaxSteps);
}
// The same loop twice, to the step limit: each pass a while, an if and either an assignment or
// a read of a number from a file (reset again at its end).
constexpr std::string_view kEndlessAssign = R"(program a;
var x, y: integer;
begin
  x := 0;
  y := 0;
  while true do
  begin
    if x >= 1000 then
      x := 0;
    x := x + 1;
  end;
end.
)";
constexpr std::string_view kEndlessFileRead = R"(program r;
var f: text;
    x: integer;
begin
  assign(f, 'numbers.txt');
  reset(f);
  while true do
  begin
    if seekeof(f) then
      reset(f);
    read(f, x);
  end;
end.
)";

// Goal: a step that reads a number from a file costs at most twice an assignment's step.
static void BM_FileReadSteps(benchmark::State& state, std::string_view text) {
    Program program;
    if (!CompileOrSkip(state, text, program)) {
        return;
    }
    MemoryFiles files;
    std::string numbers;
    for (int k = 1; k <= 1000; ++k) {
        numbers += std::to_string(k * 37 % 1000);
        numbers += k % 10 == 0 ? '\n' : ' ';
    }
    files.files["numbers.txt"] = numbers;
    const bool ran = RunEachPass(
        state, program, Outcome::StepLimit,
        [&](Trace& t) { benchmark::DoNotOptimize(t.StepCount()); }, &files);
    if (!ran) {
        return;
    }
    state.counters["per_step"] = PerStep(kMaxSteps);
}
BENCHMARK_CAPTURE(BM_FileReadSteps, assignment, kEndlessAssign)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_FileReadSteps, file_read, kEndlessFileRead)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

BENCHMARK_CAPTURE(BM_StringSteps, words_20, kEndlessWords)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StringSteps, words_250, kEndlessLongWords)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK_CAPTURE(BM_StringSteps, russian_words_20, kEndlessRussianWords)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// Restoring the memory at a random step of a 100,000-step recording, as when the user drags the
// timeline. Goal: at most 1 ms, also for the largest memory.
static void BM_MemoryAfterRandomStep(benchmark::State& state, std::string_view text) {
    const LimitRun& run = RecordedLimitRun(text);
    if (!run.error.empty()) {
        state.SkipWithError(run.error.c_str());
        return;
    }
    std::mt19937 generator(7);
    std::uniform_int_distribution<std::size_t> anyStep(0, run.trace.StepCount() - 1);
    Memory memory;
    for (auto _ : state) {
        run.trace.MemoryAfter(anyStep(generator), memory);
        benchmark::DoNotOptimize(memory.values.data());
    }
    state.counters["cells"] = run.program.cellCount;
    ReportRecording(state, run.trace);
}
BENCHMARK_CAPTURE(BM_MemoryAfterRandomStep, endless_loop, kEndlessLoop)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MemoryAfterRandomStep, grid_10x10, kEndlessGrid)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_MemoryAfterRandomStep, grid_100x99, kEndlessLargeGrid)
    ->Unit(benchmark::kMicrosecond);

// A procedure call and its return, recorded: a loop that calls an empty procedure 3,000 times.
// The time per call includes the loop's own step (three steps a pass: the header, the call, the
// return). Goal for a call and return: at most 300 ns.
constexpr std::string_view kCalls = "var k, s: integer;\n"
                                    "procedure Add(n: integer);\n"
                                    "begin\n"
                                    "end;\n"
                                    "begin\n"
                                    "  s := 0;\n"
                                    "  for k := 1 to 3000 do Add(k);\n"
                                    "end.\n";

static void BM_CallAndReturn(benchmark::State& state) {
    Program program;
    if (!CompileOrSkip(state, kCalls, program)) {
        return;
    }
    std::size_t steps = 0;
    RunEachPass(state, program, Outcome::Finished, [&](Trace& t) {
        steps = t.StepCount();
        benchmark::DoNotOptimize(t.StepCount());
    });
    state.counters["steps"] = static_cast<double>(steps);
    // Each pass: the for header, the call step, the return step.
    state.counters["per_call"] = PerStep(3000);
}
BENCHMARK(BM_CallAndReturn)->Unit(benchmark::kMillisecond)->UseRealTime();

// Going on after a line typed at a read: the run is made again from its start with the longer
// input and the same random numbers, up to the next read (it waits there again) or to its end,
// 100,000 steps on. The program reads x, fills and sums an array of random numbers for about
// 100,000 steps, then reads y. Goal: at most 50 ms from the Enter to the run recorded again.
constexpr std::string_view kReadsAroundALongLoop = "var a: array[1..100] of integer;\n"
                                                   "  i, k, s, x, y: integer;\n"
                                                   "begin\n"
                                                   "  readln(x);\n"
                                                   "  s := 0;\n"
                                                   "  for k := 1 to 495 do\n"
                                                   "    for i := 1 to 100 do\n"
                                                   "      a[i] := random(10) + x;\n"
                                                   "  readln(y);\n"
                                                   "  writeln(s + y);\n"
                                                   "end.\n";

static void BM_GoOnAfterTypedInput(benchmark::State& state, std::string_view input,
                                   Outcome expected) {
    Program program;
    if (!CompileOrSkip(state, kReadsAroundALongLoop, program)) {
        return;
    }
    std::size_t steps = 0;
    for (auto _ : state) {
        FpcRandom random(7);
        Trace t = RunAsking(program, input, random);
        if (!EndedAs(state, t, expected)) {
            break;
        }
        steps = t.StepCount();
        benchmark::DoNotOptimize(t.StepCount());
    }
    state.counters["steps"] = static_cast<double>(steps);
}
// x typed: on to the wait at readln(y), 99,000 steps later.
BENCHMARK_CAPTURE(BM_GoOnAfterTypedInput, to_the_next_read, "5\n", Outcome::WaitingInput)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
// y typed too: on to the end.
BENCHMARK_CAPTURE(BM_GoOnAfterTypedInput, to_the_end, "5\n9\n", Outcome::Finished)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// fib(18) by recursion: about 8,400 calls, run and recorded. Goal: at most 20 ms.
constexpr std::string_view kFib = "function Fib(n: integer): integer;\n"
                                  "begin\n"
                                  "  if n < 2 then\n"
                                  "    Fib := n\n"
                                  "  else\n"
                                  "    Fib := Fib(n - 1) + Fib(n - 2);\n"
                                  "end;\n"
                                  "begin\n"
                                  "  writeln(Fib(18));\n"
                                  "end.\n";

static void BM_Fib18(benchmark::State& state) {
    Program program;
    if (!CompileOrSkip(state, kFib, program)) {
        return;
    }
    Trace last;
    const bool ran = RunEachPass(state, program, Outcome::Finished, [&](Trace& t) {
        benchmark::DoNotOptimize(t.StepCount());
        last = std::move(t);
    });
    if (!ran) {
        return;
    }
    std::size_t calls = 0;
    for (std::size_t k = 0; k < last.StepCount(); ++k) {
        calls += last.StepAt(k).frame == FrameEvent::Call ? 1 : 0;
    }
    state.counters["calls"] = static_cast<double>(calls);
    ReportRecording(state, last);
}
BENCHMARK(BM_Fib18)->Unit(benchmark::kMillisecond)->UseRealTime();

// Restoring a random step of fib(18), its frames included. Goal: at most 1 ms.
static void BM_Fib18MemoryAfterRandomStep(benchmark::State& state) {
    CompileResult c = Compile(kFib);
    if (!c.ok) {
        state.SkipWithError(c.error.message.c_str());
        return;
    }
    FpcRandom random(1);
    const Trace trace = Run(c.program, "", random);
    std::mt19937 generator(7);
    std::uniform_int_distribution<std::size_t> anyStep(0, trace.StepCount() - 1);
    Memory memory;
    std::size_t deepest = 0;
    for (auto _ : state) {
        trace.MemoryAfter(anyStep(generator), memory);
        deepest = std::max(deepest, memory.frames.size());
        benchmark::DoNotOptimize(memory.values.data());
    }
    state.counters["deepest_restored"] = static_cast<double>(deepest);
    ReportRecording(state, trace);
}
BENCHMARK(BM_Fib18MemoryAfterRandomStep)->Unit(benchmark::kMicrosecond);

// Calls that pass an exam-sized array by value: each call copies 10,000 cells into its frame,
// and the recording keeps every one of them. 2,000 calls after the array is filled (20,000
// steps); the time per call includes its share of the filling. Goal: at most 20 us per call.
constexpr std::string_view kArrayByValue = "type TArr = array[1..10000] of integer;\n"
                                           "var a: TArr;\n"
                                           "  i, s: integer;\n"
                                           "function Sum(x: TArr): integer;\n"
                                           "begin\n"
                                           "  Sum := x[1] + x[10000];\n"
                                           "end;\n"
                                           "begin\n"
                                           "  for i := 1 to 10000 do\n"
                                           "    a[i] := i;\n"
                                           "  s := 0;\n"
                                           "  for i := 1 to 2000 do\n"
                                           "    s := (s + Sum(a)) mod 1000;\n"
                                           "  writeln(s);\n"
                                           "end.\n";

static void BM_CallCopyingArray(benchmark::State& state) {
    Program program;
    if (!CompileOrSkip(state, kArrayByValue, program)) {
        return;
    }
    std::size_t bytes = 0;
    const bool ran = RunEachPass(state, program, Outcome::Finished, [&](Trace& t) {
        bytes = t.RecordedBytes();
        benchmark::DoNotOptimize(t.StepCount());
    });
    if (!ran) {
        return;
    }
    state.counters["per_call"] = PerStep(2000);
    state.counters["goal_per_call_us"] = 20;
    state.counters["recorded_MB"] = static_cast<double>(bytes) / 1e6;
}
BENCHMARK(BM_CallCopyingArray)->Unit(benchmark::kMillisecond)->UseRealTime();

namespace {

// A stream that drops what it is given, as a fast terminal would take it.
class DroppingBuffer : public std::streambuf {
protected:
    int_type overflow(int_type c) override { return c; }
    std::streamsize xsputn(const char*, std::streamsize n) override { return n; }
};

// rowswap --run and --trace as the console does them: compile, run, then the printed output or
// one JSON line per step.
double ConsoleSeconds(std::string_view text, bool trace) {
    DroppingBuffer dropped;
    std::ostream out(&dropped);
    const auto start = std::chrono::steady_clock::now();
    CompileResult c = Compile(text);
    FpcRandom random(1);
    const Trace t = Run(c.program, "", random);
    if (trace) {
        WriteStepsJson(c.program, t, [&](std::string_view chunk) {
            out.write(chunk.data(), static_cast<std::streamsize>(chunk.size()));
            return static_cast<bool>(out);
        });
    } else {
        out << PrintedOutput(c.program, t);
    }
    out.flush();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// An endless loop inside a function that writes nothing, stopped by the step limit.
constexpr std::string_view kEndlessInFunction = "function Spin(n: integer): integer;\n"
                                                "begin\n"
                                                "  while n >= 0 do\n"
                                                "    if n > 100 then\n"
                                                "      n := 0;\n"
                                                "  Spin := n;\n"
                                                "end;\n"
                                                "begin\n"
                                                "  writeln(Spin(1));\n"
                                                "end.\n";

// Recursion 900 deep, 30 times over (about 100,000 steps).
constexpr std::string_view kDeepRecursion = "var k, s: integer;\n"
                                            "function Depth(n: integer): integer;\n"
                                            "begin\n"
                                            "  if n = 0 then\n"
                                            "    Depth := 0\n"
                                            "  else\n"
                                            "    Depth := Depth(n - 1) + 1;\n"
                                            "end;\n"
                                            "begin\n"
                                            "  s := 0;\n"
                                            "  for k := 1 to 30 do\n"
                                            "    s := s + Depth(900);\n"
                                            "  writeln(s);\n"
                                            "end.\n";

} // namespace

// --trace beside --run for the same program: the time shown is --trace's, trace_over_run the
// ratio of the two. Goal: at most 2.5, whatever the depth of the calls.
static void BM_TraceOverRun(benchmark::State& state, std::string_view text) {
    Program program;
    if (!CompileOrSkip(state, text, program)) {
        return;
    }
    double traced = 0;
    double ran = 0;
    for (auto _ : state) {
        const double t = ConsoleSeconds(text, true);
        ran += ConsoleSeconds(text, false);
        traced += t;
        state.SetIterationTime(t);
    }
    state.counters["trace_over_run"] = ran > 0 ? traced / ran : 0;
    state.counters["goal_at_most"] = 2.5;
}
BENCHMARK_CAPTURE(BM_TraceOverRun, endless_loop_in_function, kEndlessInFunction)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK_CAPTURE(BM_TraceOverRun, recursion_900_deep, kDeepRecursion)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

// The built-in sample's whole run through the interpreter (compiled once, as when it is
// opened), to set beside the same run through the step engine below.
static void BM_SampleRunInterpreter(benchmark::State& state) {
    Program program;
    if (!CompileOrSkip(state, SampleText(), program)) {
        return;
    }
    std::size_t steps = 0;
    const bool ran = RunEachPass(state, program, Outcome::Finished, [&](Trace& t) {
        steps = t.StepCount();
        benchmark::DoNotOptimize(t.Console().data());
    });
    if (!ran) {
        return;
    }
    state.counters["steps"] = static_cast<double>(steps);
    state.counters["per_step"] = PerStep(steps);
}
BENCHMARK(BM_SampleRunInterpreter)->Unit(benchmark::kMicrosecond)->UseRealTime();

// The sample's whole run through the hand-laid step engine on in-memory controls: Start, then
// Next for each of its 141 steps.
static void BM_SampleRunStepEngine(benchmark::State& state) {
    FakeForm f;
    for (auto _ : state) {
        f.demo.bbStartClick();
        for (int k = 0; k < 141; ++k) {
            f.demo.bbNextClick();
        }
        benchmark::DoNotOptimize(f.mOut.lines.size());
    }
    state.counters["steps"] = 141;
    state.counters["per_step"] = PerStep(141);
}
BENCHMARK(BM_SampleRunStepEngine)->Unit(benchmark::kMicrosecond);

#ifndef _WIN32
// The same loop run by rowswap and by the binary Free Pascal makes of it (with the options the
// tests compare against: -Mobjfpc -Cr -Co), side by side: ns_per_step is rowswap's time per
// recorded step, native_ns_per_step the binary's per step of the program (a statement, or the
// until's test), and ratio the one over the other. The binary runs the loop twice, a short
// count and a long one, so that its start does not count; without fpc the benchmark is skipped.
namespace {

// A repeat loop of five steps a pass (four assignments and the until), `passes` times.
std::string CountedIntegers(long passes) {
    return "program ints;\n"
           "const Passes = " +
           std::to_string(passes) +
           ";\n"
           "var k, n, m, p: integer; b: boolean;\n"
           "begin\n"
           "  k := 0; n := 0; p := 0;\n"
           "  repeat\n"
           "    k := (k + 1) mod 200;\n"
           "    n := (n + k) mod 100000;\n"
           "    m := n - k;\n"
           "    p := p + 1;\n"
           "  until p >= Passes;\n"
           "  writeln(n, ' ', m);\n"
           "end.\n";
}

// Runs a command with its output thrown away: its time in nanoseconds, or a negative number
// when it could not be run or failed.
double SpawnNs(std::vector<std::string> command) {
    std::vector<char*> argv;
    for (std::string& a : command) {
        argv.push_back(a.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const auto began = std::chrono::steady_clock::now();
    pid_t pid = 0;
    const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (spawned != 0) {
        return -1;
    }
    int status = 0;
    waitpid(pid, &status, 0);
    const double ns =
        std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began).count();
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? ns : -1;
}

double MedianOf(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

} // namespace

static void BM_IntegerLoopBesideFpc(benchmark::State& state) {
    constexpr long kRecordedPasses = 19999; // 99,999 steps, inside the step limit
    constexpr long kShortPasses = 1000;
    constexpr long kLongPasses = 20000000;
    Program program;
    if (!CompileOrSkip(state, CountedIntegers(kRecordedPasses), program)) {
        return;
    }
    char name[] = "/tmp/rowswap-native-XXXXXX";
    if (mkdtemp(name) == nullptr) {
        state.SkipWithError("no scratch folder");
        return;
    }
    const std::string folder = name;
    const auto binary = [&](long passes) {
        const std::string base = folder + "/ints" + std::to_string(passes);
        std::ofstream(base + ".pas") << CountedIntegers(passes);
        const bool made = SpawnNs({"fpc", "-Mobjfpc", "-Cr", "-Co", "-FE" + folder, "-o" + base,
                                   base + ".pas"}) >= 0;
        return made ? base : std::string();
    };
    const std::string shortRun = binary(kShortPasses);
    const std::string longRun = binary(kLongPasses);
    if (shortRun.empty() || longRun.empty()) {
        std::system(("rm -rf '" + folder + "'").c_str());
        state.SkipWithError("fpc is not installed or did not compile the loop");
        return;
    }
    std::vector<double> rowswapNs, shortNs, longNs;
    std::size_t steps = 0;
    for (auto _ : state) {
        const auto began = std::chrono::steady_clock::now();
        FpcRandom random(1);
        Trace t = Run(program, "", random);
        const double ns =
            std::chrono::duration<double, std::nano>(std::chrono::steady_clock::now() - began)
                .count();
        if (!EndedAs(state, t, Outcome::Finished)) {
            break;
        }
        steps = t.StepCount();
        rowswapNs.push_back(ns);
        shortNs.push_back(SpawnNs({shortRun}));
        longNs.push_back(SpawnNs({longRun}));
        state.SetIterationTime(ns / 1e9);
    }
    std::system(("rm -rf '" + folder + "'").c_str());
    if (steps == 0) {
        return;
    }
    const double rowswap = MedianOf(rowswapNs) / static_cast<double>(steps);
    const double native =
        (MedianOf(longNs) - MedianOf(shortNs)) / (5.0 * (kLongPasses - kShortPasses));
    state.counters["ns_per_step"] = rowswap;
    state.counters["native_ns_per_step"] = native;
    state.counters["ratio"] = native > 0 ? rowswap / native : 0;
}
BENCHMARK(BM_IntegerLoopBesideFpc)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(9);
#endif
