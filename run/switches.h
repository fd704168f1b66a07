#pragma once

// The few things a run control needs of the window's controls: buttons and the step timer that
// switch on and off, the step counter with the timeline, the pace. The window puts these onto
// real widgets; the tests put them onto plain records.
namespace rowswap {

// Where the run stands, for the step counter and the timeline: step 1 to the run's length, or 0
// while no run is going.
class IProgress {
public:
    virtual ~IProgress() = default;
    virtual void ShowStep(int step) = 0;
    // The run has ended after showing step `last`, and can still be looked back on.
    virtual void ShowEnded(int last) {
        static_cast<void>(last);
        ShowStep(0);
    }
};

// The pause between two steps of an automatic run. A new interval applies from the next time the
// timer is switched on; a countdown under way keeps its length.
class IInterval {
public:
    virtual ~IInterval() = default;
    virtual void SetIntervalMs(int ms) = 0;
};

// Something that can be switched on and off: a button, or the step timer.
// For the timer, switching it on starts a countdown of one interval after which the host calls
// the run control's tick; switching on a timer that is already on does not restart it, and
// switching it off cancels the countdown.
class ISwitch {
public:
    virtual ~ISwitch() = default;
    virtual void SetEnabled(bool on) = 0;
    virtual bool Enabled() const = 0;
};

} // namespace rowswap
