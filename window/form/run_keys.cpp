#include "run_keys.h"

#include "page_control.h"
#include "timeline.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>

namespace {

// Qt names a letter key outside Latin by the letter's capital: «Д» lies where L is.
constexpr int kKeyCyrillicDe = 0x0414;
constexpr int kKeyCyrillicPe = 0x041F; // П, on the key of G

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
    QAbstractButton* button = nullptr;
    switch (event->key()) {
    case Qt::Key_F5:
        button = controls_.start;
        break;
    case Qt::Key_F8:
    case Qt::Key_PageDown:
    case Qt::Key_Right:
        button = controls_.next;
        break;
    case Qt::Key_Escape:
        button = controls_.stop;
        break;
    case Qt::Key_F9:
        // While a run is stepped by hand, on to running by itself, as Pause does then.
        button = !controls_.automatic->isEnabled() && controls_.pause->isEnabled() &&
                         !run_.GoesByItself()
                     ? controls_.pause
                     : controls_.automatic;
        break;
    case Qt::Key_F4:
        run_.RunToCurrentLine();
        return true;
    case Qt::Key_F12:
        run_.RunToLoopEnd();
        return true;
    case Qt::Key_F6:
    case Qt::Key_Pause:
        button = controls_.pause;
        break;
    case Qt::Key_F7:
    case Qt::Key_PageUp:
    case Qt::Key_Left:
        button = controls_.back;
        break;
    case Qt::Key_F10:
        run_.StepOver();
        return true;
    case Qt::Key_F11:
        run_.StepOut();
        return true;
    case Qt::Key_Home:
    case Qt::Key_End:
        run_.GoToStep(event->key() == Qt::Key_Home ? controls_.timeline->minimum()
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
    case Qt::Key_G:
    case kKeyCyrillicPe:
        run_.ToggleGuessing();
        return true;
    default:
        return false;
    }
    button->click();
    return true;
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
