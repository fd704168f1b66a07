// The memory view's layout: the font and sizes of the cells, where each variable's cells,
// captions and indices stand for the room the view has, and the places painting and finding a
// cell ask about. Nothing here paints; the tests ask the layout through the view's queries.
#include "memory_view_parts.h"

#include <QHash>
#include <QScrollBar>

namespace {

// A text's width in a font, measured once: the layout is tried at many sizes for the same
// values, at every Start again.
class CachedAdvance {
public:
    explicit CachedAdvance(const QFont& font) : metrics_(font) {
        static QHash<QString, QHash<QString, int>> widths; // by the font, then by the text
        if (widths.size() > 256) {
            widths.clear();
        }
        widths_ = &widths[font.key() + QLatin1Char('/') + QString::number(metrics_.height())];
        if (widths_->size() > 100000) {
            widths_->clear();
        }
    }
    int operator()(const QString& text) const {
        const auto it = widths_->constFind(text);
        if (it != widths_->constEnd()) {
            return *it;
        }
        const int w = metrics_.horizontalAdvance(text);
        widths_->insert(text, w);
        return w;
    }

private:
    QFontMetrics metrics_;
    QHash<QString, int>* widths_;
};

} // namespace

// ---- Layout ---------------------------------------------------------------------------------

MemoryView::Metrics MemoryView::measure(int size) const {
    Metrics m;
    m.size = size;
    m.cellFont = Face(size);
    // The captions shrink with the cells, as far as they stay readable: the sample's names are
    // 24 pixels and its indices 19 beside 40-pixel values.
    m.nameFont = Face(qBound(15, qRound(size * 0.6), 24));
    m.indexFont = Face(qBound(kSmallestDigit, qRound(size * 0.475), 19));

    const QFontMetrics cell(m.cellFont);
    const QRectF digit = DigitInk(m.cellFont);
    m.digitHeight = qFloor(digit.height());
    const int hpad = qMax(3, qRound((size - 12) * 0.12));
    // No cell narrower than two digits, nor than "?!".
    const int narrowest =
        qMax(cell.horizontalAdvance(kUndefined), cell.horizontalAdvance(QStringLiteral("00")));
    const QFontMetrics index(m.indexFont);
    const CachedAdvance cellWidth(m.cellFont);
    const CachedAdvance indexWidth(m.indexFont);
    m.widths.reserve(vars_.size());
    m.fieldWidths = QList<QList<int>>(vars_.size());
    // As wide as the sample's panels at its size, wider for wider values.
    const auto widthFor = [&](const QStringList& texts) {
        int text = narrowest;
        for (const QString& s : texts) {
            text = qMax(text, cellWidth(s));
        }
        return qMax(text + 2 * hpad + 2, qRound(size * 1.5));
    };
    for (int v = 0; v < vars_.size(); ++v) {
        int width = widthFor(widest_.value(v));
        // Every index above a cell fits over it, clear of its neighbours.
        const Variable& var = vars_[v];
        if (var.dimensions > 0) {
            const int d = var.dimensions - 1;
            for (int bound : {var.low[d], var.high[d]}) {
                width = qMax(width, indexWidth(IndexLabel(var, d, bound)) + 8);
            }
            for (const QString& field : var.fields) {
                width = qMax(width, indexWidth(field) + 8);
            }
        }
        // A record's cells each as wide as its own values and name.
        const QList<QStringList> fields = widestFields_.value(v);
        for (int c = 0; c < fields.size(); ++c) {
            m.fieldWidths[v] << qMax(widthFor(fields[c]), indexWidth(var.fields.value(c)) + 8);
        }
        m.widths.append(width);
    }
    // Small cells are kept tight so that more of them fit; large ones get the sample's air.
    const double t =
        qBound(0.0, double(size - minimumSize_) / qMax(1, kLargest - minimumSize_), 1.0);
    const int vpad = qRound(m.digitHeight * (0.28 + 0.15 * t));
    m.cellHeight = m.digitHeight + 2 * vpad + 2;
    // The digits' ink is centred in the box.
    m.baseline = 1 + vpad + qRound(-digit.top());

    const QFontMetrics name(m.nameFont);
    m.nameHeight = name.height();
    m.nameAscent = name.ascent();
    m.indexHeight = index.height();
    m.indexAscent = index.ascent();
    m.margin = qMax(4, size / 5);
    m.gapX = qMax(10, size / 2);
    m.gapY = qMax(6, size / 4);
    m.labelGap = qMax(3, size / 8);
    m.scalarGap = qMax(4, size / 5);
    return m;
}

