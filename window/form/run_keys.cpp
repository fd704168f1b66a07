#include "run_keys.h"

#include "page_control.h"
#include "timeline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

#include <utility>

namespace {

// Qt names a letter key outside Latin by the letter's capital: «Д» lies where L is.
constexpr int kKeyCyrillicDe = 0x0414;
constexpr int kKeyCyrillicPe = 0x041F; // П, on the key of G
constexpr int kKeyCyrillicKa = 0x041A; // К, on the key of R

bool StepsAlong(int key) {
    return key == Qt::Key_Left || key == Qt::Key_Right || key == Qt::Key_PageUp ||
           key == Qt::Key_PageDown || key == Qt::Key_Home || key == Qt::Key_End;
}

} // namespace

RunKeys::RunKeys(const Controls& controls, Window& run)
    : QObject(controls.window), controls_(controls), run_(run) {
    for (QWidget* w : {controls_.start, controls_.next, controls_.stop, controls_.automatic,
                       controls_.pause, controls_.back}) {
        w->installEventFilter(this);
    }
}

void RunKeys::WatchScreen(QWidget* screen) {
    screens_ << screen;
    screen->installEventFilter(this);
}

bool RunKeys::eventFilter(QObject* watched, QEvent* event) {
    const bool screen = screens_.contains(watched);
    if (screen && event->type() == QEvent::FocusIn) {
        // A screen clicked into, to point at a line or to copy it, leaves the run's keys to the
        // run; reached by Tab, it keeps them for scrolling. A context menu closing, or the
        // window coming back, leaves it as it was.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason) {
            screenClicked_ = reason == Qt::MouseFocusReason;
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool arrow = key->key() == Qt::Key_Left || key->key() == Qt::Key_Right;
        if (key->modifiers() == Qt::NoModifier &&
            (screen ? screenClicked_ && StepsAlong(key->key()) : arrow)) {
            if (!Press(key)) {
                key->ignore();
            }
            return true;
        }
    }
    return QObject::eventFilter(watched, event);
}

bool RunKeys::Press(QKeyEvent* event) {
    // On the trace table's tab the table keeps its arrows and page keys; the function keys, Esc,
    // + and − still work the run.
    if ((controls_.pages->currentIndex() != 0 &&
         !(run_.TableInFront() && !StepsAlong(event->key()))) ||
        (event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier)) != Qt::NoModifier) {
        return false;
    }
    const int key = event->key();
    const bool again = (key == Qt::Key_F5 && (event->modifiers() & Qt::ShiftModifier)) ||
                       key == Qt::Key_R || key == kKeyCyrillicKa;
    if (again && run_.SameNumbersAgain()) {
        return true;
    }
    if (QAbstractButton* button = ButtonFor(key)) {
        button->click();
        return true;
    }
    // What only the run shown can do: a program's calls, lines and loops, the table's guessing.
    const std::pair<int, void (Window::*)()> asks[] = {
        {Qt::Key_F4, &Window::RunToCurrentLine}, {Qt::Key_F12, &Window::RunToLoopEnd},
        {Qt::Key_F10, &Window::StepOver},        {Qt::Key_F11, &Window::StepOut},
        {Qt::Key_G, &Window::ToggleGuessing},    {kKeyCyrillicPe, &Window::ToggleGuessing},
    };
    for (const auto& [k, ask] : asks) {
        if (k == key) {
            (run_.*ask)();
            return true;
        }
    }
    switch (key) {
    case Qt::Key_Home:
    case Qt::Key_End:
        run_.GoToStep(key == Qt::Key_Home ? controls_.timeline->minimum()
                                          : controls_.timeline->maximum());
        return true;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on many keyboards
        controls_.pace->setCurrentIndex(qMax(0, controls_.pace->currentIndex() - 1));
        return true;
    case Qt::Key_Minus:
        controls_.pace->setCurrentIndex(
            qMin(controls_.pace->count() - 1, controls_.pace->currentIndex() + 1));
        return true;
    case Qt::Key_L:
    case kKeyCyrillicDe: // the same key in the Russian layout
        controls_.follow->toggle();
        return true;
    default:
        return false;
    }
}

// Each key presses its button, so it does nothing while the button is disabled. Next and Back
// also answer to the keys a presenter remote sends.
QAbstractButton* RunKeys::ButtonFor(int key) const {
    if (key == Qt::Key_F9) {
        // While a run is stepped by hand, on to running by itself, as Pause does then.
        return !controls_.automatic->isEnabled() && controls_.pause->isEnabled() &&
                       !run_.GoesByItself()
                   ? controls_.pause
                   : controls_.automatic;
    }
    const std::pair<int, QPushButton*> buttons[] = {
        {Qt::Key_F5, controls_.start},      {Qt::Key_F8, controls_.next},
        {Qt::Key_PageDown, controls_.next}, {Qt::Key_Right, controls_.next},
        {Qt::Key_Escape, controls_.stop},   {Qt::Key_F6, controls_.pause},
        {Qt::Key_Pause, controls_.pause},   {Qt::Key_F7, controls_.back},
        {Qt::Key_PageUp, controls_.back},   {Qt::Key_Left, controls_.back},
    };
    for (const auto& [k, button] : buttons) {
        if (k == key) {
            return button;
        }
    }
    return nullptr;
}

QList<QPushButton*> RunKeys::GoingOn() const {
    return {controls_.next,  controls_.pause,     controls_.stop,
            controls_.start, controls_.automatic, controls_.back};
}

void RunKeys::FocusTheRun() {
    for (QPushButton* b : GoingOn()) {
        if (b->isEnabled()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

void RunKeys::KeepFocusOnTheRun(QWidget* had) {
    if (!had) {
        return;
    }
    // The input typed before Start is the run's now and is locked: the keys go to the run too.
    const QPlainTextEdit* input = run_.InputBox();
    const bool inputLocked = input && had == input && input->isReadOnly();
    const QList<QPushButton*> buttons = GoingOn();
    if ((buttons.contains(had) && !had->isEnabled()) || inputLocked || had == controls_.window) {
        FocusTheRun();
    }
}

void RunKeys::FocusAfterOpening(QWidget* had) {
    const QPlainTextEdit* input = run_.InputBox();
    if (had && input && had == input && !input->isReadOnly()) {
        return;
    }
    for (QPushButton* b :
         {controls_.start, controls_.next, controls_.pause, controls_.automatic, controls_.back}) {
        if (b->isEnabled()) {
            b->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    controls_.window->setFocus(Qt::OtherFocusReason);
}
