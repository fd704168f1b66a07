// A program that reads input.txt and writes output.txt, walked in the real window on the
// offscreen platform: a pane for each file beside the screen, the place the next read starts at
// every step, Back showing each file as it was, the written file saved by the user and never by
// the run.
#include "file_panes.h"
#include "memory_view.h"
#include "player.h"
#include "program_page.h"
#include "window_fixture.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTextBlock>

namespace {

constexpr const char* kProgram = "program Sum;\n"                   // 1
                                 "var f, g: text;\n"                // 2
                                 "    a, b: integer;\n"             // 3
                                 "begin\n"                          // 4
                                 "  assign(f, 'input.txt');\n"      // 5: step 1
                                 "  reset(f);\n"                    // 6: step 2
                                 "  read(f, a);\n"                  // 7: step 3
                                 "  readln(f, b);\n"                // 8: step 4
                                 "  assign(g, 'output.txt');\n"     // 9: step 5
                                 "  rewrite(g);\n"                  // 10: step 6
                                 "  writeln(g, 'Сумма ', a + b);\n" // 11: step 7
                                 "  close(g);\n"                    // 12: step 8
                                 "  read(f, a);\n"                  // 13: step 9
                                 "  close(f);\n"                    // 14: step 10
                                 "end.\n";

// input.txt in Windows-1251, as a Russian Windows editor saves it: «3 4 да», «10».
const QByteArray kInput = QByteArray("3 4 \xE4\xE0\r\n10\r\n");

} // namespace

class FilePanesWindowTest : public QObject, public WindowFixture {
    Q_OBJECT

    QTemporaryDir settings_;
    QTemporaryDir folder_;

    ProgramPage* page() { return form_->programPage(); }
    FilePanes* panes() { return page()->files(); }
    rowswap::Player* player() { return form_->player(); }

    // Steps on by Next, or back by Back, until the run shows step k.
    void showStep(int k) {
        if (player()->Step() == 0) {
            click("bbStart");
        }
        for (int guard = 0; guard < 100 && player()->Step() < k; ++guard) {
            form_->bbNextClick();
        }
        for (int guard = 0; guard < 100 && player()->Step() > k; ++guard) {
            form_->bbBackClick();
        }
        QCOMPARE(player()->Step(), k);
    }
    QString caption(const char* name) {
        QLabel* c = panes()->Caption(QString::fromUtf8(name));
        return c ? c->text() : QString();
    }
    QString text(const char* name) {
        QPlainTextEdit* t = panes()->Text(QString::fromUtf8(name));
        return t ? t->toPlainText() : QStringLiteral("<no pane>");
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
    }
    void init() {
        QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap")).clear();
        OpenWindow(7);
    }
    void cleanup() { form_.reset(); }

