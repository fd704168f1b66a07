#pragma once

#include "demonstration.h"

#include <QList>
#include <QString>
#include <QWidget>

class Panel;

// The element that carries each step's announcement to assistive technology. It takes no room
// and draws nothing; screen readers know it as a notification, which they speak when it is shown.
class AnnouncementBox : public QWidget {
    Q_OBJECT

public:
    explicit AnnouncementBox(QWidget* parent);
};

// Sentences joined into one announcement.
QString JoinSentences(const QStringList& parts);

// Tells assistive technology, after each step, which line is now current, which values it wrote
// and read, what the sample printed, and when a loop begins or ends. The adapters report what
// they change while the engine works; the window flushes once the step is done. The text becomes
// the name of the announcement box, which is then shown anew, so that a screen reader speaks it
// once, in place of whatever it was still saying about the step before.
class Announcer {
public:
    explicit Announcer(AnnouncementBox* box) : box_(box) {}

    void LineCurrent(int line, const QString& text);
    // A value panel the current step wrote (its value changed or it was marked written) or read.
    void Written(const QString& who, const Panel* panel);
    void Read(const QString& who, const Panel* panel);
    void Printed(const QString& line);
    // The loop the step began or left, as the step table says.
    void Loop(const rowswap::StepMeaning& step);

    // The announcement for what was collected since the last flush, if anything: sent to
    // assistive technology and returned.
    QString Flush();
    // Says a whole sentence at once (a step of a teacher's program, an error).
    void Say(const QString& text);
    // Forgets what was collected, when the controls were only put back as they were.
    void Discard();

private:
    struct Value {
        QString who;
        const Panel* panel;
    };
    static void Note(QList<Value>& list, const QString& who, const Panel* panel);

    AnnouncementBox* box_;
    int line_ = 0;
    QString lineText_;
    QList<Value> written_;
    QList<Value> read_;
    QString printed_;
    QString loop_;
};
