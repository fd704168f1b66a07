#pragma once

#include "program.h"
#include "run_control.h"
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

// A teacher's program's run control: each Start or Auto runs the program afresh (new random
// numbers, the input as it is now) and then shows its recorded steps, by the one run control
// every run follows.
class Player : private IStepSource, private IStepView {
public:
    Player(const RunControls& controls, IRunView& view);
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    // A program to run (nothing, when it did not compile): the idle state, with Start and Auto
    // enabled only when there is something to run.
    void Load(std::function<pascal::Trace()> run);
    bool Loaded() const { return static_cast<bool>(run_); }

    RunControl& control() { return control_; }
    const RunControl& control() const { return control_; }
    void Start() { control_.Start(); }
    void Next() { control_.Next(); }
    void Stop() { control_.Stop(); }
    void Auto() { control_.Auto(); }
    void Pause() { control_.Pause(); }
    void Tick() { control_.Tick(); }
    void Back() { control_.Back(); }
    void JumpTo(int step) { control_.JumpTo(step); }
    void StepOver() { control_.StepOver(); }
    void StepOut() { control_.StepOut(); }
    void SetPace(int notch) { control_.SetPace(notch); }
    // The program run again (the run function decides with what: the same random numbers and a
    // longer input) in place of the run shown, shown at step `step` (the last one when it has
    // fewer), stepped by hand: a run that waited for input goes on from the read.
    void Rerun(int step);

    int Step() const { return control_.Step(); } // 0 while no run is going
    // The last step shown of a run that has ended and can still be looked back on; else 0.
    int EndedAt() const { return control_.EndedAt(); }
    int Steps() const override { return trace_ ? static_cast<int>(trace_->StepCount()) : 0; }
    bool IsAuto() const { return control_.IsAuto(); }
    bool Halted() const { return control_.Halted(); } // on the failed or last-before-the-limit step
    const pascal::Trace* CurrentTrace() const { return trace_ ? &*trace_ : nullptr; }

private:
    // The recorded run, for the run control.
    void Begin() override;
    bool Reach(int step) override { return step >= 1 && step <= Steps(); }
    bool HaltsAt(int step) const override;
    int StepOverFrom(int from) const override;
    int StepOutFrom(int from) const override;
    // Its steps, for the views that read a trace.
    void ShowRun() override { view_.ShowRun(*trace_); }
    void ShowStep(int step) override {
        view_.ShowStep(*trace_, static_cast<std::size_t>(step - 1));
    }
    void ShowEnded(int) override { view_.ShowEnded(); }

    IRunView& view_;
    std::function<pascal::Trace()> run_;
    std::optional<pascal::Trace> trace_;
    RunControl control_;
};

} // namespace rowswap
