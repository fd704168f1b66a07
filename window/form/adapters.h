#pragma once

// The engine's control interfaces put onto the window's widgets.

#include "controls.h"
#include "mark_words.h"
#include "palette.h"
#include "session.h"

#include <QColor>
#include <QPalette>
#include <QString>
#include <string>
#include <vector>

class Announcer;
class Panel;
class QPlainTextEdit;
class QSlider;
class QTimer;
class QWidget;
class TextLabel;

// A listing line; when it is highlighted it tells `current` (where given) that it is the
// current line.
class LabelAdapter : public rowswap::ILabel {
public:
    explicit LabelAdapter(TextLabel* label, TextLabel** current = nullptr)
        : label_(label), current_(current) {}
    void SetColor(rowswap::TColor c) override;
    void SetFontColor(rowswap::TColor c) override;
    QString Text() const;

private:
    TextLabel* label_;
    TextLabel** current_;
};

// A value panel; `who` names its value for assistive technology ("i", "A[2, 3]"), which also
// learns whether the value was just written or read.
class PanelAdapter : public rowswap::IPanel {
public:
    PanelAdapter(Panel* panel, const QString& who);
    void SetColor(rowswap::TColor c) override;
    void SetCaption(const std::string& text) override;

private:
    void Describe();

    Panel* panel_;
    QString who_;
    ValueMark mark_ = ValueMark::Idle;
};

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

// The screen: keeps the list of lines and mirrors each change into the memo, line by line, and
// keeps the last line in view the way a console does.
class ScreenAdapter : public rowswap::ILines {
public:
    explicit ScreenAdapter(QPlainTextEdit* memo) : memo_(memo) {}
    void Clear() override;
    void Add(const std::string& text) override;
    int Count() const override;
    std::string Strings(int k) const override;
    void SetStrings(int k, const std::string& text) override;

private:
    void ScrollToEnd();
    bool InRange(int k) const { return k >= 0 && k < Count(); }

    QPlainTextEdit* memo_;
    std::vector<std::string> lines_;
};
