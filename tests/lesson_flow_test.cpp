// A lesson run by the keys in the real window on the offscreen platform: input typed on the
// screen when the program reads, the same numbers again, F10 on a call, guessing from any step.
#include "input_prompt.h"
#include "memory_view.h"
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
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <utility>

using rowswap::pascal::Outcome;
using rowswap::pascal::Program;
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

// The texts a label was painted with, in order.
class PaintedTexts : public QObject {
public:
    explicit PaintedTexts(QLabel* label) : label_(label) { label->installEventFilter(this); }
    QStringList texts;
    bool Painted(const QString& part) const {
        return std::any_of(texts.begin(), texts.end(),
                           [&](const QString& t) { return t.contains(part); });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched == label_ && event->type() == QEvent::Paint) {
            texts << label_->text();
        }
        return false;
    }

private:
    QLabel* label_;
};

const QString kRunning = QStringLiteral("Программа выполняется");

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

    // A read past the steps recorded waits as any other: at the last recorded step, which says
    // the run went on unrecorded; what is typed there lets the run go on to its end.
    void aReadPastTheRecordedStepsWaitsThere() {
        open("var i, s, n: longint;\n"
             "begin\n"
             "  s := 0;\n"
             "  for i := 1 to 100000 do s := (s + i) mod 10;\n"
             "  write('n = ');\n"
             "  readln(n);\n"
             "  writeln(n * 2 + s)\n"
             "end.\n");
        press(Qt::Key_F5);
        QCOMPARE(trace().outcome, Outcome::WaitingInput);
        QVERIFY(trace().Unrecorded());
        form_->TimelineMoved(int(trace().StepCount()));
        QCOMPARE(player()->Step(), int(trace().StepCount()));
        QVERIFY(page()->Prompting());
        QVERIFY2(page()->Message().startsWith(
                     QStringLiteral("Записаны первые 100000 шагов; дальше программа выполнялась "
                                    "без записи (ещё 100004 шага). Программа ждёт ввода")),
                 qPrintable(page()->Message()));
        QVERIFY(screen().endsWith(QStringLiteral("n = ")));
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget*>(prompt()));
        QTest::keyClicks(prompt(), QStringLiteral("21"));
        QTest::keyClick(prompt(), Qt::Key_Return);
        QCOMPARE(trace().outcome, Outcome::Finished);
        QVERIFY(!page()->Prompting());
        QVERIFY2(screen().endsWith(QStringLiteral("n = 21\n42\n")), qPrintable(screen()));
    }

    // A run that does not end goes on while the window paints and says so; Esc stops it there
    // (the run is stopped by the user, not failed), and the steps recorded up to then remain
    // to step through. Closing the window meanwhile stops the run, then closes. A run of a
    // moment never shows the note.
    void aLongRunIsStoppedByEscOrByClosing() {
        const rowswap::pascal::UnrecordedLimit before = rowswap::pascal::CurrentUnrecordedLimit();
        rowswap::pascal::SetUnrecordedLimit(
            {20000, ~std::uint64_t{0}}); // the user stops it well before
        const auto restore = qScopeGuard([&] { rowswap::pascal::SetUnrecordedLimit(before); });

        open("program Quick;\nvar s, i: integer;\nbegin\n  s := 0;\n"
             "  for i := 1 to 10 do s := s + i;\n  writeln(s)\nend.\n");
        PaintedTexts painted(get<QLabel>("ProgramMessage"));
        press(Qt::Key_F5);
        QCOMPARE(trace().outcome, Outcome::Finished);
        QCoreApplication::processEvents();
        QVERIFY2(!painted.Painted(kRunning), qPrintable(painted.texts.join(u'|')));

        open("program Endless;\n"        // 1
             "var x: integer;\n"         // 2
             "begin\n"                   // 3
             "  x := 0;\n"               // 4
             "  while true do\n"         // 5
             "    x := (x + 1) mod 7;\n" // 6
             "end.\n",
             "endless.pas");
        struct Case {
            const char* name;
            bool close;
        };
        for (const Case& c : {Case{"Esc", false}, Case{"closing", true}}) {
            painted.texts.clear();
            // Once the note has been painted, the user acts: the window answers meanwhile.
            QTimer act;
            act.setInterval(5);
            QObject::connect(&act, &QTimer::timeout, [&] {
                if (painted.Painted(kRunning)) {
                    act.stop();
                    if (c.close) {
                        form_->close();
                    } else {
                        press(Qt::Key_Escape);
                    }
                }
            });
            act.start();
            press(Qt::Key_F5);
            QVERIFY2(painted.Painted(kRunning), c.name);
            QCOMPARE(trace().outcome, Outcome::Stopped);
            QVERIFY(trace().StepCount() > 0);
            QVERIFY2(QString::fromStdString(trace().error.message)
                         .startsWith(QStringLiteral("Выполнение остановлено: записано ")),
                     trace().error.message.c_str());
            if (c.close) {
                QTRY_VERIFY(!form_->isVisible());
                break;
            }
            QVERIFY(form_->isVisible());
            // Stepped through by hand: the loop's lines, then the end says how it stopped.
            QCOMPARE(player()->Step(), 1);
            QCOMPARE(line(), 4);
            stepTo(6);
            press(Qt::Key_End);
            QCOMPARE(player()->Step(), int(trace().StepCount()));
            QVERIFY2(page()->Message().startsWith(QStringLiteral("Выполнение остановлено")),
                     qPrintable(page()->Message()));
            QCOMPARE(page()->listing()->errorLine(), 0);
            press(Qt::Key_Escape); // the run shown ends: Start makes a new one
            QVERIFY(get<QPushButton>("bbStart")->isEnabled());
        }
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

    // «Сначала с теми же числами» (Shift+F5, R): from the first step with the numbers and the
    // input of the last run, the lines typed at the read among them, so it no longer waits;
    // Start (F5) draws new numbers and takes the input box as it is.
    void theSameNumbersAgain() {
        // The sample has no such run: Shift+F5 is Start there, as it always was.
        press(Qt::Key_F5, Qt::ShiftModifier);
        QCOMPARE(form_->sampleControl().Step(), 1);
        press(Qt::Key_Escape);
        open(kSearch);
        press(Qt::Key_F5);
        stepTo(11);
        QTRY_VERIFY(page()->Prompting());
        QTest::keyClicks(prompt(), QStringLiteral("5"));
        QTest::keyClick(prompt(), Qt::Key_Return);
        press(Qt::Key_End);
        const QStringList first = steps(trace(), trace().StepCount());
        const QString shownFirst = screen();
        press(Qt::Key_Escape);
        for (const auto& [key, modifiers] :
             {std::pair{Qt::Key_F5, Qt::KeyboardModifiers(Qt::ShiftModifier)},
              std::pair{Qt::Key_R, Qt::KeyboardModifiers(Qt::NoModifier)}}) {
            press(key, modifiers);
            QCOMPARE(player()->Step(), 1);
            QCOMPARE(trace().outcome, Outcome::Finished);
            QCOMPARE(steps(trace(), trace().StepCount()), first);
            press(Qt::Key_End);
            QCOMPARE(screen(), shownFirst);
        }
        // In the middle of a run too.
        form_->TimelineMoved(4);
        press(Qt::Key_R);
        QCOMPARE(player()->Step(), 1);
        QCOMPARE(steps(trace(), trace().StepCount()), first);
        // Start: new numbers (the array printed differs), the input as the box holds it.
        press(Qt::Key_Escape);
        page()->SetInput(QStringLiteral("7\n"));
        // The input mended in the box between runs: the same numbers with it.
        press(Qt::Key_R);
        press(Qt::Key_End);
        QCOMPARE(screen().section(QLatin1Char('\n'), 0, 0),
                 shownFirst.section(QLatin1Char('\n'), 0, 0));
        QVERIFY(screen().contains(QStringLiteral("x = 7\n")));
        press(Qt::Key_Escape);
        QStringList arrays;
        for (int run = 0; run < 3; ++run) {
            press(Qt::Key_F5);
            press(Qt::Key_End);
            QVERIFY(screen().contains(QStringLiteral("x = 7\n")));
            arrays << screen().section(QLatin1Char('\n'), 0, 0);
            press(Qt::Key_Escape);
        }
        arrays.removeDuplicates();
        QVERIFY(arrays.size() > 1);
    }

    // F10 on a step that calls runs the call whole and stops at the caller's next step; on the
    // step before a call it stops at the call's return, as before; Back undoes it.
    void stepOverFromTheCallItself_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<int>("callLine");
        QTest::addColumn<int>("landsOn");
        QTest::newRow("procedure with var array") << "array_procedures.pas" << 31 << 32;
        QTest::newRow("procedure after if") << "swap_procedure.pas" << 22 << 23;
        QTest::newRow("function in an assignment") << "gcd.pas" << 23 << 24;
    }
    void stepOverFromTheCallItself() {
        QFETCH(QString, example);
        QFETCH(int, callLine);
        QFETCH(int, landsOn);
        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + QLatin1Char('/') + example, false));
        press(Qt::Key_F5);
        stepTo(callLine);
        const int call = player()->Step();
        QCOMPARE(trace().StepAt(std::size_t(call - 1)).frame, rowswap::pascal::FrameEvent::Call);
        press(Qt::Key_F10);
        QCOMPARE(line(), landsOn);
        QVERIFY(player()->Step() > call + 2);
        // In the main program's code again (a call standing there has its frame already).
        const auto& at = trace().StepAt(std::size_t(player()->Step() - 1));
        QCOMPARE(int(at.depth) - (at.frame == rowswap::pascal::FrameEvent::Call ? 1 : 0), 0);
        // Back undoes it: on the call again; then Back is one step back as always.
        press(Qt::Key_F7);
        QCOMPARE(player()->Step(), call);
        QCOMPARE(line(), callLine);
        if (call > 1) {
            press(Qt::Key_F7);
            QCOMPARE(player()->Step(), call - 1);
        }
        // From the step before the call: on to its return, as F10 always went.
        if (call == 1) {
            return;
        }
        form_->TimelineMoved(call - 1);
        press(Qt::Key_F10);
        QCOMPARE(trace().StepAt(std::size_t(player()->Step() - 1)).frame,
                 rowswap::pascal::FrameEvent::Return);
    }

    // «Угадай значение» asks before every step forward from wherever the run stands: after a
    // peek at the end and a jump back, the rows of the steps ahead stay hidden.
    void guessingAfterEndAndAJumpBack() {
        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + QStringLiteral("/gcd.pas"), false));
        press(Qt::Key_F5);
        press(Qt::Key_G);
        auto* model = form_->traceTablePage()->model();
        QVERIFY(model->Guessing());
        press(Qt::Key_End);
        const int last = int(trace().StepCount());
        QCOMPARE(player()->Step(), last);
        QVERIFY(!model->GuessRow()); // nothing after the last step
        for (int to : {5, 2, 9}) {
            form_->TimelineMoved(to);
            QCOMPARE(model->rowCount(), to + 1); // the steps up to it and the one to guess
            QCOMPARE(model->GuessRow(), std::optional<int>(to));
            QVERIFY(!model->GuessQuestion().isEmpty() || trace().Writes(std::size_t(to)).empty());
            for (const auto& w : trace().Writes(std::size_t(to))) {
                if (w.cell < page()->program().cellCount) {
                    QCOMPARE(page()->memory()->cellText(int(w.cell)), QStringLiteral("?"));
                }
            }
        }
        press(Qt::Key_F8); // the answer, and the next question
        QCOMPARE(model->GuessRow(), std::optional<int>(10));
        press(Qt::Key_G); // off: every row seen comes back
        QCOMPARE(model->rowCount(), last);
    }

    // A file saved in the middle of a run: the new program's run, with the same numbers and
    // input, stays at the step when it comes there along the same lines, else starts again.
    void reloadInTheMiddleStaysAtTheStep() {
        open(kSearch);
        page()->SetInput(QStringLiteral("3\n"));
        press(Qt::Key_F5);
        stepTo(8);
        press(Qt::Key_F8);
        press(Qt::Key_F8);
        const int at = player()->Step();
        const QString array = screen();
        std::string changed = kSearch;
        changed.replace(changed.find("'i = '"), 6, "'место: '");
        const QString path = files_->filePath(QStringLiteral("lesson.pas"));
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(changed.c_str());
        }
        QTRY_VERIFY_WITH_TIMEOUT(page()->listing()->lineText(15).contains(QStringLiteral("место")),
                                 3000);
        QCOMPARE(player()->Step(), at);
        QCOMPARE(screen(), array); // the same numbers
        QVERIFY(page()->Message().contains(QStringLiteral("на том же шаге %1").arg(at)));
        press(Qt::Key_End);
        QVERIFY(screen().contains(QStringLiteral("место: ")));
        // A line added above: the run goes along other lines, and starts again.
        form_->TimelineMoved(at);
        changed.insert(changed.find("begin\n"), "{ новая строка }\n");
        {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write(changed.c_str());
        }
        QTRY_VERIFY_WITH_TIMEOUT(page()->listing()->lineText(4).contains(QStringLiteral("новая")),
                                 3000);
        QCOMPARE(player()->Step(), 1);
        QVERIFY(page()->Message().contains(QStringLiteral("снова с первого шага")));
    }

    // A run-time error in the window: the part of the statement that failed marked in the
    // listing, and the message says where it is.
    void errorMarks_data() {
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("marked");
        QTest::addColumn<QString>("where");
        QTest::newRow("division by zero")
            << QByteArray("var s, k, sr: integer;\nbegin\n  s := 10; k := 0;\n"
                          "  sr := s div k;\nend.\n")
            << QStringLiteral("s div k") << QStringLiteral("Строка 4, столбец 9: ");
        QTest::newRow("an index past the end")
            << QByteArray("var a: array[1..5] of integer; i: integer;\nbegin\n"
                          "  for i := 1 to 5 do a[i] := i;\n  i := 5;\n"
                          "  if a[i] < a[i + 1] then i := 0;\nend.\n")
            << QStringLiteral("a[i + 1]") << QStringLiteral("Строка 5, столбец 13: ");
    }
    void errorMarks() {
        QFETCH(QByteArray, program);
        QFETCH(QString, marked);
        QFETCH(QString, where);
        open(program.constData(), "fails.pas");
        press(Qt::Key_F5);
        press(Qt::Key_End);
        QCOMPARE(trace().outcome, Outcome::RuntimeError);
        const ProgramListing* listing = page()->listing();
        const QString text = listing->lineText(listing->errorLine());
        QCOMPARE(text.mid(listing->errorColumn() - 1,
                          listing->errorEndColumn() - listing->errorColumn()),
                 marked);
        QVERIFY2(page()->Message().startsWith(where), qPrintable(page()->Message()));
    }

    // A click on a line number that can never run says why.
    void aLineThatNeverRunsSaysWhy() {
        const char text[] = "{ Задание: сумма }\n"      // 1
                            "program Sum;\n"            // 2
                            "var s: integer;\n"         // 3
                            "\n"                        // 4
                            "begin\n"                   // 5
                            "  s := 1; { шаг }\n"       // 6
                            "  // только комментарий\n" // 7
                            "end.\n";
        open(text);
        const Program& program = page()->program();
        QVERIFY(WhyLineDoesNotRun(program, 1).contains(QStringLiteral("комментарий")));
        QVERIFY(WhyLineDoesNotRun(program, 7).contains(QStringLiteral("комментарий")));
        QVERIFY(WhyLineDoesNotRun(program, 2).contains(QStringLiteral("объявление")));
        QVERIFY(WhyLineDoesNotRun(program, 3).contains(QStringLiteral("объявление")));
        QVERIFY(WhyLineDoesNotRun(program, 4).contains(QStringLiteral("пустая")));
        QVERIFY(WhyLineDoesNotRun(program, 5).contains(QStringLiteral("begin, end")));
        QVERIFY(WhyLineDoesNotRun(program, 6).contains(QStringLiteral("больше не выполняется")));
        // By a click on the number, as the teacher asks.
        press(Qt::Key_F5);
        form_->RunToLine(3);
        QVERIFY(page()->Message().startsWith(QStringLiteral("Строка 3 — объявление")));
    }
};

QTEST_MAIN(LessonFlowTest)
#include "lesson_flow_test.moc"
