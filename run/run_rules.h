#pragma once

#include "switches.h"
#include "vocabulary.h"

#include <array>
#include <cstddef>

// The rules every run follows, the sample's and an opened program's alike: which of the five
// buttons a click leaves enabled, when Back and the timeline can be used, the pace of an
// automatic run.
namespace rowswap {

// The five buttons of a run. Their enabled states are what keeps every click meaningful.
struct FiveButtons {
    ISwitch& start;
    ISwitch& next;
    ISwitch& stop;
    ISwitch& autoRun;
    ISwitch& pause;

    void Set(bool onStart, bool onNext, bool onStop, bool onAuto, bool onPause) const;
    // No run is going: Start and Auto, when there is something to run.
    void Idle(bool canRun = true) const { Set(canRun, false, false, canRun, false); }
    // A run is going, stepped by hand or by itself. A halted run (it failed, or met the step
    // limit, on the step shown) goes no further: only Stop.
    void Running(bool byItself, bool halted = false) const {
        Set(false, !byItself && !halted, true, false, !halted);
    }
};

// Where a run stands. A run that has ended, by itself or by Stop, can still be looked back on
// until the next one begins: Back and the timeline take it up again, stepped by hand.
struct RunPosition {
    int step = 0;    // the step shown, from 1; 0 while no run is going
    int endedAt = 0; // the last step shown of a run that has ended; else 0
    bool byItself = false;

    bool CanJump() const { return endedAt > 0 || (step > 0 && !byItself); }
    bool CanGoBack() const { return endedAt > 0 || (CanJump() && step > 1); }
    // Where Back goes: the last step shown before the end, or the step before; 0 for nowhere.
    int BackTo() const { return endedAt > 0 ? endedAt : CanGoBack() ? step - 1 : 0; }
    // Back, the timeline and the step counter as the run stands.
    void Show(ISwitch& back, ISwitch& timeline, IProgress& progress) const;
};

// The pace of an automatic run: a notch of kIntervalsMs, which the timer's interval follows.
class Pace {
public:
    // The pauses an automatic run can take, fastest first; the one at start is the timer's own.
    static constexpr const auto& kIntervalsMs = words::kIntervalsMs;
    static constexpr int kAtStart = words::kPaceAtStart;

    explicit Pace(IInterval& interval) : interval_(interval) {}
    // Tells the interval the pace as it is.
    void Apply() const { interval_.SetIntervalMs(IntervalMs()); }
    // Goes to a notch, kept within the limits; the interval hears only of a change.
    void Set(int notch);
    int Notch() const { return notch_; }
    int IntervalMs() const { return kIntervalsMs[static_cast<std::size_t>(notch_)]; }

private:
    IInterval& interval_;
    int notch_ = kAtStart;
};

} // namespace rowswap
