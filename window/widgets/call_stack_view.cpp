/*
 * Lays out and paints a stack of framed calls in letters sized to the room there is. New frames or
 * a new widget size lead to ChooseSize, which settles the font; painting then measures with that
 * font. Both go through FrameHeight and Rows, so a frame's height agrees with the rows drawn in
 * it. Each paint also records the titles as drawn and their places, and the tooltip handler looks
 * them up there.
 */
#include "call_stack_view.h"

#include "palette.h"
#include "vocabulary.h"

#include <algorithm>

#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>

namespace {

constexpr int kPad = 4;            // inside a frame's border
constexpr int kGap = 6;            // between two frames
// Counted only between neighbours: Rows leaves it out for the first entry of a row.
constexpr int kEntryGap = 10;      // between two entries on a row
const QColor kCurrent(0, 90, 200); // the border of the call being run
constexpr int kSmallestText = 15;  // read from the back of a room
constexpr int kLargestText = 24;   // the listing's letters

// A value that begins with the arrow reads as a reference, «x → a[3]»; any other gets an equals
// sign, «x = 3». Measuring and painting both use this text.
QString EntryText(const CallStackView::Entry& e) {
    return e.value.startsWith(QStringLiteral("→")) ? e.name + QLatin1Char(' ') + e.value
                                                   : e.name + QStringLiteral(" = ") + e.value;
}

} // namespace

CallStackView::CallStackView(QWidget* parent, const QString& objectName) : QWidget(parent) {
    setObjectName(objectName);
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(kSmallestText);
    setFont(f);
    setAccessibleName(QStringLiteral("Вызовы"));
}

// The frames and the note are stored first, because ChooseSize and text() both read them.
void CallStackView::setFrames(const QList<Frame>& newestFirst, const QString& note) {
    frames_ = newestFirst;
    note_ = note;
    ChooseSize();
    setAccessibleDescription(text());
    update();
}

QString CallStackView::text() const {
    QStringList parts;
    if (!note_.isEmpty()) {
        parts << note_;
    }
    // An empty list is put into words too, and it may follow a note, as when the last call has
    // just ended.
    if (frames_.isEmpty()) {
        parts << QStringLiteral("Вызовов нет: выполняется основная программа");
    }
    for (const Frame& f : frames_) {
        QStringList entries;
        for (const Entry& e : f.entries) {
            entries << ValueDescription(e.name, e.value, e.mark);
        }
        parts << f.title + (entries.isEmpty()
                                ? QString()
                                : QStringLiteral(": ") + entries.join(QStringLiteral(", ")));
    }
    return parts.join(QStringLiteral(". "));
}

// The entries laid out in rows that fit the width.
QList<QStringList> CallStackView::Rows(const Frame& f, int width, const QFont& font) const {
    const QFontMetrics fm(font);
    QList<QStringList> rows;
    int x = 0;
    for (const Entry& e : f.entries) {
        const int w = fm.horizontalAdvance(EntryText(e)) + 6;
        if (rows.isEmpty() || (x > 0 && x + kEntryGap + w > width)) {
            rows.append(QStringList());
            x = 0;
        }
        x += (x > 0 ? kEntryGap : 0) + w;
        rows.last() << EntryText(e);
    }
    return rows;
}

// One line for the title and one for each row of entries, with the padding above and below. A call
// without entries is its title alone.
int CallStackView::FrameHeight(const Frame& f, int width, const QFont& font) const {
    const int line = QFontMetrics(font).height() + 4;
    return 2 * kPad + line * (1 + static_cast<int>(Rows(f, width - 2 * kPad, font).size()));
}

// The width decides how entries wrap and titles fit, so the letters are chosen again.
void CallStackView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    ChooseSize();
}

// The largest letters at which the frames shown stand whole, their titles uncut: all of them,
// or the newest few of a deep recursion (the rest are counted at the bottom).
void CallStackView::ChooseSize() {
    // Only this many of the newest frames have to fit, so a deep recursion doesn't force the
    // smallest letters.
    constexpr int kFewest = 4;
    QFont f = font();
    int chosen = kSmallestText;
    // Tried from 24 down to 16 pixels, stopping at the first size that fits; when none does, the
    // smallest, 15, stays chosen.
    for (int px = kLargestText; px > kSmallestText; --px) {
        f.setPixelSize(px);
        QFont bold = f;
        bold.setBold(true);
        const int line = QFontMetrics(f).height() + 4;
        const int titleRoom = width() - 2 * kPad - 4;
        const qsizetype wanted = frames_.size() > kFewest ? kFewest : frames_.size();
        // Room set aside before the frames: the caption, two lines for a note, and one for the
        // summary when there are more than four frames.
        int y = line + (note_.isEmpty() ? 0 : 2 * line) + (frames_.size() > wanted ? line : 0);
        bool fits = true;
        for (qsizetype i = 0; i < wanted && fits; ++i) {
            y += FrameHeight(frames_[i], width(), f) + kGap;
            fits = y <= height() &&
                   QFontMetrics(bold).horizontalAdvance(frames_[i].title) <= titleRoom;
        }
        if (fits) {
            chosen = px;
            break;
        }
    }
    // The font is set only when its size changes. After a search without success f still holds 16
    // pixels, so the chosen size is put into it first.
    if (font().pixelSize() != chosen) {
        f.setPixelSize(chosen);
        setFont(f);
    }
}

