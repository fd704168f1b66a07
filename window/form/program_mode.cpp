// A teacher's program in the window: its own view in place of the sample's, its player on the
// same buttons, its task line and title; and the sample's view again, as it was left.
#include "tform1.h"

#include "announcer.h"
#include "dock_layout.h"
#include "lesson_flow.h"
#include "page_control.h"
#include "panel.h"
#include "player.h"
#include "program.h"
#include "program_listing.h"
#include "program_page.h"
#include "run_bar.h"
#include "sample_form.h"
#include "sample_table.h"
#include "source.h"
#include "task_strip.h"
#include "text_files.h"
#include "text_label.h"
#include "timeline.h"
#include "trace_table_model.h"
#include "trace_table_page.h"
#include "window_place.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

using namespace rowswap::pascal;
using rowswap::Player;
using rowswap::RunControls;
using rowswap::SampleRun;

namespace {

QString TaskLine(const QString& text, const QString& path) {
    const QString task = QString::fromStdString(TaskOf(text.toStdString()));
    return task.isEmpty() ? QFileInfo(path).fileName() : task;
}

} // namespace

ProgramPage& TForm1::PageForAProgram() {
    if (programPage_) {
        return *programPage_;
    }
    programSheet_ = new QWidget(views_);
    views_->addWidget(programSheet_);
    programPage_ = std::make_unique<ProgramPage>(programSheet_, announcer_.get(),
                                                 QSize(kClientWidth, kClientHeight));
    keys_->WatchScreen(programPage_->screen()); // the run's keys, as on the sample's
    if (traceTableTab_ < 0) { // made already when the sample's table was asked for
        CreateTraceTableTab();
    }
    // The table follows the run at once while it is in front, or guesses.
    tableView_ = std::make_unique<TableWhenShown>(
        [this]() -> TraceTablePage& { return TraceTable(); },
        [this] {
            return traceTable_ &&
                   (pages_->currentIndex() == traceTableTab_ || traceTable_->model()->Guessing());
        });
    runViews_ = std::make_unique<RunViewPair>(*programPage_, *tableView_);
    player_ = std::make_unique<Player>(RunControls{runBar_->Buttons(), *timer_,
                                                   runBar_->BackSwitch(), runBar_->TimelineSwitch(),
                                                   runBar_->Progress(), *timer_},
                                       *runViews_);
    player_->SetPace(runBar_->pace()->currentIndex());
    lesson_ = std::make_unique<LessonFlow>(*programPage_, *player_, *keys_,
                                           [this] { return files_->Path(); });
    programPage_->onRun = [this] { ProgramRunBegins(); };
    programPage_->onTyped = [this](const QString& line) { InputTyped(line); };
    connect(programPage_->listing(), &ProgramListing::lineNumberClicked, this, &TForm1::RunToLine);
    return *programPage_;
}

void TForm1::LoadProgram(const QString& path, const std::string& source, const QString& text,
                         bool reload) {
    lesson_->KeepReloadStep(reload, ProgramShown());
    if (ProgramShown() && player_->Step() > 0) {
        player_->Stop();
    }
    SetTableSource({}); // its run is of the program about to be replaced
    rowswap::pascal::CompileResult compiled = Compile(source, dialectChoice_);
    dialect_ = compiled.program.dialect;
    // The task line first: a task of two lines takes room from the tab, and the listing and the
    // memory are then laid out once, in the room left to them.
    // A program in the second dialect says so beside its task.
    taskStrip_->ShowProgramTask(dialect_ == rowswap::pascal::Dialect::Abc
                                    ? TaskLine(text, path) +
                                          QStringLiteral(" · Диалект: PascalABC.NET")
                                    : TaskLine(text, path),
                                dialectChoice_);
    // Its view, out of sight yet when the sample's is shown, laid out for the room it comes into:
    // the program is then laid out once, in its parts' final places, before the view is shown.
    if (!ProgramShown()) {
        programPage_->LayOut(views_->contentsRect());
    }
    programPage_->Load(text, std::move(compiled), reload);
    ShowView(programSheet_);
    reloading_ = reload;
}

void TForm1::ShowProgram(const QString& path, const QString& text) {
    EnterProgramMode();
    // Another program opens where it can be started, on the demonstration tab; the same file
    // saved anew leaves the teacher on the tab in front.
    if (!reloading_) {
        pages_->setCurrentIndex(0);
    }
    setWindowTitle(QStringLiteral("%1 — rowswap").arg(QFileInfo(path).fileName()));
    setAccessibleName(windowTitle());
    copyMemo_->setPlainText(text);
    if (!reloading_) {
        lesson_->Forget(); // another program: nothing to run again the same
    }
    player_->Load(programPage_->Compiled()
                      ? std::function<rowswap::pascal::Trace()>([this] { return lesson_->Run(); })
                      : nullptr);
    // The table's own run, to export when none is shown, takes the input as it stands.
    const auto run = [this] { return lesson_->RunForTheTable(); };
    SetTableSource([source = TraceTablePage::Source{
                        programPage_->Compiled() ? &programPage_->program() : nullptr, run, path,
                        taskStrip_->Shown()}](TraceTablePage& table) { table.SetSource(source); });
    runBar_->timeline()->SetPhases(1, {}, {}, QStringLiteral("начало"));
    runBar_->timeline()->SetSnapSteps({});
    lesson_->GoBackToReloadStep();
}

// Typed on the program's screen, on its view in front.
void TForm1::InputTyped(const QString& line) {
    lesson_->Typed(line);
}

bool TForm1::SameNumbersAgain() {
    if (!ProgramShown() || !player_->Loaded()) {
        return false;
    }
    lesson_->Again();
    return true;
}

