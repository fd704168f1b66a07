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

    for (Var v : {Var::I, Var::J, Var::T}) {
        ShowValue(v, words::kUndefined, false);
        MarkIdle(v);
    }

    SetBlockLines(blocks::kNone);
    ClearCellMarks();
    for (SampleLook::Value& cell : look_.cells) {
        cell.text = words::kUndefined;
    }

    // The printed lines stay; the next run clears the screen in its first step.
    c_.mOut.Add(words::kEndMessage);
    meaning_.printed = words::kEndMessage;
}

} // namespace rowswap
