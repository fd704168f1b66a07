#pragma once

// The run control's switches, timer, interval and progress put onto the window's widgets.

#include "switches.h"

class QSlider;
class QTimer;
class QWidget;
class TextLabel;

// A button, or any control that is only switched on and off.
class ButtonAdapter : public rowswap::ISwitch {
public:
    explicit ButtonAdapter(QWidget* button) : button_(button) {}
    void SetEnabled(bool on) override;
    bool Enabled() const override;

private:
    QWidget* button_;
};

// Switching on a running timer leaves its countdown alone. A new interval applies from the next
// countdown, so that a change of pace never cuts one short or makes steps overlap.
class TimerAdapter : public rowswap::ISwitch, public rowswap::IInterval {
public:
    explicit TimerAdapter(QTimer* timer) : timer_(timer) {}
    void SetEnabled(bool on) override;
    bool Enabled() const override;
    void SetIntervalMs(int ms) override;

private:
    QTimer* timer_;
    int pendingMs_ = 0; // a new interval waiting for the countdown under way to end
};

// The step counter («Шаг 12 из 141», empty while no run is going) and the timeline's position.
class ProgressAdapter : public rowswap::IProgress {
public:
    ProgressAdapter(TextLabel* counter, QSlider* timeline, int steps)
        : counter_(counter), timeline_(timeline), steps_(steps) {}
    void ShowStep(int step) override;
    // No step counted, the timeline's handle where the run ended.
    void ShowEnded(int last) override;
    // The run's length; `untilReached`: said only once the counter has shown the last step, so
    // that a run cut off by the step limit does not give its endless loop away from step 1.
    void SetSteps(int steps, bool untilReached = false) {
        steps_ = steps;
        totalKnown_ = !untilReached;
    }

private:
    TextLabel* counter_;
    QSlider* timeline_;
    int steps_;
    bool totalKnown_ = true;
};
