/*
 * Carves the parent's rectangle into strips, one entry at a time, and gives each child its piece.
 * Entries stay in the order they were added, and setGeometry walks them forwards from the outside
 * in, each strip shrinking what is left for the next. sizeHint walks them backwards from the
 * inside out, adding each strip around what it encloses. Changing an extent lays everything out
 * again straight away.
 */
#include "dock_layout.h"

#include <QWidget>
#include <QWidgetItem>

DockLayout::DockLayout(QWidget* parent) : QLayout(parent) {
    setContentsMargins(0, 0, 0, 0);
    setSpacing(0);
    setSizeConstraint(QLayout::SetNoConstraint);
}

// The layout owns its items, but a QWidgetItem does not own its widget: the widgets are left to
// their parent.
DockLayout::~DockLayout() {
    for (const Entry& e : entries_) {
        delete e.item;
    }
}

void DockLayout::addDocked(QWidget* w, Dock dock, int extent, QMargins margins) {
    addChildWidget(w);
    entries_.append({new QWidgetItem(w), dock, extent, margins});
    invalidate();
}

void DockLayout::setExtent(QWidget* w, int extent) {
    for (Entry& e : entries_) {
        if (e.item->widget() == w && e.extent != extent) {
            e.extent = extent;
            invalidate();
            if (QWidget* parent = parentWidget()) {
                setGeometry(parent->rect()); // at once, so that what lies over it follows now
            }
        }
    }
}

int DockLayout::extent(QWidget* w) const {
    for (const Entry& e : entries_) {
        if (e.item->widget() == w) {
            return e.extent;
        }
    }
    return -1;
}

void DockLayout::addItem(QLayoutItem* item) {
    // An item added through the plain QLayout interface becomes a Client without margins. A Client
    // takes nothing off the remaining area, so a second one would get the same rectangle.
    entries_.append({item, Dock::Client, -1, {}});
}

QLayoutItem* DockLayout::itemAt(int index) const {
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}

QLayoutItem* DockLayout::takeAt(int index) {
    if (index < 0 || index >= entries_.size()) {
        return nullptr;
    }
    // The caller now owns the item, and later entries move down by one index.
    return entries_.takeAt(index).item;
}

int DockLayout::count() const {
    return static_cast<int>(entries_.size());
}

QSize DockLayout::sizeHint() const {
    // The size the docked strips need, stacked the way they dock.
    int w = 0;
    int h = 0;
    // With a Top of 20, a Left of 50 and a Client hinting 200 by 100, the Client gives 200 by 100,
    // Left makes it 250 by 100 and Top 250 by 120, if their own hints are no larger.
    for (auto it = entries_.crbegin(); it != entries_.crend(); ++it) {
        const QSize hint = it->item->sizeHint();
        const QMargins& m = it->margins;
        const int ew = it->extent >= 0 ? it->extent : hint.width();
        const int eh = it->extent >= 0 ? it->extent : hint.height();
        switch (it->dock) {
        case Dock::Top:
        case Dock::Bottom:
            h += eh + m.top() + m.bottom();
            w = qMax(w, hint.width() + m.left() + m.right());
            break;
        case Dock::Left:
            w += ew + m.left() + m.right();
            h = qMax(h, hint.height() + m.top() + m.bottom());
            break;
        case Dock::Client:
            w = qMax(w, hint.width());
            h = qMax(h, hint.height());
            break;
        }
    }
    const QMargins cm = contentsMargins();
    return QSize(w + cm.left() + cm.right(), h + cm.top() + cm.bottom());
}

QSize DockLayout::minimumSize() const {
    return QSize(0, 0);
}

void DockLayout::setGeometry(const QRect& rect) {
    // Must come first: it stores the rectangle that contentsRect() is worked out from.
    QLayout::setGeometry(rect);
    QRect rest = contentsRect();
    for (const Entry& e : entries_) {
        const QMargins& m = e.margins;
        // Asked only of a strip without an extent: a Client's may be costly (a stack of views).
        const auto hint = [&e] { return e.item->sizeHint(); };
        QRect r;
        switch (e.dock) {
        case Dock::Top: {
            const int h = e.extent >= 0 ? e.extent : hint().height();
            r = QRect(rest.left() + m.left(), rest.top() + m.top(),
                      rest.width() - m.left() - m.right(), h);
            rest.setTop(rest.top() + m.top() + h + m.bottom());
            break;
        }
        case Dock::Bottom: {
            const int h = e.extent >= 0 ? e.extent : hint().height();
            // QRect::bottom() is the last row inside, hence the + 1: in rows 0 to 99, a strip of
            // 20 without margins starts at 80, and the rest then ends at 79.
            r = QRect(rest.left() + m.left(), rest.bottom() + 1 - m.bottom() - h,
                      rest.width() - m.left() - m.right(), h);
            rest.setBottom(rest.bottom() - m.top() - h - m.bottom());
            break;
        }
        case Dock::Left: {
            const int w = e.extent >= 0 ? e.extent : hint().width();
            r = QRect(rest.left() + m.left(), rest.top() + m.top(), w,
                      rest.height() - m.top() - m.bottom());
            rest.setLeft(rest.left() + m.left() + w + m.right());
            break;
        }
        case Dock::Client:
            r = rest.marginsRemoved(m);
            break;
        }
        // Strips and margins can use up more than there is; such a child gets an empty size, not a
        // negative one.
        if (r.width() < 0) {
            r.setWidth(0);
        }
        if (r.height() < 0) {
            r.setHeight(0);
        }
        e.item->setGeometry(r);
    }
}
