// What each step of a run reads, writes and prints, and how the recording of a run behaves:
// restoring any step, the limits, and the events of loops.
#include "program.h"
#include "text_files.h"
#include "trace.h"
#include "trace_json.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <string>
#include <vector>

using namespace rowswap::pascal;

namespace {

// A run past the recorded steps stops after so many more, not after a time: where it stops is
// the same on every machine.
constexpr std::uint64_t kUnrecordedSteps = 3000000;
const bool kLimited = (SetUnrecordedLimit({60000, kUnrecordedSteps}), true);

struct Ran {
    Program program;
    Trace trace;
};

Ran RunText(const std::string& text, const std::string& input = "") {
    CompileResult c = Compile(text);
    EXPECT_TRUE(c.ok) << c.error.line << ":" << c.error.column << ": " << c.error.message;
    FpcRandom random(1);
    Trace t = Run(c.program, input, random);
    return Ran{std::move(c.program), std::move(t)};
}

std::string Names(const Program& p, std::span<const Access> list, bool values) {
    std::string out;
    for (const Access& a : list) {
        out += (out.empty() ? "" : " ") + p.CellName(a.cell);
        if (values) {
            out += "=" + std::to_string(a.value.AsInteger());
        }
    }
    return out;
}

// Each step as "line:column kind | reads | writes with values".
std::vector<std::string> Describe(const Ran& r) {
    static const char* const kinds[] = {"assign",   "call",  "write", "read",   "if",
                                        "for",      "while", "until", "return", "break",
                                        "continue", "halt",  "case",  "with"};
    static_assert(std::size(kinds) == static_cast<std::size_t>(StepKind::With) + 1);
    static const char* const loops[] = {"", " enter", " again", " leave", " skip"};
    std::vector<std::string> out;
    for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
        const Step& s = r.trace.StepAt(k);
        const StepSite& site = r.program.sites[s.site];
        out.push_back(std::to_string(site.range.line) + ":" + std::to_string(site.range.column) +
                      " " + kinds[static_cast<int>(site.kind)] + loops[static_cast<int>(s.loop)] +
                      " | " + Names(r.program, r.trace.Reads(k), false) + " | " +
                      Names(r.program, r.trace.Writes(k), true));
        while (out.back().back() == ' ') {
            out.back().pop_back();
        }
    }
    return out;
}

} // namespace

TEST(Steps, ReadsAndWritesAreMarkedAsTheSampleMarksThem) {
    const Ran r = RunText("var a: array[1..3] of integer;\n"
                          "  i, t: integer;\n"
                          "begin\n"
                          "  a[1] := 5; a[2] := 7; a[3] := 9;\n"
                          "  i := 1;\n"
                          "  t := a[i]; a[i] := a[i + 1]; a[i + 1] := t;\n"
                          "  while a[i] < 9 do inc(i);\n"
                          "  if (i = 3) and (t > a[2]) then t := 0 else t := i\n"
                          "end.\n");
    EXPECT_EQ(Describe(r), (std::vector<std::string>{
                               "4:3 assign |  | a[1]=5",
                               "4:14 assign |  | a[2]=7",
                               "4:25 assign |  | a[3]=9",
                               "5:3 assign |  | i=1",
                               // The swap through t: an index is not a read, the cells are.
                               "6:3 assign | a[1] | t=5",
                               "6:14 assign | a[2] | a[1]=7",
                               "6:32 assign | t | a[2]=5",
                               // The condition reads the cell it compares, on every visit.
                               "7:3 while enter | a[1] |",
                               "7:21 call | i | i=2",
                               "7:3 while again | a[2] |",
                               "7:21 call | i | i=3",
                               "7:3 while leave | a[3] |",
                               // and stops at the first false operand; here both are needed.
                               "8:3 if | i t a[2] |",
                               "8:46 assign | i | t=3",
                           }));
}

TEST(Steps, ForHeaderWritesItsVariableOnEntryAndAfterEachPassAndLeavesItPastTheEnd) {
    const Ran r = RunText("var k, n, s: integer;\n"
                          "begin\n"
                          "  n := 2; s := 0;\n"
                          "  for k := n downto 1 do s := s + k;\n"
                          "  for k := 5 to n do s := 0;\n"
                          "  writeln(s)\n"
                          "end.\n");
    EXPECT_EQ(Describe(r), (std::vector<std::string>{
                               "3:3 assign |  | n=2",
                               "3:11 assign |  | s=0",
                               "4:3 for enter | n | k=2",
                               "4:26 assign | s k | s=2",
                               "4:3 for again |  | k=1",
                               "4:26 assign | s k | s=3",
                               "4:3 for leave |  | k=0",
                               "5:3 for skip | n | k=5",
                               "6:3 write | s |",
                           }));
    Memory m;
    r.trace.MemoryAfter(6, m);
    const std::uint32_t k = r.program.variables[0].firstCell;
    EXPECT_EQ(m.states[k], CellState::AfterLoop); // shown as 0, but not for the program to use
    EXPECT_EQ(r.trace.ConsoleAdded(8), "3\n");
}

TEST(Steps, RepeatUntilAndReadTakeTheirInputAsTyped) {
    const Ran r = RunText("var x, s: integer;\n"
                          "begin\n"
                          "  s := 0;\n"
                          "  repeat\n"
                          "    read(x); s := s + x\n"
                          "  until x = 0;\n"
                          "  readln; writeln('s=', s)\n"
                          "end.\n",
                          "4 5\n0 tail\nnext\n");
    EXPECT_EQ(Describe(r), (std::vector<std::string>{
                               "3:3 assign |  | s=0",
                               "5:5 read |  | x=4",
                               "5:14 assign | s x | s=4",
                               "6:3 until again | x |",
                               "5:5 read |  | x=5",
                               "5:14 assign | s x | s=9",
                               "6:3 until again | x |",
                               "5:5 read |  | x=0",
                               "5:14 assign | s x | s=9",
                               "6:3 until leave | x |",
                               "7:3 read |  |",
                               "7:11 write | s |",
                           }));
    // The console shows the input as it was taken, between what the program printed.
    EXPECT_EQ(r.trace.Console(), "4 5\n0 tail\ns=9\n");
    EXPECT_EQ(PrintedOutput(r.program, r.trace), "s=9\n");
}

