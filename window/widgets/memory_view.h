#pragma once

#include <QAbstractScrollArea>
#include <QFont>
#include <QHash>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

// The memory of a teacher's program: every variable laid out from its declaration and drawn as
// the sample's value panels are. Scalars are named boxes; a one-dimensional array is one row of
// cells under their indices, wrapped into rows of 10 or 5 only when the row does not fit; a
// two-dimensional array is a grid with row indices on the left and column indices on top. When
// there are arrays, the scalars stand in a column at the right, or in a row above the arrays when
// that column would take the width a row of cells needs.
//
// Each variable's cells are as wide as the widest value it will hold (see setWidest), so that a
// value is always shown whole and no cell changes its width during a run. The view chooses the
// largest cell font at which everything fits without scrolling. When even the smallest readable
// font does not fit, it scrolls; a grid's indices then stay in view as a spreadsheet's headers
// do, and the scalars' column stays at the right edge.
//
// Cells are painted, not made of widgets, so that memories of thousands of cells stay cheap; only
// the cells in view are drawn. The view takes keyboard focus only when it has something to scroll.
class MemoryView : public QAbstractScrollArea {
    Q_OBJECT

public:
    enum class Mark : quint8 { Idle, Read, Written };

    struct Variable { // in declaration order
        QString name; // as declared
        // Shown above the cells in place of «name:» when not empty: «a: длина 5» of a dynamic
        // array, which is laid out anew with the cells of its length.
        QString caption;
        int dimensions = 0; // 0 scalar, 1 or 2
        int low[2] = {0, 0}, high[2] = {0, 0};
        bool charIndex[2] = {false, false}; // indexed by chars: shown as 'a'
        // Cells are numbered over all variables in order; an array's cells in row order.
        int firstCell = 0;
        // A record (dimensions 1: a row of its cells) or an array of records (dimensions 2: a
        // row per element, a column per cell of a record): the names of a record's cells
        // (mark, marks[1]), shown above the columns in place of indices.
        QStringList fields;
        // An array of records: its own indices, which head the rows ("3", "1, 2").
        int elementDims = 0;
        int elementLow[2] = {0, 0}, elementHigh[2] = {0, 0};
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
    // The values each variable (in declaration order) will hold at its widest: its cells are
    // made wide enough for every one of them, and for "?!". A value wider still, set later,
    // widens its variable's cells then.
    // A record's cells, and the columns of an array of records, get each their own width from
    // `fields`: for such a variable, a list per cell of the record (see WidestFieldTexts).
    void setWidest(const QList<QStringList>& texts,
                   const QList<QList<QStringList>>& fields = QList<QList<QStringList>>());
    // What a cell shows and how it is marked; only what changed is repainted. `full` is the
    // value as the program would print it, for the tooltip and the accessible name, when the
    // cell shows it shorter (a real's leading digits); empty when the two are the same.
    void setCell(int cell, const QString& text, Mark mark, const QString& full = QString());
    void setCells(const QStringList& texts, const QList<Mark>& marks,
                  const QStringList& fulls = QStringList());
    // The same for some cells only (in rising order), each with its text, mark and full text.
    void setSomeCells(const QList<int>& cells, const QStringList& texts, const QList<Mark>& marks,
                      const QStringList& fulls);
    // One character of a string cell marked instead of the whole cell (s[3] := 'x'): its place
    // in the cell's text (from 0) and its length there (at least 1); clearCellParts clears them.
    // Its number in the string (from 1) is said in the cell's name.
    void setCellPart(int cell, int from, int length, int number);
    void clearCellParts();
    int cellPartNumber(int cell) const { return parts_.value(cell).number; }
    // The marked character's text in the cell, as it is drawn in the mark's colour.
    QString cellPartText(int cell) const {
        return texts_.value(cell).mid(parts_.value(cell).from, parts_.value(cell).length);
    }

    // Scrolls so that the cell and its indices are in view.
    void ensureCellVisible(int cell) { ensureCellsVisible({cell}); }
    // Scrolls as little as it can so that the cells are in view with their indices: the first
    // one always, each further one as long as it still fits in the view with those before it.
    void ensureCellsVisible(const QList<int>& cells);
    // Whether the cell's box lies wholly in the part of the view it shows in (clear of a grid's
    // headers and, for an array's cell, of the scalars' column).
    bool cellShown(int cell) const;

    int cellCount() const { return int(texts_.size()); }
    QString cellText(int cell) const { return texts_.value(cell); }
    QString cellFullText(int cell) const;
    Mark cellMark(int cell) const { return marks_.value(cell, Mark::Idle); }
    // «A[2, 3]: 7», «x: ?!», with «, записано» or «, прочитано» while marked.
    QString cellName(int cell) const;
    // The value with its mark, for the tooltip and assistive technology:
    // «A[2, 3] = 7, записано на этом шаге».
    QString cellDescription(int cell) const;
    // Whether every value is painted whole in its cell (none wider than its box).
    bool allShownWhole() const;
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
        int size = 0;      // the cells' font, in pixels
        QList<int> widths; // each variable's cells (a record's widest)
        // A record's cells each their own width (empty for other variables).
        QList<QList<int>> fieldWidths;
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
        int count = 0; // cells
        int cellWidth = 0;
        QRect bounds;    // everything the variable draws
        QPoint origin;   // the top-left corner of its first cell
        int cols = 1;    // cells a row
        int rowStep = 0; // from one row of cells to the next
        int rowHeaderWidth = 0;
        QRect name;       // the name's caption
        QString nameText; // as shown (shortened when very long)
        // A record's columns of their own widths: where each starts, from the first cell's
        // left edge, and where the row ends (cols + 1 entries); empty when all are cellWidth.
        QList<int> colLeft;

        int colX(int c) const { return colLeft.isEmpty() ? c * (cellWidth - 1) : colLeft[c]; }
        int colWidth(int c) const {
            return colLeft.isEmpty() ? cellWidth : colLeft[c + 1] - colLeft[c] + 1;
        }
        int rowWidth() const { return colX(cols) + 1; }
        // The column that x (from the first cell's left edge) falls in; below 0 left of the
        // first, cols and more right of the last.
        int colAt(int x) const;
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
        int wrap = 0; // cells a row of a one-dimensional array too long for one row: 10 or 5
        bool fits = false;
    };
    // A grid's headers as placed at the current scroll position, in viewport coordinates.
    struct Headers {
        QRect grid;   // the cells
        int top = 0;  // the column indices' band
        int left = 0; // the row indices' band
    };

    Metrics measure(int size) const;
    // `wrap`: 0 for every one-dimensional array in one row; `column`: scalars at the right.
    Layout layOut(const Metrics& m, QSize room, int wrap, bool column) const;
    Layout bestFor(QSize room, int wrap, bool column) const;
    bool widens(int cell, const QString& text);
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
    QStringList fulls_; // empty where the same as texts_
    QList<Mark> marks_;
    struct Part {
        int from = 0, length = 0, number = 0;
    };
    QHash<int, Part> parts_;                 // the cells with one character marked
    QList<QStringList> widest_;              // for each variable
    QList<QList<QStringList>> widestFields_; // for each variable, a record's by its cells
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
