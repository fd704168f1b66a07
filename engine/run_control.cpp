// Run control: the five buttons and the timer. The buttons' enabled states are what keeps every
// click meaningful, so each handler leaves them in the row that fits the run's new situation.
#include "demonstration.h"

namespace rowswap {

void Demonstration::bbStartClick() {
    Buttons().Running(false);
    HighlightLine(0);
    Auto = false;
    NextStep = 0;
    DoStep();
}

void Demonstration::bbNextClick() {
    DoStep();
}

void Demonstration::bbAutoClick() {
    Buttons().Running(true);
    Auto = true;
    NextStep = 0;
    DoStep();                   // arms the timer at its end, since Auto is set ...
    c_.Timer1.SetEnabled(true); // ... so this leaves that countdown alone
}

void Demonstration::bbPauseAutoClick() {
    if (Auto) {
        Auto = false;
        c_.Timer1.SetEnabled(false); // cancels the countdown under way
        c_.bbNext.SetEnabled(true);
    } else {
        // The next step comes one interval later, not at once.
        c_.bbNext.SetEnabled(false);
        Auto = true;
        c_.Timer1.SetEnabled(true);
    }
}

void Demonstration::Timer1Timer() {
    // One-shot: the step re-arms the timer at its end while the run goes on by itself, so a
    // slow step can never queue a second one.
    c_.Timer1.SetEnabled(false);
    DoStep();
}

void Demonstration::bbStopClick() {
    meaning_.Clear();
    meaning_.ended = true;
    ++performed_;
    c_.Timer1.SetEnabled(false);
    Auto = false;
    NextStep = 0;
    HighlightLine(0);

    Buttons().Idle();

    for (IPanel* panel : {&c_.z_i, &c_.z_j, &c_.z_k}) {
        ShowValue(*panel, kUndefined, false);
        MarkIdle(*panel);
    }

    SetBlockLines(blocks::kNone);
    ClearCellMarks();
    for (int r = 1; r <= Grid<int>::kRows; ++r) {
        for (int c = 1; c <= Grid<int>::kCols; ++c) {
            ShowValue(*ZA(r, c), kUndefined, false);
        }
    }

    // The printed lines stay; the next run clears the screen in its first step.
    c_.mOut.Add(kEndMessage);
    meaning_.printed = kEndMessage;
}

} // namespace rowswap
