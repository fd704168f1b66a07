#include "program_listing.h"

#include "mark_words.h"
#include "palette.h"

#include "text_label.h"

#include "appearance.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFocusEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRawFont>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionFocusRect>
#include <QTextLayout>
#include <QtEndian>
#include <algorithm>
#include <unordered_map>

const QColor ProgramListing::kCurrentBackground = ToQColor(rowswap::clYellow);
const QColor ProgramListing::kErrorBackground = ToQColor(rowswap::kErrorBackground);
const QColor ProgramListing::kOuterText = ToQColor(rowswap::clBlue);
const QColor ProgramListing::kInnerText = ToQColor(rowswap::kInnerBlockColour);
const QColor ProgramListing::kNumberText = ToQColor(rowswap::kLineNumberColour);

namespace {

constexpr int kTabStop = 4;
// The sample's listing: a 30-pixel column of numbers (wider here only for numbers of three
// digits and more), a 15-pixel gap, and a panel 20 pixels taller than its lines, bevel included.
constexpr int kNumberColumn = 30;
constexpr int kGap = 15;
constexpr int kRoomBelow = 18;
constexpr int kRoomRight = 12; // so that the longest line does not touch the edge
const QColor kUnderline = ToQColor(rowswap::kUnderlineColour);
const QColor kErrorMark = ToQColor(rowswap::kErrorMark);

// Replaces tabs by spaces for drawing. PlaceOf follows the same tab rule to turn columns into
// indexes of the result, so the two must change together.
QString Expand(const QString& text) {
    if (!text.contains(QLatin1Char('\t'))) {
        return text;
    }
    QString shown;
    shown.reserve(text.size() + 3 * kTabStop);
    int column = 0; // in characters, so a surrogate pair is one
    for (const QChar c : text) {
        if (c == QLatin1Char('\t')) {
            // A tab reaches to the next multiple of four: after 2 characters it gives 4 - 2 = 2
            // spaces, after 4 it gives 4.
            const int spaces = kTabStop - column % kTabStop;
            shown.append(QString(spaces, QLatin1Char(' ')));
            column += spaces;
        } else {
            shown.append(c);
            // The first half of a surrogate pair counts nothing and the second half counts one.
            column += c.isHighSurrogate() ? 0 : 1;
        }
    }
    return shown;
}

// Where a column (from 1, in characters, a tab being one) falls in a line: the index in the
// original text, the index in the shown text, and how many characters beyond the end it lies.
struct Place {
    qsizetype original = 0;
    qsizetype shown = 0;
    int past = 0;
};

// Walks the original text and moves both indexes along. For a tab followed by x, column 2 gives
// original 1 and shown 4, as the tab is one column but four spaces.
Place PlaceOf(const QString& text, int column) {
    Place p;
    int visual = 0;
    int at = 1;
    while (at < column && p.original < text.size()) {
        const QChar c = text[p.original];
        if (c == QLatin1Char('\t')) {
            const int spaces = kTabStop - visual % kTabStop;
            p.shown += spaces;
            visual += spaces;
            ++p.original;
        } else {
            // Half a pair standing alone advances by one unit, so the walk neither stalls nor runs
            // past the end of the text.
            const int units = c.isHighSurrogate() && p.original + 1 < text.size() &&
                                      text[p.original + 1].isLowSurrogate()
                                  ? 2
                                  : 1;
            p.shown += units;
            p.original += units;
            ++visual;
        }
        ++at;
    }
    // The column just after the last character is not yet beyond the end. In a text of 3
    // characters the walk stops at 4, so column 4 gives 0 and column 9 gives 5.
    p.past = std::max(0, column - at);
    return p;
}

bool IsWordChar(QChar c) {
    return c.isLetterOrNumber() || c == QLatin1Char('_');
}

// Words that only frame a statement: a line whose code outside the running part is only these,
// semicolons and comments holds that one statement.
bool IsFrameWord(QStringView word) {
    static const char* const kWords[] = {"begin", "end", "then",   "do",    "else", "if",
                                         "while", "for", "repeat", "until", "case", "of"};
    for (const char* w : kWords) {
        if (word.compare(QLatin1String(w), Qt::CaseInsensitive) == 0) {
            return true;
        }
    }
    return false;
}

// Whether a line holds code outside [from, to) (indexes in its text) beyond framing words.
bool HasOtherCode(const QString& text, qsizetype from, qsizetype to) {
    const qsizetype n = text.size();
    // Tokens are half-open ranges too. One that overlaps the part even by a character counts as
    // inside it.
    auto outside = [&](qsizetype a, qsizetype b) { return b <= from || a >= to; };
    qsizetype i = 0;
    // Reads the line token by token, so that words inside comments and quotes are not taken for
    // code. A comment not closed on this line takes up the rest of it.
    while (i < n) {
        const QChar c = text[i];
        const QChar next = i + 1 < n ? text[i + 1] : QChar();
        if (c == QLatin1Char('{')) {
            const qsizetype end = text.indexOf(QLatin1Char('}'), i + 1);
            i = end < 0 ? n : end + 1;
        } else if (c == QLatin1Char('(') && next == QLatin1Char('*')) {
            const qsizetype end = text.indexOf(QLatin1String("*)"), i + 2);
            i = end < 0 ? n : end + 2;
        } else if (c == QLatin1Char('/') && next == QLatin1Char('/')) {
            break;
        } else if (c == QLatin1Char('\'')) {
            qsizetype j = i + 1;
            while (j < n && text[j] != QLatin1Char('\'')) {
                ++j;
            }
            // The text 'it''s' is thus read as two pieces, 'it' and 's', which is enough to tell
            // whether a literal lies outside. An unclosed quote ends with the line.
            j = std::min(n, j + 1); // a doubled quote simply starts the next piece
            if (outside(i, j)) {
                return true;
            }
            i = j;
        } else if (IsWordChar(c)) {
            qsizetype j = i;
            while (j < n && IsWordChar(text[j])) {
                ++j;
            }
            // In "if a > 0 then b := 1" with "a > 0" running, the words if and then are passed
            // over, but b is other code and settles the answer.
            if (outside(i, j) && !IsFrameWord(QStringView(text).mid(i, j - i))) {
                return true;
            }
            i = j;
        } else {
            // The semicolon and the full stop merely end statements. Other signs, such as brackets
            // or an assignment, count as code.
            if (outside(i, i + 1) && !c.isSpace() && c != QLatin1Char(';') &&
                c != QLatin1Char('.')) {
                return true;
            }
            ++i;
        }
    }
    return false;
}

// For a blank text this is its length, while EndOfText gives 0; callers turn either index into a
// column by adding 1.
qsizetype FirstNonSpace(const QString& s) {
    qsizetype i = 0;
    while (i < s.size() && s[i].isSpace()) {
        ++i;
    }
    return i;
}

qsizetype EndOfText(const QString& s) {
    qsizetype i = s.size();
    while (i > 0 && s[i - 1].isSpace()) {
        --i;
    }
    return i;
}

} // namespace