TEST(Steps, MemoryRestoredAtEveryStepEqualsTheRunAsItHappened) {
    // Enough writes over a large array that the recording takes several snapshots.
    const Ran r = RunText("var a: array[0..599] of integer; i, k: integer;\n"
                          "begin\n"
                          "  for k := 1 to 3 do\n"
                          "    for i := 0 to 599 do a[i] := (i * k + random(7)) mod 13;\n"
                          "end.\n");
    ASSERT_EQ(r.trace.outcome, Outcome::Finished);
    Memory live;
    live.values.assign(r.program.cellCount, Value{});
    live.states.assign(r.program.cellCount, CellState::Unset);
    Memory restored;
    r.trace.MemoryAfter(static_cast<std::size_t>(-1), restored);
    EXPECT_EQ(restored.states, live.states);
    for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
        for (const Access& w : r.trace.Writes(k)) {
            live.values[w.cell] = w.value;
            live.states[w.cell] = w.state;
        }
        if (k % 97 == 0 || k + 1 == r.trace.StepCount()) {
            r.trace.MemoryAfter(k, restored);
            ASSERT_EQ(restored.values, live.values) << "step " << k;
            ASSERT_EQ(restored.states, live.states) << "step " << k;
        }
    }
    // Changes, not copies: a few dozen bytes a step.
    EXPECT_LT(r.trace.RecordedBytes() / r.trace.StepCount(), 64u);
}

// A run recorded after another is dropped reuses the dropped one's block of reads and writes,
// which still holds that run's accesses (here more of them than the second run makes): the
// second recording must be the same as when it is made first.
TEST(Steps, ARunAfterADroppedOneIsRecordedTheSame) {
    const std::string small = "var a: array[1..50] of integer; i, s: integer;\n"
                              "begin\n"
                              "  s := 0;\n"
                              "  for i := 1 to 50 do a[i] := i * 3 mod 7;\n"
                              "  for i := 1 to 50 do s := s + a[i];\n"
                              "  writeln(s);\n"
                              "end.\n";
    const std::string large = "var k: integer;\n"
                              "begin\n"
                              "  k := 0;\n"
                              "  while k >= 0 do k := (k + 1) mod 10;\n"
                              "end.\n";
    const Ran first = RunText(small);
    RunText(large); // dropped at once
    const Ran again = RunText(small);
    ASSERT_EQ(again.trace.StepCount(), first.trace.StepCount());
    EXPECT_EQ(again.trace.RecordedBytes(), first.trace.RecordedBytes());
    const auto same = [](std::span<const Access> a, std::span<const Access> b) {
        return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                          [](const Access& x, const Access& y) {
                              return x.cell == y.cell && x.state == y.state && x.part == y.part &&
                                     x.value == y.value;
                          });
    };
    for (std::size_t k = 0; k < first.trace.StepCount(); ++k) {
        ASSERT_TRUE(same(again.trace.Reads(k), first.trace.Reads(k))) << "step " << k;
        ASSERT_TRUE(same(again.trace.Writes(k), first.trace.Writes(k))) << "step " << k;
    }
    Memory a, b;
    first.trace.MemoryAfter(first.trace.StepCount() - 1, a);
    again.trace.MemoryAfter(again.trace.StepCount() - 1, b);
    EXPECT_EQ(b.values, a.values);
    EXPECT_EQ(b.states, a.states);
}

TEST(Steps, AnEndlessLoopStopsAtTheStepLimitWithEveryStepKept) {
    const Ran r = RunText("var k: integer;\n"
                          "begin\n"
                          "  k := 0;\n"
                          "  while k >= 0 do\n"
                          "    k := (k + 1) mod 10;\n"
                          "end.\n");
    EXPECT_EQ(r.trace.outcome, Outcome::StepLimit);
    EXPECT_EQ(r.trace.StepCount(), static_cast<std::size_t>(kMaxSteps));
    EXPECT_EQ(r.trace.unrecordedSteps, kUnrecordedSteps);
    EXPECT_FALSE(r.trace.StepAt(r.trace.StepCount() - 1).failed);
    EXPECT_NE(r.trace.error.message.find("сделала 3100000 шагов и остановлена на строке "),
              std::string::npos)
        << r.trace.error.message;
    EXPECT_NE(r.trace.error.message.find("(записаны первые 100000). Возможно, цикл на строке 4"),
              std::string::npos)
        << r.trace.error.message;
    // Without time past the recording, the run stops at its last recorded step.
    const UnrecordedLimit before = CurrentUnrecordedLimit();
    SetUnrecordedLimit({0, 0});
    const Ran cut = RunText("var k: integer;\nbegin\n  while true do\n    k := 1\nend.\n");
    SetUnrecordedLimit(before);
    EXPECT_EQ(cut.trace.StepCount(), static_cast<std::size_t>(kMaxSteps));
    EXPECT_FALSE(cut.trace.Unrecorded());
    EXPECT_NE(cut.trace.error.message.find("Программа сделала 100000 шагов"), std::string::npos)
        << cut.trace.error.message;
}

// A run that needs more steps than are recorded goes on unrecorded to its end: the steps are
// the first 100,000, what it printed after them (also after a clrscr) and the files it wrote
// are whole, and an error past them is still said.
TEST(Steps, ALongRunGoesOnUnrecordedToItsEnd) {
    const char* const program = "var i, s: longint; f: text;\n"
                                "begin\n"
                                "  writeln('start');\n"
                                "  s := 0;\n"
                                "  for i := 1 to 400000 do\n"
                                "  begin\n"
                                "    s := (s + i) mod 1000;\n"
                                "    if i mod 100000 = 0 then writeln(i, ' ', s)\n"
                                "  end;\n"
                                "  assign(f, 'out.txt');\n"
                                "  rewrite(f);\n"
                                "  for i := 1 to 3 do writeln(f, i * s);\n"
                                "  close(f);\n"
                                "  writeln('end')\n"
                                "end.\n";
    CompileResult c = Compile(program);
    ASSERT_TRUE(c.ok) << c.error.message;
    FpcRandom random(1);
    MemoryFiles files;
    const Trace t = rowswap::pascal::Run(c.program, "", random, files);
    EXPECT_EQ(t.outcome, Outcome::Finished);
    EXPECT_EQ(t.StepCount(), static_cast<std::size_t>(kMaxSteps));
    EXPECT_TRUE(t.Unrecorded());
    // 2 steps; the loop's 400,001 headers, 2 steps a pass and 4 writelns; then 11 more.
    EXPECT_EQ(kMaxSteps + t.unrecordedSteps, 2u + 400001u + 2u * 400000u + 4u + 11u);
    EXPECT_EQ(PrintedOutput(c.program, t), "start\n100000 0\n200000 0\n300000 0\n400000 0\nend\n");
    EXPECT_EQ(t.ConsoleAfter(t.StepCount() - 1), "start\n");
    EXPECT_EQ(t.UnrecordedConsole(), "100000 0\n200000 0\n300000 0\n400000 0\nend\n");
    // --trace ends with a line that says so, with what those steps printed.
    std::string json;
    ASSERT_TRUE(WriteStepsJson(c.program, t, [&](std::string_view chunk) {
        json += chunk;
        return true;
    }));
    const std::size_t lastLine = json.rfind('\n', json.size() - 2) + 1;
    EXPECT_EQ(json.substr(lastLine),
              "{\"unrecorded\":{\"fromStep\":100001,\"steps\":1100018},\"printed\":\"100000 "
              "0\\n200000 0\\n300000 0\\n400000 0\\nend\\n\"}\n");
    EXPECT_EQ(UnrecordedNote(t), "Записаны первые 100000 шагов; дальше программа выполнилась "
                                 "без записи до конца (ещё " +
                                     std::to_string(t.unrecordedSteps) + " шагов).");
    ASSERT_TRUE(t.files);
    const std::vector<WrittenFile> written = FilesWritten(*t.files);
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].bytes, "0\n0\n0\n");
    EXPECT_TRUE(written[0].closed);
    // The memory of the steps recorded is as it was then.
    Memory m;
    t.MemoryAfter(t.StepCount() - 1, m);
    EXPECT_EQ(m.values[c.program.variables[0].firstCell].AsInteger(), 33333);

    const Ran cleared = RunText("uses crt; var i: longint;\n"
                                "begin\n"
                                "  for i := 1 to 200000 do ;\n"
                                "  writeln('before'); clrscr; writeln('after')\n"
                                "end.\n");
    EXPECT_EQ(cleared.trace.outcome, Outcome::Finished);
    EXPECT_EQ(cleared.trace.Console().substr(cleared.trace.ScreenStartAtEnd()), "after\n");

    const Ran failed = RunText("var i, k: longint; a: array[1..3] of longint;\n"
                               "begin\n"
                               "  for i := 1 to 150000 do k := i mod 3;\n"
                               "  write('x');\n"
                               "  a[k + 4] := 1\n"
                               "end.\n");
    EXPECT_EQ(failed.trace.outcome, Outcome::RuntimeError);
    EXPECT_EQ(failed.trace.error.line, 5);
    EXPECT_NE(failed.trace.error.message.find("a[4]"), std::string::npos)
        << failed.trace.error.message;
    EXPECT_EQ(PrintedOutput(failed.program, failed.trace), "x");
    EXPECT_FALSE(failed.trace.StepAt(failed.trace.StepCount() - 1).failed);
}

