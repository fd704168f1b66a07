// A teacher's program in the window: its page over the sample's controls, its player on the
// same buttons, its task line and title; and the sample again as it was.
#include "tform1.h"

#include "announcer.h"
#include "page_control.h"
#include "panel.h"
#include "player.h"
#include "program.h"
#include "program_listing.h"
#include "program_page.h"
#include "sample_table.h"
#include "source.h"
#include "text_files.h"
#include "text_label.h"
#include "timeline.h"
#include "trace_table_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QFileInfo>
#include <QFontMetrics>
#include <QPlainTextEdit>
#include <QPushButton>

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
    programPage_ = std::make_unique<ProgramPage>(
        ScrollBox1, Panel2, findChild<QWidget*>(QStringLiteral("Label3")), mOut, announcer_.get());
    keys_->WatchScreen(programPage_->screen()); // the run's keys, as on the sample's
    programRandom_ = std::make_unique<FpcRandom>(static_cast<std::uint32_t>(
        QDateTime::currentMSecsSinceEpoch() ^ QCoreApplication::applicationPid()));
    if (!traceTable_) { // made already when the sample's table was asked for
        CreateTraceTable();
    }
    runViews_ = std::make_unique<RunViewPair>(*programPage_, *traceTable_);
    player_ = std::make_unique<Player>(
        RunControls{RunButtons(), *timer_, *back_, *timelineSwitch_, *progress_, *timer_},
        *runViews_);
    player_->SetPace(pace_->currentIndex());
    programPage_->onRun = [this] { ProgramRunBegins(); };
    connect(programPage_->listing(), &ProgramListing::lineNumberClicked, this, &TForm1::RunToLine);
    return *programPage_;
}

void TForm1::LoadProgram(const std::string& source, const QString& text, bool reload) {
    if (programMode_ && player_->Step() > 0) {
        player_->Stop();
    }
    traceTable_->SetSource({}); // its run is of the program about to be replaced
    programPage_->Load(text, Compile(source), reload);
    reloading_ = reload;
}

void TForm1::ShowProgram(const QString& path, const QString& text) {
    EnterProgramMode();
    // Another program opens where it can be started, on the demonstration tab; the same file
    // saved anew leaves the teacher on the tab in front.
    if (!reloading_) {
        PageControl1->setCurrentIndex(0);
    }
    ShowTaskLine(TaskLine(text, path));
    setWindowTitle(QStringLiteral("%1 — rowswap").arg(QFileInfo(path).fileName()));
    setAccessibleName(windowTitle());
    Memo1->setPlainText(text);
    // The files it reads lie beside it; the files it writes stay with the run.
    const QString folder = QFileInfo(path).absolutePath();
    const auto run = [this, folder] {
        rowswap::pascal::FolderFiles files(std::filesystem::path(folder.toStdU16String()));
        return rowswap::pascal::Run(programPage_->program(), programPage_->Input().toStdString(),
                                    *programRandom_, files);
    };
    player_->Load(programPage_->Compiled() ? std::function<rowswap::pascal::Trace()>(run)
                                           : nullptr);
    traceTable_->SetSource(
        {programPage_->Compiled() ? &programPage_->program() : nullptr, run, path, task_->text()});
    timeline_->SetPhases(1, {}, {}, QStringLiteral("начало"));
    timeline_->SetSnapSteps({});
}

void TForm1::RunToCurrentLine() {
    if (programMode_ && programPage_->listing()->currentLine() > 0) {
        RunToLine(programPage_->listing()->currentLine());
    }
}

void TForm1::EnterProgramMode() {
    if (programMode_) {
        return;
    }
    sampleTable_->Leave(); // the table's tab is the program's now
    if (sample_->Step() > 0) {
        sample_->Stop(); // the sample's run ends as Stop ends it
        announcer_->Discard();
    }
    programMode_ = true;
    SmallTextsForAProgram(true);
    sampleFollows_ = follow_->isChecked();
    sampleTask_ = task_->text();
    programPage_->SetVisible(true);
    PageControl1->setPageVisible(traceTableTab_, true);
    follow_->setChecked(true);
    programPage_->SetFollowing(true);
}

void TForm1::ProgramRunBegins() {
    const int steps =
        player_->CurrentTrace() ? static_cast<int>(player_->CurrentTrace()->StepCount()) : 1;
    timeline_->SetPhases(steps, programPage_->phaseStarts, programPage_->phaseNames,
                         QStringLiteral("начало"));
    timeline_->SetSnapSteps(programPage_->passStarts);
    // A run cut off by the step limit keeps its length to itself until its end is reached.
    progress_->SetSteps(steps, player_->CurrentTrace() &&
                                   player_->CurrentTrace()->outcome == Outcome::StepLimit);
}

