// Keyboard use and what assistive technology learns from the window, read in-process through
// Qt's accessibility interfaces.
#include "appearance.h"
#include "window_fixture.h"

#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QtGui/private/qguiapplication_p.h>
#include <QtGui/qpa/qplatformaccessibility.h>
#include <QtGui/qpa/qplatformintegration.h>
#include <memory>

namespace {

QString NameOf(QObject* o) {
    return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name);
}
QString DescriptionOf(QObject* o) {
    return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Description);
}

// What the platform's accessibility bridge is given: each event's type, the object it is about,
// that object's role and name at the time.
struct SentEvent {
    QAccessible::Event type;
    QObject* object;
    QAccessible::Role role;
    QString name;
};
QList<SentEvent> sent;

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* iface = event->accessibleInterface();
    sent.append({event->type(), event->object(), iface ? iface->role() : QAccessible::NoRole,
                 iface ? iface->text(QAccessible::Name) : QString()});
}

} // namespace

class AccessibilityTest : public QObject, public WindowFixture {
    Q_OBJECT

    // What a screen reader speaks after a step: the accessible name of the notification that
    // carries the announcement.
    QString spoken() { return NameOf(get<QObject>("StepAnnouncement")); }

    void key(int k) { QTest::keyClick(form_.get(), static_cast<Qt::Key>(k)); }

private slots:
    void initTestCase() {
        ChooseStyle();
        // Events reach the bridge only while assistive technology is active; the handler stands
        // in for the bridge and records them.
        QAccessible::installUpdateHandler(Record);
        QGuiApplicationPrivate::platformIntegration()->accessibility()->setActive(true);
    }

    void init() {
        OpenWindow(21);
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
    }
    void cleanup() { form_.reset(); }

    void namesAndDescriptions() {
        const QList<std::pair<const char*, const char*>> buttons = {{"bbStart", "Старт"},
                                                                    {"bbNext", "Следующий шаг"},
                                                                    {"bbStop", "Стоп"},
                                                                    {"bbAuto", "Авто"},
                                                                    {"bbPauseAuto", "Пауза"}};
        for (auto [object, name] : buttons) {
            auto* b = get<QPushButton>(object);
            QCOMPARE(NameOf(b), QString::fromUtf8(name));
            QVERIFY(!b->toolTip().isEmpty());
            QCOMPARE(DescriptionOf(b), b->toolTip());
            QVERIFY(b->focusPolicy() & Qt::TabFocus);
        }
        // Auto's tooltip names the pace an automatic run takes.
        auto* pace = get<QComboBox>("Pace");
        QCOMPARE(get<QPushButton>("bbAuto")->toolTip(),
                 QStringLiteral("Выполнять автоматически, по шагу в секунду (F9)"));
        pace->setCurrentIndex(0);
        QCOMPARE(get<QPushButton>("bbAuto")->toolTip(),
                 QStringLiteral("Выполнять автоматически, по шагу каждые 0,1 с (F9)"));
        QCOMPARE(DescriptionOf(get<QPushButton>("bbAuto")), get<QPushButton>("bbAuto")->toolTip());
        pace->setCurrentIndex(5);
        QVERIFY(get<QPushButton>("bbAuto")->toolTip().contains(QStringLiteral("каждые 4 с")));
        // The key to the marks says what each means; the ring round the focus is no control.
        QCOMPARE(NameOf(get<QWidget>("MarkLegend")), QStringLiteral("Обозначения"));
        QVERIFY(DescriptionOf(get<QWidget>("MarkLegend")).contains(QStringLiteral("оранжевым")));
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
        for (int k = 0; k < window->childCount(); ++k) {
            QVERIFY(window->child(k)->object() != get<QObject>("FocusRing"));
        }
        QCOMPARE(NameOf(get<Panel>("za23")), QStringLiteral("A[2, 3]: ?!"));
        QCOMPARE(NameOf(get<Panel>("z_k")), QStringLiteral("t: ?!"));
        QCOMPARE(NameOf(get<QWidget>("CodePanel")), QStringLiteral("Текст программы"));
        // Labels are static text named by what they show; a cell is static text too.
        auto* title = QAccessible::queryAccessibleInterface(get<QObject>("Label2"));
        QCOMPARE(title->role(), QAccessible::StaticText);
        QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Массив А:"));
        QCOMPARE(QAccessible::queryAccessibleInterface(get<QObject>("za11"))->role(),
                 QAccessible::StaticText);
        QCOMPARE(NameOf(get<QWidget>("mOut")), QStringLiteral("Экран"));
        // The run tools; the step counter reads as what it shows.
        QCOMPARE(NameOf(get<QPushButton>("bbBack")), QStringLiteral("Шаг назад"));
        QCOMPARE(NameOf(get<QWidget>("Timeline")), QStringLiteral("Шаг выполнения"));
        // A combo box is named by its value here; its label comes by relation.
        const auto labels = QAccessible::queryAccessibleInterface(get<QWidget>("Pace"))
                                ->relations(QAccessible::Label);
        QCOMPARE(labels.size(), 1);
        QCOMPARE(labels.first().first->text(QAccessible::Name),
                 QStringLiteral("Темп автоматического выполнения"));
        QCOMPARE(NameOf(get<QWidget>("FollowLine")), QStringLiteral("Следить за строкой"));
        form_->bbStartClick();
        QCOMPARE(NameOf(get<QWidget>("StepCounter")), QStringLiteral("Шаг 1 из 141"));
        const auto lines = get<QWidget>("CodePanel")->findChildren<QWidget*>();
        QCOMPARE(NameOf(lines[5]), QStringLiteral("Строка 6: randomize;"));
    }

