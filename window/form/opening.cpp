// Opening a teacher's program: «Открыть…», «Примеры» with the recent files, a file dropped on
// the window or named on the command line; reloading it when it is saved; back to the sample.
#include "tform1.h"

#include "listing.h"
#include "page_control.h"
#include "panel.h"
#include "player.h"
#include "program.h"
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

using namespace rowswap::pascal;
using rowswap::Session;

namespace {

constexpr int kRecentFiles = 5;
const char* const kRecentKey = "recentFiles";

QSettings Settings() {
    return QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap"));
}

bool IsProgramFile(const QString& path) {
    const QString suffix = QFileInfo(path).suffix().toLower();
    return suffix == QLatin1String("pas") || suffix == QLatin1String("pp") ||
           suffix == QLatin1String("dpr") || suffix == QLatin1String("lpr");
}

// A file's bytes, or why they cannot be had.
bool ReadBytes(const QString& path, QByteArray& bytes, QString& why) {
    QFile f(path);
    if (!f.exists()) {
        why = QStringLiteral("файл не найден");
        return false;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        why = QStringLiteral("файл не читается (%1)").arg(f.errorString());
        return false;
    }
    // A little over the limit is enough to know that a file is too large.
    bytes = f.read(static_cast<qint64>(kMaxSourceBytes) + 1);
    if (f.error() != QFileDevice::NoError) {
        why = QStringLiteral("файл не читается (%1)").arg(f.errorString());
        return false;
    }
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
            QFile f(path);
            QString task = name;
            if (f.open(QIODevice::ReadOnly)) {
                const SourceText source = DecodeSource(f.read(kMaxSourceBytes).toStdString());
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
    const QString path = QFileDialog::getOpenFileName(
        this, QStringLiteral("Открыть программу на Паскале"), dir,
        QStringLiteral("Программы на Паскале (*.pas *.pp *.dpr *.lpr);;Все файлы (*)"));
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
    bool ok = ReadBytes(path, bytes, why);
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
        if (!IsProgramFile(path) && why.isEmpty()) {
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
        CreateTraceTable();
        player_ = std::make_unique<Player>(PlayerControls{*start_, *next_, *stop_, *auto_, *pause_,
                                                          *timer_, *back_, *timelineSwitch_,
                                                          *progress_, *timer_},
                                           *runViews_);
        player_->SetPace(pace_->currentIndex());
        programPage_->onRun = [this] { ProgramRunBegins(); };
    }
    // A run button that had the focus keeps the keys on the run's buttons, as after a click.
    QWidget* hadFocus = QApplication::focusWidget();
    if (programMode_ && player_->Step() > 0) {
        player_->bbStopClick();
    }
    const bool reload = programMode_ && QFileInfo(path_) == QFileInfo(path);
    const QString text = QString::fromStdString(source.text);
    traceTable_->SetSource({}); // its run is of the program about to be replaced
    programPage_->Load(text, Compile(source.text), reload);
    if (!reload) {
        // An example's input data comes with it.
        QFile in(QFileInfo(path).path() + QLatin1Char('/') + QFileInfo(path).completeBaseName() +
                 QStringLiteral(".in"));
        programPage_->SetInput(in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll())
                                                            : QString());
    }
    path_ = QFileInfo(path).absoluteFilePath();
    loadedBytes_ = bytes;
    EnterProgramMode();
    task_->setText(TaskLine(text, path_));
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
    // Writing the settings syncs them to disk: after the first frame, not before it.
    QTimer::singleShot(0, this, [this, path = path_] { RememberRecent(path); });
    Watch();
    KeepFocusOnTheRun(hadFocus);
    return true;
}

void TForm1::EnterProgramMode() {
    if (programMode_) {
        return;
    }
    if (session_->Step() > 0) {
        session_->bbStopClick(); // the sample's run ends as Stop ends it
        announcer_->Discard();
    }
    programMode_ = true;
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
    progress_->SetSteps(steps);
}

void TForm1::OpenBuiltInSample() {
    if (!programMode_) {
        return;
    }
    if (player_->Step() > 0) {
        player_->bbStopClick();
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
    QStringList lines;
    for (std::string_view line : rowswap::kListing) {
        lines << QString::fromUtf8(line.data(), static_cast<qsizetype>(line.size()));
    }
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    follow_->setChecked(sampleFollows_);
    ShowSampleIdle();
    // With the sample's buttons enabled again, so that the keys go back to them.
    PageControl1->setPageVisible(traceTableTab_, false);
}

// The sample stands idle whenever a program was open: its buttons, timeline and counter as its
// Stop leaves them, so that its last run can still be looked back on.
void TForm1::ShowSampleIdle() {
    timeline_->SetSamplePhases(Session::StepsPerRun(), Session::PhaseStarts());
    progress_->SetSteps(Session::StepsPerRun());
    start_->SetEnabled(true);
    next_->SetEnabled(false);
    stop_->SetEnabled(false);
    auto_->SetEnabled(true);
    pause_->SetEnabled(false);
    session_->Update(); // Back, the timeline and the counter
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
    if (!(watcher_->files() + watcher_->directories()).isEmpty()) {
        watcher_->removePaths(watcher_->files() + watcher_->directories());
    }
    watcher_->addPath(QFileInfo(path_).absolutePath());
    if (QFileInfo::exists(path_)) {
        watcher_->addPath(path_);
    }
}

void TForm1::Reload() {
    if (!programMode_ || path_.isEmpty()) {
        return;
    }
    if (QFileInfo::exists(path_) && !watcher_->files().contains(path_)) {
        watcher_->addPath(path_);
    }
    QByteArray bytes;
    QString why;
    if (!ReadBytes(path_, bytes, why)) {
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
    announcer_->Say(QStringLiteral("Файл %1 изменён: программа загружена заново.")
                        .arg(QFileInfo(path_).fileName()));
}
