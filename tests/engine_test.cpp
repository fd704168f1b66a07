/*
 * Checks a step-by-step demonstration of a small array program, from its text helpers up to timed
 * runs. The engine tests build a FakeForm, click its Start, Next and Stop, and read back the
 * painted colours, captions and printed lines after each step. The run control tests build a
 * FakeSampleForm instead, where steps come from buttons or from ticks of a fake timer. Expected
 * numbers come from a second generator with the same seed, and the expected order of listing lines
 * is built here from the loops. Each test makes its own form, so no state passes from one test to
 * another.
 */
#include "fake_controls.h"
#include "text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <tuple>
#include <vector>

using namespace rowswap;

namespace {

// Joins the system colour number and the three channels in one text, so that a system colour and a
// plain colour with equal channels still differ, and a failed comparison prints something
// readable.
std::string Describe(TColor c) {
    return std::to_string(static_cast<int>(c.SystemColour())) + ":" + std::to_string(c.R()) + "," +
           std::to_string(c.G()) + "," + std::to_string(c.B());
}

// Everything the window shows that the engine drives, for comparing before and after.
template <typename Form> std::vector<std::string> Look(Form& f) {
    // Entries go in a fixed order, so two results can be compared position by position; an extra
    // printed line shows up as a difference in length.
    std::vector<std::string> out;
    for (int n = 1; n <= 30; ++n) {
        out.push_back(Describe(f.line(n).color) + "/" + Describe(f.line(n).fontColor));
    }
    // Taking three addresses at once works because FakeForm repaints one stored set of panels on
    // every call instead of returning copies. A form with plain panel members, such as
    // FakeSampleForm, does not fit this template.
    for (const FakePanel* p : {&f.z_i(), &f.z_j(), &f.z_k()}) {
        out.push_back(p->caption + "/" + Describe(p->color));
    }
    for (const auto& p : f.cells()) {
        out.push_back(p.caption + "/" + Describe(p.color));
    }
    out.insert(out.end(), f.mOut.lines.begin(), f.mOut.lines.end());
    return out;
}

// Returns the number of the yellow line, or 0 if there is none. It goes through all thirty lines
// even after a hit, so a second yellow line or a stray background also fails the calling test.
template <typename Form> int HighlightedLine(Form& f) {
    int found = 0;
    for (int n = 1; n <= 30; ++n) {
        if (f.line(n).color == clYellow) {
            EXPECT_EQ(found, 0) << "two lines highlighted";
            found = n;
        } else {
            EXPECT_EQ(f.line(n).color, clWhite) << "line " << n;
        }
    }
    return found;
}

using Row = std::array<int, 5>;
using Rows = std::array<Row, 3>;

// The fifteen numbers an identically seeded generator gives, row by row, as the sample draws them.
Rows Draw(MersenneRandom& random) {
    // Takes exactly fifteen draws from the caller's generator and leaves it advanced, so a second
    // call gives the numbers of the following run.
    Rows rows{};
    for (auto& row : rows) {
        for (int& v : row) {
            // Draw(10) gives 0 to 9, so the stored values run from 1 to 10.
            v = random.Draw(10) + 1;
        }
    }
    return rows;
}

// Values from 1 to 10 each take three places, so a row is 15 characters long; 10 followed by 7
// gives " 10  7".
std::string Printed(const Row& row) {
    std::string s;
    for (int v : row) {
        s += Format3d(v);
    }
    return s;
}

// The listing lines a complete run stands on, derived from the sample's loops.
std::vector<int> ExpectedTrace() {
    // A loop header is visited once more than its body, because the visit that leaves the loop is
    // a step too. The parts add up to 2 + 3*12 + 2 + 3*13 + 1 + 5*4 + 2 + 3*13 = 141 steps.
    std::vector<int> t{6, 7};
    for (int i = 1; i <= 3; ++i) {
        t.push_back(8);
        for (int j = 1; j <= 5; ++j) {
            t.insert(t.end(), {9, 8});
        }
        t.push_back(7);
    }
    t.insert(t.end(), {10, 11});
    for (int i = 1; i <= 3; ++i) {
        t.push_back(13);
        for (int j = 1; j <= 5; ++j) {
            t.insert(t.end(), {14, 13});
        }
        t.insert(t.end(), {15, 11});
    }
    t.push_back(17);
    for (int i = 1; i <= 5; ++i) {
        t.insert(t.end(), {19, 20, 21, 17});
    }
    t.insert(t.end(), {23, 24});
    for (int i = 1; i <= 3; ++i) {
        t.push_back(26);
        for (int j = 1; j <= 5; ++j) {
            t.insert(t.end(), {27, 26});
        }
        t.insert(t.end(), {28, 24});
    }
    return t;
}

class FixedRandom : public pascal::RandomSource {
public:
    explicit FixedRandom(std::vector<int> draws) : draws_(std::move(draws)) {}
    // The index wraps round, so a list of just 9 gives 9 on every draw. The requested range is
    // ignored, so the list must hold numbers that fit it, and it must not be empty because the
    // remainder is taken by its size.
    int Draw(int) override { return draws_[next_++ % draws_.size()]; }

private:
    std::vector<int> draws_;
    std::size_t next_ = 0;
};

} // namespace

