#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <span>

class PageControl;
class QAbstractButton;
class QCheckBox;
class QComboBox;
class QKeyEvent;
class QPlainTextEdit;
class QPushButton;
class QWidget;
class Timeline;

// The run's keys and where the keyboard focus goes. Each key presses its button, so it does
// nothing while the button is disabled; Next and Back also answer to what a presenter remote
// sends. The keys reach the window only when the control with the focus has no use for them, so
// a memo keeps its Page Down and its arrows, the listing's scroll box its Page Down, the tab bar
// its arrows; but the arrows, which a button would use to move the focus, step the run from the
// run's buttons, and a screen clicked into leaves the run its page keys and arrows.
class RunKeys : public QObject {
    Q_OBJECT

public:
    // What a key does: one of the run's buttons, or what the run shown does beyond them.
    enum class Does {
        Start,
        Again, // the same run again from its first step (an opened program)
        Next,
        Stop,
        Auto,
        Pause,
        Back,
        First, // the first and the last step, as the timeline's ends
        Last,
        Faster,
        Slower,
        Follow,    // following the current line, on and off
        RunToLine, // on to the current line's next step
        PastLoop,  // on past the loop being run
        StepOver,
        StepOut,
        Guess, // the trace table's guessing
    };
    // The keys, each with what it does and its name as a tooltip writes it; a key without a
    // name is another way to the same (the Russian layout's letter on the Latin one's key).
    struct Key {
        Does does;
        int key;
        Qt::KeyboardModifiers modifiers;
        const char* name;
    };
    static std::span<const Key> Keys();
    // The names of the keys for `does`, in the table's order, as a tooltip lists them.
    static QString NamesOf(Does does, const QString& separator = QStringLiteral(", "));

    // The window's controls the keys work.
    struct Controls {
        QWidget* window = nullptr;
        PageControl* pages = nullptr; // the demonstration tab first
        QPushButton* start = nullptr;
        QPushButton* next = nullptr;
        QPushButton* stop = nullptr;
        QPushButton* automatic = nullptr;
        QPushButton* pause = nullptr;
        QPushButton* back = nullptr;
        Timeline* timeline = nullptr;
        QComboBox* pace = nullptr;
        QCheckBox* follow = nullptr;
    };
    // What a key asks of the run shown beyond pressing a control. What does not apply to it (a
    // call stepped over in the sample) does nothing.
    class Window {
    public:
        virtual bool GoesByItself() const = 0;
        virtual void GoToStep(int step) = 0; // as a move of the timeline goes
        virtual void RunToCurrentLine() = 0; // on to the current line's next step
        virtual void RunToLoopEnd() = 0;     // on past the loop being run
        virtual void StepOver() = 0;         // the call on the current line run whole
        virtual void StepOut() = 0;          // on to the return of the call being run
        virtual void ToggleGuessing() = 0;   // the trace table's guessing
        // A new run with the last run's numbers and input; false where there is none to make
        // (the sample: the key is then what it was without this).
        virtual bool SameNumbersAgain() = 0;
        virtual bool TableInFront() const = 0;
        virtual const QPlainTextEdit* InputBox() const = 0; // a program's input, if any

    protected:
        ~Window() = default;
    };

    RunKeys(const Controls& controls, Window& run);

    // A key on the window: false when it is none of the run's there.
    bool Press(QKeyEvent* event);
    // The Stop button, which still stops a long run while the window waits for it.
    QPushButton* StopButton() const { return controls_.stop; }
    // A screen whose keys go to the run once it was clicked into (a program's page has its own).
    void WatchScreen(QWidget* screen);

    // A button that had the focus and is disabled now hands it to the button that goes on (Next
    // by hand, Pause while running by itself), not to whatever control comes next in the tab
    // order: the keys of a presenter remote keep working. So does the input box when a run
    // locks it, and the window itself.
    void KeepFocusOnTheRun(QWidget* had);
    // The focus on the first run button still enabled, in the order a run goes on.
    void FocusTheRun();
    // Whatever opened a program (a file with a mistake, a reload, the examples' menu, Ctrl+O, a
    // drop) or went back to the sample, the keys go to the run's buttons as after start-up:
    // Start when the program can run, else the window itself, whose keys step a run as the
    // buttons' do. Only input being typed keeps its box.
    void FocusAfterOpening(QWidget* had);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* ButtonFor(Does does) const; // the button a key presses, if any
    QList<QPushButton*> GoingOn() const;

    Controls controls_;
    Window& run_;
    QList<QObject*> screens_;
    bool screenClicked_ = false; // the screen with the focus got it from a click
};
