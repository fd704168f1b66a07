#pragma once

#include <QString>
#include <QStringList>

class QWidget;

// Tells assistive technology, after each step, which line is now current, which values changed
// and what the sample printed. The adapters report what they change while the engine works; the
// window flushes once the step is done, and the announcement becomes the accessible name of a
// status element, with an alert so that a screen reader speaks it.
class Announcer {
public:
    explicit Announcer(QWidget* status) : status_(status) {}

    void LineCurrent(int line, const QString& text);
    void ValueChanged(const QString& who, const QString& value);
    void Printed(const QString& line);

    // Announces what was collected since the last flush, if anything.
    void Flush();

private:
    QWidget* status_;
    QString line_;
    QStringList values_;
    QString printed_;
};
