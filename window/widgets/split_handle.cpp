/*
 * Draws a thin bar over a seam and turns mouse drags on it into requested seam positions. The bar
 * never moves itself during a drag: it only emits the wanted seam, and placeAt puts it somewhere.
 * A left press stores the grab offset in grab_, moves use it, and a left release sets it back to
 * -1.
 */
#include "split_handle.h"

#include <QMouseEvent>
#include <QPainter>

SplitHandle::SplitHandle(QWidget* parent, const QString& objectName, Qt::Orientation orientation)
    : QWidget(parent), orientation_(orientation) {
    setObjectName(objectName);
    setCursor(orientation == Qt::Horizontal ? Qt::SplitHCursor : Qt::SplitVCursor);
    setFocusPolicy(Qt::NoFocus); // the keys stay with the run's buttons
    setAccessibleName(orientation == Qt::Horizontal
                          ? QStringLiteral("Граница частей окна, перемещается влево и вправо")
                          : QStringLiteral("Граница частей окна, перемещается вверх и вниз"));
    setToolTip(QStringLiteral("Перетащите, чтобы изменить размеры частей окна; двойной щелчок "
                              "возвращает их"));
}

void SplitHandle::placeAt(int seam, int from, int to) {
    const int half = kThickness / 2;
    if (orientation_ == Qt::Horizontal) {
        // With thickness 7, half is 3, so a seam at 100 covers 97 to 103. If `to` lies before
        // `from`, the length becomes 0.
        setGeometry(seam - half, from, kThickness, qMax(0, to - from));
    } else {
        setGeometry(from, seam - half, qMax(0, to - from), kThickness);
    }
    raise();
}

void SplitHandle::paintEvent(QPaintEvent*) {
    QPainter p(this);
    // A grip of three dots in the middle, darker while the mouse is over it.
    const QColor dot = palette().color(hover_ || grab_ >= 0 ? QPalette::Highlight : QPalette::Mid);
    const QPoint c = rect().center();
    for (int k = -1; k <= 1; ++k) {
        const QPoint at = orientation_ == Qt::Horizontal ? QPoint(c.x(), c.y() + 8 * k)
                                                         : QPoint(c.x() + 8 * k, c.y());
        p.fillRect(QRect(at - QPoint(1, 1), QSize(3, 3)), dot);
    }
    if (hover_ || grab_ >= 0) {
        QColor band = dot;
        band.setAlpha(60);
        p.fillRect(rect(), band);
    }
}

void SplitHandle::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        const QPoint at = event->position().toPoint();
        grab_ = orientation_ == Qt::Horizontal ? at.x() : at.y();
        update();
    }
}

void SplitHandle::mouseMoveEvent(QMouseEvent* event) {
    // Offset 0 is a valid grab, so only negative values mean no drag.
    if (grab_ < 0) {
        return;
    }
    const QPoint at = mapToParent(event->position().toPoint());
    const int half = kThickness / 2;
    // Taken at 5 with the seam at 100, a pointer now at 106 in the parent gives 106 - 5 + 3 = 104.
    emit dragged((orientation_ == Qt::Horizontal ? at.x() : at.y()) - grab_ + half);
}

void SplitHandle::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        grab_ = -1;
        update();
    }
}

void SplitHandle::mouseDoubleClickEvent(QMouseEvent*) {
    // The base handler is not called, as it would treat this as a press and start a drag.
    emit reset();
}

void SplitHandle::enterEvent(QEnterEvent*) {
    hover_ = true;
    update();
}

void SplitHandle::leaveEvent(QEvent*) {
    hover_ = false;
    update();
}
