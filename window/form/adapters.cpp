/*
 * Forwards switch, interval and progress calls to Qt widgets, holding back a timer interval or a
 * step total until it may take effect.
 */
#include "adapters.h"

#include "text_label.h"

#include <QAccessible>
#include <QSignalBlocker>
#include <QSlider>
#include <QString>
#include <QTimer>
#include <QWidget>

void ButtonAdapter::SetEnabled(bool on) {
    button_->setEnabled(on);
}

bool ButtonAdapter::Enabled() const {
    return button_->isEnabled();
}

void TimerAdapter::SetEnabled(bool on) {
    if (on && !timer_->isActive()) {
        // A held interval is applied here, when a stopped timer starts; enabling a running one
        // leaves it waiting.
        if (pendingMs_ > 0) {
            timer_->setInterval(pendingMs_);
            pendingMs_ = 0;
        }
        timer_->start();
    } else if (!on) {
        timer_->stop();
    }
}

bool TimerAdapter::Enabled() const {
    return timer_->isActive();
}

void TimerAdapter::SetIntervalMs(int ms) {
    if (timer_->isActive()) {
        // Calling setInterval on an active QTimer would restart its countdown.
        pendingMs_ = ms; // from the next countdown on
    } else {
        timer_->setInterval(ms);
        pendingMs_ = 0;
    }
}

void ProgressAdapter::ShowStep(int step) {
    // Once reached, the total stays known: with 141 steps and a hidden total, step 140 shows no
    // total, 141 does, and going back to 140 still does.
    totalKnown_ = totalKnown_ || step >= steps_;
    const QString text = step <= 0     ? QString()
                         : totalKnown_ ? QStringLiteral("Шаг %1 из %2").arg(step).arg(steps_)
                                       : QStringLiteral("Шаг %1").arg(step);
    if (text != counter_->text()) {
        counter_->setText(text);
        QAccessibleEvent named(counter_, QAccessible::NameChanged); // it is named by its text
        QAccessible::updateAccessibility(&named);
    }
    const QSignalBlocker quiet(timeline_); // showing where the run is, not a jump
    timeline_->setValue(step > 0 ? step : timeline_->minimum());
}

void ProgressAdapter::ShowEnded(int last) {
    // Must come first, since it also moves the handle to the minimum.
    ShowStep(0);
    const QSignalBlocker quiet(timeline_);
    timeline_->setValue(last);
}
