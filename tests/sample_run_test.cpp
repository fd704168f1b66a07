// Going back and jumping through a run, on in-memory controls.
#include "fake_controls.h"
#include "vocabulary.h"

#include <gtest/gtest.h>

#include <vector>

using namespace rowswap;

namespace {

// Counts the numbers it hands out, so that a test sees when a step draws afresh.
class CountingRandom : public pascal::RandomSource {
public:
    explicit CountingRandom(std::uint64_t seed) : inner_(seed) {}
    int Draw(int range) override {
        ++drawn;
        return inner_.Draw(range);
    }
    int drawn = 0;

private:
    MersenneRandom inner_;
};

// A whole run stepped by hand, with the display after every step (element k: after step k + 1).
std::vector<Snapshot> StepThrough(FakeSampleForm& f) {
    std::vector<Snapshot> shown;
    f.control.Start();
    shown.push_back(f.Snap());
    while (f.control.Step() < SampleRun::StepsPerRun()) {
        f.control.Next();
        shown.push_back(f.Snap());
    }
    return shown;
}

} // namespace

TEST(SampleRun, RunHas141StepsAndFourPhases) {
    EXPECT_EQ(SampleRun::StepsPerRun(), 141);
    EXPECT_EQ(SampleRun::PhaseStarts(), (std::array<int, 4>{2, 39, 80, 101}));
}

// What the step table run directly comes to, in the window's colours: each line's background
// and text colour, each panel's colour and caption (i, j, t, then the cells) and the screen.
Snapshot Painted(FakeForm& f) {
    Snapshot s;
    for (int n = 1; n <= static_cast<int>(kListing.size()); ++n) {
        s.lines.emplace_back(f.line(n).color, f.line(n).fontColor);
    }
    for (const FakePanel* p : {&f.z_i(), &f.z_j(), &f.z_k()}) {
        s.panels.emplace_back(p->color, p->caption);
    }
    for (const FakePanel& p : f.cells()) {
        s.panels.emplace_back(p.color, p.caption);
    }
    s.screen = f.mOut.lines;
    return s;
}

// The run records each step as the step table comes to it; shown from the recording, every step
// looks as the step table run directly looks there, after Stop anywhere and after the run's own
// end, and again when a step is shown once more.
TEST(SampleRun, RecordedStepsLookAsTheStepTableRunDirectly) {
    for (int stopAt : {1, 9, 38, 80, 141, 0}) { // 0: the run ends by itself
        MersenneRandom numbers(stopAt + 3);
        FakeForm table(static_cast<std::uint64_t>(stopAt + 3));
        FakeSampleForm f(numbers);
        const auto shown = [&] {
            Snapshot s = f.Snap();
            s.switches.clear();
            return s;
        };
        ASSERT_EQ(shown(), Painted(table)) << "at start-up";
        table.demo.bbStartClick();
        f.control.Start();
        std::vector<Snapshot> steps;
        for (int k = 1; f.control.Step() > 0; ++k) {
            ASSERT_EQ(shown(), Painted(table)) << "step " << k << ", stop at " << stopAt;
            steps.push_back(shown());
            if (k == stopAt) {
                table.demo.bbStopClick();
                f.control.Stop();
            } else {
                table.demo.bbNextClick();
                f.control.Next();
            }
        }
        EXPECT_EQ(shown(), Painted(table)) << "the end, stop at " << stopAt;
        f.control.Back();
        EXPECT_EQ(shown(), steps.back());
        f.control.JumpTo(1);
        EXPECT_EQ(shown(), steps.front());
    }
}