MemoryView::Layout MemoryView::layOut(const Metrics& m, QSize room, int wrap, bool column) const {
    Layout L;
    L.m = m;
    L.wrap = wrap;
    L.where = QList<Place>(vars_.size());
    QList<int> scalars, arrays;
    for (int v = 0; v < vars_.size(); ++v) {
        (vars_[v].dimensions == 0 ? scalars : arrays).append(v);
    }
    L.column = column && !arrays.isEmpty() && !scalars.isEmpty();
    const QFontMetrics nameMetrics(m.nameFont);
    const QFontMetrics indexMetrics(m.indexFont);
    bool fits = true;

    // A scalar: its name, right-aligned against its box, on the box's baseline.
    // A name is shortened only past about three boxes' width.
    auto scalarName = [&](int v) {
        return nameMetrics.elidedText(vars_[v].name + QLatin1Char(':'), Qt::ElideRight,
                                      qMax(4 * m.size, 3 * m.widths[v]));
    };
    auto placeScalar = [&](int v, int boxLeft, int top, const QString& text) {
        Block b;
        b.var = v;
        b.count = 1;
        b.cellWidth = m.widths[v];
        b.origin = QPoint(boxLeft, top);
        b.nameText = text;
        const int w = nameMetrics.horizontalAdvance(text);
        b.name = QRect(boxLeft - m.labelGap - w, top + m.baseline - m.nameAscent, w, m.nameHeight);
        b.bounds = b.name.united(QRect(boxLeft, top, b.cellWidth, m.cellHeight));
        L.where[v] = {true, int(L.scalars.size())};
        L.scalars.append(b);
    };

    if (L.column) {
        // As few columns as the height allows, each as wide as its longest name.
        const int itemHeight = m.cellHeight + m.scalarGap;
        const int perColumn = qMax(1, (room.height() - 2 * m.margin + m.scalarGap) / itemHeight);
        int columns = DivUp(int(scalars.size()), perColumn);
        int widest = 0;
        for (int v : scalars) {
            widest = qMax(widest, m.widths[v]);
        }
        // Never more than half the width: past that the scalars scroll with the arrays.
        while (columns > 1 && columns * (2 * widest + m.gapX) > room.width() / 2) {
            --columns;
        }
        const int rows = DivUp(int(scalars.size()), columns);
        int x = 0;
        for (int c = 0; c < columns; ++c) {
            int nameWidth = 0, boxWidth = 0;
            QStringList names;
            for (int r = 0; r < rows && c * rows + r < scalars.size(); ++r) {
                const int v = scalars[c * rows + r];
                names << scalarName(v);
                nameWidth = qMax(nameWidth, nameMetrics.horizontalAdvance(names.last()));
                boxWidth = qMax(boxWidth, m.widths[v]);
            }
            const int boxLeft = x + nameWidth + m.labelGap;
            for (int r = 0; r < names.size(); ++r) {
                placeScalar(scalars[c * rows + r], boxLeft, r * itemHeight, names[r]);
            }
            x = boxLeft + boxWidth + m.gapX;
        }
        // The names may reach above the first box: the column starts at its highest caption.
        int top = 0;
        for (const Block& b : L.scalars) {
            top = qMin(top, b.bounds.top());
        }
        for (Block& b : L.scalars) {
            b.origin.ry() -= top;
            b.name.translate(0, -top);
            b.bounds.translate(0, -top);
            L.scalarsWidth = qMax(L.scalarsWidth, b.bounds.right() + 1);
            L.scalarsHeight = qMax(L.scalarsHeight, b.bounds.bottom() + 1);
        }
        if (L.scalarsHeight + 2 * m.margin > room.height()) {
            fits = false;
        }
    } else if (!scalars.isEmpty()) {
        // Scalars flow in rows across the whole width, as the sample's I and J stand; arrays
        // follow below them.
        int x = m.margin, y = m.margin, lineHeight = 0;
        for (int v : scalars) {
            const QString text = scalarName(v);
            const int w = nameMetrics.horizontalAdvance(text) + m.labelGap + m.widths[v];
            if (x > m.margin && x + w > room.width() - m.margin) {
                x = m.margin;
                y += lineHeight + m.scalarGap;
                lineHeight = 0;
            }
            placeScalar(v, x + w - m.widths[v], y, text);
            Block& b = L.scalars.last();
            if (b.bounds.top() < y) {
                const int down = y - b.bounds.top();
                b.origin.ry() += down;
                b.name.translate(0, down);
                b.bounds.translate(0, down);
            }
            lineHeight = qMax(lineHeight, b.bounds.bottom() + 1 - y);
            L.arraysWidth = qMax(L.arraysWidth, b.bounds.right() + 1);
            L.arraysHeight = qMax(L.arraysHeight, b.bounds.bottom() + 1);
            x += w + m.gapX;
        }
        L.arraysHeight += m.margin;
        if (L.arraysWidth > room.width() - m.margin) {
            fits = false;
        }
    }

    // The arrays flow in rows over the width the scalars leave. A one-dimensional array stays in
    // one row unless told to wrap.
    const int room2 = room.width() - (L.column ? L.scalarsWidth + m.gapX + m.margin : m.margin);
    const int indexGap = qMax(3, m.size / 8);
    const int rowGap = qMax(3, m.size / 8);
    int x = m.margin, y = L.arraysHeight > 0 ? L.arraysHeight - m.margin + m.gapY : m.margin;
    int lineHeight = 0;
    auto newLine = [&] {
        x = m.margin;
        y += lineHeight + m.gapY;
        lineHeight = 0;
    };
    for (int v : arrays) {
        const Variable& var = vars_[v];
        Block b;
        b.var = v;
        b.count = CellsOf(var);
        b.cellWidth = m.widths[v];
        // A record's columns each their own width, as long as its cells stand in one row.
        const auto ownColumns = [&] {
            const QList<int>& own = m.fieldWidths.value(v);
            if (own.isEmpty() || b.cols % own.size() != 0) {
                return;
            }
            b.colLeft = {0};
            for (int c = 0; c < b.cols; ++c) {
                // Neighbouring cells share their border.
                b.colLeft << b.colLeft.last() + own[c % own.size()] - 1;
            }
        };
        b.nameText = nameMetrics.elidedText(var.caption.isEmpty() ? var.name + QLatin1Char(':')
                                                                  : var.caption,
                                            Qt::ElideRight, qMax(b.cellWidth, room2 - m.margin));
        const int nameWidth = nameMetrics.horizontalAdvance(b.nameText);
        int width = 0, height = 0;
        if (var.dimensions >= 2) {
            const int rows = Extent(var, 0);
            const int cols = Extent(var, 1);
            b.rowHeaderWidth = qMax(indexMetrics.horizontalAdvance(RowCaption(var, 0)),
                                    indexMetrics.horizontalAdvance(RowCaption(var, rows - 1))) +
                               indexGap;
            b.cols = qMax(1, cols);
            ownColumns();
            const int gridWidth = b.rowWidth();
            const int gridHeight = rows * (m.cellHeight - 1) + 1;
            width = qMax(nameWidth, b.rowHeaderWidth + gridWidth);
            height = m.nameHeight + m.indexHeight + gridHeight;
            if (x > m.margin && x + width > room2) {
                newLine();
            }
            b.rowStep = m.cellHeight - 1;
            b.origin = QPoint(x + b.rowHeaderWidth, y + m.nameHeight + m.indexHeight);
        } else {
            b.cols = qMax(1, wrap > 0 ? qMin(b.count, wrap) : b.count);
            if (b.cols == b.count) {
                ownColumns();
            }
            const int rows = qMax(1, DivUp(b.count, b.cols));
            // Wrapped rows have their first index at their left as well.
            if (rows > 1) {
                for (int k : {0, (rows - 1) * b.cols}) {
                    b.rowHeaderWidth = qMax(b.rowHeaderWidth,
                                            indexMetrics.horizontalAdvance(ColumnCaption(var, k)));
                }
                b.rowHeaderWidth += indexGap;
            }
            if (x > m.margin && x + b.rowHeaderWidth + b.rowWidth() > room2) {
                newLine();
            }
            b.rowStep = m.indexHeight + m.cellHeight + rowGap;
            b.origin = QPoint(x + b.rowHeaderWidth, y + m.nameHeight + m.indexHeight);
            width = qMax(nameWidth, b.rowHeaderWidth + b.rowWidth());
            height = m.nameHeight + rows * b.rowStep - rowGap;
        }
        b.name = QRect(x, y, nameWidth, m.nameHeight);
        b.bounds = QRect(x, y, width, height);
        if (x + width > room2) {
            fits = false;
        }
        L.where[v] = {false, int(L.arrays.size())};
        L.arrays.append(b);
        L.arraysWidth = qMax(L.arraysWidth, x + width);
        L.arraysHeight = qMax(L.arraysHeight, y + height + m.margin);
        lineHeight = qMax(lineHeight, height);
        x += width + m.gapX;
    }
    // The scalars' column starts level with the first row of cells where there is room.
    if (L.column) {
        L.scalarsTop = qMax(m.margin, L.arrays.first().origin.y() - L.scalars.first().origin.y());
        if (L.scalarsTop + L.scalarsHeight + m.margin > room.height()) {
            L.scalarsTop = qMax(m.margin, room.height() - m.margin - L.scalarsHeight);
        }
    }
    if (L.arraysHeight > room.height() || L.arraysWidth > room.width() - m.margin) {
        fits = false;
    }
    L.fits = fits;
    return L;
}

