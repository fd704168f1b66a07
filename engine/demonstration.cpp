// The demonstration's state and the marking operations that show it.
#include "demonstration.h"

#include "listing.h"
#include "text.h"

#include <utility>

namespace rowswap {

Demonstration::Demonstration(const Controls& controls, pascal::RandomSource& random)
    : c_(controls), random_(random) {
    // One entry per listing line; ListingLength() answers from this size, so it must be set before
    // any line is marked.
    look_.lines.assign(kListing.size(), LineEmphasis::None);
}

// meaning_ is not part of Saved, so LastStep() still tells of the step performed before the
// restore.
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

// The meaning keeps n as given, while the look falls back to 0 for a number outside the listing.
void Demonstration::HighlightLine(int n) {
    meaning_.line = n;
    look_.current = n >= 1 && n <= ListingLength() ? n : 0;
}

// Overwrites the emphasis of the whole listing, Inner included, so it has to run before
// SetInnerBlockLines. Element k is line k + 1: kFill's 7, 8 and 9 set elements 6, 7 and 8.
void Demonstration::SetBlockLines(const LineSet& lines) {
    for (int k = 0; k < ListingLength(); ++k) {
        look_.lines[static_cast<std::size_t>(k)] =
            lines.Contains(k + 1) ? LineEmphasis::Block : LineEmphasis::None;
    }
}

void Demonstration::SetInnerBlockLines(const LineSet& lines) {
    // Only the inner loop's lines change, so the outer block stays blue around them.
    for (int k = 0; k < ListingLength(); ++k) {
        if (lines.Contains(k + 1)) {
            look_.lines[static_cast<std::size_t>(k)] = LineEmphasis::Inner;
        }
    }
}

// A repeated name is dropped together with its value: the first value noted stands until the list
// is cleared.
void Demonstration::NoteAccess(std::vector<StepMeaning::Access>& list, StepMeaning::Access access) {
    for (const StepMeaning::Access& a : list) {
        if (a.who == access.who) {
            return;
        }
    }
    list.push_back(std::move(access));
}

StepMeaning::Access Demonstration::Variable(Var v) const {
    switch (v) {
    case Var::I:
        return {"i", x_i};
    case Var::J:
        return {"j", x_j};
    case Var::T:
        break;
    }
    return {"t", x_k};
}

// The enumerator is the index, so Var::T reaches element 2; the order of Var and of the look's
// variables must agree.
SampleLook::Value& Demonstration::LookOf(Var v) {
    return look_.variables[static_cast<std::size_t>(v)];
}

// Going idle changes the look alone; an access already noted stays in the step's meaning.
void Demonstration::SetMark(Var v, int mode) {
    if (mode < -1 || mode > 1) {
        return;
    }
    const ValueMark mark = mode == 1    ? ValueMark::Written
                           : mode == -1 ? ValueMark::Read
                                        : ValueMark::Idle;
    if (mark == ValueMark::Written) {
        NoteAccess(meaning_.writes, Variable(v));
    } else if (mark == ValueMark::Read) {
        NoteAccess(meaning_.reads, Variable(v));
    }
    LookOf(v).mark = mark;
}

// Without mark the old mark stays, which is why bbStopClick calls MarkIdle as well.
void Demonstration::ShowValue(Var v, const std::string& text, bool mark) {
    LookOf(v).text = text;
    if (mark) {
        MarkWritten(v);
    }
}

void Demonstration::SetI(int v) {
    // Stored first, because marking the value as written makes Variable() read x_i for the step's
    // meaning.
    x_i = v;
    ShowValue(Var::I, IntToStr(v), true);
}

void Demonstration::SetJ(int v) {
    x_j = v;
    ShowValue(Var::J, IntToStr(v), true);
}

void Demonstration::ClearCellMarks() {
    for (SampleLook::Value& cell : look_.cells) {
        cell.mark = ValueMark::Idle;
    }
}

// A cell's mark in the look: only a cell inside the grid has one.
void Demonstration::MarkCell(int row, int col, ValueMark mark) {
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
    // A must hold the value before MarkCellWritten runs, which reads it back for the step's
    // meaning.
    A(row, col) = value;
    look_.cells[Grid<int>::Index(row, col)].text = IntToStr(value);
    if (mark) {
        MarkCellWritten(row, col);
    }
}

} // namespace rowswap
