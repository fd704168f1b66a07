// A lesson that flows: a run of the opened program that asks for its input when it reads, the
// same run again from its first step, and a reload that stays where the run stood.
#include "lesson_flow.h"

#include "player.h"
#include "program.h"
#include "program_page.h"
#include "run_keys.h"

#include <QApplication>
#include <QDateTime>
#include <QEventLoop>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>

using namespace rowswap::pascal;

LessonFlow::LessonFlow(ProgramPage& page, rowswap::Player& player, RunKeys& keys,
                       std::function<QString()> path)
    : page_(page), player_(player), keys_(keys), path_(std::move(path)),
      random_(std::make_unique<FpcRandom>(static_cast<std::uint32_t>(
          QDateTime::currentMSecsSinceEpoch() ^ QCoreApplication::applicationPid()))) {}

LessonFlow::~LessonFlow() = default;

Trace LessonFlow::Run() {
    if (!sameRun_ || !hasRun_) {
        // Free Pascal's generator gives the seed: one 32-bit draw.
        runSeed_ = static_cast<std::uint32_t>(random_->DrawReal() * 4294967296.0);
        runInput_ = page_.Input().toStdString();
        hasRun_ = true;
    }
    sameRun_ = false;
    FpcRandom random(runSeed_);
    FolderFiles files = ProgramFolderFiles();
    return RunWatched([&](const RunOptions& options) {
        return RunAsking(page_.program(), runInput_, random, files, options);
    });
}

namespace {

// While a long run goes: the window paints, but of what the user does only Esc, a click on Stop
// and closing the window get through, and each of them stops the run.
class RunWait : public QObject {
public:
    RunWait(std::atomic<bool>& stop, QWidget* stopButton, QWidget* window)
        : stop_(stop), stopButton_(stopButton), window_(window) {}
    bool closeAsked = false; // the window is to close once the run has stopped

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
                stop_ = true;
            }
            return true;
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            if (OnStop(static_cast<QMouseEvent*>(event)->globalPosition().toPoint())) {
                stop_ = true;
            }
            return true;
        case QEvent::Close:
            if (watched->isWidgetType() && static_cast<QWidget*>(watched)->isWindow()) {
                stop_ = true;
                closeAsked = true;
                event->ignore();
                return true;
            }
            return false;
        case QEvent::Timer:
            // The window's own timers (the next step of an automatic run, a reload of the
            // file) wait too: their ticks come again once the run is over.
            return qobject_cast<QTimer*>(watched) && OfTheWindow(watched);
        case QEvent::KeyRelease:
        case QEvent::ShortcutOverride:
        case QEvent::Shortcut:
        case QEvent::MouseButtonRelease:
        case QEvent::Wheel:
        case QEvent::ContextMenu:
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop:
        case QEvent::TouchBegin:
        case QEvent::TouchUpdate:
        case QEvent::TouchEnd:
        case QEvent::InputMethod:
        case QEvent::FileOpen:
            return true;
        default:
            return false;
        }
    }

private:
    bool OnStop(const QPoint& global) const {
        return stopButton_ && stopButton_->isVisible() &&
               stopButton_->rect().contains(stopButton_->mapFromGlobal(global));
    }

    bool OfTheWindow(const QObject* o) const {
        for (; o; o = o->parent()) {
            if (o == window_) {
                return true;
            }
        }
        return false;
    }

    std::atomic<bool>& stop_;
    QWidget* stopButton_;
    QWidget* window_;
};

} // namespace

