/*
 * Replays a recorded program run step by step and keeps the buttons, timeline and progress display
 * in line with it. Load stores the function that produces a run; Begin calls it to get the whole
 * trace, after which every move only picks a step of that trace for the view. step_ counts from 1
 * and is 0 when no step is shown, while endedAt_ keeps the last step of an ended run so that it
 * can be taken up again. Handlers change this state first and then call Update, which derives all
 * the controls from it.
 */
#include "player.h"

#include <algorithm>

namespace rowswap::pascal {

Player::Player(const PlayerControls& controls, IRunView& view) : c_(controls), view_(view) {}

void Player::Load(std::function<Trace()> run) {
    c_.Timer1.SetEnabled(false);
    run_ = std::move(run);
    trace_.reset();
    step_ = 0;
    endedAt_ = 0;
    auto_ = false;
    c_.interval.SetIntervalMs(IntervalMs());
    Update();
}

// True only on the last step of a run whose outcome is not Finished. Such a run stays on that step
// until it is stopped or stepped back.
bool Player::Halted() const {
    return trace_ && step_ > 0 && step_ == Steps() && trace_->outcome != Outcome::Finished;
}

void Player::Begin(bool automatic) {
    if (!run_) {
        return;
    }
    c_.Timer1.SetEnabled(false);
    trace_ = run_();
    auto_ = automatic;
    step_ = 0;
    endedAt_ = 0;
    // The view gets the whole trace before Advance shows step 1 of it. With no steps at all,
    // Advance goes straight to End.
    view_.ShowRun(*trace_);
    Advance();
}

// One step on: the next recorded step, or, after the last one of a run that finished, its end.
void Player::Advance() {
    if (!trace_ || Halted()) {
        return;
    }
    if (step_ >= Steps()) {
        End();
        return;
    }
    Show(step_ + 1);
    if (auto_) {
        if (Halted()) {
            auto_ = false; // a failed run stops where it failed
        } else {
            // The timer is armed for one tick at a time: Timer1Timer turns it off, and only a
            // further step turns it on again.
            c_.Timer1.SetEnabled(true);
        }
    }
    Update();
}

void Player::Show(int step) {
    step_ = step;
    view_.ShowStep(*trace_, static_cast<std::size_t>(step - 1));
}

void Player::End() {
    c_.Timer1.SetEnabled(false);
    auto_ = false;
    // Must be saved before step_ is cleared: stopping at step 3 leaves endedAt_ 3 and step_ 0, and
    // Back then returns to step 3.
    endedAt_ = step_;
    step_ = 0;
    view_.ShowEnded();
    Update();
}

void Player::Update() {
    if (step_ == 0) {
        const bool can = Loaded();
        c_.bbStart.SetEnabled(can);
        c_.bbNext.SetEnabled(false);
        c_.bbStop.SetEnabled(false);
        c_.bbAuto.SetEnabled(can);
        c_.bbPauseAuto.SetEnabled(false);
    } else {
        const bool halted = Halted();
        c_.bbStart.SetEnabled(false);
        c_.bbNext.SetEnabled(!auto_ && !halted);
        c_.bbStop.SetEnabled(true);
        c_.bbAuto.SetEnabled(false);
        c_.bbPauseAuto.SetEnabled(!halted);
    }
    c_.bbBack.SetEnabled(endedAt_ > 0 || (step_ > 1 && !auto_));
    c_.timeline.SetEnabled(endedAt_ > 0 || (step_ > 0 && !auto_));
    if (endedAt_ > 0) {
        c_.progress.ShowEnded(endedAt_);
    } else {
        c_.progress.ShowStep(step_);
    }
}

void Player::bbStartClick() {
    Begin(false);
}

void Player::bbAutoClick() {
    Begin(true);
}

void Player::bbNextClick() {
    if (step_ > 0 && !auto_) {
        Advance();
    }
}

void Player::Timer1Timer() {
    c_.Timer1.SetEnabled(false);
    // A tick that arrives after the run ended or was paused does nothing.
    if (step_ > 0 && auto_) {
        Advance();
    }
}

void Player::bbStopClick() {
    if (step_ > 0) {
        End();
    }
}

void Player::bbPauseAutoClick() {
    if (step_ == 0 || Halted()) {
        return;
    }
    auto_ = !auto_;
    // Back to running by itself: the next step comes one interval later, not at once.
    c_.Timer1.SetEnabled(auto_);
    Update();
}

void Player::bbBackClick() {
    if (endedAt_ > 0) {
        JumpTo(endedAt_);
    } else if (step_ > 1 && !auto_) {
        JumpTo(step_ - 1);
    }
}

void Player::JumpTo(int step) {
    // Refused while the run plays by itself or before it has started; an ended run may be entered
    // at any step.
    if (!trace_ || (endedAt_ == 0 && (step_ == 0 || auto_))) {
        return;
    }
    endedAt_ = 0; // a run that has ended is taken up again, stepped by hand
    Show(std::clamp(step, 1, Steps()));
    Update();
}

void Player::StepOver() {
    Skip(&StepOverFrom);
}

void Player::StepOut() {
    Skip(&StepOutFrom);
}

// target takes and returns indices from 0, steps count from 1: from step 3 it gets 2, and an
// answer of 6 jumps to step 7.
void Player::Skip(std::size_t (*target)(const Trace&, std::size_t)) {
    if (!trace_ || auto_ || (step_ == 0 && endedAt_ == 0)) {
        return;
    }
    const int from = step_ > 0 ? step_ : endedAt_;
    if (from >= Steps()) {
        if (step_ > 0) {
            Advance(); // the end, as Next
        }
        return;
    }
    JumpTo(static_cast<int>(target(*trace_, static_cast<std::size_t>(from - 1))) + 1);
}

void Player::SetPace(int notch) {
    // An out-of-range notch goes to the nearest end of the interval table, so -1 becomes 0.
    notch = std::clamp(notch, 0, static_cast<int>(Session::kIntervalsMs.size()) - 1);
    if (notch != pace_) {
        pace_ = notch;
        c_.interval.SetIntervalMs(IntervalMs());
    }
}

} // namespace rowswap::pascal
