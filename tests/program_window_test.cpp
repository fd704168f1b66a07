// A teacher's program in the real window on the offscreen platform: every shipped example stepped
// through by clicks and compared at each step with the recorded run, files that open, fail or
// change on disk, the memory's layout at the scale the run is given, and the ways to open a file.
#include "appearance.h"
#include "call_stack_view.h"
#include "memory_view.h"
#include "player.h"
#include "program_listing.h"
#include "program_page.h"
#include "step_words.h"
#include "timeline.h"
#include "window_fixture.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFocusFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSlider>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

using rowswap::pascal::CellState;
using rowswap::pascal::Memory;
using rowswap::pascal::Outcome;
using rowswap::pascal::Program;
using rowswap::pascal::Trace;
using rowswap::pascal::ValueType;
using Mark = MemoryView::Mark;

namespace {

const QString kSampleTitle = QStringLiteral("Обработка двумерных массивов. Обмен строк массива.");
const QString kEndMessage = QStringLiteral("Программа закончена...");

// Windows-1251 bytes of ASCII and Russian letters (А..я lie in order from 0xC0).
QByteArray Cp1251(const QString& text) {
    QByteArray out;
    for (QChar c : text) {
        if (c.unicode() < 0x80) {
            out += char(c.unicode());
        } else if (c.unicode() >= 0x410 && c.unicode() <= 0x44F) {
            out += char(0xC0 + (c.unicode() - 0x410));
        } else if (c == QChar(0x451)) {
            out += char(0xB8);
        } else {
            qFatal("no Windows-1251 byte for U+%04X", c.unicode());
        }
    }
    return out;
}

// Marks as one letter a cell, so that a difference reads at a glance: . idle, r read, w written.
QString MarkLetters(const QList<Mark>& marks) {
    QString s;
    for (Mark m : marks) {
        s += m == Mark::Written ? u'w' : m == Mark::Read ? u'r' : u'.';
    }
    return s;
}

// The part of a cell's box that is its own: grid cells share their border line with the next.
QRect Own(const QRect& r) {
    return r.adjusted(0, 0, -1, -1);
}

enum class Place { File, Unreadable, Directory, Missing };

} // namespace

Q_DECLARE_METATYPE(Place)

class ProgramWindowTest : public QObject, public WindowFixture {
    Q_OBJECT

    QTemporaryDir settings_; // the recent files of this run only
    std::unique_ptr<QTemporaryDir> files_;