Trace LessonFlow::RunWatched(const std::function<Trace(const RunOptions&)>& run) {
    // The pointer shows the window busy as long as the run goes (a run of a moment never
    // shows it).
    struct Busy {
        Busy() { QApplication::setOverrideCursor(Qt::WaitCursor); }
        ~Busy() { QApplication::restoreOverrideCursor(); }
        Busy(const Busy&) = delete;
        Busy& operator=(const Busy&) = delete;
    } busy;

    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::condition_variable ended;
    bool done = false;
    QEventLoop loop;
    bool waiting = false; // the loop runs, or is about to: the run's end quits it
    Trace trace;
    std::exception_ptr error;
    std::thread worker([&] {
        try {
            trace = run(RunOptions{&stop});
        } catch (...) {
            error = std::current_exception();
        }
        const std::lock_guard lock(mutex);
        done = true;
        if (waiting) {
            QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
        }
        ended.notify_one();
    });
    {
        std::unique_lock lock(mutex);
        // Most runs end well within this: the window does not change at all meanwhile.
        ended.wait_for(lock, std::chrono::milliseconds(150), [&] { return done; });
        waiting = !done;
    }
    if (waiting) {
        const QString before = page_.Message();
        page_.SetMessage(QStringLiteral("Программа выполняется… Esc или Stop — остановить"), true);
        QWidget* window = page_.inputBox()->window();
        RunWait wait(stop, keys_.StopButton(), window);
        // Stop is what the run can be stopped by meanwhile, whatever it says between runs.
        QPushButton* stopButton = keys_.StopButton();
        const bool stopEnabled = stopButton && stopButton->isEnabled();
        if (stopButton) {
            stopButton->setEnabled(true);
        }
        qApp->installEventFilter(&wait);
        loop.exec();
        qApp->removeEventFilter(&wait);
        if (stopButton) {
            stopButton->setEnabled(stopEnabled);
        }
        page_.SetMessage(before, true);
        if (wait.closeAsked) {
            QMetaObject::invokeMethod(window, &QWidget::close, Qt::QueuedConnection);
        }
    }
    worker.join();
    if (error) {
        std::rethrow_exception(error);
    }
    return trace;
}

Trace LessonFlow::RunForTheTable() {
    // The files it reads lie beside the program, the files it writes stay with the run.
    FolderFiles files = ProgramFolderFiles();
    return rowswap::pascal::Run(page_.program(), page_.Input().toStdString(), *random_, files);
}

FolderFiles LessonFlow::ProgramFolderFiles() const {
    // Beside the program's file: the names it gives are taken there, as a compiled program run
    // in its folder takes them.
    const QString folder = QFileInfo(path_()).absolutePath();
    return FolderFiles(std::filesystem::path(folder.toStdU16String()));
}

void LessonFlow::Typed(const QString& line) {
    if (player_.Step() == 0) {
        return;
    }
    // As a console takes it: the line with its Enter, after the lines before it.
    if (!runInput_.empty() && runInput_.back() != '\n') {
        runInput_ += '\n';
    }
    runInput_ += line.toStdString() + '\n';
    page_.SetInput(QString::fromStdString(runInput_));
    const int step = player_.Step();
    sameRun_ = true;
    player_.Rerun(step);
    if (page_.Prompting()) {
        page_.FocusPrompt(); // still waiting: the read wants more
    } else {
        keys_.FocusTheRun();
    }
}

void LessonFlow::Again() {
    if (!hasRun_) {
        return; // nothing run yet to run again
    }
    // Between runs the input box can be mended (a letter typed where a number was read): the
    // input is then the box's, which holds the last run's with the lines typed on the screen.
    if (!page_.inputBox()->isReadOnly()) {
        runInput_ = page_.Input().toStdString();
    }
    sameRun_ = true;
    QWidget* had = QApplication::focusWidget();
    player_.Start();
    keys_.KeepFocusOnTheRun(had);
    if (page_.Prompting()) {
        page_.FocusPrompt();
    }
    if (page_.Message().isEmpty()) { // a wait for input, or an error, says more
        page_.SetMessage(QStringLiteral("Сначала, с теми же случайными числами и входными данными"),
                         true);
    }
}

namespace {

// The line of each step of a run, up to `steps`.
std::vector<int> StepLines(const Program& program, const Trace& trace, std::size_t steps) {
    std::vector<int> lines;
    for (std::size_t k = 0; k < steps && k < trace.StepCount(); ++k) {
        lines.push_back(program.sites[trace.StepAt(k).site].range.line);
    }
    return lines;
}

} // namespace

void LessonFlow::KeepReloadStep(bool reload, bool programShown) {
    reloadStep_ = 0;
    reloadLines_.clear();
    const Trace* trace = player_.CurrentTrace();
    if (!reload || !programShown || !trace || player_.Step() == 0 || !hasRun_) {
        return;
    }
    reloadStep_ = player_.Step();
    reloadLines_ = StepLines(page_.program(), *trace, static_cast<std::size_t>(reloadStep_));
}

