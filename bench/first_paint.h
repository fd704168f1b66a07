#pragma once

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QWidget>

// Shows a window and returns once it has been painted for the first time.
inline void ShowAndWaitForFirstPaint(QWidget* w) {
    class Watch : public QObject {
    public:
        bool painted = false;
        bool eventFilter(QObject*, QEvent* e) override {
            painted = painted || e->type() == QEvent::Paint;
            return false;
        }
    } watch;
    w->installEventFilter(&watch);
    w->show();
    while (!watch.painted) {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    }
    w->removeEventFilter(&watch);
}