// The loop named at the step limit is the one that has not ended, whatever the step the limit
// falls on: an outer loop whose inner loop never runs, an inner loop turning without end inside
// an outer one's first pass, a loop in a procedure that a for loop calls.
TEST(Steps, TheStepLimitNamesTheLoopThatHasNotEnded) {
    struct Case {
        const char* program;
        const char* named; // a part of the message
    };
    const Case cases[] = {
        // Two steps before the loop put the limit's next step on the inner while.
        {"var i, j: integer;\n"
         "begin\n"
         "  i := 0; j := 0;\n"
         "  while i < 10 do\n"
         "  begin\n"
         "    j := 5;\n"
         "    while j < 5 do\n"
         "      j := j + 1\n"
         "  end\n"
         "end.\n",
         "остановлена на строке 7 (записаны первые 100000). Возможно, цикл на строке 4 никогда"},
        {"var i, j: integer;\n"
         "begin\n"
         "  i := 0;\n"
         "  while i < 10 do\n"
         "  begin\n"
         "    i := i + 1;\n"
         "    j := 0;\n"
         "    repeat\n"
         "      j := j + 0\n"
         "    until j > 5\n"
         "  end\n"
         "end.\n",
         "цикл на строке 10 никогда"},
        {"var k: integer;\n"
         "procedure Wait;\n"
         "var n: integer;\n"
         "begin\n"
         "  n := 1;\n"
         "  while n > 0 do\n"
         "    n := n + 1 - 1\n"
         "end;\n"
         "begin\n"
         "  for k := 1 to 3 do\n"
         "    Wait\n"
         "end.\n",
         "цикл на строке 6 никогда"},
        {"var i, j, s: integer;\n"
         "begin\n"
         "  s := 0;\n"
         "  for i := 1 to 100000 do\n"
         "    for j := 1 to 100000 do\n"
         "      s := 1\n"
         "end.\n",
         "(записаны первые 100000). Уменьшите число повторений циклов."},
    };
    for (const Case& c : cases) {
        const Ran r = RunText(c.program);
        EXPECT_EQ(r.trace.outcome, Outcome::StepLimit) << c.program;
        EXPECT_NE(r.trace.error.message.find(c.named), std::string::npos)
            << r.trace.error.message << "\nshould contain: " << c.named;
    }
}

TEST(Steps, OutputIsLimitedToTenThousandLines) {
    const Ran r = RunText("var k: integer;\n"
                          "begin\n"
                          "  for k := 1 to 20000 do writeln(k)\n"
                          "end.\n");
    EXPECT_EQ(r.trace.outcome, Outcome::RuntimeError);
    EXPECT_EQ(r.trace.error.line, 3);
    EXPECT_NE(r.trace.error.message.find("10000 строк"), std::string::npos);
}

TEST(Steps, SeveralStatementsOnOneLineAreToldApartByTheirColumns) {
    const Ran r = RunText("var a, b: integer;\nbegin a := 1; b := a + 1; writeln(a, b) end.\n");
    ASSERT_EQ(r.trace.StepCount(), 3u);
    const auto range = [&](std::size_t k) { return r.program.sites[r.trace.StepAt(k).site].range; };
    EXPECT_EQ(range(0).column, 7);
    EXPECT_EQ(range(0).endColumn, 13);
    EXPECT_EQ(range(1).column, 15);
    EXPECT_EQ(range(1).endColumn, 25);
    EXPECT_EQ(range(2).column, 27);
    EXPECT_EQ(range(2).endColumn, 40);
}

TEST(Steps, InputShowsALineAtATimeWithItsLineEnd) {
    const Ran r = RunText("var n, a, b: integer;\n"
                          "begin readln(n); read(a); read(b); writeln(n + a + b) end.\n",
                          "7\n5 4\n");
    ASSERT_EQ(r.trace.StepCount(), 4u);
    EXPECT_EQ(r.trace.ConsoleAdded(0), "7\n");   // readln takes the line and its end
    EXPECT_EQ(r.trace.ConsoleAdded(1), "5 4\n"); // the next line, typed whole
    EXPECT_EQ(r.trace.ConsoleAdded(2), "");      // already on the screen
    EXPECT_EQ(r.trace.Console(), "7\n5 4\n16\n");
    // The last line is shown with its Enter even when the input has none.
    const Ran last = RunText("var n: integer;\nbegin readln(n); writeln(n * 3) end.\n", "21");
    EXPECT_EQ(last.trace.Console(), "21\n63\n");
}

