/*
 * Paints a row of coloured boxes, each followed by its words. entries() supplies the colours and
 * texts, and both sizeHint and paintEvent walk that list with the same box width and gaps, so a
 * change to the spacing in one must be made in the other.
 */
#include "mark_legend.h"

#include "mark_words.h"
#include "palette.h"
#include "vocabulary.h"

#include <QPainter>

namespace {

constexpr int kGap = 4;      // between a box and its words
constexpr int kSpacing = 14; // between two entries

} // namespace

MarkLegend::MarkLegend(QWidget* parent, const QString& objectName) : QWidget(parent) {
    setObjectName(objectName);
    setToolTip(LegendDescription());
    setAccessibleName(QStringLiteral("Обозначения"));
    setAccessibleDescription(LegendDescription());
}

// Built anew at each call, so a changed palette shows at the next paint.
QList<MarkLegend::Entry> MarkLegend::entries() const {
    return {{MarkColour(ValueMark::Written), QString(),
             QString::fromUtf8(rowswap::words::kWrittenWord)},
            {MarkColour(ValueMark::Read), QString(), QString::fromUtf8(rowswap::words::kReadWord)},
            {palette().color(QPalette::ToolTipBase),
             QString::fromLatin1(rowswap::words::kUndefined), QStringLiteral("нет значения")}};
}

// Measured in bold, as the text in the box is drawn, and used for the empty boxes too so that all
// are equally wide.
int MarkLegend::boxWidth() const {
    QFont bold = font();
    bold.setBold(true);
    return QFontMetrics(bold).horizontalAdvance(QString::fromLatin1(rowswap::words::kUndefined)) +
           6;
}

QSize MarkLegend::sizeHint() const {
    const QFontMetrics fm(font());
    int w = 0;
    for (const Entry& e : entries()) {
        // Spacing goes before every entry but the first: boxes of 20 with words of 50 and 40 give
        // 74, then 74 + 14 + 64 = 152.
        w += (w ? kSpacing : 0) + boxWidth() + kGap + fm.horizontalAdvance(e.words);
    }
    return {w, fm.height() + 4};
}

void MarkLegend::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const QFontMetrics fm(font());
    QFont bold = font();
    bold.setBold(true);
    const int box = boxWidth();
    const QRect boxRect(0, 1, box, height() - 2);
    int x = 0;
    for (const Entry& e : entries()) {
        const QRect r = boxRect.translated(x, 0);
        p.fillRect(r, e.fill);
        p.setPen(palette().color(QPalette::WindowText));
        // A one-pixel pen draws the right and bottom edges one pixel beyond the rectangle's size,
        // so it is shrunk to keep the outline on the fill.
        p.drawRect(r.adjusted(0, 0, -1, -1));
        if (!e.inBox.isEmpty()) {
            p.setFont(bold);
            p.setPen(ToQColor(rowswap::clMaroon)); // the values' colour
            p.drawText(r, Qt::AlignCenter, e.inBox);
            // Back to the plain font, in which the words are measured.
            p.setFont(font());
        }
        x += box + kGap;
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(QRect(x, 0, fm.horizontalAdvance(e.words) + 1, height()),
                   Qt::AlignVCenter | Qt::AlignLeft, e.words);
        x += fm.horizontalAdvance(e.words) + kSpacing;
    }
}