// On by hand to a later step: a run is started first when none is going, a run going by itself
// goes on by hand. Where there is no such step the run stays and the message line says why.
void TForm1::GoOnTo(const std::function<int(int from)>& target, const QString& none) {
    if (!programMode_ || !player_->Loaded()) {
        return;
    }
    QWidget* had = QApplication::focusWidget();
    const bool fresh = player_->Step() == 0 && player_->EndedAt() == 0;
    if (fresh) {
        if (!bbStart->isEnabled()) {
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
}

void TForm1::RunToLine(int line) {
    const Program& program = programPage_->program();
    GoOnTo(
        [&](int from) {
            const Trace* trace = player_->CurrentTrace();
            return trace ? NextStepOnLine(program, *trace, from, line) : 0;
        },
        QStringLiteral("Строка %1 больше не выполняется").arg(line));
}

void TForm1::RunToLoopEnd() {
    if (!programMode_) {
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
    traceTable_->SetSource({});
    programPage_->SetVisible(false);
    programMode_ = false;
    setWindowTitle(sampleTitle_);
    setAccessibleName(windowTitle());
    task_->setText(sampleTask_);
    task_->setToolTip(QString());
    task_->setAccessibleName(QString()); // named by its text again
    ShowSampleText();
    follow_->setChecked(sampleFollows_);
    SmallTextsForAProgram(false);
    timeline_->SetSnapSteps({});
    ShowSampleIdle();
    // The trace table's tab goes with the program, before the keys go back to the buttons.
    PageControl1->setPageVisible(traceTableTab_, false);
    keys_->FocusAfterOpening(QApplication::focusWidget());
}

// The letters of a program's task line and step counter, in pixels.
constexpr int kLegible = 14;

// A program is shown on a projector as often as the sample is: its task line and step counter
// in letters at least half as high as the listing's (24 pixels), larger than the sample's own.
void TForm1::SmallTextsForAProgram(bool on) {
    if (on && !sampleSmallFont_) {
        sampleSmallFont_ = std::make_unique<QFont>(counter_->font());
        sampleTaskFont_ = std::make_unique<QFont>(task_->font());
        sampleCounterGeometry_ = counter_->geometry();
        QFont counter = counter_->font();
        counter.setPixelSize(kLegible);
        counter.setBold(true);
        counter_->setFont(counter);
        // Taller, up to the credits below it.
        counter_->setGeometry(sampleCounterGeometry_.adjusted(0, -4, 0, 6));
        QFont task = task_->font();
        task.setPixelSize(kLegible);
        task.setBold(true);
        task_->setFont(task);
    } else if (!on && sampleSmallFont_) {
        counter_->setFont(*sampleSmallFont_);
        counter_->setGeometry(sampleCounterGeometry_);
        task_->setFont(*sampleTaskFont_);
        sampleSmallFont_.reset();
        sampleTaskFont_.reset();
    }
}

// A program's task line in its 14-pixel letters, or smaller (down to 11 pixels) when it is too
// long for the strip; longer still, it ends in «…», and the whole of it is in the tooltip and
// what a screen reader reads.
void TForm1::ShowTaskLine(const QString& text) {
    static constexpr int kSmallest = 11;
    QFont font = task_->font();
    const int room = task_->width() - 8;
    int size = kLegible;
    for (; size > kSmallest; --size) {
        font.setPixelSize(size);
        if (QFontMetrics(font).horizontalAdvance(text) <= room) {
            break;
        }
    }
    font.setPixelSize(size);
    task_->setFont(font);
    const QString shown = QFontMetrics(font).elidedText(text, Qt::ElideRight, room);
    task_->setText(shown);
    task_->setToolTip(shown == text ? QString() : text);
    task_->setAccessibleName(text);
}

// The sample stands idle whenever a program was open: its buttons, timeline and counter as its
// Stop leaves them, so that its last run can still be looked back on.
void TForm1::ShowSampleIdle() {
    timeline_->SetSamplePhases(SampleRun::StepsPerRun(), SampleRun::PhaseStarts());
    progress_->SetSteps(SampleRun::StepsPerRun());
    sample_->Update(); // the buttons, Back, the timeline and the counter
}
