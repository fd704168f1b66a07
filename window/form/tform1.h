#pragma once

#include "adapters.h"
#include "announcer.h"
#include "demonstration.h"
#include "dialect.h"
#include "program_files.h"
#include "run_control.h"
#include "run_keys.h"
#include "sample_run.h"

#include <QFont>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rowswap {
class Player;
} // namespace rowswap
namespace rowswap::pascal {
class FpcRandom;
class Program;
class Trace;
class FolderFiles;
} // namespace rowswap::pascal

class LessonFlow;
class Panel;
class PageControl;
class ProgramPage;
class RunBar;
class QLabel;
class QMenu;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTimer;
class TaskStrip;
class TextLabel;
class WindowPlace;
class Timeline;
class TraceTablePage;
class RunViewPair;
class TableWhenShown;
class SampleTable;
class SampleForm;
class SampleView;

// The program's one window: the demonstration tab and a tab with the sample's text to copy. The
// demonstration tab is made of parts: the task line, the sample's form (listing, memory view,
// screen) or, in its place, an opened program's page, each a view of its own, and the run bar.
// Every control carries its name as its object name, so findChild finds it. The window hands what
// the controls do to the run shown, the sample's or an opened program's; it owns no demonstration
// logic of its own. Its keys and focus are the run keys', opening and watching files the program
// files', a program's runs the lesson flow's, its place and size the window place's.
class TForm1 : public QWidget, private RunKeys::Window, private ProgramFiles::Window {
    Q_OBJECT

public:
    // The random generator is the program's one generator, seeded once when the program starts.
    explicit TForm1(rowswap::pascal::RandomSource& random, QWidget* parent = nullptr);
    ~TForm1() override;

    // The sample's step engine where its run furthest reached stands, and the sample's run.
    const rowswap::Demonstration& demonstration() const { return sampleRun_->demo(); }
    const rowswap::SampleRun& sampleRun() const { return *sampleRun_; }
    rowswap::RunControl& sampleControl() { return *sample_; }

    // Event handlers, wired to the buttons and the timer.
    void bbStartClick();
    void bbNextClick();
    void bbStopClick();
    void bbAutoClick();
    void bbPauseAutoClick();
    void Timer1Timer();
    // Going back, jumping along the timeline, the pace of an automatic run.
    void bbBackClick();
    void TimelineMoved(int step);
    void PaceChosen(int notch);

    // A teacher's program from a file: shown and stepped like the sample. A file that cannot be
    // read, or is not a program text at all, leaves what is open as it is and says why (in a
    // message box when `tell`); a program with an error opens and shows the error.
    bool OpenProgram(const QString& path, bool tell = true) { return files_->Open(path, tell); }
    // The dialect programs are read in from now on (--dialect): their own marks' by default.
    void ChooseDialect(rowswap::pascal::DialectChoice d) { dialectChoice_ = d; }
    // A program's run, by hand, on to the next step on a line (a click on its number; F4: the
    // current line's next step), or to the first step after the loop being run (F12).
    void RunToLine(int line);
    void RunToLoopEnd() override;
    // Back to the built-in sample, as it was.
    void OpenBuiltInSample() { files_->Close(); }
    bool ProgramOpen() const { return ProgramShown(); }
    QString ProgramPath() const { return files_->Path(); }
    ProgramPage* programPage() const { return programPage_.get(); }
    // The trace table's page, made now if it was not yet.
    TraceTablePage* traceTablePage() { return &TraceTable(); }
    rowswap::Player* player() const { return player_.get(); }
    QMenu* examplesMenu() const { return files_->ExamplesMenu(); }
    static QString ExamplesFolder() { return ProgramFiles::ExamplesFolder(); }
    static QStringList RecentFiles() { return ProgramFiles::RecentFiles(); }