ProgramListing::ProgramListing(QWidget* parent, const QString& objectName)
    : QAbstractScrollArea(parent) {
    setObjectName(objectName);
    // Done before anything can ask for this listing's accessible interface, because the factory is
    // what recognises the class.
    InstallProgramListingAccessibility();
    EnsureFaces();
    // The sample's scroll box: a sunken frame two pixels wide.
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    // Reached by Tab to scroll with the keys; a click leaves the focus where it was, so that a
    // presenter remote's keys keep stepping the run.
    setFocusPolicy(Qt::TabFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    // Promises Qt that paintEvent covers every pixel it is asked for, which it does by filling the
    // area white first.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    setFont(ListingFont());
    // The scroll bars below need the line height and the widest line found here.
    measure();
    updateScrollBars();
}

void ProgramListing::setLines(const QStringList& lines) {
    lines_.clear();
    lines_.resize(static_cast<size_t>(lines.size()));
    for (qsizetype k = 0; k < lines.size(); ++k) {
        lines_[static_cast<size_t>(k)].original = lines[k];
        lines_[static_cast<size_t>(k)].shown = Expand(lines[k]);
    }
    const int n = lineCount();
    if (current_ > n) {
        current_ = 0;
    }
    // updateErrorMark uses this number as an index without a check of its own, so a line past the
    // new end is dropped first. A number still in range stays and marks the new text.
    if (errorLine_ > n) {
        errorLine_ = 0;
    }
    measure();
    updateScrollBars();
    updateUnderline();
    updateErrorMark();
    viewport()->update();
    if (QAccessible::isActive()) {
        // Line objects already handed to assistive technology are kept by number and read the new
        // text when asked, so it has to be told that the children changed.
        QAccessibleEvent event(this, QAccessible::ObjectReorder);
        QAccessible::updateAccessibility(&event);
    }
}

// A line out of range means that no line is current. The columns are kept as given, and
// updateUnderline decides whether they make a part worth marking.
void ProgramListing::setCurrent(int line, int column, int endLine, int endColumn) {
    if (line < 0 || line > lineCount()) {
        line = 0;
    }
    const int was = current_;
    current_ = line;
    column_ = column;
    endLine_ = endLine;
    endColumn_ = endColumn;
    updateUnderline();
    viewport()->update();
    if (was != current_) {
        // Sent after current_ has changed, because the listener then asks each line for its state.
        // The line left behind is reported first, then the new one, with the focus if the listing
        // has it.
        notifyLineState(was, false);
        notifyLineState(current_, hasFocus());
    }
}

// Both ranges include their last line, and a first line of 0 switches a range off. The numbers are
// only compared with line numbers when drawing, never used as indexes.
void ProgramListing::setBlocks(int outerFirst, int outerLast, int innerFirst, int innerLast) {
    const int now[4] = {outerFirst, outerLast, innerFirst, innerLast};
    if (std::equal(now, now + 2, outer_) && std::equal(now + 2, now + 4, inner_)) {
        return;
    }
    outer_[0] = outerFirst;
    outer_[1] = outerLast;
    inner_[0] = innerFirst;
    inner_[1] = innerLast;
    viewport()->update();
}

void ProgramListing::setError(int line, int column, int endColumn) {
    if (line < 0 || line > lineCount()) {
        line = 0;
    }
    const int was = errorLine_;
    errorLine_ = line;
    errorColumn_ = column;
    errorEndColumn_ = endColumn;
    updateErrorMark();
    viewport()->update();
    if (QAccessible::isActive() && was != errorLine_) {
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
        for (int l : {was, errorLine_}) {
            if (QAccessibleInterface* item = list && l > 0 ? list->child(l - 1) : nullptr) {
                QAccessibleEvent event(item, QAccessible::NameChanged);
                QAccessible::updateAccessibility(&event);
            }
        }
    }
}

void ProgramListing::setAnswer(int line, const QString& text) {
    if (line < 1 || line > lineCount() || text.isEmpty()) {
        line = 0;
    }
    const QString shown = line > 0 ? text : QString();
    if (line == answerLine_ && shown == answerText_) {
        return;
    }
    const QRect before = answerRect();
    answerLine_ = line;
    answerText_ = shown;
    viewport()->update(before);
    // The answer never covers the text: where it does not fit after the line, the line
    // scrolls sideways to show the end of its condition and the answer, and back after.
    updateScrollBars();
    if (line > 0) {
        const int over = answerEnd() - (viewport()->width() - 2);
        if (over > 0) {
            QScrollBar* hbar = horizontalScrollBar();
            hbar->setValue(hbar->value() + over);
        }
    }
    viewport()->update(answerRect());
}

// The right edge of the answer placed after its line's text, in the viewport.
int ProgramListing::answerEnd() const {
    if (answerLine_ < 1) {
        return 0;
    }
    const Line& l = lines_[static_cast<size_t>(answerLine_ - 1)];
    const int pad = std::max(2, lineHeight_ / 8);
    return codeLeft() - horizontalScrollBar()->value() + l.width + 3 * pad +
           QFontMetrics(answerFont()).horizontalAdvance(answerText_);
}

QFont ProgramListing::answerFont() const {
    QFont f = font();
    // Three quarters of the listing's size: 24 pixels give 18. QFontInfo reports pixels even for a
    // font that was set in points.
    f.setPixelSize(std::max(8, QFontInfo(font()).pixelSize() * 3 / 4));
    return f;
}

QRect ProgramListing::answerRect() const {
    if (answerLine_ < 1) {
        return QRect();
    }
    const Line& l = lines_[static_cast<size_t>(answerLine_ - 1)];
    const QFontMetrics fm(answerFont());
    const int pad = std::max(2, lineHeight_ / 8);
    const int top = 1 + (answerLine_ - 1) * lineHeight_ - verticalScrollBar()->value();
    const int width = fm.horizontalAdvance(answerText_) + 2 * pad;
    // After the line's text; where that is out of view, at the view's right edge, over the
    // end of the line (then or do, where the condition ends before it).
    const int after = codeLeft() - horizontalScrollBar()->value() + l.width + pad;
    // With codeLeft 46, a view 400 wide, an answer 40 wide, pad 4 and no scrolling, a line of 200
    // puts the answer at 46 + 200 + 4 = 250. A line of 400 would put it at 450, so it stops at 400
    // - 2 - 40 = 358.
    const int left = std::max(codeLeft(), std::min(after, viewport()->width() - 2 - width));
    return QRect(left, top + pad, width, lineHeight_ - 2 * pad);
}

void ProgramListing::scrollToTop() {
    verticalScrollBar()->setValue(0);
    horizontalScrollBar()->setValue(0);
}

void ProgramListing::ensureLineVisible(int line, int context) {
    if (line < 1 || line > lineCount()) {
        return;
    }
    QScrollBar* vbar = verticalScrollBar();
    const int height = viewport()->height();
    // As many lines around it as the view holds with the line itself.
    const int around = lineHeight_ > 0 ? qBound(0, context, (height / lineHeight_ - 1) / 2) : 0;
    const int top = 1 + (line - 1 - around) * lineHeight_;
    const int bottom = 1 + (line + around) * lineHeight_;
    if (top < vbar->value() || lineHeight_ > height) {
        vbar->setValue(top);
    } else if (bottom > vbar->value() + height) {
        vbar->setValue(bottom - height);
    }
    // Across: the whole line if it fits, else its text from the first letter, else from there to
    // the error's mark or the running part, else that mark or part, else as much of it as fits.
    const Line& l = lines_[static_cast<size_t>(line - 1)];
    if (l.width == 0) {
        return;
    }
    const int indent = xOfColumn(line, static_cast<int>(FirstNonSpace(l.original)) + 1);
    // The line's condition answer after it too.
    const int end =
        line == answerLine_ ? answerEnd() + horizontalScrollBar()->value() - codeLeft() : l.width;
    std::vector<std::pair<int, int>> wanted = {{0, end}, {indent, end}};
    const Span* part = nullptr;
    if (line == errorMark_.line) {
        part = &errorMark_;
    } else if (!underline_.empty() && underline_.front().line == line) {
        part = &underline_.front();
    }
    const int room = viewport()->width() - codeLeft() - 1;
    if (part) {
        // With the answer, which stands after the line's end.
        const int to = line == answerLine_ ? end : part->x2;
        wanted.emplace_back(std::min(indent, part->x1), to);
        wanted.emplace_back(part->x1, to);
    }
    if (line == answerLine_) {
        wanted.emplace_back(end - room, end); // the answer never over the text
    }
    QScrollBar* hbar = horizontalScrollBar();
    const int h = hbar->value();
    for (const auto& [from, to] : wanted) {
        if (to - from <= room) {
            hbar->setValue(std::clamp(h, to - room, from));
            return;
        }
    }
    const int from = wanted.back().first;
    hbar->setValue(std::clamp(h, from - room / 2, from));
}

int ProgramListing::lineHeight() const {
    return lineHeight_;
}

// This is the text as drawn, with tabs already turned into spaces, so its indexes are not those of
// the original.
QString ProgramListing::lineText(int line) const {
    return line >= 1 && line <= lineCount() ? lines_[static_cast<size_t>(line - 1)].shown
                                            : QString();
}

// In the viewport's coordinates with scrolling taken off, so it can lie partly or wholly outside
// the view. It starts at the code; callers that want the number too must widen it.
QRect ProgramListing::lineRect(int line) const {
    if (line < 1 || line > lineCount()) {
        return QRect();
    }
    const int top = 1 + (line - 1) * lineHeight_ - verticalScrollBar()->value();
    const int right = contentWidth() - 1 - horizontalScrollBar()->value();
    return QRect(codeLeft(), top, right - codeLeft(), lineHeight_);
}

void ProgramListing::setLeftOut(std::vector<std::pair<int, int>> spans) {
    leftOut_ = std::move(spans);
    viewport()->update();
}

bool ProgramListing::isLeftOut(int line) const {
    return std::any_of(leftOut_.begin(), leftOut_.end(),
                       [line](const auto& s) { return line >= s.first && line <= s.second; });
}

QColor ProgramListing::lineTextColor(int line) const {
    if (isLeftOut(line)) {
        return kNumberText;
    }
    // The inner loop lies inside the outer one, so its colour wins.
    if (inner_[0] > 0 && line >= inner_[0] && line <= inner_[1]) {
        return kInnerText;
    }
    if (outer_[0] > 0 && line >= outer_[0] && line <= outer_[1]) {
        return kOuterText;
    }
    return Qt::black;
}

void ProgramListing::measure() {
    const LineMetrics m = WindowsLineMetrics(font());
    const QFontMetrics fm(font());
    lineHeight_ = m.height;
    baseline_ = m.ascent;
    // Static text is placed by its top and uses the font's own ascent, while numbers and marks go
    // by baseline_. This difference puts them on one baseline.
    ascentOffset_ = m.ascent - fm.ascent();
    widest_ = 0;
    for (Line& line : lines_) {
        line.width = fm.horizontalAdvance(line.shown);
        // The cached layout belongs to the old font or text, so the next paint must build it
        // again.
        line.prepared = false;
        widest_ = std::max(widest_, line.width);
    }
    // The sample's column holds two digits; each further one widens it by a digit.
    const int digits = static_cast<int>(QString::number(lineCount()).size());
    numberWidth_ = kNumberColumn + std::max(0, digits - 2) * fm.horizontalAdvance(QLatin1Char('0'));
}

void ProgramListing::updateScrollBars() {
    const QSize room = viewport()->size();
    QScrollBar* vbar = verticalScrollBar();
    vbar->setRange(0, std::max(0, contentHeight() - room.height()));
    vbar->setPageStep(room.height());
    vbar->setSingleStep(lineHeight_);
    QScrollBar* hbar = horizontalScrollBar();
    hbar->setRange(0, std::max(0, contentWidth() - room.width()));
    // A page across leaves out the numbers' column, which stays where it is, so no code is
    // skipped.
    hbar->setPageStep(std::max(1, room.width() - codeLeft()));
    hbar->setSingleStep(std::max(1, 2 * QFontMetrics(font()).averageCharWidth()));
}

// Works in two passes: the first finds out whether the lines touched hold any other code, the
// second builds the spans. A statement alone on its lines needs no underline, as the line's
// background already shows it.
void ProgramListing::updateUnderline() {
    underline_.clear();
    const int n = lineCount();
    // A column below 1 means that the position within the line is not known.
    if (current_ < 1 || column_ < 1) {
        return;
    }
    // Without an end, or with one before the start, the whole line runs.
    if (endLine_ < current_ || (endLine_ == current_ && endColumn_ <= column_)) {
        return;
    }
    const int last = std::min(endLine_, n);
    bool other = false;
    for (int l = current_; l <= last && !other; ++l) {
        const QString& text = lines_[static_cast<size_t>(l - 1)].original;
        const qsizetype from = l == current_ ? PlaceOf(text, column_).original : 0;
        // Lines between the first and the last are covered from end to end, so other code can only
        // turn up before the start or after the end. With "a := 1; b := 2" and the first statement
        // running, b calls for the underline.
        const qsizetype to = l == endLine_ ? PlaceOf(text, endColumn_).original : text.size();
        other = HasOtherCode(text, from, to);
    }
    if (!other) {
        return;
    }
    for (int l = current_; l <= last; ++l) {
        const QString& text = lines_[static_cast<size_t>(l - 1)].original;
        const int from = l == current_ ? column_ : static_cast<int>(FirstNonSpace(text)) + 1;
        const int to = l == endLine_ ? endColumn_ : static_cast<int>(EndOfText(text)) + 1;
        const int x1 = xOfColumn(l, from);
        const int x2 = xOfColumn(l, to);
        // On a blank line the first letter's column is not before the end's, so no span is made
        // for it.
        if (x2 > x1) {
            underline_.push_back({l, x1, x2});
        }
    }
}

void ProgramListing::updateErrorMark() {
    errorMark_ = {0, 0, 0};
    if (errorLine_ < 1) {
        return;
    }
    const QString& text = lines_[static_cast<size_t>(errorLine_ - 1)].original;
    int from = errorColumn_;
    int to = 0;
    if (from < 1) {
        // No column: the whole line is wrong.
        from = static_cast<int>(FirstNonSpace(text)) + 1;
        to = static_cast<int>(EndOfText(text)) + 1;
    } else if (errorEndColumn_ > from) {
        to = errorEndColumn_; // the part of the statement that failed
    } else {
        // The word or number that starts at the column, else the one character there.
        const Place at = PlaceOf(text, from);
        qsizetype end = at.original;
        while (at.past == 0 && end < text.size() && IsWordChar(text[end])) {
            ++end;
        }
        to = from + std::max<int>(1, static_cast<int>(end - at.original));
    }
    int x1 = xOfColumn(errorLine_, from);
    int x2 = xOfColumn(errorLine_, to);
    // A mark after the end of the text, where something is missing, is as wide as a letter.
    const int least = QFontMetrics(font()).averageCharWidth();
    if (x2 - x1 < least) {
        x1 -= (least - (x2 - x1)) / 2;
        x2 = x1 + least;
    }
    errorMark_ = {errorLine_, std::max(0, x1), x2};
}

int ProgramListing::numberWidth() const {
    return numberWidth_;
}

// The gap beside the numbers counts as part of them, which makes them easier to hit. Anything else
// gives 0.
int ProgramListing::lineNumberAt(const QPoint& pos) const {
    if (pos.x() < 0 || pos.x() >= codeLeft() || lineHeight_ <= 0) {
        return 0;
    }
    const int line = (pos.y() + verticalScrollBar()->value() - 1) / lineHeight_ + 1;
    return line >= 1 && line <= lineCount() ? line : 0;
}

void ProgramListing::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) {
        // A click on a number ends here; clicks elsewhere go on to the base class.
        if (const int line = lineNumberAt(event->position().toPoint()); line > 0) {
            emit lineNumberClicked(line);
            event->accept();
            return;
        }
    }
    QAbstractScrollArea::mousePressEvent(event);
}

