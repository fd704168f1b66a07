#pragma once

// What the memory view's parts share: the layout, the painting and the accessibility are in files
// of their own (memory_view_layout.cpp, memory_view_paint.cpp, memory_view_access.cpp), the state
// in memory_view.cpp. Only those files include this.
#include "memory_view.h"

#include "appearance.h"
#include "mark_words.h"
#include "palette.h"
#include "string_routines.h"
#include "vocabulary.h"

#include <QFontMetrics>
#include <QHash>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <climits>

namespace memory_view_parts {

// An array's index as shown: a number, or for an array indexed by chars the char ('a', 'я',
// #13) as the program's values show it.
inline QString IndexLabel(const MemoryView::Variable& v, int d, int value) {
    if (!v.charIndex[d] || value < 0 || value > 255) {
        return QString::number(value);
    }
    if (value == ' ') { // a blank above a column reads as nothing
        return QStringLiteral("#32");
    }
    return QString::fromStdString(rowswap::pascal::CharText(static_cast<std::uint8_t>(value)));
}

constexpr int kLargest = 40;       // the sample's value panels
constexpr int kSmallestDigit = 14; // below this digits are hard to read from the back of a room
inline const QString kUndefined = QString::fromLatin1(rowswap::words::kUndefined);

inline const QColor kValueColour = ToQColor(rowswap::clMaroon);

inline ValueMark AsValueMark(MemoryView::Mark mark) {
    return mark == MemoryView::Mark::Written ? ValueMark::Written
           : mark == MemoryView::Mark::Read  ? ValueMark::Read
                                             : ValueMark::Idle;
}

inline QFont Face(int pixels) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// The ink of a digit, from the glyph's outline: the same at every scale factor, where
// QFontMetrics' tight box varies with hinting and grows at higher device pixel ratios. Kept per
// font, for laying out tries many sizes, each more than once.
inline QRectF DigitInk(const QFont& f) {
    EnsureFaces(); // the faces settled before anything is kept
    static QHash<QString, QRectF> known;
    const QString key = f.key();
    if (const auto it = known.constFind(key); it != known.constEnd()) {
        return *it;
    }
    QPainterPath path;
    path.addText(0, 0, f, QStringLiteral("0"));
    return *known.insert(key, path.boundingRect());
}

inline int DigitHeight(const QFont& f) {
    return qFloor(DigitInk(f).height());
}

// The smallest cell font whose digits are still kSmallestDigit pixels high. A digit's outline
// grows with the font, so the range is halved rather than walked: each size tried is a font
// loaded.
inline int SmallestReadable() {
    int low = 8;
    int high = kLargest; // kLargest when no smaller size will do
    while (low < high) {
        const int px = (low + high) / 2;
        if (DigitHeight(Face(px)) >= kSmallestDigit) {
            high = px;
        } else {
            low = px + 1;
        }
    }
    return low;
}

inline int Extent(const MemoryView::Variable& v, int d) {
    return qMax(0, v.high[d] - v.low[d] + 1);
}

inline int CellsOf(const MemoryView::Variable& v) {
    switch (v.dimensions) {
    case 0:
        return 1;
    case 1:
        return Extent(v, 0);
    default:
        return int(qMin<qint64>(qint64(Extent(v, 0)) * Extent(v, 1), INT_MAX / 2));
    }
}

// The caption above cell k of a row, or above column k of a grid: its index, or in a record
// the field's name.
inline QString ColumnCaption(const MemoryView::Variable& v, int k) {
    if (!v.fields.isEmpty()) {
        return v.fields.value(k);
    }
    const int d = qMax(0, v.dimensions - 1);
    return IndexLabel(v, d, v.low[d] + k);
}

// The caption left of row r of a grid: its index, or for an array of records the element's
// indices.
inline QString RowCaption(const MemoryView::Variable& v, int r) {
    if (v.fields.isEmpty()) {
        return IndexLabel(v, 0, v.low[0] + r);
    }
    if (v.elementDims < 2) {
        return QString::number(v.elementLow[0] + r);
    }
    const int cols = qMax(1, v.elementHigh[1] - v.elementLow[1] + 1);
    return QStringLiteral("%1, %2").arg(v.elementLow[0] + r / cols).arg(v.elementLow[1] + r % cols);
}

inline int DivUp(int a, int b) {
    return (a + b - 1) / b;
}

// Floor division, for rows and columns left of or above the view.
inline int DivDown(int a, int b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

// Device pixels for boxes and lines. Every edge starts on a whole device pixel and is equally
// thick (one pixel at scales below 2, two at 2), so that at fractional scale factors lines
// stay sharp and even, and an edge two cells share lands on the same pixels for both.
class Pixels {
public:
    explicit Pixels(qreal ratio) : ratio_(ratio), line_(qMax(1, qFloor(ratio + 0.01))) {}
    int at(int logical) const { return qRound(logical * ratio_); }
    // Device pixels [x0, x1) x [y0, y1) in the painter's logical coordinates.
    QRectF area(int x0, int y0, int x1, int y1) const {
        return QRectF(x0 / ratio_, y0 / ratio_, (x1 - x0) / ratio_, (y1 - y0) / ratio_);
    }
    // A box with a one-pixel border in logical terms; the border is painted over the fill, so
    // a box painted after its neighbour restores their shared edge.
    void box(QPainter& p, const QRect& r, const QColor& fill, const QColor& line) const {
        const int l = at(r.left()), t = at(r.top()), rt = at(r.right()), b = at(r.bottom());
        const int w = line_;
        p.fillRect(area(l, t, rt + w, b + w), fill);
        p.fillRect(area(l, t, rt + w, t + w), line);
        p.fillRect(area(l, b, rt + w, b + w), line);
        p.fillRect(area(l, t, l + w, b + w), line);
        p.fillRect(area(rt, t, rt + w, b + w), line);
    }
    // A logical one-pixel line along a row or a column.
    void row(QPainter& p, int y, int left, int right, const QColor& c) const {
        p.fillRect(area(at(left), at(y), at(right) + line_, at(y) + line_), c);
    }
    void column(QPainter& p, int x, int top, int bottom, const QColor& c) const {
        p.fillRect(area(at(x), at(top), at(x) + line_, at(bottom) + line_), c);
    }

private:
    qreal ratio_;
    int line_;
};

} // namespace memory_view_parts

// The cells, captions and names of the view in an area, for painting and for finding a place.
using namespace memory_view_parts;

template <typename F>
void MemoryView::forEachCellOf(const Block& b, QPoint off, const QRect& area, F&& f) const {
    const Metrics& m = layout_.m;
    const int rows = DivUp(b.count, b.cols);
    const int x0 = area.left() - off.x() - b.origin.x();
    const int y0 = area.top() - off.y() - b.origin.y();
    const int c0 = qMax(0, b.colAt(x0 - 1));
    const int c1 = qMin(b.cols - 1, b.colAt(x0 + area.width()));
    const int r0 = qMax(0, DivDown(y0 - m.cellHeight, b.rowStep));
    const int r1 = qMin(rows - 1, DivDown(y0 + area.height(), b.rowStep));
    for (int r = r0; r <= r1; ++r) {
        for (int c = c0; c <= c1; ++c) {
            const int k = r * b.cols + c;
            if (k >= b.count) {
                break;
            }
            const QRect box = cellBox(b, k, off);
            if (box.intersects(area)) {
                f(k, box);
            }
        }
    }
}

template <typename F> void MemoryView::forEachCell(const QRect& area, F&& f) const {
    const QPoint off = -scroll();
    const QRect arrays = area.intersected(QRect(0, 0, arraysClip(), viewport()->height()));
    for (const Block& b : layout_.arrays) {
        if (b.count > 0 && b.bounds.translated(off).intersects(arrays)) {
            forEachCellOf(b, off, arrays, [&](int k, const QRect& box) {
                f(vars_[b.var].firstCell + k, box, arrays);
            });
        }
    }
    const QPoint soff = scalarsOffset();
    for (const Block& b : layout_.scalars) {
        const QRect box = cellBox(b, 0, soff);
        if (box.intersects(area)) {
            f(vars_[b.var].firstCell, box, area);
        }
    }
}

template <typename F> void MemoryView::forEachLabel(const QRect& area, F&& f) const {
    // f(text, rect, font, alignment, clip): clip is where the caption may show.
    const Metrics& m = layout_.m;
    const QPoint off = -scroll();
    const QRect arrays = QRect(0, 0, arraysClip(), viewport()->height());
    const QRect view = area.intersected(arrays);
    for (const Block& b : layout_.arrays) {
        const QRect bounds = b.bounds.translated(off);
        if (!bounds.intersects(view)) {
            continue;
        }
        const Variable& v = vars_[b.var];
        // The name follows the view sideways as long as its array is in view.
        QRect name = b.name.translated(off);
        name.moveLeft(qMin(qMax(name.left(), m.margin), bounds.right() + 1 - name.width()));
        if (name.intersects(view)) {
            f(b.nameText, name, m.nameFont, Qt::AlignLeft | Qt::AlignVCenter, arrays);
        }
        if (v.dimensions == 1) {
            // Each cell's index above it.
            const QRect band = view.adjusted(-b.rowHeaderWidth, 0, 0, m.indexHeight);
            forEachCellOf(b, off, band, [&](int k, const QRect& box) {
                // One pixel in at each side, so that neighbours' indices never overlap.
                const QRect r(box.left() + 1, box.top() - m.indexHeight, box.width() - 2,
                              m.indexHeight);
                if (r.intersects(view)) {
                    f(ColumnCaption(v, k), r, m.indexFont, Qt::AlignCenter, arrays);
                }
                // A wrapped row's first index, at its left on the baseline of its values.
                if (b.rowHeaderWidth > 0 && k % b.cols == 0) {
                    const QRect left(box.left() - b.rowHeaderWidth,
                                     box.top() + m.baseline - m.indexAscent,
                                     b.rowHeaderWidth - qMax(3, m.size / 8), m.indexHeight);
                    if (left.intersects(view)) {
                        f(ColumnCaption(v, k), left, m.indexFont, Qt::AlignRight | Qt::AlignVCenter,
                          arrays);
                    }
                }
            });
            continue;
        }
        const Headers h = headersOf(b, off);
        const QRect columnsClip =
            arrays.intersected(QRect(QPoint(h.left + b.rowHeaderWidth, h.top),
                                     QPoint(arrays.right(), h.top + m.indexHeight - 1)));
        const QRect rowsClip =
            arrays.intersected(QRect(QPoint(h.left, h.top + m.indexHeight),
                                     QPoint(h.left + b.rowHeaderWidth - 1, arrays.bottom())));
        const int cols = Extent(v, 1);
        const int rows = Extent(v, 0);
        if (columnsClip.intersects(view)) {
            const int x0 = view.left() - h.grid.left();
            const int c0 = qMax(0, b.colAt(x0 - 1));
            const int c1 = qMin(cols - 1, b.colAt(x0 + view.width()));
            for (int c = c0; c <= c1; ++c) {
                const QRect r(h.grid.left() + b.colX(c) + 1, h.top, b.colWidth(c) - 2,
                              m.indexHeight);
                if (r.intersects(columnsClip.intersected(view))) {
                    f(ColumnCaption(v, c), r, m.indexFont, Qt::AlignCenter, columnsClip);
                }
            }
        }
        if (rowsClip.intersects(view)) {
            const int y0 = view.top() - h.grid.top();
            const int r0 = qMax(0, DivDown(y0 - m.cellHeight, m.cellHeight - 1));
            const int r1 = qMin(rows - 1, DivDown(y0 + view.height(), m.cellHeight - 1));
            const int width = b.rowHeaderWidth - qMax(3, m.size / 8);
            for (int r = r0; r <= r1; ++r) {
                // On the baseline of the row's values.
                const int top = h.grid.top() + r * (m.cellHeight - 1) + m.baseline - m.indexAscent;
                const QRect rect(h.left, top, width, m.indexHeight);
                if (rect.intersects(rowsClip.intersected(view))) {
                    f(RowCaption(v, r), rect, m.indexFont, Qt::AlignRight | Qt::AlignVCenter,
                      rowsClip);
                }
            }
        }
    }
    const QPoint soff = scalarsOffset();
    const QRect whole = viewport()->rect();
    for (const Block& b : layout_.scalars) {
        const QRect name = b.name.translated(soff);
        if (name.intersects(area)) {
            f(b.nameText, name, m.nameFont, Qt::AlignLeft | Qt::AlignVCenter, whole);
        }
    }
}