    void eachStepIsAnnounced() {
        rowswap::MersenneRandom same(21);
        const int first = same.Draw(10) + 1;

        form_->bbStartClick();
        QCOMPARE(spoken(), QStringLiteral("Строка 6: randomize"));
        form_->bbNextClick();
        QCOMPARE(spoken(), QStringLiteral(
                               "Строка 7: for i := 1 to 3 do. Начало цикла по i. Изменено: i = 1"));
        form_->bbNextClick();
        QCOMPARE(spoken(), QStringLiteral(
                               "Строка 8: for j := 1 to 5 do. Начало цикла по j. Изменено: j = 1"));
        form_->bbNextClick();
        // The statement as a program's step says it, without the «;» that ends the line.
        QCOMPARE(
            spoken(),
            QStringLiteral("Строка 9: A[i, j] := random(10)+1. Изменено: A[1, 1] = %1").arg(first));
        // The cell itself now says its value and that it was just written, as a program's
        // memory names its cells.
        QCOMPARE(NameOf(get<Panel>("za11")), QStringLiteral("A[1, 1]: %1, записано").arg(first));
        QCOMPARE(DescriptionOf(get<Panel>("za11")),
                 QStringLiteral("A[1, 1] = %1, записано на этом шаге").arg(first));
        QCOMPARE(get<Panel>("za11")->toolTip(), DescriptionOf(get<Panel>("za11")));
        QCOMPARE(get<Panel>("za12")->toolTip(), QStringLiteral("A[1, 2] = ?!: значения ещё нет"));
        QCOMPARE(DescriptionOf(get<Panel>("z_j")), QStringLiteral("j = 1"));

        RunUntil(rowswap::states::kFirstWrite);
        form_->bbNextClick(); // line 14 prints A[1, 1]
        QCOMPARE(spoken(), QStringLiteral("Строка 14: write(A[i, j]:3). Прочитано: A[1, 1] = %1. "
                                          "Экран: %1")
                               .arg(first));
        QCOMPARE(DescriptionOf(get<Panel>("za11")),
                 QStringLiteral("A[1, 1] = %1, прочитано на этом шаге").arg(first));

        form_->bbStopClick();
        QCOMPARE(spoken(), QStringLiteral("Экран: Программа закончена..."));
        QCOMPARE(NameOf(get<Panel>("za11")), QStringLiteral("A[1, 1]: ?!"));
    }

