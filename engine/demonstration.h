#pragma once

#include "controls.h"
#include "lineset.h"
#include "vocabulary.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace rowswap {

// The step engine's states (NextStep), named by the listing line each one shows.
namespace states {
inline constexpr int kRandomize = 0;           // 6: randomize
inline constexpr int kFillRows = 5;            // 7: for i, entry
inline constexpr int kFillColumns = 7;         // 8: for j, entry
inline constexpr int kFillCell = 10;           // 9: A[i, j] := random(10)+1
inline constexpr int kFillColumnsNext = 18;    // 8: for j, next pass
inline constexpr int kFillRowsNext = 20;       // 7: for i, next pass
inline constexpr int kFirstHeading = 28;       // 10: writeln('Исходный массив:')
inline constexpr int kFirstRows = 30;          // 11: for i, entry
inline constexpr int kFirstColumns = 35;       // 13: for j, entry
inline constexpr int kFirstWrite = 40;         // 14: write(A[i, j]:3)
inline constexpr int kFirstColumnsNext = 50;   // 13: for j, next pass
inline constexpr int kFirstNewLine = 53;       // 15: writeln
inline constexpr int kFirstRowsNext = 55;      // 11: for i, next pass
inline constexpr int kSwapColumns = 70;        // 17: for i, entry
inline constexpr int kSwapSave = 80;           // 19: t := A[1, i]
inline constexpr int kSwapMove = 85;           // 20: A[1,i] := A[3,i]
inline constexpr int kSwapRestore = 90;        // 21: A[3,i] := t
inline constexpr int kSwapColumnsNext = 95;    // 17: for i, next pass
inline constexpr int kSecondHeading = 100;     // 23: writeln('Новый массив:')
inline constexpr int kSecondRows = 110;        // 24: for i, entry
inline constexpr int kSecondColumns = 120;     // 26: for j, entry
inline constexpr int kSecondWrite = 130;       // 27: write(A[i, j]:3)
inline constexpr int kSecondColumnsNext = 140; // 26: for j, next pass
inline constexpr int kSecondNewLine = 150;     // 28: writeln
inline constexpr int kSecondRowsNext = 160;    // 24: for i, next pass
inline constexpr int kEnd = 200;               // the end of the sample
} // namespace states

// A 3 x 5 grid indexed the way the sample indexes its array: rows 1..3, columns 1..5.
template <typename T> class Grid {
public:
    static constexpr int kRows = 3;
    static constexpr int kCols = 5;

    static constexpr int kCells = kRows * kCols;

    // Where a cell stands in row order: 0 for row 1, column 1, up to kCells - 1.
    static constexpr std::size_t Index(int row, int col) {
        return static_cast<std::size_t>((row - 1) * kCols + (col - 1));
    }

    T& operator()(int row, int col) { return cells_[Index(row, col)]; }
    const T& operator()(int row, int col) const { return cells_[Index(row, col)]; }

private:
    std::array<T, kCells> cells_{};
};

// What the demonstration writes to besides its look: the screen. The buttons and the timer are
// the run control's; the listing and the values are shown by the window from the look.
struct Controls {
    ILines& mOut; // the screen
};

// The sample's variables besides its array: i, j and t, in the order the look keeps them.
enum class Var : std::uint8_t { I, J, T };

// What the step just performed did, as meaning rather than looks: the listing line it ran, the
// loop it began or left, the values it wrote and read (each once, in the order it marked them),
// the screen line it printed to, and whether the run ended with it (by itself, or by Stop).
struct StepMeaning {
    enum class Loop : std::uint8_t { None, Begins, Exits };
    struct Access {
        std::string who; // "i", "j", "t", "A[2, 3]"
        int value;
        friend bool operator==(const Access&, const Access&) = default;
    };
    int line = 0; // 0 for none: the run ended
    Loop loop = Loop::None;
    char loopVariable = 0; // 'i' or 'j' on a loop's header
    std::vector<Access> writes;
    std::vector<Access> reads;
    std::string printed; // the whole screen line, as it stands after the step
    bool ended = false;

