// A lesson run by the keys in the real window on the offscreen platform: input typed on the
// screen when the program reads, the same numbers again, F10 on a call, guessing from any step.
#include "input_prompt.h"
#include "player.h"
#include "program_listing.h"
#include "program_page.h"
#include "trace.h"
#include "trace_table_model.h"
#include "trace_table_page.h"
#include "window_fixture.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

using rowswap::pascal::Outcome;
using rowswap::pascal::Trace;

namespace {

// The search lesson: a random array shown first, then the number to look for read.
const char kSearch[] = "program Search;\n"                     // 1
                       "var a: array[1..6] of integer;\n"      // 2
                       "  i, x: integer;\n"                    // 3
                       "begin\n"                               // 4
                       "  for i := 1 to 6 do\n"                // 5
                       "    a[i] := random(9) + 1;\n"          // 6
                       "  for i := 1 to 6 do\n"                // 7
                       "    write(a[i]:3);\n"                  // 8
                       "  writeln;\n"                          // 9
                       "  write('x = ');\n"                    // 10
                       "  readln(x);\n"                        // 11
                       "  i := 1;\n"                           // 12
                       "  while (i <= 6) and (a[i] <> x) do\n" // 13
                       "    i := i + 1;\n"                     // 14
                       "  writeln('i = ', i);\n"               // 15
                       "end.\n";

} // namespace

class LessonFlowTest : public QObject, public WindowFixture {
    Q_OBJECT

    QTemporaryDir settings_;
    std::unique_ptr<QTemporaryDir> files_;

    ProgramPage* page() { return form_->programPage(); }
    rowswap::Player* player() { return form_->player(); }
    const Trace& trace() { return *player()->CurrentTrace(); }
    int line() { return page()->listing()->currentLine(); }
    QString screen() { return page()->screen()->toPlainText(); }
    QLineEdit* prompt() { return form_->findChild<QLineEdit*>(QStringLiteral("InputPrompt")); }

    void open(const char* text, const char* name = "lesson.pas") {
        const QString path = files_->filePath(QString::fromUtf8(name));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(text);
        f.close();
        QVERIFY(form_->OpenProgram(path, false));
        QVERIFY(page()->Compiled());
    }
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* at = QApplication::focusWidget() ? QApplication::focusWidget() : form_.get();
        QTest::keyClick(at, key, modifiers);
    }
    // Next by the key until the current line is `to`.
    void stepTo(int to) {
        for (int guard = 0; guard < 200 && line() != to; ++guard) {
            press(Qt::Key_F8);
        }
        QCOMPARE(line(), to);
    }
    // The lines and the console of steps 1 … n.
    QStringList steps(const Trace& t, std::size_t n) {
        QStringList out;
        for (std::size_t k = 0; k < n; ++k) {
            out << QStringLiteral("%1 %2")
                       .arg(page()->program().sites[t.StepAt(k).site].range.line)
                       .arg(QString::fromStdString(std::string(t.ConsoleAfter(k))));
        }
        return out;
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }
    void init() {
        QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap")).clear();
        files_ = std::make_unique<QTemporaryDir>();
        OpenWindow(4242);
    }
    void cleanup() {
        form_.reset();
        files_.reset();
    }

    // With the input box empty, the run stops at readln waiting: the caret on the screen after
    // «x = », the focus there. The class chooses x having seen the array; what is typed there
    // is echoed, added to the input box, and the run goes on from the read, recorded as if the
    // data had been there from the start: Back, the timeline and the table go over it.
    void searchLessonTypedAtTheRead() {
        open(kSearch);
        press(Qt::Key_F5);
        stepTo(11);
        QCOMPARE(trace().outcome, Outcome::WaitingInput);
        const int readStep = player()->Step();
        QCOMPARE(readStep, int(trace().StepCount()));
        QVERIFY(!get<QPushButton>("bbNext")->isEnabled());
        QVERIFY(page()->Prompting());
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(prompt()));
        QVERIFY(page()->Message().startsWith(QStringLiteral("Программа ждёт ввода")));
        // The caret stands on the screen's last line, after «x = ».
        const QStringList shownLines = screen().split(QLatin1Char('\n'));
        QCOMPARE(shownLines.last(), QStringLiteral("x = "));
        QVERIFY(prompt()->geometry().left() > 0);
        const QStringList before = steps(trace(), std::size_t(readStep - 1));
        const std::string array(trace().ConsoleAfter(std::size_t(readStep - 2)));

        // The number of the fourth element, typed letter by letter (a G among them stays in
        // the line, not a key of the window), Backspace, then Enter.
        const QString fourth =
            QString::fromStdString(array).split(QLatin1Char(' '), Qt::SkipEmptyParts)[3];
        QTest::keyClicks(prompt(), QStringLiteral("g"));
        QTest::keyClick(prompt(), Qt::Key_Backspace);
        QVERIFY(!form_->traceTablePage()
                     ->findChild<QCheckBox*>(QStringLiteral("traceTableGuess"))
                     ->isChecked());
        QTest::keyClicks(prompt(), fourth);
        QTest::keyClick(prompt(), Qt::Key_Return);

        QCOMPARE(page()->Input(), fourth + QLatin1Char('\n'));
        QVERIFY(!page()->Prompting());
        QCOMPARE(player()->Step(), readStep); // the read, done now
        QVERIFY(trace().outcome == Outcome::Finished);
        QCOMPARE(steps(trace(), std::size_t(readStep - 1)), before); // the same run up to it
        QVERIFY(screen().endsWith(QStringLiteral("x = ") + fourth + QLatin1Char('\n')));
        QVERIFY(get<QPushButton>("bbNext")->isEnabled());
        stepTo(15);
        press(Qt::Key_F8);
        QVERIFY(screen().contains(QStringLiteral("i = ")));
        const int found = QString::fromStdString(array)
                              .split(QLatin1Char(' '), Qt::SkipEmptyParts)
                              .indexOf(fourth) +
                          1;
        QVERIFY(screen().contains(QStringLiteral("i = %1").arg(found)));

        // Back over the read, as over any step: the screen without the number, no caret.
        form_->bbBackClick();
        while (player()->Step() > readStep - 1) {
            form_->bbBackClick();
        }
        QCOMPARE(player()->Step(), readStep - 1);
        QVERIFY(!page()->Prompting());
        QVERIFY(screen().endsWith(QStringLiteral("x = ")));
        form_->bbNextClick();
        QCOMPARE(player()->Step(), readStep);
        QVERIFY(!page()->Prompting());
        QVERIFY(screen().endsWith(QStringLiteral("x = ") + fourth + QLatin1Char('\n')));
        // The table has the read's row.
        const auto* model = form_->traceTablePage()->model();
        QCOMPARE(model->rowCount(), int(trace().StepCount()));
    }
};

QTEST_MAIN(LessonFlowTest)
#include "lesson_flow_test.moc"
