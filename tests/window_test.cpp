// The window as a user meets it, on the offscreen platform: its layout, start-up, and runs driven
// through real clicks and real timer ticks.
#include "adapters.h"
#include "appearance.h"
#include "command_line.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>
#include <QTextBlock>
#include <QTimer>
#include <memory>

namespace {

// The demonstration's colours as the window draws them.
const QColor kWhite = Shown(rowswap::clWhite);
const QColor kYellow = Shown(rowswap::clYellow);
const QColor kRead = Shown(rowswap::kReadColour);
const QColor kBlue = Shown(rowswap::clBlue);
const QColor kBlack = Shown(rowswap::clBlack);
const QColor kInner = Shown(rowswap::kInnerBlockColour);

QStringList ScreenLines(QPlainTextEdit* memo) {
    QStringList lines;
    for (QTextBlock b = memo->document()->begin(); b.isValid(); b = b.next()) {
        lines << b.text();
    }
    return lines;
}

} // namespace

class WindowTest : public QObject, public WindowFixture {
    Q_OBJECT

private slots:
    void initTestCase() { ChooseStyle(); }

    void init() { OpenWindow(12345); }
    void cleanup() { form_.reset(); }

    void clientAreaAndPlaceOnTheScreen() {
        // The client area in the screen's pixels: 987 x 672 times the scale the run asks for
        // (with --scale 2 beside QT_SCALE_FACTOR 1.25, the option wins).
        const qreal scale = qEnvironmentVariable("ROWSWAP_EXPECT_SCALE", "1").toDouble();
        QCOMPARE(form_->devicePixelRatioF(), scale);
        QCOMPARE(QSize(qRound(form_->width() * scale), qRound(form_->height() * scale)),
                 QSize(qRound(987 * scale), qRound(672 * scale)));
        // The whole frame centred on the desktop's free area; in a direction where it does not fit
        // (the offscreen screen is 800 pixels wide), its edge stays on that area instead of going
        // off it.
        const QRect free = form_->screen()->availableGeometry();
        const auto expected = [](int start, int length, int size) {
            return size <= length ? start + (length - 1) / 2 - size / 2 : start;
        };
        QTRY_COMPARE(form_->frameGeometry().topLeft(),
                     QPoint(expected(free.left(), free.width(), form_->frameGeometry().width()),
                            expected(free.top(), free.height(), form_->frameGeometry().height())));
        QVERIFY(form_->frameGeometry().left() >= free.left());
        QVERIFY(form_->frameGeometry().top() >= free.top());
    }

    void stateAfterStartUp() {
        QCOMPARE(form_->size(), QSize(987, 672));
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(form_->windowFlags() & Qt::WindowMinimizeButtonHint));
        QCOMPARE(form_->windowTitle(),
                 QStringLiteral("Обработка двумерных массивов. Обмен строк массива."));
        QCOMPARE(get<QTabBar>("PageControl1_tabs")->currentIndex(), 0);
        QVERIFY(get<QWidget>("Демонстрация")->isVisible());

        const auto labels = codeLabels();
        QCOMPARE(labels.size(), 30);
        const QList<int> emphasis = {4, 7, 8, 9, 17, 18, 19, 20, 21, 22};
        for (int k = 0; k < 30; ++k) {
            QCOMPARE(labels[k]->background(), kWhite);
            QCOMPARE(labels[k]->textColor(), emphasis.contains(k + 1) ? kBlue : kBlack);
            QVERIFY(labels[k]->font().bold());
        }
        QCOMPARE(labels[1]->text(), QStringLiteral("var "));
        QCOMPARE(labels[15]->text(), QStringLiteral("  end;    "));