// The bevel's pixel, the numbers and the gap: 1 + 30 + 15 = 46 while the line count has at most
// two digits.
int ProgramListing::codeLeft() const {
    return 1 + numberWidth_ + kGap;
}

int ProgramListing::contentWidth() const {
    // The answer beside its line, when it reaches further than the longest line.
    const int answer = answerEnd() + horizontalScrollBar()->value() + 2;
    return std::max({viewport()->width(), codeLeft() + widest_ + kRoomRight + 1, answer});
}

int ProgramListing::contentHeight() const {
    return std::max(viewport()->height(), 1 + lineCount() * lineHeight_ + kRoomBelow + 1);
}

int ProgramListing::xOfColumn(int line, int column) const {
    const Line& l = lines_[static_cast<size_t>(line - 1)];
    // A column below 1 is read as the first one.
    const Place at = PlaceOf(l.original, std::max(1, column));
    // Laid out as the line is drawn, so that kerning and shaping agree with the text.
    QTextLayout layout(l.shown, font());
    layout.beginLayout();
    const QTextLine textLine = layout.createLine();
    layout.endLayout();
    const qreal x = textLine.isValid() ? textLine.cursorToX(static_cast<int>(at.shown)) : 0.0;
    // Columns beyond the end have no letter to measure, so each counts as wide as a space.
    return qRound(x) + at.past * QFontMetrics(font()).horizontalAdvance(QLatin1Char(' '));
}