TEST(SampleRun, BackFromEveryStepShowsWhatTheStepBeforeShowed) {
    CountingRandom random(5);
    FakeSampleForm f(random);
    const std::vector<Snapshot> first = StepThrough(f);
    ASSERT_EQ(first.size(), 141u);
    ASSERT_EQ(random.drawn, 15);
    for (int k = 141; k >= 2; --k) {
        ASSERT_EQ(f.control.Step(), k);
        f.control.Back();
        ASSERT_EQ(f.control.Step(), k - 1);
        ASSERT_EQ(f.Snap(), first[static_cast<std::size_t>(k - 2)]) << "back from step " << k;
        ASSERT_EQ(f.progress.step, k - 1);
    }
    // At the first step there is nothing to go back to.
    EXPECT_FALSE(f.bbBack.Enabled());
    f.control.Back();
    EXPECT_EQ(f.control.Step(), 1);
    // Forward again: every step as it came the first time, with no new numbers.
    for (int k = 2; k <= 141; ++k) {
        f.control.Next();
        ASSERT_EQ(f.Snap(), first[static_cast<std::size_t>(k - 1)]) << "step " << k << " again";
    }
    EXPECT_EQ(random.drawn, 15);
    // The step after the last one still ends the run, with the end message.
    f.control.Next();
    EXPECT_EQ(f.control.Step(), 0);
    EXPECT_EQ(f.mOut.lines.back(), rowswap::words::kEndMessage);
    EXPECT_TRUE(f.bbStart.Enabled());
    EXPECT_EQ(f.progress.step, 0);
    EXPECT_EQ(f.progress.endedAt, 141);
}

// After the end, by itself or by Stop, the run can still be looked back on: Back and the
// timeline take it up again, stepped by hand, with every step as it was shown and no new
// numbers; only Start or Auto begin a new run.
TEST(SampleRun, AnEndedRunCanBeLookedBackOn) {
    CountingRandom random(11);
    FakeSampleForm f(random);
    const std::vector<Snapshot> first = StepThrough(f);
    f.control.Next(); // the end
    const Snapshot ended = f.Snap();
    EXPECT_EQ(ended.switches, (std::vector<bool>{true, false, false, true, false, false}));
    EXPECT_TRUE(f.bbBack.Enabled());
    EXPECT_TRUE(f.timeline.Enabled());
    EXPECT_EQ(f.control.EndedAt(), 141);

    // Back shows the last step again, stepped by hand.
    f.control.Back();
    EXPECT_EQ(f.control.Step(), 141);
    EXPECT_EQ(f.Snap(), first[140]);
    EXPECT_EQ(f.progress.step, 141);
    // Next ends the run once more, exactly as the first time.
    f.control.Next();
    EXPECT_EQ(f.Snap(), ended);
    // Any step through the timeline, and on from there by hand.
    for (int k : {1, 37, 100, 141}) {
        f.control.JumpTo(k);
        ASSERT_EQ(f.Snap(), first[static_cast<std::size_t>(k - 1)]) << "step " << k;
        f.control.Stop();
    }
    EXPECT_EQ(random.drawn, 15);

    // Stopped half-way: Back returns to the step shown when Stop came.
    f.control.JumpTo(60);
    f.control.Stop();
    EXPECT_EQ(f.progress.endedAt, 60);
    f.control.Back();
    EXPECT_EQ(f.Snap(), first[59]);
    f.control.Next();
    EXPECT_EQ(f.Snap(), first[60]);

    // Auto while looking back is off, as in any run stepped by hand; after Stop, Auto begins a
    // new run with new numbers, and the old one is gone.
    EXPECT_FALSE(f.bbAuto.Enabled());
    f.control.Stop();
    f.control.Auto();
    EXPECT_EQ(f.control.EndedAt(), 0);
    EXPECT_FALSE(f.bbBack.Enabled());
    EXPECT_FALSE(f.timeline.Enabled());
    f.control.Pause();
    f.control.JumpTo(20);
    EXPECT_GT(random.drawn, 15);
}