    // A whole run, announcement by announcement, against the values the run drew.
    void wholeRunIsNarrated() {
        rowswap::MersenneRandom same(21);
        int a[4][6] = {};
        for (int r = 1; r <= rowswap::Grid<int>::kRows; ++r) {
            for (int c = 1; c <= rowswap::Grid<int>::kCols; ++c) {
                a[r][c] = same.Draw(10) + 1;
            }
        }
        QStringList said;
        form_->bbStartClick();
        said << spoken();
        while (get<QPushButton>("bbNext")->isEnabled()) {
            form_->bbNextClick();
            said << spoken();
        }
        QCOMPARE(said.size(), 142);

        const auto row = [&](int r) {
            return QStringLiteral("%1%2%3%4%5")
                .arg(a[r][1], 3)
                .arg(a[r][2], 3)
                .arg(a[r][3], 3)
                .arg(a[r][4], 3)
                .arg(a[r][5], 3)
                .trimmed();
        };
        const QList<std::pair<int, QString>> expected = {
            {12, "Строка 8: for j := 1 to 5 do. Выход из цикла по j. Изменено: j = 6"},
            {13, "Строка 7: for i := 1 to 3 do. Изменено: i = 2"},
            {37, "Строка 7: for i := 1 to 3 do. Выход из цикла по i. Изменено: i = 4"},
            {38, "Строка 10: writeln('Исходный массив:'). Экран: Исходный массив:"},
            {39, "Строка 11: for i := 1 to 3 do. Начало цикла по i. Изменено: i = 1"},
            {49, QStringLiteral("Строка 14: write(A[i, j]:3). Прочитано: A[1, 5] = %1. Экран: ")
                         .arg(a[1][5]) +
                     row(1)},
            {51, "Строка 15: writeln"},
            {80,
             QStringLiteral("Строка 19: t := A[1, i]. Прочитано: A[1, 1] = %1. Изменено: t = %1")
                 .arg(a[1][1])},
            {81, QStringLiteral("Строка 20: A[1,i] := A[3,i]. Прочитано: A[3, 1] = %1. "
                                "Изменено: A[1, 1] = %1")
                     .arg(a[3][1])},
            {82, QStringLiteral("Строка 21: A[3,i] := t. Прочитано: t = %1. Изменено: A[3, 1] = %1")
                     .arg(a[1][1])},
            {141, "Экран: Программа закончена..."},
        };
        for (const auto& [step, text] : expected) {
            QCOMPARE(said[step], text);
        }
        // Every step names its line and reads as plain sentences.
        for (int k = 0; k < 141; ++k) {
            QVERIFY2(said[k].startsWith(QStringLiteral("Строка ")), qPrintable(said[k]));
            for (const char* doubled : {";.", "..", ". .", ",."}) {
                QVERIFY2(!said[k].contains(QLatin1String(doubled)), qPrintable(said[k]));
            }
        }
    }

    // Back and jumps say a step exactly as it was said when it first came, and so does a step
    // looked back on after the end: the step, not the display put back before it.
    void goingBackSaysEachStepAsItCameFirst() {
        QStringList said;
        form_->bbStartClick();
        said << spoken();
        for (int k = 2; k <= 90; ++k) {
            form_->bbNextClick();
            said << spoken();
        }
        for (int step = 89; step >= 78; --step) { // through the swap of the first column
            form_->bbBackClick();
            QCOMPARE(spoken(), said[step - 1]);
        }
        form_->TimelineMoved(39);
        QCOMPARE(spoken(), said[38]);
        form_->bbStopClick();
        QCOMPARE(spoken(), QStringLiteral("Экран: Программа закончена..."));
        form_->bbBackClick(); // the last step shown before the end
        QCOMPARE(spoken(), said[38]);
        form_->TimelineMoved(13);
        QCOMPARE(spoken(), said[12]);
    }

    // What a screen reader reacts to: after each step, however it came, a notification whose name
    // is the announcement is shown anew.
    void eachStepShowsTheNotification() {
        QObject* box = get<QObject>("StepAnnouncement");
        const auto shown = [&] {
            QStringList names;
            for (const SentEvent& e : sent) {
                if (e.type == QAccessible::ObjectShow && e.object == box) {
                    names << (e.role == QAccessible::Notification ? e.name : "not a notification");
                }
            }
            return names;
        };
        sent.clear();
        key(Qt::Key_F5);
        QCOMPARE(shown(), QStringList{"Строка 6: randomize"});
        sent.clear();
        form_->bbNextClick();
        QCOMPARE(shown().size(), 1);
        QVERIFY(shown().first().startsWith(QStringLiteral("Строка 7: ")));

        // Steps of an automatic run, from the timer.
        sent.clear();
        form_->bbPauseAutoClick();
        QTRY_COMPARE_WITH_TIMEOUT(shown().size(), 2, 3000);
        QVERIFY(shown().last().startsWith(QStringLiteral("Строка 9: ")));
        form_->bbPauseAutoClick();

        sent.clear();
        key(Qt::Key_Escape);
        QCOMPARE(shown(), QStringList{"Экран: Программа закончена..."});
    }

