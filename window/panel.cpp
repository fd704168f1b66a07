/*
 * Paints a framed box from the outside in: background, one-pixel border, bevel, then the caption
 * over them all. The setters that change the frame's thickness also recompute the contents
 * margins, so that a layout inside keeps clear of the frame.
 */
#include "panel.h"

#include <QPaintEvent>
#include <QPainter>

Panel::Panel(QWidget* parent, const QString& name) : QWidget(parent) {
    setObjectName(name);
    updateMargins();
}

void Panel::setBevel(int width) {
    bevel_ = width;
    updateMargins();
    update();
}

void Panel::setSingleBorder(bool on) {
    singleBorder_ = on;
    updateMargins();
    update();
}

void Panel::setBorderWidth(int width) {
    borderWidth_ = width;
    updateMargins();
    update();
}

void Panel::setOwnBackground(const QColor& c) {
    if (ownBackground_ && background_ == c) {
        return;
    }
    ownBackground_ = true;
    background_ = c;
    update();
}

void Panel::setCaption(const QString& text) {
    if (caption_ == text) {
        return;
    }
    caption_ = text;
    update();
}

void Panel::setCaptionColor(const QColor& c) {
    captionColor_ = c;
    update();
}

// With the single border on, a bevel of 2 and a border width of 3, each margin is 1 + 2 + 3 = 6.
// The border width is only kept clear: paintEvent draws nothing for it.
void Panel::updateMargins() {
    // Docked children sit inside the border and the bevel.
    const int m = (singleBorder_ ? 1 : 0) + bevel_ + borderWidth_;
    setContentsMargins(m, m, m, m);
}

void Panel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    QRect r = rect();
    if (ownBackground_) {
        p.fillRect(r, background_);
    }
    if (singleBorder_) {
        p.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen makes drawRect cover one pixel more than the rectangle's width and
        // height, hence the -1.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        r.adjust(1, 1, -1, -1);
    }
    // Each turn draws one ring, light above and dark below, then shrinks r so the next ring falls
    // inside it.
    for (int k = 0; k < bevel_; ++k) {
        p.setPen(palette().color(QPalette::Light));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        p.setPen(palette().color(QPalette::Dark));
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        r.adjust(1, 1, -1, -1);
    }
    if (!caption_.isEmpty()) {
        p.setFont(font());
        p.setPen(captionColor_.isValid() ? captionColor_ : palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, caption_);
    }
}