// ---------------------------------------------------------------------------------------------
// Text and line sets

TEST(Text, Format3dRightAlignsInThreeAndNeverCuts) {
    EXPECT_EQ(Format3d(7), "  7");
    EXPECT_EQ(Format3d(10), " 10");
    EXPECT_EQ(Format3d(-5), " -5");
    // Three is a minimum width: a longer number keeps all its digits and pushes the rest of the
    // line to the right.
    EXPECT_EQ(Format3d(1234), "1234");
    EXPECT_EQ(IntToStr(10), "10");
    // The smallest int is written as a subtraction because 2147483648 does not fit in a 32-bit int
    // before the minus sign is applied.
    EXPECT_EQ(IntToStr(-2147483647 - 1), "-2147483648");
}

TEST(LineSets, MembersAreZeroTo255Only) {
    // Both ends of the range are members on purpose. A lookup cut down to eight bits would take
    // 256 for 0 and -1 for 255, and so wrongly find them.
    const LineSet s{0, 4, 255, 256, 300, -1};
    EXPECT_TRUE(s.Contains(0));
    EXPECT_TRUE(s.Contains(4));
    EXPECT_TRUE(s.Contains(255));
    EXPECT_FALSE(s.Contains(256));
    EXPECT_FALSE(s.Contains(300));
    EXPECT_FALSE(s.Contains(-1));
    EXPECT_FALSE(s.Contains(5));
    EXPECT_TRUE(blocks::kNone.Empty());
}

TEST(Listing, HasThirtyLinesWithTheirTrailingBlanksAndCyrillic) {
    ASSERT_EQ(kListing.size(), 30u);
    EXPECT_EQ(kListing[1], "var ");
    EXPECT_EQ(kListing[15], "  end;    ");
    EXPECT_EQ(kListing[28], "  end;  ");
    EXPECT_EQ(kListing[9], "  writeln('Исходный массив:');");
    EXPECT_EQ(kListing[29], "end.");
}

TEST(Random, DrawsAreUniformOverTheRangeAndReproducible) {
    // Two generators with one seed are drawn in step, which checks that a seed fixes the whole
    // sequence; the other tests rely on this to predict the engine's numbers.
    MersenneRandom a(42), b(42);
    std::array<int, 10> seen{};
    for (int k = 0; k < 10000; ++k) {
        const int v = a.Draw(10);
        ASSERT_EQ(v, b.Draw(10));
        // The range checks must stop the test, not just report, because v is used as an index into
        // seen right after them.
        ASSERT_GE(v, 0);
        ASSERT_LE(v, 9);
        ++seen[static_cast<std::size_t>(v)];
    }
    for (int count : seen) {
        // The spread of such a count is about 30, the square root of 10000 * 0.1 * 0.9, so a
        // margin of 150 is five times that.
        EXPECT_GT(count, 850); // 1000 expected for each value
        EXPECT_LT(count, 1150);
    }
}

// ---------------------------------------------------------------------------------------------
// Marking operations

class HighlightLineTest : public testing::TestWithParam<std::pair<int, int>> {};

TEST_P(HighlightLineTest, HighlightsOnlyLinesInsideTheListing) {
    FakeForm f;
    f.demo.HighlightLine(5); // something to remove first
    const auto [n, expected] = GetParam();
    f.demo.HighlightLine(n);
    EXPECT_EQ(HighlightedLine(f), expected);
}

// Each pair is the number passed in and the line expected to be yellow, with 0 for none. The
// values sit on both sides of each end of the listing.
INSTANTIATE_TEST_SUITE_P(Lines, HighlightLineTest,
                         testing::Values(std::pair{0, 0}, std::pair{31, 0}, std::pair{-1, 0},
                                         std::pair{1000, 0}, std::pair{1, 1}, std::pair{30, 30},
                                         std::pair{14, 14}));