    ProgramPage* page() { return form_->programPage(); }
    MemoryView* memory() { return page()->memory(); }
    rowswap::pascal::Player* player() { return form_->player(); }
    QSlider* timeline() { return get<QSlider>("Timeline"); }
    QString counter() { return get<TextLabel>("StepCounter")->text(); }
    QLabel* messageLine() { return form_->findChild<QLabel*>(QStringLiteral("ProgramMessage")); }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = files_->filePath(name);
        QFile f(path);
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
            qFatal("cannot write %s", qPrintable(path));
        }
        return path;
    }
    QStringList listingLines() {
        QStringList lines;
        for (int l = 1; l <= page()->listing()->lineCount(); ++l) {
            lines << page()->listing()->lineText(l);
        }
        return lines;
    }
    QStringList cellTexts() {
        QStringList texts;
        for (int c = 0; c < memory()->cellCount(); ++c) {
            texts << memory()->cellText(c);
        }
        return texts;
    }
    QString cellMarks() {
        QList<Mark> marks;
        for (int c = 0; c < memory()->cellCount(); ++c) {
            marks << memory()->cellMark(c);
        }
        return MarkLetters(marks);
    }

    // Everything the program's page shows of a step.
    struct Shown {
        int line = 0;
        QStringList cells;
        QString marks, screen, counter, message;
    };
    Shown shown() {
        return {page()->listing()->currentLine(), cellTexts(), cellMarks(),
                page()->screen()->toPlainText(),  counter(),   page()->Message()};
    }
    void compareShown(const Shown& now, const Shown& before) {
        QCOMPARE(now.line, before.line);
        QCOMPARE(now.cells, before.cells);
        QCOMPARE(now.marks, before.marks);
        QCOMPARE(now.screen, before.screen);
        QCOMPARE(now.counter, before.counter);
        QCOMPARE(now.message, before.message);
    }

    // The window against the recorded run at step k (from 0): the line, every cell's value and
    // mark, the screen and the counter.
    void compareWithTrace(std::size_t k) {
        const Trace& trace = *player()->CurrentTrace();
        const Program& program = page()->program();
        QCOMPARE(player()->Step(), int(k) + 1);
        QCOMPARE(page()->listing()->currentLine(), program.sites[trace.StepAt(k).site].range.line);

        Memory memory;
        trace.MemoryAfter(k, memory);
        QCOMPARE(this->memory()->cellCount(), int(program.cellCount));
        QStringList values;
        QList<Mark> marks(int(program.cellCount), Mark::Idle);
        for (std::uint32_t c = 0; c < program.cellCount; ++c) {
            const auto v = memory.values[c];
            if (memory.states[c] == CellState::Unset) {
                values << QStringLiteral("?!");
                continue;
            }
            switch (program.VariableOf(c).type) {
            case ValueType::String:
                QFAIL("a variable of type string");
            case ValueType::Integer:
                values << QString::number(v.AsInteger());
                break;
            case ValueType::Boolean:
                values << (v.AsInteger() ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
                break;
            case ValueType::Real:
                values << CellText(program, c, memory.states[c], v);
                break;
            }
        }
        // The globals' marks; the cells of calls lie above them.
        for (const auto& a : trace.Reads(k)) {
            if (a.cell < program.cellCount) {
                marks[int(a.cell)] = Mark::Read;
            }
        }
        for (const auto& a : trace.Writes(k)) {
            if (a.cell < program.cellCount) {
                marks[int(a.cell)] = Mark::Written;
            }
        }
        QCOMPARE(cellTexts(), values);
        QCOMPARE(cellMarks(), MarkLetters(marks));
        // The calls beside the memory: a frame per active call, the newest on top.
        QCOMPARE(page()->calls()->isVisible(), !program.routines.empty());
        QCOMPARE(page()->calls()->frames().size(), qsizetype(memory.frames.size()));
        if (!memory.frames.empty()) {
            const auto& newest = program.routines[memory.frames.back().routine];
            QVERIFY(page()->calls()->frames().first().title.startsWith(
                QString::fromStdString(newest.name) + u'('));
        }
        const std::string_view console = trace.ConsoleAfter(k);
        QCOMPARE(page()->screen()->toPlainText(),
                 QString::fromUtf8(console.data(), qsizetype(console.size())));
        QCOMPARE(counter(), QStringLiteral("Шаг %1 из %2").arg(k + 1).arg(trace.StepCount()));
        QCOMPARE(timeline()->maximum(), int(trace.StepCount()));
        QCOMPARE(timeline()->value(), int(k) + 1);
    }

    // No run: Start and Auto as the program allows; Back and the timeline only to look back on
    // a run that has ended.
    void compareIdle(bool runnable, bool ended = false) {
        QCOMPARE(buttonRow(), (QList<bool>{runnable, false, false, runnable, false}));
        QCOMPARE(get<QPushButton>("bbBack")->isEnabled(), ended);
        QCOMPARE(timeline()->isEnabled(), ended);
        QCOMPARE(counter(), QString());
        QCOMPARE(page()->listing()->currentLine(), 0);
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        // Runs at other scales may go on at the same time: each keeps its recent files apart.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        ChooseStyle();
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

    void everyExampleStepByStep_data() {
        QTest::addColumn<QString>("path");
        const QString folder = TForm1::ExamplesFolder();
        QVERIFY(!folder.isEmpty());
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pas")}, QDir::Files)) {
            if (name != QLatin1String("rowswap_sample.pas")) {
                QTest::newRow(qPrintable(name)) << QDir(folder).filePath(name);
            }
        }
    }
    void everyExampleStepByStep() {
        QFETCH(QString, path);
        QVERIFY(form_->OpenProgram(path, false));
        QVERIFY(form_->ProgramOpen());
        QVERIFY(page()->Compiled());
        QCOMPARE(form_->windowTitle(), QFileInfo(path).fileName() + QStringLiteral(" — rowswap"));
        QFile source(path);
        QVERIFY(source.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(source.readAll());
        QCOMPARE(listingLines(), text.split(u'\n'));
        QCOMPARE(get<QPlainTextEdit>("Memo1")->toPlainText(), text);
        // An example's input comes with it, and the box shows only for a program that reads.
        QFile in(QFileInfo(path).path() + u'/' + QFileInfo(path).completeBaseName() +
                 QStringLiteral(".in"));
        QCOMPARE(page()->program().readsInput, in.exists());
        QCOMPARE(page()->inputBox()->isVisible(), in.exists());
        QCOMPARE(page()->inputBox()->toPlainText(),
                 in.open(QIODevice::ReadOnly) ? QString::fromUtf8(in.readAll()) : QString());
        compareIdle(true);

        click("bbStart");
        const Trace* trace = player()->CurrentTrace();
        QVERIFY(trace);
        QCOMPARE(trace->outcome, Outcome::Finished);
        const int steps = int(trace->StepCount());
        QVERIFY(steps > 1);
        QVERIFY(page()->inputBox()->isReadOnly()); // what the run reads stays as it was
        QList<Shown> seen;
        for (int k = 0;; ++k) {
            compareWithTrace(std::size_t(k));
            if (QTest::currentTestFailed()) {
                qWarning("at step %d", k + 1);
                return;
            }
            QCOMPARE(page()->Message(), QString());
            QCOMPARE(buttonRow(), (QList<bool>{false, true, true, false, true}));
            QCOMPARE(get<QPushButton>("bbBack")->isEnabled(), k > 0);
            seen << shown();
            if (k + 1 == steps) {
                break;
            }
            click("bbNext");
        }

        // Back and the timeline show each step as it was shown the first time.
        click("bbBack");
        QCOMPARE(player()->Step(), steps - 1);
        compareShown(shown(), seen[steps - 2]);
        for (int step : {1, steps / 2, steps}) {
            timeline()->setValue(step);
            QCOMPARE(player()->Step(), step);
            compareShown(shown(), seen[step - 1]);
        }

        // Next after the last step ends the run.
        click("bbNext");
        QCOMPARE(player()->Step(), 0);
        const QString screen = page()->screen()->toPlainText();
        QVERIFY2(screen.startsWith(QString::fromStdString(trace->Console())), qPrintable(screen));
        QVERIFY2(screen.endsWith(u'\n' + kEndMessage), qPrintable(screen));
        QCOMPARE(cellTexts(), QStringList(memory()->cellCount(), QStringLiteral("?!")));
        QCOMPARE(cellMarks(), QString(memory()->cellCount(), u'.'));
        compareIdle(true, true);
        QVERIFY(!page()->inputBox()->isReadOnly());
        QCOMPARE(timeline()->value(), steps);

        // Looking back after the end: Back shows the last step, the timeline any other, each as
        // it was shown; the run goes on by hand from there and ends the same way again.
        click("bbBack");
        QCOMPARE(player()->Step(), steps);
        compareShown(shown(), seen[steps - 1]);
        QCOMPARE(buttonRow(), (QList<bool>{false, true, true, false, true}));
        click("bbNext");
        QCOMPARE(page()->screen()->toPlainText(), screen);
        QTest::mouseClick(timeline(), Qt::LeftButton, {}, QPoint(2, timeline()->height() / 2));
        QCOMPARE(player()->Step(), 1);
        compareShown(shown(), seen[0]);
        click("bbStop");
        compareIdle(true, true);
    }

    // The data typed into the input box before Start, or a click on the program's screen, leave
    // a presenter remote's Page Down stepping the run.
    void theRemoteAfterTypingTheInput() {
        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + QStringLiteral("/average_marks.pas"),
                                   false));
        QPlainTextEdit* input = page()->inputBox();
        QTest::mouseClick(input->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(input->hasFocus());
        QTest::keyClick(input, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClicks(input, " 5");
        QTest::keyClick(input, Qt::Key_F5); // Start, from the box
        QCOMPARE(player()->Step(), 1);
        QVERIFY(input->isReadOnly());
        QCOMPARE(QApplication::focusWidget(), get<QPushButton>("bbNext"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(player()->Step(), 2);
        QTest::mouseClick(page()->screen()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(player()->Step(), 3);
    }

    void sampleRunsAsBeforeAfterAProgram() {
        rowswap::MersenneRandom same(4242);
        const int first = same.Random(10) + 1;
        const QString copy = get<QPlainTextEdit>("Memo1")->toPlainText();
        const QString task = get<TextLabel>("Label4")->text();
        const auto phases = [this] {
            QStringList names;
            for (int step = 1; step <= timeline()->maximum(); ++step) {
                names << get<Timeline>("Timeline")->PhaseOf(step);
            }
            return names;
        };
        const QStringList samplePhases = phases();
        QCOMPARE(samplePhases.size(), 141);

        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + QStringLiteral("/bubble_sort.pas"),
                                   false));
        click("bbStart");
        click("bbNext");
        QVERIFY(get<QPlainTextEdit>("Memo1")->toPlainText() != copy);
        form_->OpenBuiltInSample();

        QVERIFY(!form_->ProgramOpen());
        QCOMPARE(form_->windowTitle(), kSampleTitle);
        QCOMPARE(get<QPlainTextEdit>("Memo1")->toPlainText(), copy);
        QCOMPARE(get<TextLabel>("Label4")->text(), task);
        QVERIFY(get<QWidget>("ScrollBox1")->isVisible());
        QVERIFY(get<QWidget>("mOut")->isVisible());
        QVERIFY(get<QWidget>("za11")->isVisible());
        QVERIFY(!page()->listing()->isVisible());
        QVERIFY(!memory()->isVisible());
        QCOMPARE(buttonRow(), (QList<bool>{true, false, false, true, false}));
        QCOMPARE(counter(), QString());
        QCOMPARE(phases(), samplePhases);

        click("bbStart");
        QCOMPARE(highlighted(), 6);
        QCOMPARE(counter(), QStringLiteral("Шаг 1 из 141"));
        click("bbNext");
        QCOMPARE(highlighted(), 7);
        QCOMPARE(get<Panel>("z_i")->caption(), QStringLiteral("1"));
        click("bbNext");
        click("bbNext");
        // The program drew its numbers from its own generator, not from the sample's.
        QCOMPARE(highlighted(), 9);
        QCOMPARE(get<Panel>("za11")->caption(), QString::number(first));

        // Opening a program ends the sample's run as Stop does; back at the sample, that run can
        // still be looked back on.
        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + QStringLiteral("/bubble_sort.pas"),
                                   false));
        form_->OpenBuiltInSample();
        QCOMPARE(buttonRow(), (QList<bool>{true, false, false, true, false}));
        QVERIFY(get<QPushButton>("bbBack")->isEnabled());
        QCOMPARE(timeline()->value(), 4);
        click("bbBack");
        QCOMPARE(highlighted(), 9);
        QCOMPARE(counter(), QStringLiteral("Шаг 4 из 141"));
        QCOMPARE(get<Panel>("za11")->caption(), QString::number(first));
    }

    void loading_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<Place>("place");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<int>("outcome");     // -1: it does not compile
        QTest::addColumn<QString>("message"); // a pattern
        QTest::addColumn<int>("errorLine");
        QTest::addColumn<QString>("printed");

        const QByteArray indexOut = "program p;\nvar a: array[1..3] of integer; i: integer;\n"
                                    "begin\n  i := 4;\n  a[i] := 1;\nend.\n";
        const QByteArray endless = "program p;\nvar i: integer;\nbegin\n  i := 0;\n"
                                   "  while true do\n    i := 1;\nend.\n";
        const QString refused = QStringLiteral("^Не удаётся открыть «.*»: ");
        QTest::newRow("compile error")
            << QByteArray("program p;\nvar i: integer;\nbegin\n  i := ;\nend.\n") << Place::File
            << true << -1 << QStringLiteral("^Строка 4, столбец 8: ошибка: Ожидается значение") << 4
            << QString();
        QTest::newRow("empty") << QByteArray() << Place::File << true << -1
                               << QStringLiteral("^Строка 1, столбец 1: ошибка: Файл пуст") << 1
                               << QString();
        QTest::newRow("run-time error")
            << indexOut << Place::File << true << int(Outcome::RuntimeError)
            << QStringLiteral("^Строка 5, столбец 3: ошибка выполнения: Индекс вне границ "
                              "массива: a\\[4\\]")
            << 5 << QString();
        QTest::newRow("step limit")
            << endless << Place::File << true << int(Outcome::StepLimit)
            << QStringLiteral("^Строка \\d+, столбец \\d+: Программа сделала 100000 шагов.*цикл "
                              "на строке 5")
            << 6 << QString();
        QTest::newRow("Windows-1251")
            << Cp1251(QStringLiteral("program p;\nbegin\n  writeln('Привет, ёжик!');\nend.\n"))
            << Place::File << true << int(Outcome::Finished) << QString() << 0
            << QStringLiteral("Привет, ёжик!");
        QTest::newRow("NUL bytes")
            << QByteArray("program p;\nbegin\0end.\n", 22) << Place::File << false << 0
            << refused + QStringLiteral("Файл похож на двоичный") << 0 << QString();
        QTest::newRow("unreadable")
            << QByteArray() << Place::Unreadable << false << 0
            << refused + QStringLiteral("файл не читается") << 0 << QString();
        QTest::newRow("directory")
            << QByteArray() << Place::Directory << false << 0
            << refused + QStringLiteral("файл не читается") << 0 << QString();
        QTest::newRow("vanished") << QByteArray() << Place::Missing << false << 0
                                  << refused + QStringLiteral("файл не найден") << 0 << QString();
    }
    // Each file opened over a program that is open already.
    void loading() {
        QFETCH(QByteArray, bytes);
        QFETCH(Place, place);
        QFETCH(bool, opens);
        QFETCH(int, outcome);
        QFETCH(QString, message);
        QFETCH(int, errorLine);
        QFETCH(QString, printed);

        const QString before = write(QStringLiteral("before.pas"),
                                     "program before;\nvar x: integer;\nbegin\n  x := 5;\n"
                                     "  writeln(x);\nend.\n");
        QVERIFY(form_->OpenProgram(before, false));
        const QStringList beforeLines = listingLines();

        QString path = files_->filePath(QStringLiteral("tried.pas"));
        if (place == Place::File) {
            write(QStringLiteral("tried.pas"), bytes);
        } else if (place == Place::Unreadable) {
            write(QStringLiteral("tried.pas"), "program p;\nbegin\nend.\n");
            QVERIFY(QFile::setPermissions(path, {}));
            if (QFile probe(path); probe.open(QIODevice::ReadOnly)) {
                QSKIP("a file without permissions is still readable here (root)");
            }
        } else if (place == Place::Directory) {
            QVERIFY(QDir(files_->path()).mkdir(QStringLiteral("tried.pas")));
        }
        QCOMPARE(form_->OpenProgram(path, false), opens);
        QVERIFY(form_->ProgramOpen());
        const QRegularExpression pattern(message);
        if (!opens) {
            // What was open stays, unchanged, and still runs; the message line says why.
            QCOMPARE(form_->ProgramPath(), QFileInfo(before).absoluteFilePath());
            QCOMPARE(listingLines(), beforeLines);
            QCOMPARE(form_->windowTitle(), QStringLiteral("before.pas — rowswap"));
            QVERIFY(get<QPlainTextEdit>("Memo1")->toPlainText().startsWith(
                QStringLiteral("program before;")));
            QVERIFY2(pattern.match(page()->Message()).hasMatch(), qPrintable(page()->Message()));
            QVERIFY(messageLine()->isVisible());
            click("bbStart");
            QCOMPARE(page()->listing()->currentLine(), 4);
            return;
        }

        QCOMPARE(form_->ProgramPath(), QFileInfo(path).absoluteFilePath());
        QVERIFY(listingLines() != beforeLines);
        if (outcome < 0) {
            QVERIFY(!page()->Compiled());
            compareIdle(false);
            QVERIFY2(pattern.match(page()->Message()).hasMatch(), qPrintable(page()->Message()));
            QVERIFY(messageLine()->isVisible());
            QCOMPARE(page()->listing()->errorLine(), errorLine);
            // The message takes its room from the listing, and the listing keeps the error line
            // in view.
            QVERIFY(!page()->listing()->geometry().intersects(messageLine()->geometry()));
            QTRY_VERIFY(page()->listing()->viewport()->rect().intersects(
                page()->listing()->lineRect(errorLine)));
            click("bbStart"); // disabled: nothing happens
            QCOMPARE(player()->Step(), 0);
            return;
        }

        click("bbStart");
        const Trace* trace = player()->CurrentTrace();
        QVERIFY(trace);
        QCOMPARE(int(trace->outcome), outcome);
        const int steps = int(trace->StepCount());
        if (outcome == int(Outcome::Finished)) {
            while (player()->Step() > 0) {
                click("bbNext");
            }
            QVERIFY2(page()->screen()->toPlainText().contains(printed),
                     qPrintable(page()->screen()->toPlainText()));
            QVERIFY(get<QPlainTextEdit>("Memo1")->toPlainText().contains(printed));
            return;
        }

        // The run stops on its last step and says why; Next does nothing more, Back still works.
        if (outcome == int(Outcome::StepLimit)) {
            QCOMPARE(steps, rowswap::pascal::kMaxSteps);
        }
        timeline()->setValue(steps - 1);
        QCOMPARE(page()->Message(), QString());
        click("bbNext");
        QCOMPARE(player()->Step(), steps);
        QVERIFY(player()->Halted());
        compareWithTrace(std::size_t(steps - 1));
        QVERIFY2(pattern.match(page()->Message()).hasMatch(), qPrintable(page()->Message()));
        QVERIFY(messageLine()->isVisible());
        QCOMPARE(page()->listing()->errorLine(), errorLine);
        QCOMPARE(buttonRow(), (QList<bool>{false, false, true, false, false}));
        QVERIFY(get<QPushButton>("bbBack")->isEnabled());
        form_->bbNextClick();
        QCOMPARE(player()->Step(), steps);
        click("bbBack");
        QCOMPARE(player()->Step(), steps - 1);
        compareWithTrace(std::size_t(steps - 2));
        QCOMPARE(page()->Message(), QString());
        QCOMPARE(page()->listing()->errorLine(), 0);
        QVERIFY(get<QPushButton>("bbNext")->isEnabled());
    }

    // A saved change is shown without asking, the run going on ends, and what was typed as input
    // stays.
    void reloadAfterAChange() {
        const QString path =
            write(QStringLiteral("reads.pas"), "program p;\nvar n: integer;\nbegin\n  readln(n);\n"
                                               "  writeln(n * 2);\nend.\n");
        QVERIFY(form_->OpenProgram(path, false));
        page()->inputBox()->setPlainText(QStringLiteral("21"));
        click("bbStart");
        QCOMPARE(player()->Step(), 1);

        write(QStringLiteral("reads.pas"), "program p;\nvar n: integer;\nbegin\n  readln(n);\n"
                                           "  writeln(n * 3);\nend.\n");
        QTRY_COMPARE_WITH_TIMEOUT(page()->listing()->lineText(5),
                                  QStringLiteral("  writeln(n * 3);"), 2000);
        QCOMPARE(player()->Step(), 0);
        compareIdle(true);
        QCOMPARE(page()->inputBox()->toPlainText(), QStringLiteral("21"));
        QVERIFY(get<QPlainTextEdit>("Memo1")->toPlainText().contains(QStringLiteral("n * 3")));
        click("bbStart");
        click("bbNext");
        QVERIFY2(page()->screen()->toPlainText().endsWith(QStringLiteral("63\n")),
                 qPrintable(page()->screen()->toPlainText()));
    }

    void inputOnTheScreen_data() {
        QTest::addColumn<QString>("path"); // empty: the program below
        QTest::addColumn<QByteArray>("program");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("screen");
        QTest::newRow("readln, the last line without its end")
            << QString()
            << QByteArray("program p;\nvar n: integer;\nbegin\n  readln(n);\n  writeln(n * 3);\n"
                          "end.\n")
            << QStringLiteral("21") << QStringLiteral("21\n63\n");
        QTest::newRow("read, then print")
            << QString()
            << QByteArray("program p;\nvar n, m: integer;\nbegin\n  read(n);\n  writeln(n * 3);\n"
                          "  read(m);\n  writeln(m);\nend.\n")
            << QStringLiteral("21\n5\n") << QStringLiteral("21\n63\n5\n5\n");
        QTest::newRow("average_marks.pas")
            << TForm1::ExamplesFolder() + QStringLiteral("/average_marks.pas") << QByteArray()
            << QStringLiteral("7\n5 4 3 5 4 4 5\n")
            << QStringLiteral("7\n5 4 3 5 4 4 5\nСредний балл: 4.29\nПятёрок: 3\n");
    }
    // The screen shows what a console shows: each line of input as it was typed, with its line
    // end, and what the program prints after it on the next line.
    void inputOnTheScreen() {
        QFETCH(QString, path);
        QFETCH(QByteArray, program);
        QFETCH(QString, input);
        QFETCH(QString, screen);
        if (path.isEmpty()) {
            path = write(QStringLiteral("reads.pas"), program);
        }
        QVERIFY(form_->OpenProgram(path, false));
        page()->inputBox()->setPlainText(input);
        click("bbStart");
        timeline()->setValue(player()->Steps());
        QCOMPARE(player()->Step(), player()->Steps());
        QCOMPARE(page()->screen()->toPlainText(), screen);
    }

    void fileDeletedWhileOpen() {
        const QString path = write(QStringLiteral("gone.pas"),
                                   "program p;\nbegin\n  writeln('still here');\nend.\n");
        QVERIFY(form_->OpenProgram(path, false));
        const QStringList lines = listingLines();
        QVERIFY(QFile::remove(path));
        QTRY_VERIFY_WITH_TIMEOUT(
            page()->Message().contains(QStringLiteral("последняя прочитанная")), 2000);
        QVERIFY(page()->Message().startsWith(QStringLiteral("«gone.pas»: файл не найден")));
        QVERIFY(messageLine()->isVisible());
        QVERIFY(form_->ProgramOpen());
        QCOMPARE(listingLines(), lines);
        click("bbStart");
        click("bbNext");
        QVERIFY(page()->screen()->toPlainText().contains(QStringLiteral("still here")));
    }

    void memoryLayout_data() {
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("six scalars, 10 x 10")
            << QStringLiteral("a, b, c, d, e, f: integer;\n  m: array[1..10, 1..10] of integer;")
            << false;
        QTest::newRow("six scalars, two of 20")
            << QStringLiteral("a, b, c: integer; d, e: real; f: boolean;\n"
                              "  p: array[1..20] of integer; q: array[1..20] of real;")
            << false;
        QTest::newRow("40 x 40") << QStringLiteral("m: array[1..40, 1..40] of integer;") << true;
    }
    // At the scale of this run: all in view with readable digits, or scrolling when it cannot be.
    void memoryLayout() {
        QFETCH(QString, declarations);
        QFETCH(bool, scrolls);
        const QString path = write(
            QStringLiteral("memory.pas"),
            QStringLiteral("program p;\nvar\n  %1\nbegin\nend.\n").arg(declarations).toUtf8());
        QVERIFY(form_->OpenProgram(path, false));
        QVERIFY2(page()->Compiled(), qPrintable(page()->Message()));
        MemoryView* view = memory();
        QVERIFY(view->isVisible());
        // Between the caption «Память:» and the screen.
        const QWidget* panel2 = get<QWidget>("Panel2");
        QVERIFY(panel2->rect().contains(view->geometry()));
        QVERIFY(!view->geometry().intersects(get<QWidget>("Panel5")->geometry()));
        QVERIFY(!view->geometry().intersects(get<QWidget>("Label3")->geometry()));

        QCOMPARE(view->needsScrolling(), scrolls);
        if (scrolls) {
            QVERIFY(view->verticalScrollBar()->maximum() > 0 ||
                    view->horizontalScrollBar()->maximum() > 0);
            return;
        }
        QCOMPARE(view->verticalScrollBar()->maximum(), 0);
        QCOMPARE(view->horizontalScrollBar()->maximum(), 0);
        QVERIFY2(view->digitHeight() >= 14, qPrintable(QString::number(view->digitHeight())));
        const QRect room = view->viewport()->rect();
        QList<QRect> boxes;
        for (int c = 0; c < view->cellCount(); ++c) {
            const QRect r = view->cellRect(c);
            QVERIFY2(room.contains(r), qPrintable(QStringLiteral("cell %1").arg(c)));
            boxes << Own(r);
        }
        const int cells = boxes.size();
        QStringList names;
        for (const MemoryView::Label& l : view->labels()) {
            QVERIFY2(room.contains(l.rect), qPrintable(l.text));
            boxes << l.rect;
            names << l.text;
        }
        for (int i = 0; i < boxes.size(); ++i) {
            for (int j = i + 1; j < boxes.size(); ++j) {
                const auto what = [&](int k) {
                    return k < cells ? QStringLiteral("cell %1").arg(k) : names[k - cells];
                };
                QVERIFY2(!boxes[i].intersects(boxes[j]),
                         qPrintable(what(i) + QStringLiteral(" overlaps ") + what(j)));
            }
        }
    }

    // Opening programs and going back to the sample moves nothing of the sample's.
    void sampleControlsStayInPlace() {
        struct Where {
            QRect rect;
            bool visible;
        };
        QHash<QWidget*, Where> before;
        for (QWidget* w : form_->findChildren<QWidget*>()) {
            if (!w->objectName().isEmpty() && !qobject_cast<QFocusFrame*>(w)) { // follows focus
                before.insert(w, {w->geometry(), w->isVisibleTo(form_.get())});
            }
        }
        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + QStringLiteral("/average_marks.pas"),
                                   false));
        // The key to the marks stays for a program, clear of its memory.
        auto* legend = get<QWidget>("MarkLegend");
        QVERIFY(legend->isVisible());
        QVERIFY(!legend->geometry().intersects(memory()->geometry()));
        click("bbStart");
        click("bbNext");
        QVERIFY(form_->OpenProgram(write(QStringLiteral("bad.pas"), "program p;\nbegin\n  x\n"),
                                   false));
        QVERIFY(messageLine()->isVisible());
        form_->OpenBuiltInSample();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString name = it.key()->objectName();
            QVERIFY2(it.key()->geometry() == it->rect, qPrintable(name));
            QVERIFY2(it.key()->isVisibleTo(form_.get()) == it->visible, qPrintable(name));
        }
    }

    void examplesMenu() {
        QMenu* menu = form_->examplesMenu();
        emit menu->aboutToShow();
        QList<QAction*> actions = menu->actions();
        QVERIFY(actions.size() > 2);
        QVERIFY(actions[0]->text().contains(QStringLiteral("встроенный пример")));
        QVERIFY(actions[0]->isChecked());
        QVERIFY(actions[1]->isSeparator());
        QStringList listed;
        for (int k = 2; k < actions.size(); ++k) {
            QVERIFY(!actions[k]->isSeparator()); // no recent files yet
            QVERIFY(!actions[k]->text().isEmpty());
            listed << actions[k]->toolTip();
        }
        QStringList shipped = QDir(TForm1::ExamplesFolder())
                                  .entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
        shipped.removeAll(QStringLiteral("rowswap_sample.pas"));
        QCOMPARE(listed, shipped);
        // The task its comment states, not the file's name.
        const int max = int(shipped.indexOf(QStringLiteral("max_index.pas")));
        QVERIFY(max >= 0);
        QVERIFY(!actions[2 + max]->text().contains(QStringLiteral(".pas")));

        actions[2 + max]->trigger();
        QCOMPARE(form_->ProgramPath(),
                 QFileInfo(TForm1::ExamplesFolder() + QStringLiteral("/max_index.pas"))
                     .absoluteFilePath());
        emit menu->aboutToShow();
        actions = menu->actions();
        QVERIFY(!actions[0]->isChecked());
        QVERIFY(actions[2 + max]->isChecked());
        actions[0]->trigger();
        QVERIFY(!form_->ProgramOpen());
        QCOMPARE(form_->windowTitle(), kSampleTitle);
    }

    void recentFiles() {
        QStringList opened;
        for (int k = 1; k <= 6; ++k) {
            const QString path = write(QStringLiteral("recent%1.pas").arg(k),
                                       "program p;\nbegin\n  writeln(1);\nend.\n");
            QVERIFY(form_->OpenProgram(path, false));
            opened.prepend(QFileInfo(path).absoluteFilePath());
        }
        // The list is written once the window has shown the program.
        QTRY_COMPARE(TForm1::RecentFiles(), opened.mid(0, 5));
        // Opened again: to the front, once.
        QVERIFY(form_->OpenProgram(opened[3], false));
        const QStringList expected = {opened[3], opened[0], opened[1], opened[2], opened[4]};
        QTRY_COMPARE(TForm1::RecentFiles(), expected);
        // A file that cannot be opened is not remembered.
        QVERIFY(!form_->OpenProgram(files_->filePath(QStringLiteral("none.pas")), false));
        QCOMPARE(TForm1::RecentFiles(), expected);

        QMenu* menu = form_->examplesMenu();
        emit menu->aboutToShow();
        const QList<QAction*> actions = menu->actions();
        int section = -1;
        for (int k = 0; k < actions.size(); ++k) {
            if (actions[k]->isSeparator() &&
                actions[k]->text() == QStringLiteral("Недавние файлы")) {
                section = k;
            }
        }
        QVERIFY(section > 0);
        QStringList listed;
        for (int k = section + 1; k < actions.size(); ++k) {
            listed << QDir::fromNativeSeparators(actions[k]->toolTip());
        }
        QCOMPARE(listed, expected);
        QCOMPARE(actions[section + 1]->text(), QStringLiteral("&1 recent3.pas"));
        actions[section + 2]->trigger();
        QCOMPARE(form_->ProgramPath(), opened[0]);
    }

    void dropAFile() {
        const QString path =
            write(QStringLiteral("dropped.pas"), "program p;\nbegin\n  writeln(1);\nend.\n");
        const QPointF at(form_->width() / 2, form_->height() / 2);
        QMimeData two;
        two.setUrls({QUrl::fromLocalFile(path), QUrl::fromLocalFile(path)});
        QDragEnterEvent refused(at.toPoint(), Qt::CopyAction, &two, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &refused);
        QVERIFY(!refused.isAccepted());

        QMimeData one;
        one.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(at, Qt::CopyAction, &one, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(form_.get(), &drop);
        QVERIFY(drop.isAccepted());
        QTRY_VERIFY(form_->ProgramOpen());
        QCOMPARE(form_->ProgramPath(), QFileInfo(path).absoluteFilePath());
    }

    // Ctrl+O asks for a file and opens the one chosen.
    void ctrlOOpens() {
        const QString path =
            write(QStringLiteral("chosen.pas"), "program p;\nbegin\n  writeln(1);\nend.\n");
        bool sawShortcut = false;
        for (QShortcut* s : form_->findChildren<QShortcut*>()) {
            sawShortcut |= s->key() == QKeySequence(Qt::CTRL | Qt::Key_O) && s->isEnabled();
        }
        QVERIFY(sawShortcut);

        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        // The dialog is answered as a user would, once it shows, and closed after a while if it
        // stays, so that a failure cannot hang the test.
        QString asked;
        int ticks = 0;
        QTimer answer;
        answer.setInterval(50);
        connect(&answer, &QTimer::timeout, this, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (modal && (!dialog || ++ticks > 100)) {
                QMetaObject::invokeMethod(modal, "reject");
            } else if (dialog) {
                asked = dialog->windowTitle();
                // Typed into the name box, as the focus is there.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            }
        });
        answer.start();
        QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked, QStringLiteral("Открыть программу на Паскале"));
        QVERIFY(form_->ProgramOpen());
        QCOMPARE(form_->ProgramPath(), QFileInfo(path).absoluteFilePath());
    }
};

QTEST_MAIN(ProgramWindowTest)
#include "program_window_test.moc"
