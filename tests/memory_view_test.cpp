// The memory view of an opened program, on the offscreen platform: how it lays out variables in
// the room the window gives it, how it scrolls, what it paints and what assistive technology
// learns from it. Also run at scale factors 1.5 and 2.
#include "accessible_widgets.h"
#include "appearance.h"
#include "memory_view.h"
#include "text_label.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QHelpEvent>
#include <QImage>
#include <QPaintEvent>
#include <QScrollBar>
#include <QTest>
#include <QToolTip>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <memory>
#include <tuple>

namespace {

using Mark = MemoryView::Mark;
using Variable = MemoryView::Variable;

// The room the sample's memory view has in the window.
const QSize kRoom(516, 290);
const QColor kRead(255, 194, 128);
const QColor kWritten(255, 255, 0);
const QColor kValue(128, 0, 0);

Variable Scalar(const char* name) {
    Variable v;
    v.name = QString::fromUtf8(name);
    return v;
}
Variable Array(const char* name, int low, int high) {
    Variable v = Scalar(name);
    v.dimensions = 1;
    v.low[0] = low;
    v.high[0] = high;
    return v;
}
Variable Grid(const char* name, int rowLow, int rowHigh, int colLow, int colHigh) {
    Variable v = Scalar(name);
    v.dimensions = 2;
    v.low[0] = rowLow;
    v.high[0] = rowHigh;
    v.low[1] = colLow;
    v.high[1] = colHigh;
    return v;
}
// A record (elements 0), or an array of records with its own bounds: a row of the fields, or
// a table of them, as the window lays records out.
Variable Record(const char* name, const QStringList& fields, QList<int> bounds = {}) {
    Variable v = Scalar(name);
    v.fields = fields;
    v.elementDims = int(bounds.size()) / 2;
    int elements = 1;
    for (int d = 0; d < v.elementDims; ++d) {
        v.elementLow[d] = bounds[2 * d];
        v.elementHigh[d] = bounds[2 * d + 1];
        elements *= v.elementHigh[d] - v.elementLow[d] + 1;
    }
    v.dimensions = v.elementDims == 0 ? 1 : 2;
    v.high[0] = v.elementDims == 0 ? int(fields.size()) - 1 : elements - 1;
    v.high[1] = int(fields.size()) - 1;
    return v;
}
int Cells(const Variable& v) {
    int n = 1;
    for (int d = 0; d < v.dimensions; ++d) {
        n *= v.high[d] - v.low[d] + 1;
    }
    return n;
}
QList<Variable> SixScalars() {
    return {Scalar("i"), Scalar("j"), Scalar("t"), Scalar("max"), Scalar("min"), Scalar("sum")};
}

// The cell of name[i, j] (or name[i], or the scalar name) in a memory laid out by Open.
int CellOf(const QList<Variable>& vars, const char* name, int i = 0, int j = 0) {
    for (const Variable& v : vars) {
        if (v.name == QString::fromUtf8(name)) {
            switch (v.dimensions) {
            case 0:
                return v.firstCell;
            case 1:
                return v.firstCell + i - v.low[0];
            default:
                return v.firstCell + (i - v.low[0]) * (v.high[1] - v.low[1] + 1) + j - v.low[1];
            }
        }
    }
    return -1;
}

// What the viewport shows, in device pixels, and a way to read it at logical points.
struct Shot {
    QImage image;
    qreal ratio;

    explicit Shot(QWidget* w) {
        const QPixmap p = w->grab();
        image = p.toImage();
        ratio = p.devicePixelRatio();
    }
    QColor at(QPoint logical) const {
        return image.pixelColor(int(logical.x() * ratio), int(logical.y() * ratio));
    }
    // The device pixels wholly inside a logical rectangle, and those it touches at all.
    QRect device(const QRect& r) const {
        return QRect(
            QPoint(qCeil(r.left() * ratio), qCeil(r.top() * ratio)),
            QPoint(qFloor((r.right() + 1) * ratio) - 1, qFloor((r.bottom() + 1) * ratio) - 1));
    }
    QRect touched(const QRect& r) const {
        return QRect(
            QPoint(qFloor(r.left() * ratio), qFloor(r.top() * ratio)),
            QPoint(qCeil((r.right() + 1) * ratio) - 1, qCeil((r.bottom() + 1) * ratio) - 1));
    }
    int count(const QRect& logical, const QColor& c) const { return countIn(device(logical), c); }
    int countIn(const QRect& pixels, const QColor& c) const {
        const QRect d = pixels.intersected(image.rect());
        int n = 0;
        for (int y = d.top(); y <= d.bottom(); ++y) {
            for (int x = d.left(); x <= d.right(); ++x) {
                n += image.pixelColor(x, y) == c;
            }
        }
        return n;
    }
    // Pixels of a reddish hue: the values' maroon and its antialiased edges.
    int reddish(const QRect& logical) const {
        const QRect d = device(logical).intersected(image.rect());
        int n = 0;
        for (int y = d.top(); y <= d.bottom(); ++y) {
            for (int x = d.left(); x <= d.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                n += c.red() > c.green() + 40 && c.red() > c.blue() + 40 && c.green() < 200;
            }
        }
        return n;
    }
};

// The regions a widget is asked to paint.
class PaintSpy : public QObject {
public:
    explicit PaintSpy(QWidget* w) { w->installEventFilter(this); }
    QRegion painted;

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            painted += static_cast<QPaintEvent*>(event)->region();
        }
        return false;
    }
};