TEST(Marking, BlockColoursEveryLineAndInnerBlockOnlyItsOwn) {
    FakeForm f;
    f.demo.SetBlockLines(blocks::kFill);
    f.demo.SetInnerBlockLines(blocks::kFillInner);
    EXPECT_EQ(f.line(7).fontColor, clBlue);
    EXPECT_EQ(f.line(8).fontColor, kInnerBlockColour);
    EXPECT_EQ(f.line(9).fontColor, kInnerBlockColour);
    EXPECT_EQ(f.line(10).fontColor, clBlack);

    // The block operation always sets every line, so the inner colour goes again.
    f.demo.SetBlockLines(blocks::kFill);
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(f.line(n).fontColor, (n >= 7 && n <= 9) ? clBlue : clBlack) << n;
    }
    // An empty set is the way to take the emphasis off, since every line not in the set is turned
    // black.
    f.demo.SetBlockLines(blocks::kNone);
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(f.line(n).fontColor, clBlack) << n;
    }
}

TEST(Marking, SetMarkKnowsThreeModesAndIgnoresOthers) {
    FakeForm f;
    const std::vector<std::pair<int, TColor>> cases = {
        {-1, kReadColour}, {0, clInfoBk}, {1, clYellow}};
    for (auto [mode, colour] : cases) {
        f.demo.SetMark(Var::T, mode);
        EXPECT_EQ(f.z_k().color, colour) << "mode " << mode;
    }
    for (int mode : {2, -2, 100}) {
        // The panel is marked as read first, so an unknown mode that fell through to idle or
        // written would change the colour and be noticed.
        f.demo.MarkRead(Var::T);
        f.demo.SetMark(Var::T, mode);
        EXPECT_EQ(f.z_k().color, kReadColour) << "mode " << mode;
    }
    f.demo.MarkRead(Var::T);
    EXPECT_EQ(f.z_k().color, kReadColour);
    f.demo.MarkWritten(Var::T);
    EXPECT_EQ(f.z_k().color, clYellow);
    f.demo.MarkIdle(Var::T);
    EXPECT_EQ(f.z_k().color, clInfoBk);
    // Only t was marked.
    EXPECT_EQ(f.z_i().color, clInfoBk);
    EXPECT_EQ(f.z_j().color, clInfoBk);
}

TEST(Marking, ShowValueMarksOnlyWhenAsked) {
    FakeForm f;
    // Starts from the read colour, because from idle a call that wrongly cleared the mark could
    // not be told from one that left it alone.
    f.demo.MarkRead(Var::I);
    f.demo.ShowValue(Var::I, "?!", false);
    EXPECT_EQ(f.z_i().caption, "?!");
    EXPECT_EQ(f.z_i().color, kReadColour);
    f.demo.ShowValue(Var::I, "7", true);
    EXPECT_EQ(f.z_i().caption, "7");
    EXPECT_EQ(f.z_i().color, clYellow);
}

TEST(Marking, SetIAndSetJStoreShowAndMarkWritten) {
    FakeForm f;
    f.demo.SetI(4);
    // A value no loop would reach is stored and shown as it is; the setter applies no range.
    f.demo.SetJ(-12);
    EXPECT_EQ(f.demo.x_i, 4);
    EXPECT_EQ(f.demo.x_j, -12);
    EXPECT_EQ(f.z_i().caption, "4");
    EXPECT_EQ(f.z_j().caption, "-12");
    EXPECT_EQ(f.z_i().color, clYellow);
    EXPECT_EQ(f.z_j().color, clYellow);
}

TEST(Marking, MarkCellMarksOnlyTheCellInsideTheGrid) {
    // Pairs are row and column in a grid of 3 by 5, each just outside one edge except the last,
    // which is outside two. Without a check on the column, (1,6) counted row by row would land on
    // the first cell of row 2.
    const std::vector<std::pair<int, int>> outside = {{0, 3}, {4, 1}, {1, 0}, {1, 6}, {-1, -1}};
    for (auto [r, c] : outside) {
        // A new form for each pair keeps a cell marked by one bad position from being blamed on
        // the next.
        FakeForm f;
        f.demo.MarkCell(r, c, ValueMark::Written);
        for (const auto& cell : f.cells()) {
            EXPECT_EQ(cell.color, clInfoBk) << r << "," << c;
        }
    }
    FakeForm f;
    f.demo.MarkCellRead(2, 3);
    for (int r = 1; r <= Grid<int>::kRows; ++r) {
        for (int c = 1; c <= Grid<int>::kCols; ++c) {
            EXPECT_EQ(f.cell(r, c).color, (r == 2 && c == 3) ? kReadColour : clInfoBk);
        }
    }
    f.demo.ClearCellMarks();
    EXPECT_EQ(f.cell(2, 3).color, clInfoBk);
}

