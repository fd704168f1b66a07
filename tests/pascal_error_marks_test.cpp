// Where a run's trouble is shown: a run-time error marks the part of the statement that failed,
// the output limit names the loop that does not end, and a run that asks waits at its read.
#include "program.h"
#include "trace.h"

#include <gtest/gtest.h>

#include <cctype>
#include <ostream>
#include <string>
#include <vector>

namespace rowswap::pascal {
namespace {

Trace RunProgram(const std::string& text, const std::string& input = "", bool asking = false) {
    CompileResult c = Compile(text);
    EXPECT_TRUE(c.ok) << c.error.message;
    FpcRandom random(1);
    return asking ? RunAsking(c.program, input, random) : Run(c.program, input, random);
}

// The text of a range on its line.
std::string Marked(const std::string& text, const SourceRange& r) {
    std::size_t at = 0;
    for (int line = 1; line < r.line; ++line) {
        at = text.find('\n', at) + 1;
    }
    if (r.endLine != r.line) {
        return "(" + std::to_string(r.line) + ":" + std::to_string(r.column) + " to " +
               std::to_string(r.endLine) + ":" + std::to_string(r.endColumn) + ")";
    }
    return text.substr(at + static_cast<std::size_t>(r.column - 1),
                       static_cast<std::size_t>(r.endColumn - r.column));
}

struct ErrorMark {
    const char* what;
    std::string program;
    std::string marked; // the text the error's range covers
    int line;
};

void PrintTo(const ErrorMark& m, std::ostream* os) {
    *os << m.what;
}

class ErrorMarks : public testing::TestWithParam<ErrorMark> {};

TEST_P(ErrorMarks, ARunTimeErrorMarksThePartThatFailed) {
    const ErrorMark& c = GetParam();
    const Trace t = RunProgram(c.program);
    ASSERT_EQ(t.outcome, Outcome::RuntimeError);
    EXPECT_EQ(Marked(c.program, t.errorRange), c.marked) << t.error.message;
    EXPECT_EQ(t.errorRange.line, c.line);
}

INSTANTIATE_TEST_SUITE_P(
    Programs, ErrorMarks,
    testing::Values(
        ErrorMark{"division by zero in an average",
                  "var s, k, sr: integer;\nbegin\n  s := 10; k := 0;\n  sr := s div k + 1;\n"
                  "end.\n",
                  "s div k", 4},
        ErrorMark{"mod by zero inside an index",
                  "var a: array[1..3] of integer; i: integer;\nbegin\n  i := 0;\n"
                  "  a[1] := 5;\n  a[1] := a[1 + 7 mod i];\nend.\n",
                  "7 mod i", 5},
        ErrorMark{"an element past the end in a condition",
                  "var a: array[1..5] of integer; i: integer;\nbegin\n"
                  "  for i := 1 to 5 do a[i] := i;\n  i := 5;\n"
                  "  if a[i] < a[i + 1] then writeln('меньше');\nend.\n",
                  "a[i + 1]", 5},
        ErrorMark{"an element past the end written",
                  "var a: array[1..5] of integer; i: integer;\nbegin\n  i := 6;\n"
                  "  a[i] := 1;\nend.\n",
                  "a[i]", 4},
        ErrorMark{"a failure inside a function marks the function's statement",
                  "function F(n: integer): integer;\nbegin\n  F := 10 div n;\nend;\n"
                  "var x: integer;\nbegin\n  x := F(0) + 1;\nend.\n",
                  "10 div n", 3}),
    [](const testing::TestParamInfo<ErrorMark>& info) {
        std::string name;
        for (const char* p = info.param.what; *p; ++p) {
            name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        }
        return name;
    });

TEST(ErrorMarks, TheOutputLimitNamesTheLoopThatDoesNotEnd) {
    const Trace endless =
        RunProgram("var i: integer;\nbegin\n  i := 1;\n  while i > 0 do\n  begin\n"
                   "    writeln(i);\n  end;\nend.\n");
    ASSERT_EQ(endless.outcome, Outcome::RuntimeError);
    EXPECT_NE(endless.error.message.find("цикл на строке 4 никогда не заканчивается"),
              std::string::npos)
        << endless.error.message;
    // A loop that ends, only too long: no loop blamed.
    const Trace tooLong =
        RunProgram("var i: integer;\nbegin\n  for i := 1 to 20000 do writeln(i);\nend.\n");
    ASSERT_EQ(tooLong.outcome, Outcome::RuntimeError);
    EXPECT_EQ(tooLong.error.message.find("никогда не заканчивается"), std::string::npos);
    EXPECT_NE(tooLong.error.message.find("больше 10000 строк"), std::string::npos);
}

// A run that asks stops at the read that meets the end of the input; run again with the input
// made longer and the same numbers, its steps up to there are the same, and it goes on.
TEST(AskingRun, WaitsAtTheReadAndGoesOnTheSameWithMoreInput) {
    const std::string text = "var a: array[1..3] of integer; i, x: integer; s: string;\nbegin\n"
                             "  for i := 1 to 3 do a[i] := random(100);\n"
                             "  readln(x);\n  readln(s);\n  read(i);\n  readln;\n"
                             "  writeln(x + a[1], s, i);\nend.\n";
    const Trace none = RunProgram(text, "", true);
    ASSERT_EQ(none.outcome, Outcome::WaitingInput);
    const std::size_t read = none.StepCount() - 1;
    EXPECT_FALSE(none.StepAt(read).failed);
    EXPECT_EQ(none.error.line, 4);
    // Line by line, as typed: each run waits at the next read, the same up to the one before.
    // The last line ends read(i) and the readln after it too, as on a console.
    const char* lines[] = {"5\n", "abc\n", "7\n"};
    std::string input;
    std::vector<Trace> runs;
    runs.push_back(std::move(none));
    for (int l = 0; l < 3; ++l) {
        input += lines[l];
        runs.push_back(RunProgram(text, input, true));
        const Trace& before = runs[runs.size() - 2];
        const Trace& now = runs.back();
        for (std::size_t k = 0; k + 1 < before.StepCount(); ++k) {
            ASSERT_EQ(now.StepAt(k).site, before.StepAt(k).site) << k;
            ASSERT_EQ(now.ConsoleAfter(k), before.ConsoleAfter(k)) << k;
            ASSERT_EQ(now.Writes(k).size(), before.Writes(k).size()) << k;
            for (std::size_t w = 0; w < now.Writes(k).size(); ++w) {
                const Access& a = now.Writes(k)[w];
                const Access& b = before.Writes(k)[w];
                ASSERT_EQ(a.cell, b.cell) << k;
                if (a.cell == 5) { // s: the texts, kept apart by each run
                    ASSERT_EQ(StringOf(a.value), StringOf(b.value)) << k;
                } else {
                    ASSERT_EQ(a.value, b.value) << k;
                }
            }
        }
        EXPECT_EQ(now.outcome, l < 2 ? Outcome::WaitingInput : Outcome::Finished) << l;
        EXPECT_GT(now.StepCount(), before.StepCount());
    }
    EXPECT_TRUE(runs.back().Console().starts_with("5\nabc\n7\n"));
    EXPECT_TRUE(runs.back().Console().ends_with("abc7\n"));
    // On the command line's terms the end of the input stays an error.
    const Trace plain = RunProgram(text, "5\n", false);
    // readln alone waits for its Enter.
    EXPECT_EQ(RunProgram("begin\n  readln;\n  writeln(1);\nend.\n", "", true).outcome,
              Outcome::WaitingInput);
    EXPECT_EQ(plain.outcome, Outcome::RuntimeError);
}

} // namespace
} // namespace rowswap::pascal
