// The sample's own text run by the interpreter against the hand-laid step engine: with the same
// numbers drawn, every step shows the same line, values, screen, loop colours and marks, and
// the step table's meaning of each step names the interpreter's line and loop event.
#include "fake_controls.h"
#include "program.h"
#include "trace.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rowswap;

namespace {

// Hands out the same fixed numbers to whichever engine asks.
class Replay : public pascal::RandomSource {
public:
    explicit Replay(std::uint64_t seed) {
        MersenneRandom source(seed);
        for (int k = 0; k < 15; ++k) {
            numbers_.push_back(source.Draw(10));
        }
    }
    int Draw(int n) override { return Next(n); }

private:
    int Next(int range) {
        EXPECT_EQ(range, 10);
        return numbers_.at(next_++);
    }
    std::vector<int> numbers_;
    std::size_t next_ = 0;
};

std::string SampleText() {
    std::string text;
    for (std::string_view line : kListing) {
        text += line;
        text += '\n';
    }
    return text;
}

std::vector<std::string> ScreenLines(std::string_view console) {
    std::vector<std::string> lines;
    if (console.empty()) {
        return lines;
    }
    std::size_t start = 0;
    while (true) {
        const std::size_t end = console.find('\n', start);
        lines.emplace_back(
            console.substr(start, end == std::string_view::npos ? end : end - start));
        if (end == std::string_view::npos) {
            return lines;
        }
        start = end + 1;
    }
}

// The general rule for loop colours: the outermost loop around the step in the block colour,
// the innermost (when there are two or more) in the inner-block colour.
std::vector<TColor> LoopColours(const pascal::Program& p, const pascal::StepSite& site) {
    std::vector<TColor> colours(p.lines.size(), clBlack);
    std::vector<int> chain;
    for (int l = site.loop; l >= 0; l = p.loops[l].parent) {
        chain.push_back(l);
    }
    if (!chain.empty()) {
        const pascal::Loop& outer = p.loops[chain.back()];
        for (int n = outer.firstLine; n <= outer.lastLine; ++n) {
            colours[n - 1] = clBlue;
        }
    }
    if (chain.size() >= 2) {
        const pascal::Loop& inner = p.loops[chain.front()];
        for (int n = inner.firstLine; n <= inner.lastLine; ++n) {
            colours[n - 1] = kInnerBlockColour;
        }
    }
    return colours;
}

std::string Caption(const pascal::Memory& m, std::uint32_t cell) {
    if (m.states[cell] == pascal::CellState::Unset) {
        return rowswap::words::kUndefined;
    }
    return std::to_string(m.values[cell].AsInteger());
}

// The general rule for marks: written cells yellow, cells only read in the read colour.
TColor Mark(const pascal::Trace& t, std::size_t k, std::uint32_t cell) {
    for (const pascal::Access& a : t.Writes(k)) {
        if (a.cell == cell) {
            return clYellow;
        }
    }
    for (const pascal::Access& a : t.Reads(k)) {
        if (a.cell == cell) {
            return kReadColour;
        }
    }
    return clInfoBk;
}

} // namespace

class SampleOracle : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(SampleOracle, InterpreterShowsEveryStepAsTheStepEngine) {
    Replay forEngine(GetParam()), forInterpreter(GetParam());
    FakeForm f(forEngine);
    pascal::CompileResult compiled = pascal::Compile(SampleText());
    ASSERT_TRUE(compiled.ok) << compiled.error.message;
    const pascal::Program& p = compiled.program;
    const pascal::Trace trace = pascal::Run(p, "", forInterpreter);
    ASSERT_EQ(trace.outcome, pascal::Outcome::Finished);
    ASSERT_EQ(trace.StepCount(), 141u);

    const std::uint32_t i = p.variables[p.FindVariable("i")].firstCell;
    const std::uint32_t j = p.variables[p.FindVariable("j")].firstCell;
    const std::uint32_t t = p.variables[p.FindVariable("t")].firstCell;
    const std::uint32_t a = p.variables[p.FindVariable("A")].firstCell;
    pascal::Memory memory;
    std::vector<std::size_t> staleJ; // steps where the table leaves j marked and the rule does not
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        SCOPED_TRACE("step " + std::to_string(k + 1));
        if (k == 0) {
            f.demo.bbStartClick();
        } else {
            f.demo.bbNextClick();
        }
        const pascal::StepSite& site = p.sites[trace.StepAt(k).site];
        for (int n = 1; n <= 30; ++n) {
            EXPECT_EQ(f.line(n).color == clYellow, n == site.range.line) << "line " << n;
        }
        // The step table's meaning: the line, and the loop begun or left as the interpreter's
        // loop events say.
        const StepMeaning& meaning = f.demo.LastStep();
        EXPECT_EQ(meaning.line, site.range.line);
        EXPECT_FALSE(meaning.ended);
        const pascal::LoopEvent loop = trace.StepAt(k).loop;
        EXPECT_EQ(meaning.loop, loop == pascal::LoopEvent::Enter   ? StepMeaning::Loop::Begins
                                : loop == pascal::LoopEvent::Leave ? StepMeaning::Loop::Exits
                                                                   : StepMeaning::Loop::None);
        const std::vector<TColor> colours = LoopColours(p, site);
        for (int n = 1; n <= 30; ++n) {
            EXPECT_EQ(f.line(n).fontColor, colours[n - 1]) << "line " << n;
        }
        trace.MemoryAfter(k, memory);
        EXPECT_EQ(f.z_i().caption, Caption(memory, i));
        EXPECT_EQ(f.z_j().caption, Caption(memory, j));
        EXPECT_EQ(f.z_k().caption, Caption(memory, t));
        EXPECT_EQ(f.z_i().color, Mark(trace, k, i));
        EXPECT_EQ(f.z_k().color, Mark(trace, k, t));
        if (f.z_j().color != Mark(trace, k, j)) {
            staleJ.push_back(k);
        }
        for (int r = 1; r <= 3; ++r) {
            for (int c = 1; c <= 5; ++c) {
                const auto cell = a + static_cast<std::uint32_t>((r - 1) * 5 + (c - 1));
                EXPECT_EQ(f.cell(r, c).caption, Caption(memory, cell)) << r << "," << c;
                EXPECT_EQ(f.cell(r, c).color, Mark(trace, k, cell)) << r << "," << c;
            }
        }
        EXPECT_EQ(f.mOut.lines, ScreenLines(trace.ConsoleAfter(k)));
    }
    // After its last step the engine ends the run; the interpreter has nothing more to do.
    f.demo.bbNextClick();
    EXPECT_TRUE(f.demo.LastStep().ended);

    // The one difference: when the loop over i moves on (line 7), the table leaves j marked
    // written from the inner loop's last visit; the general rule marks only what the step
    // wrote. That happens on the three later visits of line 7: steps 14, 26 and 38.
    EXPECT_EQ(staleJ, (std::vector<std::size_t>{13, 25, 37}));
    for (std::size_t k : staleJ) {
        EXPECT_EQ(p.sites[trace.StepAt(k).site].range.line, 7);
    }
}

INSTANTIATE_TEST_SUITE_P(Draws, SampleOracle, ::testing::Values(1u, 2u, 77u, 2024u));
