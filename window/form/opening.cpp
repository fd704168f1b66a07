// Opening a teacher's program: «Открыть…», «Примеры» with the recent files, a file dropped on
// the window or named on the command line; reloading it when it is saved; back to the sample.
#include "tform1.h"

#include "file_dialog.h"
#include "file_read.h"
#include "listing.h"
#include "page_control.h"
#include "panel.h"
#include "player.h"
#include "program.h"
#include "program_listing.h"
#include "program_page.h"
#include "source.h"
#include "text_label.h"
#include "timeline.h"
#include "trace_table_page.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>

#include <filesystem>

using namespace rowswap::pascal;
using rowswap::Player;
using rowswap::RunControls;
using rowswap::SampleRun;

namespace {

constexpr int kRecentFiles = 5;
const char* const kRecentKey = "recentFiles";

QSettings Settings() {
    return QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap"));
}

std::filesystem::path LocalPath(const QString& path) {
#ifdef _WIN32
    return std::filesystem::path(path.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(path).toStdString());
#endif
}

// A file's bytes, or why they cannot be had. Only a regular file is read, and never more than
// the limit: a pipe or a device would hold the window's thread, a huge file its memory.
bool ReadBytes(const QString& path, std::size_t limit, QByteArray& bytes, QString& why) {
    const FileRead r = ReadBounded(LocalPath(path), limit, Streams::Refused);
    if (r.status != FileRead::Status::Ok) {
        why = QString::fromStdString(r.error);
        return false;
    }
    bytes = QByteArray(r.bytes.data(), static_cast<qsizetype>(r.bytes.size()));
    return true;
}

QString TaskLine(const QString& text, const QString& path) {
    const QString task = QString::fromStdString(TaskOf(text.toStdString()));
    return task.isEmpty() ? QFileInfo(path).fileName() : task;
}

} // namespace

QString TForm1::ExamplesFolder() {
    QStringList candidates;
    const QString given = qEnvironmentVariable("ROWSWAP_EXAMPLES");
    if (!given.isEmpty()) {
        candidates << given;
    }
    const QString app = QCoreApplication::applicationDirPath();
    candidates << app + QStringLiteral("/examples")
               << app + QStringLiteral("/../share/rowswap/examples")
#ifdef ROWSWAP_SOURCE_EXAMPLES
               << QStringLiteral(ROWSWAP_SOURCE_EXAMPLES)
#endif
        ;
    for (const QString& c : candidates) {
        if (QFileInfo(c + QStringLiteral("/rowswap_sample.pas")).exists()) {
            return QDir(c).absolutePath();
        }
    }
    return {};
}

QStringList TForm1::RecentFiles() {
    return Settings().value(QLatin1String(kRecentKey)).toStringList();
}

void TForm1::RememberRecent(const QString& path) {
    QSettings s = Settings();
    QStringList recent = s.value(QLatin1String(kRecentKey)).toStringList();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentFiles) {
        recent.removeLast();
    }
    s.setValue(QLatin1String(kRecentKey), recent);
}

void TForm1::CreateOpeningTools() {
    auto* corner = new QWidget;
    corner->setObjectName(QStringLiteral("OpeningTools"));
    auto* row = new QHBoxLayout(corner);
    row->setContentsMargins(0, 0, 0, 1);
    row->setSpacing(4);

    openButton_ = new QToolButton(corner);
    openButton_->setObjectName(QStringLiteral("OpenProgram"));
    openButton_->setText(QStringLiteral("Открыть…"));
    openButton_->setToolTip(QStringLiteral("Открыть свою программу на Паскале (Ctrl+O)"));
    openButton_->setAccessibleName(QStringLiteral("Открыть программу"));
    openButton_->setAccessibleDescription(openButton_->toolTip());
    connect(openButton_, &QToolButton::clicked, this, &TForm1::ChooseFile);

    examplesMenu_ = new QMenu(this);
    examplesMenu_->setObjectName(QStringLiteral("ExamplesMenu"));
    connect(examplesMenu_, &QMenu::aboutToShow, this, &TForm1::FillExamplesMenu);
    examplesButton_ = new QToolButton(corner);
    examplesButton_->setObjectName(QStringLiteral("Examples"));
    examplesButton_->setText(QStringLiteral("Примеры"));
    examplesButton_->setMenu(examplesMenu_);
    examplesButton_->setPopupMode(QToolButton::InstantPopup);
    examplesButton_->setToolTip(
        QStringLiteral("Встроенный пример, готовые задачи и недавние файлы (Ctrl+E)"));
    examplesButton_->setAccessibleName(QStringLiteral("Примеры и недавние файлы"));
    examplesButton_->setAccessibleDescription(examplesButton_->toolTip());
    for (QToolButton* b : {openButton_, examplesButton_}) {
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoRaise(true);
        row->addWidget(b);
    }
    PageControl1->setCornerWidget(corner);

    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), this);
    connect(open, &QShortcut::activated, this, &TForm1::ChooseFile);
    auto* examples = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), this);
    connect(examples, &QShortcut::activated, examplesButton_, &QToolButton::showMenu);
}

