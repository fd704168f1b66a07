/*
 * Moves a focus frame to whichever control of one window has the focus. The application's
 * focusChanged signal drives Follow, which sets or clears the framed widget, while a private style
 * supplies the frame's margins, stacking and mask.
 */
#include "focus_ring.h"

#include <QApplication>
#include <QPainter>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QStyleOption>

namespace {

// The ring's place and shape: kWidth pixels wide, all of it outside the control.
class RingStyle : public QProxyStyle {
public:
    using QProxyStyle::QProxyStyle;
    int pixelMetric(PixelMetric metric, const QStyleOption* option,
                    const QWidget* widget) const override {
        if (metric == PM_FocusFrameHMargin || metric == PM_FocusFrameVMargin) {
            return FocusRing::kWidth;
        }
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* data) const override {
        if (hint == SH_FocusFrame_AboveWidget) {
            return 1;
        }
        if (hint == SH_FocusFrame_Mask && option) {
            if (auto* mask = qstyleoption_cast<QStyleHintReturnMask*>(data)) {
                const int w = FocusRing::kWidth;
                // Cuts the middle out of the frame, leaving a band: around a 100 by 30 control the
                // frame is 106 by 36. paintEvent can therefore fill its whole rectangle without
                // covering the control.
                mask->region = QRegion(option->rect) - QRegion(option->rect.adjusted(w, w, -w, -w));
                return 1;
            }
        }
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
};

} // namespace

FocusRing::FocusRing(QWidget* window) : QFocusFrame(window), window_(window) {
    setObjectName(QStringLiteral("FocusRing"));
    // A proxy style takes ownership of its base, so it gets a new instance and not the
    // application's own style.
    auto* style = new RingStyle(QStyleFactory::create(QApplication::style()->name()));
    // setStyle does not take ownership; the parent does.
    style->setParent(this);
    setStyle(style);
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { Follow(now); });
    hide();
}

QColor FocusRing::Colour() {
    return QColor(0, 84, 227);
}

void FocusRing::Follow(QWidget* now) {
    // now is null when the application loses the focus, which removes the ring.
    const bool ours = now && now != window_ && now->window() == window_;
    setWidget(ours ? now : nullptr);
}

void FocusRing::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), Colour());
}
