/*
 * Shows a run as a horizontal slider whose values are steps, draws a tick at each phase start, and
 * turns mouse positions into steps. Mouse input goes through QSlider first and is then corrected
 * to the result of TargetAt; the tooltip asks the same method, so it names the step a click there
 * would give. XOf and StepAt convert between steps and pixels in opposite directions and must keep
 * using the same handle geometry. SetPhases replaces the phase data and range but leaves the snap
 * steps, which stay until SetSnapSteps is called again.
 */
#include "timeline.h"

#include <QApplication>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QProxyStyle>
#include <QSignalBlocker>
#include <QStyleFactory>
#include <QStyleOptionSlider>
#include <QToolTip>
#include <algorithm>

namespace {

// Entry 0 names the steps before the first phase; entries 1 to 4 pair with phase starts 0 to 3.
const char* const kPhases[] = {"начало", "заполнение массива", "печать исходного массива",
                               "обмен строк", "печать нового массива"};

// Lets a left click put the slider where the mouse is, instead of a page towards it.
class JumpStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_Slider_AbsoluteSetButtons) {
            return Qt::LeftButton;
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

Timeline::Timeline(QWidget* parent, int steps, const std::array<int, 4>& phaseStarts)
    : QSlider(Qt::Horizontal, parent) {
    SetSamplePhases(steps, phaseStarts);
    // On a copy of the application's style, so that it looks like every other control.
    auto* style = new JumpStyle(QStyleFactory::create(QApplication::style()->name()));
    // setStyle does not take ownership, so the slider becomes the parent that deletes the style.
    style->setParent(this);
    setStyle(style);
    setPageStep(10);
    setTracking(true);
}

void Timeline::SetSamplePhases(int steps, const std::array<int, 4>& phaseStarts) {
    QStringList names;
    for (int p = 1; p <= 4; ++p) {
        names << QString::fromUtf8(kPhases[p]);
    }
    SetPhases(steps, {phaseStarts.begin(), phaseStarts.end()}, names,
              QString::fromUtf8(kPhases[0]));
}

void Timeline::SetPhases(int steps, std::vector<int> starts, QStringList names, QString before) {
    phaseStarts_ = std::move(starts);
    phaseNames_ = std::move(names);
    before_ = std::move(before);
    // A smaller range can clamp the current value; with signals blocked, listeners are not told of
    // that change.
    const QSignalBlocker quiet(this);
    setRange(1, qMax(1, steps));
    update();
}

void Timeline::SetSnapSteps(std::vector<int> steps) {
    snap_ = std::move(steps);
}

int Timeline::TargetAt(int x) const {
    const int step = StepAt(x);
    const int span = qMax(1, XOf(maximum()) - XOf(minimum()));
    // Both sides are distances: steps on the left, pixels on the right. With 300 steps over 500
    // pixels each step can be hit directly, so nothing snaps; with 1000 it can.
    if (snap_.empty() || maximum() - minimum() <= span) {
        return step;
    }
    // The nearest start of a pass, or an end of the run, if it lies within a few pixels.
    constexpr int kReach = 6;
    auto it = std::lower_bound(snap_.begin(), snap_.end(), step);
    // Starting one above the reach makes the strict comparison accept distances up to 6 pixels. On
    // a tie the earlier candidate stays, so the run's ends win over snap steps.
    int best = step, bestDistance = kReach + 1;
    const auto consider = [&](int candidate) {
        const int d = qAbs(XOf(candidate) - x);
        if (d < bestDistance) {
            best = candidate;
            bestDistance = d;
        }
    };
    consider(minimum());
    consider(maximum());
    // In a sorted list only the first snap step at or after the step and the one before it can be
    // nearest.
    for (auto c : {it, it == snap_.begin() ? it : it - 1}) {
        if (c != snap_.end()) {
            consider(*c);
        }
    }
    return best;
}

void Timeline::Aimed(QMouseEvent* event, bool press) {
    if (press) {
        QSlider::mousePressEvent(event);
    } else {
        QSlider::mouseMoveEvent(event);
    }
    // Moves report no single button, hence the test of the held ones.
    if ((event->buttons() & Qt::LeftButton) && isEnabled()) {
        const int target = TargetAt(event->position().toPoint().x());
        if (target != value()) {
            setValue(target);
        }
    }
}

void Timeline::mousePressEvent(QMouseEvent* event) {
    Aimed(event, true);
}

void Timeline::mouseMoveEvent(QMouseEvent* event) {
    Aimed(event, false);
}

QString Timeline::PhaseOf(int step) const {
    QString phase = before_;
    for (std::size_t p = 0; p < phaseStarts_.size(); ++p) {
        // The last start reached wins, so starts must ascend: with starts 5 and 20, step 12 gets
        // the first name and step 3 gets before_.
        if (step >= phaseStarts_[p] && static_cast<qsizetype>(p) < phaseNames_.size()) {
            phase = phaseNames_[static_cast<qsizetype>(p)];
        }
    }
    return phase;
}

int Timeline::XOf(int step) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    // The handle's centre travels this far. For width 210, handle 10 and range 1 to 101, step 51
    // lies at 5 + 100 = 105.
    const int span = width() - handle.width();
    return handle.width() / 2 +
           QStyle::sliderPositionFromValue(minimum(), maximum(), step, span, false);
}

int Timeline::StepAt(int x) const {
    QStyleOptionSlider opt;
    initStyleOption(&opt);
    const QRect handle =
        style()->subControlRect(QStyle::CC_Slider, &opt, QStyle::SC_SliderHandle, this);
    return QStyle::sliderValueFromPosition(minimum(), maximum(), x - handle.width() / 2,
                                           width() - handle.width(), false);
}

void Timeline::paintEvent(QPaintEvent* event) {
    QSlider::paintEvent(event);
    QPainter p(this);
    p.setPen(
        palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    for (int start : phaseStarts_) {
        const int x = XOf(start);
        p.drawLine(x, height() - 4, x, height() - 1);
    }
}

void Timeline::keyPressEvent(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
        event->ignore(); // on to the window
        return;
    default:
        QSlider::keyPressEvent(event);
    }
}

bool Timeline::event(QEvent* e) {
    if (e->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(e);
        const int step = TargetAt(help->pos().x());
        QToolTip::showText(help->globalPos(),
                           QStringLiteral("Шаг %1: %2").arg(step).arg(PhaseOf(step)), this);
        return true;
    }
    return QSlider::event(e);
}
