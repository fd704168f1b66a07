#pragma once

#include "run_rules.h"

// The one run control: Start / Next / Stop / Auto / Pause, the timer, Back, the timeline, the pace
// and the end of a run, written once for the built-in sample and for a teacher's program. It
// walks a run recorded as steps by a step source, and has a view show them.
namespace rowswap {

// Where a run's steps come from. A teacher's program is run whole and recorded at once; the
// sample's step table records its steps as they are first asked for.
class IStepSource {
public:
    virtual ~IStepSource() = default;
    // A new run: the program run afresh, the sample from its first step with new numbers.
    virtual void Begin() = 0;
    // Whether the run has a step `step` (from 1); a source that records as it goes performs the
    // steps up to it. False past the run's last step.
    virtual bool Reach(int step) = 0;
    // The steps recorded so far: after Reach has said no, the run's length.
    virtual int Steps() const = 0;
    // The run stays on step `step`: it failed there, or met the step limit. Next goes no further.
    virtual bool HaltsAt(int step) const {
        static_cast<void>(step);
        return false;
    }
    // The run ends after step `last` (0: before its first), by itself or by Stop.
    virtual void End(int last) { static_cast<void>(last); }
    // Where stepping over the call on step `from`, or out of the call being run there, leads; the
    // next step where there are no calls.
    virtual int StepOverFrom(int from) const { return from + 1; }
    virtual int StepOutFrom(int from) const { return from + 1; }
};

// What shows a run: the run control says which step, the view decides how (colours, words).
class IStepView {
public:
    virtual ~IStepView() = default;
    // A new run is about to be shown.
    virtual void ShowRun() {}
    // Step `step` (from 1) of the run, as it was when the run first came there.
    virtual void ShowStep(int step) = 0;
    // The run is over after step `last`, by its end or by Stop.
    virtual void ShowEnded(int last) = 0;
};

// Two views of one run, each shown every step in turn.
class StepViews : public IStepView {
public:
    StepViews(IStepView& first, IStepView& second) : first_(first), second_(second) {}
    void ShowRun() override {
        first_.ShowRun();
        second_.ShowRun();
    }
    void ShowStep(int step) override {
        first_.ShowStep(step);
        second_.ShowStep(step);
    }
    void ShowEnded(int last) override {
        first_.ShowEnded(last);
        second_.ShowEnded(last);
    }

private:
    IStepView& first_;
    IStepView& second_;
};

// The controls a run control drives: the five buttons and the timer, and Back, the timeline,
// the step counter and the pace.
struct RunControls {
    FiveButtons buttons;
    ISwitch& timer;
    ISwitch& back;
    ISwitch& timeline;
    IProgress& progress;
    IInterval& interval;
};

// Start performs the first step, Next each further one, Stop ends the run, Auto runs it by itself
// one step per interval of the timer, Pause switches between the two; Back and the timeline go
// to any step while stepping by hand. A run that halts (it failed, or met the step limit) stays
// on that step: Next does nothing more there, Back and the timeline still work. A run that has
// ended, by itself or by Stop, can still be looked back on until the next one begins: Back and
// the timeline take it up again, stepped by hand, at the step they show.
class RunControl {
public:
    RunControl(const RunControls& controls, IStepSource& source, IStepView& view);
    RunControl(const RunControl&) = delete;
    RunControl& operator=(const RunControl&) = delete;

    // Whether there is something to run: the idle state, with Start and Auto enabled only then.
    // A run going or ended is forgotten.
    void Reset(bool canRun);

    void Start();
    void Next();
    void Stop();
    void Auto();
    void Pause(); // switches between running by itself and stepping by hand
    void Tick();  // the timer's countdown has run out
    void Back();
    // Shows step `step` of the run going or ended, kept within the run; does nothing while a run
    // goes by itself or before the first run.
    void JumpTo(int step);
    // While stepping by hand (or looking back after the end): the next step, or when that one
    // is a call, the step where the call returns (step over); the step where the call being
    // run returns (step out). From the last step, as Next. Back just after either undoes it,
    // back to the step it was made from.
    void StepOver();
    void StepOut();

    void SetPace(int notch) { pace_.Set(notch); }
    int Pace() const { return pace_.Notch(); }

    int Step() const { return position_.step; } // 0 while no run is going
    // The last step shown of a run that has ended and can still be looked back on; else 0.
    int EndedAt() const { return position_.endedAt; }
    bool IsAuto() const { return position_.byItself; }
    bool Halted() const { return Step() > 0 && source_.HaltsAt(Step()); }
    // The buttons, Back, the timeline and the counter as the run stands, for a host whose
    // controls showed something else meanwhile.
    void Update();

private:
    void Begin(bool automatic);
    void Advance();
    void Show(int step);
    void End();
    void Skip(int (IStepSource::*target)(int) const);

    RunControls c_;
    IStepSource& source_;
    IStepView& view_;
    bool canRun_ = false;
    RunPosition position_;
    rowswap::Pace pace_;
    // The last step over or out that went past the next step: from where, to where.
    int skippedFrom_ = 0;
    int skippedTo_ = 0;
};

} // namespace rowswap
