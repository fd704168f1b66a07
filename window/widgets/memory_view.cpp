// The memory view's state: its variables, the values and marks of its cells, scrolling to them
// and its events. The layout, the painting and the accessibility are in files of their own.
#include "memory_view_parts.h"

#include <QAccessible>
#include <QHelpEvent>
#include <QScrollBar>
#include <QToolTip>
#include <numeric>

MemoryView::MemoryView(QWidget* parent, const QString& objectName) : QAbstractScrollArea(parent) {
    setObjectName(objectName);
    setFrameShape(QFrame::NoFrame);
    setFocusPolicy(Qt::NoFocus);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    minimumSize_ = SmallestReadable();
    // Laid out when it gets its variables or its size: an empty view's layout would load fonts of
    // sizes no program may need.
    updateScrollBars();
}

MemoryView::~MemoryView() = default;

void MemoryView::setVariables(const QList<Variable>& vars, int cellCount) {
    vars_ = vars;
    byFirstCell_.clear();
    for (int v = 0; v < vars_.size(); ++v) {
        byFirstCell_.append(v);
    }
    std::stable_sort(byFirstCell_.begin(), byFirstCell_.end(),
                     [&](int a, int b) { return vars_[a].firstCell < vars_[b].firstCell; });
    texts_ = QStringList(qMax(0, cellCount), kUndefined);
    parts_.clear();
    fulls_ = QStringList(qMax(0, cellCount));
    marks_ = QList<Mark>(qMax(0, cellCount), Mark::Idle);
    widest_ = QList<QStringList>(vars_.size());
    ++generation_;
    laidOutFor_ = QSize();
    relayout();
    viewport()->update();
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

void MemoryView::setWidest(const QList<QStringList>& texts,
                           const QList<QList<QStringList>>& fields) {
    widest_ = texts;
    widest_.resize(vars_.size());
    widestFields_ = QList<QList<QStringList>>(vars_.size());
    for (int v = 0; v < vars_.size() && v < fields.size(); ++v) {
        if (!vars_[v].fields.isEmpty() && fields[v].size() == vars_[v].fields.size()) {
            widestFields_[v] = fields[v];
        }
    }
    for (int cell = 0; cell < cellCount(); ++cell) {
        widens(cell, texts_[cell]);
    }
    laidOutFor_ = QSize();
    relayout();
}

// Notes a value wider than any its variable (or its record's column) was made for; true when
// the cells must widen.
bool MemoryView::widens(int cell, const QString& text) {
    const int v = varOf(cell);
    if (v < 0 || v >= widest_.size()) {
        return false;
    }
    // Wider than every value it was made for; a longer one counts as wider, digits being
    // equally wide. Measured only when no longer value settles it: a memory of a million cells
    // is looked through at every jump.
    QStringList* made = &widest_[v];
    if (v < widestFields_.size() && !widestFields_[v].isEmpty()) {
        made = &widestFields_[v][(cell - vars_[v].firstCell) % widestFields_[v].size()];
    }
    // A text as long as one made for, with digits where it has digits and the same other
    // characters, is as wide: a jump's tens of thousands of numbers need no measuring.
    const auto sameShape = [](const QString& a, const QString& b) {
        for (qsizetype i = 0; i < a.size(); ++i) {
            const QChar x = a[i], y = b[i];
            if (x != y && !(x.unicode() >= '0' && x.unicode() <= '9' && y.unicode() >= '0' &&
                            y.unicode() <= '9')) {
                return false;
            }
        }
        return true;
    };
    for (const QString& s : *made) {
        if (s.size() > text.size() || (s.size() == text.size() && sameShape(s, text))) {
            return false;
        }
    }
    const QFontMetrics fm(layout_.m.cellFont);
    const int width = fm.horizontalAdvance(text);
    if (text.size() <= 2 && width <= fm.horizontalAdvance(QStringLiteral("00"))) {
        return false;
    }
    for (const QString& s : *made) {
        if (fm.horizontalAdvance(s) >= width) {
            return false;
        }
    }
    made->append(text);
    if (made != &widest_[v]) {
        widest_[v].append(text);
    }
    return true;
}

void MemoryView::setCell(int cell, const QString& text, Mark mark, const QString& full) {
    if (cell < 0 || cell >= cellCount() ||
        (texts_[cell] == text && marks_[cell] == mark && fulls_[cell] == full)) {
        return;
    }
    texts_[cell] = text;
    fulls_[cell] = full;
    marks_[cell] = mark;
    if (widens(cell, text)) {
        relayout();
    } else {
        updateCell(cell);
    }
    notifyName(cell);
}

void MemoryView::setCellPart(int cell, int from, int length, int number) {
    if (cell < 0 || cell >= cellCount()) {
        return;
    }
    parts_.insert(cell, Part{from, length, number});
    updateCell(cell);
    notifyName(cell);
}

void MemoryView::clearCellParts() {
    const QList<int> cells = parts_.keys();
    parts_.clear();
    for (const int cell : cells) {
        updateCell(cell);
        notifyName(cell);
    }
}

void MemoryView::setCells(const QStringList& texts, const QList<Mark>& marks,
                          const QStringList& fulls) {
    QList<int> cells(qMin(cellCount(), int(texts.size())));
    std::iota(cells.begin(), cells.end(), 0);
    setSomeCells(cells, texts, marks, fulls);
}

void MemoryView::setSomeCells(const QList<int>& cells, const QStringList& texts,
                              const QList<Mark>& marks, const QStringList& fulls) {
    // A step changes a cell or two; a new run changes them all. Past a few cells one repaint of
    // the viewport is cheaper than many small ones, and assistive technology is told once.
    constexpr int kOneByOne = 64;
    QList<int> changed;
    bool wider = false;
    const int n = qMin(int(cells.size()), int(texts.size()));
    for (int i = 0; i < n; ++i) {
        const int k = cells[i];
        if (k < 0 || k >= cellCount()) {
            continue;
        }
        const Mark mark = i < marks.size() ? marks[i] : Mark::Idle;
        static const QString kNone;
        const QString& full = i < fulls.size() ? fulls[i] : kNone;
        if (texts_[k] == texts[i] && marks_[k] == mark && fulls_[k] == full) {
            continue;
        }
        texts_[k] = texts[i];
        fulls_[k] = full;
        marks_[k] = mark;
        wider = widens(k, texts[i]) || wider;
        if (changed.size() <= kOneByOne) {
            changed.append(k);
        }
    }
    if (wider) {
        relayout();
    }
    if (changed.size() > kOneByOne) {
        viewport()->update();
        if (QAccessible::isActive()) {
            QAccessibleEvent event(this, QAccessible::VisibleDataChanged);
            QAccessible::updateAccessibility(&event);
        }
        return;
    }
    for (int k : changed) {
        updateCell(k);
        notifyName(k);
    }
}

void MemoryView::updateCell(int cell) {
    const QRect r = cellRect(cell).intersected(viewport()->rect());
    if (!r.isEmpty()) {
        viewport()->update(r);
    }
}

void MemoryView::notifyName(int cell) {
    if (QAccessible::isActive()) {
        QAccessibleEvent event(this, QAccessible::NameChanged);
        event.setChild(cell);
        QAccessible::updateAccessibility(&event);
    }
}

// ---- Scrolling ------------------------------------------------------------------------------

void MemoryView::ensureCellsVisible(const QList<int>& cells) {
    if (!scrolling_) {
        return;
    }
    const Metrics& m = layout_.m;
    // The arrays show left of the scalars' column; scalars above the arrays scroll with them.
    const QRect room(0, 0, arraysClip(), viewport()->height());
    // What is wanted in view, at the current scroll position: each cell with the index above
    // it, or a grid's headers, and a margin, as long as all so far fit in the room together.
    QRect want;
    int columnScalar = -1; // the first wanted scalar of the column at the right
    for (const int cell : cells) {
        bool scalar = false;
        const Block* b = blockOf(cell, &scalar);
        if (!b) {
            continue;
        }
        if (scalar && layout_.column) {
            columnScalar = columnScalar < 0 ? cell : columnScalar;
            continue;
        }
        QRect r = cellRect(cell);
        if (!scalar) {
            const bool grid = vars_[b->var].dimensions >= 2;
            r.adjust(grid ? -b->rowHeaderWidth : 0, -m.indexHeight, 0, 0);
        }
        r.adjust(-m.margin, -m.margin, m.margin, m.margin);
        if (want.isNull()) {
            want = r;
        } else if (const QRect both = want.united(r);
                   both.width() <= room.width() && both.height() <= room.height()) {
            want = both;
        }
    }
    // The column of scalars scrolls down only when it is taller than the view: there it is
    // followed when no array's cell is wanted.
    if (want.isNull() && columnScalar >= 0) {
        want = cellRect(columnScalar).adjusted(-m.margin, -m.margin, m.margin, m.margin);
        want.setLeft(room.left());
        want.setRight(room.left());
    }
    if (want.isNull()) {
        return;
    }
    auto shift = [](int lo, int hi, int roomLo, int roomHi) {
        if (lo < roomLo) {
            return lo - roomLo;
        }
        if (hi > roomHi) {
            return qMin(hi - roomHi, lo - roomLo);
        }
        return 0;
    };
    QScrollBar* h = horizontalScrollBar();
    h->setValue(h->value() + shift(want.left(), want.right(), room.left(), room.right()));
    QScrollBar* v = verticalScrollBar();
    v->setValue(v->value() + shift(want.top(), want.bottom(), room.top(), room.bottom()));
}

bool MemoryView::cellShown(int cell) const {
    bool scalar = false;
    const Block* b = blockOf(cell, &scalar);
    if (!b) {
        return false;
    }
    const QRect box = cellRect(cell);
    if (scalar) {
        return viewport()->rect().contains(box);
    }
    QRect room(0, 0, arraysClip(), viewport()->height());
    if (vars_[b->var].dimensions >= 2) {
        // Not under the headers, which stay in view over the cells.
        const Headers hd = headersOf(*b, -scroll());
        room.setTop(qMax(room.top(), hd.top + layout_.m.indexHeight - 1));
        room.setLeft(qMax(room.left(), hd.left + b->rowHeaderWidth - 1));
    }
    return room.contains(box);
}

void MemoryView::scrollContentsBy(int, int) {
    // The headers stay put while the cells move under them: everything is drawn anew.
    viewport()->update();
}

void MemoryView::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    if (maximumViewportSize() != laidOutFor_) {
        relayout();
    } else {
        updateScrollBars();
    }
}

bool MemoryView::viewportEvent(QEvent* event) {
    if (event->type() == QEvent::ToolTip) {
        auto* help = static_cast<QHelpEvent*>(event);
        const int cell = cellAt(help->pos());
        if (cell >= 0) {
            QToolTip::showText(help->globalPos(), cellDescription(cell), viewport(),
                               cellRect(cell));
        } else {
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    return QAbstractScrollArea::viewportEvent(event);
}