void LessonFlow::GoBackToReloadStep() {
    const int step = reloadStep_;
    reloadStep_ = 0;
    if (step == 0 || !page_.Compiled()) {
        return;
    }
    sameRun_ = true;
    QWidget* had = QApplication::focusWidget();
    player_.Start();
    const Trace* trace = player_.CurrentTrace();
    const bool same =
        trace && StepLines(page_.program(), *trace, static_cast<std::size_t>(step)) == reloadLines_;
    if (same && step > 1) {
        player_.JumpTo(step);
    }
    keys_.KeepFocusOnTheRun(had);
    if (page_.Prompting()) {
        page_.FocusPrompt();
    }
    page_.SetMessage(
        same ? QStringLiteral("Файл изменён и загружен заново; выполнение на том же шаге %1")
                   .arg(step)
             : QStringLiteral("Файл изменён и загружен заново; выполнение пошло по-другому — "
                              "снова с первого шага"),
        true);
}

namespace {

// What the code of each line is, outside comments and strings: the words, in lower case.
struct LineCode {
    bool comment = false; // has a comment
    QString code;         // what is left outside comments, strings kept as ''
};

std::vector<LineCode> CodeOfLines(const std::vector<std::string>& lines) {
    std::vector<LineCode> out(lines.size());
    enum { None, Brace, Paren } in = None;
    for (std::size_t l = 0; l < lines.size(); ++l) {
        const QString text = QString::fromStdString(lines[l]);
        LineCode& c = out[l];
        for (qsizetype i = 0; i < text.size(); ++i) {
            const QChar ch = text[i];
            const QChar next = i + 1 < text.size() ? text[i + 1] : QChar();
            if (in == Brace) {
                c.comment = true;
                in = ch == QLatin1Char('}') ? None : Brace;
            } else if (in == Paren) {
                c.comment = true;
                if (ch == QLatin1Char('*') && next == QLatin1Char(')')) {
                    in = None;
                    ++i;
                }
            } else if (ch == QLatin1Char('{')) {
                in = Brace;
                c.comment = true;
            } else if (ch == QLatin1Char('(') && next == QLatin1Char('*')) {
                in = Paren;
                c.comment = true;
                ++i;
            } else if (ch == QLatin1Char('/') && next == QLatin1Char('/')) {
                c.comment = true;
                break;
            } else if (ch == QLatin1Char('\'')) {
                const qsizetype end = text.indexOf(QLatin1Char('\''), i + 1);
                c.code += QStringLiteral("''");
                i = end < 0 ? text.size() : end;
            } else {
                c.code += ch.toLower();
            }
        }
        c.code = c.code.trimmed();
    }
    return out;
}

} // namespace

QString WhyLineDoesNotRun(const Program& program, int line) {
    const bool hasSteps = std::any_of(program.sites.begin(), program.sites.end(),
                                      [&](const StepSite& s) { return s.range.line == line; });
    if (hasSteps || line < 1 || static_cast<std::size_t>(line) > program.lines.size()) {
        return QStringLiteral("Строка %1 больше не выполняется").arg(line);
    }
    const std::vector<LineCode> code = CodeOfLines(program.lines);
    // Declarations: from program, uses, const, type, var, a routine's heading, up to begin.
    bool declaring = false;
    bool declaration = false;
    for (int l = 1; l <= line; ++l) {
        const QStringList words = code[static_cast<std::size_t>(l - 1)].code.split(
            QRegularExpression(QStringLiteral("[^\\w]+")), Qt::SkipEmptyParts);
        bool here = false;
        for (const QString& w : words) {
            static const QStringList starts = {
                QStringLiteral("program"),   QStringLiteral("uses"),    QStringLiteral("const"),
                QStringLiteral("type"),      QStringLiteral("var"),     QStringLiteral("label"),
                QStringLiteral("procedure"), QStringLiteral("function")};
            if (starts.contains(w)) {
                declaring = true;
            } else if (w == QLatin1String("begin")) {
                declaring = false;
            }
            here = here || declaring || starts.contains(w);
        }
        if (l == line) {
            declaration = here;
        }
    }
    const LineCode& c = code[static_cast<std::size_t>(line - 1)];
    if (c.code.isEmpty()) {
        return c.comment
                   ? QStringLiteral("Строка %1 — комментарий: комментарии не выполняются").arg(line)
                   : QStringLiteral("Строка %1 пустая: выполнять на ней нечего").arg(line);
    }
    if (declaration) {
        return QStringLiteral("Строка %1 — объявление: объявления не выполняются, выполняются "
                              "операторы между begin и end")
            .arg(line);
    }
    return QStringLiteral("На строке %1 нет шага: begin, end и другие служебные слова только "
                          "ограничивают операторы")
        .arg(line);
}