    void readAndWrittenFilesStepByStep() {
        QDir dir(folder_.path());
        QFile program(dir.filePath(QStringLiteral("sum.pas")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write(kProgram);
        program.close();
        QFile input(dir.filePath(QStringLiteral("input.txt")));
        QVERIFY(input.open(QIODevice::WriteOnly));
        input.write(kInput);
        input.close();

        QVERIFY(form_->OpenProgram(program.fileName(), false));
        QVERIFY(page()->Compiled());
        // It reads only its files: no box for input data.
        QVERIFY(!page()->inputBox()->isVisible());
        QVERIFY(!panes()->isVisible());

        // assign names the file: nothing is open yet, the memory says so.
        showStep(1);
        QVERIFY(panes()->isVisible());
        QCOMPARE(panes()->Names(), QStringList());
        QCOMPARE(page()->memory()->cellText(0), QStringLiteral("input.txt: закрыт"));
        // reset: the file's text, nothing read, the next read at its start.
        showStep(2);
        QCOMPARE(panes()->Names(), QStringList{QStringLiteral("input.txt")});
        QCOMPARE(text("input.txt"), QStringLiteral("3 4 да\n10\n"));
        QCOMPARE(panes()->ReadPosition(QStringLiteral("input.txt")), 0);
        QCOMPARE(caption("input.txt"), QStringLiteral("input.txt\nчтение, строка 1"));
        QCOMPARE(page()->memory()->cellText(0), QStringLiteral("input.txt: чтение, строка 1"));
        // read takes one number and stops right after it; readln takes the rest of the line.
        showStep(3);
        QCOMPARE(panes()->ReadPosition(QStringLiteral("input.txt")), 1);
        QCOMPARE(panes()->Text(QStringLiteral("input.txt"))->textCursor().position(), 1);
        showStep(4);
        QCOMPARE(panes()->ReadPosition(QStringLiteral("input.txt")), 7);
        QCOMPARE(caption("input.txt"), QStringLiteral("input.txt\nчтение, строка 2"));
        QCOMPARE(page()->memory()->cellText(0), QStringLiteral("input.txt: чтение, строка 2"));
        // rewrite: a second pane, empty; writeln fills it; close keeps it.
        showStep(6);
        QCOMPARE(panes()->Names(),
                 (QStringList{QStringLiteral("input.txt"), QStringLiteral("output.txt")}));
        QCOMPARE(text("output.txt"), QString());
        QCOMPARE(caption("output.txt"), QStringLiteral("output.txt\nзапись"));
        showStep(7);
        QCOMPARE(text("output.txt"), QStringLiteral("Сумма 7\n"));
        showStep(8);
        QCOMPARE(caption("output.txt"), QStringLiteral("output.txt\nзаписан, закрыт"));
        QCOMPARE(page()->memory()->cellText(1), QStringLiteral("output.txt: закрыт"));
        // read leaves the line end to the next read: the caption says so.
        showStep(9);
        QCOMPARE(panes()->ReadPosition(QStringLiteral("input.txt")), 9);
        QCOMPARE(caption("input.txt"),
                 QStringLiteral("input.txt\nчтение, строка 2, перед концом строки"));
        showStep(10);
        QCOMPARE(caption("input.txt"), QStringLiteral("input.txt\nпрочитан, закрыт"));

        // Back: each file as it was at the step shown.
        showStep(7);
        QCOMPARE(text("output.txt"), QStringLiteral("Сумма 7\n"));
        QCOMPARE(caption("output.txt"), QStringLiteral("output.txt\nзапись"));
        showStep(6);
        QCOMPARE(text("output.txt"), QString());
        showStep(3);
        QCOMPARE(panes()->Names(), QStringList{QStringLiteral("input.txt")});
        QCOMPARE(panes()->ReadPosition(QStringLiteral("input.txt")), 1);
        QCOMPARE(page()->memory()->cellText(0), QStringLiteral("input.txt: чтение, строка 1"));
        // And on again, the written text grows back.
        showStep(7);
        QCOMPARE(text("output.txt"), QStringLiteral("Сумма 7\n"));

        // The run never wrote to the disk; the user saves the file where they choose, as the
        // step shown has it, in UTF-8 as the screen's text.
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("output.txt"))));
        const QString saved = dir.filePath(QStringLiteral("saved.txt"));
        QString asked;
        panes()->askSavePath = [&](const QString& name) {
            asked = name;
            return saved;
        };
        QPushButton* save = panes()->SaveButton(QStringLiteral("output.txt"));
        QVERIFY(save);
        QVERIFY(!panes()->SaveButton(QStringLiteral("input.txt")));
        QTest::mouseClick(save, Qt::LeftButton);
        QCOMPARE(asked, QStringLiteral("output.txt"));
        QFile result(saved);
        QVERIFY(result.open(QIODevice::ReadOnly));
        QCOMPARE(result.readAll(), QStringLiteral("Сумма 7\n").toUtf8());
        QVERIFY(panes()->lastSaveError.isEmpty());
        // A folder that is not there: said, nothing written.
        panes()->askSavePath = [&](const QString&) {
            return dir.filePath(QStringLiteral("no/such/folder/x.txt"));
        };
        QTest::mouseClick(save, Qt::LeftButton);
        QVERIFY(!panes()->lastSaveError.isEmpty());