TEST(Marking, SetCellStoresShowsAndMarks) {
    FakeForm f;
    // The last argument governs only the mark: with false the number still reaches both the array
    // and the panel, while the colour stays idle.
    f.demo.SetCell(10, 3, 5, false);
    EXPECT_EQ(f.demo.A(3, 5), 10);
    EXPECT_EQ(f.cell(3, 5).caption, "10");
    EXPECT_EQ(f.cell(3, 5).color, clInfoBk);
    f.demo.SetCell(1, 1, 1, true);
    EXPECT_EQ(f.cell(1, 1).caption, "1");
    EXPECT_EQ(f.cell(1, 1).color, clYellow);
}

// ---------------------------------------------------------------------------------------------
// Start-up and the step engine

TEST(StartUp, IdleRowEmphasisAndNoHighlight) {
    FakeForm f;
    EXPECT_EQ(HighlightedLine(f), 0);
    // This blue emphasis belongs to the idle look at start-up. Start and Stop each leave all the
    // lines black, so it does not come back after a run.
    const LineSet emphasis{4, 7, 8, 9, 17, 18, 19, 20, 21, 22};
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(f.line(n).fontColor, emphasis.Contains(n) ? clBlue : clBlack) << n;
    }
    EXPECT_EQ(f.demo.GetNextStep(), 0);
    EXPECT_TRUE(f.mOut.lines.empty());
    EXPECT_EQ(f.demo.x_i, 0);
    EXPECT_EQ(f.demo.A(2, 2), 0);
}

TEST(StepEngine, FirstFourSteps) {
    FakeForm f(7);
    MersenneRandom same(7);
    // Predicts the number for A[1,1]. It matches only if the engine draws nothing during start-up
    // or in its first three steps.
    const int first = same.Draw(10) + 1;

    f.demo.bbStartClick();
    EXPECT_EQ(HighlightedLine(f), 6);
    EXPECT_TRUE(f.mOut.lines.empty());
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(f.line(n).fontColor, clBlack) << n;
    }

    f.demo.bbNextClick();
    EXPECT_EQ(HighlightedLine(f), 7);
    for (int n = 1; n <= 30; ++n) {
        EXPECT_EQ(f.line(n).fontColor, (n >= 7 && n <= 9) ? clBlue : clBlack) << n;
    }
    EXPECT_EQ(f.z_i().caption, "1");
    EXPECT_EQ(f.z_i().color, clYellow);

    f.demo.bbNextClick();
    EXPECT_EQ(HighlightedLine(f), 8);
    EXPECT_EQ(f.line(7).fontColor, clBlue);
    EXPECT_EQ(f.line(8).fontColor, kInnerBlockColour);
    EXPECT_EQ(f.line(9).fontColor, kInnerBlockColour);
    EXPECT_EQ(f.z_i().color, clInfoBk);
    EXPECT_EQ(f.z_j().caption, "1");
    EXPECT_EQ(f.z_j().color, clYellow);

    f.demo.bbNextClick();
    EXPECT_EQ(HighlightedLine(f), 9);
    EXPECT_EQ(f.z_i().color, clInfoBk);
    EXPECT_EQ(f.z_j().color, clInfoBk);
    EXPECT_EQ(f.cell(1, 1).caption, std::to_string(first));
    EXPECT_EQ(f.cell(1, 1).color, clYellow);
    EXPECT_EQ(f.demo.A(1, 1), first);
    // The neighbouring cell still shows the placeholder, so numbers are drawn one per step and not
    // all at once.
    EXPECT_EQ(f.cell(1, 2).caption, "?!");
}