void ProgramListing::paintEvent(QPaintEvent* event) {
    QPainter p(viewport());
    const QRect area = event->rect();
    p.fillRect(area, Qt::white);
    const int v = verticalScrollBar()->value();
    const int h = horizontalScrollBar()->value();
    const int right = contentWidth() - 1 - h; // the panel's right edge
    const int bottom = contentHeight() - 1 - v;
    const int left = codeLeft();
    const int n = lineCount();
    // Only the lines touched by the exposed area are drawn. The bounds 1 and n also keep the
    // indexes into lines_ valid when the area reaches above or below the text.
    const int first = std::max(1, (area.top() + v - 1) / lineHeight_ + 1);
    const int last = std::min(n, (area.bottom() + v - 1) / lineHeight_ + 1);
    auto topOf = [&](int line) { return 1 + (line - 1) * lineHeight_ - v; };

    // Backgrounds and numbers, which stay put when the code scrolls across.
    p.setFont(font());
    p.setPen(kNumberText);
    const QFontMetrics fm(font());
    for (int k = first; k <= last; ++k) {
        const int top = topOf(k);
        // On a line that is both current and wrong, the error's background wins.
        if (k == errorLine_) {
            p.fillRect(QRect(left, top, right - left, lineHeight_), kErrorBackground);
        } else if (k == current_) {
            p.fillRect(QRect(left, top, right - left, lineHeight_), kCurrentBackground);
        }
        const QString number = QString::number(k);
        // Numbers are aligned on the right: each starts its own width before the column's end.
        p.drawText(QPoint(1 + numberWidth_ - fm.horizontalAdvance(number), top + baseline_),
                   number);
    }

    // The code, its underline and the error's mark, clipped to the code's column.
    p.setClipRect(QRect(left, 0, std::max(0, right - left), viewport()->height()) & area);
    for (int k = first; k <= last; ++k) {
        const Line& line = lines_[static_cast<size_t>(k - 1)];
        if (line.shown.isEmpty()) {
            continue;
        }
        // Layouts are built when a line is first drawn, so lines that are not scrolled into view
        // cost nothing. The flag is cleared in measure.
        if (!line.prepared) {
            line.laidOut.setText(line.shown);
            line.laidOut.setTextFormat(Qt::PlainText);
            line.laidOut.setPerformanceHint(QStaticText::AggressiveCaching);
            line.laidOut.prepare(QTransform(), font());
            line.prepared = true;
        }
        p.setPen(lineTextColor(k));
        p.drawStaticText(QPoint(left - h, topOf(k) + ascentOffset_), line.laidOut);
    }
    for (const Span& s : underline_) {
        if (s.line >= first && s.line <= last) {
            // Two pixels, just under the letters that sit on the baseline.
            p.fillRect(QRect(left - h + s.x1, topOf(s.line) + baseline_ + 2, s.x2 - s.x1, 2),
                       kUnderline);
        }
    }
    if (errorMark_.line >= first && errorMark_.line <= last) {
        // A wave under the place, as spelling checkers mark a word.
        // Its middle two and a half pixels below the baseline, so that it stays inside the line.
        const qreal y = topOf(errorMark_.line) + baseline_ + 2.5;
        const qreal x1 = left - h + errorMark_.x1;
        const qreal x2 = left - h + errorMark_.x2;
        constexpr qreal kHalfWave = 3;
        constexpr qreal kDepth = 1.5;
        QPainterPath wave;
        wave.moveTo(x1, y + kDepth);
        bool up = true;
        // Each step goes half a wave across and the full depth up or down. From 0 to 8 the stops
        // are 3, 6 and 8, and the last stretch rises 2 * 1.5 * 2 / 3 = 2 instead of 3.
        for (qreal x = x1 + kHalfWave; x < x2 + kHalfWave; x += kHalfWave, up = !up) {
            // The last stretch is cut short at the end, on the same slope.
            const qreal to = std::min(x, x2);
            const qreal rise = 2 * kDepth * (to - (x - kHalfWave)) / kHalfWave;
            wave.lineTo(to, up ? y + kDepth - rise : y - kDepth + rise);
        }
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(kErrorMark, 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(Qt::NoBrush);
        p.drawPath(wave);
        // The rectangles that follow are pixel strips and need no smoothing.
        p.setRenderHint(QPainter::Antialiasing, false);
    }
    if (answerLine_ >= first && answerLine_ <= last) {
        // On the colour a value read has in the memory: the condition read it.
        const QRect r = answerRect();
        p.fillRect(r, MarkColour(ValueMark::Read));
        p.setPen(Qt::black);
        p.setFont(answerFont());
        p.drawText(r, Qt::AlignCenter, answerText_);
        p.setFont(font());
    }
    // The bevel runs outside the code's column, where the clip would cut it off.
    p.setClipping(false);

    // The panel's bevel as the sample has it: light above and on the left, dark below and on the
    // right.
    const QColor light = palette().color(QPalette::Light);
    const QColor dark = palette().color(QPalette::Dark);
    p.fillRect(QRect(0, -v, right + 1, 1), light);
    // The left edge stays put like the numbers, while the right edge, which has h taken off, moves
    // with the code.
    p.fillRect(QRect(0, -v, 1, bottom + v + 1), light);
    p.fillRect(QRect(0, bottom, right + 1, 1), dark);
    p.fillRect(QRect(right, -v, 1, bottom + v + 1), dark);

    if (focusFrame_ && hasFocus()) {
        QStyleOptionFocusRect option;
        option.initFrom(this);
        option.rect = viewport()->rect().adjusted(1, 1, -1, -1);
        option.backgroundColor = Qt::white;
        style()->drawPrimitive(QStyle::PE_FrameFocusRect, &option, &p, this);
    }
}

void ProgramListing::resizeEvent(QResizeEvent* event) {
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

// The order matters: measure gives the scroll bars their sizes, and the spans are in pixels of the
// old font until they are worked out again.
void ProgramListing::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) {
        measure();
        updateScrollBars();
        updateUnderline();
        updateErrorMark();
        viewport()->update();
    }
    QAbstractScrollArea::changeEvent(event);
}

