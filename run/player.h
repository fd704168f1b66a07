#pragma once

#include "program.h"
#include "run_rules.h"
#include "trace.h"

#include <functional>
#include <optional>

namespace rowswap {

// What a window shows of a run of a teacher's program. The player says which step to show; the
// window decides how (colours, words).
class IRunView {
public:
    virtual ~IRunView() = default;
    // A new run is about to be shown: its number of steps and where its loops begin.
    virtual void ShowRun(const pascal::Trace& trace) = 0;
    // Step k (from 0) of the run: the current line, the loops, the marks, the memory and the
    // screen after it. The run's last step may have failed, or met the step limit: then the
    // window shows why.
    virtual void ShowStep(const pascal::Trace& trace, std::size_t k) = 0;
    // The run is over, by its end or by Stop: no line is current, the memory stays as it was,
    // and the screen keeps what was printed, with the end message after it.
    virtual void ShowEnded() = 0;
};

// The controls a player drives: the five buttons and the timer, as for the sample, and Back,
// the timeline, the step counter and the pace.
struct RunControls {
    FiveButtons buttons;
    ISwitch& timer;
    ISwitch& back;
    ISwitch& timeline;
    IProgress& progress;
    IInterval& interval;
};

// The run control for a teacher's program: the buttons and the timer behave as they do for the
// sample (Start performs the first step, Next each further one, Stop ends the run, Auto runs it
// by itself, Pause switches between the two), and Back and the timeline go to any step while
// stepping by hand. Each Start or Auto runs the program afresh (new random numbers, the input
// as it is now) and then shows its recorded steps. A run that fails, or meets the step limit,
// stays on its last step: Next does nothing more there, Back and the timeline still work. A run
// that has ended, by itself or by Stop, can still be looked back on until the next one begins:
// Back and the timeline take it up again, stepped by hand, at the step they show.
class Player {
public:
    Player(const RunControls& controls, IRunView& view);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // A program to run (nothing, when it did not compile): the idle state, with Start and Auto
    // enabled only when there is something to run.
    void Load(std::function<pascal::Trace()> run);
    bool Loaded() const { return static_cast<bool>(run_); }

    void Start();
    void Next();
    void Stop();
    void Auto();
    void Pause(); // switches between running by itself and stepping by hand
    void Tick();  // the timer's countdown has run out
    void Back();
    void JumpTo(int step); // 1 to Steps()
    // While stepping by hand (or looking back after the end): the next step, or when that one
    // is a call, the step where the call returns (step over); the step where the call being
    // run returns (step out). From the last step, as Next.
    void StepOver();
    void StepOut();

    void SetPace(int notch) { pace_.Set(notch); }
    int Pace() const { return pace_.Notch(); }
    int IntervalMs() const { return pace_.IntervalMs(); }

    int Step() const { return position_.step; } // 0 while no run is going
    // The last step shown of a run that has ended and can still be looked back on; else 0.
    int EndedAt() const { return position_.endedAt; }
    int Steps() const { return trace_ ? static_cast<int>(trace_->StepCount()) : 0; }
    bool IsAuto() const { return position_.byItself; }
    bool Halted() const; // on the failed or last-before-the-limit step
    const pascal::Trace* CurrentTrace() const { return trace_ ? &*trace_ : nullptr; }

private:
    void Begin(bool automatic);
    void Advance();
    void Show(int step);
    void End();
    void Update();
    void Skip(std::size_t (*target)(const pascal::Trace&, std::size_t));

    RunControls c_;
    IRunView& view_;
    std::function<pascal::Trace()> run_;
    std::optional<pascal::Trace> trace_;
    RunPosition position_;
    rowswap::Pace pace_;
};

} // namespace rowswap
