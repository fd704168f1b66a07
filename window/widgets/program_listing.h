#pragma once

#include <QAbstractScrollArea>
#include <QColor>
#include <QFont>
#include <QStaticText>
#include <QStringList>
#include <utility>
#include <vector>

class QPainter;

// The listing of an opened program, drawn as the sample's listing is: line numbers in a column on
// the left, a gap, the code, all on white in the listing's face; the current line on yellow, the
// lines of the running loop in blue and those of the loop inside it in violet. One widget paints
// every line itself and only the lines in view, so programs of thousands of lines stay cheap; it
// scrolls both ways, and only when asked to (ensureLineVisible) or by the user.
class ProgramListing : public QAbstractScrollArea {
    Q_OBJECT

public:
    explicit ProgramListing(QWidget* parent, const QString& objectName);

    // Tabs are shown as spaces up to the next multiple of 4, but every column given to this
    // widget counts a tab as one character. The scroll position stays where it was.
    void setLines(const QStringList& lines);
    // The step being shown: its line highlighted (0: none), and the part of the text being run,
    // from (line, column) to just before (endLine, endColumn), columns from 1 in characters. When
    // the line holds more code than that part, the part is underlined.
    void setCurrent(int line, int column, int endLine, int endColumn);
    // The running loop's lines in blue, the inner loop's in violet; 0, 0 for none.
    void setBlocks(int outerFirst, int outerLast, int innerFirst, int innerLast);
    // Lines a directive ({$ifdef}) leaves out, first and last of each stretch: drawn in the
    // line numbers' grey, as text that never runs.
    void setLeftOut(std::vector<std::pair<int, int>> spans);
    bool isLeftOut(int line) const;
    // A compile or run-time error: that line on light red with a red wave under the column;
    // line 0 for none.
    // `endColumn`: where the part marked ends on the line (past its last character); 0 for the
    // word or number at the column.
    void setError(int line, int column, int endColumn = 0);
    // A short note beside a line, after its text, on the read mark's colour: how the condition
    // run on it came out («→ true»). Line 0 for none.
    void setAnswer(int line, const QString& text);
    int answerLine() const { return answerLine_; }
    QString answerText() const { return answerText_; }
    // The note's box in viewport coordinates; null for none.
    QRect answerRect() const;
    // Scrolls as little as shows the whole line and, where the view is tall enough, `context`
    // lines above and below it (the lines about to run, or those just run when going back);
    // across, where the line is too long, its text from the first letter or at least the error's
    // mark or the running part.
    void ensureLineVisible(int line, int context = 0);
    // Back to the first line and the left edge.
    void scrollToTop();

    int lineHeight() const;
    int lineCount() const { return static_cast<int>(lines_.size()); }
    QString lineText(int line) const; // as shown, tabs expanded
    // The code part of a line (where the highlight goes), in viewport coordinates; it reaches
    // beyond the viewport where the text does.
    QRect lineRect(int line) const;
    int currentLine() const { return current_; }
    int errorLine() const { return errorLine_; }
    int errorColumn() const { return errorColumn_; }
    int errorEndColumn() const { return errorEndColumn_; }
    // The colour a line's text is drawn in.
    QColor lineTextColor(int line) const;

    // The sample's colours, and light red for an error.
    static const QColor kCurrentBackground;
    static const QColor kErrorBackground;
    static const QColor kOuterText;
    static const QColor kInnerText;
    static const QColor kNumberText;

    // The line whose number is at a point of the viewport, 0 for none.
    int lineNumberAt(const QPoint& pos) const;

signals:
    // A click on a line's number: the run is to go on to that line.
    void lineNumberClicked(int line);

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    struct Line {
        QString original;
        QString shown; // tabs expanded
        int width = 0; // of the shown text, in pixels
        mutable QStaticText laidOut;
        mutable bool prepared = false;
    };
    // A stretch of a line's code under which a mark is drawn, from x1 to x2 along the text.
    struct Span {
        int line;
        int x1;
        int x2;
    };

    void measure();          // after a change of lines or font
    void updateScrollBars(); // after a change of size, lines or font
    void updateUnderline();  // after a change of the current step, lines or font
    void updateErrorMark();  // likewise for the error
    int numberWidth() const; // of the line number column
    QFont answerFont() const;
    int codeLeft() const;     // where code starts in the viewport, scrolled or not
    int contentWidth() const; // of everything drawn, at least the viewport's width
    int answerEnd() const;
    int contentHeight() const;
    int xOfColumn(int line, int column) const; // along the shown text of a line
    void paintLine(QPainter& p, int line, int top, int clipRight) const;
    void notifyLineState(int line, bool focus);

    std::vector<Line> lines_;
    int current_ = 0;
    int column_ = 0;
    int endLine_ = 0;
    int endColumn_ = 0;
    int outer_[2] = {0, 0};
    int inner_[2] = {0, 0};
    int errorLine_ = 0;
    int errorColumn_ = 0;
    int errorEndColumn_ = 0;
    std::vector<std::pair<int, int>> leftOut_;
    int answerLine_ = 0;
    QString answerText_;
    std::vector<Span> underline_;
    Span errorMark_{0, 0, 0};

    int lineHeight_ = 0;
    int baseline_ = 0;     // from a line's top, one Windows ascent as the sample's labels have it
    int ascentOffset_ = 0; // from a line's top to the top of Qt's text line
    int widest_ = 0;       // the widest shown text
    int numberWidth_ = 0;
    bool focusFrame_ = false;
};

// Makes the listing known to assistive technology as a list whose items are its lines. Safe to
// call more than once; every listing calls it when made.
void InstallProgramListingAccessibility();

// The listing's face, the sample's and an opened program's: the face new labels get by default,
// at 18 points (24 pixels at 96 dots per inch), bold.
QFont ListingFont();