void ProgramListing::focusInEvent(QFocusEvent* event) {
    // The frame shows where the keys go when the user came by the keyboard; a click shows the
    // place already. Coming back to the window, or from a menu, keeps what there was.
    switch (event->reason()) {
    case Qt::TabFocusReason:
    case Qt::BacktabFocusReason:
        focusFrame_ = true;
        break;
    case Qt::ActiveWindowFocusReason:
    case Qt::PopupFocusReason:
        break;
    default:
        focusFrame_ = false;
        break;
    }
    viewport()->update();
    QAbstractScrollArea::focusInEvent(event);
    // Announces the current line as the focused one, since the keyboard focus belongs to the
    // listing as a whole. Without a current line this does nothing.
    notifyLineState(current_, true);
}

void ProgramListing::focusOutEvent(QFocusEvent* event) {
    // Leaving for another window or a menu keeps the frame's flag, so that coming back finds it as
    // it was.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason) {
        focusFrame_ = false;
    }
    viewport()->update();
    QAbstractScrollArea::focusOutEvent(event);
}

void ProgramListing::keyPressEvent(QKeyEvent* event) {
    // Keys of the numeric pad carry an extra modifier, which is taken off so that its Home and End
    // work too. With Shift or Alt held, the keys go on to the base class.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if ((event->key() == Qt::Key_Home || event->key() == Qt::Key_End) &&
        (mods == Qt::NoModifier || mods == Qt::ControlModifier)) {
        verticalScrollBar()->triggerAction(event->key() == Qt::Key_Home
                                               ? QAbstractSlider::SliderToMinimum
                                               : QAbstractSlider::SliderToMaximum);
        return;
    }
    QAbstractScrollArea::keyPressEvent(event);
}

