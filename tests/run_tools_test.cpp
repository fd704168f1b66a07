// Going back, the timeline, the pace, following the line and the keys, in the real window on the
// offscreen platform.
#include "appearance.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTabBar>
#include <QTimer>

namespace {

// Counts the paint events a widget gets.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* w) { w->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) {
            ++paints;
        }
        return false;
    }
};

} // namespace

class RunToolsTest : public QObject, public WindowFixture {
    Q_OBJECT

    int step() { return form_->session().Step(); }
    QSlider* timeline() { return get<QSlider>("Timeline"); }
    // What the demonstration shows: the listing, the memory view and the screen (the button bar
    // differs by where the focus is, and its counter and timeline are read apart).
    QImage shot() {
        const QRect shown =
            get<QWidget>("ScrollBox1")->geometry().united(get<QWidget>("Panel2")->geometry());
        return get<QWidget>("Демонстрация")->grab(shown).toImage();
    }
    void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }

private slots:
    void initTestCase() { ChooseStyle(); }
    void init() {
        OpenWindow(2024);
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() { form_.reset(); }

    void backShowsExactlyWhatTheWindowShowedAStepEarlier() {
        QList<QImage> shown;
        click("bbStart");
        shown << shot();
        for (int k = 2; k <= 141; ++k) {
            click("bbNext");
            shown << shot();
        }
        QVERIFY(get<QPushButton>("bbBack")->isEnabled());
        // Back from every step: pixel for pixel what the step before showed.
        for (int k = 141; k >= 2; --k) {
            click("bbBack");
            QCOMPARE(step(), k - 1);
            QVERIFY2(shot() == shown[k - 2],
                     qPrintable(QStringLiteral("back to step %1").arg(k - 1)));
            QCOMPARE(get<TextLabel>("StepCounter")->text(),
                     QStringLiteral("Шаг %1 из 141").arg(k - 1));
            QCOMPARE(timeline()->value(), k - 1);
        }
        QVERIFY(!get<QPushButton>("bbBack")->isEnabled());
        QCOMPARE(get<TextLabel>("StepCounter")->text(), QStringLiteral("Шаг 1 из 141"));
        // Next from there: the same steps, the same numbers.
        for (int k = 2; k <= 141; k += 23) {
            form_->session().JumpTo(k);
            QVERIFY(shot() == shown[k - 1]);
        }
    }

    void backAndTimelineOnlyWhileSteppingByHand() {
        auto* back = get<QPushButton>("bbBack");
        QVERIFY(!back->isEnabled());
        QVERIFY(!timeline()->isEnabled());
        QCOMPARE(get<TextLabel>("StepCounter")->text(), QString());
        click("bbStart");
        QVERIFY(!back->isEnabled()); // the first step: nothing before it
        QVERIFY(timeline()->isEnabled());
        click("bbNext");
        QVERIFY(back->isEnabled());
        click("bbPauseAuto"); // running by itself
        QVERIFY(!back->isEnabled());
        QVERIFY(!timeline()->isEnabled());
        click("bbPauseAuto");
        QVERIFY(back->isEnabled());
        click("bbStop");
        // The run that has ended can be looked back on; the five buttons keep their own rules.
        QVERIFY(back->isEnabled());
        QVERIFY(timeline()->isEnabled());
        QCOMPARE(get<TextLabel>("StepCounter")->text(), QString());
        QCOMPARE(buttonRow(), (QList<bool>{true, false, false, true, false}));
        click("bbAuto"); // a new run: the old one is gone
        QVERIFY(!back->isEnabled());
        QVERIFY(!timeline()->isEnabled());
    }

    void timelineJumpsAndFollowsTheRun() {
        click("bbStart");
        // A click at the far right goes straight to the last step before the end.
        QTest::mouseClick(timeline(), Qt::LeftButton, {}, QPoint(timeline()->width() - 2, 10));
        QCOMPARE(step(), 141);
        QCOMPARE(highlighted(), 24);
        QCOMPARE(get<TextLabel>("StepCounter")->text(), QStringLiteral("Шаг 141 из 141"));
        QCOMPARE(timeline()->value(), 141);
        // Home and End from the buttons.
        get<QPushButton>("bbStop")->setFocus();
        key(get<QPushButton>("bbStop"), Qt::Key_Home);
        QCOMPARE(step(), 1);
        QCOMPARE(highlighted(), 6);
        key(get<QPushButton>("bbStop"), Qt::Key_End);
        QCOMPARE(step(), 141);
        // The timeline follows steps made otherwise.
        click("bbBack");
        QCOMPARE(timeline()->value(), 140);
        // One repaint of each control for a whole jump.
        PaintCounter cell(get<Panel>("za11"));
        form_->session().JumpTo(1);
        timeline()->setValue(141);
        QTest::qWait(50);
        QCOMPARE(step(), 141);
        QVERIFY(cell.paints <= 1);
    }

    // Keys the focused control uses for itself keep that meaning there; on the copy tab no run
    // key moves the run.
    void keysStayWithTheControlThatUsesThem() {
        click("bbStart");
        click("bbNext");
        QCOMPARE(step(), 2);

        auto* box = get<QScrollArea>("ScrollBox1");
        box->setFocus();
        key(box, Qt::Key_PageDown);
        QVERIFY(box->verticalScrollBar()->value() > 0);
        QCOMPARE(step(), 2);

        // The screen, with enough lines to scroll.
        form_->session().JumpTo(141);
        auto* screen = get<QPlainTextEdit>("mOut");
        QVERIFY(screen->verticalScrollBar()->maximum() > 0);
        screen->setFocus();
        const int bottom = screen->verticalScrollBar()->value();
        key(screen, Qt::Key_PageUp);
        QVERIFY(screen->verticalScrollBar()->value() < bottom);
        key(screen, Qt::Key_PageDown);
        QCOMPARE(screen->verticalScrollBar()->value(), bottom);
        QCOMPARE(step(), 141);

        auto* tabs = get<QTabBar>("PageControl1_tabs");
        tabs->setFocus();
        key(tabs, Qt::Key_Right);
        QCOMPARE(tabs->currentIndex(), 1);
        QCOMPARE(step(), 141);

        auto* memo = get<QPlainTextEdit>("Memo1");
        memo->setFocus();
        key(memo, Qt::Key_PageDown);
        QVERIFY(memo->verticalScrollBar()->value() > 0);
        const int caret = memo->textCursor().position();
        key(memo, Qt::Key_Right);
        QCOMPARE(memo->textCursor().position(), caret + 1);
        for (Qt::Key k : {Qt::Key_F5, Qt::Key_F8, Qt::Key_PageDown, Qt::Key_Right, Qt::Key_F7,
                          Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Home, Qt::Key_End, Qt::Key_F9,
                          Qt::Key_F6, Qt::Key_Pause, Qt::Key_Escape}) {
            key(memo, k);
            QCOMPARE(step(), 141);
            QVERIFY(!form_->demonstration().IsAuto());
        }
        QVERIFY(get<QPushButton>("bbStop")->isEnabled()); // Esc did not stop the run
    }

    void presenterKeysFromTheButtons() {
        click("bbStart"); // the focus is on the buttons now
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(qobject_cast<QPushButton*>(focus),
                 focus ? qPrintable(focus->objectName() + focus->metaObject()->className())
                       : "none");
        for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_Right, Qt::Key_F8}) {
            key(QApplication::focusWidget(), k);
        }
        QCOMPARE(step(), 4);
        for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_Left, Qt::Key_F7}) {
            key(QApplication::focusWidget(), k);
        }
        QCOMPARE(step(), 1);
        key(QApplication::focusWidget(), Qt::Key_F7); // nothing before the first step
        QCOMPARE(step(), 1);
    }

    void paceAppliesFromTheNextInterval() {
        auto* timer = get<QTimer>("Timer1");
        auto* pace = get<QComboBox>("Pace");
        QCOMPARE(pace->currentText(), QStringLiteral("1 с"));
        QCOMPARE(timer->interval(), 1000);
        QCOMPARE(pace->count(), 5);
        QCOMPARE(pace->itemText(0), QStringLiteral("0,25 с"));
        // + and - move one notch, the keypad's too; idle, the timer takes it at once.
        QWidget* start = get<QPushButton>("bbStart");
        key(start, Qt::Key_Plus);
        QCOMPARE(timer->interval(), 500);
        QTest::keyClick(start, Qt::Key_Minus, Qt::KeypadModifier);
        QTest::keyClick(start, Qt::Key_Minus, Qt::KeypadModifier);
        QCOMPARE(timer->interval(), 2000);
        QCOMPARE(pace->currentText(), QStringLiteral("2 с"));
        // During a countdown the change waits for the next one.
        click("bbAuto");
        QVERIFY(timer->isActive());
        pace->setCurrentIndex(0);
        QCOMPARE(timer->interval(), 2000);
        timer->setInterval(10); // let this countdown end soon
        QTRY_COMPARE(step(), 2);
        QCOMPARE(timer->interval(), 250);
        QVERIFY(timer->isActive());
        click("bbStop");
    }

    void followKeepsTheCurrentLineInView() {
        auto* box = get<QScrollArea>("ScrollBox1");
        auto* follow = get<QCheckBox>("FollowLine");
        QVERIFY(!follow->isChecked());
        click("bbStart");
        form_->session().JumpTo(85); // line 19 ...
        form_->bbNextClick();        // ... line 20
        form_->bbNextClick();        // ... line 21, below the visible part
        QCOMPARE(highlighted(), 21);
        QCOMPARE(box->verticalScrollBar()->value(), 0); // off: the listing never scrolls
        QTest::keyClick(get<QPushButton>("bbNext"), Qt::Key_L);
        QVERIFY(follow->isChecked());
        const auto lineInView = [&] {
            TextLabel* line = codeLabels()[highlighted() - 1];
            const QRect r(line->mapTo(box->viewport(), QPoint(0, 0)), line->size());
            return box->viewport()->rect().contains(r);
        };
        QVERIFY(lineInView());
        const int scrolled = box->verticalScrollBar()->value();
        QVERIFY(scrolled > 0);
        // As little as needed: the line sits at the bottom edge.
        TextLabel* line = codeLabels()[20];
        QCOMPARE(line->mapTo(box->viewport(), QPoint(0, line->height())).y(),
                 box->viewport()->height());
        form_->session().JumpTo(1);
        form_->bbNextClick();
        QVERIFY(lineInView());
    }
};

QTEST_MAIN(RunToolsTest)
#include "run_tools_test.moc"