    static constexpr int kClientWidth = 987;
    static constexpr int kClientHeight = 672;

protected:
    // The run keys, while the demonstration tab is in front.
    void keyPressEvent(QKeyEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void moveEvent(QMoveEvent* event) override;
    // A .pas file dropped on the window opens.
    void dragEnterEvent(QDragEnterEvent* event) override { files_->DragEnter(event); }
    void dropEvent(QDropEvent* event) override { files_->Drop(event); }

private:
    void CreateControls(); // the window's contents, as the form lays them out
    void ConnectRunBar();
    void CreateShortcuts();
    void DescribeForAssistiveTechnology();
    void FormCreate(); // builds the listing view and enters the idle state
    // The run the buttons work: the sample's, or the opened program's.
    rowswap::RunControl& ShownRun();
    const rowswap::RunControl& ShownRun() const;
    // A button, a key or the timer on the run shown, then the focus kept on the run's buttons,
    // the current line followed if asked to, and the step told to assistive technology.
    template <typename... Args>
    void Act(void (rowswap::RunControl::*action)(Args...), Args... args);
    void FollowCurrentLine();
    void ShowSampleText(); // the sample's text in the copy tab
    void GoOnTo(const std::function<int(int from)>& target, const QString& none);
    bool RunEnded() const; // a run has ended and can be looked back on

    // A line typed on the screen at a read: added to the input, and the run goes on from there.
    void InputTyped(const QString& line);
    // «Сначала с теми же числами»: a new run from its first step with the last run's numbers.
    bool SameNumbersAgain() override;
    void EnterProgramMode();
    // One of the two views in front, laid out for the room it comes into.
    void ShowView(QWidget* view);
    // A program's window can be resized and maximised, and comes back as it was left; the
    // sample's has its one size, where it stood before.
    void ShowSampleIdle();
    void ProgramRunBegins();
    // The tab «Таблица трассировки», with the first program opened; the table on it, when the tab
    // is first shown, a run is first shown or the table is first asked for.
    void CreateTraceTableTab();
    TraceTablePage& TraceTable();
    // What the table shows, now or once it is made.
    void SetTableSource(std::function<void(TraceTablePage& table)> source);

    // What the run keys ask of the run shown.
    bool GoesByItself() const override;
    void GoToStep(int step) override; // a row chosen in the trace table too
    void RunToCurrentLine() override;
    void StepOver() override;
    void StepOut() override;
    void ToggleGuessing() override;
    bool TableInFront() const override;
    const QPlainTextEdit* InputBox() const override;

    // What opening a program's file asks of the window.
    // The program's view in front on the demonstration tab, in place of the sample's.
    bool ProgramShown() const override;
    ProgramPage& PageForAProgram() override;
    ProgramPage* Page() const override { return programPage_.get(); }
    void LoadProgram(const QString& path, const std::string& source, const QString& text,
                     bool reload) override;
    void ShowProgram(const QString& path, const QString& text) override;
    void ShowSample() override;
    void FocusAfterOpening(QWidget* had) override { keys_->FocusAfterOpening(had); }
    void Say(const QString& words) override;
    // The built-in sample's trace table, on the teacher's Ctrl+T (the sample's two tabs stay as
    // they are until then): its text run by the interpreter with the numbers the sample's run
    // drew, which gives the same steps, and followed step by step.
    void ToggleSampleTable();

    PageControl* pages_ = nullptr;
    TaskStrip* taskStrip_ = nullptr; // the task line above the listing
    // The sample's view and a program's, one shown at a time between the task line and the run
    // bar: each its own widgets, nothing of one laid over the other.
    QStackedWidget* views_ = nullptr;
    QWidget* sampleSheet_ = nullptr;
    QWidget* programSheet_ = nullptr;        // made with the first program opened
    std::unique_ptr<SampleForm> sampleForm_; // the listing, the memory, the screen
    RunBar* runBar_ = nullptr;               // the buttons, the timeline, the pace, the counter
    QPlainTextEdit* copyMemo_ = nullptr;
    static constexpr int kCopyTab = 1; // the tab of the sample's text, second
    bool copyFaceSet_ = false;         // its face set, when it was first shown
    QTimer* stepTimer_ = nullptr;

    std::unique_ptr<Announcer> announcer_;

    // The run control's view of the controls.
    std::unique_ptr<TimerAdapter> timer_;

    rowswap::pascal::RandomSource& random_;
    // The built-in sample: its recorded run, shown on the sample's controls, and its run control.
    std::unique_ptr<rowswap::SampleRun> sampleRun_;
    std::unique_ptr<SampleView> sampleView_;
    std::unique_ptr<SampleTable> sampleTable_; // its trace table, on the teacher's Ctrl+T
    std::unique_ptr<rowswap::StepViews> sampleViews_;
    std::unique_ptr<rowswap::RunControl> sample_;

    // A teacher's program: made when the first one is opened.
    std::unique_ptr<ProgramPage> programPage_;
    TraceTablePage* traceTable_ = nullptr;
    int traceTableTab_ = -1;
    std::function<void(TraceTablePage& table)> tableSource_; // for the table still to be made
    std::unique_ptr<TableWhenShown> tableView_;              // the table, as the player sees it
    std::unique_ptr<RunViewPair> runViews_; // the program's page and the trace table
    std::unique_ptr<rowswap::Player> player_;
    std::unique_ptr<LessonFlow> lesson_; // its runs, again the same, and a reload
    bool reloading_ = false;             // the program loaded last is the open file read again
    bool sampleFollows_ = false;
    QString sampleTitle_;
    rowswap::pascal::DialectChoice dialectChoice_ = rowswap::pascal::DialectChoice::Auto;
    rowswap::pascal::Dialect dialect_ =
        rowswap::pascal::Dialect::FreePascal; // of the program shown

    std::unique_ptr<WindowPlace> place_;
    RunKeys* keys_ = nullptr;       // the window's child
    ProgramFiles* files_ = nullptr; // the window's child
};
