#pragma once

#include <QFocusFrame>

// A thick ring around the control that has the keyboard focus, drawn just outside it, so that a
// class can see from the back of the room which control the keys go to. It follows the focus
// within one window and shows only while that window is active. Being a focus frame, it takes no
// mouse clicks and is not a control of its own for assistive technology.
class FocusRing : public QFocusFrame {
    Q_OBJECT

public:
    explicit FocusRing(QWidget* window);

    static constexpr int kWidth = 3; // in the window's pixels at scale 1
    static QColor Colour();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void Follow(QWidget* now);

    QWidget* window_;
};