namespace {

// Each step of a run with calls as "line kind depth [call f(args) | return f=v] | reads |
// writes", a cell of a call named with its frame: n@2 is n of the second call active.
std::vector<std::string> DescribeCalls(const Ran& r) {
    static const char* const kinds[] = {"assign", "call",  "write", "read",  "if",
                                        "for",    "while", "until", "return"};
    const Program& p = r.program;
    std::vector<std::string> out;
    for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
        const Step& s = r.trace.StepAt(k);
        const StepSite& site = p.sites[s.site];
        const std::vector<Frame> frames = r.trace.FramesDuring(k);
        const auto names = [&](std::span<const Access> list) {
            std::string text;
            for (const Access& a : list) {
                text += (text.empty() ? "" : " ") + p.CellName(a.cell, frames);
                const int f = p.FrameOf(a.cell, frames);
                if (f >= 0) {
                    text += "@" + std::to_string(f + 1);
                }
                const Variable& v = p.VariableOf(a.cell, frames);
                text +=
                    v.reference
                        ? "->" + p.CellName(static_cast<std::uint32_t>(a.value.AsInteger()), frames)
                        : "=" + std::to_string(a.value.AsInteger());
            }
            return text;
        };
        std::string line = std::to_string(site.range.line) + " " +
                           kinds[static_cast<int>(site.kind)] + " " + std::to_string(s.depth);
        if (s.frame == FrameEvent::Call) {
            line += " call " + p.routines[s.routine].name;
        } else if (s.frame == FrameEvent::Return) {
            line += " return " + p.routines[s.routine].name;
            if (p.routines[s.routine].HasResult()) {
                line += "=" + std::to_string(r.trace.ResultAt(k).AsInteger());
            }
        }
        line += " | " + names(r.trace.Reads(k)) + " | " + names(r.trace.Writes(k));
        while (line.back() == ' ') {
            line.pop_back();
        }
        out.push_back(line);
    }
    return out;
}

const char* const kRecursive = "var x: integer;\n"                     // 1
                               "function Fact(n: integer): integer;\n" // 2
                               "begin\n"                               // 3
                               "  if n <= 1 then\n"                    // 4
                               "    Fact := 1\n"                       // 5
                               "  else\n"                              // 6
                               "    Fact := n * Fact(n - 1);\n"        // 7
                               "end;\n"                                // 8
                               "procedure Swap(var a, b: integer);\n"  // 9
                               "var t: integer;\n"                     // 10
                               "begin\n"                               // 11
                               "  t := a; a := b; b := t\n"            // 12
                               "end;\n"                                // 13
                               "var y: integer;\n"                     // 14
                               "begin\n"                               // 15
                               "  x := Fact(3) + 1;\n"                 // 16
                               "  y := 2;\n"                           // 17
                               "  Swap(x, y);\n"                       // 18
                               "  if Fact(2) > y then writeln(x)\n"    // 19
                               "end.\n";                               // 20

} // namespace

TEST(Steps, ACallIsAStepOnItsLineTheBodyStepsOnTheirsAndTheReturnAStepAtTheEnd) {
    const Ran r = RunText(kRecursive);
    ASSERT_EQ(r.trace.outcome, Outcome::Finished);
    EXPECT_EQ(DescribeCalls(r),
              (std::vector<std::string>{
                  // The call reads the arguments in the caller and writes them into the new
                  // frame; the depth counts the calls active after the step.
                  "16 assign 1 call Fact |  | n@1=3",
                  "4 if 1 | n@1=3 |",
                  "7 assign 2 call Fact | n@1=3 | n@2=2",
                  "4 if 2 | n@2=2 |",
                  "7 assign 3 call Fact | n@2=2 | n@3=1",
                  "4 if 3 | n@3=1 |",
                  "5 assign 3 |  | Fact@3=1",
                  // A return goes on with the caller's assignment: the result lands there.
                  "8 return 2 return Fact=1 |  | Fact@2=2",
                  "8 return 1 return Fact=2 |  | Fact@1=6",
                  "8 return 0 return Fact=6 |  | x=7",
                  "17 assign 0 |  | y=2",
                  // var parameters stand for the caller's variables, which are written.
                  "18 call 1 call Swap |  | a@1->x b@1->y",
                  "12 assign 1 | x=7 | t@1=7",
                  "12 assign 1 | y=2 | x=2",
                  "12 assign 1 | t@1=7 | y=7",
                  "13 return 0 return Swap |  |",
                  // A condition that calls: the call, the body, the return, then the
                  // condition's own step with what it read after the call.
                  "19 if 1 call Fact |  | n@1=2",
                  "4 if 1 | n@1=2 |",
                  "7 assign 2 call Fact | n@1=2 | n@2=1",
                  "4 if 2 | n@2=1 |",
                  "5 assign 2 |  | Fact@2=1",
                  "8 return 1 return Fact=1 |  | Fact@1=2",
                  "8 return 0 return Fact=2 |  |",
                  "19 if 0 | y=7 |",
              }));
    EXPECT_EQ(r.trace.StepAt(r.trace.StepCount() - 1).condition, 0);
}

TEST(Steps, StepOverRunsTheWholeCallAndStepOutRunsToTheReturn) {
    const Ran r = RunText(kRecursive);
    const std::size_t before = static_cast<std::size_t>(-1);
    // From before the start, the next step is a call: over lands on its return (step 10).
    EXPECT_EQ(StepOverFrom(r.trace, before), 9u);
    EXPECT_EQ(StepOverFrom(r.trace, 9), 10u); // a plain step: the next one
    EXPECT_EQ(StepOverFrom(r.trace, 1), 8u);  // the inner call Fact(2) to its return
    EXPECT_EQ(StepOutFrom(r.trace, 3), 8u);   // from inside Fact(2) to where it returns
    EXPECT_EQ(StepOutFrom(r.trace, 6), 7u);   // from Fact(1)
    EXPECT_EQ(StepOutFrom(r.trace, 12), 15u); // from Swap
    EXPECT_EQ(StepOutFrom(r.trace, 10), 11u); // in the main program: the next step
    EXPECT_EQ(StepOutFrom(r.trace, before), 0u);
    // The last step stays the last.
    const std::size_t last = r.trace.StepCount() - 1;
    EXPECT_EQ(StepOverFrom(r.trace, last), last);
    EXPECT_EQ(StepOutFrom(r.trace, last), last);
}

TEST(Steps, RestoringAnyStepOfARecursiveRunRestoresItsFramesToo) {
    // Deep enough for snapshots in the middle of calls, each frame with a local array.
    const Ran r = RunText("type T = array[1..40] of integer;\n"
                          "var g: T; s: integer;\n"
                          "function Sum(var a: T; n: integer): integer;\n"
                          "var local: T; i: integer;\n"
                          "begin\n"
                          "  for i := 1 to n do local[i] := a[i] * 2;\n"
                          "  if n = 0 then Sum := 0 else Sum := local[n] + Sum(a, n - 1);\n"
                          "end;\n"
                          "begin\n"
                          "  for s := 1 to 40 do g[s] := s;\n"
                          "  s := Sum(g, 40);\n"
                          "  writeln(s)\n"
                          "end.\n");
    ASSERT_EQ(r.trace.outcome, Outcome::Finished);
    EXPECT_EQ(PrintedOutput(r.program, r.trace), "1640\n");
    Memory live;
    r.trace.MemoryAfter(static_cast<std::size_t>(-1), live);
    Memory restored;
    std::size_t deepest = 0;
    for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
        const Step& s = r.trace.StepAt(k);
        if (s.frame == FrameEvent::Call) {
            const auto base = static_cast<std::uint32_t>(live.values.size());
            live.frames.push_back(Frame{static_cast<std::uint32_t>(s.routine), base});
            live.values.resize(base + r.program.routines[s.routine].frameSize);
            live.states.resize(live.values.size());
        }
        for (const Access& w : r.trace.Writes(k)) {
            live.values[w.cell] = w.value;
            live.states[w.cell] = w.state;
        }
        if (s.frame == FrameEvent::Return) {
            const std::uint32_t base = live.frames.back().base;
            live.frames.pop_back();
            live.values.resize(base);
            live.states.resize(base);
        }
        deepest = std::max(deepest, live.frames.size());
        ASSERT_EQ(s.depth, live.frames.size()) << "step " << k;
        r.trace.MemoryAfter(k, restored);
        ASSERT_EQ(restored.values, live.values) << "step " << k;
        ASSERT_EQ(restored.states, live.states) << "step " << k;
        ASSERT_EQ(restored.frames.size(), live.frames.size()) << "step " << k;
        for (std::size_t f = 0; f < live.frames.size(); ++f) {
            ASSERT_EQ(restored.frames[f].base, live.frames[f].base) << "step " << k;
        }
    }
    EXPECT_EQ(deepest, 41u);
}

