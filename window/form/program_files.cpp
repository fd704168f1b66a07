// Opening a teacher's program: «Открыть…», «Примеры» with the recent files, a file dropped on
// the window or named on the command line; reloading it when it is saved; back to the sample.
#include "program_files.h"

#include "file_dialog.h"
#include "file_read.h"
#include "page_control.h"
#include "program_page.h"
#include "source.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemWatcher>
#include <QHBoxLayout>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QSettings>
#include <QShortcut>
#include <QTimer>
#include <QToolButton>
#include <iterator>

#include <filesystem>

using namespace rowswap::pascal;

namespace {

// RememberRecent cuts the stored list to this length. Up to nine, each number in the menu stays a
// single digit and so a single mnemonic key.
constexpr int kRecentFiles = 5;
const char* const kRecentKey = "recentFiles";

// Returned by value though QSettings cannot be copied: the object is built directly in the
// caller's variable, which C++17 guarantees for such a return. Changing either name makes the
// program look in another store and start with an empty recent list.
QSettings Settings() {
    return QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap"));
}

// Windows takes the wide string, as a narrow one would be read in the system's code page and lose
// Cyrillic names. Elsewhere a path is bytes, encoded the way Qt encodes file names.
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
    // The reason is written only on failure and the bytes only on success, so a caller can start
    // with an empty reason and test it afterwards.
    if (r.status != FileRead::Status::Ok) {
        why = QString::fromStdString(r.error);
        return false;
    }
    bytes = QByteArray(r.bytes.data(), static_cast<qsizetype>(r.bytes.size()));
    return true;
}

// The length is passed on with the pointer, so a zero byte within the file does not end the text
// early.
SourceText Decode(const QByteArray& bytes) {
    return DecodeSource(std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
}

} // namespace

// The window is the QObject parent and deletes this object with itself. The Window interface is
// kept by reference, so it must live as long as this object; it is not called during construction,
// when the form behind it may be half built.
ProgramFiles::ProgramFiles(QWidget* window, PageControl* pages, Window& shown)
    : QObject(window), window_(window), shown_(shown) {
    CreateTools(pages);
}

namespace {

// The examples that come with the program, by topic, each with a short name for the menu.
const char* const kTopics[] = {"Массивы", "Процедуры и функции", "Строки", "Записи",
                               "Файлы и входные данные"};
// The topic is an index into kTopics, from 0 to 4, and FillExamplesMenu uses it unchecked to pick
// a list. Reordering kTopics means renumbering the entries below.
struct Example {
    const char* file;
    int topic;
    const char* name;
};
// The order here does not reach the menu, which follows the file names within a topic. An entry
// whose file is not in the folder shows nothing, and a file with no entry is still listed, under
// its task.
const Example kExamples[] = {
    {"max_index.pas", 0, "Наибольший элемент и его номер"},
    {"count_even.pas", 0, "Чётные элементы"},
    {"linear_search.pas", 0, "Линейный поиск"},
    {"bubble_sort.pas", 0, "Сортировка пузырьком"},
    {"reverse_array.pas", 0, "Перестановка в обратном порядке"},
    {"temperatures.pas", 0, "Температуры за неделю"},
    {"digit_count.pas", 0, "Цифры числа"},
    {"function_table.pas", 0, "Таблица значений функции"},
    {"row_sums.pas", 0, "Суммы строк матрицы"},
    {"transpose.pas", 0, "Транспонирование матрицы"},
    {"factorial.pas", 1, "Факториал рекурсией"},
    {"gcd.pas", 1, "НОД и сокращение дроби"},
    {"prime_test.pas", 1, "Простые числа"},
    {"swap_procedure.pas", 1, "Обмен через var-параметры"},
    {"array_procedures.pas", 1, "Массив в процедурах"},
    {"palindrome.pas", 2, "Палиндром"},
    {"letter_count.pas", 2, "Буквы в строке"},
    {"pupils_records.pas", 3, "Оценки учеников"},
    {"average_marks.pas", 4, "Средний балл из данных"},
    {"eof_sum.pas", 4, "Сумма до конца данных"},
    {"menu_clrscr.pas", 4, "Меню с очисткой экрана"},
};

} // namespace

