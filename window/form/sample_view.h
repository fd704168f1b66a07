#pragma once

#include "run_control.h"
#include "sample_run.h"
#include "screen_text.h"
#include "step_picture.h"

#include <QString>
#include <array>
#include <string>
#include <vector>

class Announcer;
class Panel;
class QPlainTextEdit;
class QScrollArea;
class TextLabel;

// The built-in sample's run on its own controls, as the form lays them out: the listing lines,
// the value panels of i, j, t and the array, and the screen. Each step shown is taken as meaning
// from the sample's recorded run and made a picture (sample_picture.h), which this view paints:
// the colours of the palette, the captions, what assistive technology is told of each control,
// and the step's sentence, handed to the announcer. Only what differs from the
// step shown before is set, so that an unchanged control is not touched.
class SampleView : public rowswap::IStepView {
public:
    struct Controls {
        std::vector<TextLabel*> lines;     // element k: line k + 1
        std::array<Panel*, 3> variables{}; // i, j, t
        std::array<Panel*, rowswap::Grid<int>::kCells> cells{};
        QPlainTextEdit* screen = nullptr;
        QScrollArea* listing = nullptr; // the scroll box the lines are in
    };
    SampleView(const rowswap::SampleRun& run, Controls controls, Announcer& announcer);

    void ShowStep(int step) override { Show(run_.Frame(step)); }
    void ShowEnded(int) override { Show(run_.Ended()); }

    // «Угадай значение»: each value the next step will write shows «?» on the written colour
    // until another step is shown, or Unask shows the values again.
    void AskGuess(const std::vector<rowswap::StepMeaning::Access>& writes);
    void Unask();

    // Following the line: each step shown scrolls the listing as little as shows its whole line.
    void SetFollowing(bool on) { following_ = on; }
    void FollowCurrentLine();

private:
    void Show(const rowswap::SampleFrame& frame);
    // The listing's lines and the values as the picture has them; only what differs from the
    // picture shown before is set.
    void Paint(const rowswap::StepPicture& picture);
    // `before`: the value as shown, nullptr when nothing is shown yet; `repaint` sets it all.
    void ShowValue(const rowswap::StepPicture::Value& value,
                   const rowswap::StepPicture::Value* before, bool repaint);
    Panel* PanelOf(std::size_t k) const;

    const rowswap::SampleRun& run_;
    Controls c_;
    Announcer& announcer_;
    std::array<QString, 3 + rowswap::Grid<int>::kCells> who_; // i, j, t, then the cells
    rowswap::StepPicture shown_; // the lines and values as they are shown
    ScreenText screen_;
    std::vector<std::size_t> asked_; // the values showing «?»
    bool following_ = false;
    bool painted_ = false; // nothing shown yet: every control is set once
};
