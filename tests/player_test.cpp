// The run control of a teacher's program on in-memory controls: the buttons' rows through a run,
// the end, a run that fails, Back and jumps, the automatic run and its pause.
#include "fake_controls.h"
#include "player.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace rowswap;
using namespace rowswap::pascal;

namespace {

struct View : IRunView {
    void ShowRun(const Trace& t) override {
        events.push_back("run " + std::to_string(t.StepCount()));
    }
    void ShowStep(const Trace&, std::size_t k) override {
        events.push_back("step " + std::to_string(k + 1));
    }
    void ShowEnded() override { events.push_back("end"); }
    std::vector<std::string> events;
};

struct Bench {
    explicit Bench(const std::string& text) : compiled(Compile(text)) {
        EXPECT_TRUE(compiled.ok) << compiled.error.message;
        player.Load([this] { return Run(compiled.program, "", random); });
    }
    // Start, Next, Stop, Auto, Pause, Back, timeline, timer.
    std::string Row() const {
        std::string r;
        for (const FakeSwitch* s :
             {&start, &next, &stop, &autoButton, &pause, &back, &timeline, &timer}) {
            r += s->Enabled() ? '1' : '0';
        }
        return r;
    }
    CompileResult compiled;
    FpcRandom random{1};
    FakeSwitch start, next, stop, autoButton, pause, back, timeline, timer{false};
    FakeProgress progress;
    FakeInterval interval;
    View view;
    Player player{
        RunControls{
            {start, next, stop, autoButton, pause}, timer, back, timeline, progress, interval},
        view};
};

const char* const kThreeSteps = "var a: integer;\nbegin a := 1; a := a + 1; writeln(a) end.\n";
const char* const kFails = "var a: integer;\nbegin a := 0; writeln(1 div a) end.\n";

} // namespace

TEST(Player, ButtonsThroughARunByHandAndItsEnd) {
    Bench b(kThreeSteps);
    EXPECT_EQ(b.Row(), "10010000"); // idle: Start and Auto
    b.player.Start();
    EXPECT_EQ(b.Row(), "01101010"); // Next, Stop, Pause, the timeline; no Back on step 1
    EXPECT_EQ(b.progress.step, 1);
    b.player.Next();
    EXPECT_EQ(b.Row(), "01101110");
    b.player.Next();
    EXPECT_EQ(b.progress.step, 3);
    b.player.Next();                // past the last step: the run ends as Stop ends it
    EXPECT_EQ(b.Row(), "10010110"); // and Back and the timeline can look back on it
    EXPECT_EQ(b.progress.step, 0);
    EXPECT_EQ(b.progress.endedAt, 3);
    EXPECT_EQ(b.view.events,
              (std::vector<std::string>{"run 3", "step 1", "step 2", "step 3", "end"}));
}

TEST(Player, AnEndedRunCanBeLookedBackOnUntilTheNextOne) {
    Bench b(kThreeSteps);
    b.player.Start();
    b.player.JumpTo(2);
    b.player.Stop();
    EXPECT_EQ(b.player.EndedAt(), 2);
    // Back shows the step shown when Stop came, stepped by hand; Next goes on to the end.
    b.player.Back();
    EXPECT_EQ(b.player.Step(), 2);
    EXPECT_EQ(b.Row(), "01101110");
    b.player.Next();
    b.player.Next();
    EXPECT_EQ(b.player.EndedAt(), 3);
    b.player.JumpTo(1); // the timeline, after the end
    EXPECT_EQ(b.player.Step(), 1);
    EXPECT_EQ(b.view.events, (std::vector<std::string>{"run 3", "step 1", "step 2", "end", "step 2",
                                                       "step 3", "end", "step 1"}));
    // The same run all along: Start and Auto run the program afresh.
    b.player.Stop();
    b.player.Auto();
    EXPECT_EQ(b.player.EndedAt(), 0);
    EXPECT_EQ(b.view.events.back(), "step 1");
    EXPECT_EQ(b.view.events[b.view.events.size() - 2], "run 3");
}

