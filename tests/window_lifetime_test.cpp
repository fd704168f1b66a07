// The window's lifetime under a class's hands: closed in the middle of a run, and many runs in a
// row without the screen or the memory growing.
#include "appearance.h"
#include "process_memory.h"
#include "random.h"
#include "tform1.h"

#include <QFile>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <random>

class WindowLifetimeTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { ChooseStyle(); }

    void closeMidRun_data() {
        QTest::addColumn<bool>("automatic");
        QTest::addColumn<int>("from"); // the run is closed once NextStep lies in [from, to]
        QTest::addColumn<int>("to");
        using namespace rowswap::states;
        QTest::newRow("filling") << true << kFillRows << kFillRowsNext;
        QTest::newRow("first print") << true << kFirstHeading << kFirstRowsNext;
        QTest::newRow("swap") << true << kSwapColumns << kSwapColumnsNext;
        QTest::newRow("second print") << true << kSecondHeading << kSecondRowsNext;
        QTest::newRow("by hand, timer armed") << false << kFirstColumns << kFirstRowsNext;
    }

    void closeMidRun() {
        QFETCH(bool, automatic);
        QFETCH(int, from);
        QFETCH(int, to);
        rowswap::MersenneRandom random(3);
        auto* form = new TForm1(random);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form));
        QPointer<QTimer> timer = form->findChild<QTimer*>(QStringLiteral("Timer1"));
        QVERIFY(timer);
        timer->setInterval(1);

        auto inPhase = [&] {
            const int s = form->demonstration().GetNextStep();
            return s >= from && s <= to;
        };
        if (automatic) {
            QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("bbAuto")),
                              Qt::LeftButton);
            QTRY_VERIFY_WITH_TIMEOUT(inPhase(), 10000);
        } else {
            form->bbStartClick();
            while (!inPhase()) {
                form->bbNextClick();
            }
            form->bbPauseAutoClick(); // on to the timer: armed, the next step one interval away
        }
        QVERIFY(timer->isActive());

        // The window is closed and goes away as the program's ends: no tick may reach it.
        QPointer<TForm1> alive(form);
        form->close();
        delete form;
        QVERIFY(alive.isNull());
        QVERIFY(timer.isNull());
        QTest::qWait(30);
    }

    void manyRunsKeepTheScreenAndMemoryBounded() {
        rowswap::MersenneRandom random(4);
        TForm1 form(random);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        auto* screen = form.findChild<QPlainTextEdit*>(QStringLiteral("mOut"));
        std::mt19937 choose(4);
        std::uniform_int_distribution<int> stopAfter(0, 150);

        long afterWarmUp = 0;
        int longest = 0;
        for (int run = 1; run <= 1000; ++run) {
            // A complete run, then one stopped at a random point.
            form.bbStartClick();
            while (form.demonstration().GetNextStep() != 0) {
                form.bbNextClick();
                longest = qMax(longest, screen->document()->blockCount());
            }
            QCOMPARE(screen->document()->blockCount(), 10);

            form.bbStartClick();
            for (int k = stopAfter(choose); k > 0 && form.demonstration().GetNextStep() != 0; --k) {
                form.bbNextClick();
            }
            if (form.demonstration().GetNextStep() != 0) {
                form.bbStopClick();
            }
            longest = qMax(longest, screen->document()->blockCount());
            if (run == 100) {
                QCoreApplication::processEvents();
                afterWarmUp = ProcessMemoryKiB("VmRSS");
            }
        }
        QCoreApplication::processEvents();
        QVERIFY(longest <= 10);
#if defined(__SANITIZE_ADDRESS__)
        // AddressSanitizer keeps freed memory in quarantine, so the resident size says nothing
        // here; its leak check at exit stands in for this one.
        Q_UNUSED(afterWarmUp);
        return;
#endif
        const long grown = ProcessMemoryKiB("VmRSS") - afterWarmUp;
        QVERIFY2(grown < 2048, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
    }

    // A program that printed 2,000 lines, its screen written anew on every jump to its end and
    // back: the screen keeps no history of what it showed, so the memory stays where it was.
    void manyJumpsKeepTheProgramScreenBounded() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("lines.pas"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("program lines;\nvar i: integer;\nbegin\n  for i := 1 to 2000 do\n"
                   "    writeln('Строка номер ', i, ' из двух тысяч');\nend.\n");
        file.close();
        rowswap::MersenneRandom random(5);
        TForm1 form(random);
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QVERIFY(form.OpenProgram(path, false));
        form.bbStartClick();
        auto* screen = form.findChild<QPlainTextEdit*>(QStringLiteral("ProgramScreen"));
        QVERIFY(screen);
        long afterWarmUp = 0;
        for (int pair = 1; pair <= 550; ++pair) {
            QTest::keyClick(&form, Qt::Key_End);
            QVERIFY(screen->document()->blockCount() > 2000);
            QTest::keyClick(&form, Qt::Key_Home);
            QVERIFY(screen->document()->blockCount() < 3);
            if (pair == 50) { // 1,000 jumps follow
                QCoreApplication::processEvents();
                afterWarmUp = ProcessMemoryKiB("VmRSS");
            }
        }
        QCoreApplication::processEvents();
        QVERIFY(!screen->document()->isUndoAvailable());
#if defined(__SANITIZE_ADDRESS__)
        Q_UNUSED(afterWarmUp);
        return;
#endif
        const long grown = ProcessMemoryKiB("VmRSS") - afterWarmUp;
        QVERIFY2(grown <= 1024, qPrintable(QStringLiteral("grew by %1 KiB").arg(grown)));
    }
};

QTEST_MAIN(WindowLifetimeTest)
#include "window_lifetime_test.moc"
