#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// The memory of a teacher's program: every variable laid out from its declaration and drawn as
// the sample's value panels are. Scalars are named boxes; a one-dimensional array is a row of
// cells under their indices that wraps to further rows; a two-dimensional array is a grid with
// row indices on the left and column indices on top. When there are arrays, the scalars stand in
// a column at the right and the arrays get the rest of the width.
//
// The view chooses the largest cell font at which everything fits without scrolling. When even
// the smallest readable font does not fit, it scrolls; a grid's indices then stay in view as a
// spreadsheet's headers do, and the scalars' column stays at the right edge.
//
// Cells are painted, not made of widgets, so that memories of thousands of cells stay cheap; only
// the cells in view are drawn. The view takes keyboard focus only when it has something to scroll.
class MemoryView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class Mark : quint8 { Idle, Read, Written };

    struct Variable {       // in declaration order
        QString name;       // as declared
        int dimensions = 0; // 0 scalar, 1 or 2
        int low[2] = {0, 0}, high[2] = {0, 0};
        // Cells are numbered over all variables in order; an array's cells in row order.
        int firstCell = 0;
    };

    // A caption as painted (a variable's name or an index), in viewport coordinates.
    struct Label {
        QString text;
        QRect rect;
        QFont font;
    };

    MemoryView(QWidget* parent, const QString& objectName);
    ~MemoryView() override;

    // A new memory: every cell shows "?!" and is unmarked.
    void setVariables(const QList<Variable>& vars, int cellCount);
    // What a cell shows and how it is marked; only what changed is repainted. A value wider than
    // its cell is shortened with "…"; the whole value is in the tooltip and the accessible name.
    void setCell(int cell, const QString& text, Mark mark);
    void setCells(const QStringList& texts, const QList<Mark>& marks);
    // Scrolls so that the cell and its indices are in view.
    void ensureCellVisible(int cell);

    int cellCount() const { return int(texts_.size()); }
    QString cellText(int cell) const { return texts_.value(cell); }
    Mark cellMark(int cell) const { return marks_.value(cell, Mark::Idle); }
    // «A[2, 3]: 7», «x: ?!», with «, записано» or «, прочитано» while marked.
    QString cellName(int cell) const;
    // The value with its mark, for the tooltip and assistive technology:
    // «A[2, 3] = 7, записано на этом шаге».
    QString cellDescription(int cell) const;
    // The cell's box in viewport coordinates (it may lie out of view); null for no such cell.
    QRect cellRect(int cell) const;
    // The cell under a point of the viewport, -1 for none.
    int cellAt(const QPoint& pos) const;
    // The names and indices painted at the current scroll position, each as far as it shows.
    QList<Label> labels() const;
    // The height of a digit in the cells' font, in logical pixels, from the glyph's outline (so
    // the same at every scale factor).
    int digitHeight() const { return digitHeight_; }
    int cellFontSize() const { return layout_.m.size; }
    bool needsScrolling() const { return scrolling_; }
    // Bumped by every setVariables, so that accessible cells of an old memory know they are gone.
    int generation() const { return generation_; }

    QSize sizeHint() const override { return QSize(516, 290); }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;

private:
    struct Metrics {
        int size = 0;  // the cells' font, in pixels
        int chars = 0; // digits a cell is made wide enough for
        QFont cellFont, nameFont, indexFont;
        int digitHeight = 0;
        int cellWidth = 0, cellHeight = 0;
        int baseline = 0; // from a cell's top to the baseline of its value
        int nameHeight = 0, nameAscent = 0, indexHeight = 0, indexAscent = 0;
        int margin = 0, gapX = 0, gapY = 0, labelGap = 0, scalarGap = 0;
    };
    // One variable placed. Arrays are in content coordinates, scalars relative to the scalars'
    // column (or, without arrays, in content coordinates too).
    struct Block {
        int var = 0;
        int count = 0;   // cells
        QRect bounds;    // everything the variable draws
        QPoint origin;   // the top-left corner of its first cell
        int cols = 1;    // cells a row
        int rowStep = 0; // from one row of cells to the next
        int rowHeaderWidth = 0;
        QRect name;       // the name's caption
        QString nameText; // as shown (shortened when very long)
    };
    struct Place {
        bool scalar = false;
        int index = 0; // in Layout::scalars or Layout::arrays
    };
    struct Layout {
        Metrics m;
        QList<Block> arrays, scalars;
        QList<Place> where;                      // for each variable
        int arraysWidth = 0, arraysHeight = 0;   // the arrays' extent: left, top and bottom margins
        int scalarsWidth = 0, scalarsHeight = 0; // the scalars' column, without margins
        int scalarsTop = 0;                      // where the column starts
        bool column = false;                     // scalars in a column at the right
        bool fits = false;
    };
    // A grid's headers as placed at the current scroll position, in viewport coordinates.
    struct Headers {
        QRect grid;   // the cells
        int top = 0;  // the column indices' band
        int left = 0; // the row indices' band
    };

    Metrics measure(int size, int chars) const;
    Layout layOut(const Metrics& m, QSize room) const;
    void relayout();
    void updateScrollBars();

    // Geometry at the current scroll position, in viewport coordinates.
    QPoint scroll() const; // the scroll bars' position less the centring
    int contentHeight() const;
    int arraysRoom() const; // the width the arrays may use
    int arraysClip() const; // the arrays are drawn left of this
    QPoint scalarsOffset() const;
    Headers headersOf(const Block& b, QPoint offset) const;
    QRect cellBox(const Block& b, int k, QPoint offset) const;
    int varOf(int cell) const;
    const Block* blockOf(int cell, bool* scalar) const;
    QString indexText(int cell) const;
    void updateCell(int cell);
    void notifyName(int cell);

    // f(cell, box, clip): every cell in the area, with the part of the view it may show in.
    template <typename F> void forEachCell(const QRect& area, F&& f) const;
    template <typename F>
    void forEachCellOf(const Block& b, QPoint offset, const QRect& area, F&& f) const;
    template <typename F> void forEachLabel(const QRect& area, F&& f) const;

    QList<Variable> vars_;
    QList<int> byFirstCell_; // variables in the order of their cells
    QStringList texts_;
    QList<Mark> marks_;
    Layout layout_;
    int minimumSize_ = 0;
    int digitHeight_ = 0;
    bool scrolling_ = false;
    int generation_ = 0;
    QSize laidOutFor_;
    QPoint centre_; // where what fits is centred in the view
};

// Makes the memory view known to assistive technology with its cells as children. Safe to call
// more than once.
void InstallMemoryViewAccessibility();
