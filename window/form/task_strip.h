#pragma once

#include "dialect.h"
#include "panel.h"

#include <QString>
#include <functional>

class AnnouncementBox;
class QLabel;
class TextLabel;

// The strip above the listing with the task: the sample's line as the form has it, or an opened
// program's in letters legible on a projector, on two lines when one does not hold it (the strip
// grows for the second); longer still, it ends in «…», and the whole of it is in the tooltip and
// what a screen reader reads. The program's line offers the dialects to read it in on its
// context menu. The strip also carries the announcement of each step, which takes no room.
class TaskStrip : public Panel {
public:
    static constexpr int kSampleHeight = 27; // the strip of the sample's task line

    explicit TaskStrip(QWidget* tab);

    AnnouncementBox* announcementBox() const { return announcementBox_; }
    // An opened program's task; the dialect `chosen` is the one checked on the menu.
    void ShowProgramTask(const QString& text, rowswap::pascal::DialectChoice chosen);
    // The sample's own task line again, in its strip of the sample's height.
    void ShowSampleTask();
    // The program's line fitted anew to the strip's width.
    void Refit();
    // The task line as it is shown.
    QString Shown() const;

    // A dialect chosen on the program's line's menu.
    std::function<void(rowswap::pascal::DialectChoice)> onDialect;

private:
    void CreateProgramLine(rowswap::pascal::DialectChoice chosen);

    AnnouncementBox* announcementBox_ = nullptr;
    TextLabel* sampleLine_ = nullptr;
    QLabel* programLine_ = nullptr; // made with the first program
    QString programText_;           // the program's whole task, while it is shown
};
