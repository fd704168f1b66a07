// A teacher's program in the real window on the offscreen platform: every shipped example stepped
// through by clicks and compared at each step with the recorded run, files that open, fail or
// change on disk, the memory's layout at the scale the run is given, and the ways to open a file.
#include "appearance.h"
#include "call_stack_view.h"
#include "demonstration.h"
#include "memory_view.h"
#include "operations.h"
#include "player.h"
#include "program_listing.h"
#include "program_page.h"
#include "screen_text.h"
#include "sets.h"
#include "split_handle.h"
#include "step_words.h"
#include "timeline.h"
#include "trace_table_page.h"
#include "window_fixture.h"

#include <sys/stat.h>

#include <QAbstractProxyModel>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QFocusFrame>
#include <QFontInfo>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QShortcut>
#include <QSlider>
#include <QStandardPaths>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolButton>
#include <QToolTip>
#include <QUrl>
#include <random>

using rowswap::pascal::CellState;
using rowswap::pascal::Dialect;
using rowswap::pascal::IsDynamicLength;
using rowswap::pascal::LoopEvent;
using rowswap::pascal::Memory;
using rowswap::pascal::Outcome;
using rowswap::pascal::Program;
using rowswap::pascal::StepKind;
using rowswap::pascal::Trace;
using rowswap::pascal::ValueType;
using rowswap::pascal::Variable;
using Mark = MemoryView::Mark;

namespace {

const QString kSampleTitle = QStringLiteral("Обработка двумерных массивов. Обмен строк массива.");
const QString kEndMessage = QString::fromUtf8(rowswap::words::kEndMessage);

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

// Where the file tried is: a file with the bytes, or something else by that name. A FIFO has no
// writer, so opening it would wait for ever; /dev/zero never ends; a 3 GiB sparse file costs
// nothing on disk but would cost gigabytes read whole.
enum class Place { File, Unreadable, Directory, Missing, Fifo, Device, Sparse, LinkLoop };

} // namespace

Q_DECLARE_METATYPE(Place)

class ProgramWindowTest : public QObject, public WindowFixture {
    Q_OBJECT

    QTemporaryDir settings_; // the recent files of this run only
    std::unique_ptr<QTemporaryDir> files_;