// The first candidate holding rowswap_sample.pas wins, so the environment variable overrides the
// installed places, but only when its folder has that file. With no such folder the result is
// empty and the menu leaves the examples out.
QString ProgramFiles::ExamplesFolder() {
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
            // This also folds the step up out of the path: /opt/bin/../share/rowswap/examples
            // becomes /opt/share/rowswap/examples.
            return QDir(c).absolutePath();
        }
    }
    return {};
}

QStringList ProgramFiles::RecentFiles() {
    return Settings().value(QLatin1String(kRecentKey)).toStringList();
}

void ProgramFiles::RememberRecent(const QString& path) {
    QSettings s = Settings();
    QStringList recent = s.value(QLatin1String(kRecentKey)).toStringList();
    // Stored as an absolute path, so that the entry still works when the next run starts in
    // another folder.
    const QString absolute = QFileInfo(path).absoluteFilePath();
    // Removed before it is put in front, so a file opened again moves up instead of appearing
    // twice: with A B C D E stored, opening C gives C A B D E, and opening F instead gives F A B C
    // D.
    recent.removeAll(absolute);
    recent.prepend(absolute);
    while (recent.size() > kRecentFiles) {
        recent.removeLast();
    }
    s.setValue(QLatin1String(kRecentKey), recent);
}

void ProgramFiles::CreateTools(PageControl* pages) {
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
    connect(openButton_, &QToolButton::clicked, this, &ProgramFiles::Choose);

    examplesMenu_ = new QMenu(window_);
    examplesMenu_->setObjectName(QStringLiteral("ExamplesMenu"));
    // Filled anew at each showing, so the menu follows the folder, the recent list and the program
    // open at that moment.
    connect(examplesMenu_, &QMenu::aboutToShow, this, &ProgramFiles::FillExamplesMenu);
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
        // Reached with Tab, but a click does not take the focus, so the keys stay with the control
        // that had them.
        b->setFocusPolicy(Qt::TabFocus);
        b->setAutoRaise(true);
        row->addWidget(b);
    }
    pages->setCornerWidget(corner);

    auto* open = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_O), window_);
    connect(open, &QShortcut::activated, this, &ProgramFiles::Choose);
    auto* examples = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_E), window_);
    // Goes through the button's own menu, so aboutToShow refills it just as a click does.
    connect(examples, &QShortcut::activated, examplesButton_, &QToolButton::showMenu);
}

