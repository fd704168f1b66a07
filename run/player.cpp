#include "player.h"

#include <algorithm>

namespace rowswap {

using pascal::Outcome;
using pascal::Trace;

Player::Player(const RunControls& controls, IRunView& view)
    : c_(controls), view_(view), pace_(controls.interval) {}

void Player::Load(std::function<Trace()> run) {
    c_.timer.SetEnabled(false);
    run_ = std::move(run);
    trace_.reset();
    position_ = {};
    pace_.Apply();
    Update();
}

bool Player::Halted() const {
    return trace_ && Step() > 0 && Step() == Steps() && trace_->outcome != Outcome::Finished;
}

void Player::Begin(bool automatic) {
    if (!run_) {
        return;
    }
    c_.timer.SetEnabled(false);
    trace_ = run_();
    position_ = {0, 0, automatic};
    view_.ShowRun(*trace_);
    Advance();
}

// One step on: the next recorded step, or, after the last one of a run that finished, its end.
void Player::Advance() {
    if (!trace_ || Halted()) {
        return;
    }
    if (Step() >= Steps()) {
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

void Player::Show(int step) {
    position_.step = step;
    view_.ShowStep(*trace_, static_cast<std::size_t>(step - 1));
}

void Player::End() {
    c_.timer.SetEnabled(false);
    position_ = {0, Step(), false};
    view_.ShowEnded();
    Update();
}

void Player::Update() {
    if (Step() == 0) {
        c_.buttons.Idle(Loaded());
    } else {
        c_.buttons.Running(position_.byItself, Halted());
    }
    position_.Show(c_.back, c_.timeline, c_.progress);
}

void Player::Start() {
    Begin(false);
}

void Player::Auto() {
    Begin(true);
}

void Player::Next() {
    if (Step() > 0 && !position_.byItself) {
        Advance();
    }
}

void Player::Tick() {
    c_.timer.SetEnabled(false);
    if (Step() > 0 && position_.byItself) {
        Advance();
    }
}

void Player::Stop() {
    if (Step() > 0) {
        End();
    }
}

void Player::Pause() {
    if (Step() == 0 || Halted()) {
        return;
    }
    position_.byItself = !position_.byItself;
    // Back to running by itself: the next step comes one interval later, not at once.
    c_.timer.SetEnabled(position_.byItself);
    Update();
}

void Player::Back() {
    if (const int to = position_.BackTo(); to > 0) {
        JumpTo(to);
    }
}

void Player::JumpTo(int step) {
    if (!trace_ || !position_.CanJump()) {
        return;
    }
    position_.endedAt = 0; // a run that has ended is taken up again, stepped by hand
    Show(std::clamp(step, 1, Steps()));
    Update();
}

void Player::StepOver() {
    Skip(&pascal::StepOverFrom);
}

void Player::StepOut() {
    Skip(&pascal::StepOutFrom);
}

void Player::Skip(std::size_t (*target)(const Trace&, std::size_t)) {
    if (!trace_ || !position_.CanJump()) {
        return;
    }
    const int from = Step() > 0 ? Step() : EndedAt();
    if (from >= Steps()) {
        if (Step() > 0) {
            Advance(); // the end, as Next
        }
        return;
    }
    JumpTo(static_cast<int>(target(*trace_, static_cast<std::size_t>(from - 1))) + 1);
}

} // namespace rowswap