void TForm1::RunToCurrentLine() {
    if (ProgramShown() && programPage_->listing()->currentLine() > 0) {
        RunToLine(programPage_->listing()->currentLine());
    }
}

// The program's view is in front already, as the program was loaded; the rest of the window
// follows it, once.
void TForm1::EnterProgramMode() {
    if (programPage_->Visible()) {
        return;
    }
    sampleTable_->Leave(); // the table's tab is the program's now
    if (sample_->Step() > 0) {
        sample_->Stop(); // the sample's run ends as Stop ends it
        announcer_->Discard();
    }
    place_->AllowResizing(true);
    runBar_->LegibleCounter(true);
    sampleFollows_ = runBar_->follow()->isChecked();
    programPage_->SetVisible(true);
    pages_->setPageVisible(traceTableTab_, true);
    runBar_->DescribeStart(true);
    runBar_->follow()->setChecked(true);
    programPage_->SetFollowing(true);
}

void TForm1::ProgramRunBegins() {
    const int steps =
        player_->CurrentTrace() ? static_cast<int>(player_->CurrentTrace()->StepCount()) : 1;
    runBar_->timeline()->SetPhases(steps, programPage_->phaseStarts, programPage_->phaseNames,
                                   QStringLiteral("начало"));
    runBar_->timeline()->SetSnapSteps(programPage_->passStarts);
    // A run cut off by the step limit or by Esc keeps its length to itself until its end is
    // reached. So does a run waiting for input: its length is not known yet.
    runBar_->Progress().SetSteps(steps,
                                 player_->CurrentTrace() &&
                                     (player_->CurrentTrace()->outcome == Outcome::StepLimit ||
                                      player_->CurrentTrace()->outcome == Outcome::Stopped ||
                                      player_->CurrentTrace()->outcome == Outcome::WaitingInput));
}

// On by hand to a later step: a run is started first when none is going, a run going by itself
// goes on by hand. Where there is no such step the run stays and the message line says why.
void TForm1::GoOnTo(const std::function<int(int from)>& target, const QString& none) {
    if (!ProgramShown() || !player_->Loaded()) {
        return;
    }
    QWidget* had = QApplication::focusWidget();
    const bool fresh = player_->Step() == 0 && player_->EndedAt() == 0;
    if (fresh) {
        if (!runBar_->start()->isEnabled()) {
            return;
        }
        player_->Start();
    } else if (player_->IsAuto()) {
        player_->Pause();
    }
    const int from = player_->Step() > 0 ? player_->Step() : player_->EndedAt();
    // A fresh run counts its first step too.
    const int step = target(fresh ? from - 1 : from);
    if (step > 0 && step != player_->Step()) {
        player_->JumpTo(step);
    } else if (step == 0) {
        programPage_->SetMessage(none);
        announcer_->Say(none);
    }
    keys_->KeepFocusOnTheRun(had);
    if (programPage_->Prompting()) {
        programPage_->FocusPrompt();
    }
}

void TForm1::RunToLine(int line) {
    const Program& program = programPage_->program();
    GoOnTo(
        [&](int from) {
            const Trace* trace = player_->CurrentTrace();
            return trace ? NextStepOnLine(program, *trace, from, line) : 0;
        },
        WhyLineDoesNotRun(program, line));
}

void TForm1::RunToLoopEnd() {
    if (!ProgramShown()) {
        return;
    }
    const Program& program = programPage_->program();
    GoOnTo(
        [&](int from) {
            const Trace* trace = player_->CurrentTrace();
            return trace ? FirstStepAfterLoop(program, *trace, std::max(from, 1)) : 0;
        },
        QStringLiteral("Текущая строка не в цикле, или цикл не заканчивается"));
}

void TForm1::ShowSample() {
    if (player_->Step() > 0) {
        player_->Stop();
    }
    player_->Load(nullptr);
    SetTableSource({});
    place_->AllowResizing(false);
    programPage_->SetVisible(false);
    ShowView(sampleSheet_);
    setWindowTitle(sampleTitle_);
    setAccessibleName(windowTitle());
    taskStrip_->ShowSampleTask();
    runBar_->DescribeStart(false);
    ShowSampleText();
    runBar_->follow()->setChecked(sampleFollows_);
    runBar_->LegibleCounter(false);
    runBar_->timeline()->SetSnapSteps({});
    ShowSampleIdle();
    // The trace table's tab goes with the program, before the keys go back to the buttons.
    pages_->setPageVisible(traceTableTab_, false);
    keys_->FocusAfterOpening(QApplication::focusWidget());
}

void TForm1::moveEvent(QMoveEvent* event) {
    QWidget::moveEvent(event);
    place_->Moved();
}

void TForm1::closeEvent(QCloseEvent* event) {
    place_->Closing();
    QWidget::closeEvent(event);
}

void TForm1::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (ProgramShown()) {
        taskStrip_->Refit();
    }
}

bool TForm1::ProgramShown() const {
    return programSheet_ && views_->currentWidget() == programSheet_;
}

void TForm1::ShowView(QWidget* view) {
    if (views_->currentWidget() == view) {
        return;
    }
    view->setGeometry(views_->contentsRect());
    views_->setCurrentWidget(view);
    // First among the views' children: a control looked up by its name (findChild) is the one
    // shown, where both views have one of that name.
    view->lower();
}

// The sample stands idle whenever a program was open: its buttons, timeline and counter as its
// Stop leaves them, so that its last run can still be looked back on.
void TForm1::ShowSampleIdle() {
    runBar_->timeline()->SetSamplePhases(SampleRun::StepsPerRun(), SampleRun::PhaseStarts());
    runBar_->Progress().SetSteps(SampleRun::StepsPerRun());
    sample_->Update(); // the buttons, Back, the timeline and the counter
}