void ProgramFiles::FillExamplesMenu() {
    // Clearing deletes the actions the menu owns. The example actions below are therefore given
    // the menu as parent; otherwise each showing would leave a set of them behind.
    examplesMenu_->clear();
    QAction* sample = examplesMenu_->addAction(
        QStringLiteral("Обмен первой и третьей строк массива (встроенный пример)"));
    sample->setCheckable(true);
    sample->setChecked(!shown_.ProgramShown());
    connect(sample, &QAction::triggered, this, &ProgramFiles::Close);

    const QString folder = ExamplesFolder();
    if (!folder.isEmpty()) {
        // By topic, each under a short name, its task in the tooltip; examples of no known
        // topic after them under their task.
        QList<QList<QAction*>> byTopic(qsizetype(std::size(kTopics)) + 1);
        const QStringList files =
            QDir(folder).entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
        for (const QString& name : files) {
            if (name == QLatin1String("rowswap_sample.pas")) {
                continue; // the built-in sample above
            }
            const QString path = folder + QLatin1Char('/') + name;
            QByteArray bytes;
            QString why;
            // The file name stands in for the task when the file cannot be read or states none, so
            // the example is listed all the same.
            QString task = name;
            if (ReadBytes(path, kMaxSourceBytes, bytes, why)) {
                const SourceText source = Decode(bytes);
                const QString stated = QString::fromStdString(TaskOf(source.text));
                if (!stated.isEmpty()) {
                    // The label's eight characters are cut off by count, so TaskOf is relied on to
                    // return the line with its label: «Задание: найти сумму» becomes «Найти
                    // сумму».
                    task = stated.mid(QStringLiteral("Задание:").size()).trimmed();
                    // A label with nothing after it leaves an empty string, which has no first
                    // character to raise.
                    if (!task.isEmpty()) {
                        task[0] = task[0].toUpper();
                    }
                }
            }
            const Example* known = nullptr;
            for (const Example& e : kExamples) {
                if (name == QLatin1String(e.file)) {
                    known = &e;
                }
            }
            auto* a = new QAction(
                known ? QString::fromUtf8(known->name)
                      : examplesMenu_->fontMetrics().elidedText(task, Qt::ElideRight, 520),
                examplesMenu_);
            a->setData(name);
            a->setToolTip(task);
            a->setStatusTip(task);
            a->setCheckable(true);
            // Compared as files and not as strings, so different spellings of one path still get
            // the check mark.
            a->setChecked(shown_.ProgramShown() && QFileInfo(path_) == QFileInfo(path));
            // The path is captured by value: the action is triggered long after this loop's
            // variable is gone.
            connect(a, &QAction::triggered, this, [this, path] { Open(path); });
            // An example without an entry goes to index 5, one past the last topic, which is the
            // extra list made for it above. Appending in the order of the files keeps each list
            // sorted by name.
            byTopic[known ? known->topic : qsizetype(std::size(kTopics))].append(a);
        }
        for (qsizetype t = 0; t < byTopic.size(); ++t) {
            // A topic with no files present gets no heading.
            if (!byTopic[t].isEmpty()) {
                examplesMenu_->addSection(t < qsizetype(std::size(kTopics))
                                              ? QString::fromUtf8(kTopics[t])
                                              : QStringLiteral("Другие задачи"));
                examplesMenu_->addActions(byTopic[t]);
            }
        }
    }
    const QStringList recent = RecentFiles();
    if (!recent.isEmpty()) {
        examplesMenu_->addSection(QStringLiteral("Недавние файлы"));
        int n = 0;
        // The files are not checked for existence here; choosing one that is gone gets the
        // explanation from Open.
        for (const QString& path : recent) {
            QAction* a = examplesMenu_->addAction(
                QStringLiteral("&%1 %2").arg(++n).arg(QFileInfo(path).fileName()));
            a->setToolTip(QDir::toNativeSeparators(path));
            a->setStatusTip(a->toolTip());
            connect(a, &QAction::triggered, this, [this, path] { Open(path); });
        }
    }
    examplesMenu_->setToolTipsVisible(true);
}

// The dialog starts in the folder of the open program, or else of the newest recent file. With
// neither, an empty folder leaves the choice to the dialog.
void ProgramFiles::Choose() {
    QString dir = path_.isEmpty() ? QString() : QFileInfo(path_).absolutePath();
    if (dir.isEmpty() && !RecentFiles().isEmpty()) {
        dir = QFileInfo(RecentFiles().first()).absolutePath();
    }
    const QString path = ChooseProgramFile(window_, dir);
    if (!path.isEmpty()) {
        Open(path);
    }
}

void ProgramFiles::DragEnter(QDragEnterEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    // Several files at once, or a link to a web page, are left unaccepted. Drop makes the same
    // test again.
    if (urls.size() == 1 && urls.first().isLocalFile()) {
        event->acceptProposedAction();
    }
}

void ProgramFiles::Drop(QDropEvent* event) {
    const QList<QUrl> urls = event->mimeData()->urls();
    if (urls.size() == 1 && urls.first().isLocalFile()) {
        event->acceptProposedAction();
        // The path is copied out now, because the event and its data are gone by the time the
        // timer fires.
        const QString path = urls.first().toLocalFile();
        // Opened once the drop is over, so that a message box does not block the source.
        QTimer::singleShot(0, this, [this, path] { Open(path); });
    }
}