void ProgramListing::scrollContentsBy(int, int) {
    // Repaints the whole view instead of shifting its pixels, because numbers and the left edge
    // must stay in place when the code moves across.
    viewport()->update();
}

void ProgramListing::notifyLineState(int line, bool focus) {
    if (!QAccessible::isActive() || line < 1 || line > lineCount()) {
        return;
    }
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(this);
    QAccessibleInterface* item = list ? list->child(line - 1) : nullptr;
    if (!item) {
        return;
    }
    QAccessible::State changed;
    // These flags say which states may have changed, not their new values; the listener reads
    // those from the line's state().
    changed.selected = true;
    changed.focused = true;
    QAccessibleStateChangeEvent state(item, changed);
    QAccessible::updateAccessibility(&state);
    // A separate focus event follows for the line that becomes current, but only while the listing
    // really has the keyboard focus.
    if (focus && hasFocus()) {
        QAccessibleEvent event(item, QAccessible::Focus);
        QAccessible::updateAccessibility(&event);
    }
}

namespace {

// One line of a listing; it holds no object of its own, so it lives as long as the listing's
// interface does.
class AccessibleLine : public QAccessibleInterface {
public:
    AccessibleLine(ProgramListing* listing, int line) : listing_(listing), line_(line) {}

    ProgramListing* listing() const { return listing_; }
    int line() const { return line_; }

