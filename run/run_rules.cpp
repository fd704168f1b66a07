/*
 * Puts the state of a run onto its buttons, counter and timer interval.
 */
#include "run_rules.h"

#include <algorithm>

namespace rowswap {

void FiveButtons::Set(bool onStart, bool onNext, bool onStop, bool onAuto, bool onPause) const {
    start.SetEnabled(onStart);
    next.SetEnabled(onNext);
    stop.SetEnabled(onStop);
    autoRun.SetEnabled(onAuto);
    pause.SetEnabled(onPause);
}

void RunPosition::Show(ISwitch& back, ISwitch& timeline, IProgress& progress) const {
    back.SetEnabled(CanGoBack());
    timeline.SetEnabled(CanJump());
    // An ended run has step 0, so endedAt must be tested first.
    if (endedAt > 0) {
        progress.ShowEnded(endedAt);
    } else {
        progress.ShowStep(step);
    }
}

void Pace::Set(int notch) {
    // Clamping before comparing makes notch 9 count as 4, no change when already there.
    notch = std::clamp(notch, 0, static_cast<int>(kIntervalsMs.size()) - 1);
    if (notch != notch_) {
        notch_ = notch;
        Apply();
    }
}

} // namespace rowswap