MemoryView::Layout MemoryView::bestFor(QSize room, int wrap, bool column) const {
    // The largest size that fits, halving the range: a larger font never needs less room.
    Layout chosen = layOut(measure(minimumSize_), room, wrap, column);
    if (!chosen.fits) {
        return chosen;
    }
    int fits = minimumSize_, fails = kLargest + 1;
    while (fails - fits > 1) {
        const int size = (fits + fails) / 2;
        Layout L = layOut(measure(size), room, wrap, column);
        if (L.fits) {
            chosen = std::move(L);
            fits = size;
        } else {
            fails = size;
        }
    }
    return chosen;
}

void MemoryView::relayout() {
    const QSize room = maximumViewportSize();
    laidOutFor_ = room;
    // Every value whole first, then each row of cells in one row, then the largest font: as
    // long as the digits stay readable. The scalars stand at the right, or above the arrays
    // when that gives the arrays their row or a larger font.
    bool found = false;
    Layout chosen;
    for (int wrap : {0, 10, 5}) {
        Layout right = bestFor(room, wrap, true);
        Layout above = bestFor(room, wrap, false);
        if (right.fits || above.fits) {
            chosen = std::move(right.fits && (!above.fits || right.m.size >= above.m.size) ? right
                                                                                           : above);
            found = true;
            break;
        }
    }
    if (!found) {
        // Scrolling at the smallest font, down if rows of 10 or 5 fit across, else sideways.
        // The scroll bars take their room from the viewport.
        const Metrics m = measure(minimumSize_);
        int wrap = 0;
        for (int w : {10, 5}) {
            // Rows of w cells that fit across the arrays' room; a grid may still scroll sideways.
            const Layout L = layOut(m, room, w, true);
            int widest = 0;
            for (const Block& b : L.arrays) {
                if (vars_[b.var].dimensions == 1) {
                    widest = qMax(widest, b.bounds.width());
                }
            }
            const int arraysRoom = room.width() - verticalScrollBar()->sizeHint().width() -
                                   (L.column ? L.scalarsWidth + m.gapX + m.margin : m.margin);
            if (widest + m.margin <= arraysRoom) {
                wrap = w;
                break;
            }
        }
        QSize inner = room;
        chosen = layOut(m, inner, wrap, true);
        for (int pass = 0; pass < 2; ++pass) {
            const int contentHeight =
                qMax(chosen.arraysHeight, chosen.scalarsTop + chosen.scalarsHeight + m.margin);
            QSize next = room;
            if (contentHeight > inner.height()) {
                next.rwidth() -= verticalScrollBar()->sizeHint().width();
            }
            const int arraysRoom =
                next.width() - (chosen.column ? chosen.scalarsWidth + m.gapX + m.margin : m.margin);
            if (chosen.arraysWidth > arraysRoom) {
                next.rheight() -= horizontalScrollBar()->sizeHint().height();
            }
            if (next == inner) {
                break;
            }
            inner = next;
            chosen = layOut(m, inner, wrap, true);
        }
    }
    scrolling_ = !found;
    layout_ = std::move(chosen);
    digitHeight_ = layout_.m.digitHeight;
    // Reached by Tab when it scrolls; a click leaves the focus on the run's buttons.
    setFocusPolicy(scrolling_ ? Qt::TabFocus : Qt::NoFocus);
    updateScrollBars();
    viewport()->update();
}