TEST(StepEngine, CompleteRunWalksTheSampleAndPrintsBothArrays) {
    FakeForm f(2024);
    MersenneRandom same(2024);
    const Rows filled = Draw(same);

    const std::vector<int> trace = ExpectedTrace();
    // The loop below is written for this length, so a change to ExpectedTrace has to stop the test
    // here.
    ASSERT_EQ(trace.size(), 141u);
    std::vector<int> seen;
    f.demo.bbStartClick();
    seen.push_back(HighlightedLine(f));
    // Counting starts at 1 because Start has already made the first call; 140 clicks on Next
    // complete the 141 steps.
    for (int k = 1; k < 141; ++k) {
        f.demo.bbNextClick();
        seen.push_back(HighlightedLine(f));
        ASSERT_NE(f.demo.GetNextStep(), 0) << "ended early at call " << k + 1;
    }
    EXPECT_EQ(seen, trace);
    // The last line is lit but the run is not over: the engine waits in its end state, and one
    // more call is needed to clear the display and print the closing line.
    EXPECT_EQ(f.demo.GetNextStep(), states::kEnd);
    EXPECT_FALSE(f.demo.LastStep().ended);

    f.demo.bbNextClick(); // the 142nd call ends the run
    EXPECT_EQ(f.demo.GetNextStep(), 0);
    EXPECT_TRUE(f.demo.LastStep().ended);

    // clang-format off
    const std::vector<std::string> expected = {
        "Исходный массив:", Printed(filled[0]), Printed(filled[1]), Printed(filled[2]),
        "Новый массив:",    Printed(filled[2]), Printed(filled[1]), Printed(filled[0]),
        "",
        "Программа закончена...",
    };
    // clang-format on
    EXPECT_EQ(f.mOut.lines, expected);
    // Entries 1 to 3 are the rows under the first heading, each five numbers of three places.
    for (int r = 0; r < 3; ++r) {
        EXPECT_EQ(f.mOut.lines[static_cast<std::size_t>(1 + r)].size(), 15u);
    }
    // The array itself is swapped and kept, while every panel shows the placeholder again.
    for (int c = 1; c <= Grid<int>::kCols; ++c) {
        EXPECT_EQ(f.demo.A(1, c), filled[2][static_cast<std::size_t>(c - 1)]);
        EXPECT_EQ(f.demo.A(3, c), filled[0][static_cast<std::size_t>(c - 1)]);
    }
    for (const auto& cell : f.cells()) {
        EXPECT_EQ(cell.caption, "?!");
    }
    // Both variables keep the value that left the last print loops, one past the limits 3 and 5.
    EXPECT_EQ(f.demo.x_i, 4);
    EXPECT_EQ(f.demo.x_j, 6);
}

TEST(StepEngine, LoopHeadersShowTheValueThatLeavesTheLoop) {
    FakeForm f;
    f.demo.bbStartClick();
    // Walk to the step on line 7 that raises i from 3 to 4 and check where each loop test leads.
    std::vector<std::tuple<int, int, int>> exits; // (line, shown value, next state)
    for (int k = 0; k < 141; ++k) {
        const int line = HighlightedLine(f);
        const int next = f.demo.GetNextStep();
        if (line == 7 || line == 8 || line == 17) {
            // Each entry pairs what a header step shows with the state it leads to, read before
            // the click that moves on. The caption is sure to be a number here because the header
            // step has just written it; the placeholder would make stoi throw.
            exits.emplace_back(line, std::stoi(line == 8 ? f.z_j().caption : f.z_i().caption),
                               next);
        }
        f.demo.bbNextClick();
    }
    auto has = [&](int line, int value, int next) {
        return std::find(exits.begin(), exits.end(), std::tuple{line, value, next}) != exits.end();
    };
    EXPECT_TRUE(has(7, 3, 7));    // i raised from 2 to 3: fill the third row
    EXPECT_TRUE(has(7, 4, 28));   // i raised to 4: the fill loop is done
    EXPECT_TRUE(has(8, 6, 20));   // j raised to 6: the inner loop is done
    EXPECT_TRUE(has(17, 6, 100)); // the swap loop leaves at 6
    // Makes sure that 4 is never sent back into the loop body as well, which would fill a fourth
    // row.
    EXPECT_FALSE(has(7, 4, 7));
}

TEST(StepEngine, SwapStepsMarkWhatIsReadAndWritten) {
    FakeForm f(5);
    f.demo.bbStartClick();
    RunUntil(f.demo, states::kSwapSave);
    // Swap column 1: line 19 reads A[1,1] into t.
    const int top = f.demo.A(1, 1);
    const int bottom = f.demo.A(3, 1);
    f.demo.bbNextClick();
    EXPECT_EQ(HighlightedLine(f), 19);
    EXPECT_EQ(f.cell(1, 1).color, kReadColour);
    EXPECT_EQ(f.z_k().caption, std::to_string(top));
    EXPECT_EQ(f.z_k().color, clYellow);
    EXPECT_EQ(f.z_i().color, clInfoBk);

    f.demo.bbNextClick(); // line 20: A[1,i] := A[3,i]
    EXPECT_EQ(HighlightedLine(f), 20);
    EXPECT_EQ(f.cell(1, 1).color, clYellow);
    EXPECT_EQ(f.cell(1, 1).caption, std::to_string(bottom));
    EXPECT_EQ(f.cell(3, 1).color, kReadColour);
    EXPECT_EQ(f.z_k().color, clInfoBk);

    f.demo.bbNextClick(); // line 21: A[3,i] := t
    EXPECT_EQ(HighlightedLine(f), 21);
    EXPECT_EQ(f.cell(3, 1).color, clYellow);
    EXPECT_EQ(f.cell(3, 1).caption, std::to_string(top));
    EXPECT_EQ(f.cell(1, 1).color, clInfoBk);
    EXPECT_EQ(f.z_k().color, kReadColour);
    EXPECT_EQ(f.demo.A(3, 1), top);
    EXPECT_EQ(f.demo.A(1, 1), bottom);

    f.demo.bbNextClick(); // line 17: i := 2
    EXPECT_EQ(HighlightedLine(f), 17);
    EXPECT_EQ(f.z_k().color, clInfoBk);
    EXPECT_EQ(f.z_i().caption, "2");
    // The header touches only i, so the marks left by the three assignments must all be gone
    // before the next column.
    for (const auto& cell : f.cells()) {
        EXPECT_EQ(cell.color, clInfoBk);
    }
}