        const auto numbers =
            get<Panel>("NPanel")->findChildren<TextLabel*>(Qt::FindDirectChildrenOnly);
        QCOMPARE(numbers.size(), 30);
        for (int k = 0; k < 30; ++k) {
            QCOMPARE(numbers[k]->text(), QString::number(k + 1));
            QCOMPARE(numbers[k]->textColor(), QColor(233, 233, 233));
            QVERIFY(numbers[k]->alignment() & Qt::AlignRight);
            // Each number sits beside its line.
            QCOMPARE(numbers[k]->geometry().top(), labels[k]->geometry().top());
            QCOMPARE(numbers[k]->height(), labels[k]->height());
        }
        // With Tahoma each line is 29 pixels high, so the listing panel is 30 x 29 + 20.
        QCOMPARE(labels.last()->height(), 29);
        QCOMPARE(get<Panel>("Panel8")->height(), 890);

        QCOMPARE(buttonRow(), (QList<bool>{true, false, false, true, false}));
        const QColor idle = form_->palette().color(QPalette::ToolTipBase);
        QStringList values = {"z_i", "z_j", "z_k"};
        for (int r = 1; r <= rowswap::Grid<int>::kRows; ++r) {
            for (int c = 1; c <= rowswap::Grid<int>::kCols; ++c) {
                values << QStringLiteral("za%1%2").arg(r).arg(c);
            }
        }
        for (const QString& name : values) {
            auto* p = form_->findChild<Panel*>(name);
            QVERIFY2(p, qPrintable(name));
            QCOMPARE(p->caption(), QStringLiteral("?!"));
            QCOMPARE(p->background(), idle);
        }
        QVERIFY(get<QPlainTextEdit>("mOut")->toPlainText().isEmpty());
        auto* timer = get<QTimer>("Timer1");
        QVERIFY(!timer->isActive());
        QCOMPARE(timer->interval(), 1000);
        QCOMPARE(timer->timerType(), Qt::PreciseTimer);
    }

    void geometry_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QRect>("rect");
        auto row = [](const char* name, int x, int y, int w, int h) {
            QTest::newRow(name) << QString::fromUtf8(name) << QRect(x, y, w, h);
        };
        row("Демонстрация", 4, 24, 979, 644);
        row("Panel7", 0, 0, 979, 27);
        row("Panel6", 0, 602, 979, 42);
        row("ScrollBox1", 0, 27, 463, 575);
        row("Panel2", 463, 27, 516, 575);
        row("Panel5", 1, 321, 514, 253);
        row("bbStart", 0, 1, 81, 40);
        row("bbNext", 81, 1, 75, 40);
        row("bbStop", 156, 1, 75, 40);
        row("bbAuto", 249, 1, 81, 40);
        row("bbPauseAuto", 330, 1, 81, 40);
        row("Label9", 796, 25, 180, 13);
        // The run tools, in the bar's free part and the strip above the credits.
        row("bbBack", 429, 1, 81, 40);
        row("Timeline", 516, 1, 274, 20);
        row("Pace", 516, 21, 70, 20);
        row("FollowLine", 594, 21, 196, 20);
        row("StepCounter", 796, 6, 180, 13);
        row("Label2", 97, 43, 124, 29);
        row("Label5", 10, 93, 12, 23);
        row("Label20", 10, 149, 12, 23);
        row("Label21", 10, 205, 12, 23);
        row("Label18", 46, 243, 12, 23);
        row("Label10", 103, 243, 12, 23);
        row("Label11", 161, 243, 12, 23);
        row("Label12", 218, 243, 12, 23);
        row("Label13", 276, 243, 12, 23);
        row("Label1", 329, 98, 21, 29);
        row("Label19", 422, 98, 21, 29);
        row("Label6", 329, 206, 24, 29);
        row("z_i", 356, 78, 60, 57);
        row("z_j", 449, 78, 60, 57);
        row("z_k", 356, 186, 60, 57);
        const int lefts[] = {28, 83, 140, 197, 254};
        const int tops[] = {78, 132, 186};
        for (int r = 1; r <= rowswap::Grid<int>::kRows; ++r) {
            for (int c = 1; c <= rowswap::Grid<int>::kCols; ++c) {
                const QString name = QStringLiteral("za%1%2").arg(r).arg(c);
                QTest::newRow(qPrintable(name)) << name << QRect(lefts[c - 1], tops[r - 1], 60, 57);
            }
        }
    }

    void geometry() {
        QFETCH(QString, name);
        QFETCH(QRect, rect);
        auto* w = form_->findChild<QWidget*>(name);
        QVERIFY(w);
        if (name == QStringLiteral("Демонстрация")) {
            // A tab's client area, within the page control.
            auto* pages = get<QWidget>("PageControl1");
            QCOMPARE(QRect(w->mapTo(pages, QPoint(0, 0)), w->size()), rect);
            return;
        }
        if (name == QStringLiteral("ScrollBox1") || name == QStringLiteral("Panel2")) {
            // Where the form has them on the tab, in the sample's view between the strips.
            auto* tab = get<QWidget>("Демонстрация");
            QCOMPARE(QRect(w->mapTo(tab, QPoint(0, 0)), w->size()), rect);
            return;
        }
        QCOMPARE(w->geometry(), rect);
    }

    void clientAreasAndOverlaps() {
        auto* box = get<QScrollArea>("ScrollBox1");
        QCOMPARE(box->frameWidth(), 2);
        QCOMPARE(box->width() - 2 * box->frameWidth(), 459);
        QCOMPARE(box->height() - 2 * box->frameWidth(), 571);
        QVERIFY(box->verticalScrollBar()->isVisible());
        QCOMPARE(box->verticalScrollBar()->value(), 0);
        get<QTabBar>("PageControl1_tabs")->setCurrentIndex(1);
        QCOMPARE(get<QWidget>("TabSheet2")->size(), QSize(979, 644));
        get<QTabBar>("PageControl1_tabs")->setCurrentIndex(0);

        // Where cells overlap, the one to the right or below lies on top.
        auto* memory = get<Panel>("Panel2");
        QCOMPARE(memory->childAt(85, 100)->objectName(), QStringLiteral("za12"));
        QCOMPARE(memory->childAt(40, 133)->objectName(), QStringLiteral("za21"));
        QCOMPARE(memory->childAt(255, 188)->objectName(), QStringLiteral("za35"));
    }

    void nothingIsClipped() {
        // Every label is at least as large as its text, the listing with the scroll bar showing.
        // A label's ink, not its advance, has to lie inside it: a right-aligned "10" among the
        // line numbers may overhang its box by a blank side bearing, but not by a visible pixel.
        for (TextLabel* label : form_->findChildren<TextLabel*>()) {
            const QFontMetrics fm(label->font());
            const int advance = fm.horizontalAdvance(label->text());
            int x = 0;
            if (label->alignment() & Qt::AlignRight) {
                x = label->width() - advance;
            } else if (label->alignment() & Qt::AlignHCenter) {
                x = (label->width() - advance) / 2;
            }
            const QRect ink = fm.tightBoundingRect(label->text()).translated(x, 0);
            const QString what = label->objectName() + " " + label->text();
            QVERIFY2(ink.left() >= 0 && ink.right() < label->width(), qPrintable(what));
            QVERIFY2(label->height() >= label->sizeHint().height(), qPrintable(what));
        }
        auto* code = get<Panel>("CodePanel");
        QCOMPARE(code->width(), kListingRoom);
        for (TextLabel* label : codeLabels()) {
            QVERIFY2(label->sizeHint().width() <= code->width(), qPrintable(label->text()));
        }
        // The widest value a cell shows is "10"; the placeholder must fit too.
        auto* cell = get<Panel>("za11");
        const QRect inside = cell->contentsRect();
        const QFontMetrics fm(cell->font());
        for (const char* text : {"10", "?!", "6"}) {
            QVERIFY(fm.horizontalAdvance(QString::fromLatin1(text)) <= inside.width());
        }
        QVERIFY(fm.height() <= cell->height());
        for (const char* name :
             {"bbStart", "bbNext", "bbStop", "bbAuto", "bbPauseAuto", "bbBack"}) {
            auto* b = get<QPushButton>(name);
            const int need = b->iconSize().width() + b->fontMetrics().horizontalAdvance(b->text());
            QVERIFY2(need + 12 <= b->width(), name);
        }
        // The run tools: the longest counter, the checkbox's caption, every pace.
        auto* counter = get<TextLabel>("StepCounter");
        QVERIFY(counter->fontMetrics().horizontalAdvance(QStringLiteral("Шаг 141 из 141")) <=
                counter->width());
        for (const char* name : {"FollowLine", "Pace", "Timeline"}) {
            auto* w = get<QWidget>(name);
            QVERIFY2(w->minimumSizeHint().width() <= w->width(), name);
            QVERIFY2(w->sizeHint().height() <= w->height() + 2, name);
        }
        auto* follow = get<QCheckBox>("FollowLine");
        QVERIFY(follow->sizeHint().width() <= follow->width());
        auto* pace = get<QComboBox>("Pace");
        for (int k = 0; k < pace->count(); ++k) {
            const int need = pace->fontMetrics().horizontalAdvance(pace->itemText(k)) + 24;
            QVERIFY2(need <= pace->width(), qPrintable(pace->itemText(k)));
        }
        // Nothing new reaches into the credits or past the bar.
        for (const char* name : {"bbBack", "Timeline", "Pace", "FollowLine"}) {
            const QRect r = get<QWidget>(name)->geometry();
            QVERIFY2(r.right() < 796 && r.bottom() <= 41, name);
        }
        // A printed row and the end message fit the screen's width.
        auto* screen = get<QPlainTextEdit>("mOut");
        const QFontMetrics sm(screen->font());
        QVERIFY(sm.horizontalAdvance(QStringLiteral("Программа закончена...")) <
                screen->viewport()->width());
    }

    // Without Tahoma the stand-in keeps every listing line whole.
    void fallbackFaceLeavesTheListingWhole() {
        const QStringList candidates = {"DejaVu Sans", "Liberation Sans", "DejaVu Sans Condensed"};
        const QString chosen = FallbackForTahoma(candidates, kListingRoom);
        QVERIFY(!chosen.isEmpty());
        QFont f(chosen);
        f.setPixelSize(24);
        f.setBold(true);
        for (TextLabel* label : codeLabels()) {
            QVERIFY2(QFontMetrics(f).horizontalAdvance(label->text()) <= kListingRoom,
                     qPrintable(chosen + ": " + label->text()));
        }
        // No room at all: the narrowest one; a face the system lacks is never chosen.
        QString narrowest;
        int least = 1 << 30;
        for (const QString& family : candidates) {
            QFont c(family);
            c.setPixelSize(24);
            c.setBold(true);
            const int w = QFontMetrics(c).horizontalAdvance(codeLabels()[3]->text());
            if (w < least) {
                least = w;
                narrowest = family;
            }
        }
        QCOMPARE(FallbackForTahoma(candidates, 1), narrowest);
        QCOMPARE(FallbackForTahoma({"No Such Face"}, kListingRoom), QString());
    }

    void runThroughClicks() {
        rowswap::MersenneRandom same(12345);
        int drawn[3][5];
        for (auto& row : drawn) {
            for (int& v : row) {
                v = same.Draw(10) + 1;
            }
        }

        click("bbStart");
        QCOMPARE(highlighted(), 6);
        QCOMPARE(buttonRow(), (QList<bool>{false, true, true, false, true}));
        for (TextLabel* label : codeLabels()) {
            QCOMPARE(label->textColor(), kBlack);
        }
        click("bbNext");
        QCOMPARE(highlighted(), 7);
        QCOMPARE(get<Panel>("z_i")->caption(), QStringLiteral("1"));
        QCOMPARE(get<Panel>("z_i")->background(), kYellow);
        click("bbNext");
        QCOMPARE(highlighted(), 8);
        QCOMPARE(codeLabels()[7]->textColor(), kInner);
        click("bbNext");
        QCOMPARE(highlighted(), 9);
        QCOMPARE(get<Panel>("za11")->caption(), QString::number(drawn[0][0]));
        QCOMPARE(get<Panel>("za11")->background(), kYellow);

        // On to the first write: line 14 reads A[1, 1] and prints it.
        while (highlighted() != 14) {
            click("bbNext");
        }
        QCOMPARE(get<Panel>("za11")->background(), kRead);
        auto* screen = get<QPlainTextEdit>("mOut");
        QCOMPARE(ScreenLines(screen),
                 (QStringList{"Исходный массив:", QStringLiteral("%1").arg(drawn[0][0], 3)}));

        int clicks = 0;
        while (get<QPushButton>("bbNext")->isEnabled()) {
            click("bbNext");
            QVERIFY(++clicks < 200);
        }
        auto line = [&](int r) {
            QString s;
            for (int v : drawn[r]) {
                s += QStringLiteral("%1").arg(v, 3);
            }
            return s;
        };
        QCOMPARE(ScreenLines(screen), (QStringList{"Исходный массив:", line(0), line(1), line(2),
                                                   "Новый массив:", line(2), line(1), line(0), "",
                                                   "Программа закончена..."}));
        QCOMPARE(buttonRow(), (QList<bool>{true, false, false, true, false}));
        QCOMPARE(highlighted(), 0);
        // The screen keeps its last line in view, as a console does.
        QCOMPARE(screen->verticalScrollBar()->value(), screen->verticalScrollBar()->maximum());
        QVERIFY(screen->verticalScrollBar()->maximum() > 0);
        // The program never scrolls the listing.
        QCOMPARE(get<QScrollArea>("ScrollBox1")->verticalScrollBar()->value(), 0);
    }

    void autoWithRealTicksAndPause() {
        auto* timer = get<QTimer>("Timer1");
        timer->setInterval(20); // real ticks, only sooner
        click("bbAuto");
        QCOMPARE(highlighted(), 6);
        QVERIFY(timer->isActive());
        QCOMPARE(buttonRow(), (QList<bool>{false, false, true, false, true}));
        // The ticks go on by themselves; any line past the first few will do, since a poll can
        // fall between the visits of a given line on a loaded machine.
        QTRY_VERIFY_WITH_TIMEOUT(form_->sampleControl().Step() >= 3, 5000);
        QVERIFY(highlighted() >= 7);

        click("bbPauseAuto");
        QVERIFY(!timer->isActive());
        QVERIFY(get<QPushButton>("bbNext")->isEnabled());
        const int line = highlighted();
        QTest::qWait(100);
        QCOMPARE(highlighted(), line);
        click("bbNext");
        QVERIFY(highlighted() != line);

        click("bbPauseAuto");
        QVERIFY(!get<QPushButton>("bbNext")->isEnabled());
        QVERIFY(timer->isActive());
        timer->setInterval(1);
        QTRY_VERIFY_WITH_TIMEOUT(get<QPushButton>("bbStart")->isEnabled(), 20000);
        QVERIFY(!timer->isActive());
        QCOMPARE(ScreenLines(get<QPlainTextEdit>("mOut")).last(),
                 QStringLiteral("Программа закончена..."));
        QCOMPARE(buttonRow(), (QList<bool>{true, false, false, true, false}));
    }

    void stopMidRun() {
        click("bbStart");
        for (int k = 0; k < 50; ++k) {
            click("bbNext");
        }
        const QStringList printed = ScreenLines(get<QPlainTextEdit>("mOut"));
        QVERIFY(printed.size() >= 2);
        click("bbStop");
        QCOMPARE(highlighted(), 0);
        for (TextLabel* label : codeLabels()) {
            QCOMPARE(label->textColor(), kBlack);
            QCOMPARE(label->background(), kWhite);
        }
        const QColor idle = form_->palette().color(QPalette::ToolTipBase);
        for (Panel* p : get<Panel>("Panel2")->findChildren<Panel*>()) {
            if (p->objectName().startsWith(QLatin1String("z"))) {
                QCOMPARE(p->caption(), QStringLiteral("?!"));
                QCOMPARE(p->background(), idle);
            }
        }
        QCOMPARE(ScreenLines(get<QPlainTextEdit>("mOut")),
                 printed + QStringList{"Программа закончена..."});
        QCOMPARE(buttonRow(), (QList<bool>{true, false, false, true, false}));
    }

    // Qt's own texts are Russian too: the memos' context menus, the message boxes' buttons.
    void qtsOwnTextsAreRussian() {
        QVERIFY(InstallRussianTranslation());
        std::unique_ptr<QMenu> menu(get<QPlainTextEdit>("mOut")->createStandardContextMenu());
        QStringList texts;
        for (const QAction* a : menu->actions()) {
            texts << a->text();
        }
        const QString all = texts.join(u'|'); // each with its shortcut after a tab
        QVERIFY2(all.contains(QStringLiteral("&Копировать")), qPrintable(all));
        QVERIFY2(all.contains(QStringLiteral("Выделить всё")), qPrintable(all));
        QMessageBox box(QMessageBox::Warning, QString(), QString(),
                        QMessageBox::Ok | QMessageBox::Cancel);
        QCOMPARE(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Отмена"));
    }

    void copyTabIsReadOnlyAndCopyable() {
        auto* memo = get<QPlainTextEdit>("Memo1");
        QVERIFY(memo->isReadOnly());
        QCOMPARE(memo->document()->blockCount(), 30);
        QCOMPARE(memo->document()->findBlockByNumber(1).text(), QStringLiteral("var "));
        QCOMPARE(memo->document()->findBlockByNumber(28).text(), QStringLiteral("  end;  "));
        QCOMPARE(memo->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

        get<QTabBar>("PageControl1_tabs")->setCurrentIndex(1);
        QTRY_VERIFY(memo->isVisible());
        QCOMPARE(memo->font().pixelSize(), 24); // its face, set as it is first shown
        const QString before = memo->toPlainText();
        memo->setFocus();
        QTest::keyClicks(memo, "xyz");
        QTest::keyClick(memo, Qt::Key_Delete);
        QCOMPARE(memo->toPlainText(), before);

        QTest::keyClick(memo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(memo, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QApplication::clipboard()->text(), before);
        // Plain text only: no rich text or Markdown flavour that would make every line a
        // paragraph where it is pasted.
        QCOMPARE(QApplication::clipboard()->mimeData()->formats(), QStringList{"text/plain"});
        QVERIFY(before.contains(QStringLiteral("writeln('Новый массив:');")));
    }
};

// Takes --scale as the program does, so that a run at a scale shows what `rowswap --scale F` does.
int main(int argc, char** argv) {
    QStringList arguments;
    for (int k = 0; k < argc; ++k) {
        arguments << QString::fromLocal8Bit(argv[k]);
    }
    const CommandLine command = CommandLine::Parse(arguments);
    command.ApplyScale();
    int kept = 0;
    for (int k = 0; k < argc; ++k) {
        const bool scaleArgument =
            command.scale > 0 &&
            (qstrcmp(argv[k], "--scale") == 0 || (k > 0 && qstrcmp(argv[k - 1], "--scale") == 0));
        if (!scaleArgument) {
            argv[kept++] = argv[k];
        }
    }
    QApplication app(kept, argv);
    QTEST_SET_MAIN_SOURCE_PATH
    WindowTest test;
    return QTest::qExec(&test, kept, argv);
}
#include "window_test.moc"
