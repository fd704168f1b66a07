/*
 * Paints small pictures with QPainter at run time, so no image files are needed. Both painting
 * functions start from a transparent pixmap and switch the pen off, so a shape is a plain fill
 * unless its branch sets a pen. Button faces use fixed coordinates on a 24 by 24 canvas; the icon
 * is laid out in fractions of the requested size, painted afresh for several sizes and collected
 * into one QIcon.
 */
#include "pictures.h"

#include "colour.h"
#include "palette.h"

#include <QPainter>
#include <QPainterPath>

namespace pictures {

QPixmap ButtonFace(Symbol symbol) {
    QPixmap pm(24, 24);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(64, 64, 64));
    p.drawEllipse(QRectF(1, 1, 22, 22));

    p.setBrush(Qt::white);
    QPen stroke(Qt::white, 2.5, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    switch (symbol) {
    case Symbol::Start: {
        // The centroid lies at x = (9.5 + 9.5 + 17.5) / 3, about 12.2, close to the disc's centre
        // at 12.
        const QPointF tri[] = {{9.5, 7}, {9.5, 17}, {17.5, 12}};
        p.drawPolygon(tri, 3);
        break;
    }
    case Symbol::Next: {
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        const QPointF chevron[] = {{10, 7.5}, {15, 12}, {10, 16.5}};
        p.drawPolyline(chevron, 3);
        break;
    }
    case Symbol::Back: {
        p.setPen(stroke);
        p.setBrush(Qt::NoBrush);
        const QPointF chevron[] = {{14, 7.5}, {9, 12}, {14, 16.5}};
        p.drawPolyline(chevron, 3);
        break;
    }
    case Symbol::Stop:
        p.drawRect(QRectF(8, 8, 8, 8));
        break;
    case Symbol::Auto:
        p.setPen(QPen(Qt::white, 2, Qt::SolidLine, Qt::RoundCap));
        p.drawLine(QPointF(12, 12), QPointF(12, 6));
        p.drawLine(QPointF(12, 12), QPointF(16.5, 14.5));
        // The pen goes off before the hub is drawn, or its outline would widen the radius from 1.5
        // to 2.5.
        p.setPen(Qt::NoPen);
        p.drawEllipse(QPointF(12, 12), 1.5, 1.5);
        break;
    case Symbol::Pause:
        p.drawRect(QRectF(8, 7, 3, 10));
        p.drawRect(QRectF(13, 7, 3, 10));
        break;
    }
    return pm;
}

QPixmap ApplicationIconPixmap(int size) {
    // A 3 x 5 grid whose first and third rows are swapped: the two outer rows in the marking
    // colours, the middle one idle, on a dark rounded square.
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size;
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 60, 110));
    p.drawRoundedRect(QRectF(0.5, 0.5, s - 1, s - 1), s * 0.18, s * 0.18);
    // Written, idle (the light yellow Windows gives clInfoBk) and read.
    const QColor rows[] = {ToQColor(rowswap::clYellow), QColor(255, 255, 225),
                           ToQColor(rowswap::kReadColour)};
    // For size 24 the margin is 3.36, a cell 3.456 by 5.76 and the gap 1, so a painted block is
    // 2.456 by 4.76. At size 16 the gap would be 0.67 without its lower bound of 1.
    const qreal margin = s * 0.14;
    const qreal cw = (s - 2 * margin) / 5;
    const qreal ch = (s - 2 * margin) / 3;
    const qreal gap = qMax<qreal>(1.0, s / 24.0);
    for (int r = 0; r < 3; ++r) {
        p.setBrush(rows[r]);
        for (int c = 0; c < 5; ++c) {
            p.drawRect(
                QRectF(margin + c * cw + gap / 2, margin + r * ch + gap / 2, cw - gap, ch - gap));
        }
    }
    return pm;
}

QIcon ApplicationIcon() {
    QIcon icon;
    for (int size : {16, 24, 32, 48}) {
        icon.addPixmap(ApplicationIconPixmap(size));
    }
    return icon;
}

} // namespace pictures