TEST(StepEngine, PrintStepMarksTheCellReadAndWritesItOnTheLastLine) {
    // Every draw gives 9 and so every cell holds 10, which makes the printed text known without a
    // seed.
    FixedRandom ten({9});
    FakeForm f(ten);
    Demonstration& demo = f.demo;
    demo.bbStartClick();
    RunUntil(demo, states::kFirstWrite);
    // The heading leaves an empty line behind it, and the write steps append to that line instead
    // of adding one for each number.
    EXPECT_EQ(f.mOut.lines, (std::vector<std::string>{"Исходный массив:", ""}));
    demo.bbNextClick();
    demo.bbNextClick(); // line 13, j := 2
    demo.bbNextClick(); // line 14 again
    EXPECT_EQ(f.cell(1, 2).color, kReadColour);
    EXPECT_EQ(f.mOut.lines.back(), " 10 10");
    EXPECT_EQ(demo.A(2, 4), 10);
}

TEST(StepEngine, UnknownStateDoesNothingAtAll) {
    for (int state : {-1, 1, 6, 199, 201, 1000}) {
        FakeForm f;
        f.demo.bbStartClick();
        f.demo.bbNextClick();
        const auto before = Look(f);
        const SampleLook look = f.demo.Look();
        // Clicks cannot bring the engine to these numbers, so the probe saves its state, changes
        // the next step and restores it.
        DemonstrationProbe::SetNextStep(f.demo, state);
        f.demo.DoStep();
        EXPECT_EQ(Look(f), before) << state;
        EXPECT_EQ(f.demo.Look(), look) << state;
        // The number stays as it was, so the engine does not fall back to idle or jump to a valid
        // step by itself.
        EXPECT_EQ(f.demo.GetNextStep(), state);
    }
}

TEST(StepEngine, CallingAgainAfterTheEndBeginsANewRun) {
    FakeForm f;
    f.demo.bbStartClick();
    // The first 140 clicks finish the steps after Start and the last one ends the run, which puts
    // the next step back to 0.
    for (int k = 0; k < 141; ++k) {
        f.demo.bbNextClick();
    }
    ASSERT_EQ(f.mOut.lines.back(), "Программа закончена...");
    f.demo.DoStep();
    EXPECT_EQ(HighlightedLine(f), 6);
    EXPECT_TRUE(f.mOut.lines.empty());
    EXPECT_EQ(f.demo.GetNextStep(), states::kFillRows);
}

TEST(StepEngine, SuccessiveRunsContinueTheSameRandomSequence) {
    FakeForm f(99);
    MersenneRandom same(99);
    const Rows first = Draw(same);
    const Rows second = Draw(same);
    // The second run must get draws 16 to 30, so neither Stop nor a new Start may reseed the
    // generator.
    for (const Rows& expected : {first, second}) {
        f.demo.bbStartClick();
        // The heading comes after the fill and before the swap, so at this point the array still
        // holds the numbers in the order they were drawn.
        RunUntil(f.demo, states::kFirstHeading);
        for (int r = 1; r <= Grid<int>::kRows; ++r) {
            for (int c = 1; c <= Grid<int>::kCols; ++c) {
                EXPECT_EQ(
                    f.demo.A(r, c),
                    expected[static_cast<std::size_t>(r - 1)][static_cast<std::size_t>(c - 1)]);
            }
        }
        f.demo.bbStopClick();
    }
}

// ---------------------------------------------------------------------------------------------
// Run control

struct ButtonRowCase {
    // Also used as the name of the generated test, so it may hold only letters and digits and must
    // be unique in the table.
    const char* name;
    std::vector<char> clicks; // S start, N next, X stop, A auto, P pause, T tick, E run to the end
    std::array<bool, 5> row;  // Start, Next, Stop, Auto, Pause
    // This flag and the next one agree in each row of the table: the timer is on exactly while the
    // run goes by itself.
    bool autoOn;
    bool timerOn;
};

