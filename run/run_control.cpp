#include "run_control.h"

#include <algorithm>

namespace rowswap {

RunControl::RunControl(const RunControls& controls, IStepSource& source, IStepView& view)
    : c_(controls), source_(source), view_(view), pace_(controls.interval) {}

void RunControl::Reset(bool canRun) {
    c_.timer.SetEnabled(false);
    canRun_ = canRun;
    position_ = {};
    pace_.Apply();
    Update();
}

void RunControl::Begin(bool automatic) {
    if (!canRun_) {
        return;
    }
    c_.timer.SetEnabled(false);
    source_.Begin();
    position_ = {0, 0, automatic};
    view_.ShowRun();
    Advance();
}

// One step on: the next step, or after the last one of a run that did not halt, its end.
void RunControl::Advance() {
    if (Halted()) {
        return;
    }
    if (!source_.Reach(Step() + 1)) {
        End();
        return;
    }
    Show(Step() + 1);
    if (position_.byItself) {
        if (Halted()) {
            position_.byItself = false; // a failed run stops where it failed
        } else {
            c_.timer.SetEnabled(true);
        }
    }
    Update();
}

void RunControl::Show(int step) {
    skippedTo_ = 0; // any other step shown: Back is one step back again
    position_.step = step;
    view_.ShowStep(step);
}

void RunControl::End() {
    c_.timer.SetEnabled(false);
    position_ = {0, Step(), false};
    source_.End(EndedAt());
    view_.ShowEnded(EndedAt());
    Update();
}

void RunControl::Update() {
    if (Step() == 0) {
        c_.buttons.Idle(canRun_);
    } else {
        c_.buttons.Running(position_.byItself, Halted());
    }
    position_.Show(c_.back, c_.timeline, c_.progress);
}

void RunControl::Start() {
    Begin(false);
}

void RunControl::Auto() {
    Begin(true);
}

void RunControl::Next() {
    if (Step() > 0 && !position_.byItself) {
        Advance();
    }
}

void RunControl::Tick() {
    // One-shot: a step re-arms the timer while the run goes on by itself, so a slow step can
    // never queue a second one.
    c_.timer.SetEnabled(false);
    if (Step() > 0 && position_.byItself) {
        Advance();
    }
}

void RunControl::Stop() {
    if (Step() > 0) {
        End();
    }
}

void RunControl::Pause() {
    if (Step() == 0 || Halted()) {
        return;
    }
    position_.byItself = !position_.byItself;
    // Back to running by itself: the next step comes one interval later, not at once.
    c_.timer.SetEnabled(position_.byItself);
    Update();
}

void RunControl::Back() {
    if (skippedTo_ > 0 && Step() == skippedTo_) {
        JumpTo(skippedFrom_);
        return;
    }
    if (const int to = position_.BackTo(); to > 0) {
        JumpTo(to);
    }
}

void RunControl::JumpTo(int step) {
    if (!position_.CanJump()) {
        return;
    }
    step = std::max(step, 1);
    if (!source_.Reach(step)) {
        step = source_.Steps(); // the run's last step
        if (step < 1) {
            return;
        }
    }
    position_.endedAt = 0; // a run that has ended is taken up again, stepped by hand
    Show(step);
    Update();
}

void RunControl::StepOver() {
    Skip(&IStepSource::StepOverFrom);
}

void RunControl::StepOut() {
    Skip(&IStepSource::StepOutFrom);
}

void RunControl::Skip(int (IStepSource::*target)(int) const) {
    if (!position_.CanJump()) {
        return;
    }
    const int from = Step() > 0 ? Step() : EndedAt();
    if (!source_.Reach(from + 1)) {
        if (Step() > 0) {
            Advance(); // the end, as Next
        }
        return;
    }
    const int to = (source_.*target)(from);
    JumpTo(to);
    if (Step() == to && to > from + 1) {
        skippedFrom_ = from;
        skippedTo_ = to;
    }
}

} // namespace rowswap
