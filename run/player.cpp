/*
 * Runs the loaded program to get a complete trace, then answers the run control's questions about
 * it and passes the steps it picks to the view. Load must have given a function before Begin calls
 * it.
 */
#include "player.h"

namespace rowswap {

using pascal::Outcome;
using pascal::Trace;

Player::Player(const RunControls& controls, IRunView& view)
    : view_(view), control_(controls, *this, *this) {}

void Player::Load(std::function<Trace()> run) {
    run_ = std::move(run);
    trace_.reset();
    control_.Reset(Loaded());
}

void Player::Begin() {
    trace_ = run_();
}

void Player::Rerun(int step) {
    if (!run_ || (Step() == 0 && EndedAt() == 0)) {
        return;
    }
    if (IsAuto()) {
        control_.Pause(); // by hand from here
    }
    trace_ = run_();
    view_.ShowRun(*trace_);
    control_.JumpTo(step);
}

bool Player::HaltsAt(int step) const {
    return trace_ && step == Steps() && trace_->outcome != Outcome::Finished;
}

// The run control counts steps from 1 and the trace from 0: from 5 asks about index 4.
int Player::StepOverFrom(int from) const {
    return static_cast<int>(pascal::StepOverFrom(*trace_, static_cast<std::size_t>(from - 1))) + 1;
}

int Player::StepOutFrom(int from) const {
    return static_cast<int>(pascal::StepOutFrom(*trace_, static_cast<std::size_t>(from - 1))) + 1;
}

} // namespace rowswap
