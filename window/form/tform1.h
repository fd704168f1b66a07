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

class Panel;
class PageControl;
class ProgramPage;
class QLabel;
class QMenu;
class QCheckBox;
class QComboBox;
class QPlainTextEdit;
class QPushButton;
class QScrollArea;
class QTimer;
class TextLabel;
class Timeline;
class TraceTablePage;
class RunViewPair;
class SampleTable;
class SampleView;

// The program's one window: the demonstration tab (listing, memory view, screen, buttons) and a
// tab with the sample's text to copy. Every control carries its name as its object name, so
// findChild finds it. The window lays out its controls and hands what they do to the run shown,
// the sample's or an opened program's; it owns no demonstration logic of its own. Its keys and
// focus are the run keys', opening and watching files the program files'.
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
    bool ProgramOpen() const { return programMode_; }
    QString ProgramPath() const { return files_->Path(); }
    ProgramPage* programPage() const { return programPage_.get(); }
    TraceTablePage* traceTablePage() const { return traceTable_; }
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
    void CreateControls();   // the window's contents, as the form lays them out
    void CreateMemoryView(); // the array cells, the variables and their labels
    void CreateButtons();
    void CreateRunTools(); // Back, the timeline, the pace, following the line, the step counter
    void CreateShortcuts();
    void DescribeForAssistiveTechnology();
    void FormCreate(); // builds the listing view and enters the idle state
    void PlaceOnScreen();
    // The run the buttons work: the sample's, or the opened program's.
    rowswap::RunControl& ShownRun();
    const rowswap::RunControl& ShownRun() const;
    // A button, a key or the timer on the run shown, then the focus kept on the run's buttons,
    // the current line followed if asked to, and the step told to assistive technology.
    template <typename... Args>
    void Act(void (rowswap::RunControl::*action)(Args...), Args... args);
    void FollowCurrentLine();
    void SmallTextsForAProgram(bool on);
    void ShowSampleText(); // the sample's text in the copy tab
    void ShowTaskLine(const QString& text);
    void ShowSampleTaskLine();
    static constexpr int kSampleTaskStrip = 27; // the strip of the sample's task line
    void GoOnTo(const std::function<int(int from)>& target, const QString& none);
    bool RunEnded() const; // a run has ended and can be looked back on
    void DescribeAuto();

    // A run of the opened program (lesson_flow.cpp): with new random numbers and the input box's
    // text, or when `sameRun_` is set, with those of the run before.
    rowswap::pascal::Trace RunProgram();
    // The files of the program's folder, which its run reads.
    rowswap::pascal::FolderFiles ProgramFolderFiles() const;
    // A line typed on the screen at a read: added to the input, and the run goes on from there.
    void InputTyped(const QString& line);
    // «Сначала с теми же числами»: a new run from its first step with the last run's numbers.
    bool SameNumbersAgain() override;
    // A file saved anew in the middle of a run: the step it stood at is kept, and the new
    // program's run, with the same numbers and input, is shown there when it comes there along
    // the same lines, else at its first step.
    void KeepReloadStep(bool reload);
    void GoBackToReloadStep();
    void EnterProgramMode();
    // A program's window can be resized and maximised, and comes back as it was left; the
    // sample's has its one size, where it stood before.
    void AllowResizing(bool on);
    void KeepTheSamplesPixels();
    void ShowSampleIdle();
    void ProgramRunBegins();
    void CreateTraceTable(); // the tab «Таблица трассировки», with the first program opened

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
    bool ProgramShown() const override { return programMode_; }
    ProgramPage& PageForAProgram() override;
    ProgramPage* Page() const override { return programPage_.get(); }
    void LoadProgram(const std::string& source, const QString& text, bool reload) override;
    void ShowProgram(const QString& path, const QString& text) override;
    void ShowSample() override;
    void FocusAfterOpening(QWidget* had) override { keys_->FocusAfterOpening(had); }
    void Say(const QString& words) override;
    // The built-in sample's trace table, on the teacher's Ctrl+T (the sample's two tabs stay as
    // they are until then): its text run by the interpreter with the numbers the sample's run
    // drew, which gives the same steps, and followed step by step.
    void ToggleSampleTable();

    TextLabel* AddLabel(QWidget* parent, const QString& name, const QString& text, int x, int y,
                        int w, int h, const QFont& font);
    Panel* AddValuePanel(QWidget* parent, const QString& name, int x, int y);

    PageControl* PageControl1 = nullptr;
    Panel* Panel6 = nullptr;
    Panel* Panel8 = nullptr;
    Panel* NPanel = nullptr;
    Panel* CodePanel = nullptr;
    Panel* Panel2 = nullptr;
    QScrollArea* ScrollBox1 = nullptr;
    QPlainTextEdit* mOut = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    QPushButton* bbStart = nullptr;
    QPushButton* bbNext = nullptr;
    QPushButton* bbStop = nullptr;
    QPushButton* bbAuto = nullptr;
    QPushButton* bbPauseAuto = nullptr;
    QPushButton* bbBack = nullptr;
    Timeline* timeline_ = nullptr;
    QComboBox* pace_ = nullptr;
    QCheckBox* follow_ = nullptr;
    TextLabel* counter_ = nullptr;
    bool placed_ = false;
    Panel* z_i = nullptr;
    Panel* z_j = nullptr;
    Panel* z_k = nullptr;
    QTimer* Timer1 = nullptr;

    std::unique_ptr<Announcer> announcer_;

    // The run control's view of the controls.
    std::unique_ptr<ButtonAdapter> start_, next_, stop_, auto_, pause_, back_, timelineSwitch_;
    rowswap::FiveButtons RunButtons() const { return {*start_, *next_, *stop_, *auto_, *pause_}; }
    std::unique_ptr<TimerAdapter> timer_;
    std::unique_ptr<ProgressAdapter> progress_;

    rowswap::pascal::RandomSource& random_;
    // The built-in sample: its recorded run, shown on the sample's controls, and its run control.
    std::unique_ptr<rowswap::SampleRun> sampleRun_;
    std::unique_ptr<SampleView> sampleView_;
    std::unique_ptr<SampleTable> sampleTable_; // its trace table, on the teacher's Ctrl+T
    std::unique_ptr<rowswap::StepViews> sampleViews_;
    std::unique_ptr<rowswap::RunControl> sample_;

    // A teacher's program: made when the first one is opened.
    TextLabel* task_ = nullptr;
    std::unique_ptr<ProgramPage> programPage_;
    TraceTablePage* traceTable_ = nullptr;
    int traceTableTab_ = -1;
    std::unique_ptr<RunViewPair> runViews_; // the program's page and the trace table
    std::unique_ptr<rowswap::Player> player_;
    std::unique_ptr<rowswap::pascal::FpcRandom> programRandom_;
    bool programMode_ = false;
    // The last run's random seed and input, for running it again the same.
    std::uint32_t runSeed_ = 0;
    std::string runInput_;
    bool hasRun_ = false;
    bool sameRun_ = false; // the next run takes them
    // While the program is read again: the step shown and the lines of the steps up to it.
    int reloadStep_ = 0;
    std::vector<int> reloadLines_;
    bool reloading_ = false; // the program loaded last is the open file read again
    bool sampleFollows_ = false;
    std::unique_ptr<QFont> sampleSmallFont_, sampleTaskFont_; // while a program is shown
    QRect sampleCounterGeometry_;
    QString sampleTitle_;
    QString sampleTask_;
    QPoint samplePosition_;         // where the sample's window stood before a program was opened
    QLabel* programTask_ = nullptr; // a program's task line, on two lines when it needs them
    QString programTaskText_;
    rowswap::pascal::DialectChoice dialectChoice_ = rowswap::pascal::DialectChoice::Auto;
    rowswap::pascal::Dialect dialect_ =
        rowswap::pascal::Dialect::FreePascal; // of the program shown
    bool programPlaced_ = false;              // a program's window put where it was left
    QPoint frameOffset_; // the client area's corner from the frame's, not maximised
    QRect sampleNative_; // the sample's client area in the window system's pixels, when known

    RunKeys* keys_ = nullptr;       // the window's child
    ProgramFiles* files_ = nullptr; // the window's child
};