    void windowAndCaptionsAsAssistiveTechnologySeesThem() {
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(form_.get());
        QCOMPARE(window->role(), QAccessible::Window);
        QCOMPARE(window->text(QAccessible::Name), form_->windowTitle());
        // Captions are disabled only to take no input; they read as ordinary text.
        for (const char* caption : {"Label3", "Label8", "Label2", "Label1", "Label5", "Label18"}) {
            QAccessibleInterface* label =
                QAccessible::queryAccessibleInterface(get<QObject>(caption));
            QCOMPARE(label->role(), QAccessible::StaticText);
            QVERIFY2(!label->state().disabled, caption);
        }
        QStringList scrollNames;
        for (auto* b : get<QTabBar>("PageControl1_tabs")->findChildren<QToolButton*>()) {
            scrollNames << b->accessibleName();
        }
        scrollNames.sort();
        QCOMPARE(scrollNames,
                 QStringList({"Прокрутить вкладки влево", "Прокрутить вкладки вправо"}));
    }

    void keysPressTheirButtonsOnlyWhenEnabled() {
        key(Qt::Key_F8); // Next is disabled before a run
        QCOMPARE(form_->demonstration().GetNextStep(), rowswap::states::kRandomize);
        key(Qt::Key_F5);
        QCOMPARE(form_->demonstration().GetNextStep(), rowswap::states::kFillRows);
        key(Qt::Key_F8);
        key(Qt::Key_PageDown);
        key(Qt::Key_Right);
        QCOMPARE(form_->demonstration().GetNextStep(),
                 rowswap::states::kFillColumnsNext); // lines 7, 8, 9 done
        key(Qt::Key_F5);                             // Start is disabled during a run: no restart
        QCOMPARE(form_->demonstration().GetNextStep(), rowswap::states::kFillColumnsNext);
        // F9 while stepping by hand goes on by itself, as Pause does then (Auto is disabled):
        // the run is not begun again.
        key(Qt::Key_F9);
        QVERIFY(form_->sampleControl().IsAuto());
        QCOMPARE(form_->demonstration().GetNextStep(), rowswap::states::kFillColumnsNext);
        key(Qt::Key_F6); // back to stepping by hand, and on to the timer again
        QVERIFY(!form_->sampleControl().IsAuto());
        key(Qt::Key_F6);
        QVERIFY(form_->sampleControl().IsAuto());
        key(Qt::Key_F8); // Next is disabled while the run goes by itself
        QCOMPARE(form_->demonstration().GetNextStep(), rowswap::states::kFillColumnsNext);
        key(Qt::Key_Pause); // and back to stepping by hand
        QVERIFY(!form_->sampleControl().IsAuto());

        key(Qt::Key_Escape);
        QVERIFY(get<QPushButton>("bbStart")->isEnabled());
        key(Qt::Key_Escape); // Stop is disabled now: no second end message
        key(Qt::Key_F6);     // nor Pause
        QVERIFY(!form_->sampleControl().IsAuto());

        key(Qt::Key_F9);
        QVERIFY(form_->sampleControl().IsAuto());
        QCOMPARE(form_->demonstration().GetNextStep(), rowswap::states::kFillRows);
        key(Qt::Key_Escape);
    }

    void tabReachesTheButtonsAndSpacePressesThem() {
        auto* start = get<QPushButton>("bbStart");
        start->setFocus();
        QVERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key_Space);
        QCOMPARE(form_->demonstration().GetNextStep(), rowswap::states::kFillRows);
        // Start is disabled now; Tab moves on to the next enabled button, Next.
        auto* next = get<QPushButton>("bbNext");
        next->setFocus();
        QTest::keyClick(next, Qt::Key_Space);
        QCOMPARE(form_->demonstration().GetNextStep(), rowswap::states::kFillColumns);
        QTest::keyClick(next, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), get<QPushButton>("bbStop"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