// Reading and decoding come first and touch no member, so a failure leaves the path, the loaded
// bytes and the watch as they were. Only after both succeed are the page loaded, the path
// replaced, the program shown and the watch set, in that order.
bool ProgramFiles::Open(const QString& path, bool tell) {
    QByteArray bytes;
    QString why;
    bool ok = ReadBytes(path, kMaxSourceBytes, bytes, why);
    SourceText source;
    if (ok) {
        source = Decode(bytes);
        if (!source.ok) {
            why = QString::fromStdString(source.error);
            ok = false;
        }
    }
    if (!ok) {
        // A general reason for a file without a Pascal name, used only when neither reading nor
        // decoding gave one of its own.
        if (!IsPascalFileName(path) && why.isEmpty()) {
            why = QStringLiteral("это не программа на Паскале");
        }
        const QString message =
            QStringLiteral("Не удаётся открыть «%1»: %2").arg(QDir::toNativeSeparators(path), why);
        if (tell) {
            QMessageBox::warning(window_, QStringLiteral("Открытие программы"), message);
        }
        // With no message box, as on a reload, the page's message line is where the reason is
        // seen.
        if (ProgramPage* page = shown_.Page(); page && shown_.ProgramShown()) {
            page->SetMessage(message);
        }
        return false;
    }

    // Before the first program there is no page: Page() would give null, and LoadProgram and
    // LoadInputBeside both rely on the page being there.
    shown_.PageForAProgram();
    // A run button that had the focus keeps the keys on the run's buttons, as after a click.
    QWidget* hadFocus = QApplication::focusWidget();
    // Worked out before LoadProgram puts the program's view in front and before path_ changes;
    // later both tests would hold for any file. Choosing the open file again from the menu counts
    // as a reload too.
    const bool reload = shown_.ProgramShown() && QFileInfo(path_) == QFileInfo(path);
    const QString text = QString::fromStdString(source.text);
    shown_.LoadProgram(QFileInfo(path).absoluteFilePath(), source.text, text, reload);
    // On a reload the .in file is not read again, so input changed by hand is not overwritten.
    if (!reload) {
        LoadInputBeside(path);
    }
    path_ = QFileInfo(path).absoluteFilePath();
    // The raw bytes are kept, not the decoded text, for Reload to compare with the file on disk.
    loadedBytes_ = bytes;
    shown_.ShowProgram(path_, text);
    // Writing the settings syncs them to disk: after the first frame, not before it.
    QTimer::singleShot(0, this, [this, path = path_] { RememberRecent(path); });
    Watch();
    // Given the focus as it was before loading, since switching views can move it.
    shown_.FocusAfterOpening(hadFocus);
    return true;
}

// A reload already waiting on the timer is not stopped here. Reload checks for itself that a
// program is still open, and does nothing if not.
void ProgramFiles::Close() {
    if (!shown_.ProgramShown()) {
        return;
    }
    Unwatch();
    path_.clear();
    shown_.ShowSample();
}

// An example's input data comes with it, as NAME.in beside it, read by the program's rules.
void ProgramFiles::LoadInputBeside(const QString& program) {
    // Only the last suffix is replaced: gcd.pas looks for gcd.in, and a.b.pas for a.b.in.
    const QFileInfo in(QFileInfo(program).path() + QLatin1Char('/') +
                       QFileInfo(program).completeBaseName() + QStringLiteral(".in"));
    QString text, why;
    // A link to a missing file does not count as existing. Testing for a link as well lets it
    // reach ReadBytes, so the teacher is told why the data did not load; a file that is simply
    // absent is no error.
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
    ProgramPage& page = *shown_.Page();
    // Set even when empty, so that input left from the previous program does not stay for this
    // one.
    page.SetInput(text);
    // A program that did not compile has its own error to show, and this message must not replace
    // it.
    if (!why.isEmpty() && page.Compiled()) {
        if (!why.endsWith(QLatin1Char('.'))) {
            why += QLatin1Char('.');
        }
        page.SetMessage(
            QStringLiteral("Входные данные из «%1» не загружены: %2").arg(in.fileName(), why));
    }
}

