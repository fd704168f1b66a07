#pragma once

#include "memory_view.h"
#include "player.h"
#include "program.h"
#include "program_picture.h"
#include "trace.h"
#include "trace_queries.h"

#include <QObject>
#include <QSize>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <span>

class Announcer;
class CallStackView;
class FilePanes;
class InputPrompt;
class MemoryView;
class ProgramListing;
class ScreenText;
class QLabel;
class QPlainTextEdit;
class QWidget;
class SplitHandle;

using rowswap::FirstStepAfterLoop;
using rowswap::NextStepOnLine;

// Why a click on a line number leads nowhere: the line's steps are all behind, or it never has
// one (a comment, a declaration, an empty line, begin or end).
QString WhyLineDoesNotRun(const rowswap::pascal::Program& program, int line);

// A teacher's program on the demonstration tab: its listing in place of the sample's, its
// memory laid out from its declarations, its own screen and, when it reads, a box for its input
// data. These are on the program's own view, the page of the demonstration tab shown in place of
// the sample's, with its own caption, key to the marks and screen panel made as the sample's are;
// they exist only once a program has been opened. The page shows whatever step the player asks
// for; the step itself says what to show, and the page decides the colours and the words.
class ProgramPage : public QObject, public rowswap::IRunView {
    Q_OBJECT

public:
    // `view` is the program's page of the demonstration tab, empty: the page's widgets are laid
    // out on it as the sample's are on its own. `sampleSize` is the window's size for the
    // sample: a program's window may grow past it, and its parts share the room as the teacher
    // moves the bars between them (remembered).
    ProgramPage(QWidget* view, Announcer* announcer, QSize sampleSize);
    ~ProgramPage() override;

    // A program text, compiled or not. The input box keeps what was typed when the program
    // is only reloaded.
    void Load(const QString& text, rowswap::pascal::CompileResult compiled, bool reload);
    // Shown with the rest of the window a program's: its bars, its message, the room it grows to.
    void SetVisible(bool on);
    // The view given `room` and its docks laid out now, out of sight too (a widget out of sight
    // has its resize events, and its docks their new sizes, only once it is shown).
    void LayOut(const QRect& room);
    bool Visible() const { return visible_; }
    void SetFollowing(bool on) { following_ = on; }
    void FollowCurrentLine();

    bool Compiled() const { return compiled_; }
    const rowswap::pascal::Program& program() const { return program_; }
    QString Input() const;
    void SetInput(const QString& text);
    // The message line: an error of the program or a word about its file; empty hides it.
    // A note (`note`) is a word about the file, shown quietly; anything else is an error.
    void SetMessage(const QString& text, bool note = false);
    QString Message() const;

    // IRunView.
    void ShowRun(const rowswap::pascal::Trace& trace) override;
    void ShowStep(const rowswap::pascal::Trace& trace, std::size_t k) override;
    // «Угадай значение»: the cells step `next` will write show «?», marked as written, until
    // that step is shown (or the step shown is shown again).
    void AskGuess(const rowswap::pascal::Trace& trace, std::size_t next);
    void ShowEnded() override;

    // Called when a run begins, once its phases are known.
    std::function<void()> onRun;
    // A line typed on the screen while the run waits for input at a read.
    std::function<void(const QString& line)> onTyped;
    // Whether the step shown waits for input, with the caret on the screen.
    bool Prompting() const;
    void FocusPrompt();
    InputPrompt* prompt() const { return prompt_; }
    // The timeline's phases of the last run shown: where each top-level loop begins.
    std::vector<int> phaseStarts;
    QStringList phaseNames;
    // Where each pass of a loop of the main program begins, for aiming at a long run.
    std::vector<int> passStarts;

    ProgramListing* listing() const { return listing_; }
    MemoryView* memory() const { return memory_; }
    CallStackView* calls() const { return calls_; }
    QPlainTextEdit* screen() const { return screen_; }
    QPlainTextEdit* inputBox() const { return input_; }
    FilePanes* files() const { return files_; }
    // The bars between the listing and the rest, the memory and the screen, the memory and the
    // calls.
    SplitHandle* listingSplit() const { return listingSplit_; }
    SplitHandle* screenSplit() const { return screenSplit_; }
    SplitHandle* callsSplit() const { return callsSplit_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void Place();
    void ShareTheRoom(); // the listing's width and the screen's height, as the bars give them
    void SaveSplits() const;
    void ShowIdle();
    void Paint(const rowswap::StepPicture& picture, const rowswap::pascal::Trace& trace,
               std::size_t k);
    void ShowMemory(const rowswap::StepPicture& picture);
    void ShowCalls(const std::vector<rowswap::StepPicture::Call>& calls, const QString& note);
    bool HasCalls() const { return compiled_ && !program_.routines.empty(); }
    void ShowCompileError();

    // Where the listing, the memory and the screen go, as the sample's form docks its own.
    QWidget* view_;
    QWidget* listingArea_ = nullptr;
    QWidget* memoryArea_ = nullptr;
    QWidget* memoryCaption_ = nullptr;
    QWidget* screenArea_ = nullptr;
    Announcer* announcer_;

    ProgramListing* listing_ = nullptr;
    MemoryView* memory_ = nullptr;
    CallStackView* calls_ = nullptr; // beside the memory, for a program with routines
    QPlainTextEdit* screen_ = nullptr;
    QLabel* inputCaption_ = nullptr;
    QPlainTextEdit* input_ = nullptr;
    QLabel* message_ = nullptr;
    FilePanes* files_ = nullptr;    // the files the run opened, beside the screen
    InputPrompt* prompt_ = nullptr; // the screen's child
    SplitHandle* listingSplit_ = nullptr;
    SplitHandle* screenSplit_ = nullptr;
    SplitHandle* callsSplit_ = nullptr;
    QSize sampleSize_;
    int sampleListingWidth_ = 0, sampleScreenHeight_ = 0; // as the sample's form docks them
    int listingWidth_ = -1, screenHeight_ = -1;           // the teacher's, -1 for the default
    double callsShare_ = 0;
    bool placing_ = false;

    rowswap::pascal::Program program_;
    rowswap::pascal::Diagnostic error_;
    bool compiled_ = false;
    bool following_ = true;
    bool visible_ = false;
    int currentLine_ = 0;
    std::unique_ptr<ScreenText> screenText_;             // what the screen shows of the run
    std::unique_ptr<rowswap::ProgramPictures> pictures_; // what each step shows
    QString unrecordedNote_; // the run went on unrecorded past its last step: said at its end
    // The memory view's variables, and the widest texts of their cells in the run: laid out
    // again when a dynamic array's length changes (a row as long as its length).
    QList<MemoryView::Variable> memoryVars_;
    QList<QStringList> widest_;
    QList<QList<QStringList>> widestFields_;
    // The lengths the view's dynamic arrays are laid out for, and each view variable's own.
    std::vector<std::int64_t> shape_;
    QList<int> viewOwners_;
    QList<MemoryView::Variable> viewVars_; // as the view has them

    QList<MemoryView::Variable> ViewVariables(const rowswap::pascal::Memory& memory);
    void SetWidest();
    // Lays the memory view out again when the dynamic arrays' lengths in `memory` (after the
    // step shown) differ from those shown; true when it did.
    bool FitDynamicArrays(const rowswap::pascal::Memory& memory);
};