// GoogleTest finds this by the type of its argument and prints the case name on a failure instead
// of the raw bytes, so it has to stay in the namespace of ButtonRowCase.
void PrintTo(const ButtonRowCase& c, std::ostream* os) {
    *os << c.name;
}

class ButtonRowTest : public testing::TestWithParam<ButtonRowCase> {};

TEST_P(ButtonRowTest, LeavesTheRowThatFitsTheSituation) {
    const ButtonRowCase& c = GetParam();
    MersenneRandom random(1);
    FakeSampleForm f(random);
    for (char click : c.clicks) {
        switch (click) {
        case 'S':
            f.control.Start();
            break;
        case 'N':
            f.control.Next();
            break;
        case 'X':
            f.control.Stop();
            break;
        case 'A':
            f.control.Auto();
            break;
        case 'P':
            f.control.Pause();
            break;
        case 'T':
            // A tick while the timer is off does nothing and returns false, so a table row that
            // asks for one fails here.
            ASSERT_TRUE(f.Tick());
            break;
        case 'E':
            // Serves both kinds of run: a tick moves a timed run on, and when none comes because
            // the timer is off, Next is clicked instead.
            while (f.control.Step() != 0) {
                if (!f.Tick()) {
                    f.control.Next();
                }
            }
            break;
        }
    }
    const std::array<bool, 5> row = ButtonRow(f);
    EXPECT_EQ(row, c.row);
    EXPECT_EQ(f.control.IsAuto(), c.autoOn);
    EXPECT_EQ(f.Timer1.Enabled(), c.timerOn);
    // Searches the clicks for A or P. The range of the literal includes its closing zero
    // character, which matches none of the click codes.
    if (std::find_first_of(c.clicks.begin(), c.clicks.end(), std::begin("AP"), std::end("AP")) ==
        c.clicks.end()) {
        EXPECT_EQ(f.Timer1.starts, 0) << "a run stepped by hand never arms the timer";
    }
}

// Start and Auto are open only when no run is going, Next only in a run stepped by hand, Stop and
// Pause in any run. Pause works as a switch: after a start by hand the first click turns the timer
// on and the second turns it off. A stopped or finished run gives the same row as start-up.
INSTANTIATE_TEST_SUITE_P(
    Table, ButtonRowTest,
    testing::Values(
        ButtonRowCase{"StartUp", {}, {true, false, false, true, false}, false, false},
        ButtonRowCase{"Start", {'S'}, {false, true, true, false, true}, false, false},
        ButtonRowCase{"StartNext", {'S', 'N', 'N'}, {false, true, true, false, true}, false, false},
        ButtonRowCase{"Auto", {'A'}, {false, false, true, false, true}, true, true},
        ButtonRowCase{"AutoTicks", {'A', 'T', 'T'}, {false, false, true, false, true}, true, true},
        ButtonRowCase{"AutoPause", {'A', 'T', 'P'}, {false, true, true, false, true}, false, false},
        ButtonRowCase{"StartPause", {'S', 'P'}, {false, false, true, false, true}, true, true},
        ButtonRowCase{
            "StartPausePause", {'S', 'P', 'P'}, {false, true, true, false, true}, false, false},
        ButtonRowCase{
            "StartStop", {'S', 'N', 'X'}, {true, false, false, true, false}, false, false},
        ButtonRowCase{"AutoStop", {'A', 'T', 'X'}, {true, false, false, true, false}, false, false},
        ButtonRowCase{"StartToEnd", {'S', 'E'}, {true, false, false, true, false}, false, false},
        ButtonRowCase{"AutoToEnd", {'A', 'E'}, {true, false, false, true, false}, false, false},
        ButtonRowCase{
            "StopThenStart", {'A', 'X', 'S'}, {false, true, true, false, true}, false, false}),
    [](const testing::TestParamInfo<ButtonRowCase>& info) { return info.param.name; });

