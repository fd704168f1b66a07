// The beginning and the end of a run of the step table: Start performs the first row at once,
// Next each further one, Stop ends the run with the look of a sample at rest.
#include "demonstration.h"

namespace rowswap {

void Demonstration::bbStartClick() {
    HighlightLine(0);
    NextStep = 0;
    DoStep();
}

void Demonstration::bbNextClick() {
    DoStep();
}

void Demonstration::bbStopClick() {
    meaning_.Clear();
    meaning_.ended = true;
    NextStep = 0;
    HighlightLine(0);

    for (IPanel* panel : {&c_.z_i, &c_.z_j, &c_.z_k}) {
        ShowValue(*panel, words::kUndefined, false);
        MarkIdle(*panel);
    }

    SetBlockLines(blocks::kNone);
    ClearCellMarks();
    for (int r = 1; r <= Grid<int>::kRows; ++r) {
        for (int c = 1; c <= Grid<int>::kCols; ++c) {
            ShowValue(*ZA(r, c), words::kUndefined, false);
        }
    }

    // The printed lines stay; the next run clears the screen in its first step.
    c_.mOut.Add(words::kEndMessage);
    meaning_.printed = words::kEndMessage;
}

} // namespace rowswap