        // Stop: the files stay to be looked at, as the memory does; another program clears them.
        click("bbStop");
        QCOMPARE(player()->Step(), 0);
        QVERIFY(panes()->isVisible());
        QCOMPARE(text("output.txt"), QStringLiteral("Сумма 7\n"));
        QFile other(dir.filePath(QStringLiteral("other.pas")));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("begin\n  writeln(1);\nend.\n");
        other.close();
        QVERIFY(form_->OpenProgram(other.fileName(), false));
        QVERIFY(!panes()->isVisible());
    }

    // The input data box shows the same read place: greyed up to it, the cursor on it.
    void inputBoxShowsTheReadPlace() {
        QDir dir(folder_.path());
        QFile program(dir.filePath(QStringLiteral("reads.pas")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("var a, b, c: integer;\nbegin\n  read(a);\n  readln(b);\n  read(c);\n"
                      "  writeln(a + b + c);\nend.\n");
        program.close();
        QVERIFY(form_->OpenProgram(program.fileName(), false));
        QVERIFY(page()->inputBox()->isVisible());
        page()->SetInput(QStringLiteral("3 4 x\n5\n"));
        const auto place = [this] {
            const auto marks = page()->inputBox()->extraSelections();
            return marks.isEmpty() ? -1 : marks.first().cursor.selectionEnd();
        };
        // read stops after its number, readln after the line's end, Back goes back with it.
        const QList<int> places = {1, 6, 7, 7};
        for (int k = 1; k <= 4; ++k) {
            showStep(k);
            QCOMPARE(place(), places[k - 1]);
            QCOMPARE(page()->inputBox()->textCursor().position(), places[k - 1]);
        }
        showStep(1);
        QCOMPARE(place(), 1);
        // Once the run is over the data can be edited again, unmarked.
        showStep(4);
        form_->bbNextClick();
        QVERIFY(!page()->inputBox()->isReadOnly());
        QCOMPARE(place(), -1);
    }

    // A typed file's pane lists its records with the place of the next read or write marked;
    // Back shows a record as it was before seek and write put another over it. The run writes
    // nothing to the disk.
    void typedFileListsItsRecords() {
        QDir dir(folder_.path());
        QFile program(dir.filePath(QStringLiteral("typed.pas")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("var f: file of integer;\n" // 1
                      "    x: integer;\n"         // 2
                      "begin\n"                   // 3
                      "  assign(f, 'n.dat');\n"   // 4: step 1
                      "  rewrite(f);\n"           // 5: step 2
                      "  write(f, 5, 7);\n"       // 6: step 3
                      "  seek(f, 0);\n"           // 7: step 4
                      "  write(f, 9);\n"          // 8: step 5
                      "  read(f, x);\n"           // 9: step 6
                      "  close(f);\n"             // 10: step 7
                      "end.\n");
        program.close();
        QVERIFY(form_->OpenProgram(program.fileName(), false));
        const QString written = QStringLiteral("  запись 0: 5\n  запись 1: 7\n▶ конец файла");
        showStep(3);
        QCOMPARE(text("n.dat"), written);
        QCOMPARE(caption("n.dat"), QStringLiteral("n.dat\nзапись 2 из 2"));
        QCOMPARE(page()->memory()->cellText(0), QStringLiteral("n.dat: запись 2 из 2"));
        showStep(4);
        QCOMPARE(text("n.dat"), QStringLiteral("▶ запись 0: 5\n  запись 1: 7"));
        showStep(5);
        QCOMPARE(text("n.dat"), QStringLiteral("  запись 0: 9\n▶ запись 1: 7"));
        showStep(6);
        QCOMPARE(text("n.dat"), QStringLiteral("  запись 0: 9\n  запись 1: 7\n▶ конец файла"));
        showStep(3);
        QCOMPARE(text("n.dat"), written);
        showStep(7);
        QCOMPARE(text("n.dat"), QStringLiteral("  запись 0: 9\n  запись 1: 7"));
        QCOMPARE(caption("n.dat"), QStringLiteral("n.dat\nзакрыт"));
        QVERIFY(panes()->SaveButton(QStringLiteral("n.dat")));
        QVERIFY(!dir.exists(QStringLiteral("n.dat")));
    }

    // A file that is not beside the program: the run stops at reset with Free Pascal's error.
    void missingFileStopsTheRun() {
        QDir dir(folder_.path());
        QFile program(dir.filePath(QStringLiteral("missing.pas")));
        QVERIFY(program.open(QIODevice::WriteOnly));
        program.write("var f: text;\nbegin\n  assign(f, 'nothere.txt');\n  reset(f);\nend.\n");
        program.close();
        QVERIFY(form_->OpenProgram(program.fileName(), false));
        showStep(2);
        auto* message = form_->findChild<QLabel*>(QStringLiteral("ProgramMessage"));
        QVERIFY(message);
        QVERIFY2(message->text().contains(QStringLiteral("«nothere.txt» не найден")),
                 qPrintable(message->text()));
    }
};

QTEST_MAIN(FilePanesWindowTest)
#include "file_panes_window_test.moc"