TEST(SampleRun, JumpsRestoreEarlierStepsAndPerformLaterOnes) {
    CountingRandom random(9);
    FakeSampleForm f(random);
    f.control.Start();
    // To the swap, past the furthest step reached: the steps are performed, all 15 numbers drawn.
    f.control.JumpTo(84);
    EXPECT_EQ(f.control.Step(), 84);
    EXPECT_EQ(random.drawn, 15);
    const Snapshot at84 = f.Snap();
    f.control.JumpTo(3);
    const Snapshot at3 = f.Snap();
    f.control.JumpTo(84);
    EXPECT_EQ(f.Snap(), at84);
    f.control.JumpTo(3);
    EXPECT_EQ(f.Snap(), at3);

    // The same numbers as a run stepped through by hand from the same generator.
    CountingRandom again(9);
    FakeSampleForm g(again);
    const std::vector<Snapshot> byHand = StepThrough(g);
    EXPECT_EQ(at84, byHand[83]);
    EXPECT_EQ(at3, byHand[2]);

    // Out-of-range targets go to the first and the last step.
    f.control.JumpTo(0);
    EXPECT_EQ(f.Snap(), byHand[0]);
    f.control.JumpTo(500);
    EXPECT_EQ(f.Snap(), byHand[140]);
    EXPECT_EQ(f.control.Step(), 141);
}

TEST(SampleRun, NewRunDrawsNewNumbersAndForgetsTheOldRun) {
    CountingRandom random(3);
    FakeSampleForm f(random);
    f.control.Start();
    f.control.JumpTo(20);
    f.control.Stop();
    EXPECT_EQ(f.control.Step(), 0);
    const int before = random.drawn;
    f.control.Start();
    EXPECT_FALSE(f.bbBack.Enabled()); // the old run is gone
    f.control.JumpTo(20);
    EXPECT_GT(random.drawn, before); // a fresh run draws its own numbers
}

TEST(SampleRun, BackAndJumpsOnlyWhileSteppingByHand) {
    MersenneRandom random(1);
    FakeSampleForm f(random);
    // Idle: nothing to go back to or jump in.
    EXPECT_FALSE(f.bbBack.Enabled());
    EXPECT_FALSE(f.timeline.Enabled());
    f.control.JumpTo(5);
    EXPECT_EQ(f.control.Step(), 0);
    EXPECT_EQ(f.progress.step, 0);

    f.control.Auto();
    EXPECT_EQ(f.control.Step(), 1);
    EXPECT_FALSE(f.timeline.Enabled());
    f.Tick();
    f.Tick();
    EXPECT_EQ(f.progress.step, 3);
    EXPECT_FALSE(f.bbBack.Enabled()); // running by itself
    const Snapshot running = f.Snap();
    f.control.Back();
    f.control.JumpTo(1);
    EXPECT_EQ(f.Snap(), running);

    f.control.Pause(); // stepping by hand now
    EXPECT_TRUE(f.bbBack.Enabled());
    EXPECT_TRUE(f.timeline.Enabled());
    f.control.Back();
    EXPECT_EQ(f.control.Step(), 2);
    EXPECT_FALSE(f.Timer1.Enabled());
    // And on by itself again from there, one interval later.
    f.control.Pause();
    EXPECT_TRUE(f.Timer1.Enabled());
    EXPECT_FALSE(f.bbBack.Enabled());
    f.Tick();
    EXPECT_EQ(f.control.Step(), 3);
    EXPECT_EQ(f.Snap().lines, running.lines);
}

TEST(SampleRun, PaceMovesOneNotchAtATimeBetweenATenthOfASecondAndFourSeconds) {
    MersenneRandom random(1);
    FakeSampleForm f(random);
    EXPECT_EQ(f.interval.intervalMs, rowswap::words::kFirstPaceMs); // as the form makes it
    f.control.SetPace(f.control.Pace() - 1);
    EXPECT_EQ(f.interval.intervalMs, 500);
    f.control.SetPace(f.control.Pace() - 1);
    EXPECT_EQ(f.interval.intervalMs, 250);
    f.control.SetPace(f.control.Pace() - 1);
    f.control.SetPace(f.control.Pace() - 1);
    EXPECT_EQ(f.interval.intervalMs, 100);
    for (int k = 0; k < 7; ++k) {
        f.control.SetPace(f.control.Pace() + 1);
    }
    EXPECT_EQ(f.interval.intervalMs, 4000);
    EXPECT_EQ(f.control.Pace(), 5);
    // The pace changes nothing on the screen and leaves a countdown alone.
    f.control.Auto();
    const Snapshot shown = f.Snap();
    f.control.SetPace(0);
    EXPECT_EQ(f.Snap(), shown);
    EXPECT_EQ(f.Timer1.starts, 1);
}
