// The trace table's tab in the real window on the offscreen platform: the rows against the
// recorded run as the step goes on, a row clicked against the timeline, Back and the keys, the
// exports, and the sample's window, which has no such tab until the teacher asks for it.
#include "announcer.h"
#include "appearance.h"
#include "call_stack_view.h"
#include "demonstration.h"
#include "listing.h"
#include "mark_words.h"
#include "memory_view.h"
#include "page_control.h"
#include "panel.h"
#include "player.h"
#include "program_page.h"
#include "source.h"
#include "table_print.h"
#include "trace_table.h"
#include "trace_table_model.h"
#include "trace_table_page.h"
#include "window_fixture.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QImage>
#include <QItemSelectionModel>
#include <QLabel>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProcess>
#include <QScrollBar>
#include <QSettings>
#include <QSlider>
#include <QStandardPaths>
#include <QStyle>
#include <QTabBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <cerrno>
#include <cstring>
#include <set>
#include <sstream>
#include <unistd.h>

using namespace rowswap::pascal;

class TraceTableWindowTest : public QObject, public WindowFixture {
    Q_OBJECT

    QTemporaryDir settings_;

    TraceTablePage* table() { return form_->traceTablePage(); }
    TraceTableModel* model() { return table()->model(); }
    QSlider* timeline() { return get<QSlider>("Timeline"); }
    QTabBar* tabs() { return get<QTabBar>("PageControl1_tabs"); }
    void open(const char* name) {
        QVERIFY(form_->OpenProgram(
            TForm1::ExamplesFolder() + QLatin1Char('/') + QString::fromLatin1(name), false));
    }
    // Every row so far equals the table made from the recording, cell by cell, and its marks
    // are the step's writes and reads.
    void compareRows() {
        const Trace& trace = *form_->player()->CurrentTrace();
        const Program& program = *model()->program();
        const TraceTable columns(program, trace);
        QCOMPARE(model()->columnCount(), int(columns.ColumnCount()) + 5);
        std::vector<std::string> header = TableHeader(program, columns);
        // The view shows a condition's answer after the statement, the CSV in a column; the
        // view has the loops' passes there.
        if (columns.HasConditions()) {
            QCOMPARE(header[3], std::string("Условие"));
            header.erase(header.begin() + 3);
        }
        header.insert(header.begin() + 3, "Проход");
        const LoopPasses passes(program, trace);
        for (int c = 0; c < model()->columnCount(); ++c) {
            QCOMPARE(model()->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString(),
                     QString::fromStdString(header[static_cast<std::size_t>(c)]));
        }
        for (int r = 0; r < model()->rowCount(); ++r) {
            const TableRow row = MakeTableRow(program, trace, columns, std::size_t(r));
            QStringList expected{QString::fromStdString(row.step), QString::fromStdString(row.line),
                                 QString::fromStdString(row.statement),
                                 QString::fromStdString(passes.Text(program, trace, r))};
            for (const std::string& v : row.values) {
                expected << QString::fromStdString(v);
            }
            expected << QString::fromStdString(row.printed);
            QStringList shown;
            for (int c = 0; c < model()->columnCount(); ++c) {
                shown << model()->CellText(r, c);
            }
            QCOMPARE(shown, expected);
            QCOMPARE(model()->ConditionText(r), QString::fromStdString(row.condition));
            // The view also shows the values a step reads, in their colour (of the globals).
            for (const Access& a : trace.Reads(std::size_t(r))) {
                if (columns.ColumnOf(a.cell) < 0) {
                    continue;
                }
                const QModelIndex i = model()->index(r, TraceTableModel::kFirstValueColumn +
                                                            columns.ColumnOf(a.cell));
                if (i.data(TraceTableModel::kMarkRole).toInt() == int(ValueMark::Read)) {
                    QCOMPARE(i.data().toString(),
                             QString::fromStdString(columns.ValueText(
                                 program, std::size_t(columns.ColumnOf(a.cell)), a.value)));
                }
            }
            for (const Access& a : trace.Reads(std::size_t(r))) {
                if (columns.ColumnOf(a.cell) < 0) {
                    continue;
                }
                const QModelIndex i = model()->index(r, TraceTableModel::kFirstValueColumn +
                                                            columns.ColumnOf(a.cell));
                const bool alsoWritten = std::any_of(
                    trace.Writes(std::size_t(r)).begin(), trace.Writes(std::size_t(r)).end(),
                    [&](const Access& w) { return w.cell == a.cell; });
                QCOMPARE(i.data(TraceTableModel::kMarkRole).toInt(),
                         int(alsoWritten ? ValueMark::Written : ValueMark::Read));
                QCOMPARE(i.data(Qt::BackgroundRole).value<QBrush>().color(),
                         MarkColour(alsoWritten ? ValueMark::Written : ValueMark::Read));
            }
            for (std::size_t w = 0; w < trace.Writes(std::size_t(r)).size(); ++w) {
                const int column = columns.ColumnOfWrite(trace, std::size_t(r), w);
                if (column < 0) {
                    continue; // a var parameter's own cell
                }
                const QModelIndex i =
                    model()->index(r, TraceTableModel::kFirstValueColumn + column);
                QCOMPARE(i.data(Qt::BackgroundRole).value<QBrush>().color(),
                         MarkColour(ValueMark::Written));
            }
        }
    }
    // The step the window shows, as the player, the timeline and the table say it.
    void compareStep(int step) {
        QCOMPARE(form_->player()->Step(), step);
        QCOMPARE(timeline()->value(), step);
        QVERIFY(model()->Current().has_value());
        QCOMPARE(int(*model()->Current()) + 1, step);
        const QRect row = table()->view()->visualRect(
            model()->index(model()->RowOfStep(std::size_t(step - 1)), 0));
        // In view up and down; sideways the step's column stays in view whatever the scroll.
        const QRect shown = table()->view()->viewport()->rect();
        QVERIFY(shown.top() <= row.top() && row.bottom() <= shown.bottom());
    }
    void clickRow(int step) {
        QTableView* view = table()->view();
        const QModelIndex i = model()->index(step - 1, TraceTableModel::kLineColumn);
        view->scrollTo(i);
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(i).center());
    }