// A call that passes two arrays of 33,000 cells by value writes 66,000 cells at one step:
// every one is kept, restored and shown, and the call reads them back.
TEST(Steps, AStepKeepsEveryCellItWritesHoweverMany) {
    const Ran r = RunText("type T = array[1..33000] of integer;\n"
                          "var a, b: T; i: integer;\n"
                          "procedure Show(x, y: T);\n"
                          "begin\n"
                          "  writeln(x[1], ' ', x[33000], ' ', y[1], ' ', y[33000]);\n"
                          "end;\n"
                          "begin\n"
                          "  for i := 1 to 33000 do begin a[i] := i; b[i] := -i end;\n"
                          "  Show(a, b);\n"
                          "end.\n");
    ASSERT_EQ(r.trace.outcome, Outcome::Finished);
    EXPECT_EQ(PrintedOutput(r.program, r.trace), "1 33000 -1 -33000\n");
    std::size_t call = 0;
    while (r.trace.StepAt(call).frame != FrameEvent::Call) {
        ++call;
    }
    ASSERT_EQ(r.trace.Writes(call).size(), 66000u);
    EXPECT_TRUE(r.trace.Reads(call).empty());
    Memory m;
    r.trace.MemoryAfter(call, m);
    ASSERT_EQ(m.frames.size(), 1u);
    const std::uint32_t base = m.frames[0].base;
    for (std::uint32_t c = 0; c < 33000; ++c) {
        ASSERT_EQ(m.states[base + c], CellState::Set) << c;
        ASSERT_EQ(m.values[base + c].AsInteger(), c + 1) << c;
        ASSERT_EQ(m.values[base + 33000 + c].AsInteger(), -static_cast<int>(c) - 1) << c;
    }
    // A copy of the recording (as the window keeps one) holds them all too.
    Trace copy;
    copy = r.trace;
    ASSERT_EQ(copy.Writes(call).size(), 66000u);
    EXPECT_EQ(copy.Writes(call).back().value.AsInteger(), -33000);
    EXPECT_EQ(copy.Reads(call + 1).size(), 4u);
    // The body's step reads what the call wrote, and the trace lists every argument.
    EXPECT_EQ(r.trace.Reads(call + 1).size(), 4u);
    const std::string json = StepJson(r.program, r.trace, call);
    std::size_t shown = 0;
    for (std::size_t at = json.find("\"name\":\"y[33000]\""); at != std::string::npos;
         at = json.find("\"name\":\"y[33000]\"", at + 1)) {
        ++shown;
    }
    EXPECT_EQ(shown, 2u); // among the arguments and the writes
    EXPECT_NE(json.find("{\"name\":\"y[33000]\",\"frame\":1,\"value\":-33000}"), std::string::npos);
}

// A step that touches a cell again lists it once, with the last value written, whether the
// step touches a few cells or many.
TEST(Steps, AStepListsACellOnceHoweverManyItTouches) {
    const Ran r = RunText("var a, b, c, d, e, f, g, h, i, j: integer;\n"
                          "begin\n"
                          "  read(a, b, a);\n"
                          "  read(a, b, c, d, e, f, g, h, i, j, a, j);\n"
                          "  writeln(a + b + c + d + e + f + g + h + i + j + a + b);\n"
                          "end.\n",
                          "1 2 3\n1 2 3 4 5 6 7 8 9 10 11 12\n");
    ASSERT_EQ(r.trace.outcome, Outcome::Finished) << r.trace.error.message;
    EXPECT_EQ(Names(r.program, r.trace.Writes(0), true), "a=3 b=2");
    EXPECT_EQ(Names(r.program, r.trace.Writes(1), true),
              "a=11 b=2 c=3 d=4 e=5 f=6 g=7 h=8 i=9 j=12");
    EXPECT_EQ(Names(r.program, r.trace.Reads(2), false), "a b c d e f g h i j");
    EXPECT_EQ(PrintedOutput(r.program, r.trace), "80\n");
}

