/*
 * Lays a frameless line edit over the end of the screen's text and hands each line entered to
 * onLine. The edit is a child of the screen's viewport, and Place puts it at the caret again
 * whenever the screen scrolls or changes size. An event filter on the edit passes the run's keys
 * to the window, and one on the viewport notices resizing.
 */
#include "input_prompt.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>

namespace {

// The keys that work the run, not the line: the function keys, Esc, Pause and the page keys.
bool RunKey(int key) {
    return (key >= Qt::Key_F1 && key <= Qt::Key_F12) || key == Qt::Key_Escape ||
           key == Qt::Key_Pause || key == Qt::Key_PageUp || key == Qt::Key_PageDown;
}

} // namespace

InputPrompt::InputPrompt(QPlainTextEdit* screen)
    : QObject(screen), screen_(screen), viewport_(screen->viewport()),
      edit_(new QLineEdit(viewport_)) {
    edit_->setObjectName(QStringLiteral("InputPrompt"));
    edit_->setFont(screen_->font());
    edit_->setFrame(false);
    // The screen's colours: the line looks typed on the screen itself.
    const QPalette palette = screen_->palette();
    edit_->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; color: %1; "
                                        "border: none; padding: 0; }")
                             .arg(palette.color(QPalette::Text).name()));
    edit_->setPlaceholderText(QStringLiteral("_"));
    edit_->setAccessibleName(QStringLiteral("Ввод для программы"));
    edit_->setAccessibleDescription(
        QStringLiteral("Программа ждёт ввода: наберите данные и нажмите Enter"));
    edit_->setToolTip(edit_->accessibleDescription());
    edit_->hide();
    edit_->installEventFilter(this);
    viewport_->installEventFilter(this);
    // The screen goes before this prompt, its child, is deleted: the viewport's last events
    // (while the screen is half gone) are not this prompt's business.
    connect(viewport_, &QObject::destroyed, this, [this] {
        viewport_->removeEventFilter(this);
        viewport_ = nullptr;
        edit_ = nullptr;
    });
    connect(edit_, &QLineEdit::returnPressed, this, [this] {
        // Taken and cleared before the call, so that whatever onLine does to the prompt stands. An
        // empty line is handed over too.
        const QString line = edit_->text();
        edit_->clear();
        if (onLine) {
            onLine(line);
        }
    });
    connect(screen_->verticalScrollBar(), &QScrollBar::valueChanged, this, [this] {
        if (Shown()) {
            Place();
        }
    });
}

bool InputPrompt::eventFilter(QObject* watched, QEvent* event) {
    if (watched == edit_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (RunKey(key->key())) {
            // Sent to the window at once and then swallowed, so the edit does not act on it as
            // well.
            QCoreApplication::sendEvent(screen_->window(), event);
            return true;
        }
    }
    if (watched == viewport_ && viewport_ && event->type() == QEvent::Resize && Shown()) {
        Place();
    }
    return QObject::eventFilter(watched, event);
}

void InputPrompt::Place() {
    QTextCursor end(screen_->document());
    end.movePosition(QTextCursor::End);
    // cursorRect is in viewport coordinates, which are the edit's own parent's. In a viewport 600
    // wide, a caret at 120 gives a width of 480; at 580 the minimum of 40 applies and the edit
    // runs past the right edge.
    const QRect caret = screen_->cursorRect(end);
    const int width = std::max(40, screen_->viewport()->width() - caret.left());
    edit_->setGeometry(caret.left(), caret.top(), width,
                       std::max(caret.height(), edit_->sizeHint().height()));
}

void InputPrompt::Show() {
    edit_->clear();
    // Placed before it is shown, so it does not appear at its old spot; Focus comes last because
    // it does nothing while the edit is hidden.
    Place();
    edit_->show();
    edit_->raise();
    Focus();
}

void InputPrompt::Focus() {
    if (Shown()) {
        edit_->setFocus(Qt::OtherFocusReason);
    }
}

void InputPrompt::Hide() {
    // Asked before hiding, which itself takes the focus away. Focus that was elsewhere is left
    // there.
    const bool had = edit_->hasFocus();
    edit_->hide();
    if (had) {
        screen_->window()->setFocus(Qt::OtherFocusReason);
    }
}

bool InputPrompt::Shown() const {
    // Tells whether the edit is hidden within the viewport, even when the window itself is not
    // visible. A null edit_, once the viewport has gone, gives false and so keeps Place and Focus
    // from using it.
    return edit_ && edit_->isVisibleTo(viewport_);
}
