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

using Does = RunKeys::Does;

// The one table of the run's keys: what each does, and the tooltips' words for it.
constexpr RunKeys::Key kKeys[] = {
    {Does::Start, Qt::Key_F5, Qt::NoModifier, "F5"},
    {Does::Again, Qt::Key_F5, Qt::ShiftModifier, "Shift+F5"},
    {Does::Again, Qt::Key_R, Qt::NoModifier, "R"},
    {Does::Again, kKeyCyrillicKa, Qt::NoModifier, nullptr},
    {Does::Next, Qt::Key_F8, Qt::NoModifier, "F8"},
    {Does::Next, Qt::Key_PageDown, Qt::NoModifier, "Page Down"},
    {Does::Next, Qt::Key_Right, Qt::NoModifier, "стрелка вправо"},
    {Does::Stop, Qt::Key_Escape, Qt::NoModifier, "Esc"},
    {Does::Auto, Qt::Key_F9, Qt::NoModifier, "F9"},
    {Does::Pause, Qt::Key_F6, Qt::NoModifier, "F6"},
    {Does::Pause, Qt::Key_Pause, Qt::NoModifier, "Pause"},
    {Does::Back, Qt::Key_F7, Qt::NoModifier, "F7"},
    {Does::Back, Qt::Key_PageUp, Qt::NoModifier, "Page Up"},
    {Does::Back, Qt::Key_Left, Qt::NoModifier, "стрелка влево"},
    {Does::First, Qt::Key_Home, Qt::NoModifier, "Home"},
    {Does::Last, Qt::Key_End, Qt::NoModifier, "End"},
    {Does::Faster, Qt::Key_Plus, Qt::NoModifier, "+"},
    {Does::Faster, Qt::Key_Equal, Qt::NoModifier, nullptr}, // + without Shift on many keyboards
    {Does::Slower, Qt::Key_Minus, Qt::NoModifier, "−"},
    {Does::Follow, Qt::Key_L, Qt::NoModifier, "L"},
    {Does::Follow, kKeyCyrillicDe, Qt::NoModifier, nullptr},
    {Does::RunToLine, Qt::Key_F4, Qt::NoModifier, "F4"},
    {Does::PastLoop, Qt::Key_F12, Qt::NoModifier, "F12"},
    {Does::StepOver, Qt::Key_F10, Qt::NoModifier, "F10"},
    {Does::StepOut, Qt::Key_F11, Qt::NoModifier, "F11"},
    {Does::Guess, Qt::Key_G, Qt::NoModifier, "G"},
    {Does::Guess, kKeyCyrillicPe, Qt::NoModifier, nullptr},
};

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
    // Shift counts for the key that has a meaning with it (Shift+F5), not for typing + or G.
    const int key = event->key();
    const bool shifted = event->modifiers().testFlag(Qt::ShiftModifier);
    const Key* found = nullptr;
    for (const Key& k : kKeys) {
        if (k.key == key && (!found || k.modifiers.testFlag(Qt::ShiftModifier) == shifted)) {
            found = &k;
        }
    }
    if (!found) {
        return false;
    }
    const Does does = found->does;
    if (does == Does::Again) {
        if (run_.SameNumbersAgain()) {
            return true;
        }
        if (key != Qt::Key_F5) {
            return false;
        }
        // The sample has no run to make again: Shift+F5 is then F5.
    }
    if (QAbstractButton* button = ButtonFor(does == Does::Again ? Does::Start : does)) {
        button->click();
        return true;
    }
    switch (does) {
    case Does::RunToLine:
        run_.RunToCurrentLine();
        return true;
    case Does::PastLoop:
        run_.RunToLoopEnd();
        return true;
    case Does::StepOver:
        run_.StepOver();
        return true;
    case Does::StepOut:
        run_.StepOut();
        return true;
    case Does::Guess:
        run_.ToggleGuessing();
        return true;
    case Does::First:
    case Does::Last:
        run_.GoToStep(does == Does::First ? controls_.timeline->minimum()
                                          : controls_.timeline->maximum());
        return true;
    case Does::Faster:
        controls_.pace->setCurrentIndex(qMax(0, controls_.pace->currentIndex() - 1));
        return true;
    case Does::Slower:
        controls_.pace->setCurrentIndex(
            qMin(controls_.pace->count() - 1, controls_.pace->currentIndex() + 1));
        return true;
    case Does::Follow:
        controls_.follow->toggle();
        return true;
    default:
        return false;
    }
}

std::span<const RunKeys::Key> RunKeys::Keys() {
    return kKeys;
}

QString RunKeys::NamesOf(Does does, const QString& separator) {
    QStringList names;
    for (const Key& k : kKeys) {
        if (k.does == does && k.name) {
            names << QString::fromUtf8(k.name);
        }
    }
    return names.join(separator);
}

// Each key presses its button, so it does nothing while the button is disabled.
QAbstractButton* RunKeys::ButtonFor(Does does) const {
    switch (does) {
    case Does::Start:
        return controls_.start;
    case Does::Next:
        return controls_.next;
    case Does::Stop:
        return controls_.stop;
    case Does::Auto:
        // While a run is stepped by hand, on to running by itself, as Pause does then.
        return !controls_.automatic->isEnabled() && controls_.pause->isEnabled() &&
                       !run_.GoesByItself()
                   ? controls_.pause
                   : controls_.automatic;
    case Does::Pause:
        return controls_.pause;
    case Does::Back:
        return controls_.back;
    default:
        return nullptr;
    }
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
