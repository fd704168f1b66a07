/*
 * Draws a horizontal header in which neighbouring columns can share a caption above their own
 * titles. The model supplies the group's name and its first and last sections through three roles
 * given to the constructor. paintSection works out the two tiers, and PaintPart has the style draw
 * each of them.
 */
#include "grouped_header.h"

#include <QPainter>
#include <QStyleOptionHeader>

GroupedHeader::GroupedHeader(int groupRole, int firstRole, int lastRole, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), groupRole_(groupRole), firstRole_(firstRole),
      lastRole_(lastRole) {
    setDefaultAlignment(Qt::AlignCenter);
}

QSize GroupedHeader::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // Two tiers of text for every column, so that the header is as tall everywhere.
    size.setHeight(2 * (fontMetrics().height() + 8));
    return size;
}

void GroupedHeader::PaintPart(QPainter* painter, const QRect& rect, const QRect& clip,
                              const QString& text, int logicalIndex) const {
    QStyleOptionHeader opt;
    initStyleOption(&opt);
    opt.rect = rect;
    opt.section = logicalIndex;
    opt.text = text;
    opt.textAlignment = Qt::AlignCenter;
    opt.position = QStyleOptionHeader::Middle;
    painter->save();
    // The style centres the text in the full rect while the clip lets only this section's slice
    // through; save and restore keep the clip from reaching later drawing.
    painter->setClipRect(clip);
    style()->drawControl(QStyle::CE_Header, &opt, painter, this);
    painter->restore();
}

void GroupedHeader::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (!model()) {
        return;
    }
    const QString group = model()->headerData(logicalIndex, orientation(), groupRole_).toString();
    const QString text =
        model()->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString();
    // A column without a group gets a single cell of the full height.
    if (group.isEmpty()) {
        PaintPart(painter, rect, rect, text, logicalIndex);
        return;
    }
    // The upper tier spans the whole group; each section paints its own part of it, so that a
    // section repainted alone matches its neighbours.
    const int first = model()->headerData(logicalIndex, orientation(), firstRole_).toInt();
    const int last = model()->headerData(logicalIndex, orientation(), lastRole_).toInt();
    // For a group of sections 2 to 4, each 100 wide and starting at 200, the upper cell runs from
    // 200 to 500; painting section 3 shows only 300 to 400 of it. This relies on the group's
    // sections standing side by side, first to last.
    const int left = sectionViewportPosition(first);
    const int right = sectionViewportPosition(last) + sectionSize(last);
    const int upper = rect.height() / 2;
    const QRect top(left, rect.top(), right - left, upper);
    PaintPart(painter, top, QRect(rect.left(), rect.top(), rect.width(), upper), group,
              logicalIndex);
    // Takes what the halving left over, so an odd height of 49 splits into 24 and 25 with no gap.
    const QRect bottom(rect.left(), rect.top() + upper, rect.width(), rect.height() - upper);
    PaintPart(painter, bottom, bottom, text, logicalIndex);
}