void CallStackView::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    const int line = fm.height() + 4;
    QFont bold = font();
    bold.setBold(true);
    int y = 0;
    const QString caption = QStringLiteral("Вызовы:");
    p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
    p.drawText(QRect(0, y, width(), line), Qt::AlignLeft | Qt::AlignVCenter, caption);
    y += line;
    if (!note_.isEmpty()) {
        // Whole, on as many lines as it takes: «Процедура Swap закончилась» is never cut.
        p.setFont(bold);
        p.setPen(palette().color(QPalette::WindowText));
        const QRect room(0, y, width(), height() - y);
        const QRect used = QFontMetrics(bold).boundingRect(
            room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note_);
        p.drawText(room, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, note_);
        p.setFont(font());
        y += std::max(line, used.height() + 4);
    }
    if (frames_.isEmpty()) {
        p.setPen(palette().color(QPalette::Disabled, QPalette::WindowText));
        p.drawText(QRect(0, y, width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("основная программа"));
    }
    // Both are rebuilt by each paint. Frames are painted from index 0 without gaps, so titles_[i]
    // belongs to frames_[i].
    shown_ = 0;
    titles_.clear();
    const int inner = width() - 2 * kPad;
    for (int i = 0; i < frames_.size(); ++i) {
        const Frame& f = frames_[i];
        const int h = FrameHeight(f, width(), font());
        // Counts the frame at hand as well: with 40 frames and no room at i = 3, the summary says
        // 37.
        const int left = static_cast<int>(frames_.size()) - i;
        // Keep a line for the summary of the frames that do not fit.
        const bool last = i + 1 == frames_.size();
        // The newest frame is drawn even when it doesn't fit, since i > 0 is required here. The
        // endings follow Russian plurals: 21 takes «вызов», 22 «вызова», while 11 and 12 take
        // «вызовов».
        if (y + h > height() - (last ? 0 : line) && i > 0) {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(
                QRect(0, y, width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("… ещё %1 %2")
                    .arg(left)
                    .arg(left % 10 == 1 && left % 100 != 11 ? QStringLiteral("вызов")
                         : left % 10 >= 2 && left % 10 <= 4 && (left % 100 < 12 || left % 100 > 14)
                             ? QStringLiteral("вызова")
                             : QStringLiteral("вызовов")));
            break;
        }
        const QRect box(0, y, width() - 1, h - 1);
        p.fillRect(box, palette().color(QPalette::Base));
        p.setPen(QPen(i == 0 ? kCurrent : palette().color(QPalette::Mid), i == 0 ? 3 : 1));
        // Drawn one pixel in, so that the thick border, which spreads to both sides of its line,
        // isn't clipped at the widget's edge.
        p.drawRect(box.adjusted(1, 1, -1, -1));
        p.setFont(bold);
        p.setPen(palette().color(QPalette::WindowText));
        // Cut with «…» when too long: the whole is the tooltip.
        const QRect title(kPad + 2, y + kPad, inner - 4, line);
        const QString shown = QFontMetrics(bold).elidedText(f.title, Qt::ElideRight, title.width());
        p.drawText(title, Qt::AlignLeft | Qt::AlignVCenter, shown);
        titles_.append({shown, title});
        p.setFont(font());
        int row = 0;
        int x = kPad + 2;
        // Runs on across the rows to pair each text with its entry, as Rows gives one text per
        // entry in order.
        int entry = 0;
        for (const QStringList& texts : Rows(f, inner, font())) {
            x = kPad + 2;
            for (const QString& t : texts) {
                const Entry& e = f.entries[entry++];
                const int w = fm.horizontalAdvance(t) + 6;
                // An entry too wide for the frame is held to the inner width, and its text is then
                // shortened with «…».
                const QRect r(x, y + kPad + line * (row + 1) + 1, std::min(w, inner - 4), line - 2);
                if (e.mark != ValueMark::Idle) {
                    p.fillRect(r, MarkColour(e.mark));
                }
                p.setPen(e.value == QLatin1String(rowswap::words::kUndefined)
                             ? ToQColor(rowswap::clMaroon)
                             : palette().color(QPalette::Text));
                p.drawText(r, Qt::AlignCenter, fm.elidedText(t, Qt::ElideRight, r.width()));
                x += w + kEntryGap;
            }
            ++row;
        }
        y += h + kGap;
        ++shown_;
    }
}

bool CallStackView::event(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        // Bounded by both lists: titles_ dates from the last paint, while frames_ may have been
        // replaced since.
        for (int i = 0; i < titles_.size() && i < frames_.size(); ++i) {
            if (titles_[i].rect.contains(help->pos()) && titles_[i].shown != frames_[i].title) {
                QToolTip::showText(help->globalPos(), frames_[i].title, this, titles_[i].rect);
                return true;
            }
        }
        // Away from a cut title, a tooltip still showing is taken down, and the ignored event may
        // go on to the parent widget.
        QToolTip::hideText();
        event->ignore();
        return true;
    }
    return QWidget::event(event);
}
