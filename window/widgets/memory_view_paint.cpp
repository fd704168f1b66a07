// The memory view's painting: the cells with their values and marks, the captions and the
// indices, as the layout places them.
#include "memory_view_parts.h"

#include <QPaintEvent>
#include <QPainter>

// ---- Painting -------------------------------------------------------------------------------

void MemoryView::paintEvent(QPaintEvent* event) {
    const QRect area = event->rect();
    const Metrics& m = layout_.m;
    const QPalette& pal = palette();
    const QColor background = pal.color(QPalette::Button);
    const QColor line = pal.color(QPalette::WindowText);
    const QColor idle = pal.color(QPalette::ToolTipBase);
    QPainter p(viewport());
    p.fillRect(area, background);

    // The cells.
    const QFontMetrics fm(m.cellFont);
    p.setFont(m.cellFont);
    p.setPen(kValueColour);
    const Pixels px(viewport()->devicePixelRatioF());
    QRect clipped;
    forEachCell(area, [&](int cell, const QRect& box, const QRect& clip) {
        // The arrays pass under the scalars' column when they scroll sideways.
        if (clip != clipped) {
            p.setClipRect(clip);
            clipped = clip;
        }
        const QColor fill =
            marks_[cell] == Mark::Idle ? idle : MarkColour(AsValueMark(marks_[cell]));
        const auto part = parts_.constFind(cell);
        const bool onePart = part != parts_.constEnd() && marks_[cell] != Mark::Idle;
        px.box(p, box, onePart ? idle : fill, line);
        // Cells are as wide as their widest value (setCell widens them before it is shown).
        const QString& text = texts_[cell];
        const int width = fm.horizontalAdvance(text);
        const int left = box.left() + qMax(2, (box.width() - width + 1) / 2);
        if (onePart) { // only that character in the mark's colour, the cell's height
            const int x = left + fm.horizontalAdvance(text.left(part->from));
            const int w = fm.horizontalAdvance(text.mid(part->from, part->length));
            p.fillRect(QRect(x, box.top() + 2, w, box.height() - 4), fill);
        }
        p.drawText(QPoint(left, box.top() + m.baseline), text);
    });

    // The grids' header bands are opaque: the cells scroll under them.
    const QPoint off = -scroll();
    const QRect arrays(0, 0, arraysClip(), viewport()->height());
    for (const Block& b : layout_.arrays) {
        if (vars_[b.var].dimensions < 2 || !b.bounds.translated(off).intersects(area)) {
            continue;
        }
        const Headers h = headersOf(b, off);
        p.setClipRect(area.intersected(arrays));
        const QRect columns(h.left, h.top, h.grid.right() + 1 - h.left, m.indexHeight);
        const QRect rows(h.left, h.top, b.rowHeaderWidth, h.grid.bottom() + 1 - h.top);
        p.fillRect(columns, background);
        p.fillRect(rows, background);
        // While the cells pass under a band, a line closes the grid along it.
        if (h.top > h.grid.top() - m.indexHeight) {
            px.row(p, columns.bottom(), columns.left() + b.rowHeaderWidth, columns.right(), line);
        }
        if (h.left > h.grid.left() - b.rowHeaderWidth) {
            px.column(p, rows.right(), rows.top() + m.indexHeight, rows.bottom(), line);
        }
    }

    // The captions.
    p.setPen(line);
    forEachLabel(area, [&](const QString& text, const QRect& rect, const QFont& font, int alignment,
                           const QRect& clip) {
        p.setClipRect(clip.intersected(area));
        p.setFont(font);
        p.drawText(rect, alignment, text);
    });
}