private slots:
    void initTestCase() {
        QStandardPaths::setTestModeEnabled(true);
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings_.path());
        ChooseStyle();
    }
    void init() {
        QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap")).clear();
        OpenWindow(4242);
    }
    void cleanup() { form_.reset(); }

    // Behind its tab, the table is shown the run only when it comes in front: then it is as it
    // would be had it followed the run all along (rows, current row, column widths, scroll),
    // within the steps held back and past them, at the end of the run too. (Past them it follows
    // the run behind its tab, whose rows scroll a little otherwise than in front.)
    void tableBehindCatchesUp_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("nexts");
        QTest::addColumn<int>("backs");
        QTest::addColumn<bool>("stop");
        QTest::newRow("just started") << "transpose.pas" << 0 << 0 << false;
        QTest::newRow("a few steps, one back") << "transpose.pas" << 12 << 1 << false;
        QTest::newRow("past the steps held") << "pupils_records.pas" << 90 << 3 << false;
        QTest::newRow("stopped") << "function_table.pas" << 20 << 0 << true;
    }
    void tableBehindCatchesUp() {
        QFETCH(QString, name);
        QFETCH(int, nexts);
        QFETCH(int, backs);
        QFETCH(bool, stop);
        const auto shown = [&](bool inFront) {
            form_.reset();
            OpenWindow(4242);
            open(qPrintable(name));
            PageControl* pages = get<PageControl>("PageControl1");
            pages->setCurrentIndex(inFront ? 2 : 0);
            click("bbStart");
            for (int k = 0; k < nexts; ++k) {
                form_->bbNextClick();
            }
            for (int k = 0; k < backs; ++k) {
                form_->bbBackClick();
            }
            if (stop) {
                form_->bbStopClick();
            }
            pages->setCurrentIndex(2);
            QTableView* view = table()->view();
            QStringList out{QString::number(model()->rowCount()),
                            model()->Current() ? QString::number(*model()->Current()) : "-",
                            get<QLabel>("traceTableCaption")->text(),
                            QString::number(view->verticalScrollBar()->value()),
                            QString::number(view->horizontalScrollBar()->value())};
            for (int c = 0; c < model()->columnCount(); ++c) {
                out << QString::number(view->columnWidth(c));
            }
            return out;
        };
        QStringList followed = shown(true);
        QStringList caughtUp = shown(false);
        if (nexts >= 64) {
            followed.removeAt(3);
            caughtUp.removeAt(3);
        }
        QCOMPARE(caughtUp, followed);
    }

    void rowsFollowTheRun_data() {
        QTest::addColumn<QString>("name");
        for (const char* name :
             {"average_marks.pas", "bubble_sort.pas", "transpose.pas", "pupils_records.pas"}) {
            QTest::newRow(name) << QString::fromLatin1(name);
        }
    }
    void rowsFollowTheRun() {
        QFETCH(QString, name);
        open(qPrintable(name));
        PageControl* pages = get<PageControl>("PageControl1");
        pages->setCurrentIndex(2);
        QCOMPARE(model()->rowCount(), 0);
        click("bbStart");
        const int steps = form_->player()->Steps();
        for (int step = 1; step <= std::min(steps, 60); ++step) {
            if (step > 1) {
                form_->bbNextClick();
            }
            QCOMPARE(model()->rowCount(), step);
            compareStep(step);
        }
        compareRows();
        // Back keeps the rows seen, greys those past the current one.
        form_->bbBackClick();
        compareStep(std::min(steps, 60) - 1);
        QCOMPARE(model()->rowCount(), std::min(steps, 60));
        const QModelIndex later = model()->index(model()->rowCount() - 1, 0);
        QVERIFY(later.data(Qt::ForegroundRole).isValid());
        // To the end by the keys the table leaves to the run: End on the table is the table's.
        QTest::keyClick(form_.get(), Qt::Key_F8);
        timeline()->setValue(steps);
        QCOMPARE(model()->rowCount(), steps);
        compareRows();
    }

    // The variables of procedures and functions: a column each, under the routine's name as an
    // array's cells are under the array's; a var parameter's writes in its argument's column.
    void routinesUnderTheirNames() {
        struct Case {
            const char* file;
            QStringList header;   // the value columns
            QStringList groups;   // the upper tier over each of them
            QString column, text; // a column and the values it shows, joined by spaces
        };
        const Case cases[] = {
            {"gcd.pas",
             {"a", "b", "d", "Gcd.x", "Gcd.y", "Gcd.Gcd", "Gcd.r"},
             {"", "", "", "Gcd", "Gcd", "Gcd", "Gcd"},
             "Gcd.r",
             "12 0 2 1 0"},
            {"swap_procedure.pas", {"a", "b", "c", "Swap.t"}, {"", "", "", "Swap"}, "b", "4 9 6"},
        };
        for (const Case& c : cases) {
            open(c.file);
            click("bbStart");
            const Trace& trace = *form_->player()->CurrentTrace();
            while (std::size_t(form_->player()->Step()) < trace.StepCount()) {
                form_->bbNextClick();
            }
            get<PageControl>("PageControl1")->setCurrentIndex(2);
            QStringList header, groups;
            int shown = -1;
            for (int k = TraceTableModel::kFirstValueColumn; k + 1 < model()->columnCount(); ++k) {
                header << model()->headerData(k, Qt::Horizontal, Qt::AccessibleTextRole).toString();
                groups << model()
                              ->headerData(k, Qt::Horizontal, TraceTableModel::kGroupRole)
                              .toString();
                if (header.last() == c.column) {
                    shown = k;
                }
            }
            QCOMPARE(header, c.header);
            QCOMPARE(groups, c.groups);
            // The routine's group spans its columns, up to the last before «Вывод».
            const int first =
                TraceTableModel::kFirstValueColumn + int(groups.indexOf(groups.last()));
            const int last = model()->columnCount() - 2;
            QCOMPARE(
                model()->headerData(last, Qt::Horizontal, TraceTableModel::kGroupFirstRole).toInt(),
                first);
            QCOMPARE(
                model()->headerData(first, Qt::Horizontal, TraceTableModel::kGroupLastRole).toInt(),
                last);
            QVERIFY(shown >= 0);
            QStringList values; // written, not read (in brackets)
            for (int r = 0; r < model()->rowCount(); ++r) {
                if (!model()->CellText(r, shown).isEmpty() &&
                    !model()->CellText(r, shown).startsWith(QLatin1Char('['))) {
                    values << model()->CellText(r, shown);
                }
            }
            QCOMPARE(values.join(QLatin1Char(' ')), c.text);
            compareRows();
        }
        // A routine's variables read by a step show in the read colour, as the globals do: the
        // first pass of Euclid's loop reads x = 84 and y = 36.
        open("gcd.pas");
        click("bbStart");
        const Trace& trace = *form_->player()->CurrentTrace();
        while (std::size_t(form_->player()->Step()) < trace.StepCount()) {
            form_->bbNextClick();
        }
        int row = 0;
        while (model()->CellText(row, TraceTableModel::kStatementColumn) != "r := x mod y") {
            ++row;
            QVERIFY(row < model()->rowCount());
        }
        for (const auto& [name, value] : {std::pair{"Gcd.x", "84"}, std::pair{"Gcd.y", "36"}}) {
            int column = TraceTableModel::kFirstValueColumn;
            while (model()->headerData(column, Qt::Horizontal, Qt::AccessibleTextRole) != name) {
                ++column;
            }
            const QModelIndex i = model()->index(row, column);
            QCOMPARE(i.data(TraceTableModel::kMarkRole).toInt(), int(ValueMark::Read));
            QCOMPARE(i.data().toString(), QString(value));
            QCOMPARE(i.data(Qt::BackgroundRole).value<QBrush>().color(),
                     MarkColour(ValueMark::Read));
        }
    }

    // An enumeration's values by name and a set's by members, as the memory view and the CSV
    // show them.
    void enumerationsAndSetsByName() {
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/days.pas");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("type Day = (mon, tue, wed);\n"
                   "var d: Day; free: set of Day; v: set of char;\n"
                   "begin\n"
                   "  d := wed;\n"
                   "  free := [mon];\n"
                   "  free := free + [d];\n"
                   "  v := ['a', 'o']\n"
                   "end.\n");
        file.close();
        QVERIFY(form_->OpenProgram(path, false));
        click("bbStart");
        const Trace& trace = *form_->player()->CurrentTrace();
        while (std::size_t(form_->player()->Step()) < trace.StepCount()) {
            form_->bbNextClick();
        }
        compareRows();
        const auto column = [&](const QString& name) {
            int c = TraceTableModel::kFirstValueColumn;
            while (c < model()->columnCount() &&
                   model()->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole) != name) {
                ++c;
            }
            return c;
        };
        QCOMPARE(model()->CellText(0, column(QStringLiteral("d"))), QStringLiteral("wed"));
        QCOMPARE(model()->CellText(2, column(QStringLiteral("free"))),
                 QStringLiteral("[mon, wed]"));
        QCOMPARE(model()->CellText(2, column(QStringLiteral("d"))), QStringLiteral("[wed]"));
        QCOMPARE(model()->CellText(3, column(QStringLiteral("v"))), QStringLiteral("['a', 'o']"));
    }

    // A record's cells under the record's name, by their fields: "[2].mark" under "a", "mark"
    // under "t".
    void recordsUnderTheirNames() {
        open("pupils_records.pas");
        click("bbStart");
        timeline()->setValue(form_->player()->Steps());
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        // The record t, a scalar, before the array a.
        QStringList labels, groups;
        int ofA = 0;
        for (int k = TraceTableModel::kFirstValueColumn; k + 1 < model()->columnCount(); ++k) {
            const QString group =
                model()->headerData(k, Qt::Horizontal, TraceTableModel::kGroupRole).toString();
            if (group == QLatin1String("t") || (group == QLatin1String("a") && ofA++ < 6)) {
                labels << model()->headerData(k, Qt::Horizontal, Qt::DisplayRole).toString();
                groups << group;
            }
        }
        QCOMPARE(labels, QStringList({"num", "marks[1]", "marks[2]", "marks[3]", "avg", "[1].num",
                                      "[1].marks[1]", "[1].marks[2]", "[1].marks[3]", "[1].avg",
                                      "[2].num"}));
        QCOMPARE(groups, QStringList({"t", "t", "t", "t", "t", "a", "a", "a", "a", "a", "a"}));
    }

    // A row clicked goes where the timeline goes, Back goes on from there, and the arrows in the
    // table step the run.
    void aRowClickedIsAJump() {
        open("bubble_sort.pas");
        click("bbStart");
        for (int k = 0; k < 30; ++k) {
            form_->bbNextClick();
        }
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        clickRow(12);
        compareStep(12);
        const QString shownAfterClick = form_->programPage()->screen()->toPlainText();
        timeline()->setValue(20);
        timeline()->setValue(12);
        compareStep(12);
        QCOMPARE(form_->programPage()->screen()->toPlainText(), shownAfterClick);
        QCOMPARE(model()->rowCount(), 31);
        form_->bbBackClick();
        compareStep(11);
        table()->view()->setFocus();
        QTest::keyClick(table()->view(), Qt::Key_Down);
        compareStep(12);
        QTest::keyClick(table()->view(), Qt::Key_Up);
        QTest::keyClick(table()->view(), Qt::Key_Up);
        compareStep(10);
        // F8 on the table's tab is Next.
        QTest::keyClick(table()->view(), Qt::Key_F8);
        compareStep(11);
        // After Stop the rows stay and none is current; a click takes the run up again there.
        form_->bbStopClick();
        QVERIFY(!model()->Current());
        QCOMPARE(model()->rowCount(), 31);
        clickRow(5);
        compareStep(5);
        // Back to the demonstration: the keys are with the run's buttons.
        QTest::keyClick(form_.get(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(QApplication::focusWidget() == get<QPushButton>("bbNext"));
    }

    // Scrolled sideways, the step, the line and the statement stay where they were, over the
    // values passing under them; the steps that follow keep the sideways position; a click on
    // the part that stays is a jump as anywhere else.
    void frozenColumnsStayInView() {
        open("pupils_records.pas");
        click("bbStart");
        for (int k = 0; k < 40; ++k) {
            form_->bbNextClick();
        }
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        auto* view = qobject_cast<QTableView*>(table()->view());
        auto* frozen = view->findChild<QTableView*>(QStringLiteral("traceTableFrozen"));
        QVERIFY(frozen);
        QTRY_VERIFY(frozen->isVisible());
        int fixed = 0;
        for (int c = 0; c < TraceTableModel::kFirstValueColumn; ++c) {
            QVERIFY(!frozen->isColumnHidden(c));
            QCOMPARE(frozen->columnWidth(c), view->columnWidth(c));
            fixed += view->columnWidth(c);
        }
        QVERIFY(frozen->isColumnHidden(TraceTableModel::kFirstValueColumn));
        QVERIFY(frozen->width() >= fixed && frozen->width() <= fixed + 4);
        QScrollBar* sideways = view->horizontalScrollBar();
        QTRY_VERIFY(sideways->maximum() > 0);
        sideways->setValue(sideways->maximum());
        // The first value column has gone under the part that stays; the statement has not.
        QVERIFY(view->columnViewportPosition(TraceTableModel::kFirstValueColumn) < fixed);
        const QPoint passes(fixed - 5, frozen->horizontalHeader()->height() + 5);
        QCOMPARE(frozen->indexAt(frozen->viewport()->mapFrom(frozen, passes)).column(),
                 TraceTableModel::kPassColumn);
        const int at = sideways->value();
        QVERIFY(at > 0);
        for (int k = 0; k < 5; ++k) {
            form_->bbNextClick();
        }
        QCOMPARE(sideways->value(), at);
        QCOMPARE(frozen->verticalScrollBar()->value(), view->verticalScrollBar()->value());
        // A row clicked on the part that stays.
        const QModelIndex line = model()->index(30, TraceTableModel::kLineColumn);
        view->scrollTo(line);
        QCOMPARE(frozen->verticalScrollBar()->value(), view->verticalScrollBar()->value());
        QTest::mouseClick(frozen->viewport(), Qt::LeftButton, {},
                          frozen->visualRect(line).center());
        compareStep(31);
        QCOMPARE(sideways->value(), at);
        // A column widened by hand is as wide in both.
        frozen->setColumnWidth(TraceTableModel::kStatementColumn, 300);
        QCOMPARE(view->columnWidth(TraceTableModel::kStatementColumn), 300);
    }

    void exports() {
        open("bubble_sort.pas");
        TraceTablePage* t = table();
        // Before any run, an export makes a run of its own.
        const QByteArray before = t->ExportBytes(TraceTablePage::Export::Csv);
        QVERIFY(before.startsWith("\xEF\xBB\xBF"));
        QVERIFY(before.contains("Шаг;Строка;Оператор;Условие;i;j;t;a[1];"));
        click("bbStart");
        for (int k = 0; k < 5; ++k) {
            form_->bbNextClick();
        }
        const Trace& trace = *form_->player()->CurrentTrace();
        const Program& program = *model()->program();
        std::ostringstream expected;
        WriteTable(expected, program, trace, TraceTable(program, trace), {});
        // The whole run, not only the rows shown, with the mark in front.
        const QByteArray csv = t->ExportBytes(TraceTablePage::Export::Csv);
        QCOMPARE(csv.mid(3), QByteArray::fromStdString(expected.str()));

        const QString page = QString::fromUtf8(t->ExportBytes(TraceTablePage::Export::Html));
        QVERIFY(page.contains(QStringLiteral("Задание: отсортировать массив")));
        QVERIFY(page.contains(QStringLiteral("if a[j] &gt; a[j + 1] then")));
        QVERIFY(page.contains(QStringLiteral("<th colspan=\"8\">a</th>")));
        const QString blank = QString::fromUtf8(t->ExportBytes(TraceTablePage::Export::BlankHtml));
        QVERIFY(blank.contains(QStringLiteral("<th colspan=\"8\">a</th>")));
        QVERIFY(page.contains(QStringLiteral("<td class=\"s\">randomize<td>")));
        QVERIFY(!blank.contains(QStringLiteral("<td class=")));
        QCOMPARE(blank.count(QStringLiteral("<tr><td>")), qsizetype(trace.StepCount()));

        // A selection copied: the cells chosen, tab-separated, the others in its rectangle empty.
        QItemSelectionModel* s = t->view()->selectionModel();
        s->clearSelection();
        s->select(model()->index(1, TraceTableModel::kLineColumn), QItemSelectionModel::Select);
        s->select(model()->index(2, TraceTableModel::kStatementColumn),
                  QItemSelectionModel::Select);
        // The statement's column brings the condition's after it, as in the CSV.
        QCOMPARE(t->SelectionText(),
                 QStringLiteral("10\t\t\n\t") + model()->CellText(2, 2) + QStringLiteral("\t\n"));
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        t->view()->setFocus();
        QTest::keySequence(t->view(), QKeySequence::Copy);
        QCOMPARE(QApplication::clipboard()->text(), t->SelectionText());
    }

    // A save that fails says why in Russian: the full disk (/dev/full), a folder that is not
    // there, a folder given for the file; the system's words for a read-only disk and a
    // forbidden folder, which a test run as root cannot make, through the same matching.
    void saveFailures() {
        open("bubble_sort.pas");
        TraceTablePage* t = table();
        QTemporaryDir dir;
        const QString good = dir.filePath(QStringLiteral("таблица.csv"));
        QCOMPARE(t->SaveTo(TraceTablePage::Export::Csv, good), QString());
        QFile saved(good);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QCOMPARE(saved.readAll(), t->ExportBytes(TraceTablePage::Export::Csv));
        const struct {
            QString path;
            const char* reason;
        } cases[] = {
            {QStringLiteral("/dev/full"), "Нет места на диске."},
            {dir.filePath(QStringLiteral("нет/такой/папки.csv")), "Такой папки нет."},
            {dir.path(), "Это папка, а не файл."},
        };
        for (const auto& c : cases) {
            for (const auto what : {TraceTablePage::Export::Csv, TraceTablePage::Export::Html}) {
                const QString said = t->SaveTo(what, c.path);
                QCOMPARE(said, QStringLiteral("Не удаётся сохранить «%1».\n%2")
                                   .arg(c.path, QString::fromUtf8(c.reason)));
            }
        }
        QVERIFY(QFileInfo(QStringLiteral("/dev/full")).exists() &&
                !QFileInfo(QStringLiteral("/dev/full")).isFile()); // written into, not replaced
        const struct {
            int code;
            const char* reason;
        } words[] = {
            {EROFS, "Папка только для чтения."},
            {EACCES, "Нет прав на запись."},
            {ENOSPC, "Нет места на диске."},
        };
        for (const auto& w : words) {
            QCOMPARE(WriteFailure(good, QString::fromLocal8Bit(std::strerror(w.code))),
                     QStringLiteral("Не удаётся сохранить «%1».\n%2")
                         .arg(good, QString::fromUtf8(w.reason)));
        }
        for (const QString& unknown : {QString(), QStringLiteral("Unknown error")}) {
            const QString said = WriteFailure(good, unknown);
            QVERIFY2(said.startsWith(QStringLiteral("Не удаётся сохранить «%1».\nФайл не удалось "
                                                    "записать")
                                         .arg(good)),
                     qPrintable(said));
        }
        // Not as root, whom a folder's mode does not stop.
        if (geteuid() != 0) {
            const QString locked = dir.filePath(QStringLiteral("закрыта"));
            QVERIFY(QDir().mkdir(locked));
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
            const QString into = locked + QStringLiteral("/т.csv");
            QCOMPARE(t->SaveTo(TraceTablePage::Export::Csv, into),
                     QStringLiteral("Не удаётся сохранить «%1».\nНет прав на запись.").arg(into));
            QFile::setPermissions(locked, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                              QFileDevice::ExeOwner);
        }
    }

    // A run that fills 5,000 cells over 40,000 steps makes a table of some 200 MB: saving it
    // and copying it all ask first, with the size, and nothing happens on «no»; a small
    // selection is copied without a question.
    void largeTablesAskFirst() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("huge.pas"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("var a: array[1..5000] of integer; i, j: integer;\nbegin\n  for j := 1 to 4 "
                   "do\n    for i := 1 to 5000 do\n      a[i] := i + j\nend.\n");
        file.close();
        QVERIFY(form_->OpenProgram(path, false));
        TraceTablePage* t = table();
        QStringList asked;
        t->confirmLarge = [&](const QString& question) {
            asked << question;
            return false;
        };
        // Should a file dialog open all the same, it is closed, so that the test goes on.
        QTimer closer;
        connect(&closer, &QTimer::timeout, [] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                modal->close();
            }
        });
        closer.start(50);
        const std::uint64_t bytes = t->ExportSize(TraceTablePage::Export::Csv);
        QVERIFY2(bytes > kLargeTableBytes, qPrintable(QString::number(bytes)));
        QTest::mouseClick(get<QPushButton>("traceTableSaveCsv"), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        const QString saveQuestion =
            QStringLiteral("Таблица займёт %1: 40009 шагов, 5002 столбца значений.")
                .arg(QString::fromStdString(SizeInRussian(bytes)));
        QVERIFY2(asked[0].startsWith(saveQuestion), qPrintable(asked[0]));
        QVERIFY(QDir(dir.path()).entryList({QStringLiteral("*.csv")}).isEmpty());
        // Printed, it would take thousands of pages: asked, and no preview when the answer is no.
        bool previewed = false;
        t->onPreview = [&](QPrintPreviewDialog&) { previewed = true; };
        t->PrintPreview(false);
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[1].startsWith(QStringLiteral("Таблица займёт около ")) &&
                     asked[1].contains(QStringLiteral("(40009 строк, столбцы в ")),
                 qPrintable(asked[1]));
        QVERIFY(!previewed);
        asked.removeLast();

        get<PageControl>("PageControl1")->setCurrentIndex(2);
        click("bbStart");
        timeline()->setValue(form_->player()->Steps());
        QApplication::clipboard()->setText(QStringLiteral("прежнее"));
        t->view()->selectionModel()->clearSelection();
        QTest::mouseClick(get<QPushButton>("traceTableCopy"), Qt::LeftButton);
        QCOMPARE(asked.size(), 2);
        QVERIFY2(asked[1].startsWith(QStringLiteral("Скопировать в буфер обмена %1 клетки "
                                                    "(40009 строк по 5007 столбцов)?")
                                         .arg(40009 * 5007)),
                 qPrintable(asked[1]));
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("прежнее"));
        t->view()->selectionModel()->select(model()->index(5, TraceTableModel::kLineColumn),
                                            QItemSelectionModel::Select);
        QTest::mouseClick(get<QPushButton>("traceTableCopy"), Qt::LeftButton);
        QCOMPARE(asked.size(), 2);
        QCOMPARE(QApplication::clipboard()->text(), model()->CellText(5, 1) + QLatin1Char('\n'));
        // Everything chosen by Ctrl+A asks as nothing chosen does.
        t->view()->setFocus();
        QTest::keySequence(t->view(), QKeySequence::SelectAll);
        QTest::keySequence(t->view(), QKeySequence::Copy);
        QCOMPARE(asked.size(), 3);
        QCOMPARE(asked[2], asked[1]);
        QCOMPARE(QApplication::clipboard()->text(), model()->CellText(5, 1) + QLatin1Char('\n'));
    }

    // The step column holds the run's longest step number whole, in the current row's bold,
    // row by row and folded by passes («20004–30006»): the view cuts nothing to «60…».
    void stepColumnFitsItsNumbers() {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("long.pas"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("var s, i, j: integer;\nbegin\n  for j := 1 to 4 do\n    for i := 1 to 5000 "
                   "do\n      s := i + j\nend.\n");
        file.close();
        QVERIFY(form_->OpenProgram(path, false));
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        click("bbStart");
        const int steps = form_->player()->Steps();
        QVERIFY(steps > 10000);
        timeline()->setValue(steps);
        QTableView* view = table()->view();
        QFont bold = view->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The text the view's style leaves room for: the cell less a margin on either side.
        const int margin =
            2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
        for (const bool folded : {false, true}) {
            get<QCheckBox>("traceTableFold")->setChecked(folded);
            const int width = view->columnWidth(TraceTableModel::kStepColumn);
            int widest = 0;
            for (int r = 0; r < model()->rowCount(); ++r) {
                widest = std::max(
                    widest, metrics.horizontalAdvance(model()->index(r, 0).data().toString()));
            }
            QVERIFY2(widest + margin <= width,
                     qPrintable(QStringLiteral("%1 + %2 > %3").arg(widest).arg(margin).arg(width)));
        }
    }

    // «Угадай значение»: before each new step, a row with «?» where it will write and its
    // condition as a question; Next answers; going back leaves nothing hidden.
    void guessing() {
        open("average_marks.pas");
        click("bbStart");
        // G where the keys are after Start, on the demonstration's tab: on the run's buttons.
        QVERIFY(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G);
        QVERIFY(get<QCheckBox>("traceTableGuess")->isChecked());
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        const Trace& trace = *form_->player()->CurrentTrace();
        const auto asked = [&](int row) {
            QStringList cells;
            for (int c = TraceTableModel::kFirstValueColumn; c < model()->columnCount(); ++c) {
                if (model()->index(row, c).data().toString() == QLatin1String("?")) {
                    cells << model()
                                 ->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole)
                                 .toString();
                }
            }
            return cells;
        };
        for (int step = 1; step <= 12; ++step) {
            if (step > 1) {
                form_->bbNextClick();
            }
            QCOMPARE(model()->rowCount(), step + 1);
            QCOMPARE(model()->GuessRow(), std::optional<int>(step));
            // The cells the next step writes, and what it prints, are asked; nothing else.
            QStringList expected;
            for (const Access& w : trace.Writes(std::size_t(step))) {
                expected << QString::fromStdString(model()->program()->CellName(w.cell));
            }
            if (!PrintedBy(*model()->program(), trace, std::size_t(step)).empty()) {
                expected << QStringLiteral("Вывод");
            }
            QCOMPARE(asked(step), expected);
            const QString statement =
                model()->index(step, TraceTableModel::kStatementColumn).data().toString();
            QCOMPARE(statement.endsWith(QStringLiteral(" — истинно или ложно?")),
                     trace.StepAt(std::size_t(step)).condition >= 0);
            QCOMPARE(asked(step - 1), QStringList()); // the step just made is answered
            const QString answered =
                model()->index(step - 1, TraceTableModel::kStatementColumn).data().toString();
            const std::int8_t condition = trace.StepAt(std::size_t(step - 1)).condition;
            QCOMPARE(answered.endsWith(QStringLiteral(" → true")), condition == 1);
            QCOMPARE(answered.endsWith(QStringLiteral(" → false")), condition == 0);
            const QString said = form_->findChild<AnnouncementBox*>()->accessibleName();
            QVERIFY2(said.contains(model()->GuessQuestion()), qPrintable(said));
            // The memory too: «?» in each global cell the next step writes, the rest as after
            // the step shown.
            Memory after;
            trace.MemoryAfter(std::size_t(step - 1), after);
            std::set<std::uint32_t> next;
            for (const Access& w : trace.Writes(std::size_t(step))) {
                next.insert(w.cell);
            }
            MemoryView* memory = form_->programPage()->memory();
            for (std::uint32_t c = 0; c < model()->program()->cellCount; ++c) {
                if (next.count(c) != 0) {
                    QCOMPARE(memory->cellText(int(c)), QStringLiteral("?"));
                    QCOMPARE(memory->cellMark(int(c)), MemoryView::Mark::Written);
                } else {
                    QVERIFY(memory->cellText(int(c)) != QStringLiteral("?"));
                }
            }
        }
        QVERIFY(model()->GuessQuestion().startsWith(QStringLiteral("Угадайте значение")) ||
                model()->GuessQuestion().contains(QStringLiteral("истинно или ложно")));
        // Back out of the middle of a guess: the step gone back to asks again, and the row seen
        // after it stays hidden.
        form_->bbBackClick();
        QCOMPARE(model()->rowCount(), 12);
        QCOMPARE(model()->GuessRow(), std::optional<int>(11));
        for (int r = 0; r < 11; ++r) {
            QCOMPARE(asked(r), QStringList());
        }
        form_->bbNextClick();
        QCOMPARE(model()->GuessRow(), std::optional<int>(12));
        // Off again, by the key pressed in the table: the row goes.
        table()->view()->setFocus();
        QTest::keyClick(table()->view(), Qt::Key_G);
        QVERIFY(!model()->GuessRow());
        QCOMPARE(model()->rowCount(), 12);
        for (int c = 0; c < form_->programPage()->memory()->cellCount(); ++c) {
            QVERIFY(form_->programPage()->memory()->cellText(c) != QStringLiteral("?"));
        }
    }

    // A routine's variable to guess: the question names the column the «?» stands in, through
    // the call's frame, also when the main program has no variables of its own; the frame
    // beside the memory shows «?» in its place until Next.
    void guessingARoutinesVariable() {
        const struct {
            const char* name;
            const char* text;
        } cases[] = {
            {"no_globals", "program p;\nprocedure q;\nvar k, m: integer;\nbegin\n  k := 1;\n"
                           "  m := k + 1\nend;\nbegin\n  q;\n  q\nend.\n"},
            {"globals", "program p;\nvar k: integer;\nprocedure q(n: integer);\nvar m: integer;\n"
                        "begin\n  m := n * 2;\n  k := m\nend;\nbegin\n  k := 3;\n  q(k);\n"
                        "  q(5)\nend.\n"},
        };
        QTemporaryDir dir;
        for (const auto& c : cases) {
            const QString path = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pas"));
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(c.text);
            file.close();
            QVERIFY(form_->OpenProgram(path, false));
            get<PageControl>("PageControl1")->setCurrentIndex(2);
            click("bbStart");
            if (!get<QCheckBox>("traceTableGuess")->isChecked()) {
                QTest::keyClick(table()->view(), Qt::Key_G);
            }
            QVERIFY(get<QCheckBox>("traceTableGuess")->isChecked());
            const std::size_t steps = form_->player()->CurrentTrace()->StepCount();
            QStringList locals; // the routine's columns ever asked about
            while (model()->GuessRow()) {
                const int row = *model()->GuessRow();
                QStringList cells;
                for (int col = TraceTableModel::kFirstValueColumn; col + 1 < model()->columnCount();
                     ++col) {
                    if (model()->index(row, col).data().toString() == QLatin1String("?")) {
                        cells << model()
                                     ->headerData(col, Qt::Horizontal, Qt::AccessibleTextRole)
                                     .toString();
                    }
                }
                const QString question = model()->GuessQuestion();
                if (!cells.isEmpty()) {
                    const QString expected =
                        (cells.size() == 1 ? QStringLiteral("Угадайте значение %1.")
                                           : QStringLiteral("Угадайте значения %1."))
                            .arg(cells.join(QStringLiteral(", ")));
                    QVERIFY2(question.startsWith(expected),
                             qPrintable(question + " / " + expected));
                }
                // The call's frame beside the memory shows «?» there too, once it is there.
                const QList<CallStackView::Frame>& frames = form_->programPage()->calls()->frames();
                for (const QString& cell : cells) {
                    if (!cell.startsWith(QStringLiteral("q."))) {
                        continue;
                    }
                    for (const CallStackView::Entry& e :
                         frames.isEmpty() ? QList<CallStackView::Entry>() : frames[0].entries) {
                        if (e.name == cell.mid(2)) {
                            QCOMPARE(e.value, QStringLiteral("?"));
                            QCOMPARE(e.mark, ValueMark::Written);
                            if (!locals.contains(cell)) {
                                locals << cell;
                            }
                        }
                    }
                }
                for (const auto& f : frames) {
                    for (const CallStackView::Entry& e : f.entries) {
                        QVERIFY(e.value != QStringLiteral("?") ||
                                cells.contains(QStringLiteral("q.") + e.name));
                    }
                }
                form_->bbNextClick();
                QVERIFY(std::size_t(form_->player()->Step()) <= steps);
            }
            QVERIFY2(locals.contains(QStringLiteral("q.m")), qPrintable(locals.join(' ')));
            get<QCheckBox>("traceTableGuess")->setChecked(false);
        }
    }

    // «По проходам»: a row per pass of a loop of the main program, showing the last value it
    // wrote to each cell (what the memory holds after the pass) and all it printed.
    void folding() {
        open("bubble_sort.pas");
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        click("bbStart");
        const Trace& trace = *form_->player()->CurrentTrace();
        const int steps = int(trace.StepCount());
        timeline()->setValue(steps);
        get<QCheckBox>("traceTableFold")->setChecked(true);
        const Program& program = *model()->program();
        const TraceTable columns(program, trace);
        const int rows = model()->rowCount();
        QVERIFY2(rows > 3 && rows < steps / 3,
                 qPrintable(QStringLiteral("%1 of %2").arg(rows).arg(steps)));
        Memory after;
        std::size_t next = 0;
        QString printed;
        std::set<int> everWritten;
        for (int r = 0; r < rows; ++r) {
            const std::size_t first = next, last = model()->StepOfRow(r);
            QCOMPARE(model()->RowOfStep(first), r);
            QCOMPARE(model()->RowOfStep(last), r);
            next = last + 1;
            // A pass begins at its loop's header, or is one step outside the loops.
            const StepSite& site = program.sites[trace.StepAt(first).site];
            QVERIFY(site.loop < 0 || site.kind == StepKind::ForHeader || first == last);
            trace.MemoryAfter(last, after);
            std::set<int> written;
            for (std::size_t k = first; k <= last; ++k) {
                for (const Access& w : trace.Writes(k)) {
                    written.insert(columns.ColumnOf(w.cell));
                    everWritten.insert(columns.ColumnOf(w.cell));
                }
            }
            // A pass shows the whole memory after it, marked where the pass wrote; a step
            // outside the loops what it wrote.
            for (std::size_t c = 0; c < columns.ColumnCount(); ++c) {
                const std::uint32_t cell = columns.CellOf(c);
                const int column = TraceTableModel::kFirstValueColumn + int(c);
                const bool shown =
                    first == last ? written.count(int(c)) > 0 : everWritten.count(int(c)) > 0;
                QCOMPARE(model()->CellText(r, column),
                         shown ? QString::fromStdString(
                                     TableValueText(program.CellType(cell), after.values[cell]))
                               : QString());
                QCOMPARE(model()->index(r, column).data(TraceTableModel::kMarkRole).toInt(),
                         int(written.count(int(c)) ? ValueMark::Written : ValueMark::Idle));
            }
            printed += model()->CellText(r, model()->columnCount() - 1);
        }
        QCOMPARE(next, std::size_t(steps));
        QCOMPARE(printed, QString::fromStdString(PrintedOutput(program, trace)));
        // The current step's pass is the current row; a pass clicked is its last step.
        compareStep(steps);
        QCOMPARE(model()->index(rows - 1, 0).data(Qt::BackgroundRole).isValid(), true);
        clickRow(2);
        QCOMPARE(form_->player()->Step(), int(model()->StepOfRow(1)) + 1);
        // Unfolded again: a row per step, the rows reached kept.
        get<QCheckBox>("traceTableFold")->setChecked(false);
        QCOMPARE(model()->rowCount(), steps);
    }

    // The printed table fits the width of an A4 page, turned when that fits better, for 10,
    // 30 and 100 cells; the blank worksheet's cells are wide and high enough to write in. The
    // PDF's first page, drawn by poppler, has nothing past the page's right margin.
    void printedFitsThePage_data() {
        QTest::addColumn<int>("cells");
        QTest::newRow("10 cells") << 10;
        QTest::newRow("30 cells") << 30;
        QTest::newRow("100 cells") << 100;
    }
    void printedFitsThePage() {
        QFETCH(int, cells);
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("cells.pas"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QStringLiteral("{ Задание: заполнить массив из %1 элементов. }\n"
                                  "var a: array[1..%1] of integer; i: integer;\n"
                                  "begin\n  for i := 1 to %1 do a[i] := i * 37 mod 100;\n"
                                  "  writeln('Массив заполнен, первый элемент: ', a[1])\nend.\n")
                       .arg(cells)
                       .toUtf8());
        file.close();
        QVERIFY(form_->OpenProgram(path, false));
        TraceTablePage* t = table();
        for (const bool blank : {false, true}) {
            const TablePrint job = t->PrintJob(blank);
            QVERIFY(job.model);
            QCOMPARE(job.model->rowCount(), 2 * cells + 2);
            QBuffer sink;
            sink.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&sink);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            const PrintLayout layout = LayOut(pdf, job);
            QVERIFY2(layout.tableWidthMm <= layout.pageWidthMm + 0.01,
                     qPrintable(QStringLiteral("%1 mm on %2 mm")
                                    .arg(layout.tableWidthMm)
                                    .arg(layout.pageWidthMm)));
            if (blank) {
                QVERIFY(layout.cellWidthMm >= 12);
                QVERIFY(layout.rowHeightMm >= 8);
                QCOMPARE(layout.scale, 1.0);
            } else {
                // Not shrunk to nothing: still read at a desk.
                QVERIFY(layout.scale >= 0.7);
            }
            // Ten cells fit at full size on one page's width; a hundred need the page turned
            // and bands of columns.
            if (cells == 10 && !blank) {
                QCOMPARE(layout.scale, 1.0);
                QCOMPARE(layout.bands, 1);
            }
            if (cells == 100) {
                QCOMPARE(layout.orientation, QPageLayout::Landscape);
                QVERIFY(layout.bands > 1);
            }
        }
        // «Печать…»: the preview draws the pages on the printer's paper, turned as laid out.
        int previewPages = 0;
        QPageLayout::Orientation turned = QPageLayout::Portrait;
        t->onPreview = [&](QPrintPreviewDialog& dialog) {
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            preview->updatePreview();
            previewPages = preview->pageCount();
            turned = dialog.printer()->pageLayout().orientation();
        };
        t->PrintPreview(false);
        QVERIFY(previewPages >= 1);
        {
            QBuffer sink;
            sink.open(QIODevice::WriteOnly);
            QPdfWriter pdf(&sink);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            QCOMPARE(turned, LayOut(pdf, t->PrintJob(false)).orientation);
        }
        // Saved, and the next save dialog opens in the same folder.
        const QString pdfPath = dir.filePath(QStringLiteral("cells.pdf"));
        QCOMPARE(t->SaveTo(TraceTablePage::Export::Pdf, pdfPath), QString());
        QCOMPARE(t->SaveFolder(), QFileInfo(pdfPath).absolutePath());
        QFile saved(pdfPath);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        QVERIFY(saved.read(5) == "%PDF-");
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            QSKIP("pdftoppm (poppler-utils) is not installed: the pages are not drawn");
        }
        // Every page drawn at 30 dots per inch: nothing but white past the right margin.
        QProcess draw;
        draw.start(QStringLiteral("pdftoppm"),
                   {QStringLiteral("-r"), QStringLiteral("30"), QStringLiteral("-png"), pdfPath,
                    dir.filePath(QStringLiteral("page"))});
        QVERIFY(draw.waitForFinished(60000));
        QCOMPARE(draw.exitCode(), 0);
        const QStringList pages =
            QDir(dir.path()).entryList({QStringLiteral("page*.png")}, QDir::Files, QDir::Name);
        QVERIFY(!pages.isEmpty());
        for (const QString& name : pages) {
            const QImage page(dir.filePath(name));
            QVERIFY(!page.isNull());
            const bool landscape = page.width() > page.height();
            // A4 at 30 dpi: 248 by 351 dots; the margin is 10 mm, 12 dots.
            QVERIFY(qAbs((landscape ? page.height() : page.width()) - 248) <= 1);
            int rightmost = 0;
            for (int y = 0; y < page.height(); ++y) {
                for (int x = page.width() - 1; x > rightmost; --x) {
                    if (qGray(page.pixel(x, y)) < 200) {
                        rightmost = x;
                        break;
                    }
                }
            }
            QVERIFY2(rightmost <= page.width() - 11,
                     qPrintable(QStringLiteral("%1: ink at %2 of %3")
                                    .arg(name)
                                    .arg(rightmost)
                                    .arg(page.width())));
        }
    }

    // A table of a few hundred pages is saved drawn in parts at once and joined: poppler draws
    // the same pages as from the table printed in one go, and as many; a print of some pages
    // has those pages only.
    void longPdfJoined() {
        if (QStandardPaths::findExecutable(QStringLiteral("pdftoppm")).isEmpty()) {
            QSKIP("pdftoppm (poppler-utils) is not installed: the pages are not drawn");
        }
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("sum.pas"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("{ Задание: сложить числа от 1 до 4000. }\n"
                   "var s, i: integer;\nbegin\n  s := 0;\n"
                   "  for i := 1 to 4000 do s := s + i;\n  writeln(s)\nend.\n");
        file.close();
        QVERIFY(form_->OpenProgram(path, false));
        TraceTablePage* t = table();
        const QString joined = dir.filePath(QStringLiteral("joined.pdf"));
        QCOMPARE(t->SaveTo(TraceTablePage::Export::Pdf, joined), QString());
        const auto printed = [&](const QString& name, int from, int to) {
            QFile out(dir.filePath(name));
            if (!out.open(QIODevice::WriteOnly)) {
                return -1;
            }
            QPdfWriter pdf(&out);
            pdf.setResolution(600);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            PrintLayout layout;
            return Print(pdf, t->PrintJob(false), layout, from, to) ? layout.pages : -1;
        };
        const int pages = printed(QStringLiteral("whole.pdf"), 1, 0);
        QVERIFY2(pages > 150, qPrintable(QString::number(pages)));
        QVERIFY(printed(QStringLiteral("some.pdf"), 100, 102) == pages);
        const auto draw = [&](const QString& name) {
            QProcess poppler;
            poppler.start(QStringLiteral("pdftoppm"),
                          {QStringLiteral("-r"), QStringLiteral("12"), QStringLiteral("-png"),
                           dir.filePath(name + QStringLiteral(".pdf")), dir.filePath(name)});
            std::vector<QImage> images;
            if (!poppler.waitForFinished(120000) || poppler.exitCode() != 0) {
                return images;
            }
            for (const QString& png :
                 QDir(dir.path())
                     .entryList({name + QStringLiteral("-*.png")}, QDir::Files, QDir::Name)) {
                images.emplace_back(dir.filePath(png));
            }
            return images;
        };
        const std::vector<QImage> whole = draw(QStringLiteral("whole"));
        const std::vector<QImage> parts = draw(QStringLiteral("joined"));
        const std::vector<QImage> some = draw(QStringLiteral("some"));
        QCOMPARE(int(whole.size()), pages);
        QCOMPARE(int(parts.size()), pages);
        for (std::size_t p = 0; p < whole.size(); ++p) {
            QVERIFY2(!whole[p].isNull() && whole[p] == parts[p],
                     qPrintable(QStringLiteral("page %1").arg(p + 1)));
        }
        QCOMPARE(int(some.size()), 3);
        for (std::size_t p = 0; p < some.size(); ++p) {
            QVERIFY2(some[p] == whole[99 + p], qPrintable(QStringLiteral("page %1").arg(100 + p)));
        }
        // «Печать…» to a PDF file is drawn in parts too: the pages of the printer's own PDF
        // engine drawing them in one go (a writer at its resolution), some of them when asked.
        // Its preview draws on the preview and leaves the file alone.
        const auto toFile = [&](const QString& name, int from, int to) {
            QPrinter printer(QPrinter::HighResolution);
            printer.setOutputFormat(QPrinter::PdfFormat);
            printer.setOutputFileName(dir.filePath(name + QStringLiteral(".pdf")));
            printer.setPageSize(QPageSize(QPageSize::A4));
            PrintLayout layout;
            return Print(printer, t->PrintJob(false), layout, from, to) ? layout.pages : -1;
        };
        const int printerPages = toFile(QStringLiteral("printer"), 1, 0);
        QVERIFY(toFile(QStringLiteral("printerSome"), 100, 102) == printerPages);
        {
            QFile out(dir.filePath(QStringLiteral("inOneGo.pdf")));
            QVERIFY(out.open(QIODevice::WriteOnly));
            QPdfWriter pdf(&out);
            pdf.setResolution(1200);
            pdf.setPageSize(QPageSize(QPageSize::A4));
            PrintLayout layout;
            QVERIFY(Print(pdf, t->PrintJob(false), layout));
            QCOMPARE(layout.pages, printerPages);
        }
        const std::vector<QImage> printer = draw(QStringLiteral("printer"));
        const std::vector<QImage> oneGo = draw(QStringLiteral("inOneGo"));
        const std::vector<QImage> printerSome = draw(QStringLiteral("printerSome"));
        QCOMPARE(int(printer.size()), printerPages);
        QCOMPARE(int(oneGo.size()), printerPages);
        for (std::size_t p = 0; p < printer.size(); ++p) {
            QVERIFY2(!printer[p].isNull() && printer[p] == oneGo[p],
                     qPrintable(QStringLiteral("printed page %1").arg(p + 1)));
        }
        QCOMPARE(int(printerSome.size()), 3);
        for (std::size_t p = 0; p < printerSome.size(); ++p) {
            QVERIFY2(printerSome[p] == oneGo[99 + p],
                     qPrintable(QStringLiteral("printed page %1").arg(100 + p)));
        }
        const QString previewed = dir.filePath(QStringLiteral("previewed.pdf"));
        int previewPages = 0;
        t->onPreview = [&](QPrintPreviewDialog& dialog) {
            dialog.printer()->setOutputFormat(QPrinter::PdfFormat);
            dialog.printer()->setOutputFileName(previewed);
            auto* preview = dialog.findChild<QPrintPreviewWidget*>();
            QVERIFY(preview);
            preview->updatePreview();
            previewPages = preview->pageCount();
        };
        t->confirmLarge = [](const QString&) { return true; };
        t->PrintPreview(false);
        QVERIFY2(previewPages > 150, qPrintable(QString::number(previewPages)));
        QVERIFY(!QFileInfo::exists(previewed));
    }

    // «Столбцы…»: the variables and array cells left out are out of the view, the copy, the
    // CSV (its counted size too), the HTML page and the print; the chooser shows them unticked
    // the next time; another program has every column again.
    void chosenColumns() {
        open("bubble_sort.pas");
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        click("bbStart");
        for (int k = 0; k < 30; ++k) {
            form_->bbNextClick();
        }
        TraceTablePage* t = table();
        const auto header = [&] {
            QStringList names;
            for (int c = TraceTableModel::kFirstValueColumn; c + 1 < model()->columnCount(); ++c) {
                names << model()->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole).toString();
            }
            return names;
        };
        QCOMPARE(header(), QStringList({"i", "j", "t", "a[1]", "a[2]", "a[3]", "a[4]", "a[5]",
                                        "a[6]", "a[7]", "a[8]"}));
        // t and the last four cells of a unticked.
        t->onChoose = [](QDialog& dialog, QTreeWidget& tree) {
            for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
                const QString name = (*it)->text(0);
                if (name == "t" || name == "a[5]" || name == "a[6]" || name == "a[7]" ||
                    name == "a[8]") {
                    (*it)->setCheckState(0, Qt::Unchecked);
                }
            }
            dialog.accept();
        };
        t->ChooseColumns();
        const QStringList chosen({"i", "j", "a[1]", "a[2]", "a[3]", "a[4]"});
        QCOMPARE(header(), chosen);
        compareStep(31);
        const QByteArray csv = t->ExportBytes(TraceTablePage::Export::Csv);
        QVERIFY(csv.startsWith("\xEF\xBB\xBFШаг;Строка;Оператор;Условие;i;j;a[1];a[2];a[3];a[4];"
                               "Вывод\n"));
        QCOMPARE(t->ExportSize(TraceTablePage::Export::Csv), std::uint64_t(csv.size()));
        const QString page = QString::fromUtf8(t->ExportBytes(TraceTablePage::Export::Html));
        QVERIFY(page.contains(QStringLiteral("<th colspan=\"4\">a</th>")));
        QCOMPARE(t->PrintModel()->columnCount(), model()->columnCount());
        t->view()->selectionModel()->clearSelection();
        QVERIFY(!t->SelectionText().section(QLatin1Char('\n'), 0, 0).contains(QLatin1Char('t')));
        // The chooser knows what was left out; ticked again, all is back.
        t->onChoose = [](QDialog& dialog, QTreeWidget& tree) {
            QStringList unticked;
            for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
                if ((*it)->checkState(0) == Qt::Unchecked) {
                    unticked << (*it)->text(0);
                }
            }
            for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
                (*it)->setCheckState(0, Qt::Checked);
            }
            dialog.accept();
            QCOMPARE(unticked, QStringList({"t", "a[5]", "a[6]", "a[7]", "a[8]"}));
        };
        t->ChooseColumns();
        QCOMPARE(header().size(), 11);
        t->SetHiddenCells({model()->table().CellOf(0)});
        QCOMPARE(header().size(), 10);
        open("average_marks.pas");
        QVERIFY(t->HiddenCells().empty());
    }

    // The sample's window has its two tabs only, drawn as before, also after a program.
    void sampleHasNoTableTab() {
        const QImage before = tabs()->grab().toImage();
        QCOMPARE(tabs()->count(), 2);
        open("average_marks.pas");
        QVERIFY(tabs()->isTabVisible(2));
        QCOMPARE(tabs()->tabText(2), QStringLiteral("Таблица трассировки"));
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        form_->OpenBuiltInSample();
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(!tabs()->isTabVisible(2));
        QCOMPARE(tabs()->grab().toImage(), before);
        QTest::keyClick(form_.get(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs()->currentIndex(), 1);
        QTest::keyClick(form_.get(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(tabs()->currentIndex(), 0);
    }

    // Another program opened while the table is in front opens on the demonstration tab, ready
    // to start, with the keys on Start (not on a button hidden behind the table).
    void openingFromTheTable() {
        open("gcd.pas");
        get<PageControl>("PageControl1")->setCurrentIndex(2);
        open("average_marks.pas");
        QCOMPARE(get<PageControl>("PageControl1")->currentIndex(), 0);
        QCOMPARE(QApplication::focusWidget(), get<QPushButton>("bbStart"));
    }

    // Guessing on the sample's table: the values the next step will write show «?» in the
    // sample's memory too, exactly those, and none stays after Back or with guessing off.
    void sampleGuessing() {
        QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
        get<PageControl>("PageControl1")->setCurrentIndex(0);
        click("bbStart");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G);
        QVERIFY(get<QCheckBox>("traceTableGuess")->isChecked());
        const auto asked = [&] {
            QStringList names;
            for (Panel* p : get<Panel>("Panel2")->findChildren<Panel*>()) {
                if (p->caption() == QLatin1String("?")) {
                    names << p->objectName();
                }
            }
            names.sort();
            return names;
        };
        const auto panelOf = [](const std::string& who) {
            if (who.size() == 1) {
                return who == "t" ? QStringLiteral("z_k") : QStringLiteral("z_") + who.c_str();
            }
            return QStringLiteral("za%1%2").arg(who[2]).arg(who[5]); // "A[r, c]"
        };
        int seen = 0;
        for (int k = 0; k < 45; ++k) {
            const int step = form_->sampleControl().Step();
            QStringList expected;
            for (const rowswap::StepMeaning::Access& w :
                 form_->sampleRun().Frame(step + 1).meaning.writes) {
                expected << panelOf(w.who);
            }
            expected.sort();
            QCOMPARE(asked(), expected);
            seen += static_cast<int>(expected.size());
            click("bbNext");
        }
        QVERIFY(seen >= 40); // the filling writes a cell or a loop variable every step
        QVERIFY(!asked().isEmpty());
        click("bbBack");
        QCOMPARE(asked(), QStringList());
        click("bbNext");
        QVERIFY(!asked().isEmpty());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_G);
        QCOMPARE(asked(), QStringList());
        QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
    }

    // The sample's table comes on Ctrl+T: its rows are those of the sample's text run by the
    // interpreter with the numbers the sample drew, step by step; a row clicked goes where the
    // timeline goes; Ctrl+T again leaves the two tabs as they were drawn.
    void sampleTableOnRequest() {
        const QImage before = tabs()->grab().toImage();
        QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(tabs()->isTabVisible(2));
        QCOMPARE(tabs()->currentIndex(), 2);
        QCOMPARE(model()->rowCount(), 0);
        click("bbStart");
        for (int k = 0; k < 40; ++k) {
            click("bbNext");
        }
        const int steps = form_->sampleControl().Step();
        QCOMPARE(steps, 41);
        std::string text;
        for (std::string_view line : rowswap::kListing) {
            text.append(line);
            text += '\n';
        }
        const CompileResult compiled = Compile(text);
        QVERIFY(compiled.ok);
        struct Replay : RandomSource {
            std::vector<int> numbers;
            std::size_t next = 0;
            int Draw(int) override { return next < numbers.size() ? numbers[next++] : 0; }
        } replay;
        replay.numbers = form_->sampleRun().Drawn();
        QCOMPARE(replay.numbers.size(), std::size_t(15));
        const Trace trace = Run(compiled.program, {}, replay);
        const TraceTable columns(compiled.program, trace);
        QCOMPARE(model()->rowCount(), steps);
        for (int r = 0; r < steps; ++r) {
            const TableRow row = MakeTableRow(compiled.program, trace, columns, std::size_t(r));
            QCOMPARE(model()->CellText(r, TraceTableModel::kStatementColumn),
                     QString::fromStdString(row.statement));
            for (std::size_t c = 0; c < row.values.size(); ++c) {
                QCOMPARE(model()->CellText(r, TraceTableModel::kFirstValueColumn + int(c)),
                         QString::fromStdString(row.values[c]));
            }
        }
        clickRow(12);
        QCOMPARE(form_->sampleControl().Step(), 12);
        QCOMPARE(timeline()->value(), 12);
        timeline()->setValue(30);
        QCOMPARE(model()->RowOfStep(29), 29);
        QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
        QCOMPARE(tabs()->currentIndex(), 0);
        QVERIFY(!tabs()->isTabVisible(2));
        QCOMPARE(tabs()->grab().toImage(), before);
        // A program opened after it has the one table tab, showing the program.
        open("gcd.pas");
        QCOMPARE(tabs()->count(), 3);
        QVERIFY(tabs()->isTabVisible(2));
        click("bbStart");
        QCOMPARE(model()->program(), &form_->programPage()->program());
        // Back to the sample, the first Ctrl+T shows its table again, where its run was left.
        form_->OpenBuiltInSample();
        QVERIFY(!tabs()->isTabVisible(2));
        QCOMPARE(form_->sampleControl().EndedAt(), 30);
        QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(tabs()->isTabVisible(2));
        QCOMPARE(tabs()->currentIndex(), 2);
        QVERIFY(model()->program() != &form_->programPage()->program());
        QCOMPARE(model()->rowCount(), 30);
        QTest::keyClick(form_.get(), Qt::Key_T, Qt::ControlModifier);
        QVERIFY(!tabs()->isTabVisible(2));
    }
};

QTEST_MAIN(TraceTableWindowTest)
#include "trace_table_window_test.moc"
