#pragma once

#include "adapters.h"
#include "panel.h"
#include "run_rules.h"

#include <QFont>
#include <QRect>
#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class Timeline;

// The bar along the demonstration's foot: Start, Next, Stop, Auto and Pause, Back, the timeline,
// the pace and following the line, the step counter above the credits. It lays them out as the
// form does and names them, their tooltips naming the keys of the run keys' table; the window
// connects what they do. It is the run control's view of its buttons, timeline and counter, for
// the sample's run and a program's alike.
class RunBar : public Panel {
public:
    explicit RunBar(QWidget* parent);
    ~RunBar() override;

    QPushButton* start() const { return start_; }
    QPushButton* next() const { return next_; }
    QPushButton* stop() const { return stop_; }
    QPushButton* automatic() const { return auto_; }
    QPushButton* pause() const { return pause_; }
    QPushButton* back() const { return back_; }
    Timeline* timeline() const { return timeline_; }
    QComboBox* pace() const { return pace_; }
    QCheckBox* follow() const { return follow_; }

    // What the run control switches and shows.
    rowswap::FiveButtons Buttons() const {
        return {*startSwitch_, *nextSwitch_, *stopSwitch_, *autoSwitch_, *pauseSwitch_};
    }
    ButtonAdapter& BackSwitch() const { return *backSwitch_; }
    ButtonAdapter& TimelineSwitch() const { return *timelineSwitch_; }
    ProgressAdapter& Progress() const { return *progress_; }

    // Auto's tooltip names the pace an automatic run will take.
    void DescribeAuto();
    // Start's tooltip: an opened program's also names the keys that run it again the same.
    void DescribeStart(bool program);
    // A program's step counter in letters legible on a projector; the sample's as the form has it.
    void LegibleCounter(bool on);

private:
    QPushButton* start_ = nullptr;
    QPushButton* next_ = nullptr;
    QPushButton* stop_ = nullptr;
    QPushButton* auto_ = nullptr;
    QPushButton* pause_ = nullptr;
    QPushButton* back_ = nullptr;
    Timeline* timeline_ = nullptr;
    QComboBox* pace_ = nullptr;
    QCheckBox* follow_ = nullptr;
    TextLabel* counter_ = nullptr;
    std::unique_ptr<ButtonAdapter> startSwitch_, nextSwitch_, stopSwitch_, autoSwitch_,
        pauseSwitch_, backSwitch_, timelineSwitch_;
    std::unique_ptr<ProgressAdapter> progress_;
    std::unique_ptr<QFont> sampleCounterFont_; // while a program's counter is shown
    QRect sampleCounterGeometry_;
};
