// The demonstration's state and the marking operations that show it.
#include "demonstration.h"

#include "text.h"

#include <utility>

namespace rowswap {

Demonstration::Demonstration(const Controls& controls, IRandom& random)
    : c_(controls), random_(random) {}

void Demonstration::BindListing(std::vector<ILabel*> labels) {
    ACodeString = std::move(labels);
}

void Demonstration::StartUp() {
    SetBlockLines(blocks::kStartUp);
    NextStep = 0;
    Buttons().Idle();
}

void Demonstration::HighlightLine(int n) {
    meaning_.line = n;
    for (ILabel* label : ACodeString) {
        label->SetColor(clWhite);
    }
    if (n >= 1 && n <= ListingLength()) {
        ACodeString[static_cast<std::size_t>(n - 1)]->SetColor(clYellow);
    }
}

void Demonstration::SetBlockLines(const LineSet& lines) {
    for (int k = 0; k < ListingLength(); ++k) {
        ACodeString[static_cast<std::size_t>(k)]->SetFontColor(lines.Contains(k + 1) ? clBlue
                                                                                     : clBlack);
    }
}

void Demonstration::SetInnerBlockLines(const LineSet& lines) {
    // Only the inner loop's lines change, so the outer block stays blue around them.
    for (int k = 0; k < ListingLength(); ++k) {
        if (lines.Contains(k + 1)) {
            ACodeString[static_cast<std::size_t>(k)]->SetFontColor(kInnerBlockColour);
        }
    }
}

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
    return {"t", x_k};
}

void Demonstration::SetMark(IPanel& panel, int mode) {
    if (mode == 1) {
        NoteAccess(meaning_.writes, Variable(panel));
    } else if (mode == -1) {
        NoteAccess(meaning_.reads, Variable(panel));
    }
    switch (mode) {
    case -1:
        panel.SetColor(kReadColour);
        break;
    case 0:
        panel.SetColor(clInfoBk);
        break;
    case 1:
        panel.SetColor(clYellow);
        break;
    default:
        break;
    }
}

void Demonstration::ShowValue(IPanel& panel, const std::string& text, bool mark) {
    panel.SetCaption(text);
    if (mark) {
        MarkWritten(panel);
    }
}

void Demonstration::SetI(int v) {
    x_i = v;
    ShowValue(c_.z_i, IntToStr(v), true);
}

void Demonstration::SetJ(int v) {
    x_j = v;
    ShowValue(c_.z_j, IntToStr(v), true);
}

void Demonstration::ClearCellMarks() {
    for (int r = 1; r <= Grid<int>::kRows; ++r) {
        for (int c = 1; c <= Grid<int>::kCols; ++c) {
            ZA(r, c)->SetColor(clInfoBk);
        }
    }
}

void Demonstration::PaintCell(int row, int col, TColor colour) {
    for (int r = 1; r <= Grid<int>::kRows; ++r) {
        for (int c = 1; c <= Grid<int>::kCols; ++c) {
            if (r == row && c == col) {
                ZA(r, c)->SetColor(colour);
            }
        }
    }
}

void Demonstration::MarkCellRead(int row, int col) {
    PaintCell(row, col, kReadColour);
    NoteAccess(meaning_.reads, {"A[" + IntToStr(row) + ", " + IntToStr(col) + "]", A(row, col)});
}

void Demonstration::MarkCellWritten(int row, int col) {
    PaintCell(row, col, clYellow);
    NoteAccess(meaning_.writes, {"A[" + IntToStr(row) + ", " + IntToStr(col) + "]", A(row, col)});
}

void Demonstration::SetCell(int value, int row, int col, bool mark) {
    A(row, col) = value;
    ZA(row, col)->SetCaption(IntToStr(value));
    if (mark) {
        MarkCellWritten(row, col);
    }
}

} // namespace rowswap