QString Describe(const QRect& r) {
    return QStringLiteral("(%1, %2 %3x%4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// What the platform's accessibility bridge is given: each event's type and child.
QList<std::pair<QAccessible::Event, int>> sent;
void Record(QAccessibleEvent* event) {
    if (qobject_cast<MemoryView*>(event->object())) {
        sent.append({event->type(), event->child()});
    }
}

} // namespace

Q_DECLARE_METATYPE(MemoryView::Variable)

class MemoryViewTest : public QObject {
    Q_OBJECT

    std::unique_ptr<MemoryView> view_;
    QList<Variable> vars_;

    void open(QList<Variable> vars, QSize size = kRoom) {
        int cells = 0;
        for (Variable& v : vars) {
            v.firstCell = cells;
            cells += Cells(v);
        }
        vars_ = vars;
        view_ = std::make_unique<MemoryView>(nullptr, QStringLiteral("memory"));
        view_->resize(size);
        view_->setVariables(vars, cells);
        view_->show();
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
    }
    int cell(const char* name, int i = 0, int j = 0) const { return CellOf(vars_, name, i, j); }
    QRect viewRect() const { return view_->viewport()->rect(); }
    // The labels painted with a given text.
    QList<MemoryView::Label> labelled(const QString& text) const {
        QList<MemoryView::Label> found;
        for (const MemoryView::Label& l : view_->labels()) {
            if (l.text == text) {
                found << l;
            }
        }
        return found;
    }

    // A grid cell's column index painted over it and its row index beside it.
    bool hasIndices(int i, int j, const QRect& box) const {
        bool column = false, row = false;
        for (const MemoryView::Label& l : view_->labels()) {
            column = column || (l.text == QString::number(j) && l.rect.bottom() < box.top() &&
                                qAbs(l.rect.center().x() - box.center().x()) <= 1);
            row = row || (l.text == QString::number(i) && l.rect.right() < box.left() &&
                          l.rect.top() >= box.top() && l.rect.bottom() <= box.bottom());
        }
        return column && row;
    }

    // Every cell and caption in view and whole, none over another. Neighbouring cells share
    // their one-pixel border, so only their insides must not meet.
    void checkTidy() {
        const QRect room = viewRect();
        QList<QRect> insides;
        for (int k = 0; k < view_->cellCount(); ++k) {
            const QRect r = view_->cellRect(k);
            QVERIFY2(room.contains(r), qPrintable(QStringLiteral("cell %1 at %2 is out of view")
                                                      .arg(view_->cellName(k), Describe(r))));
            insides << r.adjusted(1, 1, -1, -1);
        }
        for (int a = 0; a < insides.size(); ++a) {
            for (int b = a + 1; b < insides.size(); ++b) {
                QVERIFY2(!insides[a].intersects(insides[b]),
                         qPrintable(view_->cellName(a) + " overlaps " + view_->cellName(b)));
            }
        }
        const QList<MemoryView::Label> labels = view_->labels();
        for (int a = 0; a < labels.size(); ++a) {
            const MemoryView::Label& l = labels[a];
            const QFontMetrics fm(l.font);
            const QString what = QStringLiteral("«%1» at %2").arg(l.text, Describe(l.rect));
            QVERIFY2(room.contains(l.rect), qPrintable(what + " is out of view"));
            // Read from the back of a room: no name or index below 14 pixels.
            QVERIFY2(l.font.pixelSize() >= 14, qPrintable(what + " is too small"));
            QVERIFY2(fm.horizontalAdvance(l.text) <= l.rect.width() &&
                         fm.height() <= l.rect.height(),
                     qPrintable(what + " is cut"));
            for (const QRect& inside : insides) {
                QVERIFY2(!l.rect.intersects(inside), qPrintable(what + " lies over a cell"));
            }
            for (int b = a + 1; b < labels.size(); ++b) {
                QVERIFY2(!l.rect.intersects(labels[b].rect),
                         qPrintable(what + " overlaps «" + labels[b].text + "»"));
                // Indices side by side do not run together.
                if (labels[b].rect.top() == l.rect.top() && labels[b].font == l.font) {
                    const int gap =
                        qAbs(labels[b].rect.center().x() - l.rect.center().x()) -
                        (fm.horizontalAdvance(l.text) + fm.horizontalAdvance(labels[b].text) + 1) /
                            2;
                    QVERIFY2(gap >= 4, qPrintable(what + " runs into «" + labels[b].text + "»"));
                }
            }
        }
    }

private slots:
    void initTestCase() {
        ChooseStyle();
        EnsureFaces();
        InstallAccessibleWidgets();
        InstallMemoryViewAccessibility();
    }
    void cleanup() { view_.reset(); }

    void fitsTheSampleRoom_data() {
        QTest::addColumn<QList<Variable>>("vars");
        QTest::addColumn<QString>("arrays"); // the names of its arrays
        QTest::newRow("six scalars and a 10 x 10 grid")
            << (SixScalars() << Grid("A", 1, 10, 1, 10)) << QStringLiteral("A:");
        QTest::newRow("six scalars and two rows of 20")
            << (SixScalars() << Array("A", 1, 20) << Array("B", -5, 14)) << QStringLiteral("A: B:");
        QTest::newRow("the sample")
            << QList<Variable>{Scalar("i"), Scalar("j"), Scalar("t"), Grid("A", 1, 3, 1, 5)}
            << QStringLiteral("A:");
        QTest::newRow("mixed bounds") << QList<Variable>{Scalar("n"), Array("B", -5, 5),
                                                         Grid("M", 0, 3, 0, 3), Array("C", 0, 9)}
                                      << QStringLiteral("B: M: C:");
    }
    void fitsTheSampleRoom() {
        QFETCH(QList<Variable>, vars);
        QFETCH(QString, arrays);
        open(vars);
        QVERIFY(!view_->needsScrolling());
        QVERIFY(!view_->horizontalScrollBar()->isVisible());
        QVERIFY(!view_->verticalScrollBar()->isVisible());
        QCOMPARE(view_->viewport()->size(), kRoom);
        QVERIFY2(view_->digitHeight() >= 14, qPrintable(QString::number(view_->digitHeight())));
        QFont face(QStringLiteral("Tahoma"));
        face.setPixelSize(view_->cellFontSize());
        face.setBold(true);
        QVERIFY(QFontMetrics(face).tightBoundingRect(QStringLiteral("0")).height() >= 14);
        checkTidy();
        // Every array's name is shown; the scalars stand in a column right of all arrays, or
        // in a row above them.
        for (const QString& name : arrays.split(QLatin1Char(' '))) {
            QCOMPARE(labelled(name).size(), 1);
        }
        int arraysRight = 0, arraysTop = INT_MAX, scalarsLeft = INT_MAX, scalarsBottom = 0;
        for (const Variable& v : vars_) {
            for (int k = v.firstCell; k < v.firstCell + Cells(v); ++k) {
                const QRect r = view_->cellRect(k);
                if (v.dimensions == 0) {
                    scalarsLeft = qMin(scalarsLeft, r.left());
                    scalarsBottom = qMax(scalarsBottom, r.bottom());
                    QCOMPARE(labelled(v.name + QLatin1Char(':')).size(), 1);
                } else {
                    arraysRight = qMax(arraysRight, r.right());
                    arraysTop = qMin(arraysTop, r.top());
                }
            }
        }
        QVERIFY(scalarsLeft > arraysRight || scalarsBottom < arraysTop);
    }

    // Memories of every kind of value, each filled with the values it holds at its widest: every
    // value shows whole inside its cell, a one-dimensional array is one row or rows of 10 or 5,
    // and where the view does not scroll the digits are readable and nothing overlaps.
    void everyValueWhole_data() {
        QTest::addColumn<QList<Variable>>("vars");
        QTest::addColumn<QStringList>("values"); // of every cell, in order
        auto ints = [](int n, qint64 first, qint64 step) {
            QStringList v;
            for (int k = 0; k < n; ++k) {
                v << QString::number(first + k * step);
            }
            return v;
        };
        QTest::newRow("ten-digit integers")
            << QList<Variable>{Array("a", 1, 6), Scalar("x"), Scalar("y"), Scalar("i")}
            << (ints(6, 1234567890, 111111111)
                << QStringLiteral("2147483647") << QStringLiteral("-2147483648")
                << QStringLiteral("6"));
        // int64's widest values, 20 characters each, and a cardinal's.
        QTest::newRow("64-bit integers")
            << QList<Variable>{Array("big", 1, 4), Scalar("a"), Scalar("c")}
            << QStringList{"-9223372036854775808", "9223372036854775807",
                           "1000000014000000049",  "-1",
                           "-9223372036854775808", "4294967295"};
        QTest::newRow("negatives")
            << QList<Variable>{Array("a", 1, 6), Scalar("x"), Scalar("i")}
            << (ints(6, -12345, -12345) << QStringLiteral("-1") << QStringLiteral("-100000"));
        QTest::newRow("reals") << QList<Variable>{Scalar("r"), Scalar("s"), Array("b", 1, 4)}
                               << QStringList{"0.1667",    "-2.5E-05", "123456.8",
                                              "1.235E+12", "-0.001",   "3.0"};
        QTest::newRow("booleans")
            << QList<Variable>{Array("ok", 0, 7), Scalar("found")}
            << (QStringList{"TRUE", "FALSE", "FALSE", "TRUE", "FALSE", "TRUE", "TRUE", "FALSE"}
                << QStringLiteral("FALSE"));
        QTest::newRow("8 cells") << QList<Variable>{Array("a", 1, 8), Scalar("i"), Scalar("j"),
                                                    Scalar("t")}
                                 << (ints(8, 49, -7) << ints(3, 1, 1));
        QTest::newRow("20 cells") << QList<Variable>{Array("a", 1, 20), Scalar("i")}
                                  << (ints(20, -50, 7) << QStringLiteral("20"));
        QTest::newRow("100 cells")
            << QList<Variable>{Array("prime", 1, 100), Scalar("i"), Scalar("k")}
            << (ints(100, 1, 1) << QStringLiteral("100") << QStringLiteral("10"));
        QTest::newRow("10 x 10 and scalars") << (SixScalars() << Grid("A", 1, 10, 1, 10))
                                             << (ints(6, -999, 333) << ints(100, -50, 1));
    }
    void everyValueWhole() {
        QFETCH(QList<Variable>, vars);
        QFETCH(QStringList, values);
        open(vars);
        QCOMPARE(values.size(), view_->cellCount());
        QList<QStringList> widest;
        for (const Variable& v : vars_) {
            widest << values.mid(v.firstCell, Cells(v));
        }
        view_->setWidest(widest);
        view_->setCells(values, QList<Mark>(values.size(), Mark::Idle));
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        QVERIFY(view_->allShownWhole());
        QFont face(QStringLiteral("Tahoma"));
        face.setPixelSize(view_->cellFontSize());
        face.setBold(true);
        const QFontMetrics fm(face);
        const Shot shot(view_->viewport());
        for (int k = 0; k < values.size(); ++k) {
            const QRect box = view_->cellRect(k);
            QCOMPARE(view_->cellText(k), values[k]);
            QVERIFY2(fm.horizontalAdvance(values[k]) <= box.width() - 4,
                     qPrintable(view_->cellName(k) + " " + Describe(box)));
            // (Where the view scrolls, the arrays may pass under the scalars' column.)
            if (!view_->needsScrolling()) {
                // Painted inside, clear of its borders, and not shortened.
                QVERIFY2(shot.reddish(box.adjusted(2, 2, -2, -2)) > 5, qPrintable(values[k]));
                for (const QRect& edge : {QRect(box.left(), box.top(), 2, box.height()),
                                          QRect(box.right() - 1, box.top(), 2, box.height())}) {
                    QVERIFY2(shot.reddish(edge) == 0,
                             qPrintable(view_->cellName(k) + " " + Describe(box) + " font " +
                                        QString::number(view_->cellFontSize())));
                }
            }
        }
        if (!view_->needsScrolling()) {
            QVERIFY2(view_->digitHeight() >= 14, qPrintable(QString::number(view_->digitHeight())));
            checkTidy();
        }
        // A one-dimensional array: one row, or full rows of 10 or 5.
        for (const Variable& v : vars_) {
            if (v.dimensions != 1) {
                continue;
            }
            const int n = Cells(v);
            int cols = 1;
            while (cols < n && view_->cellRect(v.firstCell + cols).top() ==
                                   view_->cellRect(v.firstCell).top()) {
                ++cols;
            }
            QVERIFY2(cols == n || cols == 10 || cols == 5, qPrintable(QString::number(cols)));
            for (int k = 1; k < n; ++k) {
                const QRect r = view_->cellRect(v.firstCell + k);
                const QRect before = view_->cellRect(v.firstCell + k - 1);
                QCOMPARE(r.top() == before.top(), k % cols != 0);
            }
            // Each wrapped row's first index also at its left, level with its values.
            if (cols < n) {
                for (int k = 0; k < n; k += cols) {
                    const QRect first = view_->cellRect(v.firstCell + k);
                    if (!viewRect().contains(first)) {
                        continue;
                    }
                    const QString index = QString::number(v.low[0] + k);
                    bool beside = false;
                    for (const MemoryView::Label& l : labelled(index)) {
                        beside = beside ||
                                 (l.rect.right() < first.left() && l.rect.top() >= first.top() &&
                                  l.rect.bottom() <= first.bottom());
                    }
                    QVERIFY2(beside, qPrintable(index));
                }
            }
            // Bubble sort's eight numbers of two digits beside three scalars: one row.
            if (QByteArray(QTest::currentDataTag()) == "8 cells") {
                QCOMPARE(cols, n);
            }
        }
    }

    void fewValuesGetTheSampleSize() {
        // The sample's panels are 60 x 57 with 40-pixel values; with little to show the view
        // uses that size, and cells of the same height.
        open({Scalar("x"), Scalar("y"), Scalar("counter")});
        QCOMPARE(view_->cellFontSize(), 40);
        QVERIFY(view_->cellRect(0).width() >= 60);
        QVERIFY(qAbs(view_->cellRect(0).height() - 57) <= 3);
        checkTidy();
        // Scalars alone flow in rows, names before boxes, as the sample's I and J stand.
        QCOMPARE(view_->cellRect(1).top(), view_->cellRect(0).top());
        QVERIFY(labelled("y:").first().rect.right() < view_->cellRect(1).left());
        QVERIFY(labelled("y:").first().rect.left() > view_->cellRect(0).right());
    }

    void crispAtEveryScale() {
        // Each edge of a cell covers at least one whole device pixel in the line's colour, at
        // whatever scale the test runs; the inside has the idle colour and the value.
        open(SixScalars() << Grid("A", 1, 10, 1, 10));
        view_->setCell(cell("A", 4, 4), QStringLiteral("88"), Mark::Idle);
        const Shot shot(view_->viewport());
        const QColor line = view_->palette().color(QPalette::WindowText);
        for (int k : {cell("A", 1, 1), cell("A", 4, 4), cell("A", 10, 10), cell("sum")}) {
            const QRect r = view_->cellRect(k);
            for (const QRect& edge : {QRect(r.left(), r.top() + 3, 1, r.height() - 6),
                                      QRect(r.right(), r.top() + 3, 1, r.height() - 6),
                                      QRect(r.left() + 3, r.top(), r.width() - 6, 1),
                                      QRect(r.left() + 3, r.bottom(), r.width() - 6, 1)}) {
                // One whole row or column of device pixels along the edge.
                const QRect d = shot.touched(edge);
                QVERIFY2(shot.countIn(d, line) >= qMax(d.width(), d.height()),
                         qPrintable(view_->cellName(k) + " edge " + Describe(edge)));
            }
            QCOMPARE(shot.at(r.topLeft() + QPoint(2, 2)),
                     view_->palette().color(QPalette::ToolTipBase));
            QVERIFY(shot.reddish(r.adjusted(2, 2, -2, -2)) > 10);
        }
    }

    void marksColourTheCells() {
        open({Scalar("x"), Array("B", 0, 2)});
        // A change repaints its own cell and nothing else.
        PaintSpy spy(view_->viewport());
        QTest::qWait(50);
        spy.painted = QRegion();
        view_->setCell(cell("B", 1), QStringLiteral("5"), Mark::Idle);
        QTRY_VERIFY(!spy.painted.isEmpty());
        QTest::qWait(20);
        QCOMPARE(spy.painted.boundingRect(), view_->cellRect(cell("B", 1)));

        view_->setCell(cell("B", 0), QStringLiteral("1"), Mark::Read);
        view_->setCell(cell("B", 1), QStringLiteral("2"), Mark::Written);
        view_->setCell(cell("x"), QStringLiteral("3"), Mark::Written);
        view_->setCell(cell("x"), QStringLiteral("3"), Mark::Idle);
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        const Shot shot(view_->viewport());
        auto inside = [&](int k) { return shot.at(view_->cellRect(k).topLeft() + QPoint(2, 2)); };
        const QColor idle = view_->palette().color(QPalette::ToolTipBase);
        QCOMPARE(inside(cell("B", 0)), kRead);
        QCOMPARE(inside(cell("B", 1)), kWritten);
        QCOMPARE(inside(cell("B", 2)), idle);
        QCOMPARE(inside(cell("x")), idle);
        QCOMPARE(view_->cellText(cell("x")), QStringLiteral("3"));
    }

    void boundsGiveTheIndices_data() {
        QTest::addColumn<Variable>("array");
        QTest::addColumn<QStringList>("columns"); // indices over the cells, left to right
        QTest::addColumn<QStringList>("rows");    // a grid's indices down its left side
        QTest::newRow("-5..5") << Array("B", -5, 5)
                               << QStringList{"-5", "-4", "-3", "-2", "-1", "0",
                                              "1",  "2",  "3",  "4",  "5"}
                               << QStringList();
        QTest::newRow("0..9") << Array("C", 0, 9)
                              << QStringList{"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"}
                              << QStringList();
        QTest::newRow("[-2..1, 0..3]") << Grid("M", -2, 1, 0, 3) << QStringList{"0", "1", "2", "3"}
                                       << QStringList{"-2", "-1", "0", "1"};
        // Indices wider than the values: the cells widen to take them.
        QTest::newRow("[1..10, 99992..99999]")
            << Grid("W", 1, 10, 99992, 99999)
            << QStringList{"99992", "99993", "99994", "99995", "99996", "99997", "99998", "99999"}
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8", "9", "10"};
        QTest::newRow("[1..3, 100..112]")
            << Grid("P", 1, 3, 100, 112)
            << QStringList{"100", "101", "102", "103", "104", "105", "106",
                           "107", "108", "109", "110", "111", "112"}
            << QStringList{"1", "2", "3"};
        QTest::newRow("[0..2, -10..-8]")
            << Grid("N", 0, 2, -10, -8) << QStringList{"-10", "-9", "-8"}
            << QStringList{"0", "1", "2"};
    }
    void boundsGiveTheIndices() {
        QFETCH(Variable, array);
        QFETCH(QStringList, columns);
        QFETCH(QStringList, rows);
        open({Scalar("x"), array});
        checkTidy();
        const QByteArray name = array.name.toUtf8();
        const int first = array.low[0];
        // Each column's index centred over the column's top cell, each row's left of the row.
        for (int c = 0; c < columns.size(); ++c) {
            const int k =
                array.dimensions == 1 ? cell(name, first + c) : cell(name, first, array.low[1] + c);
            const QRect box = view_->cellRect(k);
            const QList<MemoryView::Label> over = labelled(columns[c]);
            const bool found = std::any_of(over.begin(), over.end(), [&](const auto& l) {
                return l.rect.bottom() < box.top() && l.rect.bottom() >= box.top() - 3 &&
                       qAbs(l.rect.center().x() - box.center().x()) <= 1;
            });
            QVERIFY2(found, qPrintable("no index " + columns[c] + " over " + view_->cellName(k)));
        }
        for (int r = 0; r < rows.size(); ++r) {
            const QRect box = view_->cellRect(cell(name, first + r, array.low[1]));
            const QList<MemoryView::Label> beside = labelled(rows[r]);
            const bool found = std::any_of(beside.begin(), beside.end(), [&](const auto& l) {
                return l.rect.right() < box.left() && l.rect.top() >= box.top() &&
                       l.rect.bottom() <= box.bottom();
            });
            QVERIFY2(found, qPrintable("no index " + rows[r] + " beside row " + rows[r]));
        }
        // The names say the declared indices too.
        const int last = view_->cellCount() - 1;
        const QString lastIndex =
            array.dimensions == 1 ? columns.last() : rows.last() + ", " + columns.last();
        QCOMPARE(view_->cellName(last), array.name + "[" + lastIndex + "]: ?!");
    }

    void recordsAreTablesOfTheirFields_data() {
        QTest::addColumn<Variable>("record");
        QTest::addColumn<QStringList>("rows"); // the elements' indices down the left side
        QTest::addColumn<QString>("last");     // the last cell's name
        const QStringList fields{"mark", "avg", "marks[1]", "marks[2]", "ok"};
        QTest::newRow("a record") << Record("p", fields) << QStringList() << "p.ok: ?!";
        QTest::newRow("an array of records")
            << Record("a", fields, {1, 4}) << QStringList{"1", "2", "3", "4"} << "a[4].ok: ?!";
        QTest::newRow("a 2-D array of records")
            << Record("t", fields, {0, 1, -1, 0}) << QStringList{"0, -1", "0, 0", "1, -1", "1, 0"}
            << "t[1, 0].ok: ?!";
    }
    // Each field's name over its column, each element's indices left of its row, every cell
    // named as Pascal writes it.
    void recordsAreTablesOfTheirFields() {
        QFETCH(Variable, record);
        QFETCH(QStringList, rows);
        QFETCH(QString, last);
        open({Scalar("x"), record});
        checkTidy();
        const int first = vars_.last().firstCell;
        const int size = int(record.fields.size());
        for (int c = 0; c < size; ++c) {
            const QRect box = view_->cellRect(first + c);
            const QList<MemoryView::Label> over = labelled(record.fields[c]);
            QVERIFY2(std::any_of(over.begin(), over.end(),
                                 [&](const auto& l) {
                                     return l.rect.bottom() < box.top() &&
                                            l.rect.bottom() >= box.top() - 3 &&
                                            qAbs(l.rect.center().x() - box.center().x()) <= 1;
                                 }),
                     qPrintable("no field name over " + view_->cellName(first + c)));
        }
        for (int r = 0; r < rows.size(); ++r) {
            const QRect box = view_->cellRect(first + r * size);
            const QList<MemoryView::Label> beside = labelled(rows[r]);
            QVERIFY2(std::any_of(beside.begin(), beside.end(),
                                 [&](const auto& l) {
                                     return l.rect.right() < box.left() &&
                                            l.rect.top() >= box.top() &&
                                            l.rect.bottom() <= box.bottom();
                                 }),
                     qPrintable("no index " + rows[r] + " beside its row"));
        }
        QCOMPARE(view_->cellName(view_->cellCount() - 1), last);
    }

    // Each column of records as wide as its own widest value and name: a long surname widens
    // its column only, every value whole, and a surname written later widens it again.
    void recordColumnsTheirOwnWidths() {
        const QStringList fields{"surname", "marks[1]", "marks[2]", "avg"};
        open({Scalar("i"), Record("a", fields, {1, 6})});
        const int first = vars_.last().firstCell;
        const QString surname = QStringLiteral("'Konstantinopols'");
        QList<QStringList> widest{{QStringLiteral("6")},
                                  {surname, QStringLiteral("5"), QStringLiteral("4.667")}};
        const QList<QList<QStringList>> byField{
            {},
            {{surname}, {QStringLiteral("5")}, {QStringLiteral("4")}, {QStringLiteral("4.667")}}};
        view_->setWidest(widest, byField);
        QStringList values(view_->cellCount(), QStringLiteral("?!"));
        for (int r = 0; r < 6; ++r) {
            values[first + r * 4] = surname;
            values[first + r * 4 + 1] = QStringLiteral("5");
            values[first + r * 4 + 3] = QStringLiteral("4.667");
        }
        view_->setCells(values, QList<Mark>(values.size(), Mark::Idle));
        QVERIFY(view_->allShownWhole());
        if (!view_->needsScrolling()) {
            checkTidy();
        }
        const auto width = [&](int c) { return view_->cellRect(first + c).width(); };
        QVERIFY2(width(0) > 2 * width(1),
                 qPrintable(QStringLiteral("%1 %2").arg(width(0)).arg(width(1))));
        QCOMPARE(width(1), width(2));
        QVERIFY(width(3) > width(1) && width(3) < width(0));
        // Columns next to each other share their border, row after row alike.
        for (int c = 0; c + 1 < 4; ++c) {
            QCOMPARE(view_->cellRect(first + c).right(), view_->cellRect(first + c + 1).left());
            QCOMPARE(view_->cellRect(first + 20 + c).left(), view_->cellRect(first + c).left());
        }
        const int marks = width(1);
        view_->setCell(first + 5, QStringLiteral("12345678"), Mark::Written);
        QVERIFY(view_->allShownWhole());
        QVERIFY(width(1) > marks);
        QCOMPARE(width(2), marks);
    }

    void bigGridScrollsUnderItsHeaders() {
        open(SixScalars() << Grid("A", 1, 30, 1, 30));
        QVERIFY(view_->needsScrolling());
        QVERIFY(view_->digitHeight() >= 14);
        QVERIFY(view_->horizontalScrollBar()->isVisible());
        QVERIFY(view_->verticalScrollBar()->isVisible());
        // The grid ends short of the scalars' column, which it passes under when scrolled.
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        int column = INT_MAX;
        for (const char* s : {"i", "j", "t", "max", "min", "sum"}) {
            column = qMin(column, labelled(QByteArray(s) + ':').first().rect.left());
        }
        const QRect gap(column - 3, 0, 3, viewRect().height());
        const Shot before(view_->viewport());
        QCOMPARE(before.count(gap, view_->palette().color(QPalette::ToolTipBase)), 0);
        QCOMPARE(before.count(gap, view_->palette().color(QPalette::WindowText)), 0);
        for (const MemoryView::Label& l : view_->labels()) {
            QVERIFY2(l.rect.right() < gap.left() || l.rect.left() >= column, qPrintable(l.text));
        }

        QScrollBar* h = view_->horizontalScrollBar();
        QScrollBar* v = view_->verticalScrollBar();
        h->setValue(h->maximum());
        v->setValue(v->maximum());
        QVERIFY(h->value() > 0 && v->value() > 0);

        // The last cell is in view at the bottom right of the arrays' part.
        const QRect room = viewRect();
        const QRect last = view_->cellRect(cell("A", 30, 30));
        QVERIFY2(room.contains(last), qPrintable(Describe(last)));
        // The column indices stuck to the top, each over its column; the row indices to the
        // left edge, each beside its row.
        int top = INT_MAX, left = INT_MAX;
        for (const MemoryView::Label& l : view_->labels()) {
            top = qMin(top, l.rect.top());
            left = qMin(left, l.rect.left());
        }
        QCOMPARE(top, 0);
        QCOMPARE(left, 0);
        QList<MemoryView::Label> thirties = labelled("30");
        QCOMPARE(thirties.size(), 2);
        std::sort(thirties.begin(), thirties.end(),
                  [](const auto& a, const auto& b) { return a.rect.top() < b.rect.top(); });
        QCOMPARE(thirties[0].rect.top(), 0);
        QVERIFY(qAbs(thirties[0].rect.center().x() - last.center().x()) <= 1);
        QVERIFY(thirties[1].rect.left() <= 1);
        QVERIFY(thirties[1].rect.top() >= last.top() && thirties[1].rect.bottom() <= last.bottom());

        // Painted so: the header bands hide the cells passing under them and show the indices.
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        const Shot shot(view_->viewport());
        const QColor idle = view_->palette().color(QPalette::ToolTipBase);
        const QRect columnBand(thirties[1].rect.right() + 2, 0,
                               last.right() - thirties[1].rect.right() - 2,
                               thirties[0].rect.height());
        const QRect rowBand(0, thirties[0].rect.bottom() + 2, thirties[1].rect.width(),
                            last.bottom() - thirties[0].rect.bottom() - 2);
        QCOMPARE(shot.count(columnBand, idle), 0);
        QCOMPARE(shot.count(rowBand, idle), 0);
        const QColor text = view_->palette().color(QPalette::WindowText);
        QVERIFY(shot.count(thirties[0].rect, text) > 0);
        QVERIFY(shot.count(thirties[1].rect, text) > 0);
        // A cell half under a band is not the one under the mouse there.
        QCOMPARE(view_->cellAt(QPoint(columnBand.center().x(), 2)), -1);

        // The scalars stay whole at the right, clear of the grid.
        for (const char* s : {"i", "j", "t", "max", "min", "sum"}) {
            const QRect r = view_->cellRect(cell(s));
            QVERIFY2(room.contains(r), s);
            QVERIFY(r.left() > last.right());
        }

        // Following a cell brings it and its indices into view, clear of the bands.
        for (auto [i, j] :
             {std::pair{1, 1}, std::pair{15, 22}, std::pair{30, 1}, std::pair{2, 30}}) {
            const int k = cell("A", i, j);
            view_->ensureCellVisible(k);
            const QRect r = view_->cellRect(k);
            QVERIFY2(room.contains(r), qPrintable(view_->cellName(k) + Describe(r)));
            QCOMPARE(view_->cellAt(r.center()), k);
            QVERIFY(hasIndices(i, j, r));
        }
    }

    void longRowWrapsAndScrollsDown() {
        open(SixScalars() << Array("big", 0, 499));
        QVERIFY(view_->needsScrolling());
        QVERIFY(view_->digitHeight() >= 14);
        QCOMPARE(view_->horizontalScrollBar()->maximum(), 0);
        QVERIFY(view_->verticalScrollBar()->maximum() > 0);
        // Rows wrap to the width: every cell lies across from the first within the view.
        const QRect room = viewRect();
        for (int k = cell("big", 0); k <= cell("big", 499); ++k) {
            const QRect r = view_->cellRect(k);
            QVERIFY(r.left() >= room.left() && r.right() <= room.right());
        }
        const int last = cell("big", 499);
        view_->ensureCellVisible(last);
        QVERIFY(room.contains(view_->cellRect(last)));
        QVERIFY(!labelled("499").isEmpty());
        QVERIFY(room.contains(view_->cellRect(cell("i"))));
    }

    void manyScalarsScroll_data() {
        QTest::addColumn<bool>("withArray");
        QTest::newRow("beside an array") << true;
        QTest::newRow("alone") << false;
    }
    void manyScalarsScroll() {
        QFETCH(bool, withArray);
        QList<Variable> vars;
        QList<QByteArray> names;
        for (int k = 0; k < 150; ++k) {
            names << "v" + QByteArray::number(k);
        }
        for (const QByteArray& name : names) {
            vars << Scalar(name.constData());
        }
        if (withArray) {
            vars << Array("A", 1, 10);
        }
        open(vars);
        QVERIFY(view_->needsScrolling());
        for (const QByteArray& name : names) {
            const int k = cell(name.constData());
            view_->ensureCellVisible(k);
            QVERIFY2(viewRect().contains(view_->cellRect(k)), name.constData());
            QCOMPARE(labelled(QString::fromLatin1(name + ':')).size(), 1);
        }
    }

    // A value wider than its variable was made for widens its cells at once, and a real shown
    // short has its whole text in the tooltip and the accessible name.
    void longValueWidensItsCellsWithTheWholeInItsTooltip() {
        open({Scalar("x"), Array("B", 1, 3)});
        const int narrow = view_->cellRect(cell("B", 2)).width();
        const QString pi = QStringLiteral("3.14159265358979");
        view_->setCell(cell("B", 2), QStringLiteral("3.142"), Mark::Written, pi);
        view_->setCell(cell("x"), QStringLiteral("-1234567890"), Mark::Idle);
        QVERIFY(QTest::qWaitForWindowExposed(view_.get()));
        QVERIFY(view_->allShownWhole());
        const QRect box = view_->cellRect(cell("B", 2));
        QVERIFY(box.width() > narrow);
        // The text stays inside its box; the neighbours keep their own.
        const Shot shot(view_->viewport());
        QVERIFY(shot.reddish(box.adjusted(2, 2, -2, -2)) > 10);
        for (const QRect& edge : {QRect(box.left(), box.top(), 2, box.height()),
                                  QRect(box.right() - 1, box.top(), 2, box.height())}) {
            QCOMPARE(shot.reddish(edge), 0);
        }
        QCOMPARE(view_->cellText(cell("B", 2)), QStringLiteral("3.142"));
        QCOMPARE(view_->cellFullText(cell("B", 2)), pi);
        QCOMPARE(view_->cellName(cell("B", 2)), "B[2]: " + pi + ", записано");

        QHelpEvent help(QEvent::ToolTip, box.center(),
                        view_->viewport()->mapToGlobal(box.center()));
        QApplication::sendEvent(view_->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), "B[2] = " + pi + ", записано на этом шаге");
        QToolTip::hideText();
    }

    // After a jump a value as long as one its cells already fit, with digits where that one has
    // digits, is taken to fit without measuring: it is shown whole whichever digits it has, and
    // one with other letters is still measured and widens the cells.
    void valueShapedAsOneShownFitsWhole() {
        const QList<std::tuple<const char*, const char*, const char*>> cases = {
            {"ones, then noughts", "1111111", "0000000"},
            {"noughts, then fours", "-000000", "-444444"},
            {"a negative real", "-111.1", "-888.8"},
            {"an exponent", "1.1E+11", "8.8E+88"},
            {"letters where the digits were", "1111111", "WWWWWWW"},
        };
        for (const auto& [name, first, second] : cases) {
            open({Scalar("x"), Array("B", 1, 3)});
            view_->setSomeCells({cell("B", 1)}, {QString::fromLatin1(first)}, {Mark::Idle}, {});
            view_->setSomeCells({cell("B", 1), cell("B", 3)},
                                {QString::fromLatin1(first), QString::fromLatin1(second)},
                                {Mark::Idle, Mark::Written}, {});
            QVERIFY2(view_->allShownWhole(), name);
            QCOMPARE(view_->cellText(cell("B", 3)), QString::fromLatin1(second));
        }
    }

    void accessibleCells() {
        open({Scalar("x"), Array("B", -1, 1), Grid("A", 1, 3, 1, 4)});
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(view_.get());
        QVERIFY(iface);
        QCOMPARE(iface->childCount(), 1 + 3 + 12);
        view_->setCell(cell("A", 2, 3), QStringLiteral("7"), Mark::Written);
        view_->setCell(cell("B", -1), QStringLiteral("TRUE"), Mark::Read);
        // The name, and the description with the mark in words (also the tooltip's text).
        const QList<std::tuple<int, const char*, const char*>> names = {
            {cell("x"), "x: ?!", "x = ?!: значения ещё нет"},
            {cell("B", -1), "B[-1]: TRUE, прочитано", "B[-1] = TRUE, прочитано на этом шаге"},
            {cell("B", 1), "B[1]: ?!", "B[1] = ?!: значения ещё нет"},
            {cell("A", 2, 3), "A[2, 3]: 7, записано", "A[2, 3] = 7, записано на этом шаге"},
            {cell("A", 3, 4), "A[3, 4]: ?!", "A[3, 4] = ?!: значения ещё нет"},
        };
        for (auto [k, name, description] : names) {
            QAccessibleInterface* child = iface->child(k);
            QVERIFY(child && child->isValid());
            QCOMPARE(child->text(QAccessible::Name), QString::fromUtf8(name));
            QCOMPARE(child->text(QAccessible::Description), QString::fromUtf8(description));
            QCOMPARE(child->role(), QAccessible::StaticText);
            QCOMPARE(iface->indexOfChild(child), k);
            QCOMPARE(child->parent(), iface);
            QVERIFY(!child->state().offscreen);
            const QRect r = view_->cellRect(k);
            QCOMPARE(child->rect(), QRect(view_->viewport()->mapToGlobal(r.topLeft()), r.size()));
            const QPoint centre = child->rect().center();
            QCOMPARE(iface->childAt(centre.x(), centre.y()), child);
            QCOMPARE(iface->child(k), child); // the same interface each time
        }
        // The mark goes, and with it the word.
        view_->setCell(cell("A", 2, 3), QStringLiteral("7"), Mark::Idle);
        QCOMPARE(iface->child(cell("A", 2, 3))->text(QAccessible::Name),
                 QStringLiteral("A[2, 3]: 7"));

        // A new memory: the old cells are gone, the new ones named afresh.
        QAccessibleInterface* old = iface->child(1);
        QList<Variable> next = {Grid("Q", 0, 1, 0, 1)};
        next[0].firstCell = 0;
        view_->setVariables(next, 4);
        QCOMPARE(iface->childCount(), 4);
        QCOMPARE(iface->child(1)->text(QAccessible::Name), QStringLiteral("Q[0, 1]: ?!"));
        QVERIFY(iface->child(1) != old);
        QCOMPARE(iface->child(4), nullptr);

        // The window's own accessible widgets keep their factory.
        TextLabel label(nullptr, QStringLiteral("label"), QStringLiteral("Память:"));
        QAccessibleInterface* text = QAccessible::queryAccessibleInterface(&label);
        QCOMPARE(text->role(), QAccessible::StaticText);
        QCOMPARE(text->text(QAccessible::Name), QStringLiteral("Память:"));
    }

    void changesAreAnnouncedOnce() {
        open({Scalar("x"), Grid("A", 1, 100, 1, 100)});
        QAccessible::installUpdateHandler(Record);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
        sent.clear();
        view_->setCell(cell("A", 5, 6), QStringLiteral("1"), Mark::Written);
        view_->setCell(cell("A", 5, 6), QStringLiteral("1"), Mark::Written); // no change
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].first, QAccessible::NameChanged);
        QCOMPARE(sent[0].second, cell("A", 5, 6));
        // A step through setCells: one event a changed cell.
        QStringList texts;
        for (int k = 0; k < view_->cellCount(); ++k) {
            texts << view_->cellText(k);
        }
        QList<Mark> marks(view_->cellCount(), Mark::Idle);
        texts[cell("x")] = QStringLiteral("2");
        marks[cell("x")] = Mark::Written;
        sent.clear();
        view_->setCells(texts, marks);
        QCOMPARE(sent.size(), 2); // x written, A[5, 6] no longer marked
        // A new run changes everything: one event for all.
        for (QString& t : texts) {
            t = QStringLiteral("0");
        }
        sent.clear();
        view_->setCells(texts, marks);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(view_->cellText(cell("A", 100, 100)), QStringLiteral("0"));
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(false);
        QAccessible::installUpdateHandler(nullptr);
    }

    void tenThousandCellsAtOnce() {
        // The whole memory changed in one call: every cell takes its new text.
        open(SixScalars() << Grid("A", 1, 100, 1, 100));
        QCOMPARE(view_->cellCount(), 10006);
        QStringList texts(view_->cellCount());
        QList<Mark> marks(view_->cellCount(), Mark::Idle);
        for (int k = 0; k < texts.size(); ++k) {
            texts[k] = QString::number((k * 7) % 1000);
            marks[k] = k % 97 == 0 ? Mark::Written : Mark::Idle;
        }
        view_->setCells(texts, marks);
        view_->viewport()->repaint();
        QCOMPARE(view_->cellText(cell("A", 100, 100)), texts.last());
        QCOMPARE(view_->cellMark(0), Mark::Written);
    }

    void oddInput() {
        // No variables, cells out of range, a resize to nothing: nothing breaks.
        open({});
        QVERIFY(!view_->needsScrolling());
        QCOMPARE(view_->cellCount(), 0);
        view_->setCell(0, QStringLiteral("1"), Mark::Read);
        QCOMPARE(view_->cellRect(0), QRect());
        QCOMPARE(view_->cellAt(QPoint(10, 10)), -1);
        open({Scalar("x"), Array("E", 1, 0)}); // an empty array
        view_->setCell(-1, QStringLiteral("1"), Mark::Read);
        view_->setCell(5, QStringLiteral("1"), Mark::Read);
        QCOMPARE(view_->cellCount(), 1);
        QCOMPARE(view_->cellName(0), QStringLiteral("x: ?!"));
        view_->resize(0, 0);
        view_->ensureCellVisible(0);
        view_->resize(kRoom);
        QVERIFY(viewRect().contains(view_->cellRect(0)));
    }

    void resizingChoosesAgain() {
        // The window's room decides: more room, larger cells; less, smaller ones and then
        // scrolling.
        open(SixScalars() << Grid("A", 1, 5, 1, 5));
        const int size = view_->cellFontSize();
        view_->resize(kRoom * 2);
        QTRY_VERIFY(view_->cellFontSize() > size);
        QVERIFY(!view_->needsScrolling());
        view_->resize(200, 120);
        QTRY_VERIFY(view_->needsScrolling());
        QVERIFY(view_->digitHeight() >= 14);
    }
};

QTEST_MAIN(MemoryViewTest)
#include "memory_view_test.moc"
