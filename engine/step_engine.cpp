// The step engine: the sample's control flow laid out by hand as a state machine over NextStep,
// one state per visit of a listing line. Each case below is one row of the step table: the line
// it highlights, its actions in order, and the state that follows. Loop headers are visited once
// on entry (the variable set to 1) and once after each pass (incremented, then tested against
// the bound).
#include "demonstration.h"

#include "text.h"

namespace rowswap {

void Demonstration::Write() {
    const int last = c_.mOut.Count() - 1;
    meaning_.printed = c_.mOut.Strings(last) + Format3d(A(x_i, x_j));
    c_.mOut.SetStrings(last, meaning_.printed);
}

void Demonstration::NoteLoop(char variable, int value, int last) {
    meaning_.loopVariable = variable;
    meaning_.loop = value == 1     ? StepMeaning::Loop::Begins
                    : value > last ? StepMeaning::Loop::Exits
                                   : StepMeaning::Loop::None;
}

void Demonstration::DoStep() {
    ILines& screen = c_.mOut;
    meaning_.Clear();

    switch (NextStep) {
    case states::kRandomize: // 6: randomize;
        HighlightLine(6);
        screen.Clear();
        SetBlockLines(blocks::kNone);
        NextStep = states::kFillRows;
        break;

    case states::kFillRows: // 7: for i := 1 to 3 do  (entry)
        HighlightLine(7);
        SetI(1);
        NoteLoop('i', x_i, Grid<int>::kRows);
        SetBlockLines(blocks::kFill);
        NextStep = states::kFillColumns;
        break;

    case states::kFillColumns: // 8: for j := 1 to 5 do  (entry)
        HighlightLine(8);
        SetInnerBlockLines(blocks::kFillInner);
        MarkIdle(Var::I);
        SetJ(1);
        NoteLoop('j', x_j, Grid<int>::kCols);
        NextStep = states::kFillCell;
        break;

    case states::kFillCell: // 9: A[i, j] := random(10)+1;
        HighlightLine(9);
        MarkIdle(Var::I);
        MarkIdle(Var::J);
        ClearCellMarks();
        SetCell(random_.Draw(10) + 1, x_i, x_j, true);
        NextStep = states::kFillColumnsNext;
        break;

    case states::kFillColumnsNext: // 8: for j  (next pass)
        HighlightLine(8);
        ClearCellMarks();
        SetJ(x_j + 1);
        NoteLoop('j', x_j, Grid<int>::kCols);
        NextStep = x_j > Grid<int>::kCols ? states::kFillRowsNext : states::kFillCell;
        break;

    case states::kFillRowsNext: // 7: for i  (next pass)
        HighlightLine(7);
        SetBlockLines(blocks::kFill);
        ClearCellMarks();
        SetI(x_i + 1);
        NoteLoop('i', x_i, Grid<int>::kRows);
        NextStep = x_i > Grid<int>::kRows ? states::kFirstHeading : states::kFillColumns;
        break;

    case states::kFirstHeading: // 10: writeln('Исходный массив:');
        HighlightLine(10);
        ClearCellMarks();
        MarkIdle(Var::I);
        MarkIdle(Var::J);
        screen.Add(kFirstHeading);
        meaning_.printed = kFirstHeading;
        screen.Add("");
        SetBlockLines(blocks::kNone);
        NextStep = states::kFirstRows;
        break;

    case states::kFirstRows: // 11: for i := 1 to 3 do  (entry)
        HighlightLine(11);
        MarkIdle(Var::J);
        SetI(1);
        NoteLoop('i', x_i, Grid<int>::kRows);
        SetBlockLines(blocks::kFirstPrint);
        NextStep = states::kFirstColumns;
        break;

    case states::kFirstColumns: // 13: for j := 1 to 5 do  (entry)
        HighlightLine(13);
        SetInnerBlockLines(blocks::kFirstPrintInner);
        MarkIdle(Var::I);
        SetJ(1);
        NoteLoop('j', x_j, Grid<int>::kCols);
        NextStep = states::kFirstWrite;
        break;

    case states::kFirstWrite: // 14: write(A[i, j]:3);
        HighlightLine(14);
        MarkIdle(Var::I);
        MarkIdle(Var::J);
        ClearCellMarks();
        MarkCellRead(x_i, x_j);
        Write();
        NextStep = states::kFirstColumnsNext;
        break;

    case states::kFirstColumnsNext: // 13: for j  (next pass)
        HighlightLine(13);
        ClearCellMarks();
        SetJ(x_j + 1);
        NoteLoop('j', x_j, Grid<int>::kCols);
        NextStep = x_j > Grid<int>::kCols ? states::kFirstNewLine : states::kFirstWrite;
        break;

    case states::kFirstNewLine: // 15: writeln;
        HighlightLine(15);
        ClearCellMarks();
        MarkIdle(Var::I);
        MarkIdle(Var::J);
        screen.Add("");
        SetBlockLines(blocks::kFirstPrint);
        NextStep = states::kFirstRowsNext;
        break;

    case states::kFirstRowsNext: // 11: for i  (next pass)
        HighlightLine(11);
        SetBlockLines(blocks::kFirstPrint);
        ClearCellMarks();
        SetI(x_i + 1);
        NoteLoop('i', x_i, Grid<int>::kRows);
        NextStep = x_i > Grid<int>::kRows ? states::kSwapColumns : states::kFirstColumns;
        break;

    case states::kSwapColumns: // 17: for i := 1 to 5 do  (entry)
        HighlightLine(17);
        MarkIdle(Var::J);
        MarkIdle(Var::T);
        SetI(1);
        NoteLoop('i', x_i, Grid<int>::kCols);
        SetBlockLines(blocks::kSwap);
        NextStep = states::kSwapSave;
        break;

    case states::kSwapSave: // 19: t := A[1, i];
        HighlightLine(19);
        ClearCellMarks();
        MarkCellRead(1, x_i);
        MarkIdle(Var::I);
        MarkIdle(Var::J);
        x_k = A(1, x_i);
        ShowValue(Var::T, IntToStr(x_k), true);
        NextStep = states::kSwapMove;
        break;

    case states::kSwapMove: // 20: A[1,i] := A[3,i];
        HighlightLine(20);
        ClearCellMarks();
        SetCell(A(3, x_i), 1, x_i, true);
        MarkCellRead(3, x_i);
        MarkIdle(Var::T);
        NextStep = states::kSwapRestore;
        break;

    case states::kSwapRestore: // 21: A[3,i] := t;
        HighlightLine(21);
        ClearCellMarks();
        SetCell(x_k, 3, x_i, true);
        MarkIdle(Var::T);
        MarkRead(Var::T);
        NextStep = states::kSwapColumnsNext;
        break;

    case states::kSwapColumnsNext: // 17: for i  (next pass)
        HighlightLine(17);
        SetBlockLines(blocks::kSwap);
        ClearCellMarks();
        MarkIdle(Var::T);
        SetI(x_i + 1);
        NoteLoop('i', x_i, Grid<int>::kCols);
        NextStep = x_i > Grid<int>::kCols ? states::kSecondHeading : states::kSwapSave;
        break;

    case states::kSecondHeading: // 23: writeln('Новый массив:');  the current last line is empty
                                 // here
        HighlightLine(23);
        ClearCellMarks();
        MarkIdle(Var::I);
        MarkIdle(Var::J);
        screen.SetStrings(screen.Count() - 1, kSecondHeading);
        meaning_.printed = kSecondHeading;
        screen.Add("");
        SetBlockLines(blocks::kNone);
        NextStep = states::kSecondRows;
        break;

    case states::kSecondRows: // 24: for i := 1 to 3 do  (entry)
        HighlightLine(24);
        MarkIdle(Var::J);
        SetI(1);
        NoteLoop('i', x_i, Grid<int>::kRows);
        SetBlockLines(blocks::kSecondPrint);
        NextStep = states::kSecondColumns;
        break;

    case states::kSecondColumns: // 26: for j := 1 to 5 do  (entry)
        HighlightLine(26);
        SetInnerBlockLines(blocks::kSecondPrintInner);
        MarkIdle(Var::I);
        SetJ(1);
        NoteLoop('j', x_j, Grid<int>::kCols);
        NextStep = states::kSecondWrite;
        break;

    case states::kSecondWrite: // 27: write(A[i, j]:3);
        HighlightLine(27);
        MarkIdle(Var::I);
        MarkIdle(Var::J);
        ClearCellMarks();
        MarkCellRead(x_i, x_j);
        Write();
        NextStep = states::kSecondColumnsNext;
        break;

    case states::kSecondColumnsNext: // 26: for j  (next pass)
        HighlightLine(26);
        ClearCellMarks();
        SetJ(x_j + 1);
        NoteLoop('j', x_j, Grid<int>::kCols);
        NextStep = x_j > Grid<int>::kCols ? states::kSecondNewLine : states::kSecondWrite;
        break;

    case states::kSecondNewLine: // 28: writeln;
        HighlightLine(28);
        ClearCellMarks();
        MarkIdle(Var::I);
        MarkIdle(Var::J);
        screen.Add("");
        SetBlockLines(blocks::kSecondPrint);
        NextStep = states::kSecondRowsNext;
        break;

    case states::kSecondRowsNext: // 24: for i  (next pass)
        HighlightLine(24);
        SetBlockLines(blocks::kSecondPrint);
        ClearCellMarks();
        SetI(x_i + 1);
        NoteLoop('i', x_i, Grid<int>::kRows);
        NextStep = x_i > Grid<int>::kRows ? states::kEnd : states::kSecondColumns;
        break;

    case states::kEnd: // the sample has ended: stop the run
        bbStopClick();
        return;

    default: // not a state of the sample: nothing happens
        return;
    }
}

} // namespace rowswap