void MemoryView::updateScrollBars() {
    const QSize vp = viewport()->size();
    const Metrics& m = layout_.m;
    // What fits is centred in the view, as the sample's memory is.
    centre_ = QPoint();
    if (!scrolling_) {
        const int width = layout_.column
                              ? layout_.arraysWidth + m.gapX + layout_.scalarsWidth + m.margin
                              : layout_.arraysWidth + m.margin;
        centre_ =
            QPoint(qMax(0, (vp.width() - width) / 2), qMax(0, (vp.height() - contentHeight()) / 2));
    }
    // Sideways only the arrays scroll, with a margin after the last column.
    const int arraysView = layout_.column ? arraysRoom() : vp.width();
    const int hmax = scrolling_ ? qMax(0, layout_.arraysWidth + m.margin - arraysView) : 0;
    const int vmax = scrolling_ ? qMax(0, contentHeight() - vp.height()) : 0;
    QScrollBar* h = horizontalScrollBar();
    QScrollBar* v = verticalScrollBar();
    h->setRange(0, hmax);
    h->setPageStep(qMax(1, arraysRoom()));
    h->setSingleStep(qMax(1, layout_.arrays.isEmpty() ? 1 : layout_.arrays.first().cellWidth - 1));
    v->setRange(0, vmax);
    v->setPageStep(qMax(1, vp.height()));
    v->setSingleStep(qMax(1, m.cellHeight - 1));
}

