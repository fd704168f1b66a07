#pragma once

#include <QWidget>

// A bar between two parts of the window that a teacher drags to give one part more room, as a
// splitter's handle does: it lies over the seam of the two parts, which stay laid out by their
// docks, and says where the seam is to go. A double click asks for the parts' first sizes.
class SplitHandle : public QWidget {
    Q_OBJECT

public:
    // Qt::Horizontal: a vertical bar that moves sideways (parts side by side).
    SplitHandle(QWidget* parent, const QString& objectName, Qt::Orientation orientation);

    Qt::Orientation orientation() const { return orientation_; }
    // The bar's thickness, in logical pixels.
    static constexpr int kThickness = 7;
    // Over the seam at `seam` (x for side by side, y for one above the other), along `from` to
    // `to` in the other direction.
    void placeAt(int seam, int from, int to);

signals:
    // Where the seam is to be, in the parent's coordinates, while the bar is dragged.
    void dragged(int seam);
    void reset();

protected:
    void paintEvent(QPaintEvent*) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    Qt::Orientation orientation_;
    int grab_ = -1; // where in the bar it was taken, while dragged
    bool hover_ = false;
};
