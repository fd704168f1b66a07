#include "memory_view.h"

#include "appearance.h"
#include "mark_words.h"
#include "palette.h"
#include "string_routines.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QHash>
#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QScrollBar>
#include <QToolTip>
#include <algorithm>
#include <climits>
#include <numeric>

namespace {

// An array's index as shown: a number, or for an array indexed by chars the char ('a', 'я',
// #13) as the program's values show it.
QString IndexLabel(const MemoryView::Variable& v, int d, int value) {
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
const QString kUndefined = QStringLiteral("?!");

const QColor kValueColour = ToQColor(rowswap::clMaroon);

ValueMark AsValueMark(MemoryView::Mark mark) {
    return mark == MemoryView::Mark::Written ? ValueMark::Written
           : mark == MemoryView::Mark::Read  ? ValueMark::Read
                                             : ValueMark::Idle;
}

QFont Face(int pixels) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(true);
    f.setStyleHint(QFont::SansSerif);
    return f;
}

// The ink of a digit, from the glyph's outline: the same at every scale factor, where
// QFontMetrics' tight box varies with hinting and grows at higher device pixel ratios. Kept per
// font, for laying out tries many sizes, each more than once.
QRectF DigitInk(const QFont& f) {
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

int DigitHeight(const QFont& f) {
    return qFloor(DigitInk(f).height());
}

// The smallest cell font whose digits are still kSmallestDigit pixels high. A digit's outline
// grows with the font, so the range is halved rather than walked: each size tried is a font
// loaded.
int SmallestReadable() {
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

int Extent(const MemoryView::Variable& v, int d) {
    return qMax(0, v.high[d] - v.low[d] + 1);
}

int CellsOf(const MemoryView::Variable& v) {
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
QString ColumnCaption(const MemoryView::Variable& v, int k) {
    if (!v.fields.isEmpty()) {
        return v.fields.value(k);
    }
    const int d = qMax(0, v.dimensions - 1);
    return IndexLabel(v, d, v.low[d] + k);
}

// The caption left of row r of a grid: its index, or for an array of records the element's
// indices.
QString RowCaption(const MemoryView::Variable& v, int r) {
    if (v.fields.isEmpty()) {
        return IndexLabel(v, 0, v.low[0] + r);
    }
    if (v.elementDims < 2) {
        return QString::number(v.elementLow[0] + r);
    }
    const int cols = qMax(1, v.elementHigh[1] - v.elementLow[1] + 1);
    return QStringLiteral("%1, %2").arg(v.elementLow[0] + r / cols).arg(v.elementLow[1] + r % cols);
}

int DivUp(int a, int b) {
    return (a + b - 1) / b;
}

// Floor division, for rows and columns left of or above the view.
int DivDown(int a, int b) {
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

} // namespace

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
    for (const QString& s : *made) {
        if (s.size() > text.size() || s == text) {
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
        const QString full = fulls.value(i);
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
    m.widths.reserve(vars_.size());
    m.fieldWidths = QList<QList<int>>(vars_.size());
    // As wide as the sample's panels at its size, wider for wider values.
    const auto widthFor = [&](const QStringList& texts) {
        int text = narrowest;
        for (const QString& s : texts) {
            text = qMax(text, cell.horizontalAdvance(s));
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
                width = qMax(width, index.horizontalAdvance(IndexLabel(var, d, bound)) + 8);
            }
            for (const QString& field : var.fields) {
                width = qMax(width, index.horizontalAdvance(field) + 8);
            }
        }
        // A record's cells each as wide as its own values and name.
        const QList<QStringList> fields = widestFields_.value(v);
        for (int c = 0; c < fields.size(); ++c) {
            m.fieldWidths[v] << qMax(widthFor(fields[c]),
                                     index.horizontalAdvance(var.fields.value(c)) + 8);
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

// ---- Names ----------------------------------------------------------------------------------

QString MemoryView::indexText(int cell) const {
    const int v = varOf(cell);
    if (v < 0) {
        return QString();
    }
    const Variable& var = vars_[v];
    const int k = cell - var.firstCell;
    if (!var.fields.isEmpty()) { // p.mark, a[2].marks[3]
        const int size = int(var.fields.size());
        const QString element =
            var.elementDims == 0 ? var.name
                                 : var.name + QStringLiteral("[%1]").arg(RowCaption(var, k / size));
        return element + QLatin1Char('.') + var.fields.value(k % size);
    }
    switch (var.dimensions) {
    case 0:
        return var.name;
    case 1:
        return QStringLiteral("%1[%2]").arg(var.name, IndexLabel(var, 0, var.low[0] + k));
    default: {
        const int cols = qMax(1, Extent(var, 1));
        return QStringLiteral("%1[%2, %3]")
            .arg(var.name, IndexLabel(var, 0, var.low[0] + k / cols),
                 IndexLabel(var, 1, var.low[1] + k % cols));
    }
    }
}

QString MemoryView::cellFullText(int cell) const {
    const QString full = fulls_.value(cell);
    return full.isEmpty() ? texts_.value(cell) : full;
}

bool MemoryView::allShownWhole() const {
    const QFontMetrics fm(layout_.m.cellFont);
    for (int cell = 0; cell < cellCount(); ++cell) {
        const QRect r = cellRect(cell);
        if (r.isNull() || fm.horizontalAdvance(texts_[cell]) > r.width() - 4) {
            return false;
        }
    }
    return true;
}

QString MemoryView::cellName(int cell) const {
    const QString who = indexText(cell);
    if (who.isEmpty()) {
        return QString();
    }
    QString s = who + QStringLiteral(": ") + cellFullText(cell);
    const int number = marks_[cell] != Mark::Idle ? parts_.value(cell).number : 0;
    switch (marks_[cell]) {
    case Mark::Written:
        s += number > 0 ? QStringLiteral(", записан символ %1").arg(number)
                        : QStringLiteral(", записано");
        break;
    case Mark::Read:
        s += number > 0 ? QStringLiteral(", прочитан символ %1").arg(number)
                        : QStringLiteral(", прочитано");
        break;
    case Mark::Idle:
        break;
    }
    return s;
}

QString MemoryView::cellDescription(int cell) const {
    const QString who = indexText(cell);
    if (who.isEmpty()) {
        return QString();
    }
    return ValueDescription(who, cellFullText(cell), AsValueMark(marks_[cell]));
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

// ---- Accessibility --------------------------------------------------------------------------

namespace {

// One cell: a child of the view without an object of its own.
class AccessibleMemoryCell : public QAccessibleInterface {
public:
    AccessibleMemoryCell(MemoryView* view, int cell)
        : view_(view), cell_(cell), generation_(view->generation()) {}

    MemoryView* view() const { return view_; }
    int cell() const { return cell_; }

    bool isValid() const override {
        return view_ && view_->generation() == generation_ && cell_ < view_->cellCount();
    }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return view_ ? view_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return view_ ? QAccessible::queryAccessibleInterface(view_.data()) : nullptr;
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        if (!isValid()) {
            return QString();
        }
        return t == QAccessible::Name          ? view_->cellName(cell_)
               : t == QAccessible::Description ? view_->cellDescription(cell_)
                                               : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override {
        if (!isValid()) {
            return QRect();
        }
        const QRect r = view_->cellRect(cell_);
        return QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::StaticText; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        s.invisible = !view_->isVisible();
        s.offscreen = !view_->cellRect(cell_).intersects(view_->viewport()->rect());
        return s;
    }

private:
    QPointer<MemoryView> view_;
    int cell_;
    int generation_;
};

// The view: its children are its cells, in the order of the memory.
class AccessibleMemoryView : public QAccessibleWidget {
public:
    explicit AccessibleMemoryView(MemoryView* view)
        : QAccessibleWidget(view, QAccessible::Grouping), generation_(view->generation()) {}
    ~AccessibleMemoryView() override { forget(); }

    int childCount() const override { return view() ? view()->cellCount() : 0; }

    QAccessibleInterface* child(int index) const override {
        MemoryView* v = view();
        if (!v || index < 0 || index >= v->cellCount()) {
            return nullptr;
        }
        if (generation_ != v->generation()) {
            forget();
            generation_ = v->generation();
        }
        if (auto it = ids_.constFind(index); it != ids_.constEnd()) {
            if (QAccessibleInterface* known = QAccessible::accessibleInterface(*it)) {
                return known;
            }
        }
        auto* cell = new AccessibleMemoryCell(v, index);
        ids_.insert(index, QAccessible::registerAccessibleInterface(cell));
        return cell;
    }

    int indexOfChild(const QAccessibleInterface* child) const override {
        const auto* cell = dynamic_cast<const AccessibleMemoryCell*>(child);
        return cell && cell->view() == view() && cell->isValid() ? cell->cell() : -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override {
        MemoryView* v = view();
        if (!v) {
            return nullptr;
        }
        const int cell = v->cellAt(v->viewport()->mapFromGlobal(QPoint(x, y)));
        return cell >= 0 ? child(cell) : nullptr;
    }

private:
    MemoryView* view() const { return static_cast<MemoryView*>(widget()); }

    // The cells of an earlier layout are of no use any more.
    void forget() const {
        const auto ids = ids_;
        ids_.clear();
        for (QAccessible::Id id : ids) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    mutable QHash<int, QAccessible::Id> ids_;
    mutable int generation_;
};

QAccessibleInterface* MemoryViewFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("MemoryView") && object && object->isWidgetType()) {
        return new AccessibleMemoryView(static_cast<MemoryView*>(object));
    }
    return nullptr;
}

} // namespace

void InstallMemoryViewAccessibility() {
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(MemoryViewFactory);
        installed = true;
    }
}