int MemoryView::arraysRoom() const {
    const Metrics& m = layout_.m;
    return viewport()->width() -
           (layout_.column ? layout_.scalarsWidth + m.gapX + m.margin : m.margin);
}

QPoint MemoryView::scroll() const {
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value()) - centre_;
}

int MemoryView::contentHeight() const {
    return qMax(layout_.arraysHeight,
                layout_.scalarsTop + layout_.scalarsHeight + layout_.m.margin);
}

QPoint MemoryView::scalarsOffset() const {
    if (!layout_.column) {
        return -scroll();
    }
    // The column stands right of the arrays, or at the right edge when they scroll sideways; it
    // scrolls down only as far as it is taller than the view.
    const Metrics& m = layout_.m;
    const int x = centre_.x() + qMin(layout_.arraysWidth, arraysRoom()) + m.gapX;
    const int top = layout_.scalarsTop;
    const int down = qMin(verticalScrollBar()->value(),
                          qMax(0, top + layout_.scalarsHeight + m.margin - viewport()->height()));
    return QPoint(x, centre_.y() + top - down);
}

QRect MemoryView::cellBox(const Block& b, int k, QPoint offset) const {
    const int r = k / b.cols;
    const int c = k % b.cols;
    return QRect(offset.x() + b.origin.x() + b.colX(c), offset.y() + b.origin.y() + r * b.rowStep,
                 b.colWidth(c), layout_.m.cellHeight);
}