// Restoring any step, its frames and a step's frames in --trace agree with the run replayed
// step by step: deep recursion with a var parameter that reaches the outermost call, arrays
// passed by value and changed in the copy, and an endless loop in a function that writes
// nothing (the recording then marks its calls by steps alone).
TEST(Steps, RestoredMemoryAndFramesEqualTheRunReplayedStepByStep) {
    const char* const programs[] = {
        "type T = array[1..2000] of integer;\n"
        "var a: T; i, s: integer;\n"
        "function Sum(x: T; n: integer): integer;\n"
        "var k: integer;\n"
        "begin\n"
        "  x[n] := x[n] * 2;\n"
        "  Sum := 0;\n"
        "  for k := n - 2 to n do Sum := Sum + x[k];\n"
        "end;\n"
        "begin\n"
        "  for i := 1 to 2000 do a[i] := i;\n"
        "  s := 0;\n"
        "  for i := 1 to 40 do s := s + Sum(a, 2000 - i);\n"
        "  writeln(s, ' ', a[1999]);\n"
        "end.\n",
        "var total: integer;\n"
        "procedure Down(var acc: integer; n: integer);\n"
        "var local: array[1..3] of integer;\n"
        "begin\n"
        "  local[1] := n;\n"
        "  acc := acc + local[1];\n"
        "  if n > 0 then Down(acc, n - 1);\n"
        "end;\n"
        "procedure Start(n: integer);\n"
        "var mine: integer;\n"
        "begin\n"
        "  mine := 0;\n"
        "  Down(mine, n);\n"
        "  total := total + mine;\n"
        "end;\n"
        "begin\n"
        "  total := 0;\n"
        "  Start(300);\n"
        "  Start(250);\n"
        "  writeln(total);\n"
        "end.\n",
        "function Spin(n: integer): integer;\n"
        "begin\n"
        "  while n >= 0 do\n"
        "    if n > 100 then n := 0;\n"
        "  Spin := n;\n"
        "end;\n"
        "begin\n"
        "  writeln(Spin(1));\n"
        "end.\n",
    };
    const std::regex frameNumber("\"frame\":(\\d+)");
    for (const char* text : programs) {
        SCOPED_TRACE(text);
        const Ran r = RunText(text);
        ASSERT_NE(r.trace.outcome, Outcome::RuntimeError) << r.trace.error.message;
        Memory live;
        r.trace.MemoryAfter(static_cast<std::size_t>(-1), live);
        Memory restored;
        for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
            const Step& s = r.trace.StepAt(k);
            if (s.frame == FrameEvent::Call) {
                const auto base = static_cast<std::uint32_t>(live.values.size());
                live.frames.push_back(Frame{static_cast<std::uint32_t>(s.routine), base});
                live.values.resize(base + r.program.routines[s.routine].frameSize);
                live.states.resize(live.values.size());
            }
            const std::vector<Frame> during = r.trace.FramesDuring(k);
            ASSERT_EQ(during.size(), live.frames.size()) << "step " << k;
            for (std::size_t f = 0; f < during.size(); ++f) {
                ASSERT_EQ(during[f].routine, live.frames[f].routine) << "step " << k;
                ASSERT_EQ(during[f].base, live.frames[f].base) << "step " << k;
            }
            // The frames the step's JSON names its cells by (a long run: every 97th step).
            if (r.trace.StepCount() < 20000 || k % 97 == 0) {
                std::string expected;
                for (const auto list : {r.trace.Reads(k), r.trace.Writes(k)}) {
                    for (const Access& a : list) {
                        const int f = r.program.FrameOf(a.cell, during);
                        expected += f >= 0 ? std::to_string(f + 1) + " " : "";
                    }
                }
                const std::string json = StepJson(r.program, r.trace, k);
                const std::string accesses = json.substr(json.find(",\"reads\":"));
                std::string shown;
                for (auto m = std::sregex_iterator(accesses.begin(), accesses.end(), frameNumber);
                     m != std::sregex_iterator(); ++m) {
                    shown += (*m)[1].str() + " ";
                }
                ASSERT_EQ(shown, expected) << "step " << k << ": " << json;
            }
            for (const Access& w : r.trace.Writes(k)) {
                live.values[w.cell] = w.value;
                live.states[w.cell] = w.state;
            }
            if (s.frame == FrameEvent::Return) {
                const std::uint32_t base = live.frames.back().base;
                live.frames.pop_back();
                live.values.resize(base);
                live.states.resize(base);
            }
            r.trace.MemoryAfter(k, restored);
            ASSERT_EQ(restored.values, live.values) << "step " << k;
            ASSERT_EQ(restored.states, live.states) << "step " << k;
            ASSERT_EQ(restored.frames.size(), live.frames.size()) << "step " << k;
            for (std::size_t f = 0; f < live.frames.size(); ++f) {
                ASSERT_EQ(restored.frames[f].routine, live.frames[f].routine) << "step " << k;
                ASSERT_EQ(restored.frames[f].base, live.frames[f].base) << "step " << k;
            }
        }
    }
}

// eof and eoln are asked at the step of the condition that uses them, each with its answer,
// and move nothing; seekeof skips the blanks it looks past.
TEST(Steps, TheInputIsAskedAtTheConditionsStep) {
    const Ran r = RunText("var x: integer;\n"
                          "begin\n"
                          "  while not eof do begin read(x); writeln(eoln) end;\n"
                          "  if seekeof then writeln('end')\n"
                          "end.\n",
                          "7 8\n \n");
    std::vector<std::string> asked;
    for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
        for (const InputCheck& c : r.trace.InputChecks(k)) {
            static const char* const queries[] = {"eof", "eoln", "seekeof", "seekeoln"};
            asked.push_back(std::to_string(k + 1) + " " + queries[static_cast<int>(c.query)] +
                            (c.answer ? "=1" : "=0"));
        }
    }
    // 1 while, 2 read 7, 3 write eoln, 4 while, 5 read 8, 6 write, 7 while, 8 read fails: the
    // line end and the blank line after 8 are not the end of the data.
    EXPECT_EQ(asked,
              (std::vector<std::string>{"1 eof=0", "3 eoln=0", "4 eof=0", "6 eoln=1", "7 eof=0"}));
    EXPECT_EQ(r.trace.outcome, Outcome::RuntimeError);
    EXPECT_NE(r.trace.error.message.find("eof перед этим было FALSE"), std::string::npos);

    const Ran s = RunText("var x: integer;\n"
                          "begin\n"
                          "  while not seekeof do read(x);\n"
                          "  writeln(eof)\n"
                          "end.\n",
                          "7 \n\n 8 \n\n");
    EXPECT_EQ(s.trace.outcome, Outcome::Finished);
    EXPECT_EQ(PrintedOutput(s.program, s.trace), "TRUE\n");
}

// The memory starts with the typed constants and initial values (restored before the first
// step and at every step from the start); a routine's local gets its value at every call,
// written by the call's step.
TEST(Steps, InitialValuesAreThereBeforeTheFirstStepAndAtEveryCall) {
    const Ran r = RunText("const K: integer = 4;\n"
                          "var a: array[1..2, 1..2] of integer = ((1, 2), (3, 4)); t: real = 2;\n"
                          "procedure p; var c: integer = 10; begin inc(c); writeln(c) end;\n"
                          "begin\n"
                          "  K := K + a[2, 1];\n"
                          "  p; p\n"
                          "end.\n");
    Memory m;
    r.trace.MemoryAfter(static_cast<std::size_t>(-1), m);
    ASSERT_EQ(m.values.size(), 6u);
    EXPECT_EQ(m.values[0].AsInteger(), 4);
    EXPECT_EQ(m.values[3].AsInteger(), 3);
    EXPECT_EQ(m.values[5].AsReal(), 2.0);
    EXPECT_EQ(m.states, std::vector<CellState>(6, CellState::Set));
    r.trace.MemoryAfter(0, m);
    EXPECT_EQ(m.values[0].AsInteger(), 7);
    EXPECT_EQ(m.values[1].AsInteger(), 1);
    EXPECT_EQ(PrintedOutput(r.program, r.trace), "11\n11\n");
    for (std::size_t call : {std::size_t(1), std::size_t(5)}) { // c, the frame's first cell
        ASSERT_EQ(r.trace.Writes(call).size(), 1u);
        EXPECT_EQ(r.trace.Writes(call)[0].cell, 6u);
        EXPECT_EQ(r.trace.Writes(call)[0].value.AsInteger(), 10);
    }
}

