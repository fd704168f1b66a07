#pragma once

#include <QList>
#include <QString>
#include <QWidget>

// The element that carries each step's announcement to assistive technology. It takes no room
// and draws nothing; screen readers know it as a notification, which they speak when it is shown.
class AnnouncementBox : public QWidget {
    Q_OBJECT

public:
    explicit AnnouncementBox(QWidget* parent);
};

// Tells assistive technology, after each step, the step's sentence (made with the step's
// picture, below the window). The text becomes the name of the announcement box, which is then
// shown anew, so that a screen reader speaks it once, in place of whatever it was still saying
// about the step before.
class Announcer {
public:
    explicit Announcer(AnnouncementBox* box) : box_(box) {}

    // The sentence of the sample's step just shown, said at the next flush.
    void Collect(const QString& sentence);

    // The announcement for the step given since the last flush, if any: sent to assistive
    // technology and returned.
    QString Flush();
    // Says a whole sentence at once (a step of a teacher's program, an error).
    void Say(const QString& text);
    // Forgets what was collected, when the controls were only put back as they were.
    void Discard();

private:
    AnnouncementBox* box_;
    QString text_; // what Flush says
};
