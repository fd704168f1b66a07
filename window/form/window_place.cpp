#include "window_place.h"

#include <QScreen>
#include <QSettings>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <climits>
#include <qpa/qplatformwindow.h>

namespace {

QSettings Settings() {
    return QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap"));
}
const QString kProgramWindow = QStringLiteral("window/programGeometry");

} // namespace

void WindowPlace::PlaceOnScreen() {
    QScreen* s = window_->screen();
    // A program's window stands where it was left.
    if (!s || (program_ && programPlaced_)) {
        return;
    }
    // The whole frame, title bar included, centred on the desktop's free area; where it does not
    // fit, its top left corner stays on that area, so the title bar and the buttons can be
    // reached. Before the window is first shown the frame is not known yet: then the client area
    // stands for it, and showEvent places the window once more.
    const QRect free = s->availableGeometry();
    const QRect frame = window_->frameGeometry();
    QPoint at = free.center() - QPoint(frame.width() / 2, frame.height() / 2);
    at.setX(qMax(free.left(), at.x()));
    at.setY(qMax(free.top(), at.y()));
    if (at != frame.topLeft()) {
        window_->move(at);
    }
    // Where the sample's window belongs, also when a program opened at start-up has it.
    if (window_->size() == sampleSize_ && !window_->isMaximized()) {
        samplePosition_ = at;
    }
}

void WindowPlace::Shown() {
    if (!placed_) {
        placed_ = true;
        QTimer::singleShot(0, window_, [this] { PlaceOnScreen(); });
    }
}

void WindowPlace::AllowResizing(bool on) {
    if (on) {
        program_ = true;
    }
    // The maximise button for a program's window only. Told to the window as it stands, without
    // hiding and showing it again as setWindowFlags would.
    window_->overrideWindowFlags(on ? window_->windowFlags() | Qt::WindowMaximizeButtonHint
                                    : window_->windowFlags() & ~Qt::WindowMaximizeButtonHint);
    if (QWindow* handle = window_->windowHandle()) {
        handle->setFlags(window_->windowFlags());
    }
    if (on) {
        KeepTheSamplesPixels();
        // Where the sample's window stands; not known yet for a program opened at start-up.
        samplePosition_ = placed_ ? window_->pos() : QPoint(INT_MIN, INT_MIN);
        sampleNative_ = placed_ && window_->windowHandle() && window_->windowHandle()->handle()
                            ? window_->windowHandle()->handle()->geometry()
                            : QRect();
        window_->setMinimumSize(sampleSize_.width(), sampleSize_.height());
        window_->setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        const QByteArray saved = Settings().value(kProgramWindow).toByteArray();
        programPlaced_ = !saved.isEmpty() && window_->restoreGeometry(saved);
        return;
    }
    Settings().setValue(kProgramWindow, window_->saveGeometry());
    // The sample's window as it was: its one size, where it stood.
    window_->setWindowState(window_->windowState() & ~(Qt::WindowMaximized | Qt::WindowFullScreen));
    window_->setFixedSize(sampleSize_.width(), sampleSize_.height());
    programPlaced_ = false;
    if (samplePosition_.x() == INT_MIN) {
        PlaceOnScreen(); // centred, as at start-up
    } else {
        // The client area where it stood: the frame of a maximised window is not the frame of
        // the sample's.
        window_->setGeometry(QRect(samplePosition_ + frameOffset_, window_->size()));
    }
    // At a fractional scale the logical pixels round two ways: the window system's own, as
    // they were, give back every pixel.
    if (sampleNative_.isValid() && window_->windowHandle() && window_->windowHandle()->handle()) {
        window_->windowHandle()->handle()->propagateSizeHints();
        window_->windowHandle()->handle()->setGeometry(sampleNative_);
    }
    program_ = false;
    // Painted anew whole: at a fractional scale a part painted while the window changed size
    // may keep a seam of the size before.
    QTimer::singleShot(0, window_, [this] { window_->update(); });
}

void WindowPlace::Moved() {
    if (!window_->isMaximized() && !window_->isFullScreen()) {
        frameOffset_ = window_->geometry().topLeft() - window_->frameGeometry().topLeft();
        // A program opened at start-up: its window stands where the sample's would, at the
        // sample's size as the sample's fixed window has it.
        if (program_ && !sampleNative_.isValid() && window_->size() == sampleSize_ &&
            window_->windowHandle() && window_->windowHandle()->handle()) {
            const qreal ratio = window_->devicePixelRatioF();
            sampleNative_ = QRect(
                window_->windowHandle()->handle()->geometry().topLeft(),
                QSize(qRound(sampleSize_.width() * ratio), qRound(sampleSize_.height() * ratio)));
        }
    }
}

// At a fractional scale Qt asks the window manager to resize a window in steps of whole device
// pixels per logical pixel (2 at 1.5): sizes of the other parity than the sample's own size
// would then be all the window can take, and the sample's window would come back a pixel
// narrower. A base size of the sample's parity keeps the steps on its size.
void WindowPlace::KeepTheSamplesPixels() {
    const qreal ratio = window_->devicePixelRatioF();
    const int step = qMax(1, qRound(ratio));
    if (step == 1) {
        return;
    }
    const auto base = [&](int logical) {
        const int native = qRound(logical * ratio);
        for (int b = 0; b < 4 * step; ++b) {
            if (qRound(b * ratio) % step == native % step) {
                return b;
            }
        }
        return 0;
    };
    window_->setBaseSize(base(sampleSize_.width()), base(sampleSize_.height()));
}

void WindowPlace::Closing() {
    if (program_) {
        Settings().setValue(kProgramWindow, window_->saveGeometry());
    }
}
