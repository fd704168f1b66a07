#pragma once

#include "mark_words.h"

#include <QList>
#include <QString>
#include <QWidget>

// The calls active at a step of a teacher's program: one frame per call, the newest on top and
// told apart by a thick frame, each titled with the call («fact(n = 3)») and holding its
// parameters, result and locals with the memory view's marks. A var parameter shows what it
// stands for («x → a[3]»). What does not fit is summed up at the bottom («… ещё 37 вызовов»).
// Above the frames, the step's note about calls, e.g. «fact вернула 6».
class CallStackView : public QWidget {
public:
    struct Entry {
        QString name;
        QString value; // «3», «?!», «→ a[3]», «[1, 4, 9]»
        ValueMark mark = ValueMark::Idle;
    };
    struct Frame {
        QString title;
        QList<Entry> entries;
    };

    CallStackView(QWidget* parent, const QString& objectName);

    // The frames, the newest (the call being run) first; `note` over them, or empty.
    void setFrames(const QList<Frame>& newestFirst, const QString& note);
    const QList<Frame>& frames() const { return frames_; }
    QString note() const { return note_; }
    // How many of the frames the last paint had room for.
    int shownFrames() const { return shown_; }
    // Everything shown, in words: what the accessible description says.
    QString text() const;
    // A frame's title as the last paint showed it (ending in «…» when cut), and where; a cut
    // title's whole is the tooltip over it.
    QString shownTitle(int frame) const { return titles_.value(frame).shown; }
    QRect titleRect(int frame) const { return titles_.value(frame).rect; }

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent* event) override;
    bool event(QEvent* event) override;

private:
    int FrameHeight(const Frame& f, int width, const QFont& font) const;
    QList<QStringList> Rows(const Frame& f, int width, const QFont& font) const;
    // The letters as large as the listing's where the frames have the room, down to 15 pixels.
    void ChooseSize();

    QList<Frame> frames_;
    QString note_;
    int shown_ = 0;
    struct Title {
        QString shown;
        QRect rect;
    };
    QList<Title> titles_; // of the frames painted
};