void TForm1::FillExamplesMenu() {
    examplesMenu_->clear();
    QAction* sample = examplesMenu_->addAction(
        QStringLiteral("Обмен первой и третьей строк массива (встроенный пример)"));
    sample->setCheckable(true);
    sample->setChecked(!programMode_);
    connect(sample, &QAction::triggered, this, &TForm1::OpenBuiltInSample);

    const QString folder = ExamplesFolder();
    if (!folder.isEmpty()) {
        examplesMenu_->addSection(QStringLiteral("Задачи"));
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            if (name == QLatin1String("rowswap_sample.pas")) {
                continue; // the built-in sample above
            }
            const QString path = folder + QLatin1Char('/') + name;
            QByteArray bytes;
            QString why;
            QString task = name;
            if (ReadBytes(path, kMaxSourceBytes, bytes, why)) {
                const SourceText source = DecodeSource(bytes.toStdString());
                const QString stated = QString::fromStdString(TaskOf(source.text));
                if (!stated.isEmpty()) {
                    task = stated.mid(QStringLiteral("Задание:").size()).trimmed();
                    if (!task.isEmpty()) {
                        task[0] = task[0].toUpper();
                    }
                }
            }
            QAction* a = examplesMenu_->addAction(
                examplesMenu_->fontMetrics().elidedText(task, Qt::ElideRight, 520));
            a->setToolTip(name);
            a->setStatusTip(task);
            a->setCheckable(true);
            a->setChecked(programMode_ && QFileInfo(path_) == QFileInfo(path));
            connect(a, &QAction::triggered, this, [this, path] { OpenProgram(path); });
        }
    }
    const QStringList recent = RecentFiles();
    if (!recent.isEmpty()) {
        examplesMenu_->addSection(QStringLiteral("Недавние файлы"));
        int n = 0;
        for (const QString& path : recent) {
            QAction* a = examplesMenu_->addAction(
                QStringLiteral("&%1 %2").arg(++n).arg(QFileInfo(path).fileName()));
            a->setToolTip(QDir::toNativeSeparators(path));
            a->setStatusTip(a->toolTip());
            connect(a, &QAction::triggered, this, [this, path] { OpenProgram(path); });
        }
    }
    examplesMenu_->setToolTipsVisible(true);
}

void TForm1::ChooseFile() {
    QString dir = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
    if (dir.isEmpty() && !RecentFiles().isEmpty()) {
        dir = QFileInfo(RecentFiles().first()).absolutePath();
    }
    const QString path = ChooseProgramFile(this, dir);
    if (!path.isEmpty()) {
        OpenProgram(path);
    }
}

void TForm1::dragEnterEvent(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void TForm1::dropEvent(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()) {
        event->acceptProposedAction();
        const QString path = urls.first().toLocalFile();
        // Opened once the drop is over, so that a message box does not block the source.
        QTimer::singleShot(0, this, [this, path] { OpenProgram(path); });
    }
}

