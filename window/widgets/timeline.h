#pragma once

#include <QSlider>
#include <QStringList>
#include <array>
#include <vector>

// The run's timeline: one position per step, with a tick where each phase of the run begins
// (for the sample: filling, printing, swapping, printing again). A click on the groove goes
// straight to the step under the mouse (in a long run, to the start of the nearest pass of a loop);
// hovering names the step and its phase. Page Up, Page Down, the left
// and right arrows, Home and End are the window's run keys even here (a presenter remote sends
// them); the up and down arrows move one step.
class Timeline : public QSlider {
    Q_OBJECT

public:
    Timeline(QWidget* parent, int steps, const std::array<int, 4>& phaseStarts);

    // Another run: its number of steps, the first step of each phase and the phases' names;
    // `before` names the steps ahead of the first phase.
    void SetPhases(int steps, std::vector<int> starts, QStringList names, QString before);
    // The sample's run again, with its four phases.
    void SetSamplePhases(int steps, const std::array<int, 4>& phaseStarts);

    // The phase a step belongs to, in Russian.
    QString PhaseOf(int step) const;
    // Steps a click may land on when there are more steps than pixels (where each pass of a
    // loop begins): a click goes to the nearest within a few pixels, so that a long run can
    // still be aimed at. Sorted; empty for none.
    void SetSnapSteps(std::vector<int> steps);
    // The step a click at x goes to, and where a step stands along the groove.
    int TargetAt(int x) const;
    int XOf(int step) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool event(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    int StepAt(int x) const;

    void Aimed(QMouseEvent* event, bool press);

    std::vector<int> phaseStarts_;
    std::vector<int> snap_;
    QStringList phaseNames_;
    QString before_;
};
