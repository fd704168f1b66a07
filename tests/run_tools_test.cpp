// Going back, the timeline, the pace, following the line and the keys, in the real window on the
// offscreen platform.
#include "appearance.h"
#include "run_keys.h"
#include "window_fixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFocusFrame>
#include <QPlainTextEdit>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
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

    int step() { return form_->sampleControl().Step(); }
    QSlider* timeline() { return get<QSlider>("Timeline"); }
    // What the demonstration shows: the listing, the memory view and the screen (the button bar
    // differs by where the focus is, and its counter and timeline are read apart).
    QImage shot() {
        const QRect shown =
            get<QWidget>("ScrollBox1")->geometry().united(get<QWidget>("Panel2")->geometry());
        return get<QWidget>("Демонстрация")->grab(shown).toImage();
    }
    void key(QWidget* w, Qt::Key k) { QTest::keyClick(w, k); }
    // Start and Next to the last step, with what the demonstration showed after each.
    QList<QImage> clickThroughARun() {
        QList<QImage> shown;
        click("bbStart");
        shown << shot();
        for (int k = 2; k <= 141; ++k) {
            click("bbNext");
            shown << shot();
        }
        return shown;
    }

private slots:
    void initTestCase() { ChooseStyle(); }
    void init() {
        OpenWindow(2024);
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() { form_.reset(); }

    void backShowsExactlyWhatTheWindowShowedAStepEarlier() {
        const QList<QImage> shown = clickThroughARun();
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
            form_->sampleControl().JumpTo(k);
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
        form_->sampleControl().JumpTo(1);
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
        form_->sampleControl().JumpTo(141);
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
            QVERIFY(!form_->sampleControl().IsAuto());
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

    // The keys and the tooltips come from one table: every key a control's tooltip names is
    // there, and each key of a run button presses that button (a click seen by the button) while
    // it is enabled, stepping by hand.
    void everyKeyATooltipNamesWorksItsControl() {
        using Does = RunKeys::Does;
        const std::pair<Does, const char*> controls[] = {
            {Does::Start, "bbStart"},  {Does::Next, "bbNext"},       {Does::Stop, "bbStop"},
            {Does::Auto, "bbAuto"},    {Does::Pause, "bbPauseAuto"}, {Does::Back, "bbBack"},
            {Does::First, "Timeline"}, {Does::Last, "Timeline"},     {Does::Faster, "Pace"},
            {Does::Slower, "Pace"},    {Does::Follow, "FollowLine"},
        };
        for (const auto& [does, name] : controls) {
            const QString tip = get<QWidget>(name)->toolTip();
            QVERIFY2(!RunKeys::NamesOf(does).isEmpty(), name);
            for (const RunKeys::Key& k : RunKeys::Keys()) {
                if (k.does == does && k.name) {
                    QVERIFY2(tip.contains(QString::fromUtf8(k.name)),
                             qPrintable(QStringLiteral("%1: %2").arg(name, tip)));
                }
            }
        }
        for (const auto& [does, name] : controls) {
            auto* button = qobject_cast<QPushButton*>(get<QWidget>(name));
            if (!button || does == Does::Auto) {
                continue; // Auto's F9 is Pause's while stepping by hand
            }
            for (const RunKeys::Key& k : RunKeys::Keys()) {
                if (k.does != does) {
                    continue;
                }
                // Stepping by hand at step 3: Next, Stop, Pause and Back enabled; Start after Stop.
                form_->sampleControl().Stop();
                if (does != Does::Start) {
                    click("bbStart");
                    click("bbNext");
                    click("bbNext");
                }
                QVERIFY2(button->isEnabled(), name);
                QSignalSpy clicked(button, &QPushButton::clicked);
                QTest::keyClick(form_.get(), static_cast<Qt::Key>(k.key), k.modifiers);
                QVERIFY2(clicked.count() == 1, qPrintable(QStringLiteral("%1 by key %2")
                                                              .arg(QString::fromLatin1(name))
                                                              .arg(k.key, 0, 16)));
            }
        }
    }

    // A presenter remote sends Page Down: a mouse click on any of these leaves the keys with the
    // run, and the next Page Down is the next step.
    void clicksLeaveTheRemoteItsKeys_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QPoint>("at"); // where to click, from the control's top left
        QTest::newRow("timeline") << QStringLiteral("Timeline") << QPoint(60, 10);
        QTest::newRow("pace box") << QStringLiteral("Pace") << QPoint(20, 10);
        QTest::newRow("follow the line") << QStringLiteral("FollowLine") << QPoint(8, 10);
        QTest::newRow("listing") << QStringLiteral("CodePanel") << QPoint(100, 200);
        QTest::newRow("line numbers") << QStringLiteral("NPanel") << QPoint(10, 100);
        QTest::newRow("listing's scroll bar") << QStringLiteral("ScrollBox1") << QPoint(455, 560);
        // The screen takes the focus, for selecting and copying, but not the run's keys.
        QTest::newRow("screen") << QStringLiteral("mOut") << QPoint(100, 100);
    }
    void clicksLeaveTheRemoteItsKeys() {
        QFETCH(QString, control);
        QFETCH(QPoint, at);
        click("bbStart");
        click("bbNext");
        auto* target = form_->findChild<QWidget*>(control);
        QVERIFY(target);
        QTest::mouseClick(target, Qt::LeftButton, {}, at);
        if (QWidget* popup = QApplication::activePopupWidget()) {
            QTest::keyClick(popup, Qt::Key_Escape); // the pace box's list, closed again
        }
        QWidget* focus = QApplication::focusWidget();
        QVERIFY2(qobject_cast<QPushButton*>(focus) || control == QLatin1String("mOut"),
                 focus ? qPrintable(focus->objectName()) : "");
        const int before = step();
        QTest::keyClick(focus, Qt::Key_PageDown);
        QCOMPARE(step(), before + 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(step(), before);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        QCOMPARE(step(), before + 1);
    }

    // Tab still reaches every control a click no longer focuses, and the run's buttons.
    void tabReachesEveryControl() {
        click("bbStart");
        QSet<QString> reached;
        QWidget* first = QApplication::focusWidget();
        for (int k = 0; k < 40; ++k) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QWidget* now = QApplication::focusWidget();
            reached << now->objectName();
            if (now == first) {
                break;
            }
        }
        for (const char* name : {"bbNext", "bbStop", "bbPauseAuto", "Timeline", "Pace",
                                 "FollowLine", "ScrollBox1", "mOut"}) {
            QVERIFY2(reached.contains(QLatin1String(name)),
                     qPrintable(QStringList(reached.begin(), reached.end()).join(u' ')));
        }
    }

    // Reached by Tab, the timeline keeps its own up and down arrows, but Page Down, Page Up and
    // the left and right arrows step the run, as everywhere on the tab.
    void theTimelineTakesTheRemotesKeysToo() {
        click("bbStart");
        timeline()->setFocus(Qt::TabFocusReason);
        for (Qt::Key k : {Qt::Key_PageDown, Qt::Key_Right, Qt::Key_Up}) {
            key(timeline(), k);
        }
        QCOMPARE(step(), 4);
        for (Qt::Key k : {Qt::Key_PageUp, Qt::Key_Left, Qt::Key_Down}) {
            key(timeline(), k);
        }
        QCOMPARE(step(), 1);
        key(timeline(), Qt::Key_End);
        QCOMPARE(step(), 141);
        QVERIFY(timeline()->hasFocus());
    }

    // Start, Auto and Stop grey themselves out when pressed: the focus goes on to a run button
    // that is still enabled, whether the button was clicked or its key pressed, and the remote
    // goes on from there.
    void theFocusStaysOnTheRun_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("byKey");
        QTest::addColumn<QString>("focused");
        for (bool byKey : {false, true}) {
            const char* how = byKey ? "key" : "click";
            QTest::addRow("Start, %s", how) << QStringLiteral("bbStart") << byKey << "bbNext";
            QTest::addRow("Auto, %s", how) << QStringLiteral("bbAuto") << byKey << "bbPauseAuto";
            QTest::addRow("Stop, %s", how) << QStringLiteral("bbStop") << byKey << "bbStart";
        }
    }
    void theFocusStaysOnTheRun() {
        QFETCH(QString, button);
        QFETCH(bool, byKey);
        QFETCH(QString, focused);
        auto* pressed = get<QPushButton>(qPrintable(button));
        if (button == QLatin1String("bbStop")) {
            click("bbStart");
        }
        pressed->setFocus(Qt::TabFocusReason);
        if (byKey) {
            const Qt::Key k = button == QLatin1String("bbStart")  ? Qt::Key_F5
                              : button == QLatin1String("bbAuto") ? Qt::Key_F9
                                                                  : Qt::Key_Escape;
            QTest::keyClick(pressed, k);
        } else {
            QTest::mouseClick(pressed, Qt::LeftButton);
        }
        QVERIFY(!pressed->isEnabled());
        QCOMPARE(QApplication::focusWidget()->objectName(), focused);
        // On from there with the remote's keys (and Space, which presses the focused button).
        if (button == QLatin1String("bbAuto")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // Pause: by hand now
        } else if (button == QLatin1String("bbStop")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // Start again
        }
        const int before = step();
        QVERIFY(before >= 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(step(), before + 1);
    }

    // The control with the keyboard focus has a thick ring around it, outside its edges, and
    // the ring follows the focus.
    void aRingShowsWhereTheKeysGo() {
        auto* ring = form_->findChild<QFocusFrame*>(QStringLiteral("FocusRing"));
        QVERIFY(ring);
        const auto ringAround = [&](QWidget* w) {
            const QRect r(w->mapTo(form_.get(), QPoint(0, 0)), w->size());
            return ring->isVisible() && ring->geometry() == r.adjusted(-3, -3, 3, 3);
        };
        QVERIFY(ringAround(get<QPushButton>("bbStart")));
        // Drawn on top of the window: the band just left of Start's neighbour is the ring's.
        click("bbStart");
        QVERIFY(ringAround(get<QPushButton>("bbNext")));
        const QImage window = form_->grab().toImage();
        const QPoint edge = get<QPushButton>("bbNext")->mapTo(form_.get(), QPoint(-2, 20));
        QCOMPARE(window.pixelColor(edge * window.devicePixelRatio()), QColor(0, 84, 227));
        timeline()->setFocus(Qt::TabFocusReason);
        QVERIFY(ringAround(timeline()));
        get<QTabBar>("PageControl1_tabs")->setCurrentIndex(1);
        QVERIFY(!ring->isVisible() || !ringAround(timeline()));
    }

    // After the end, by itself or by Stop, Back and the timeline show the run just ended again,
    // pixel for pixel as it was shown; left alone, the end looks as it always did.
    void lookingBackAfterTheEnd() {
        const QList<QImage> shown = clickThroughARun();
        click("bbNext"); // the end
        QCOMPARE(buttonRow(), (QList<bool>{true, false, false, true, false}));
        const QImage ended = shot();
        QCOMPARE(get<TextLabel>("StepCounter")->text(), QString());
        QCOMPARE(timeline()->value(), 141);
        // Page Up, as a remote sends it, from the Start button that has the focus now.
        QCOMPARE(QApplication::focusWidget(), get<QPushButton>("bbStart"));
        key(QApplication::focusWidget(), Qt::Key_PageUp);
        QCOMPARE(step(), 141);
        QVERIFY(shot() == shown[140]);
        QCOMPARE(buttonRow(), (QList<bool>{false, true, true, false, true}));
        QCOMPARE(get<TextLabel>("StepCounter")->text(), QStringLiteral("Шаг 141 из 141"));
        key(QApplication::focusWidget(), Qt::Key_PageDown);
        QVERIFY(shot() == ended);
        // A click on the timeline where its handle stands, and anywhere else.
        const int handleX = timeline()->width() - 6;
        QTest::mouseClick(timeline(), Qt::LeftButton, {}, QPoint(handleX, 10));
        QCOMPARE(step(), 141);
        QVERIFY(shot() == shown[140]);
        click("bbStop");
        QTest::mouseClick(timeline(), Qt::LeftButton, {}, QPoint(2, 10));
        QCOMPARE(step(), 1);
        QVERIFY(shot() == shown[0]);
        for (int k : {40, 80, 101}) {
            timeline()->setValue(k);
            QVERIFY(shot() == shown[k - 1]);
        }
        // Stopped at step 101: Home and End reach the first and the last step again.
        click("bbStop");
        key(QApplication::focusWidget(), Qt::Key_End);
        QVERIFY(shot() == shown[140]);
        click("bbStop");
        key(QApplication::focusWidget(), Qt::Key_Home);
        QVERIFY(shot() == shown[0]);
        // Start begins a new run, with new numbers, and the old one is gone.
        click("bbStop");
        click("bbStart");
        QVERIFY(!get<QPushButton>("bbBack")->isEnabled());
        form_->sampleControl().JumpTo(38);
        QVERIFY(shot() != shown[37]);
    }

    void paceAppliesFromTheNextInterval() {
        auto* timer = get<QTimer>("Timer1");
        auto* pace = get<QComboBox>("Pace");
        QCOMPARE(pace->currentText(), QStringLiteral("1 с"));
        QCOMPARE(timer->interval(), 1000);
        QCOMPARE(pace->count(), 6);
        QCOMPARE(pace->itemText(0), QStringLiteral("0,1 с"));
        QCOMPARE(pace->itemText(1), QStringLiteral("0,25 с"));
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
        QCOMPARE(timer->interval(), 100);
        QVERIFY(timer->isActive());
        click("bbStop");
    }

    void followKeepsTheCurrentLineInView() {
        auto* box = get<QScrollArea>("ScrollBox1");
        auto* follow = get<QCheckBox>("FollowLine");
        QVERIFY(!follow->isChecked());
        click("bbStart");
        form_->sampleControl().JumpTo(85); // line 19 ...
        form_->bbNextClick();              // ... line 20
        form_->bbNextClick();              // ... line 21, below the visible part
        QCOMPARE(highlighted(), 21);
        QCOMPARE(box->verticalScrollBar()->value(), 0); // off: the listing never scrolls
        QTest::keyClick(get<QPushButton>("bbNext"), Qt::Key_L);
        QVERIFY(follow->isChecked());
        // The same key with the Russian layout on: «Д».
        QTest::sendKeyEvent(QTest::Click, get<QPushButton>("bbNext"), Qt::Key(0x0414),
                            QStringLiteral("д"), Qt::NoModifier);
        QVERIFY(!follow->isChecked());
        QTest::sendKeyEvent(QTest::Click, get<QPushButton>("bbNext"), Qt::Key(0x0414),
                            QStringLiteral("д"), Qt::NoModifier);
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
        form_->sampleControl().JumpTo(1);
        form_->bbNextClick();
        QVERIFY(lineInView());
    }
};

QTEST_MAIN(RunToolsTest)
#include "run_tools_test.moc"
