#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>
#include <string>

class PageControl;
class ProgramPage;
class QDragEnterEvent;
class QDropEvent;
class QFileSystemWatcher;
class QMenu;
class QTimer;
class QToolButton;
class QWidget;

// A teacher's program from a file: «Открыть…» and «Примеры» with the recent files in the tab
// row's free corner, a file dropped on the window, the input data beside it, and the file
// watched and read again when it is saved. What the window shows is the window's: it is asked
// to show the program read, or the sample again.
class ProgramFiles : public QObject {
    Q_OBJECT

public:
    // What opening and closing ask of the window.
    class Window {
    public:
        virtual bool ProgramShown() const = 0;
        // The page a program is shown on, made when the first one is opened.
        virtual ProgramPage& PageForAProgram() = 0;
        virtual ProgramPage* Page() const = 0; // none before the first program
        // A program's text (as read, and as shown) onto its page in place of the one shown; the
        // same file read again keeps what the teacher set there. Its input is read next. The task
        // line above takes the program's task here, so that the page is laid out once, in the
        // room the task line leaves it.
        virtual void LoadProgram(const QString& path, const std::string& source,
                                 const QString& text, bool reload) = 0;
        // The program loaded shown, ready to run, under the name of its file.
        virtual void ShowProgram(const QString& path, const QString& text) = 0;
        virtual void ShowSample() = 0;
        virtual void FocusAfterOpening(QWidget* had) = 0;
        virtual void Say(const QString& words) = 0; // to assistive technology

    protected:
        ~Window() = default;
    };

    ProgramFiles(QWidget* window, PageControl* pages, Window& shown);

    // A file that cannot be read, or is not a program text at all, leaves what is open as it
    // is and says why (in a message box when `tell`); a program with an error opens and shows
    // the error.
    bool Open(const QString& path, bool tell = true);
    // Back to the built-in sample.
    void Close();
    QString Path() const { return path_; }
    QMenu* ExamplesMenu() const { return examplesMenu_; }

    // A single local file dragged over the window is taken, and opened when dropped.
    void DragEnter(QDragEnterEvent* event);
    void Drop(QDropEvent* event);

    // Where the shipped examples are: beside the program, in the installed data, in the sources.
    static QString ExamplesFolder();
    // The files opened last, newest first (kept between runs).
    static QStringList RecentFiles();

private:
    void CreateTools(PageControl* pages);
    void FillExamplesMenu();
    void Choose();
    void RememberRecent(const QString& path);
    void LoadInputBeside(const QString& program);
    void Watch();
    void Unwatch();
    void Reload(); // the open file changed on disk

    QWidget* window_;
    Window& shown_;
    QToolButton* openButton_ = nullptr;
    QToolButton* examplesButton_ = nullptr;
    QMenu* examplesMenu_ = nullptr;
    QFileSystemWatcher* watcher_ = nullptr;
    QTimer* reloadTimer_ = nullptr;
    QString path_;
    QByteArray loadedBytes_;
};