bool TForm1::OpenProgram(const QString& path, bool tell) {
    QByteArray bytes;
    QString why;
    bool ok = ReadBytes(path, kMaxSourceBytes, bytes, why);
    SourceText source;
    if (ok) {
        source =
            DecodeSource(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        if (!source.ok) {
            why = QString::fromStdString(source.error);
            ok = false;
        }
    }
    if (!ok) {
        if (!IsPascalFileName(path) && why.isEmpty()) {
            why = QStringLiteral("это не программа на Паскале");
        }
        const QString message =
            QStringLiteral("Не удаётся открыть «%1»: %2").arg(QDir::toNativeSeparators(path), why);
        if (tell) {
            QMessageBox::warning(this, QStringLiteral("Открытие программы"), message);
        }
        if (programPage_ && programMode_) {
            programPage_->SetMessage(message);
        }
        return false;
    }

    const bool first = !programPage_;
    if (first) {
        programPage_ = std::make_unique<ProgramPage>(ScrollBox1, Panel2,
                                                     findChild<QWidget*>(QStringLiteral("Label3")),
                                                     mOut, announcer_.get());
        programPage_->screen()->installEventFilter(this); // the run's keys, as on the sample's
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
        connect(programPage_->listing(), &ProgramListing::lineNumberClicked, this,
                &TForm1::RunToLine);
    }
    // A run button that had the focus keeps the keys on the run's buttons, as after a click.
    QWidget* hadFocus = QApplication::focusWidget();
    if (programMode_ && player_->Step() > 0) {
        player_->Stop();
    }
    const bool reload = programMode_ && QFileInfo(path_) == QFileInfo(path);
    const QString text = QString::fromStdString(source.text);
    traceTable_->SetSource({}); // its run is of the program about to be replaced
    programPage_->Load(text, Compile(source.text), reload);
    if (!reload) {
        LoadInputBeside(path);
    }
    path_ = QFileInfo(path).absoluteFilePath();
    loadedBytes_ = bytes;
    EnterProgramMode();
    ShowTaskLine(TaskLine(text, path_));
    setWindowTitle(QStringLiteral("%1 — rowswap").arg(QFileInfo(path_).fileName()));
    setAccessibleName(windowTitle());
    Memo1->setPlainText(text);
    const auto run = [this] {
        return Run(programPage_->program(), programPage_->Input().toStdString(), *programRandom_);
    };
    player_->Load(programPage_->Compiled() ? std::function<rowswap::pascal::Trace()>(run)
                                           : nullptr);
    traceTable_->SetSource(
        {programPage_->Compiled() ? &programPage_->program() : nullptr, run, path_, task_->text()});
    timeline_->SetPhases(1, {}, {}, QStringLiteral("начало"));
    timeline_->SetSnapSteps({});
    // Writing the settings syncs them to disk: after the first frame, not before it.
    QTimer::singleShot(0, this, [this, path = path_] { RememberRecent(path); });
    Watch();
    FocusAfterOpening(hadFocus);
    return true;
}

// An example's input data comes with it, as NAME.in beside it, read by the program's rules.
void TForm1::LoadInputBeside(const QString& program) {
    const QFileInfo in(QFileInfo(program).path() + QLatin1Char('/') +
                       QFileInfo(program).completeBaseName() + QStringLiteral(".in"));
    QString text, why;
    if (in.exists() || in.isSymLink()) {
        QByteArray bytes;
        if (ReadBytes(in.filePath(), kMaxInputBytes, bytes, why)) {
            const SourceText data = DecodeInput(
                std::string_view(bytes.constData(), static_cast<std::size_t>(bytes.size())));
            if (data.ok) {
                text = QString::fromStdString(data.text);
            } else {
                why = QString::fromStdString(data.error);
            }
        }
    }
    programPage_->SetInput(text);
    if (!why.isEmpty() && programPage_->Compiled()) {
        if (!why.endsWith(QLatin1Char('.'))) {
            why += QLatin1Char('.');
        }
        programPage_->SetMessage(
            QStringLiteral("Входные данные из «%1» не загружены: %2").arg(in.fileName(), why));
    }
}

void TForm1::EnterProgramMode() {
    if (programMode_) {
        return;
    }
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
    KeepFocusOnTheRun(had);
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
    const Program& program = programPage_->program();
    GoOnTo(
        [&](int from) {
            const Trace* trace = player_->CurrentTrace();
            return trace ? FirstStepAfterLoop(program, *trace, std::max(from, 1)) : 0;
        },
        QStringLiteral("Текущая строка не в цикле, или цикл не заканчивается"));
}

void TForm1::OpenBuiltInSample() {
    if (!programMode_) {
        return;
    }
    if (player_->Step() > 0) {
        player_->Stop();
    }
    player_->Load(nullptr);
    traceTable_->SetSource({});
    programPage_->SetVisible(false);
    programMode_ = false;
    if (watcher_ && !(watcher_->files() + watcher_->directories()).isEmpty()) {
        watcher_->removePaths(watcher_->files() + watcher_->directories());
    }
    path_.clear();
    setWindowTitle(sampleTitle_);
    setAccessibleName(windowTitle());
    task_->setText(sampleTask_);
    task_->setToolTip(QString());
    task_->setAccessibleName(QString()); // named by its text again
    QStringList lines;
    for (std::string_view line : rowswap::kListing) {
        lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    follow_->setChecked(sampleFollows_);
    SmallTextsForAProgram(false);
    timeline_->SetSnapSteps({});
    ShowSampleIdle();
    // The trace table's tab goes with the program, before the keys go back to the buttons.
    PageControl1->setPageVisible(traceTableTab_, false);
    FocusAfterOpening(QApplication::focusWidget());
}

// A program is shown on a projector as often as the sample is: its task line and step counter
// in letters at least half as high as the listing's (24 pixels), larger than the sample's own.
void TForm1::SmallTextsForAProgram(bool on) {
    static constexpr int kLegible = 14;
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
    static constexpr int kLegible = 14, kSmallest = 11;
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

// Editors save by writing the file anew, or by writing another and renaming it over the first:
// the folder is watched too, and the file is looked at again after each change.
void TForm1::Watch() {
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        reloadTimer_ = new QTimer(this);
        reloadTimer_->setSingleShot(true);
        reloadTimer_->setInterval(200);
        connect(reloadTimer_, &QTimer::timeout, this, &TForm1::Reload);
        connect(watcher_, &QFileSystemWatcher::fileChanged, reloadTimer_,
                qOverload<>(&QTimer::start));
        connect(watcher_, &QFileSystemWatcher::directoryChanged, reloadTimer_,
                qOverload<>(&QTimer::start));
    }
    // Watched afresh each time: a watch ends with what it watched, and a file renamed over, a
    // link put in its place or a folder deleted and made again is another thing to watch.
    const QStringList watched = watcher_->files() + watcher_->directories();
    if (!watched.isEmpty()) {
        watcher_->removePaths(watched);
    }
    // The program's folder, or while it is gone the nearest folder above it that exists.
    QString folder = QFileInfo(path_).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        if (up == folder) {
            break;
        }
        folder = up;
    }
    watcher_->addPath(folder);
    if (QFileInfo::exists(path_)) {
        watcher_->addPath(path_);
    }
}

void TForm1::Reload() {
    if (!programMode_ || path_.isEmpty()) {
        return;
    }
    reloadTimer_->setInterval(200);
    Watch();
    QByteArray bytes;
    QString why;
    if (!ReadBytes(path_, kMaxSourceBytes, bytes, why)) {
        // Looked for again every second as well: a watch on a folder that is made again in a
        // hurry (unpacking, syncing) can miss the file appearing in it.
        if (!QFileInfo::exists(path_)) {
            reloadTimer_->start(1000);
        }
        programPage_->SetMessage(QStringLiteral("«%1»: %2. На экране — последняя прочитанная "
                                                "версия.")
                                     .arg(QFileInfo(path_).fileName(), why));
        return;
    }
    if (bytes == loadedBytes_) {
        return;
    }
    const SourceText source =
        DecodeSource(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
    if (!source.ok) {
        programPage_->SetMessage(
            QStringLiteral("«%1»: %2 На экране — последняя прочитанная "
                           "версия.")
                .arg(QFileInfo(path_).fileName(), QString::fromStdString(source.error)));
        return;
    }
    OpenProgram(path_, false);
    if (programPage_->Message().isEmpty()) {
        programPage_->SetMessage(QStringLiteral("Файл изменён и загружен заново"), true);
    }
    announcer_->Say(QStringLiteral("Файл %1 изменён: программа загружена заново.")
                        .arg(QFileInfo(path_).fileName()));
}