// clrscr is a step the trace keeps: the screen starts after the console text before it.
TEST(Steps, ClrscrStepsMarkWhereTheScreenStarts) {
    const Ran r = RunText("uses crt;\n"
                          "begin\n"
                          "  writeln('a'); clrscr; write('b'); clrscr; clrscr; writeln('c')\n"
                          "end.\n");
    EXPECT_EQ(std::vector<std::uint32_t>(r.trace.Clears().begin(), r.trace.Clears().end()),
              (std::vector<std::uint32_t>{1, 3, 4}));
    const std::size_t npos = static_cast<std::size_t>(-1);
    std::vector<std::size_t> starts;
    for (std::size_t k :
         {npos, std::size_t(0), std::size_t(1), std::size_t(2), std::size_t(3), std::size_t(5)}) {
        starts.push_back(r.trace.ScreenStart(k));
    }
    EXPECT_EQ(starts, (std::vector<std::size_t>{0, 0, 2, 2, 3, 3}));
    EXPECT_EQ(PrintedOutput(r.program, r.trace), "a\nbc\n"); // nothing printed for clrscr
}

// A call that copies an array or a record by value lists every cell that has a value, with the
// value the caller's cell held at that moment, also when the recording keeps the writes of a
// call once for several calls alike: the same array into the same place again, then changed,
// then into another place (a deeper call), a half-filled array, a record.
TEST(Steps, ACopyIntoACallListsTheCallersValuesAtThatCall) {
    struct Case {
        const char* text;
        const char* source; // the variable copied (global)
        const char* printed;
    };
    const Case cases[] = {
        {"type T = array[1..300] of integer;\n"
         "var a: T; i, s: integer;\n"
         "function Sum(x: T): integer;\n"
         "begin Sum := x[1] + x[300]; end;\n"
         "function Twice(x: T): integer;\n"
         "begin Twice := Sum(x) * 2; end;\n"
         "begin\n"
         "  for i := 1 to 300 do a[i] := i;\n"
         "  s := 0;\n"
         "  for i := 1 to 5 do s := s + Sum(a);\n"
         "  a[7] := 70;\n"
         "  for i := 1 to 3 do s := s + Sum(a) + Twice(a);\n"
         "  a[300] := 0;\n"
         "  s := s + Sum(a) + Sum(a);\n"
         "  writeln(s);\n"
         "end.\n",
         "a", "4216\n"},
        {"type T = array[1..200] of integer;\n"
         "var a: T; i, s: integer;\n"
         "function Count(x: T): integer;\n"
         "begin Count := x[1]; end;\n"
         "begin\n"
         "  for i := 1 to 100 do a[2 * i - 1] := i;\n"
         "  s := 0;\n"
         "  for i := 1 to 4 do begin s := s + Count(a); a[2] := i end;\n"
         "  writeln(s);\n"
         "end.\n",
         "a", "4\n"},
        {"type TPupil = record name: string; marks: array[1..80] of integer; end;\n"
         "var p: TPupil; i, s: integer;\n"
         "function Total(q: TPupil): integer;\n"
         "var k: integer;\n"
         "begin Total := 0; for k := 1 to 80 do Total := Total + q.marks[k]; end;\n"
         "begin\n"
         "  p.name := 'Ann';\n"
         "  for i := 1 to 80 do p.marks[i] := i mod 5;\n"
         "  s := 0;\n"
         "  for i := 1 to 3 do s := s + Total(p);\n"
         "  p.name := 'Bo';\n"
         "  s := s + Total(p);\n"
         "  writeln(s);\n"
         "end.\n",
         "p", "640\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const Ran r = RunText(c.text);
        ASSERT_EQ(r.trace.outcome, Outcome::Finished) << r.trace.error.message;
        EXPECT_EQ(PrintedOutput(r.program, r.trace), c.printed);
        const Variable& source = r.program.variables[r.program.FindVariable(c.source)];
        Memory before;
        std::size_t calls = 0;
        for (std::size_t k = 1; k < r.trace.StepCount(); ++k) {
            const Step& s = r.trace.StepAt(k);
            if (s.frame != FrameEvent::Call) {
                continue;
            }
            ++calls;
            r.trace.MemoryAfter(k - 1, before);
            // The caller's cells as they were, copied to where the new frame's parameter lies
            // (the first of its frame); a deeper call copies its caller's own parameter.
            const std::vector<Frame> during = r.trace.FramesDuring(k);
            const std::uint32_t base = during.back().base;
            const std::uint32_t from =
                during.size() >= 2 ? during[during.size() - 2].base : source.firstCell;
            std::vector<std::pair<std::uint32_t, std::uint64_t>> expected;
            for (std::uint32_t cell = 0; cell < source.cellCount; ++cell) {
                if (before.states[from + cell] == CellState::Set) {
                    expected.emplace_back(base + cell, before.values[from + cell].bits);
                }
            }
            std::vector<std::pair<std::uint32_t, std::uint64_t>> written;
            for (const Access& w : r.trace.Writes(k)) {
                EXPECT_EQ(w.state, CellState::Set);
                written.emplace_back(w.cell, w.value.bits);
            }
            ASSERT_EQ(written, expected) << "step " << k;
            // The step's reads are its own, whoever keeps its writes.
            for (const Access& a : r.trace.Reads(k)) {
                EXPECT_LT(a.cell, base) << "step " << k;
            }
        }
        EXPECT_GT(calls, 3u);
    }
}

// Calls that copy the same array again and again keep its cells about once, and the memory at
// every step is still restored exactly (the window's memory view and the JSON rely on it).
TEST(Steps, CallsCopyingTheSameArrayKeepItsCellsOnce) {
    const Ran r = RunText("type T = array[1..5000] of integer;\n"
                          "var a: T; i, s: integer;\n"
                          "function Sum(x: T): integer;\n"
                          "begin Sum := x[1] + x[5000]; end;\n"
                          "begin\n"
                          "  for i := 1 to 5000 do a[i] := i;\n"
                          "  s := 0;\n"
                          "  for i := 1 to 300 do s := (s + Sum(a)) mod 1000;\n"
                          "  writeln(s);\n"
                          "end.\n");
    ASSERT_EQ(r.trace.outcome, Outcome::Finished) << r.trace.error.message;
    EXPECT_EQ(PrintedOutput(r.program, r.trace), "300\n");
    // 300 copies of 5000 cells, 16 bytes each, would be 24 MB.
    EXPECT_LT(r.trace.RecordedBytes(), 4'000'000u);
    Memory m;
    for (std::size_t k = 0; k < r.trace.StepCount(); k += 7) {
        r.trace.MemoryAfter(k, m);
        if (!m.frames.empty()) {
            const std::uint32_t base = m.frames.back().base;
            ASSERT_EQ(m.values[base + 4999].AsInteger(), 5000) << "step " << k;
            ASSERT_EQ(m.states[base + 2500], CellState::Set) << "step " << k;
        }
        if (m.states[4999] == CellState::Set) { // a[5000], once filled
            ASSERT_EQ(m.values[4999].AsInteger(), 5000) << "step " << k;
        }
    }
}

// Copies kept once still count for each step that holds them, since the trace and the table
// list them for each: the run stops at the limit of values, however little it recorded.
TEST(Steps, CopiesKeptOnceStillCountTowardTheLimitOfValues) {
    const Ran r = RunText("type T = array[1..30000] of integer;\n"
                          "var a: T; i, s: integer;\n"
                          "function First(x: T): integer;\n"
                          "begin First := x[1] end;\n"
                          "begin\n"
                          "  for i := 1 to 30000 do a[i] := i;\n"
                          "  s := 0;\n"
                          "  for i := 1 to 1000 do s := s + First(a);\n"
                          "  writeln(s)\n"
                          "end.\n");
    ASSERT_EQ(r.trace.outcome, Outcome::RuntimeError);
    EXPECT_EQ(r.trace.error.line, 8);
    EXPECT_EQ(r.trace.error.message.rfind(
                  "Выполнение слишком велико, чтобы его записать: больше 25000000 ", 0),
              0u)
        << r.trace.error.message;
    EXPECT_LT(r.trace.RecordedBytes(), 20'000'000u);
}

// --trace writes its lines in order with what it keeps from step to step (the calls active, the
// names of cells): each line is the one the step gives alone, in deep recursion, var
// parameters reaching an outer call, records and strings, a run stopped by an error.
TEST(Steps, TraceLinesWrittenInOrderEqualEachStepsLineAlone) {
    const char* const programs[] = {
        "var total: integer;\n"
        "procedure Down(var acc: integer; n: integer);\n"
        "var local: array[1..3] of integer;\n"
        "begin\n"
        "  local[1] := n;\n"
        "  acc := acc + local[1];\n"
        "  if n > 0 then Down(acc, n - 1);\n"
        "end;\n"
        "function Fib(n: integer): integer;\n"
        "begin if n < 2 then Fib := n else Fib := Fib(n - 1) + Fib(n - 2); end;\n"
        "begin\n"
        "  total := 0;\n"
        "  Down(total, 40);\n"
        "  writeln(total, ' ', Fib(8));\n"
        "end.\n",
        "type TPupil = record name: string; marks: array[1..3] of real; end;\n"
        "var p, q: TPupil; s: string; i: integer;\n"
        "procedure Rename(var r: TPupil; const t: string);\n"
        "begin r.name := t + '!'; end;\n"
        "begin\n"
        "  p.name := 'Ann'; p.marks[1] := 3; p.marks[2] := 4.5; p.marks[3] := 5;\n"
        "  q := p;\n"
        "  Rename(q, 'Bo');\n"
        "  s := q.name; s[1] := 'b';\n"
        "  for i := 1 to 3 do writeln(s, ' ', p.marks[i]:0:1);\n"
        "  i := i div (i - i);\n"
        "end.\n",
    };
    for (const char* text : programs) {
        SCOPED_TRACE(text);
        const Ran r = RunText(text);
        ASSERT_GT(r.trace.StepCount(), 15u);
        std::string alone;
        for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
            alone += StepJson(r.program, r.trace, k) + "\n";
        }
        std::string written;
        std::size_t chunks = 0;
        EXPECT_TRUE(WriteStepsJson(r.program, r.trace, [&](std::string_view chunk) {
            written += chunk;
            ++chunks;
            return true;
        }));
        EXPECT_EQ(written, alone);
        // In large chunks: a write to the terminal or file for some 64 KB.
        EXPECT_GE(chunks, 1u);
        EXPECT_LE(chunks, alone.size() / 65536 + 1) << alone.size();
        // A sink that takes nothing stops the writing at once.
        chunks = 0;
        EXPECT_FALSE(WriteStepsJson(r.program, r.trace, [&](std::string_view) {
            ++chunks;
            return false;
        }));
        EXPECT_EQ(chunks, 1u);
    }
}