    // Nothing done yet; the lists keep their room, so that a step allocates nothing.
    void Clear() {
        line = 0;
        loop = Loop::None;
        loopVariable = 0;
        writes.clear();
        reads.clear();
        printed.clear();
        ended = false;
    }
};

// What the sample shows after a step, as meaning: the current line (0 for none), how each listing
// line stands, and each value with its mark. The window decides the colours and the words.
struct SampleLook {
    struct Value {
        std::string text = words::kUndefined;
        ValueMark mark = ValueMark::Idle;
        friend bool operator==(const Value&, const Value&) = default;
    };
    int current = 0;
    std::vector<LineEmphasis> lines; // element k: line k + 1
    std::array<Value, 3> variables;  // i, j, t
    std::array<Value, Grid<int>::kCells> cells;
    friend bool operator==(const SampleLook&, const SampleLook&) = default;
};

// The whole demonstration: the sample's variables as far as it has run, the step it stands at,
// the marking operations that keep what it shows as meaning (its look), and the step engine with
// the beginning and the end of a run. It paints nothing: the window shows the look, and the
// screen's lines are written through controls.h; which step comes when (the buttons, the timer,
// going back) is the run control's.
class Demonstration {
public:
    static constexpr const char* kFirstHeading = "Исходный массив:";
    static constexpr const char* kSecondHeading = "Новый массив:";

    Demonstration(const Controls& controls, pascal::RandomSource& random);
    Demonstration(const Demonstration&) = delete;
    Demonstration& operator=(const Demonstration&) = delete;

    // Start-up: the idle look.
    void StartUp();

    // A run: Start performs its first step, Next each further one, Stop ends it.
    void bbStartClick();
    void bbNextClick();
    void bbStopClick();

    // One step of the sample: the row of the step table for NextStep. Unknown states do nothing.
    void DoStep();

    // Marking operations.
    void HighlightLine(int n);
    void SetBlockLines(const LineSet& lines);
    void SetInnerBlockLines(const LineSet& lines);
    void SetMark(Var v, int mode); // -1 read, 0 idle, 1 written; other modes do nothing
    void MarkRead(Var v) { SetMark(v, -1); }
    void MarkIdle(Var v) { SetMark(v, 0); }
    void MarkWritten(Var v) { SetMark(v, 1); }
    void ShowValue(Var v, const std::string& text, bool mark);
    void SetI(int v);
    void SetJ(int v);
    void ClearCellMarks();
    // A cell's mark; a place outside the grid has none.
    void MarkCell(int row, int col, ValueMark mark);
    void MarkCellRead(int row, int col);
    void MarkCellWritten(int row, int col);
    void SetCell(int value, int row, int col, bool mark);

    // What the controls show, as meaning; kept by the marking operations as they set the looks.
    const SampleLook& Look() const { return look_; }
    // Where the demonstration stands after a step: enough to show it and to go on from there.
    // Restore puts it back as it was; the controls are left as they are.
    struct Saved {
        int x_i, x_j, x_k, nextStep;
        Grid<int> A;
        SampleLook look;
    };
    Saved Save() const { return {x_i, x_j, x_k, NextStep, A, look_}; }
    void Restore(const Saved& saved);
    // The meaning of the last step performed (or of Stop).
    const StepMeaning& LastStep() const { return meaning_; }
    int GetNextStep() const { return NextStep; }
    int ListingLength() const { return static_cast<int>(look_.lines.size()); }

    // The sample's variables; never reset by the program, a new run overwrites them.
    int x_i = 0;
    int x_j = 0;
    int x_k = 0; // the sample's t
    Grid<int> A;

private:
    void Write(); // write(A[i, j]:3) onto the screen's last line
    // A loop header's step: its variable now holds `value`; the loop begins at 1 and is left
    // once the value has passed `last`.
    void NoteLoop(char variable, int value, int last);
    // A value the step wrote or read, named as assistive technology names it.
    static void NoteAccess(std::vector<StepMeaning::Access>& list, StepMeaning::Access access);
    StepMeaning::Access Variable(Var v) const;
    SampleLook::Value& LookOf(Var v);

    Controls c_;
    pascal::RandomSource& random_;

    int NextStep = 0;
    StepMeaning meaning_;
    SampleLook look_;
};

} // namespace rowswap