TEST(RunControl, AutoShowsTheFirstStepAtOnceAndEndsAfter141Ticks) {
    MersenneRandom random(3);
    FakeSampleForm f(random);
    f.control.Auto();
    EXPECT_EQ(HighlightedLine(f), 6);
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_EQ(f.Timer1.starts, 1) << "the second switch-on must not restart the countdown";

    int ticks = 0;
    // Tick returns false once the timer is off, so the loop ends by itself when the run is over.
    while (f.Tick()) {
        ++ticks;
        if (f.control.Step() != 0) {
            // Each timed step disarms the timer and re-arms it at its end.
            EXPECT_TRUE(f.Timer1.Enabled());
            // The count starts at 1 from Auto itself, so after the first tick it is 2. The last
            // tick is left out of this check because it ends the run and does not arm the timer
            // again.
            EXPECT_EQ(f.Timer1.starts, ticks + 1);
        }
        // Keeps the loop from running forever if the timer were never switched off at the end.
        ASSERT_LE(ticks, 141);
    }
    // Auto shows step 1 and ticks 1 to 140 show the others; tick 141 ends the run.
    EXPECT_EQ(ticks, 141);
    EXPECT_FALSE(f.control.IsAuto());
    EXPECT_EQ(f.mOut.lines.back(), "Программа закончена...");
    // Two headings, six rows, one empty line and the closing line make ten.
    EXPECT_EQ(f.mOut.lines.size(), 10u);
}

TEST(RunControl, PauseSwitchesBetweenTimerAndHand) {
    MersenneRandom random(1);
    FakeSampleForm f(random);
    f.control.Start();
    f.control.Pause();
    // Running by itself, but the next step comes only with the tick, not at once.
    EXPECT_EQ(f.control.Step(), 1);
    EXPECT_EQ(HighlightedLine(f), 6);
    EXPECT_TRUE(f.Timer1.Enabled());
    ASSERT_TRUE(f.Tick());
    EXPECT_EQ(HighlightedLine(f), 7);
    EXPECT_TRUE(f.Timer1.Enabled());

    f.control.Pause();
    EXPECT_FALSE(f.Timer1.Enabled());
    EXPECT_FALSE(f.Tick());
    EXPECT_EQ(HighlightedLine(f), 7);
    f.control.Next();
    EXPECT_EQ(HighlightedLine(f), 8);
    EXPECT_FALSE(f.Timer1.Enabled());
}

TEST(RunControl, StopHalfWayResetsTheDisplayButKeepsPrintAndValues) {
    FakeForm f(11);
    f.demo.bbStartClick();
    // Stops after A[1,1] has been saved in t and before it is overwritten, so the array and the
    // saved value are both worth checking after Stop.
    RunUntil(f.demo, states::kSwapMove); // in the middle of the swap of column 1
    const std::vector<std::string> printed = f.mOut.lines;
    const int a11 = f.demo.A(1, 1);
    const int xk = f.demo.x_k;
    f.demo.bbStopClick();

    EXPECT_EQ(HighlightedLine(f), 0);
    for (int n = 1; n <= 30; ++n) {
        // Stop leaves the lines black and does not bring back the blue emphasis of start-up.
        EXPECT_EQ(f.line(n).fontColor, clBlack) << n;
    }
    for (const FakePanel* p : {&f.z_i(), &f.z_j(), &f.z_k()}) {
        EXPECT_EQ(p->caption, "?!");
        EXPECT_EQ(p->color, clInfoBk);
    }
    for (const auto& cell : f.cells()) {
        EXPECT_EQ(cell.caption, "?!");
        EXPECT_EQ(cell.color, clInfoBk);
    }
    // The closing line is added after whatever was printed so far; Stop does not clear the screen,
    // which happens only when the next run starts.
    std::vector<std::string> expected = printed;
    expected.push_back("Программа закончена...");
    EXPECT_EQ(f.mOut.lines, expected);
    EXPECT_EQ(f.demo.A(1, 1), a11);
    // The variable itself stays at column 1 while its panel already shows the placeholder: Stop
    // resets what is displayed, not the values behind it.
    EXPECT_EQ(f.demo.x_i, 1);
    EXPECT_EQ(f.demo.x_k, xk);
    EXPECT_EQ(f.demo.GetNextStep(), 0);
}

TEST(RunControl, StopDuringFillLeavesTheDrawnNumbersInA) {
    MersenneRandom random(8);
    FakeSampleForm f(random);
    MersenneRandom same(8);
    const int first = same.Draw(10) + 1;
    f.control.Auto();
    // Auto has already done the first step. Of these four ticks only the third draws a number, so
    // a single draw from the twin generator is enough to predict A[1,1].
    for (int k = 0; k < 4; ++k) {
        f.Tick(); // states 5, 7, 10 (draws A[1,1]), 18
    }
    f.control.Stop();
    EXPECT_FALSE(f.Timer1.Enabled());
    EXPECT_FALSE(f.Tick());
    EXPECT_EQ(f.run.demo().A(1, 1), first);
    EXPECT_EQ(f.cell(1, 1).caption, "?!");
    // Nothing is printed during the fill, so the closing line stands alone.
    EXPECT_EQ(f.mOut.lines, (std::vector<std::string>{"Программа закончена..."}));
}