TEST(Player, BackAndJumpsOnlyWhileSteppingByHand) {
    Bench b(kThreeSteps);
    b.player.Back();
    b.player.JumpTo(2);
    EXPECT_TRUE(b.view.events.empty());
    b.player.Start();
    b.player.JumpTo(99); // clamped to the last step
    EXPECT_EQ(b.player.Step(), 3);
    b.player.Back();
    EXPECT_EQ(b.player.Step(), 2);
    b.player.Pause(); // now running by itself: no going back
    EXPECT_EQ(b.Row(), "00101001");
    b.player.Back();
    b.player.JumpTo(1);
    EXPECT_EQ(b.player.Step(), 2);
    b.player.Tick();
    EXPECT_EQ(b.player.Step(), 3);
    b.player.Tick();
    EXPECT_EQ(b.view.events.back(), "end");
    EXPECT_EQ(b.Row(), "10010110");
}

TEST(Player, AFailedRunStaysOnItsLastStepAndCanStillGoBack) {
    Bench b(kFails);
    b.player.Auto();
    EXPECT_EQ(b.Row(), "00101001"); // Stop and Pause, the timer armed
    b.player.Tick();
    // The failing step: the automatic run stops there; Next and Pause have nothing to do.
    EXPECT_EQ(b.player.Step(), 2);
    EXPECT_TRUE(b.player.Halted());
    EXPECT_EQ(b.Row(), "00100110");
    b.player.Next();
    b.player.Pause();
    EXPECT_EQ(b.player.Step(), 2);
    b.player.Back();
    EXPECT_EQ(b.Row(), "01101010");
    b.player.Next();
    EXPECT_TRUE(b.player.Halted());
    b.player.Stop();
    EXPECT_EQ(b.Row(), "10010110");
    // Looking back after Stop finds the failing step as it was.
    b.player.Back();
    EXPECT_TRUE(b.player.Halted());
    EXPECT_EQ(b.Row(), "00100110");
}

TEST(Player, NothingToRunLeavesStartAndAutoOff) {
    Bench b(kThreeSteps);
    b.player.Load(nullptr);
    EXPECT_EQ(b.Row(), "00000000");
    b.player.Start();
    b.player.Auto();
    EXPECT_TRUE(b.view.events.empty());
}

TEST(Player, PaceAppliesToTheTimer) {
    Bench b(kThreeSteps);
    b.player.SetPace(0);
    EXPECT_EQ(b.interval.intervalMs, 100);
    b.player.SetPace(9);
    EXPECT_EQ(b.interval.intervalMs, 4000);
}

TEST(Player, StepOverRunsACallWholeAndStepOutRunsToItsReturn) {
    // Steps: 1 call F(2), 2 if, 3 call F(1), 4 if, 5 F := 1, 6 return, 7 return (x), 8 write.
    Bench b("var x: integer;\n"
            "function F(n: integer): integer;\n"
            "begin\n"
            "  if n > 1 then F := n * F(n - 1) else F := 1\n"
            "end;\n"
            "begin x := F(2); writeln(x) end.\n");
    b.player.Start();    // step 1: the call of F(2)
    b.player.StepOver(); // on the call itself: F(2) run whole, on to the caller's writeln
    EXPECT_EQ(b.player.Step(), 8);
    b.player.Back(); // Back undoes it: on the call again
    EXPECT_EQ(b.player.Step(), 1);
    b.player.Next(); // then one step at a time, into the call
    EXPECT_EQ(b.player.Step(), 2);
    b.player.Back();
    EXPECT_EQ(b.player.Step(), 1);
    b.player.JumpTo(2);
    b.player.StepOver(); // step 2 is no call, but step 3 calls F(1): on to its return
    EXPECT_EQ(b.player.Step(), 6);
    b.player.JumpTo(2);
    b.player.StepOver();
    EXPECT_EQ(b.player.Step(), 6);
    b.player.StepOut(); // from F(2) to its return
    EXPECT_EQ(b.player.Step(), 7);
    b.player.Back(); // each one goes back like any step
    EXPECT_EQ(b.player.Step(), 6);
    b.player.StepOut();
    EXPECT_EQ(b.player.Step(), 7);
    b.player.StepOut(); // in the main program: the next step
    EXPECT_EQ(b.player.Step(), 8);
    b.player.StepOver(); // from the last step: the end, as Next
    EXPECT_EQ(b.player.Step(), 0);
    EXPECT_EQ(b.view.events.back(), "end");
}