// Before the first Watch there is no watcher. An empty list is not passed on, as Qt prints a
// warning for one.
void ProgramFiles::Unwatch() {
    const QStringList watched =
        watcher_ ? watcher_->files() + watcher_->directories() : QStringList();
    if (!watched.isEmpty()) {
        watcher_->removePaths(watched);
    }
}

// Editors save by writing the file anew, or by writing another and renaming it over the first:
// the folder is watched too, and the file is looked at again after each change.
void ProgramFiles::Watch() {
    if (!watcher_) {
        watcher_ = new QFileSystemWatcher(this);
        reloadTimer_ = new QTimer(this);
        reloadTimer_->setSingleShot(true);
        // Each event starts the timer afresh, so a burst of them gives one reload: changes at 0,
        // 50 and 120 ms lead to a single Reload at 320 ms.
        reloadTimer_->setInterval(200);
        connect(reloadTimer_, &QTimer::timeout, this, &ProgramFiles::Reload);
        connect(watcher_, &QFileSystemWatcher::fileChanged, reloadTimer_,
                qOverload<>(&QTimer::start));
        connect(watcher_, &QFileSystemWatcher::directoryChanged, reloadTimer_,
                qOverload<>(&QTimer::start));
    }
    // Watched afresh each time: a watch ends with what it watched, and a file renamed over, a
    // link put in its place or a folder deleted and made again is another thing to watch.
    Unwatch();
    // The program's folder, or while it is gone the nearest folder above it that exists.
    QString folder = QFileInfo(path_).absolutePath();
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        // A root folder is its own parent, so the climb ends there even if the root itself cannot
        // be found.
        if (up == folder) {
            break;
        }
        // If /a/b/c is deleted together with /a/b, the watch goes to /a. When b is made again,
        // that watch fires, Reload calls Watch, and the watch moves down a level.
        folder = up;
    }
    watcher_->addPath(folder);
    // Only an existing file can be watched; until it appears, the watch on the folder has to
    // report it.
    if (QFileInfo::exists(path_)) {
        watcher_->addPath(path_);
    }
}

void ProgramFiles::Reload() {
    if (!shown_.ProgramShown() || path_.isEmpty()) {
        return;
    }
    // Starting the timer with 1000 below also changes its interval, so the short delay is put back
    // before the next file event uses it.
    reloadTimer_->setInterval(200);
    // Watched before reading, not after: a save that lands between the two steps then still raises
    // an event.
    Watch();
    ProgramPage& page = *shown_.Page();
    QByteArray bytes;
    QString why;
    if (!ReadBytes(path_, kMaxSourceBytes, bytes, why)) {
        // Looked for again every second as well: a watch on a folder that is made again in a
        // hurry (unpacking, syncing) can miss the file appearing in it.
        if (!QFileInfo::exists(path_)) {
            // The timer is single-shot, so each fruitless look starts the next one. A file that
            // exists but cannot be read is not polled; it waits for another change.
            reloadTimer_->start(1000);
        }
        page.SetMessage(QStringLiteral("«%1»: %2. На экране — последняя прочитанная "
                                       "версия.")
                            .arg(QFileInfo(path_).fileName(), why));
        return;
    }
    // Any change in the folder leads here, including other files being saved. Equal bytes mean the
    // program itself is unchanged, and a run in progress is not disturbed.
    if (bytes == loadedBytes_) {
        return;
    }
    const SourceText source = Decode(bytes);
    if (!source.ok) {
        page.SetMessage(
            QStringLiteral("«%1»: %2 На экране — последняя прочитанная "
                           "версия.")
                .arg(QFileInfo(path_).fileName(), QString::fromStdString(source.error)));
        return;
    }
    // Open reads the file once more, so a still newer save may be what gets loaded; loadedBytes_
    // then holds that version. No message box is raised, since the change came from outside the
    // window.
    Open(path_, false);
    // A message left by Open, such as why the second reading failed, is kept.
    if (page.Message().isEmpty()) {
        page.SetMessage(QStringLiteral("Файл изменён и загружен заново"), true);
    }
    shown_.Say(QStringLiteral("Файл %1 изменён: программа загружена заново.")
                   .arg(QFileInfo(path_).fileName()));
}
