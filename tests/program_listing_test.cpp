// The listing of an opened program, on the offscreen platform: drawn as the sample's listing is,
// its highlight, loop colours, underline and error mark where the columns say, its scrolling, and
// what assistive technology learns from it.
#include "appearance.h"
#include "program.h"
#include "program_listing.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>

namespace {

const QColor kWhite(255, 255, 255);
const QColor kYellow(255, 255, 0);
const QColor kLightRed(255, 200, 200);
const QColor kBlue(0, 0, 255);
const QColor kViolet(128, 5, 250);
const QColor kBlack(0, 0, 0);
const QColor kUnderline(40, 40, 40);

// A listing the size of the sample's scroll box.
std::unique_ptr<ProgramListing> MakeListing(const QStringList& lines) {
    auto listing = std::make_unique<ProgramListing>(nullptr, QStringLiteral("Listing"));
    listing->resize(463, 575);
    listing->setLines(lines);
    listing->show();
    return listing;
}

QImage Shot(ProgramListing& listing) {
    return listing.viewport()->grab().toImage();
}

QStringList Numbered(int n) {
    QStringList lines;
    for (int k = 1; k <= n; ++k) {
        lines << QStringLiteral("  s := s + %1;").arg(k);
    }
    return lines;
}

// The colours found in a rectangle of a picture.
QSet<QRgb> ColoursIn(const QImage& image, const QRect& r) {
    QSet<QRgb> found;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        for (int x = r.left(); x <= r.right(); ++x) {
            found.insert(image.pixel(x, y) | 0xff000000u);
        }
    }
    return found;
}

// The pixels of one colour in a rectangle: their bounding box and how many rows they cover.
struct Found {
    QRect box;
    int rows = 0;
};
Found PixelsOf(const QImage& image, const QRect& r, const QColor& c) {
    Found f;
    for (int y = r.top(); y <= r.bottom(); ++y) {
        bool inRow = false;
        for (int x = r.left(); x <= r.right(); ++x) {
            if (image.pixelColor(x, y) == c) {
                f.box |= QRect(x, y, 1, 1);
                inRow = true;
            }
        }
        f.rows += inRow ? 1 : 0;
    }
    return f;
}

bool Reddish(const QColor& c) {
    return c.red() > 180 && c.green() < 120 && c.blue() < 120;
}

} // namespace

class ProgramListingTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { ChooseStyle(); }

    // Line for line the same pixels as the sample's labels: face, height, baseline, the number
    // column and the gap.
    void looksLikeTheSampleListing() {
        OpenWindow(12345);
        const QList<TextLabel*> labels = codeLabels();
        const QList<TextLabel*> numbers =
            get<Panel>("NPanel")->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly);
        QVERIFY(labels.size() >= 5);
        QStringList texts;
        for (TextLabel* l : labels) {
            texts << l->text();
        }
        auto listing = MakeListing(texts);
        QCOMPARE(listing->font(), labels[0]->font());
        QCOMPARE(listing->lineHeight(), labels[0]->height());
        auto* box = get<QScrollArea>("ScrollBox1");
        QCOMPARE(listing->frameStyle(), box->frameStyle());
        QCOMPARE(listing->lineWidth(), box->lineWidth());

        const QImage shot = Shot(*listing);
        int compared = 0;
        for (int k = 0; k < 5; ++k) {
            if (labels[k]->background() != kWhite || labels[k]->textColor() != kBlack) {
                continue; // the sample shows a step there
            }
            const QRect r = listing->lineRect(k + 1);
            // The sample's code starts after the bevel, 30 pixels of numbers and a 15-pixel gap.
            QCOMPARE(r.topLeft(), QPoint(1 + 30 + 15, 1 + k * labels[k]->height()));
            const QImage code = labels[k]->grab().toImage();
            const QRect textPart(0, 0, labels[k]->sizeHint().width(), code.height());
            QCOMPARE(
                shot.copy(textPart.translated(r.topLeft())).convertToFormat(QImage::Format_RGB32),
                code.copy(textPart).convertToFormat(QImage::Format_RGB32));
            const QImage number = numbers[k]->grab().toImage();
            QCOMPARE(
                shot.copy(QRect(1, r.top(), 30, r.height())).convertToFormat(QImage::Format_RGB32),
                number.convertToFormat(QImage::Format_RGB32));
            ++compared;
        }
        QVERIFY(compared >= 3);
    }

    // Lines a {$ifdef} leaves out are drawn in the numbers' grey, the others stay black; the
    // lines come from the compiled program.
    void linesLeftOutByDirectivesAreGrey() {
        const char* source = "begin\n{$ifdef NEVER}\n  writeln(1);\n  writeln(2);\n{$else}\n"
                             "  writeln(3)\n{$endif}\nend.\n";
        const rowswap::pascal::CompileResult compiled = rowswap::pascal::Compile(source);
        QVERIFY(compiled.ok);
        QCOMPARE(compiled.program.leftOut, (std::vector<std::pair<int, int>>{{3, 4}}));
        auto listing = MakeListing(QString::fromLatin1(source).split(QLatin1Char('\n')));
        listing->setLeftOut(compiled.program.leftOut);
        const QImage shot = Shot(*listing);
        for (int line = 1; line <= 8; ++line) {
            const bool out = line == 3 || line == 4;
            QCOMPARE(listing->isLeftOut(line), out);
            const QSet<QRgb> colours = ColoursIn(shot, listing->lineRect(line));
            QCOMPARE(colours.contains(kBlack.rgb()), !out);
            if (out) {
                QVERIFY(colours.contains(ProgramListing::kNumberText.rgb()));
            }
        }
    }

    void currentLineIsYellowOthersWhite() {
        auto listing = MakeListing(Numbered(40));
        listing->setCurrent(5, 3, 5, 14);
        QImage shot = Shot(*listing);
        const QRect r = listing->lineRect(5);
        const int mid = r.center().y();
        // Across the code column to the panel's edge, not under the number or the gap.
        for (int x : {r.left(), r.left() + 1, r.right() - 1, r.right()}) {
            QCOMPARE(shot.pixelColor(x, mid), kYellow);
        }
        QCOMPARE(shot.pixelColor(r.left() - 1, mid), kWhite);
        QCOMPARE(shot.pixelColor(5, mid), kWhite);
        QCOMPARE(shot.pixelColor(r.right() - 1, r.top() - 1), kWhite);
        QCOMPARE(shot.pixelColor(r.right() - 1, r.bottom() + 1), kWhite);
        QCOMPARE(listing->currentLine(), 5);

        listing->setCurrent(0, 0, 0, 0);
        shot = Shot(*listing);
        QCOMPARE(shot.pixelColor(r.right() - 1, mid), kWhite);
        QCOMPARE(listing->currentLine(), 0);
    }

    void loopLinesInTheirColours() {
        auto listing = MakeListing(Numbered(12));
        listing->setBlocks(3, 9, 5, 7);
        const QImage shot = Shot(*listing);
        for (int line = 1; line <= 12; ++line) {
            const QColor want = line >= 5 && line <= 7   ? kViolet
                                : line >= 3 && line <= 9 ? kBlue
                                                         : kBlack;
            const QSet<QRgb> colours = ColoursIn(shot, listing->lineRect(line));
            for (const QColor& c : {kViolet, kBlue, kBlack}) {
                QVERIFY2(colours.contains(c.rgb()) == (c == want),
                         qPrintable(QStringLiteral("line %1, colour %2").arg(line).arg(c.name())));
            }
        }
        listing->setBlocks(0, 0, 0, 0);
        QVERIFY(!ColoursIn(Shot(*listing), listing->lineRect(6)).contains(kViolet.rgb()));
    }

    // Only a part of a line that holds more code is underlined; columns count a tab as one.
    void underlineUnderTheRunningPart_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("endColumn");
        QTest::addColumn<QString>("before"); // the shown text before the underline, or none
        QTest::addColumn<QString>("through");
        const QString none;
        // "\ta := 1;\tb := 2": b is column 10, but the 13th letter shown.
        QTest::newRow("second of two, after a tab")
            << "\ta := 1;\tb := 2" << 10 << 16 << "    a := 1; "
            << "    a := 1; b := 2";
        QTest::newRow("first of two") << "\ta := 1;\tb := 2" << 2 << 8 << "    "
                                      << "    a := 1";
        QTest::newRow("loop header before its body")
            << "for i := 1 to 3 do s := s + i;" << 1 << 19 << ""
            << "for i := 1 to 3 do";
        QTest::newRow("one statement") << "\tx := 1;" << 2 << 8 << none << none;
        QTest::newRow("one statement and a comment")
            << "  x := 1; { first } // and more" << 3 << 9 << none << none;
        QTest::newRow("condition between if and then")
            << "  if a > b then" << 6 << 11 << none << none;
        QTest::newRow("statement after else") << "  else x := 2;" << 8 << 14 << none << none;
        QTest::newRow("statement inside begin end")
            << "begin x := 1 end;" << 7 << 13 << none << none;
        QTest::newRow("no end given") << "a := 1; b := 2;" << 9 << 0 << none << none;
    }
    void underlineUnderTheRunningPart() {
        QFETCH(QString, text);
        QFETCH(int, column);
        QFETCH(int, endColumn);
        QFETCH(QString, before);
        QFETCH(QString, through);
        auto listing = MakeListing({QStringLiteral("begin"), text, QStringLiteral("end.")});
        listing->setCurrent(2, column, endColumn > 0 ? 2 : 0, endColumn);
        // On yellow, antialiased black text is never this grey, so these pixels are the line's.
        const QRect r = listing->lineRect(2);
        const Found under = PixelsOf(Shot(*listing), r, kUnderline);
        if (before.isNull()) {
            QCOMPARE(under.rows, 0);
            return;
        }
        const QFontMetrics fm(listing->font());
        QCOMPARE(under.rows, 2);
        QVERIFY(under.box.top() > r.top() + r.height() / 2);
        QVERIFY2(qAbs(under.box.left() - (r.left() + fm.horizontalAdvance(before))) <= 1,
                 qPrintable(QString::number(under.box.left())));
        QVERIFY2(qAbs(under.box.right() + 1 - (r.left() + fm.horizontalAdvance(through))) <= 1,
                 qPrintable(QString::number(under.box.right())));
    }

    void errorLineLightRedWithAMarkAtTheColumn() {
        QStringList lines = Numbered(10);
        lines[6] = QStringLiteral("\tx := y1 + 1;");
        auto listing = MakeListing(lines);
        listing->setCurrent(7, 2, 7, 13);
        listing->setError(7, 7); // y1
        const QImage shot = Shot(*listing);
        const QRect r = listing->lineRect(7);
        // The error's colour wins over the current line's.
        QCOMPARE(shot.pixelColor(r.right() - 2, r.center().y()), kLightRed);
        QCOMPARE(shot.pixelColor(r.right() - 2, listing->lineRect(6).center().y()), kWhite);
        // The mark lies under "y1", below the letters.
        const QFontMetrics fm(listing->font());
        const int from = r.left() + fm.horizontalAdvance(QStringLiteral("    x := "));
        const int to = r.left() + fm.horizontalAdvance(QStringLiteral("    x := y1"));
        QRect red;
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x < r.right(); ++x) {
                if (Reddish(shot.pixelColor(x, y))) {
                    red |= QRect(x, y, 1, 1);
                }
            }
        }
        QVERIFY(!red.isEmpty());
        QVERIFY2(qAbs(red.left() - from) <= 2 && qAbs(red.right() + 1 - to) <= 2,
                 qPrintable(QStringLiteral("%1..%2 for %3..%4")
                                .arg(red.left())
                                .arg(red.right())
                                .arg(from)
                                .arg(to)));
        QVERIFY(red.top() >= r.top() + r.height() * 3 / 4);

        listing->setError(0, 0);
        QCOMPARE(Shot(*listing).pixelColor(r.right() - 2, r.center().y()), kYellow);
    }

    // The listing scrolls only when asked, and then as little as shows the whole line.
    void scrollsOnlyWhenAskedAndAsLittleAsItCan() {
        QStringList lines = Numbered(2000);
        lines[1599] =
            QStringLiteral("  writeln(") + QString(200, QLatin1Char('x')) + QStringLiteral(");");
        // b is column 172.
        lines[1699] = QStringLiteral("  a := 1; writeln(") + QString(150, QLatin1Char('y')) +
                      QStringLiteral("); b := 2");
        auto listing = MakeListing(lines);
        QScrollBar* vbar = listing->verticalScrollBar();
        QScrollBar* hbar = listing->horizontalScrollBar();
        QCOMPARE(vbar->value(), 0);
        QVERIFY(hbar->maximum() > 1000);

        listing->setCurrent(1500, 3, 1500, 14);
        listing->setBlocks(1490, 1510, 1495, 1505);
        listing->setError(1501, 3);
        QCOMPARE(vbar->value(), 0);

        const QRect view = listing->viewport()->rect();
        auto inView = [&](int line) {
            const QRect r = listing->lineRect(line);
            return r.top() >= 0 && r.bottom() <= view.bottom();
        };
        listing->ensureLineVisible(1500);
        QRect r = listing->lineRect(1500);
        QVERIFY(inView(1500));
        QCOMPARE(r.bottom(), view.bottom()); // from above: just onto the bottom edge
        QCOMPARE(Shot(*listing).pixelColor(view.right() - 2, r.center().y()), kYellow);

        const int shown = vbar->value();
        listing->ensureLineVisible(1495); // already in view
        QCOMPARE(vbar->value(), shown);
        listing->ensureLineVisible(1400); // from below: just onto the top edge
        QCOMPARE(listing->lineRect(1400).top(), 0);
        listing->ensureLineVisible(2000);
        QCOMPARE(listing->lineRect(2000).bottom(), view.bottom());

        // With context: three lines stay in view below a line reached from above, and above
        // one reached from below; a line already clear of the edges leaves the view alone.
        listing->ensureLineVisible(1000, 3);
        QCOMPARE(listing->lineRect(997).top(), 0);
        listing->ensureLineVisible(1060, 3);
        QCOMPARE(listing->lineRect(1063).bottom(), view.bottom());
        const int below = vbar->value();
        listing->ensureLineVisible(1059, 3);
        QCOMPARE(vbar->value(), below);
        // The end of the listing: no lines below, the last one on the bottom edge.
        listing->ensureLineVisible(lines.size(), 3);
        QCOMPARE(vbar->value(), vbar->maximum());

        // Across: a short line scrolled out of view comes back, the long one shows its start.
        hbar->setValue(hbar->maximum());
        listing->ensureLineVisible(1599);
        QCOMPARE(hbar->value(), 0);
        hbar->setValue(hbar->maximum());
        listing->ensureLineVisible(1600);
        const int indent = QFontMetrics(listing->font()).horizontalAdvance(QStringLiteral("  "));
        QCOMPARE(hbar->value(), indent);
        hbar->setValue(0);
        listing->ensureLineVisible(1600); // its start already shows
        QCOMPARE(hbar->value(), 0);
        // The running part of a long line comes into view whole.
        listing->setCurrent(1700, 172, 1700, 178);
        listing->ensureLineVisible(1700);
        const Found under = PixelsOf(Shot(*listing), view, kUnderline);
        QCOMPARE(under.rows, 2);
        const QFontMetrics fm(listing->font());
        QCOMPARE(under.box.width(), fm.horizontalAdvance(QStringLiteral("b := 2")));
        QVERIFY(under.box.left() >= listing->lineRect(1700).left());
    }

    void keysScrollLikeAScrollArea() {
        QStringList lines = Numbered(200);
        lines[10] += QString(100, QLatin1Char('x'));
        auto listing = MakeListing(lines);
        listing->setFocus();
        QScrollBar* vbar = listing->verticalScrollBar();
        QScrollBar* hbar = listing->horizontalScrollBar();
        QTest::keyClick(listing.get(), Qt::Key_PageDown);
        QCOMPARE(vbar->value(), vbar->pageStep());
        QTest::keyClick(listing.get(), Qt::Key_Down);
        QCOMPARE(vbar->value(), vbar->pageStep() + listing->lineHeight());
        QTest::keyClick(listing.get(), Qt::Key_PageUp);
        QCOMPARE(vbar->value(), listing->lineHeight());
        QTest::keyClick(listing.get(), Qt::Key_End);
        QCOMPARE(vbar->value(), vbar->maximum());
        QTest::keyClick(listing.get(), Qt::Key_Home);
        QCOMPARE(vbar->value(), 0);
        QTest::keyClick(listing.get(), Qt::Key_Right);
        QVERIFY(hbar->value() > 0);
        QTest::keyClick(listing.get(), Qt::Key_Left);
        QCOMPARE(hbar->value(), 0);
    }

    // A dotted frame when the listing was reached with Tab; a click does not take the focus.
    void focusFrameOnlyFromTheKeyboard() {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* button = new QPushButton(QStringLiteral("Шаг"), &window);
        auto* listing = new ProgramListing(&window, QStringLiteral("Listing"));
        listing->setLines(Numbered(40));
        layout->addWidget(button);
        layout->addWidget(listing);
        window.resize(463, 600);
        window.show();
        QApplication::setActiveWindow(&window);
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto frameShown = [&] {
            // The left column inside the bevel is white but for a focus frame.
            const QImage shot = listing->viewport()->grab().toImage();
            for (int y = 5; y < shot.height() - 5; ++y) {
                if (shot.pixelColor(1, y) != kWhite) {
                    return true;
                }
            }
            return false;
        };
        QVERIFY(!frameShown());
        button->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(button, Qt::Key_Tab);
        QVERIFY(listing->hasFocus());
        QVERIFY(frameShown());
        button->setFocus(Qt::OtherFocusReason);
        QVERIFY(!frameShown());
        // A click leaves the focus where it was (the run's buttons keep their keys).
        QTest::mouseClick(listing->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
        QVERIFY(button->hasFocus());
        QVERIFY(!frameShown());
    }

    void accessibleAsAListOfLines() {
        auto listing = MakeListing({QStringLiteral("program p;"), QStringLiteral("begin"),
                                    QStringLiteral("\tx :=\t1;  "), QStringLiteral("end.")});
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(listing.get());
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QStringLiteral("Текст программы"));
        QCOMPARE(list->childCount(), 4);
        QAccessibleInterface* third = list->child(2);
        QVERIFY(third && third->isValid());
        QCOMPARE(third->role(), QAccessible::ListItem);
        QCOMPARE(third->text(QAccessible::Name), QStringLiteral("Строка 3: x :=    1;"));
        QCOMPARE(third->parent(), list);
        QCOMPARE(list->indexOfChild(third), 2);
        QCOMPARE(list->child(2), third);
        QVERIFY(!third->state().selected);

        listing->setCurrent(3, 2, 3, 9);
        QVERIFY(third->state().selected);
        QVERIFY(!list->child(1)->state().selected);
        QVERIFY(!third->state().focused);
        QApplication::setActiveWindow(listing.get());
        QVERIFY(QTest::qWaitForWindowActive(listing.get()));
        listing->setFocus();
        QCOMPARE(list->focusChild(), third);
        QVERIFY(third->state().focused);

        listing->setError(3, 2);
        QCOMPARE(third->text(QAccessible::Name), QStringLiteral("Строка 3: x :=    1;, ошибка"));
        QCOMPARE(list->child(1)->text(QAccessible::Name), QStringLiteral("Строка 2: begin"));
        listing->setError(0, 0);
        QVERIFY(!third->text(QAccessible::Name).endsWith(QStringLiteral("ошибка")));

        // A screen reader's pointer over a line finds that line.
        const QRect second = listing->lineRect(2);
        const QPoint at = listing->viewport()->mapToGlobal(second.center());
        QCOMPARE(list->childAt(at.x(), at.y()), list->child(1));
        QCOMPARE(third->rect().center().y(),
                 listing->viewport()->mapToGlobal(listing->lineRect(3).center()).y());

        // A shorter program: the lines beyond its end are gone.
        listing->setLines({QStringLiteral("begin"), QStringLiteral("end.")});
        QCOMPARE(list->childCount(), 2);
        QVERIFY(!third->isValid());
        QCOMPARE(list->indexOfChild(third), -1);
    }
};

QTEST_MAIN(ProgramListingTest)
#include "program_listing_test.moc"