int MemoryView::varOf(int cell) const {
    // The last variable starting at or before the cell, if the cell is one of its own.
    auto it = std::upper_bound(byFirstCell_.begin(), byFirstCell_.end(), cell,
                               [&](int c, int v) { return c < vars_[v].firstCell; });
    if (it == byFirstCell_.begin()) {
        return -1;
    }
    const int v = *(it - 1);
    return cell - vars_[v].firstCell < CellsOf(vars_[v]) ? v : -1;
}

const MemoryView::Block* MemoryView::blockOf(int cell, bool* scalar) const {
    const int v = varOf(cell);
    if (v < 0 || v >= layout_.where.size()) {
        return nullptr;
    }
    const Place p = layout_.where[v];
    *scalar = p.scalar;
    return p.scalar ? &layout_.scalars[p.index] : &layout_.arrays[p.index];
}

QRect MemoryView::cellRect(int cell) const {
    bool scalar = false;
    const Block* b = blockOf(cell, &scalar);
    if (!b) {
        return QRect();
    }
    return cellBox(*b, cell - vars_[b->var].firstCell, scalar ? scalarsOffset() : -scroll());
}

MemoryView::Headers MemoryView::headersOf(const Block& b, QPoint offset) const {
    // A grid's headers stay in view while any of the grid is: the column indices at the top of
    // the view, the row indices at its left edge.
    const Metrics& m = layout_.m;
    const Variable& v = vars_[b.var];
    Headers h;
    h.grid = QRect(offset + b.origin, QSize(b.rowWidth(), Extent(v, 0) * (m.cellHeight - 1) + 1));
    h.top = qMin(qMax(h.grid.top() - m.indexHeight, 0), h.grid.bottom() + 1 - m.indexHeight);
    h.left = qMin(qMax(h.grid.left() - b.rowHeaderWidth, 0), h.grid.right() + 1 - b.rowHeaderWidth);
    return h;
}

int MemoryView::Block::colAt(int x) const {
    if (colLeft.isEmpty()) {
        return DivDown(x, cellWidth - 1);
    }
    if (x < 0) {
        return -1;
    }
    return int(std::upper_bound(colLeft.begin(), colLeft.end(), x) - colLeft.begin()) - 1;
}

int MemoryView::arraysClip() const {
    return layout_.column ? centre_.x() + qMin(layout_.arraysWidth, arraysRoom())
                          : viewport()->width();
}

QList<MemoryView::Label> MemoryView::labels() const {
    QList<Label> all;
    forEachLabel(viewport()->rect(), [&](const QString& text, const QRect& rect, const QFont& font,
                                         int, const QRect& clip) {
        // As far as it shows: a caption cut by a header band is reported cut.
        if (const QRect shown = rect.intersected(clip); !shown.isEmpty()) {
            all.append({text, shown, font});
        }
    });
    return all;
}

int MemoryView::cellAt(const QPoint& pos) const {
    int found = -1;
    forEachCell(QRect(pos, QSize(1, 1)),
                [&](int cell, const QRect&, const QRect&) { found = cell; });
    if (found < 0) {
        return -1;
    }
    // Not under a grid's headers, where the cell is hidden.
    bool scalar = false;
    const Block* b = blockOf(found, &scalar);
    if (!scalar && vars_[b->var].dimensions >= 2) {
        const Headers h = headersOf(*b, -scroll());
        if (pos.y() < h.top + layout_.m.indexHeight || pos.x() < h.left + b->rowHeaderWidth) {
            return -1;
        }
    }
    return found;
}
