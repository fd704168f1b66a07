#pragma once

#include <QSlider>
#include <array>

// The run's timeline: one position per step, with a tick where each phase of the sample begins.
// A click on the groove goes straight to the step under the mouse; hovering names the phase.
class Timeline : public QSlider {
    Q_OBJECT

public:
    Timeline(QWidget* parent, int steps, const std::array<int, 4>& phaseStarts);

    // The phase a step belongs to, in Russian.
    QString PhaseOf(int step) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

private:
    int StepAt(int x) const;
    int XOf(int step) const;

    std::array<int, 4> phaseStarts_;
};