    ProgramPage* page() { return form_->programPage(); }
    MemoryView* memory() { return page()->memory(); }
    rowswap::Player* player() { return form_->player(); }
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
        // A dynamic array's cells past its length, and its lengths, are not shown: the view
        // need not hold their values.
        const auto hidden = [&](std::uint32_t c) {
            const Variable& v = program.VariableOf(c);
            const std::uint32_t offset = c - v.firstCell;
            if (!v.dynamic || IsDynamicLength(v, offset)) {
                return v.dynamic;
            }
            const std::int64_t length = memory.values[v.firstCell].AsInteger();
            if (v.dimensions == 1) {
                return std::int64_t((offset - 1) / program.Stride(v)) >= length;
            }
            const std::uint32_t row = (offset - 1) / (v.rowCapacity + 1);
            const std::uint32_t k = (offset - 1) % (v.rowCapacity + 1) - 1;
            return std::int64_t(row) >= length ||
                   std::int64_t(k) >=
                       memory.values[v.firstCell + 1 + row * (v.rowCapacity + 1)].AsInteger();
        };
        for (std::uint32_t c = 0; c < program.cellCount; ++c) {
            const auto v = memory.values[c];
            if (hidden(c)) {
                values << this->memory()->cellText(int(c));
                continue;
            }
            if (memory.states[c] == CellState::Unset) {
                values << QStringLiteral("?!");
                continue;
            }
            switch (program.CellType(c)) {
            case ValueType::Set: // its members: ['a', 'e'], [1, 3..5]
                values << QString::fromStdString(
                    SetText(StringOf(v), program.VariableOf(c).members, program.enums));
                break;
            case ValueType::String: // in apostrophes, whole: 'abc', 'ab'#13
            case ValueType::Char:   // 'a', #13
                values << QString::fromStdString(ValueText(program.CellType(c), v));
                break;
            case ValueType::Integer: { // an enumeration's value by its name
                const int e = program.CellEnum(c);
                const auto* names = e >= 0 ? &program.enums[std::size_t(e)].names : nullptr;
                values << (names && v.AsInteger() >= 0 && v.AsInteger() < qint64(names->size())
                               ? QString::fromStdString((*names)[std::size_t(v.AsInteger())])
                               : QString::number(v.AsInteger()));
                break;
            }
            case ValueType::Boolean: // as the dialect prints it
                values << (program.dialect == Dialect::Abc
                               ? (v.AsInteger() ? QStringLiteral("True") : QStringLiteral("False"))
                               : (v.AsInteger() ? QStringLiteral("TRUE")
                                                : QStringLiteral("FALSE")));
                break;
            case ValueType::Real:
                // Shown short, whole in the tooltip and the accessible name.
                values << ShortReal(v.AsReal());
                QCOMPARE(this->memory()->cellFullText(int(c)),
                         CellText(program, c, memory.states[c], v));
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
        // A condition's answer beside its line: if, while and until as the trace recorded it;
        // a for loop's header true while it goes on.
        const rowswap::pascal::Step& step = trace.StepAt(k);
        int answer = -1;
        switch (program.sites[step.site].kind) {
        case StepKind::If:
        case StepKind::While:
        case StepKind::Until:
            answer = step.condition;
            break;
        case StepKind::ForHeader:
            answer = step.loop == LoopEvent::Enter || step.loop == LoopEvent::Again;
            break;
        default:
            break;
        }
        QCOMPARE(page()->listing()->answerText(), answer < 0   ? QString()
                                                  : answer > 0 ? QStringLiteral("→ true")
                                                               : QStringLiteral("→ false"));
        if (answer >= 0) {
            QCOMPARE(page()->listing()->answerLine(), page()->listing()->currentLine());
        }
        // The calls beside the memory: a frame per active call, the newest on top.
        QCOMPARE(page()->calls()->isVisible(), !program.routines.empty());
        QCOMPARE(page()->calls()->frames().size(), qsizetype(memory.frames.size()));
        if (!memory.frames.empty()) {
            const auto& newest = program.routines[memory.frames.back().routine];
            QVERIFY(page()->calls()->frames().first().title.startsWith(
                QString::fromStdString(newest.name) + u'('));
        }
        // The screen shows what was printed since the last clrscr at or before the step.
        const std::string_view console = trace.ConsoleAfter(k).substr(trace.ScreenStart(k));
        QCOMPARE(page()->screen()->toPlainText(),
                 QString::fromUtf8(console.data(), qsizetype(console.size())));
        QCOMPARE(counter(), QStringLiteral("Шаг %1 из %2").arg(k + 1).arg(trace.StepCount()));
        QCOMPARE(timeline()->maximum(), int(trace.StepCount()));
        QCOMPARE(timeline()->value(), int(k) + 1);
    }

    // A presenter remote after a program was opened: F5 and three Page Downs reach step 4,
    // whatever control had the focus before, then Esc stops the run.
    void remoteReachesStep4(const char* how) {
        // The window's focus, which it has again once it is active again after a dialog.
        QWidget* focus = form_->focusWidget();
        QVERIFY2(focus, how);
        const int pace = get<QComboBox>("Pace")->currentIndex();
        QVERIFY2(qobject_cast<QPushButton*>(focus) || focus == form_.get(),
                 qPrintable(QString::fromUtf8(how) + QStringLiteral(": ") + focus->objectName()));
        for (Qt::Key key : {Qt::Key_F5, Qt::Key_PageDown, Qt::Key_PageDown, Qt::Key_PageDown}) {
            QTest::keyClick(form_->focusWidget(), key);
        }
        QVERIFY2(player()->Step() == 4,
                 qPrintable(QStringLiteral("%1: step %2").arg(how).arg(player()->Step())));
        QCOMPARE(get<QComboBox>("Pace")->currentIndex(), pace);
        QTest::keyClick(form_->focusWidget(), Qt::Key_Escape);
        QCOMPARE(player()->Step(), 0);
    }
    static constexpr const char* kFourSteps =
        "program p;\nvar x: integer;\nbegin\n  x := 1;\n  x := x + 1;\n  writeln(x);\n"
        "  writeln(x * 2);\nend.\n";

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

    // Jumps back and forth by the timeline show each step's memory exactly as a restore from
    // the recording gives it, the marks of the step jumped from gone: the view is given only
    // the cells that differ, and none may be missed. Also after a guess asked for the next step.
    void jumpsShowTheMemoryAsRecorded() {
        const QString folder = TForm1::ExamplesFolder();
        for (const char* name :
             {"bubble_sort.pas", "transpose.pas", "pupils_records.pas", "letter_count.pas"}) {
            QVERIFY(form_->OpenProgram(QDir(folder).filePath(QString::fromLatin1(name)), false));
            click("bbStart");
            const Trace* trace = player()->CurrentTrace();
            QVERIFY(trace);
            const int steps = int(trace->StepCount());
            std::mt19937 random(5);
            for (int jump = 0; jump < 40; ++jump) {
                const int to = 1 + int(random() % std::uint32_t(steps));
                form_->TimelineMoved(to);
                compareWithTrace(std::size_t(to - 1));
                if (QTest::currentTestFailed()) {
                    qWarning("%s, after a jump to step %d", name, to);
                    return;
                }
                if (jump % 7 == 3 && to < steps) {
                    page()->AskGuess(*trace, std::size_t(to));
                }
            }
        }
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
        QVERIFY2(screen.startsWith(QString::fromStdString(
                     trace->Console().substr(trace->ScreenStart(std::size_t(steps) - 1)))),
                 qPrintable(screen));
        QVERIFY2(screen.endsWith(u'\n' + kEndMessage), qPrintable(screen));
        // The memory stays as the run left it, unmarked: the interpreter's last state.
        const QStringList last = seen.last().cells;
        QCOMPARE(cellTexts(), last);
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
        const int first = same.Draw(10) + 1;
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
            << QStringLiteral("^Строка \\d+, столбец \\d+: Программа работает слишком долго: она "
                              "сделала \\d+ шагов.*цикл "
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
            << refused + QStringLiteral("это папка, а не файл$") << 0 << QString();
        QTest::newRow("FIFO") << QByteArray() << Place::Fifo << false << 0
                              << refused +
                                     QStringLiteral("это канал \\(FIFO\\), а не обычный файл$")
                              << 0 << QString();
        QTest::newRow("device") << QByteArray() << Place::Device << false << 0
                                << refused + QStringLiteral("это устройство, а не обычный файл$")
                                << 0 << QString();
        QTest::newRow("3 GiB") << QByteArray() << Place::Sparse << false << 0
                               << refused + QStringLiteral("файл слишком большой: 3 ГиБ, можно "
                                                           "не больше 64 КиБ$")
                               << 0 << QString();
        QTest::newRow("link loop")
            << QByteArray() << Place::LinkLoop << false << 0
            << refused + QStringLiteral("символическая ссылка указывает сама на себя или по кругу$")
            << 0 << QString();
        QTest::newRow("UTF-16 without a mark")
            << QByteArray("p\0r\0o\0g\0r\0a\0m\0 \0p\0;\0", 20) << Place::File << false << 0
            << refused + QStringLiteral("Файл сохранён в кодировке UTF-16") << 0 << QString();
        QTest::newRow("UTF-32") << QByteArray("\xFF\xFE\0\0b\0\0\0", 8) << Place::File << false << 0
                                << refused + QStringLiteral("Файл сохранён в кодировке UTF-32") << 0
                                << QString();
        QTest::newRow("a 32,000-letter name")
            << "var " + QByteArray(32000, 'a') + ": integer;\nbegin\n  " + QByteArray(32000, 'b') +
                   " := 1;\nend.\n"
            << Place::File << true << -1
            << QStringLiteral("^Строка 1, столбец 5: ошибка: Слишком длинное имя «a{40}…» "
                              "\\(32000 символов\\): можно не больше 127 символов\\.$")
            << 1 << QString();
        QTest::newRow("a zero-width space")
            << QByteArray("program p;\nbegin\n  writeln(1);\xE2\x80\x8B\nend.\n") << Place::File
            << true << -1
            << QStringLiteral("^Строка 3, столбец 14: ошибка: Недопустимый символ U\\+200B "
                              "\\(пробел нулевой ширины\\) в тексте программы\\.$")
            << 3 << QString();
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
        } else if (place == Place::Fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (place == Place::Device) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), path));
        } else if (place == Place::Sparse) {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(3LL << 30));
        } else if (place == Place::LinkLoop) {
            QVERIFY(QFile::link(path, path));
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
            // The length of an endless run is not given away before its end is reached.
            QCOMPARE(counter(), QStringLiteral("Шаг 1"));
            click("bbNext");
            QCOMPARE(counter(), QStringLiteral("Шаг 2"));
        } else {
            QCOMPARE(counter(), QStringLiteral("Шаг 1 из %1").arg(steps));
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

    // A run longer than the steps recorded: stepping covers those, the last one and the end say
    // from which step on it went unrecorded, and the screen then shows all it printed.
    void aLongRunEndsUnrecorded() {
        const QString path = write(QStringLiteral("long.pas"),
                                   "program p;\nvar i, s: longint;\nbegin\n  writeln('start');\n"
                                   "  s := 0;\n  for i := 1 to 200000 do\n    s := (s + i) mod 7;\n"
                                   "  writeln('s = ', s);\nend.\n");
        QVERIFY(form_->OpenProgram(path, false));
        click("bbStart");
        const Trace* trace = player()->CurrentTrace();
        QVERIFY(trace);
        QCOMPARE(int(trace->outcome), int(Outcome::Finished));
        QVERIFY(trace->Unrecorded());
        const int steps = int(trace->StepCount());
        QCOMPARE(steps, rowswap::pascal::kMaxSteps);
        timeline()->setValue(steps - 1);
        QCOMPARE(page()->Message(), QString());
        QCOMPARE(page()->screen()->toPlainText(), QStringLiteral("start\n"));
        click("bbNext");
        QCOMPARE(player()->Step(), steps);
        const QString note = QStringLiteral("Записаны первые 100000 шагов; дальше программа "
                                            "выполнилась без записи до конца (ещё 300004 шага).");
        QCOMPARE(page()->Message(), note);
        QCOMPARE(page()->screen()->toPlainText(), QStringLiteral("start\ns = 6\n"));
        click("bbNext");
        QCOMPARE(player()->EndedAt(), steps);
        QCOMPARE(page()->Message(), note);
        QVERIFY2(page()->screen()->toPlainText().startsWith(QStringLiteral("start\ns = 6\n")),
                 qPrintable(page()->screen()->toPlainText()));
    }

    // A saved change is shown without asking, the run going on stays at its step (it comes
    // there along the same lines, with the same input), and what was typed as input stays.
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
        QCOMPARE(player()->Step(), 1);
        QCOMPARE(page()->Message(),
                 QStringLiteral("Файл изменён и загружен заново; выполнение на том же шаге 1"));
        QCOMPARE(page()->inputBox()->toPlainText(), QStringLiteral("21"));
        QVERIFY(get<QPlainTextEdit>("Memo1")->toPlainText().contains(QStringLiteral("n * 3")));
        click("bbNext");
        QVERIFY2(page()->screen()->toPlainText().endsWith(QStringLiteral("63\n")),
                 qPrintable(page()->screen()->toPlainText()));
    }

    // The keys of a presenter remote after each way of opening a program, even when the focus
    // was on a control that has keys of its own (the pace box) or the program cannot run.
    void theRemoteAfterEveryWayOfOpening() {
        auto* pace = get<QComboBox>("Pace");
        const QString path = write(QStringLiteral("steps.pas"), kFourSteps);
        const QString broken =
            write(QStringLiteral("broken.pas"), "program p;\nbegin\n  x := ;\nend.\n");

        pace->setFocus();
        QVERIFY(form_->OpenProgram(path, false));
        remoteReachesStep4("opened");

        // A mistake: nothing can run, and the keys stay with the window...
        pace->setFocus();
        QVERIFY(form_->OpenProgram(broken, false));
        QVERIFY(!page()->Compiled());
        QCOMPARE(QApplication::focusWidget(), form_.get());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_PageDown);
        QCOMPARE(pace->currentIndex(), rowswap::Pace::kAtStart);
        // ...until the file is mended and saved, and reloads.
        write(QStringLiteral("broken.pas"), kFourSteps);
        QTRY_VERIFY_WITH_TIMEOUT(page()->Compiled(), 2000);
        QCOMPARE(page()->Message(), QStringLiteral("Файл изменён и загружен заново"));
        remoteReachesStep4("mended and reloaded");

        // Saved again while the focus is on the pace box.
        pace->setFocus();
        write(QStringLiteral("broken.pas"), QByteArray(kFourSteps).replace("x * 2", "x * 3"));
        QTRY_COMPARE_WITH_TIMEOUT(page()->listing()->lineText(7),
                                  QStringLiteral("  writeln(x * 3);"), 2000);
        remoteReachesStep4("reloaded");

        // From the examples' menu, after the menu's button had the focus.
        QMenu* menu = form_->examplesMenu();
        emit menu->aboutToShow();
        form_->findChild<QToolButton*>(QStringLiteral("Examples"))->setFocus();
        for (QAction* a : menu->actions()) {
            if (a->data().toString() == QStringLiteral("bubble_sort.pas")) {
                a->trigger();
            }
        }
        QVERIFY(form_->ProgramPath().endsWith(QStringLiteral("bubble_sort.pas")));
        remoteReachesStep4("from the examples");

        // And back to the built-in sample from the same menu: its Start has the keys.
        form_->findChild<QToolButton*>(QStringLiteral("Examples"))->setFocus();
        menu->actions().first()->trigger();
        QVERIFY(!form_->ProgramOpen());
        QCOMPARE(form_->focusWidget(), get<QPushButton>("bbStart"));
    }

    // A program in PascalABC.NET's school syntax opens, says its dialect beside its task and
    // steps like any other, its block variables in the memory view; a Free Pascal one says none.
    void pascalAbcNetProgramStepByStep() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("abc.pas"),
                  "// Задание: сумма квадратов\nbegin\n  var s := 0;\n  for var i := 1 to 3 do\n"
                  "    s += i * i;\n  println('s =', s / 2);\nend.\n"),
            false));
        QVERIFY(page()->Compiled());
        auto* task = form_->findChild<QLabel*>(QStringLiteral("ProgramTask"));
        QVERIFY(task && task->isVisible());
        QCOMPARE(task->accessibleName(),
                 QStringLiteral("Задание: сумма квадратов · Диалект: PascalABC.NET"));
        QCOMPARE(memory()->cellCount(), 2); // s and i, declared among the statements
        click("bbStart");
        const Trace* trace = player()->CurrentTrace();
        QVERIFY(trace);
        QCOMPARE(trace->outcome, Outcome::Finished);
        const int steps = int(trace->StepCount());
        for (int k = 0;; ++k) {
            compareWithTrace(std::size_t(k));
            if (QTest::currentTestFailed()) {
                qWarning("at step %d", k + 1);
                return;
            }
            if (k + 1 == steps) {
                break;
            }
            click("bbNext");
        }
        QCOMPARE(page()->screen()->toPlainText(), QStringLiteral("s = 7\n"));
        click("bbStop");
        // Chosen by hand on the task line's menu: read as Free Pascal, the block variable is an
        // error there; back to the program's own marks, it runs again.
        auto* fpc = task->findChild<QAction*>(QStringLiteral("DialectFpc"));
        QVERIFY(fpc);
        fpc->trigger();
        QVERIFY(!page()->Compiled());
        QCOMPARE(task->accessibleName(), QStringLiteral("Задание: сумма квадратов"));
        task->findChild<QAction*>(QStringLiteral("DialectAuto"))->trigger();
        QVERIFY(page()->Compiled());
        QVERIFY(task->accessibleName().endsWith(QStringLiteral("Диалект: PascalABC.NET")));
        QVERIFY(form_->OpenProgram(write(QStringLiteral("steps.pas"), kFourSteps), false));
        QCOMPARE(task->accessibleName(), QStringLiteral("steps.pas"));
    }

    // A dynamic array of records: a row per element with a column per field, as many rows as
    // its length, each step's cells as the trace has them.
    void aDynamicArrayOfRecords() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("dynrec.pas"),
                  "type TP = record name: string; mark: integer end;\n"
                  "var c: array of TP;\n"
                  "begin\n  SetLength(c, 1);\n  c[0].name := 'a';\n  SetLength(c, 2);\n"
                  "  c[1] := c[0];\n  c[1].mark := 5;\nend.\n"),
            false));
        click("bbStart");
        const Trace* trace = player()->CurrentTrace();
        QVERIFY(trace);
        const int steps = int(trace->StepCount());
        for (int k = 0;; ++k) {
            compareWithTrace(std::size_t(k));
            if (k + 1 == steps) {
                break;
            }
            click("bbNext");
        }
        // length(c), then c[0].name, c[0].mark, c[1].name, c[1].mark
        QCOMPARE(memory()->cellText(3), QStringLiteral("'a'"));
        QCOMPARE(memory()->cellText(4), QStringLiteral("5"));
        QCOMPARE(memory()->cellMark(4), Mark::Written);
        QVERIFY(memory()->cellRect(4).isValid());
        QVERIFY(!memory()->cellRect(5).isValid());
        QCOMPARE(memory()->cellName(4).section(QLatin1Char(':'), 0, 0),
                 QStringLiteral("c[1].mark"));
    }

    // An array of arrays: its caption «m: длина 2» and a row under «m[i]: длина k» for each of
    // its rows, laid out anew as SetLength changes the rows, each step's cells as the trace has
    // them.
    void anArrayOfArraysRowByRow() {
        QVERIFY(form_->OpenProgram(write(QStringLiteral("rows.pas"),
                                         "var m: array of array of integer;\n"
                                         "begin\n  SetLength(m, 2);\n  SetLength(m[1], 3);\n"
                                         "  m[1, 2] := 7;\n  SetLength(m, 2, 1);\nend.\n"),
                                   false));
        const auto captions = [this] {
            QStringList found;
            for (const MemoryView::Label& l : memory()->labels()) {
                if (l.text.startsWith(QStringLiteral("m"))) {
                    found << l.text;
                }
            }
            found.sort();
            return found.join(QLatin1Char('|'));
        };
        QCOMPARE(captions(), QStringLiteral("m: длина 0"));
        click("bbStart");
        const QStringList expected = {QStringLiteral("m: длина 2|m[0]: длина 0|m[1]: длина 0"),
                                      QStringLiteral("m: длина 2|m[0]: длина 0|m[1]: длина 3"),
                                      QStringLiteral("m: длина 2|m[0]: длина 0|m[1]: длина 3"),
                                      QStringLiteral("m: длина 2|m[0]: длина 1|m[1]: длина 1")};
        for (int k = 0; k < expected.size(); ++k) {
            QTRY_COMPARE(player()->Step(), k + 1);
            compareWithTrace(std::size_t(k));
            QCOMPARE(captions(), expected[k]);
            if (k + 1 < expected.size()) {
                click("bbNext");
            }
        }
        click("bbBack");
        QTRY_COMPARE(player()->Step(), 3);
        QCOMPARE(captions(), expected[2]);
        const Program& program = page()->program();
        const std::uint32_t cell = program.variables[0].firstCell + 1 +
                                   (program.variables[0].rowCapacity + 1) + 3; // m[1, 2]
        QCOMPARE(memory()->cellText(int(cell)), QStringLiteral("7"));
        QVERIFY(memory()->cellRect(int(cell)).isValid());
    }

    // A three-dimensional array: its caption «c:» alone and under it a grid «c[i]» for each
    // first index, the cells in them those of the trace's c[i, j, k]; of records, a table per
    // first index, its rows headed by the other two indices.
    void aThreeDimensionalArrayPlaneByPlane() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("cube.pas"),
                  "type TP = record x, y: integer end;\n"
                  "var c: array[1..3] of array[0..1, 'a'..'c'] of integer;\n"
                  "  r: array[1..2, 1..2, 1..2] of TP;\n"
                  "begin\n  c[2, 1, 'b'] := 5;\n  c[3][0]['c'] := c[2][1]['b'] + 1;\n"
                  "  r[2, 1, 2].y := 7;\nend.\n"),
            false));
        QVERIFY(page()->Compiled());
        const auto captions = [this] {
            QStringList found;
            for (const MemoryView::Label& l : memory()->labels()) {
                if (l.text.startsWith(QLatin1Char('c')) || l.text.startsWith(QLatin1Char('r'))) {
                    found << l.text;
                }
            }
            return found.join(QLatin1Char('|'));
        };
        QCOMPARE(captions(), QStringLiteral("c:|c[1]:|c[2]:|c[3]:|r:|r[1]:|r[2]:"));
        click("bbStart");
        const Trace* trace = player()->CurrentTrace();
        QVERIFY(trace);
        QCOMPARE(trace->outcome, Outcome::Finished);
        const int steps = int(trace->StepCount());
        for (int k = 0;; ++k) {
            compareWithTrace(std::size_t(k));
            if (k + 1 == steps) {
                break;
            }
            click("bbNext");
        }
        const Program& program = page()->program();
        const auto cellNamed = [&](const std::string& name) {
            for (std::uint32_t cell = 0; cell < program.cellCount; ++cell) {
                if (program.CellName(cell) == name) {
                    return int(cell);
                }
            }
            return -1;
        };
        const int written = cellNamed("c[3, 0, 'c']");
        QVERIFY(written >= 0);
        QCOMPARE(memory()->cellText(written), QStringLiteral("6"));
        QCOMPARE(memory()->cellName(written).section(QLatin1Char(':'), 0, 0),
                 QStringLiteral("c[3][0, 'c']"));
        // Each grid lies under its own caption, apart from the others.
        const QRect first = memory()->cellRect(cellNamed("c[1, 1, 'c']"));
        const QRect second = memory()->cellRect(cellNamed("c[2, 0, 'a']"));
        QVERIFY(first.isValid() && second.isValid());
        QVERIFY(!first.intersects(second));
        bool captioned = false;
        for (const MemoryView::Label& l : memory()->labels()) {
            captioned = captioned ||
                        (l.text == QStringLiteral("c[2]:") && l.rect.bottom() <= second.top() &&
                         qAbs(l.rect.left() - second.left()) <= second.width());
        }
        QVERIFY(captioned);
        const int field = cellNamed("r[2, 1, 2].y");
        QCOMPARE(memory()->cellText(field), QStringLiteral("7"));
        QCOMPARE(memory()->cellMark(field), Mark::Written);
        QCOMPARE(memory()->cellName(field).section(QLatin1Char(':'), 0, 0),
                 QStringLiteral("r[2][1, 2].y"));
    }

    // PascalABC.NET's arrays step by step: Arr and new write every element and the length at
    // once, foreach takes the elements one by one, the memory shows booleans as the dialect
    // prints them and the row as long as the array.
    void pascalAbcNetArraysStepByStep() {
        QVERIFY(form_->OpenProgram(write(QStringLiteral("abcarr.pas"),
                                         "begin\n  var f := Arr(true, false, true);\n"
                                         "  var n := 0;\n  foreach var x in f do\n"
                                         "    if x then n += 1;\n  var z := new integer[n];\n"
                                         "  z.Println;\nend.\n"),
                                   false));
        QVERIFY(page()->Compiled());
        click("bbStart");
        const Trace* trace = player()->CurrentTrace();
        QVERIFY(trace);
        QCOMPARE(trace->outcome, Outcome::Finished);
        const int steps = int(trace->StepCount());
        for (int k = 0;; ++k) {
            compareWithTrace(std::size_t(k));
            if (QTest::currentTestFailed()) {
                qWarning("at step %d", k + 1);
                return;
            }
            if (k == 0) { // f[0] … f[2] after its length
                QCOMPARE(memory()->cellText(1), QStringLiteral("True"));
                QCOMPARE(memory()->cellText(2), QStringLiteral("False"));
                QVERIFY(memory()->cellRect(3).isValid());
            }
            if (k + 1 == steps) {
                break;
            }
            click("bbNext");
        }
        QCOMPARE(page()->screen()->toPlainText(), QStringLiteral("0 0\n"));
    }

    // F9 while a program is stepped by hand goes on by itself, as Pause does then; again, it
    // does nothing (Pause goes back to stepping by hand).
    void f9WhileSteppingRunsByItself() {
        QVERIFY(form_->OpenProgram(write(QStringLiteral("steps.pas"), kFourSteps), false));
        QTest::keyClick(form_->focusWidget(), Qt::Key_F5);
        QVERIFY(!player()->IsAuto());
        QTest::keyClick(form_->focusWidget(), Qt::Key_F9);
        QVERIFY(player()->IsAuto());
        QCOMPARE(buttonRow(), (QList<bool>{false, false, true, false, true}));
        QTest::keyClick(form_->focusWidget(), Qt::Key_F9);
        QVERIFY(player()->IsAuto());
        QTest::keyClick(form_->focusWidget(), Qt::Key_Escape);
        QCOMPARE(player()->Step(), 0);
    }

    // The small texts of a program's page are at least half as high as the listing's letters,
    // whole in their boxes; the sample gets its own back.
    void smallTextsLegible() {
        auto* counter = get<TextLabel>("StepCounter");
        auto* task = get<TextLabel>("Label4");
        const QFont sampleCounter = counter->font();
        const QRect sampleCounterBox = counter->geometry();
        const QFont sampleTask = task->font();
        QVERIFY(form_->OpenProgram(write(QStringLiteral("broken.pas"), "program p;\nbegin\n"
                                                                       "  x := ;\nend.\n"),
                                   false));
        const int half = (QFontInfo(page()->listing()->font()).pixelSize() + 1) / 2;
        QVERIFY(messageLine()->isVisible());
        QVERIFY(QFontInfo(messageLine()->font()).pixelSize() >= half);
        QVERIFY(form_->OpenProgram(write(QStringLiteral("steps.pas"), kFourSteps), false));
        click("bbStart");
        // A program's task is on a line of its own in place of the sample's.
        auto* programTask = form_->findChild<QLabel*>(QStringLiteral("ProgramTask"));
        QVERIFY(programTask && programTask->isVisible() && !task->isVisible());
        for (QWidget* w : {static_cast<QWidget*>(counter), static_cast<QWidget*>(programTask)}) {
            const QFontInfo info(w->font());
            QVERIFY2(info.pixelSize() >= half, qPrintable(w->objectName()));
            QVERIFY(QFontMetrics(w->font()).height() <= w->height());
        }
        QVERIFY(QFontMetrics(counter->font()).horizontalAdvance(counter->text()) <=
                counter->width());
        QVERIFY(QFontMetrics(memory()->labels().first().font).height() >= half);
        click("bbStop");
        form_->OpenBuiltInSample();
        QCOMPARE(counter->font(), sampleCounter);
        QCOMPARE(counter->geometry(), sampleCounterBox);
        QCOMPARE(task->font(), sampleTask);
    }

    // A task too long for one line takes two, in letters of 14 pixels, the listing below them;
    // longer still it ends in «…» with the whole in the tooltip; the sample's strip comes back.
    void taskLineOnTwoLines() {
        const QRect sampleStrip = get<QWidget>("Panel7")->geometry();
        const QString longTask = QStringLiteral("найти среднее ").repeated(60).trimmed();
        struct Case {
            QString task;
            bool cut;
        };
        for (const Case& c : {Case{QStringLiteral("у каждого ученика три оценки; найти его средний "
                                                  "балл, лучшего ученика, средний балл класса и "
                                                  "упорядочить учеников по среднему баллу, меняя "
                                                  "местами записи."),
                                   false},
                              Case{longTask, true}}) {
            QVERIFY(form_->OpenProgram(
                write(QStringLiteral("task.pas"),
                      QStringLiteral("{ Задание: %1 }\nprogram p;\nbegin\nend.\n")
                          .arg(c.task)
                          .toUtf8()),
                false));
            auto* line = form_->findChild<QLabel*>(QStringLiteral("ProgramTask"));
            QVERIFY(line && line->isVisible());
            QCOMPARE(QFontInfo(line->font()).pixelSize(), 14);
            const QFontMetrics fm(line->font());
            const QString whole = QStringLiteral("Задание: ") + c.task;
            QVERIFY2(fm.horizontalAdvance(whole) > line->width(), "the case needs two lines");
            QVERIFY(line->height() >= 2 * fm.lineSpacing());
            const QRect used =
                fm.boundingRect(line->contentsRect(), Qt::TextWordWrap, line->text());
            QVERIFY2(used.height() <= line->height(), qPrintable(line->text()));
            QCOMPARE(line->text().endsWith(u'…'), c.cut);
            QCOMPARE(line->toolTip(), c.cut ? whole : QString());
            QCOMPARE(line->accessibleName(), whole);
            const QWidget* tab = get<QWidget>("Демонстрация");
            QVERIFY(page()->listing()->mapTo(tab, QPoint(0, 0)).y() >
                    get<QWidget>("Panel7")->geometry().bottom());
        }
        form_->OpenBuiltInSample();
        QCOMPARE(get<QWidget>("Panel7")->geometry(), sampleStrip);
        QVERIFY(get<TextLabel>("Label4")->isVisible());
        QVERIFY(!form_->findChild<QLabel*>(QStringLiteral("ProgramTask"))->isVisible());
    }

    // A click on a line's number goes on by hand to the next step on that line, F4 to the next
    // step on the current line, F12 past the loop being run; Back returns from there.
    void runToALineAndPastALoop_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QList<int>>("lines"); // clicked in turn
        QTest::newRow("bubble sort") << "bubble_sort.pas" << QList<int>{19, 22, 26, 21};
        QTest::newRow("the maximum") << "max_index.pas" << QList<int>{};
        QTest::newRow("transpose") << "transpose.pas" << QList<int>{};
    }
    void runToALineAndPastALoop() {
        QFETCH(QString, name);
        QFETCH(QList<int>, lines);
        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + u'/' + name, false));
        ProgramListing* listing = page()->listing();
        const Program& program = page()->program();
        auto lineOf = [&](int step) {
            return program.sites[player()->CurrentTrace()->StepAt(std::size_t(step - 1)).site]
                .range.line;
        };
        auto firstOn = [&](int from, auto&& wanted) {
            for (int k = from + 1; k <= player()->Steps(); ++k) {
                if (wanted(lineOf(k))) {
                    return k;
                }
            }
            return 0;
        };
        auto backReturns = [&](int to) {
            click("bbBack");
            QCOMPARE(player()->Step(), to - 1);
            click("bbNext");
            QCOMPARE(player()->Step(), to);
        };
        // Every line of the loops, in turn, then the ones given.
        QList<int> clicked;
        for (const auto& loop : program.loops) {
            clicked << loop.firstLine << loop.lastLine;
        }
        clicked << lines;
        for (int line : clicked) {
            const int from = player()->Step();
            int expected = firstOn(from, [&](int l) { return l == line; });
            listing->ensureLineVisible(line);
            QTest::mouseClick(listing->viewport(), Qt::LeftButton, {},
                              QPoint(4, listing->lineRect(line).center().y()));
            if (from == 0) { // the run starts with the click, its first step counts too
                expected = firstOn(0, [&](int l) { return l == line; });
            }
            if (expected == 0 && from > 0) {
                QCOMPARE(player()->Step(), from);
                QVERIFY(page()->Message().contains(QString::number(line)));
                continue;
            }
            QVERIFY2(player()->Step() == expected,
                     qPrintable(QStringLiteral("line %1: step %2, not %3")
                                    .arg(line)
                                    .arg(player()->Step())
                                    .arg(expected)));
            QCOMPARE(listing->currentLine(), line);
            if (player()->Step() > 1) {
                backReturns(player()->Step());
            }
        }
        // F4: the current line again, on its next step.
        const int here = player()->Step();
        const int line = listing->currentLine();
        const int again = firstOn(here, [&](int l) { return l == line; });
        QTest::keyClick(form_->focusWidget(), Qt::Key_F4);
        QCOMPARE(player()->Step(), again > 0 ? again : here);
        // F12 from inside each loop: the first later step outside its lines.
        timeline()->setValue(1);
        for (int guard = 0; guard < 50; ++guard) {
            const int at = player()->Step();
            const int loop =
                program.sites[player()->CurrentTrace()->StepAt(std::size_t(at - 1)).site].loop;
            if (loop < 0) {
                click("bbNext");
                if (player()->Step() == 0) {
                    break;
                }
                continue;
            }
            const auto& l = program.loops[std::size_t(loop)];
            const int after = firstOn(at, [&](int x) { return x < l.firstLine || x > l.lastLine; });
            QTest::keyClick(form_->focusWidget(), Qt::Key_F12);
            if (after == 0) {
                QCOMPARE(player()->Step(), at);
                break;
            }
            QCOMPARE(player()->Step(), after);
            backReturns(after);
        }
    }

    // F12 from anywhere in a loop's pass, also inside a routine the loop calls (which has no
    // loop of its own), goes past that loop: to the first step after it at the loop's level,
    // never into the next call.
    void pastALoopThatCalls() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("calls.pas"),
                  "program p;\nvar k, s: integer;\nfunction Twice(n: integer): integer;\nbegin\n"
                  "  Twice := n * 2;\nend;\nbegin\n  s := 0;\n  for k := 1 to 3 do\n"
                  "    s := s + Twice(k);\n  writeln(s);\nend.\n"),
            false));
        click("bbStart");
        const int steps = player()->Steps();
        int after = 0;
        for (int k = 1; k <= steps && after == 0; ++k) {
            timeline()->setValue(k);
            after = page()->listing()->currentLine() == 11 ? k : 0;
        }
        QVERIFY(after > 0);
        for (int k = 2; k < after; ++k) {
            timeline()->setValue(k);
            QTest::keyClick(form_->focusWidget(), Qt::Key_F12);
            QVERIFY2(player()->Step() == after,
                     qPrintable(QStringLiteral("F12 from step %1 reached step %2, not %3")
                                    .arg(k)
                                    .arg(player()->Step())
                                    .arg(after)));
        }
    }

    // F10 runs the call on the current line whole, F11 runs on to the return of the call being
    // run; on the sample, before and after a program, F4, F10, F11 and F12 leave the run as it is.
    void callKeys() {
        const auto sampleKeysDoNothing = [this] {
            const int step = form_->sampleControl().Step();
            for (Qt::Key key : {Qt::Key_F4, Qt::Key_F10, Qt::Key_F11, Qt::Key_F12}) {
                QTest::keyClick(form_->focusWidget(), key);
                QCOMPARE(form_->sampleControl().Step(), step);
            }
        };
        QTest::keyClick(form_->focusWidget(), Qt::Key_F5);
        QCOMPARE(form_->sampleControl().Step(), 1);
        sampleKeysDoNothing();

        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("calls.pas"),
                  "program p;\nvar s: integer;\nprocedure Add(n: integer);\nbegin\n"
                  "  s := s + n;\n  s := s * 2;\nend;\nbegin\n  s := 0;\n  Add(1);\n"
                  "  Add(2);\n  writeln(s);\nend.\n"),
            false));
        const auto stepTo = [this](int line) {
            for (int guard = 0; guard < 40 && page()->listing()->currentLine() != line; ++guard) {
                QTest::keyClick(form_->focusWidget(), Qt::Key_F8);
            }
            QCOMPARE(page()->listing()->currentLine(), line);
        };
        QTest::keyClick(form_->focusWidget(), Qt::Key_F5);
        stepTo(9);
        int from = player()->Step();
        // Over the call Add(1) on the next step: its lines 5 and 6 run unseen, on to its end.
        QTest::keyClick(form_->focusWidget(), Qt::Key_F10);
        QCOMPARE(page()->listing()->currentLine(), 7);
        QCOMPARE(player()->Step(), from + 4);
        QVERIFY(player()->Step() > from + 1);
        stepTo(5); // inside Add(2): out past line 6 to its end
        from = player()->Step();
        QTest::keyClick(form_->focusWidget(), Qt::Key_F11);
        QCOMPARE(page()->listing()->currentLine(), 7);
        QCOMPARE(player()->Step(), from + 2);

        form_->OpenBuiltInSample();
        sampleKeysDoNothing();
        QCOMPARE(player()->Step(), 0);
    }

    // A long run: a click near a pass of the outer loop lands on the pass's first step, and
    // the tooltip names the step a click there would reach.
    void aLongRunCanBeAimedAt() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("long.pas"),
                  "program p;\nvar i, j, s: integer;\nbegin\n  s := 0;\n"
                  "  for i := 1 to 40 do\n    for j := 1 to 100 do\n      s := s + 1;\nend.\n"),
            false));
        click("bbStart");
        auto* line = qobject_cast<Timeline*>(timeline());
        QVERIFY(line);
        QVERIFY(player()->Steps() > 4 * line->width());
        const std::vector<int>& passes = page()->passStarts;
        QCOMPARE(int(passes.size()), 40);
        for (int pass : {passes[3], passes[17], passes[39]}) {
            // Two pixels beside where the pass begins.
            const int x = line->XOf(pass);
            for (int dx : {-2, 2}) {
                const QPoint at(qBound(1, x + dx, line->width() - 2), line->height() / 2);
                QCOMPARE(line->TargetAt(at.x()), pass);
                QTest::mouseClick(line, Qt::LeftButton, {}, at);
                QCOMPARE(player()->Step(), pass);
                QCOMPARE(page()->listing()->currentLine(), 5);
            }
        }
    }

    // A frame's title keeps the arguments the call was made with; its cells show the values
    // now, and a var parameter what it stands for.
    void frameTitlesKeepTheArguments() {
        QVERIFY(form_->OpenProgram(write(QStringLiteral("down.pas"),
                                         "program p;\nvar x: integer;\n"
                                         "procedure Down(n: integer; var t: integer);\n"
                                         "begin\n  n := n - 1;\n  t := n;\n"
                                         "  if n > 1 then\n    Down(n, t);\nend;\n"
                                         "begin\n  x := 0;\n  Down(3, x);\nend.\n"),
                                   false));
        click("bbStart");
        int changed = 0; // steps where a frame's n no longer is its argument
        while (player()->Step() < player()->Steps()) {
            const QList<CallStackView::Frame> frames = page()->calls()->frames();
            for (qsizetype i = 0; i < frames.size(); ++i) {
                const int argument = 3 - int(frames.size() - 1 - i); // the oldest got 3
                QCOMPARE(frames[i].title, QStringLiteral("Down(n = %1, t → x)").arg(argument));
                QCOMPARE(frames[i].entries[0].name, QStringLiteral("n"));
                QCOMPARE(frames[i].entries[1].value, QStringLiteral("→ x"));
                changed += frames[i].entries[0].value != QString::number(argument);
            }
            click("bbNext");
        }
        QVERIFY(changed > 0);
    }

    // A frame's title too long for its frame ends in «…», whole in bold letters, and the whole
    // title is its tooltip.
    void longFrameTitlesEndInAnEllipsis() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("hanoi.pas"),
                  "program p;\nvar moves: integer;\n"
                  "procedure Hanoi(n, otkuda, kuda, cherez: integer);\nbegin\n"
                  "  if n > 0 then begin\n    Hanoi(n - 1, otkuda, cherez, kuda);\n"
                  "    moves := moves + 1;\n    Hanoi(n - 1, cherez, kuda, otkuda);\n  end;\n"
                  "end;\nbegin\n  moves := 0;\n  Hanoi(3, 1, 3, 2);\nend.\n"),
            false));
        click("bbStart");
        click("bbNext");
        click("bbNext");
        CallStackView* calls = page()->calls();
        QCOMPARE(calls->frames().size(), 1);
        calls->repaint();
        const QString title = calls->frames().first().title;
        QCOMPARE(title, QStringLiteral("Hanoi(n = 3, otkuda = 1, kuda = 3, cherez = 2)"));
        const QString shown = calls->shownTitle(0);
        QVERIFY2(shown.endsWith(u'…'), qPrintable(shown));
        QFont bold = calls->font();
        bold.setBold(true);
        QVERIFY(QFontMetrics(bold).horizontalAdvance(shown) <= calls->titleRect(0).width());
        QHelpEvent help(QEvent::ToolTip, calls->titleRect(0).center(),
                        calls->mapToGlobal(calls->titleRect(0).center()));
        QApplication::sendEvent(calls, &help);
        QTRY_COMPARE(QToolTip::text(), title);

        // With room, larger letters, as large as the listing's at most, and the title whole.
        QCOMPARE(calls->font().pixelSize(), 15);
        form_->resize(1920, 1050);
        QTRY_COMPARE(form_->size(), QSize(1920, 1050));
        calls->repaint();
        QVERIFY2(calls->font().pixelSize() > 15,
                 qPrintable(QString::number(calls->font().pixelSize())));
        QVERIFY(calls->font().pixelSize() <= page()->listing()->font().pixelSize());
        QCOMPARE(calls->shownTitle(0), title);
    }

    // A step that writes or reads one character of a string marks that character alone, names
    // it in the cell's accessible name and in the step's words; the next step clears it.
    void oneCharacterOfAString() {
        QVERIFY(form_->OpenProgram(write(QStringLiteral("word.pas"),
                                         "program p;\nvar s: string; c: char; i: integer;\n"
                                         "begin\n  s := '';\n  for c := 'a' to 'e' do\n"
                                         "    s := s + c;\n  s[3] := 'X';\n"
                                         "  for i := 1 to length(s) do\n    write(s[i]);\nend.\n"),
                                   false));
        click("bbStart");
        const Program& program = page()->program();
        QList<int> marked; // the characters marked, step by step
        while (true) {
            const std::size_t k = std::size_t(player()->Step() - 1);
            const Trace& trace = *player()->CurrentTrace();
            const int part = memory()->cellPartNumber(0);
            const QString name = memory()->cellName(0);
            if (part > 0) {
                marked << part;
                QVERIFY2(name.contains(QStringLiteral("символ %1").arg(part)), qPrintable(name));
            } else {
                QVERIFY2(!name.contains(QStringLiteral("символ")), qPrintable(name));
            }
            if (program.sites[trace.StepAt(k).site].range.line == 7) {
                QCOMPARE(part, 3);
                QCOMPARE(memory()->cellMark(0), MemoryView::Mark::Written);
                QCOMPARE(memory()->cellText(0), QStringLiteral("'abXde'"));
                QVERIFY2(StepAnnouncement(program, trace, k)
                             .contains(QStringLiteral("s[3] = 'X' (s = 'abXde')")),
                         qPrintable(StepAnnouncement(program, trace, k)));
            }
            if (player()->Step() >= player()->Steps()) {
                break;
            }
            click("bbNext");
        }
        QCOMPARE(marked, (QList<int>{3, 1, 2, 3, 4, 5}));
    }

    // An enumeration's value shows by its name, in a variable, an array and a record's field,
    // a set by its members, and an int64 whole, at every step as the trace has it.
    void enumerationsSetsAndWideIntegersAsALearnerReadsThem() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("days.pas"),
                  "type TDay = (mon, tue, wednesday);\n"
                  "var d: TDay; a: array[1..2] of TDay; big: int64;\n"
                  "  r: record day: TDay end; v: set of char; w: set of TDay;\n"
                  "begin\n  big := 1;\n  for d := mon to wednesday do\n"
                  "    big := big * 2000000;\n  a[1] := tue; a[2] := pred(a[1]);\n"
                  "  r.day := succ(a[1]);\n  v := ['o', 'a'];\n  include(v, 'e');\n"
                  "  v := v + ['p'..'t'] - ['s'];\n  w := [];\n  w := w + [mon, wednesday];\n"
                  "end.\n"),
            false));
        click("bbStart");
        QStringList days; // what the view showed for d, step by step
        while (true) {
            compareWithTrace(std::size_t(player()->Step() - 1));
            days << memory()->cellText(0);
            if (player()->Step() >= player()->Steps()) {
                break;
            }
            click("bbNext");
        }
        QVERIFY2(days.contains(QStringLiteral("wednesday")), qPrintable(days.join(u' ')));
        QCOMPARE(memory()->cellText(1), QStringLiteral("tue"));
        QCOMPARE(memory()->cellText(2), QStringLiteral("mon"));
        QCOMPARE(memory()->cellText(3), QStringLiteral("8000000000000000000"));
        QCOMPARE(memory()->cellText(4), QStringLiteral("wednesday"));
        QCOMPARE(memory()->cellText(5), QStringLiteral("['a', 'e', 'o'..'r', 't']"));
        QCOMPARE(memory()->cellText(6), QStringLiteral("[mon, wednesday]"));
        QVERIFY(memory()->allShownWhole());
    }

    // A function that returns a record: its frame holds the record's fields, and the return
    // writes them into the caller's record, at every step as the trace has it.
    void aFunctionReturnsARecord() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("point.pas"),
                  "type TPoint = record x, y: integer end;\n"
                  "var p: TPoint;\n"
                  "function MakePoint(x, y: integer): TPoint;\n"
                  "begin\n  MakePoint.x := x;\n  Result.y := y;\nend;\n"
                  "begin\n  p := MakePoint(3, 4);\n  writeln(p.x + p.y);\nend.\n"),
            false));
        click("bbStart");
        QStringList returns; // what the steps of returning say
        while (true) {
            const std::size_t k = std::size_t(player()->Step() - 1);
            compareWithTrace(k);
            const QString words = StepAnnouncement(page()->program(), *player()->CurrentTrace(), k);
            if (words.contains(QStringLiteral("вернула"))) {
                returns << words;
            }
            if (player()->Step() >= player()->Steps()) {
                break;
            }
            click("bbNext");
        }
        QCOMPARE(returns.size(), 1);
        QVERIFY2(returns[0].contains(QStringLiteral("MakePoint вернула запись")),
                 qPrintable(returns[0]));
        QCOMPARE(memory()->cellText(0), QStringLiteral("3"));
        QCOMPARE(memory()->cellText(1), QStringLiteral("4"));
        QCOMPARE(page()->screen()->toPlainText(), QStringLiteral("7\n"));
    }

    // A procedure inside another writes the outer one's local: the outer call's frame shows
    // it, at every step as the trace has it.
    void aNestedProcedureUsesTheOuterFrame() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("nested.pas"),
                  "var total: integer;\n"
                  "procedure Outer(n: integer);\nvar count: integer;\n"
                  "  procedure Bump;\n  begin\n    count := count + n;\n  end;\n"
                  "begin\n  count := 0;\n  Bump;\n  Bump;\n  total := count;\nend;\n"
                  "begin\n  Outer(5);\n  writeln(total);\nend.\n"),
            false));
        click("bbStart");
        int deepest = 0;
        while (true) {
            compareWithTrace(std::size_t(player()->Step() - 1));
            deepest = std::max(deepest, int(page()->calls()->frames().size()));
            if (player()->Step() >= player()->Steps()) {
                break;
            }
            click("bbNext");
        }
        QCOMPARE(deepest, 2); // Outer, and Bump above it
        QCOMPARE(memory()->cellText(0), QStringLiteral("10"));
        QCOMPARE(page()->screen()->toPlainText(), QStringLiteral("10\n"));
    }

    // An open array parameter: the call's frame holds its high(a), and what the procedure writes
    // through it lands in the caller's array, at every step as the trace has it.
    void anOpenArrayParameterFillsTheCallersArray() {
        QVERIFY(form_->OpenProgram(
            write(QStringLiteral("open.pas"),
                  "var a: array[1..3] of integer;\n"
                  "procedure Fill(var x: array of integer);\nvar i: integer;\n"
                  "begin\n  for i := 0 to high(x) do\n    x[i] := 10 * i;\nend;\n"
                  "begin\n  Fill(a);\n  writeln(a[3]);\nend.\n"),
            false));
        click("bbStart");
        while (true) {
            compareWithTrace(std::size_t(player()->Step() - 1));
            if (player()->Step() >= player()->Steps()) {
                break;
            }
            click("bbNext");
        }
        QCOMPARE(memory()->cellText(0), QStringLiteral("0"));
        QCOMPARE(memory()->cellText(2), QStringLiteral("20"));
        QCOMPARE(page()->screen()->toPlainText(), QStringLiteral("20\n"));
    }

    // A dynamic array is a row as long as its length, under «a: длина N»: SetLength makes it
    // grow or shrink, Back gives it its old length again, and the cells past the length are
    // not shown.
    void aDynamicArrayGrowsAtSetLength() {
        QVERIFY(form_->OpenProgram(write(QStringLiteral("dyn.pas"),
                                         "var a: array of integer;\n"
                                         "begin\n  SetLength(a, 2);\n  a[1] := 7;\n"
                                         "  SetLength(a, 4);\n  SetLength(a, 1);\n"
                                         "  writeln(length(a));\nend.\n"),
                                   false));
        const auto caption = [this] {
            QStringList found;
            for (const MemoryView::Label& l : memory()->labels()) {
                if (l.text.startsWith(QStringLiteral("a: "))) {
                    found << l.text;
                }
            }
            return found.join(QLatin1Char('|'));
        };
        const auto shownCells = [this] {
            int n = 0;
            while (memory()->cellRect(1 + n).isValid()) {
                ++n;
            }
            return n;
        };
        QCOMPARE(caption(), QStringLiteral("a: длина 0"));
        click("bbStart");
        const QList<int> lengths = {2, 2, 4, 1, 1};
        for (int k = 0; k < lengths.size(); ++k) {
            QTRY_COMPARE(player()->Step(), k + 1);
            compareWithTrace(std::size_t(k));
            QCOMPARE(caption(), QStringLiteral("a: длина %1").arg(lengths[k]));
            QCOMPARE(shownCells(), lengths[k]);
            if (k == 2) {
                QCOMPARE(memory()->cellText(2), QStringLiteral("7"));
                QCOMPARE(memory()->cellText(4), QStringLiteral("0"));
                QCOMPARE(memory()->cellMark(4), Mark::Written);
            }
            if (k + 1 < lengths.size()) {
                click("bbNext");
            }
        }
        for (int k = lengths.size() - 1; k-- > 0;) {
            click("bbBack");
            QTRY_COMPARE(player()->Step(), k + 1);
            compareWithTrace(std::size_t(k));
            QCOMPARE(caption(), QStringLiteral("a: длина %1").arg(lengths[k]));
            QCOMPARE(shownCells(), lengths[k]);
        }
    }

    // A Russian word in a Windows-1251 file, as classroom PCs save it: s[i] is one letter, so
    // the memory marks a whole letter, the words say it, the screen shows the word reversed and
    // the trace table's CSV is UTF-8.
    void russianLettersAreWholeLetters() {
        // мама and р in Windows-1251.
        QVERIFY(form_->OpenProgram(write(QStringLiteral("word.pas"),
                                         "program p;\nvar s: string; i: integer;\n"
                                         "begin\n  s := '\xEC\xE0\xEC\xE0';\n  s[3] := '\xF0';\n"
                                         "  for i := length(s) downto 1 do\n"
                                         "    write(s[i]);\nend.\n"),
                                   false));
        click("bbStart");
        const Program& program = page()->program();
        QStringList marked;
        while (true) {
            const std::size_t k = std::size_t(player()->Step() - 1);
            const Trace& trace = *player()->CurrentTrace();
            if (memory()->cellPartNumber(0) > 0) {
                marked << memory()->cellPartText(0);
            }
            if (program.sites[trace.StepAt(k).site].range.line == 5) {
                QCOMPARE(memory()->cellText(0), QStringLiteral("'мара'"));
                QVERIFY2(StepAnnouncement(program, trace, k)
                             .contains(QStringLiteral("s[3] = 'р' (s = 'мара')")),
                         qPrintable(StepAnnouncement(program, trace, k)));
            }
            if (player()->Step() >= player()->Steps()) {
                break;
            }
            click("bbNext");
        }
        QCOMPARE(marked, (QStringList{QStringLiteral("р"), QStringLiteral("а"), QStringLiteral("р"),
                                      QStringLiteral("а"), QStringLiteral("м")}));
        QCOMPARE(page()->screen()->toPlainText(), QStringLiteral("арам"));
        const QByteArray csv = form_->traceTablePage()->ExportBytes(TraceTablePage::Export::Csv);
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(csv);
        QVERIFY(!utf8.hasError());
        QVERIFY2(text.contains(QStringLiteral(";'мара';")), qPrintable(text));
    }

    // Another program opens at its header, whatever the last one scrolled to; a line followed
    // keeps three lines in view below it.
    void theListingStartsAtTheTop() {
        const QString folder = TForm1::ExamplesFolder();
        QVERIFY(form_->OpenProgram(folder + QStringLiteral("/bubble_sort.pas"), false));
        ProgramListing* listing = page()->listing();
        click("bbStart");
        while (player()->Step() < player()->Steps() &&
               listing->currentLine() + 3 < listing->lineCount()) {
            click("bbNext");
        }
        const QRect view = listing->viewport()->rect();
        QVERIFY(listing->verticalScrollBar()->value() > 0);
        QVERIFY(listing->lineRect(listing->currentLine() + 3).bottom() <= view.bottom());
        QVERIFY(form_->OpenProgram(folder + QStringLiteral("/max_index.pas"), false));
        QCOMPARE(listing->verticalScrollBar()->value(), 0);
        QCOMPARE(listing->horizontalScrollBar()->value(), 0);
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
        // crt breaks an 81-character line after the 80th and writes a carriage return after
        // each line end once its 25 rows are full: the screen shows rows, not the returns.
        QString rows = QString(80, QLatin1Char('x')) + QStringLiteral("\nx\n");
        for (int k = 1; k <= 30; ++k) {
            rows += QString::number(k) + QLatin1Char('\n');
        }
        QTest::newRow("crt's rows")
            << QString()
            << QByteArray("uses crt;\nvar i: integer;\nbegin\n  for i := 1 to 81 do write('x');\n"
                          "  writeln;\n  for i := 1 to 30 do writeln(i);\nend.\n")
            << QString() << rows;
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

    // The screen follows the run whichever way it goes (Next, Back, jumps both ways, the end and
    // looking back after it), only adding or taking away what changed: it always holds what the
    // run had printed by the step shown, with a line too long for one row over several.
    void screenFollowsTheRun() {
        const QString path = write(
            QStringLiteral("lines.pas"),
            "program p;\nvar i, j: integer;\nbegin\n  for i := 1 to 6 do\n  begin\n"
            "    for j := 1 to 600 do\n      write('ab');\n    writeln('ё', i);\n  end;\nend.\n");
        QVERIFY(form_->OpenProgram(path, false));
        click("bbStart");
        const rowswap::pascal::Trace& trace = *player()->CurrentTrace();
        const auto expected = [&](int step) {
            return ScreenText::Rows(trace.ConsoleAfter(static_cast<std::size_t>(step - 1)));
        };
        const QStringList rows = ScreenText::Rows(trace.Console()).split(QLatin1Char('\n'));
        QCOMPARE(rows.at(0).size(), ScreenText::kRowLength);
        QCOMPARE(rows.at(1), QStringLiteral("ab").repeated(100) + QStringLiteral("ё1"));
        std::mt19937 generator(5);
        std::uniform_int_distribution<int> anyStep(1, player()->Steps());
        for (int move = 0; move < 60; ++move) {
            const int kind = move % 4;
            if (kind == 0) {
                timeline()->setValue(anyStep(generator));
            } else if (kind == 1 && player()->Step() < player()->Steps()) {
                click("bbNext");
            } else if (kind == 2 && player()->Step() > 1) {
                click("bbBack");
            }
            QCOMPARE(page()->screen()->toPlainText(), expected(player()->Step()));
        }
        timeline()->setValue(player()->Steps());
        click("bbNext"); // past the last step: the run ends, with the end message on the screen
        const QString end = QString::fromUtf8(rowswap::words::kEndMessage);
        QCOMPARE(page()->screen()->toPlainText(), expected(player()->Steps()) + '\n' + end);
        click("bbBack");
        QCOMPARE(page()->screen()->toPlainText(), expected(player()->Step()));
    }

    // clrscr empties the screen at its step; Back before it shows the old text again, and so
    // does any jump; the end message comes after what was printed since the last clear.
    void clrscrEmptiesTheScreen() {
        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + QStringLiteral("/menu_clrscr.pas"),
                                   false));
        click("bbStart");
        const rowswap::pascal::Trace& trace = *player()->CurrentTrace();
        QCOMPARE(trace.Clears().size(), std::size_t(4)); // one per menu shown
        const auto screenAt = [&](int step) {            // steps from 1, as the timeline counts
            const auto k = static_cast<std::size_t>(step - 1);
            return ScreenText::Rows(trace.ConsoleAfter(k).substr(trace.ScreenStart(k)));
        };
        const int second = int(trace.Clears()[1]) + 1;
        timeline()->setValue(second - 1);
        const QString before = page()->screen()->toPlainText();
        QVERIFY2(before.contains(QStringLiteral("7 в квадрате = 49")), qPrintable(before));
        QVERIFY(!before.contains(QStringLiteral("5! = 120")));
        click("bbNext");
        QCOMPARE(player()->Step(), second);
        QCOMPARE(page()->screen()->toPlainText(), QString());
        click("bbNext"); // the menu again, alone
        QCOMPARE(page()->screen()->toPlainText(), QStringLiteral("1 - квадрат числа\n"));
        click("bbBack");
        QCOMPARE(page()->screen()->toPlainText(), QString());
        click("bbBack");
        QCOMPARE(page()->screen()->toPlainText(), before);
        for (int step : {player()->Steps(), 1, second + 3, second - 2, 2}) {
            timeline()->setValue(step);
            QCOMPARE(page()->screen()->toPlainText(), screenAt(step));
        }
        timeline()->setValue(player()->Steps());
        click("bbNext");
        const QString end = QString::fromUtf8(rowswap::words::kEndMessage);
        QCOMPARE(page()->screen()->toPlainText(), screenAt(player()->Steps()) + '\n' + end);
        QVERIFY(screenAt(player()->Steps()).startsWith(QStringLiteral("1 - квадрат числа")));
    }

    // Typed constants and initial values are in the memory from the start, before Start.
    void initialValuesBeforeTheRun() {
        const QString path = write(QStringLiteral("initial.pas"),
                                   "const N: integer = 3;\nvar a: array[1..2] of real = (1, "
                                   "2.5);\n  b: boolean = true; c: integer;\nbegin\n  c := N;\n"
                                   "  writeln(c);\nend.\n");
        QVERIFY(form_->OpenProgram(path, false));
        QCOMPARE(cellTexts(),
                 (QStringList{QStringLiteral("3"), QStringLiteral("1.0"), QStringLiteral("2.5"),
                              QStringLiteral("TRUE"), QStringLiteral("?!")}));
        click("bbStart");
        QCOMPARE(cellTexts().first(), QStringLiteral("3"));
        QCOMPARE(cellMarks(), QStringLiteral("r...w")); // c := N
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

    // Unpacking or syncing a folder deletes it and makes it again; a file may be put back as a
    // link. Reloading goes on through all of it, at every later save.
    void reloadAfterTheFolderIsMadeAgain() {
        QVERIFY(QDir(files_->path()).mkpath(QStringLiteral("d/sub")));
        const auto version = [&](int n) {
            return write(QStringLiteral("d/sub/p.pas"),
                         "program p;\nbegin\n  writeln(" + QByteArray::number(n) + ");\nend.\n");
        };
        const QString path = version(1);
        QVERIFY(form_->OpenProgram(path, false));
        QVERIFY(QDir(files_->filePath(QStringLiteral("d/sub"))).removeRecursively());
        QTRY_VERIFY_WITH_TIMEOUT(page()->Message().contains(QStringLiteral("файл не найден")),
                                 5000);
        QVERIFY(QDir(files_->path()).mkpath(QStringLiteral("d/sub")));
        for (int n = 2; n <= 3; ++n) {
            version(n);
            QTRY_COMPARE_WITH_TIMEOUT(page()->listing()->lineText(3),
                                      QStringLiteral("  writeln(%1);").arg(n), 5000);
        }
        QCOMPARE(page()->Message(), QStringLiteral("Файл изменён и загружен заново"));

        // The file replaced by a link to another one, which is then edited.
        const QString other =
            write(QStringLiteral("other.pas"), "program p;\nbegin\n  writeln(10);\nend.\n");
        QVERIFY(QFile::link(other, files_->filePath(QStringLiteral("d/sub/link"))));
        QVERIFY(::rename(QFile::encodeName(files_->filePath(QStringLiteral("d/sub/link"))),
                         QFile::encodeName(path)) == 0);
        QTRY_COMPARE_WITH_TIMEOUT(page()->listing()->lineText(3), QStringLiteral("  writeln(10);"),
                                  5000);
        write(QStringLiteral("other.pas"), "program p;\nbegin\n  writeln(11);\nend.\n");
        QTRY_COMPARE_WITH_TIMEOUT(page()->listing()->lineText(3), QStringLiteral("  writeln(11);"),
                                  5000);
    }

    // NAME.in beside a program is its input data, read by the program file's rules; what cannot
    // be read is said, the program opens all the same, and nothing waits on a pipe.
    void inputBeside_data() {
        QTest::addColumn<Place>("place");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("message");
        const QString refused = QStringLiteral("Входные данные из «p.in» не загружены: ");
        QTest::newRow("UTF-8 with a mark") << Place::File
                                           << QByteArray("\xEF\xBB\xBF"
                                                         "2\r3\r")
                                           << QStringLiteral("2\n3\n") << QString();
        QTest::newRow("Windows-1251") << Place::File << QByteArray("7 \xEF\xF0\xE8\n")
                                      << QStringLiteral("7 при\n") << QString();
        QTest::newRow("UTF-16") << Place::File
                                << QByteArray("\xFF\xFE"
                                              "2\0 \0"
                                              "3\0",
                                              8)
                                << QString()
                                << refused + QStringLiteral("Файл сохранён в кодировке UTF-16");
        QTest::newRow("FIFO") << Place::Fifo << QByteArray() << QString()
                              << refused + QStringLiteral("это канал (FIFO), а не обычный файл.");
        QTest::newRow("a link to /dev/zero")
            << Place::Device << QByteArray() << QString()
            << refused + QStringLiteral("это устройство, а не обычный файл.");
        QTest::newRow("over 1 MiB") << Place::Sparse << QByteArray() << QString()
                                    << refused + QStringLiteral("файл слишком большой: 3 ГиБ, "
                                                                "можно не больше 1 МиБ.");
    }
    void inputBeside() {
        QFETCH(Place, place);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, input);
        QFETCH(QString, message);
        const QString in = files_->filePath(QStringLiteral("p.in"));
        if (place == Place::File) {
            write(QStringLiteral("p.in"), bytes);
        } else if (place == Place::Fifo) {
            QCOMPARE(::mkfifo(QFile::encodeName(in).constData(), 0600), 0);
        } else if (place == Place::Device) {
            QVERIFY(QFile::link(QStringLiteral("/dev/zero"), in));
        } else {
            QFile f(in);
            QVERIFY(f.open(QIODevice::WriteOnly) && f.resize(3LL << 30));
        }
        const QString path = write(QStringLiteral("p.pas"), "program p;\nvar n: integer;\nbegin\n"
                                                            "  n := 1;\n  writeln(n);\nend.\n");
        QVERIFY(form_->OpenProgram(path, false));
        QCOMPARE(page()->inputBox()->toPlainText(), input);
        QVERIFY2(page()->Message().startsWith(message) &&
                     message.isEmpty() == page()->Message().isEmpty(),
                 qPrintable(page()->Message()));
        // The window answers the run's keys at once.
        QWidget* focus = QApplication::focusWidget();
        QTest::keyClick(focus ? focus : form_.get(), Qt::Key_F5);
        QTRY_COMPARE(player()->Step(), 1);
    }

    void memoryLayout_data() {
        QTest::addColumn<QString>("declarations");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("six scalars, 10 x 10")
            << QStringLiteral("a, b, c, d, e, f: integer;\n  m: array[1..10, 1..10] of integer;")
            << false;
        QTest::newRow("six scalars, two of 20")
            << QStringLiteral("a, b, c: integer; d, e: real; f: boolean;\n"
                              "  g: array[1..20] of integer; q: array[1..20] of real;")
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

    // The memory follows the step: after each step, Back and jump, the cells the step wrote
    // and read are in view, whatever the scale, without anyone scrolling.
    void memoryFollowsTheStep_data() {
        QTest::addColumn<QByteArray>("source");
        QTest::addColumn<bool>("scrolls"); // in the sample's window already
        QTest::addColumn<QSize>("window");
        // A hundred sorted numbers searched by halves, three times.
        const QByteArray search(
            "program p;\nconst N = 100;\nvar\n  a: array[1..N] of integer;\n"
            "  i, r, x, lo, hi, m, found: integer;\nbegin\n"
            "  for i := 1 to N do\n    a[i] := i * 37 mod 1000 + i * 1000;\n"
            "  for r := 1 to 3 do\n  begin\n    x := a[(r * 61) mod N + 1];\n"
            "    lo := 1;\n    hi := N;\n    found := 0;\n"
            "    while (lo <= hi) and (found = 0) do\n    begin\n"
            "      m := (lo + hi) div 2;\n"
            "      if a[m] = x then\n        found := m\n"
            "      else if a[m] < x then\n        lo := m + 1\n      else\n"
            "        hi := m - 1;\n    end;\n    writeln(found);\n  end;\nend.\n");
        // Pupils' records with a surname of 15 letters, sorted by swapping whole records.
        const QByteArray records(
            "program p;\nconst N = 12;\ntype\n  TPupil = record\n"
            "    surname: string[15];\n    marks: array[1..3] of integer;\n"
            "    avg: real;\n  end;\n"
            "var\n  a: array[1..N] of TPupil;\n  t: TPupil;\n"
            "  i, j: integer;\nbegin\n"
            "  for i := 1 to N do\n  begin\n"
            "    a[i].surname := 'Konstantinopols';\n"
            "    a[i].marks[1] := i mod 5 + 1;\n    a[i].marks[2] := i mod 3 + 3;\n"
            "    a[i].marks[3] := 5;\n"
            "    a[i].avg := (a[i].marks[1] + a[i].marks[2] + a[i].marks[3]) / 3;\n"
            "  end;\n"
            "  for i := 1 to N - 1 do\n    for j := 1 to N - i do\n"
            "      if a[j].avg < a[j + 1].avg then\n      begin\n"
            "        t := a[j];\n        a[j] := a[j + 1];\n        a[j + 1] := t;\n"
            "      end;\nend.\n");
        for (const QSize window : {QSize(987, 672), QSize(1600, 1000)}) {
            const QByteArray size = QByteArray::number(window.width());
            QTest::newRow("binary search over 100, " + size) << search << true << window;
            QTest::newRow("records sort, " + size) << records << false << window;
        }
    }
    void memoryFollowsTheStep() {
        QFETCH(QByteArray, source);
        QFETCH(bool, scrolls);
        QFETCH(QSize, window);
        QVERIFY(form_->OpenProgram(write(QStringLiteral("follow.pas"), source), false));
        form_->resize(window);
        QTRY_COMPARE(form_->size(), window);
        QVERIFY2(page()->Compiled(), qPrintable(page()->Message()));
        click("bbStart");
        const Trace& trace = *player()->CurrentTrace();
        QCOMPARE(trace.outcome, Outcome::Finished);
        const std::uint32_t globals = page()->program().cellCount;
        if (scrolls && window == QSize(987, 672)) {
            // Otherwise there is nothing to follow.
            QVERIFY(memory()->needsScrolling());
        }
        int scrolled = 0; // steps after which the view had moved
        QPoint before;
        // The cells written first, then those read: all of them in view when they fit in half
        // the view together, else at least the first written.
        const auto check = [&](const char* how) {
            const std::size_t k = std::size_t(player()->Step() - 1);
            QList<int> cells;
            QRect together;
            for (const auto& list : {trace.Writes(k), trace.Reads(k)}) {
                for (const auto& a : list) {
                    if (a.cell < globals) {
                        cells << int(a.cell);
                        together = together.united(memory()->cellRect(int(a.cell)));
                    }
                }
            }
            const QSize room = memory()->viewport()->size();
            const bool fit =
                2 * together.width() <= room.width() && 2 * together.height() <= room.height();
            for (qsizetype i = 0; i < (fit ? cells.size() : qMin<qsizetype>(1, cells.size()));
                 ++i) {
                if (!memory()->cellShown(cells[i])) {
                    qWarning("%s, step %d: %s out of view at %d, %d", how, int(k) + 1,
                             qPrintable(memory()->cellName(cells[i])),
                             memory()->horizontalScrollBar()->value(),
                             memory()->verticalScrollBar()->value());
                    return false;
                }
            }
            const QPoint now(memory()->horizontalScrollBar()->value(),
                             memory()->verticalScrollBar()->value());
            scrolled += now != before;
            before = now;
            return true;
        };
        while (true) {
            QVERIFY(check("step"));
            if (player()->Step() == player()->Steps()) {
                break;
            }
            click("bbNext");
        }
        QVERIFY(!memory()->needsScrolling() || scrolled > 0);
        // Back, and jumps along the timeline in either direction.
        for (int k = 0; k < 20; ++k) {
            click("bbBack");
            QVERIFY(check("back"));
        }
        std::mt19937 pick(7);
        for (int k = 0; k < 40; ++k) {
            timeline()->setValue(1 + int(pick() % unsigned(player()->Steps())));
            QVERIFY(check("jump"));
        }
    }

    // A program's window grows: resized as a maximised window on 1920 x 1080 is, the screen
    // shows 80 columns beside the input box and the listing whole lines of 70 characters; a
    // condition's answer never lies over its text; the bars between the parts move and are
    // remembered, as the window's size is; the sample's window comes back as it was.
    void theWindowGrowsForAProgram() {
        const QRect sampleGeometry = form_->geometry();
        QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
        const QString print = QStringLiteral("  writeln('Наибольший элемент a[', k, '] = ', a[k], "
                                             "', № ', k, '...');");
        const QString test = QStringLiteral("    if (a[i] > a[k]) and (a[i] <> 0) and (i > 1) "
                                            "and (k <= 10000) then");
        QCOMPARE(print.size(), 70);
        QCOMPARE(test.size(), 70);
        const QString source =
            QStringLiteral("program p;\nvar a: array[1..5] of integer; i, k: integer;\nbegin\n"
                           "  for i := 1 to 5 do\n    read(a[i]);\n  k := 1;\n"
                           "  for i := 1 to 5 do\n%1\n      k := i;\n%2\nend.\n")
                .arg(test, print);
        QVERIFY(form_->OpenProgram(write(QStringLiteral("long.pas"), source.toUtf8()), false));
        QVERIFY2(page()->Compiled(), qPrintable(page()->Message()));
        QVERIFY(form_->windowFlags() & Qt::WindowMaximizeButtonHint);
        QCOMPARE(form_->minimumSize(), QSize(987, 672));
        QVERIFY(form_->maximumWidth() > 1920);
        form_->resize(1920, 1050);
        QTRY_COMPARE(form_->size(), QSize(1920, 1050));
        page()->SetInput(QStringLiteral("3 9 4 1 7"));

        ProgramListing* listing = page()->listing();
        const QFontMetrics code(listing->font());
        const auto textEnd = [&](int line) {
            return listing->lineRect(line).left() - listing->horizontalScrollBar()->value() +
                   code.horizontalAdvance(listing->lineText(line));
        };
        for (int line : {8, 10}) {
            QVERIFY2(textEnd(line) <= listing->viewport()->width(),
                     qPrintable(QStringLiteral("line %1 ends at %2 of %3")
                                    .arg(line)
                                    .arg(textEnd(line))
                                    .arg(listing->viewport()->width())));
        }
        QVERIFY(page()->inputBox()->isVisible());
        const QFontMetrics screen(page()->screen()->font());
        const int columns =
            page()->screen()->viewport()->width() / screen.horizontalAdvance(QLatin1Char('0'));
        QVERIFY2(columns >= 80, qPrintable(QString::number(columns)));

        // Every condition's answer after its text, at the sample's size too.
        for (const QSize size : {QSize(1920, 1050), QSize(987, 672)}) {
            form_->resize(size);
            QTRY_COMPARE(form_->size(), size);
            click("bbStart");
            int answers = 0;
            while (player()->Step() > 0 && player()->Step() < player()->Steps()) {
                if (listing->answerLine() > 0) {
                    ++answers;
                    const int line = listing->answerLine();
                    QVERIFY2(listing->answerRect().left() >= textEnd(line),
                             qPrintable(QStringLiteral("step %1: %2 before %3, scrolled %4 of %5")
                                            .arg(player()->Step())
                                            .arg(listing->answerRect().left())
                                            .arg(textEnd(line))
                                            .arg(listing->horizontalScrollBar()->value())
                                            .arg(listing->horizontalScrollBar()->maximum())));
                    QVERIFY(listing->viewport()->rect().contains(listing->answerRect()));
                }
                click("bbNext");
            }
            QVERIFY(answers > 5);
            click("bbStop");
        }

        // The bar between the listing and the memory, dragged 120 pixels to the left.
        form_->resize(1600, 900);
        QTRY_COMPARE(form_->size(), QSize(1600, 900));
        SplitHandle* bar = page()->listingSplit();
        QVERIFY(bar->isVisible());
        const int before = listing->width();
        const QPoint grip = bar->rect().center();
        QTest::mousePress(bar, Qt::LeftButton, {}, grip);
        QTest::mouseMove(bar, grip - QPoint(120, 0));
        // Where the mouse now is over the bar, which followed it.
        QTest::mouseRelease(bar, Qt::LeftButton, {}, grip);
        QCOMPARE(listing->width(), before - 120);
        QVERIFY(bar->geometry().contains(listing->geometry().topRight() + QPoint(1, 10)));
        // The screen's bar, up by 50.
        SplitHandle* screenBar = page()->screenSplit();
        const int screenHeight = page()->screen()->height();
        QTest::mousePress(screenBar, Qt::LeftButton, {}, screenBar->rect().center());
        QTest::mouseMove(screenBar, screenBar->rect().center() - QPoint(0, 50));
        QTest::mouseRelease(screenBar, Qt::LeftButton, {}, screenBar->rect().center());
        // (within a pixel: where the mouse falls in the bar)
        QVERIFY2(qAbs(page()->screen()->height() - screenHeight - 50) <= 1,
                 qPrintable(QString::number(page()->screen()->height() - screenHeight)));
        const int screenNow = page()->screen()->height();

        // Back to the sample: its window as it was, at its place; the sample's bars are none.
        form_->OpenBuiltInSample();
        QCOMPARE(form_->geometry(), sampleGeometry);
        QCOMPARE(form_->minimumSize(), form_->maximumSize());
        QVERIFY(!(form_->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!bar->isVisible());
        QCOMPARE(get<QWidget>("ScrollBox1")->width(), 463);

        // A new window opens the program as the teacher left it.
        form_.reset();
        OpenWindow(4242);
        QVERIFY(form_->OpenProgram(files_->filePath(QStringLiteral("long.pas")), false));
        QTRY_COMPARE(form_->size(), QSize(1600, 900));
        QCOMPARE(page()->listing()->width(), before - 120);
        QCOMPARE(page()->screen()->height(), screenNow);
    }

    // A program's view has its own caption, key and screen panel, made as the sample's are: each
    // in the same place, looking the same pixel for pixel; the one found by its name is the one
    // shown, and back to the sample the sample's again.
    void programViewHasItsOwnCaptionKeyAndScreenPanel() {
        const char* names[] = {"Panel2", "Label3", "Label8", "Panel5", "MarkLegend"};
        QHash<QString, QWidget*> sample;
        for (const char* name : names) {
            sample.insert(QString::fromLatin1(name), get<QWidget>(name));
        }
        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + QStringLiteral("/average_marks.pas"),
                                   false));
        for (const char* name : names) {
            const QString n = QString::fromLatin1(name);
            const QList<QWidget*> all = form_->findChildren<QWidget*>(n);
            QCOMPARE(all.size(), 2);
            QWidget* own = get<QWidget>(name);
            QVERIFY2(own != sample[n] && own->isVisible() && !sample[n]->isVisible(), name);
            QCOMPARE(own->geometry(), sample[n]->geometry());
            QCOMPARE(own->font(), sample[n]->font());
            for (const QPalette::ColorRole role :
                 {QPalette::Window, QPalette::WindowText, QPalette::Base, QPalette::Text}) {
                QCOMPARE(own->palette().color(role), sample[n]->palette().color(role));
            }
            if (n.startsWith(QStringLiteral("Label")) || n == QStringLiteral("MarkLegend")) {
                QCOMPARE(own->grab().toImage(), sample[n]->grab().toImage());
            }
        }
        // The program's screen in the sample's colours.
        QCOMPARE(page()->screen()->palette().color(QPalette::Base),
                 get<QWidget>("mOut")->palette().color(QPalette::Base));
        QCOMPARE(page()->screen()->palette().color(QPalette::Text),
                 get<QWidget>("mOut")->palette().color(QPalette::Text));
        form_->OpenBuiltInSample();
        for (const char* name : names) {
            QCOMPARE(get<QWidget>(name), sample[QString::fromLatin1(name)]);
            QVERIFY(get<QWidget>(name)->isVisible());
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
        const auto bar = [&] {
            const QScrollBar* b = get<QScrollArea>("ScrollBox1")->verticalScrollBar();
            return QList<int>{b->value(), b->maximum(), b->pageStep(), b->height()};
        };
        const QList<int> barBefore = bar();
        QVERIFY(form_->OpenProgram(TForm1::ExamplesFolder() + QStringLiteral("/average_marks.pas"),
                                   false));
        // The key to the marks stays for a program, clear of its memory.
        auto* legend = get<QWidget>("MarkLegend");
        QVERIFY(legend->isVisible());
        QVERIFY(!legend->geometry().intersects(memory()->geometry()));
        click("bbStart");
        click("bbNext");
        // A program's window made larger: the sample's comes back at its one size all the same.
        form_->resize(1500, 950);
        QTRY_COMPARE(form_->size(), QSize(1500, 950));
        QVERIFY(form_->OpenProgram(write(QStringLiteral("bad.pas"), "program p;\nbegin\n  x\n"),
                                   false));
        QVERIFY(messageLine()->isVisible());
        form_->OpenBuiltInSample();
        for (auto it = before.cbegin(); it != before.cend(); ++it) {
            const QString name = it.key()->objectName();
            QVERIFY2(it.key()->geometry() == it->rect, qPrintable(name));
            QVERIFY2(it.key()->isVisibleTo(form_.get()) == it->visible, qPrintable(name));
        }
        QCOMPARE(bar(), barBefore);
    }

    // The examples by topic, each under a short name whole in the menu, its task in the
    // tooltip; the built-in sample first.
    void examplesMenu() {
        QMenu* menu = form_->examplesMenu();
        emit menu->aboutToShow();
        QList<QAction*> actions = menu->actions();
        QVERIFY(actions.size() > 2);
        QVERIFY(actions[0]->text().contains(QStringLiteral("встроенный пример")));
        QVERIFY(actions[0]->isChecked());
        QStringList listed, topics;
        QHash<QString, QString> topicOf;
        for (int k = 1; k < actions.size(); ++k) {
            QAction* a = actions[k];
            if (a->isSeparator()) {
                topics << a->text();
                continue;
            }
            const QString file = a->data().toString();
            listed << file;
            topicOf.insert(file, topics.last());
            QVERIFY2(!a->text().isEmpty() && a->text().size() <= 32 && !a->text().endsWith(u'…'),
                     qPrintable(a->text()));
            // The task its comment states, not the file's name, in the tooltip.
            QVERIFY2(a->toolTip().size() > a->text().size() && !a->toolTip().contains(".pas"),
                     qPrintable(a->toolTip()));
        }
        QCOMPARE(topics, (QStringList{"Массивы", "Процедуры и функции", "Строки", "Записи",
                                      "Файлы и входные данные"}));
        QStringList shipped = QDir(TForm1::ExamplesFolder())
                                  .entryList({QStringLiteral("*.pas")}, QDir::Files, QDir::Name);
        shipped.removeAll(QStringLiteral("rowswap_sample.pas"));
        listed.sort();
        QCOMPARE(listed, shipped);
        QCOMPARE(topicOf.value("bubble_sort.pas"), QStringLiteral("Массивы"));
        QCOMPARE(topicOf.value("factorial.pas"), QStringLiteral("Процедуры и функции"));
        QCOMPARE(topicOf.value("palindrome.pas"), QStringLiteral("Строки"));
        QCOMPARE(topicOf.value("pupils_records.pas"), QStringLiteral("Записи"));
        QCOMPARE(topicOf.value("eof_sum.pas"), QStringLiteral("Файлы и входные данные"));

        const auto entry = [&](const char* file) {
            for (QAction* a : menu->actions()) {
                if (a->data().toString() == QLatin1String(file)) {
                    return a;
                }
            }
            return static_cast<QAction*>(nullptr);
        };
        entry("max_index.pas")->trigger();
        QCOMPARE(form_->ProgramPath(),
                 QFileInfo(TForm1::ExamplesFolder() + QStringLiteral("/max_index.pas"))
                     .absoluteFilePath());
        emit menu->aboutToShow();
        QVERIFY(!menu->actions()[0]->isChecked());
        QVERIFY(entry("max_index.pas")->isChecked());
        menu->actions()[0]->trigger();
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
        const QString path = write(QStringLiteral("dropped.pas"), kFourSteps);
        get<QComboBox>("Pace")->setFocus();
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
        remoteReachesStep4("dropped");
    }

    // Ctrl+O asks for a file and opens the one chosen.
    void ctrlOOpens() {
        const QString path = write(QStringLiteral("chosen.pas"), kFourSteps);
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
        QStringList columns;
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
                // Its columns in Russian, whatever the machine's locale.
                if (QAbstractProxyModel* proxy = dialog->proxyModel()) {
                    auto* files = qobject_cast<QFileSystemModel*>(proxy->sourceModel());
                    QVERIFY(files);
                    const auto column = [&](int c) {
                        return proxy->mapFromSource(files->index(path, c)).data().toString();
                    };
                    columns = {column(1), column(2), column(3)};
                }
                // Typed into the name box, as the focus is there.
                auto* name = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                QVERIFY(name);
                name->setText(path);
                QTest::keyClick(name, Qt::Key_Return);
            }
        });
        answer.start();
        get<QComboBox>("Pace")->setFocus();
        QTest::keyClick(form_.get(), Qt::Key_O, Qt::ControlModifier);
        QCOMPARE(asked, QStringLiteral("Открыть программу на Паскале"));
        QCOMPARE(columns.size(), 3);
        QCOMPARE(columns[0], QStringLiteral("%1 Б").arg(QFileInfo(path).size()));
        QCOMPARE(columns[1], QStringLiteral("Программа на Паскале"));
        QVERIFY2(QRegularExpression(QStringLiteral("^\\d+ [а-я]+\\.? \\d{4}, \\d\\d:\\d\\d$"))
                     .match(columns[2])
                     .hasMatch(),
                 qPrintable(columns[2]));
        QVERIFY(form_->ProgramOpen());
        QCOMPARE(form_->ProgramPath(), QFileInfo(path).absoluteFilePath());
        // As a window manager gives the window back its activation after the dialog.
        form_->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(form_.get()));
        remoteReachesStep4("Ctrl+O");
    }
};

QTEST_MAIN(ProgramWindowTest)
#include "program_window_test.moc"
#include "vocabulary.h"
