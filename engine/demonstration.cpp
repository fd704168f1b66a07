// The demonstration's state and the marking operations that show it.
#include "demonstration.h"

#include "text.h"

#include <utility>

namespace rowswap {

// Carries changes to the sample's variables and marks out to the bound controls and mirrors them
// in look_, so that what is shown can be saved and restored as data. Read and write marks also go
// into meaning_ together with the value held at that moment, which is why a variable is stored
// before it is marked. The ZA pointers must be set before anything walks the grid, since each one
// is dereferenced or compared there.
Demonstration::Demonstration(const Controls& controls, IRandom& random)
    : c_(controls), random_(random) {}

void Demonstration::BindListing(std::vector<ILabel*> labels) {
    // look_.lines is sized from the stored labels, so one index serves both lists in the loops
    // below.
    ACodeString = std::move(labels);
    look_.lines.assign(ACodeString.size(), LineEmphasis::None);
}

// meaning_ is not part of the saved state, so LastStep still reports the last step performed, not
// the restored one.
void Demonstration::Restore(const Saved& saved) {
    x_i = saved.x_i;
    x_j = saved.x_j;
    x_k = saved.x_k;
    NextStep = saved.nextStep;
    A = saved.A;
    look_ = saved.look;
}

void Demonstration::StartUp() {
    SetBlockLines(blocks::kStartUp);
    NextStep = 0;
}

void Demonstration::HighlightLine(int n) {
    // The step's record keeps n as given, while look_.current falls back to 0 for a number outside
    // the listing.
    meaning_.line = n;
    look_.current = n >= 1 && n <= ListingLength() ? n : 0;
    for (ILabel* label : ACodeString) {
        label->SetColor(clWhite);
    }
    if (n >= 1 && n <= ListingLength()) {
        ACodeString[static_cast<std::size_t>(n - 1)]->SetColor(clYellow);
    }
}

// Rewrites every line, inner ones included, so it has to run before SetInnerBlockLines or the
// inner emphasis is lost.
void Demonstration::SetBlockLines(const LineSet& lines) {
    for (int k = 0; k < ListingLength(); ++k) {
        ACodeString[static_cast<std::size_t>(k)]->SetFontColor(lines.Contains(k + 1) ? clBlue
                                                                                     : clBlack);
        look_.lines[static_cast<std::size_t>(k)] =
            lines.Contains(k + 1) ? LineEmphasis::Block : LineEmphasis::None;
    }
}

void Demonstration::SetInnerBlockLines(const LineSet& lines) {
    // Only the inner loop's lines change, so the outer block stays blue around them.
    for (int k = 0; k < ListingLength(); ++k) {
        if (lines.Contains(k + 1)) {
            ACodeString[static_cast<std::size_t>(k)]->SetFontColor(kInnerBlockColour);
            look_.lines[static_cast<std::size_t>(k)] = LineEmphasis::Inner;
        }
    }
}

// The first entry for a name wins: marking i as written twice in one step keeps the value noted
// first.
void Demonstration::NoteAccess(std::vector<StepMeaning::Access>& list, StepMeaning::Access access) {
    for (const StepMeaning::Access& a : list) {
        if (a.who == access.who) {
            return;
        }
    }
    list.push_back(std::move(access));
}

StepMeaning::Access Demonstration::Variable(const IPanel& panel) const {
    if (&panel == &c_.z_i) {
        return {"i", x_i};
    }
    if (&panel == &c_.z_j) {
        return {"j", x_j};
    }
    // Any panel other than those of i and j is reported as t, cell panels too; cells are noted
    // through MarkCellRead and MarkCellWritten instead.
    return {"t", x_k};
}

// Panels are told apart by address alone, so each value needs a panel object of its own. The panel
// at ZA(2, 3), for example, leads to cells[7], as (2 - 1) * 5 + (3 - 1) = 7.
SampleLook::Value* Demonstration::LookOf(const IPanel& panel) {
    const IPanel* variables[] = {&c_.z_i, &c_.z_j, &c_.z_k};
    for (std::size_t k = 0; k < 3; ++k) {
        if (&panel == variables[k]) {
            return &look_.variables[k];
        }
    }
    for (int r = 1; r <= Grid<int>::kRows; ++r) {
        for (int c = 1; c <= Grid<int>::kCols; ++c) {
            if (&panel == ZA(r, c)) {
                return &look_.cells[Grid<int>::Index(r, c)];
            }
        }
    }
    return nullptr;
}

void Demonstration::SetMark(IPanel& panel, int mode) {
    // Modes other than -1, 0 and 1 change nothing, neither the panel nor the records.
    if (mode < -1 || mode > 1) {
        return;
    }
    const ValueMark mark = mode == 1    ? ValueMark::Written
                           : mode == -1 ? ValueMark::Read
                                        : ValueMark::Idle;
    if (mark == ValueMark::Written) {
        NoteAccess(meaning_.writes, Variable(panel));
    } else if (mark == ValueMark::Read) {
        NoteAccess(meaning_.reads, Variable(panel));
    }
    // Going idle repaints the panel but leaves accesses already noted for the step in place.
    panel.SetColor(MarkBackground(mark));
    if (SampleLook::Value* look = LookOf(panel)) {
        look->mark = mark;
    }
}

void Demonstration::ShowValue(IPanel& panel, const std::string& text, bool mark) {
    panel.SetCaption(text);
    if (SampleLook::Value* look = LookOf(panel)) {
        look->text = text;
    }
    if (mark) {
        MarkWritten(panel);
    }
}

void Demonstration::SetI(int v) {
    // Stored before ShowValue, because the mark it sets notes the value by reading x_i back.
    x_i = v;
    ShowValue(c_.z_i, IntToStr(v), true);
}

void Demonstration::SetJ(int v) {
    x_j = v;
    ShowValue(c_.z_j, IntToStr(v), true);
}

// Resets backgrounds and marks only; captions, cell values and the step's noted accesses stay.
void Demonstration::ClearCellMarks() {
    for (int r = 1; r <= Grid<int>::kRows; ++r) {
        for (int c = 1; c <= Grid<int>::kCols; ++c) {
            ZA(r, c)->SetColor(clInfoBk);
        }
    }
    for (SampleLook::Value& cell : look_.cells) {
        cell.mark = ValueMark::Idle;
    }
}

// A position outside the grid matches no cell and paints nothing.
void Demonstration::PaintCell(int row, int col, TColor colour) {
    for (int r = 1; r <= Grid<int>::kRows; ++r) {
        for (int c = 1; c <= Grid<int>::kCols; ++c) {
            if (r == row && c == col) {
                ZA(r, c)->SetColor(colour);
            }
        }
    }
}

// A cell's mark in the look: only a cell inside the grid has one.
void Demonstration::MarkCell(int row, int col, ValueMark mark) {
    PaintCell(row, col, MarkBackground(mark));
    // Index does no range check of its own, so the bounds are tested before the look is touched.
    if (row >= 1 && row <= Grid<int>::kRows && col >= 1 && col <= Grid<int>::kCols) {
        look_.cells[Grid<int>::Index(row, col)].mark = mark;
    }
}

void Demonstration::MarkCellRead(int row, int col) {
    MarkCell(row, col, ValueMark::Read);
    NoteAccess(meaning_.reads, {"A[" + IntToStr(row) + ", " + IntToStr(col) + "]", A(row, col)});
}

void Demonstration::MarkCellWritten(int row, int col) {
    MarkCell(row, col, ValueMark::Written);
    NoteAccess(meaning_.writes, {"A[" + IntToStr(row) + ", " + IntToStr(col) + "]", A(row, col)});
}

void Demonstration::SetCell(int value, int row, int col, bool mark) {
    // The value goes in first because MarkCellWritten reads it back: SetCell(7, 2, 3, true) notes
    // "A[2, 3]" with 7.
    A(row, col) = value;
    const std::string text = IntToStr(value);
    ZA(row, col)->SetCaption(text);
    look_.cells[Grid<int>::Index(row, col)].text = text;
    if (mark) {
        MarkCellWritten(row, col);
    }
}

} // namespace rowswap
