// Every view paints the picture of a step and nothing else: for every step of every example and
// of the built-in sample, what the window shows (the listing, the memory, the calls, the message
// line, the screen and what the screen reader is told) is exactly the picture made of that step
// afresh, whichever way the window came to it (one step on, a jump back).
#include "appearance.h"
#include "call_stack_view.h"
#include "memory_view.h"
#include "player.h"
#include "program_listing.h"
#include "program_page.h"
#include "program_picture.h"
#include "sample_picture.h"
#include "step_text.h"
#include "window_fixture.h"

#include <QDir>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

QString Text(const std::string& s) {
    return QString::fromStdString(s);
}

// A mark other than Written or Read falls through to Idle, so a new ValueMark would be compared as
// Idle until it gets a case here.
MemoryView::Mark ViewMark(rowswap::ValueMark mark) {
    return mark == rowswap::ValueMark::Written ? MemoryView::Mark::Written
           : mark == rowswap::ValueMark::Read  ? MemoryView::Mark::Read
                                               : MemoryView::Mark::Idle;
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so each example and the sample get a
// window of their own. The test walks that window through its own buttons; the two compare helpers
// only read it.
class StepPictureTest : public QObject, public WindowFixture {
    Q_OBJECT

    QTemporaryDir settings_;

    ProgramPage* page() { return form_->programPage(); }
    QString spoken() { return get<QWidget>("StepAnnouncement")->accessibleName(); }

    // The program's page at step k (from 0) against that step's picture made from nothing.
    void comparePage(std::size_t k) {
        // CurrentTrace() is dereferenced unchecked, so a run must have been started before this is
        // called.
        const rowswap::pascal::Trace& trace = *form_->player()->CurrentTrace();
        const rowswap::pascal::Program& program = page()->program();
        // The pictures are built anew for each comparison, so nothing is carried over from earlier
        // steps. That is why the picture must come with wholeMemory set: otherwise the loop over
        // p.values would check only some of the cells.
        rowswap::ProgramPictures fresh(program);
        const rowswap::StepPicture& p = fresh.Picture(trace, k);
        QVERIFY(p.wholeMemory);
        const QString at = QStringLiteral("step %1").arg(k + 1);
        ProgramListing* listing = page()->listing();
        QCOMPARE(listing->currentLine(), p.line);
        QCOMPARE(listing->answerText(), Text(p.answer));
        QCOMPARE(listing->answerLine(), p.answer.empty() ? 0 : p.line);
        QCOMPARE(listing->errorLine(), p.errorLine);
        QCOMPARE(page()->Message(), Text(p.message));
        MemoryView* memory = page()->memory();
        QCOMPARE(std::size_t(memory->cellCount()), p.values.size());
        for (const rowswap::StepPicture::Value& v : p.values) {
            const int c = int(v.index);
            // Cells are looked up by v.index, so the order of p.values does not matter. An empty
            // v.full means that the short text is already the whole text, and the cell must then
            // give that text for both.
            QVERIFY2(memory->cellText(c) == Text(v.text) &&
                         memory->cellFullText(c) == Text(v.full.empty() ? v.text : v.full) &&
                         memory->cellMark(c) == ViewMark(v.mark),
                     qPrintable(at + QStringLiteral(", cell %1: %2 against %3")
                                         .arg(c)
                                         .arg(memory->cellText(c), Text(v.text))));
        }
        const QList<CallStackView::Frame>& frames = page()->calls()->frames();
        QCOMPARE(std::size_t(frames.size()), p.calls.size());
        for (std::size_t f = 0; f < p.calls.size(); ++f) {
            const CallStackView::Frame& shown = frames[qsizetype(f)];
            QCOMPARE(shown.title, Text(p.calls[f].title));
            // The sizes are compared before anything is indexed. A failed QCOMPARE returns from
            // this function, so the loop below cannot run past the shorter list.
            QCOMPARE(std::size_t(shown.entries.size()), p.calls[f].entries.size());
            for (std::size_t e = 0; e < p.calls[f].entries.size(); ++e) {
                const auto& want = p.calls[f].entries[e];
                QCOMPARE(shown.entries[qsizetype(e)].name, Text(want.name));
                QCOMPARE(shown.entries[qsizetype(e)].value, Text(want.value));
                QCOMPARE(shown.entries[qsizetype(e)].mark, want.mark);
            }
        }
        if (!program.routines.empty()) {
            QCOMPARE(page()->calls()->note(), Text(p.callsNote));
        }
        QCOMPARE(spoken(), Text(p.sentence));
        // The trace table's tab and the screen reader say the step in the same words.
        QCOMPARE(Text(rowswap::StepSentence(program, trace, k)) +
                     (p.waiting ? QStringLiteral(" Программа ждёт ввода.") : QString()),
                 Text(p.sentence));
    }

    // The sample's form at the step shown against the picture of its recorded frame.
    void compareSample(const rowswap::SampleFrame& frame, bool said) {
        const rowswap::StepPicture p = rowswap::PictureOf(frame);
        const QList<TextLabel*> labels = codeLabels();
        QCOMPARE(std::size_t(labels.size()), p.lines.size());
        // Labels count from 0 and p.line from 1, so the label at k is the current line when p.line
        // is k + 1. A p.line of 0 highlights none.
        for (qsizetype k = 0; k < labels.size(); ++k) {
            QCOMPARE(labels[k]->background(), Shown(rowswap::LineBackground(p.line == k + 1)));
            QCOMPARE(labels[k]->textColor(), Shown(rowswap::LineText(p.lines[std::size_t(k)])));
        }
        const auto& names = rowswap::SampleValueNames();
        for (const rowswap::StepPicture::Value& v : p.values) {
            // Indexes 0 to 2 are the scalars z_i, z_j and z_k. From 3 on they are matrix cells,
            // five to a row: 3 gives za11, 8 gives za21, and 12 gives za25, since (12 - 3) / 5 + 1
            // = 2 and (12 - 3) % 5 + 1 = 5.
            const QString object = v.index < 3
                                       ? QStringLiteral("z_%1").arg(QLatin1Char("ijk"[v.index]))
                                       : QStringLiteral("za%1%2")
                                             .arg((v.index - 3) / 5 + 1)
                                             .arg((v.index - 3) % 5 + 1);
            Panel* panel = form_->findChild<Panel*>(object);
            QVERIFY2(panel, qPrintable(object));
            QCOMPARE(Text(v.who), Text(names[v.index]));
            QCOMPARE(panel->caption(), Text(v.text));
            QCOMPARE(panel->background(), Shown(rowswap::MarkBackground(v.mark)));
            QCOMPARE(panel->accessibleName(), Text(rowswap::ValueName(v.who, v.text, v.mark)));
        }
        QStringList screen;
        for (const std::string& line : p.screen) {
            screen << Text(line);
        }
        QCOMPARE(get<QPlainTextEdit>("mOut")->toPlainText(), screen.join(u'\n'));
        if (said) {
            QCOMPARE(spoken(), Text(p.sentence));
        }
    }

private slots:
    void initTestCase() {
        // The settings are sent to a temporary folder before the first window opens, so the test
        // neither reads nor changes the settings of whoever runs it.
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        ChooseStyle();
    }
    void init() {
        // What an earlier row's window may have stored is cleared, so each window opens from the
        // same state.
        QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap")).clear();
        OpenWindow(777);
    }
    void cleanup() { form_.reset(); }

    void everyStepIsItsPicture_data() {
        QTest::addColumn<QString>("path"); // empty: the built-in sample
        QTest::newRow("the built-in sample") << QString();
        const QString folder = TForm1::ExamplesFolder();
        QVERIFY(!folder.isEmpty());
        for (const QString& name : QDir(folder).entryList({QStringLiteral("*.pas")}, QDir::Files)) {
            QTest::newRow(qPrintable(name)) << QDir(folder).filePath(name);
        }
    }
    void everyStepIsItsPicture() {
        QFETCH(QString, path);
        if (path.isEmpty()) {
            const rowswap::SampleRun& run = form_->sampleRun();
            compareSample(run.Idle(), false);
            form_->bbStartClick();
            // Step() gives 0 once the sample has gone past its last step, which ends the loop with
            // the window in its ended state. Comparing Step() with the loop's own count catches a
            // skipped step, and also stops the loop if Next does not move.
            for (int step = 1; form_->sampleControl().Step() != 0; ++step) {
                QCOMPARE(form_->sampleControl().Step(), step);
                compareSample(run.Frame(step), true);
                form_->bbNextClick();
            }
            compareSample(run.Ended(), true);
            // Looking back after the end shows each step as it was, and says it again.
            const int last = run.Steps();
            form_->bbBackClick();
            compareSample(run.Frame(last), true);
            form_->bbBackClick();
            compareSample(run.Frame(last - 1), true);
            // After a direct jump only the form is compared. What is spoken is left out, as it is
            // for the idle form.
            form_->sampleControl().JumpTo(5);
            compareSample(run.Frame(5), false);
            return;
        }
        QVERIFY(form_->OpenProgram(path, false));
        QVERIFY(page()->Compiled());
        form_->bbStartClick();
        rowswap::Player* player = form_->player();
        const std::size_t steps = player->CurrentTrace()->StepCount();
        // The later steps - 1 is unsigned and would wrap round for an empty trace.
        QVERIFY(steps > 0);
        // One step on at a time, as a class goes; then jumps, which restore the whole memory.
        for (std::size_t k = 0; k < steps; ++k) {
            QCOMPARE(player->Step(), int(k) + 1);
            comparePage(k);
            // A failed check in comparePage returns from that helper only, so the failure has to
            // be asked for here. Without this, one wrong step would be followed by failures for
            // the rest of the run.
            if (QTest::currentTestFailed()) {
                return;
            }
            if (k + 1 < steps) {
                form_->bbNextClick();
            }
        }
        // With 9 steps this visits k = 4, 0 and 8, that is steps 5, 1 and 9: back from the end,
        // back again, then forward over the whole run. With a single step all three are the same.
        for (std::size_t k : {steps / 2, std::size_t(0), steps - 1}) {
            player->JumpTo(int(k) + 1);
            comparePage(k);
        }
    }
};

QTEST_MAIN(StepPictureTest)
#include "step_picture_test.moc"
