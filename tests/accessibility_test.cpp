// Keyboard use and what assistive technology learns from the window, read in-process through
// Qt's accessibility interfaces.
#include "appearance.h"
#include "panel.h"
#include "random.h"
#include "tform1.h"

#include <QAccessible>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <memory>

namespace {

QString NameOf(QObject* o) {
    return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Name);
}
QString DescriptionOf(QObject* o) {
    return QAccessible::queryAccessibleInterface(o)->text(QAccessible::Description);
}

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

private:
    std::unique_ptr<rowswap::MersenneRandom> random_;
    std::unique_ptr<TForm1> form_;

    template <typename T> T* get(const char* name) {
        return form_->findChild<T*>(QString::fromUtf8(name));
    }
    // What a screen reader speaks on the window's alert after a step: the accessible name of the
    // status element that carries the announcement.
    QString spoken() { return NameOf(get<QObject>("StepAnnouncement")); }
    QStringList Alerts() { return {spoken()}; }

    void key(int k) { QTest::keyClick(form_.get(), static_cast<Qt::Key>(k)); }

private slots:
    void initTestCase() { ChooseStyle(0, nullptr); }

    void init() {
        random_ = std::make_unique<rowswap::MersenneRandom>(21);
        form_ = std::make_unique<TForm1>(*random_);
        form_->show();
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
        QCOMPARE(NameOf(get<Panel>("za23")), QStringLiteral("A[2, 3]: не определено"));
        QCOMPARE(NameOf(get<Panel>("z_k")), QStringLiteral("t: не определено"));
        QCOMPARE(NameOf(get<QWidget>("CodePanel")), QStringLiteral("Текст программы"));
        // Labels are static text named by what they show; a cell is static text too.
        auto* title = QAccessible::queryAccessibleInterface(get<QObject>("Label2"));
        QCOMPARE(title->role(), QAccessible::StaticText);
        QCOMPARE(title->text(QAccessible::Name), QStringLiteral("Массив А:"));
        QCOMPARE(QAccessible::queryAccessibleInterface(get<QObject>("za11"))->role(),
                 QAccessible::StaticText);
        QCOMPARE(NameOf(get<QWidget>("mOut")), QStringLiteral("Экран"));
        const auto lines = get<QWidget>("CodePanel")->findChildren<QWidget*>();
        QCOMPARE(NameOf(lines[5]), QStringLiteral("Строка 6: randomize;"));
    }

    void eachStepIsAnnounced() {
        rowswap::MersenneRandom same(21);
        const int first = same.Random(10) + 1;

        form_->bbStartClick();
        QCOMPARE(Alerts(), QStringList{"Строка 6: randomize;"});
        form_->bbNextClick();
        QCOMPARE(Alerts(), QStringList{"Строка 7: for i := 1 to 3 do. Изменено: i = 1"});
        form_->bbNextClick();
        QCOMPARE(Alerts(), QStringList{"Строка 8: for j := 1 to 5 do. Изменено: j = 1"});
        form_->bbNextClick();
        QCOMPARE(Alerts(), QStringList{QStringLiteral("Строка 9: A[i, j] := random(10)+1;. "
                                                      "Изменено: A[1, 1] = %1")
                                           .arg(first)});
        // The cell itself now says its value and that it was just written.
        QCOMPARE(NameOf(get<Panel>("za11")), QStringLiteral("A[1, 1]: %1").arg(first));
        QCOMPARE(DescriptionOf(get<Panel>("za11")), QStringLiteral("записано"));

        while (form_->demonstration().GetNextStep() != 40) {
            form_->bbNextClick();
        }
        form_->bbNextClick(); // line 14 prints A[1, 1]
        QCOMPARE(Alerts(),
                 QStringList{QStringLiteral("Строка 14: write(A[i, j]:3);. Экран: %1").arg(first)});
        QCOMPARE(DescriptionOf(get<Panel>("za11")), QStringLiteral("прочитано"));

        form_->bbStopClick();
        QCOMPARE(Alerts(), QStringList{"Экран: Программа закончена..."});
        QCOMPARE(NameOf(get<Panel>("za11")), QStringLiteral("A[1, 1]: не определено"));
    }

    void keysPressTheirButtonsOnlyWhenEnabled() {
        key(Qt::Key_F8); // Next is disabled before a run
        QCOMPARE(form_->demonstration().GetNextStep(), 0);
        key(Qt::Key_F5);
        QCOMPARE(form_->demonstration().GetNextStep(), 5);
        key(Qt::Key_F8);
        key(Qt::Key_PageDown);
        key(Qt::Key_Right);
        QCOMPARE(form_->demonstration().GetNextStep(), 18); // lines 7, 8, 9 done
        key(Qt::Key_F5); // Start is disabled during a run: no restart
        key(Qt::Key_F9); // nor Auto
        QCOMPARE(form_->demonstration().GetNextStep(), 18);

        key(Qt::Key_F6); // on to the timer
        QVERIFY(form_->demonstration().IsAuto());
        key(Qt::Key_F8); // Next is disabled while the run goes by itself
        QCOMPARE(form_->demonstration().GetNextStep(), 18);
        key(Qt::Key_Pause); // and back to stepping by hand
        QVERIFY(!form_->demonstration().IsAuto());

        key(Qt::Key_Escape);
        QVERIFY(get<QPushButton>("bbStart")->isEnabled());
        key(Qt::Key_Escape); // Stop is disabled now: no second end message
        key(Qt::Key_F6);     // nor Pause
        QVERIFY(!form_->demonstration().IsAuto());

        key(Qt::Key_F9);
        QVERIFY(form_->demonstration().IsAuto());
        QCOMPARE(form_->demonstration().GetNextStep(), 5);
        key(Qt::Key_Escape);
    }

    void tabReachesTheButtonsAndSpacePressesThem() {
        auto* start = get<QPushButton>("bbStart");
        start->setFocus();
        QVERIFY(start->hasFocus());
        QTest::keyClick(start, Qt::Key_Space);
        QCOMPARE(form_->demonstration().GetNextStep(), 5);
        // Start is disabled now; Tab moves on to the next enabled button, Next.
        auto* next = get<QPushButton>("bbNext");
        next->setFocus();
        QTest::keyClick(next, Qt::Key_Space);
        QCOMPARE(form_->demonstration().GetNextStep(), 7);
        QTest::keyClick(next, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), get<QPushButton>("bbStop"));
    }
};

QTEST_MAIN(AccessibilityTest)
#include "accessibility_test.moc"