// The writer counts the step numbers up from one line to the next and keeps the calls active
// as it goes: across 9 to 10, 99 to 100, 999 to 1000 and back, taken in order and out of it,
// each line is still the one the step gives alone. The program has routines but no var
// parameters, so no cell stands for one of an older call.
TEST(Steps, TraceLinesAppendedInAnyOrderKeepTheirNumbers) {
    const Ran r = RunText("var k, s: integer;\n"
                          "function Depth(n: integer): integer;\n"
                          "begin\n"
                          "  if n = 0 then Depth := 0 else Depth := Depth(n - 1) + 1;\n"
                          "end;\n"
                          "begin\n"
                          "  s := 0;\n"
                          "  for k := 1 to 40 do s := s + Depth(12);\n"
                          "  writeln(s);\n"
                          "end.\n");
    ASSERT_EQ(r.trace.outcome, Outcome::Finished);
    ASSERT_GT(r.trace.StepCount(), 1100u);
    std::vector<std::size_t> order;
    for (std::size_t k = 0; k < 1100; ++k) {
        order.push_back(k);
    }
    for (const std::size_t k : {998u, 999u, 8u, 9u, 99u, 98u, 99u, 100u, 0u, 1u, 1099u, 5u}) {
        order.push_back(k);
    }
    StepJsonWriter writer(r.program, r.trace);
    for (const std::size_t k : order) {
        SCOPED_TRACE(k);
        std::string line;
        writer.Append(line, k);
        EXPECT_EQ(line, StepJson(r.program, r.trace, k));
        EXPECT_EQ(line.rfind("{\"step\":" + std::to_string(k + 1) + ",\"line\":", 0), 0u) << line;
    }
}

// A three-dimensional array's cells are named by all three indices, each as the program writes
// it, in the steps and in --trace, and a call by var lists the caller's cells it writes.
TEST(Steps, AThreeDimensionalArraysCellsAreNamedByItsThreeIndices) {
    const Ran r = RunText("type TCube = array[1..2, 0..1, 'a'..'b'] of integer;\n"
                          "var c: TCube; i: integer;\n"
                          "procedure Put(var x: TCube);\n"
                          "begin\n"
                          "  x[1, 1, 'b'] := 9;\n"
                          "end;\n"
                          "begin\n"
                          "  i := 1;\n"
                          "  c[2, i, 'b'] := 5;\n"
                          "  c[1][0]['a'] := c[2, 1]['b'] * 2;\n"
                          "  Put(c);\n"
                          "end.\n");
    ASSERT_EQ(r.trace.outcome, Outcome::Finished);
    const std::vector<std::string> steps = Describe(r);
    ASSERT_GE(steps.size(), 4u);
    EXPECT_EQ(steps[1], "9:3 assign |  | c[2, 1, 'b']=5");
    EXPECT_EQ(steps[2], "10:3 assign | c[2, 1, 'b'] | c[1, 0, 'a']=10");
    EXPECT_NE(StepJson(r.program, r.trace, 1).find("{\"name\":\"c[2, 1, 'b']\",\"value\":5}"),
              std::string::npos);
    bool put = false;
    for (std::size_t k = 0; k < r.trace.StepCount(); ++k) {
        put = put || Names(r.program, r.trace.Writes(k), true) == "c[1, 1, 'b']=9";
    }
    EXPECT_TRUE(put);
}