    // A line object outlives a change of text: it turns invalid when the text gets shorter than
    // its number, and valid again when the text grows back.
    bool isValid() const override { return listing_ && line_ <= listing_->lineCount(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override {
        return listing_ ? listing_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(listing_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }

    QString text(QAccessible::Text t) const override {
        if (t != QAccessible::Name || !isValid()) {
            return QString();
        }
        QString name =
            QStringLiteral("Строка %1: %2").arg(line_).arg(listing_->lineText(line_).trimmed());
        if (listing_->errorLine() == line_) {
            name += QStringLiteral(", ошибка");
        }
        return name;
    }
    void setText(QAccessible::Text, const QString&) override {}

    QRect rect() const override {
        if (!isValid()) {
            return QRect();
        }
        // The whole row as far as it shows, its number included.
        QRect r = listing_->lineRect(line_);
        // lineRect starts at the code and may run past the view, so the left side is drawn out
        // over the number and the right side cut at the view.
        r.setLeft(0);
        r.setRight(std::min(r.right(), listing_->viewport()->width() - 1));
        return QRect(listing_->viewport()->mapToGlobal(r.topLeft()), r.size());
    }
    QAccessible::Role role() const override { return QAccessible::ListItem; }
    QAccessible::State state() const override {
        QAccessible::State s;
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        s.readOnly = true;
        s.selectable = true;
        if (listing_->currentLine() == line_) {
            s.selected = true;
            s.focused = listing_->hasFocus();
            s.active = true;
        }
        // Both rectangles are in the viewport's coordinates, so a line scrolled away no longer
        // meets the view.
        if (!listing_->viewport()->rect().intersects(listing_->lineRect(line_))) {
            s.offscreen = true;
        }
        s.invisible = !listing_->isVisible();
        return s;
    }

private:
    // Becomes null by itself when the listing is destroyed, which isValid and window check for.
    QPointer<ProgramListing> listing_;
    int line_;
};

class AccessibleListing : public QAccessibleWidget {
public:
    explicit AccessibleListing(ProgramListing* listing)
        : QAccessibleWidget(listing, QAccessible::List) {}
    ~AccessibleListing() override {
        // The lines have no QObject whose end would remove them, so their registrations are ended
        // here.
        for (const auto& [line, id] : lines_) {
            QAccessible::deleteAccessibleInterface(id);
        }
    }

    ProgramListing* listing() const { return static_cast<ProgramListing*>(widget()); }

    QString text(QAccessible::Text t) const override {
        QString s = QAccessibleWidget::text(t);
        if (t == QAccessible::Name && s.isEmpty()) {
            s = QStringLiteral("Текст программы");
        }
        return s;
    }
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        return s;
    }

    int childCount() const override { return listing()->lineCount(); }
    QAccessibleInterface* child(int index) const override {
        if (index < 0 || index >= childCount()) {
            return nullptr;
        }
        auto it = lines_.find(index);
        if (it == lines_.end()) {
            auto* line = new AccessibleLine(listing(), index + 1);
            it = lines_.emplace(index, QAccessible::registerAccessibleInterface(line)).first;
        }
        return QAccessible::accessibleInterface(it->second);
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        // An interface of another kind makes the cast null, and a line of another listing fails
        // the comparison; both give -1.
        const auto* line = dynamic_cast<const AccessibleLine*>(child);
        return line && line->listing() == listing() && line->line() <= childCount()
                   ? line->line() - 1
                   : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override {
        const QWidget* view = listing()->viewport();
        const QPoint at = view->mapFromGlobal(QPoint(x, y));
        if (!view->rect().contains(at)) {
            return nullptr;
        }
        // The first line's top already has scrolling taken off. With it at 1 and lines of 29, y =
        // 59 gives 58 / 29 + 1 = 3. The bevel above the first line belongs to no child.
        const int first = listing()->lineRect(1).top();
        const int line = at.y() >= first ? (at.y() - first) / listing()->lineHeight() + 1 : 0;
        return line >= 1 && line <= childCount() ? child(line - 1) : nullptr;
    }
    QAccessibleInterface* focusChild() const override {
        const int current = listing()->currentLine();
        return listing()->hasFocus() && current > 0 ? child(current - 1) : nullptr;
    }

private:
    // Mutable because child() is const in Qt's interface but fills this on demand. The key is the
    // index from 0.
    mutable std::unordered_map<int, QAccessible::Id> lines_;
};

// Qt offers each factory the class name of an object; a null answer leaves the object to the
// others.
QAccessibleInterface* Factory(const QString& className, QObject* object) {
    if (className == QLatin1String("ProgramListing")) {
        return new AccessibleListing(static_cast<ProgramListing*>(object));
    }
    return nullptr;
}

} // namespace

QFont ListingFont() {
    QFont f(QStringLiteral("Tahoma"));
    f.setStyleHint(QFont::SansSerif);
    // Set in pixels, not points, as the column, gap and margins around the text are in pixels too.
    f.setPixelSize(24);
    f.setBold(true);
    return f;
}

void InstallProgramListingAccessibility() {
    // The constructor calls this for each listing, and the flag keeps the factory from being
    // installed twice.
    static bool installed = false;
    if (!installed) {
        QAccessible::installFactory(Factory);
        installed = true;
    }
}
