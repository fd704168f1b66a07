/*
 * Draws a rectangle from the outside in: own background, single line, bevel rings, then the
 * caption over the whole area. Setters that change the edges also renew the contents margins, so
 * that a layout inside keeps clear of what paintEvent draws.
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

// With the single line on, a bevel of 1 and a border width of 2, children start 1 + 1 + 2 = 4
// pixels in.
void Panel::updateMargins() {
    // Docked children sit inside the border and the bevel.
    const int m = (singleBorder_ ? 1 : 0) + bevel_ + borderWidth_;
    setContentsMargins(m, m, m, m);
}

void Panel::paintEvent(QPaintEvent*) {
    // Edges are filled as one-pixel strips rather than stroked, so that at fractional scale
    // factors every edge still covers at least one device pixel.
    QPainter p(this);
    QRect r = rect();
    if (ownBackground_) {
        p.fillRect(r, background_);
    }
    // Draws one ring and shrinks r by a pixel each side, so the next ring nests inside it. The
    // bottom and right strips come last and take the shared corners.
    auto frame = [&](const QColor& topLeft, const QColor& bottomRight) {
        p.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
        p.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
        p.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
        p.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
        r.adjust(1, 1, -1, -1);
    };
    if (singleBorder_) {
        const QColor line = palette().color(QPalette::WindowText);
        frame(line, line);
    }
    for (int k = 0; k < bevel_; ++k) {
        frame(palette().color(QPalette::Light), palette().color(QPalette::Dark));
    }
    if (!caption_.isEmpty()) {
        p.setFont(font());
        // A caption colour that was not set is an invalid QColor, and the palette's text colour
        // stands in.
        p.setPen(captionColor_.isValid() ? captionColor_ : palette().color(QPalette::WindowText));
        p.drawText(rect(), Qt::AlignCenter, caption_);
    }
}
