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
    c_.mOut.SetStrings(last, c_.mOut.Strings(last) + Format3d(A(x_i, x_j)));
}

void Demonstration::DoStep() {
    ILines& screen = c_.mOut;

    switch (NextStep) {
    case 0: // 6: randomize;
        HighlightLine(6);
        screen.Clear();
        SetBlockLines(blocks::kNone);
        NextStep = 5;
        break;

    case 5: // 7: for i := 1 to 3 do  (entry)
        HighlightLine(7);
        SetI(1);
        SetBlockLines(blocks::kFill);
        NextStep = 7;
        break;

    case 7: // 8: for j := 1 to 5 do  (entry)
        HighlightLine(8);
        SetInnerBlockLines(blocks::kFillInner);
        MarkIdle(c_.z_i);
        SetJ(1);
        NextStep = 10;
        break;

    case 10: // 9: A[i, j] := random(10)+1;
        HighlightLine(9);
        MarkIdle(c_.z_i);
        MarkIdle(c_.z_j);
        ClearCellMarks();
        SetCell(random_.Random(10) + 1, x_i, x_j, true);
        NextStep = 18;
        break;

    case 18: // 8: for j  (next pass)
        HighlightLine(8);
        ClearCellMarks();
        SetJ(x_j + 1);
        NextStep = x_j > 5 ? 20 : 10;
        break;

    case 20: // 7: for i  (next pass)
        HighlightLine(7);
        SetBlockLines(blocks::kFill);
        ClearCellMarks();
        SetI(x_i + 1);
        NextStep = x_i > 3 ? 28 : 7;
        break;

    case 28: // 10: writeln('Исходный массив:');
        HighlightLine(10);
        ClearCellMarks();
        MarkIdle(c_.z_i);
        MarkIdle(c_.z_j);
        screen.Add(kFirstHeading);
        screen.Add("");
        SetBlockLines(blocks::kNone);
        NextStep = 30;
        break;

    case 30: // 11: for i := 1 to 3 do  (entry)
        HighlightLine(11);
        MarkIdle(c_.z_j);
        SetI(1);
        SetBlockLines(blocks::kFirstPrint);
        NextStep = 35;
        break;

    case 35: // 13: for j := 1 to 5 do  (entry)
        HighlightLine(13);
        SetInnerBlockLines(blocks::kFirstPrintInner);
        MarkIdle(c_.z_i);
        SetJ(1);
        NextStep = 40;
        break;

    case 40: // 14: write(A[i, j]:3);
        HighlightLine(14);
        MarkIdle(c_.z_i);
        MarkIdle(c_.z_j);
        ClearCellMarks();
        MarkCellRead(x_i, x_j);
        Write();
        NextStep = 50;
        break;

    case 50: // 13: for j  (next pass)
        HighlightLine(13);
        ClearCellMarks();
        SetJ(x_j + 1);
        NextStep = x_j > 5 ? 53 : 40;
        break;

    case 53: // 15: writeln;
        HighlightLine(15);
        ClearCellMarks();
        MarkIdle(c_.z_i);
        MarkIdle(c_.z_j);
        screen.Add("");
        SetBlockLines(blocks::kFirstPrint);
        NextStep = 55;
        break;

    case 55: // 11: for i  (next pass)
        HighlightLine(11);
        SetBlockLines(blocks::kFirstPrint);
        ClearCellMarks();
        SetI(x_i + 1);
        NextStep = x_i > 3 ? 70 : 35;
        break;

    case 70: // 17: for i := 1 to 5 do  (entry)
        HighlightLine(17);
        MarkIdle(c_.z_j);
        MarkIdle(c_.z_k);
        SetI(1);
        SetBlockLines(blocks::kSwap);
        NextStep = 80;
        break;

    case 80: // 19: t := A[1, i];
        HighlightLine(19);
        ClearCellMarks();
        MarkCellRead(1, x_i);
        MarkIdle(c_.z_i);
        MarkIdle(c_.z_j);
        x_k = A(1, x_i);
        ShowValue(c_.z_k, IntToStr(x_k), true);
        NextStep = 85;
        break;

    case 85: // 20: A[1,i] := A[3,i];
        HighlightLine(20);
        ClearCellMarks();
        SetCell(A(3, x_i), 1, x_i, true);
        MarkCellRead(3, x_i);
        MarkIdle(c_.z_k);
        NextStep = 90;
        break;

    case 90: // 21: A[3,i] := t;
        HighlightLine(21);
        ClearCellMarks();
        SetCell(x_k, 3, x_i, true);
        MarkIdle(c_.z_k);
        MarkRead(c_.z_k);
        NextStep = 95;
        break;

    case 95: // 17: for i  (next pass)
        HighlightLine(17);
        SetBlockLines(blocks::kSwap);
        ClearCellMarks();
        MarkIdle(c_.z_k);
        SetI(x_i + 1);
        NextStep = x_i > 5 ? 100 : 80;
        break;

    case 100: // 23: writeln('Новый массив:');  the current last line is empty here
        HighlightLine(23);
        ClearCellMarks();
        MarkIdle(c_.z_i);
        MarkIdle(c_.z_j);
        screen.SetStrings(screen.Count() - 1, kSecondHeading);
        screen.Add("");
        SetBlockLines(blocks::kNone);
        NextStep = 110;
        break;

    case 110: // 24: for i := 1 to 3 do  (entry)
        HighlightLine(24);
        MarkIdle(c_.z_j);
        SetI(1);
        SetBlockLines(blocks::kSecondPrint);
        NextStep = 120;
        break;

    case 120: // 26: for j := 1 to 5 do  (entry)
        HighlightLine(26);
        SetInnerBlockLines(blocks::kSecondPrintInner);
        MarkIdle(c_.z_i);
        SetJ(1);
        NextStep = 130;
        break;

    case 130: // 27: write(A[i, j]:3);
        HighlightLine(27);
        MarkIdle(c_.z_i);
        MarkIdle(c_.z_j);
        ClearCellMarks();
        MarkCellRead(x_i, x_j);
        Write();
        NextStep = 140;
        break;

    case 140: // 26: for j  (next pass)
        HighlightLine(26);
        ClearCellMarks();
        SetJ(x_j + 1);
        NextStep = x_j > 5 ? 150 : 130;
        break;

    case 150: // 28: writeln;
        HighlightLine(28);
        ClearCellMarks();
        MarkIdle(c_.z_i);
        MarkIdle(c_.z_j);
        screen.Add("");
        SetBlockLines(blocks::kSecondPrint);
        NextStep = 160;
        break;

    case 160: // 24: for i  (next pass)
        HighlightLine(24);
        SetBlockLines(blocks::kSecondPrint);
        ClearCellMarks();
        SetI(x_i + 1);
        NextStep = x_i > 3 ? 200 : 120;
        break;

    case 200: // the sample has ended: stop the run, which also switches the timer off
        bbStopClick();
        return;

    default: // not a state of the sample: nothing happens
        return;
    }

    if (Auto) {
        c_.Timer1.SetEnabled(true);
    }
}

} // namespace rowswap
