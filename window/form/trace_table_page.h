#pragma once

#include "player.h"
#include "table_print.h"
#include "trace.h"

#include <QList>
#include <QString>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QIODevice;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;
class TraceTableModel;

// Why a file could not be written, in Russian, from what the system said (Qt's error text):
// «Не удаётся сохранить «…».» and «Нет места на диске.», «Папка только для чтения.», «Нет прав
// на запись.», or a general sentence.
QString WriteFailure(const QString& path, const QString& systemText);

// The tab «Таблица трассировки» of an opened program: the trace table of the run being shown,
// which grows a row with each step, keeps the current step's row in view and jumps the run to
// a row clicked; above it, copying a selection as tab-separated text, saving the table as CSV
// for a spreadsheet, a page to print with the program's text and task above the table, and a
// blank table with the columns only, for pupils to fill in by hand.
class TraceTablePage : public QWidget, public rowswap::IRunView {
    Q_OBJECT

public:
    explicit TraceTablePage(QWidget* parent);
    ~TraceTablePage() override;

    // The program the tab shows: a run of it when there is none to export yet, its title and
    // its task line for the printed page. Forgets the run shown.
    struct Source {
        const rowswap::pascal::Program* program = nullptr; // nullptr: nothing to run
        std::function<rowswap::pascal::Trace()> run;
        QString path; // the program's file
        QString task; // «Задание: …», or empty
    };
    void SetSource(Source source);

    // IRunView, from the player alongside the demonstration tab.
    void ShowRun(const rowswap::pascal::Trace& trace) override;
    void ShowStep(const rowswap::pascal::Trace& trace, std::size_t k) override;
    void ShowEnded() override;

    // A row chosen by a click (or the keys): the step (from 1) the run should jump to.
    std::function<void(int step)> onJump;
    // «Угадай значение» asks the class something before a step: for a screen reader.
    std::function<void(const QString& question)> onAsk;
    void ToggleGuessing();

    TraceTableModel* model() const { return model_; }
    QTableView* view() const { return view_; }

    // The exports, without their file dialogs: the whole run shown (or a fresh one when none
    // has been shown), the blank table with as many rows as that run has steps.
    enum class Export { Csv, Html, BlankHtml, BlankCsv, Pdf, BlankPdf };
    QByteArray ExportBytes(Export what);
    bool Write(Export what, QIODevice& device);
    // The bytes an export will take, counted before writing it.
    std::uint64_t ExportSize(Export what);
    // Writes an export into a file (through a temporary one beside it, which takes the file's
    // place once all is written): the reason in Russian when it cannot, or an empty string.
    QString SaveTo(Export what, const QString& path);
    // A table too big for a spreadsheet or the clipboard is written only if the teacher says
    // yes to this question (a message box; tests answer it themselves).
    std::function<bool(const QString& question)> confirmLarge;
    // The table laid out on paper, as «Печать…» and the PDF print it (every row of the run,
    // folded when the view is); the model is the page's own until the next call.
    const TraceTableModel* PrintModel();
    // The folder the save dialogs open in: that of the last file saved, else the program's.
    QString SaveFolder() const;
    // «Печать…» and «Пустая таблица…»: the preview with the printer's choices (tests look at
    // the dialog through onPreview instead of showing it).
    void PrintPreview(bool blank);
    TablePrint PrintJob(bool blank);
    // A print of more pages than a class takes is made only if the teacher says yes.
    bool ConfirmPages(class QPagedPaintDevice& device, const TablePrint& job);
    std::function<void(class QPrintPreviewDialog& dialog)> onPreview;
    // «Столбцы…»: the columns of these cells (TraceTable::CellOf's numbers) left out of the
    // table, its copy, its CSV, its pages and its print, until another program.
    void SetHiddenCells(std::vector<std::uint32_t> cells);
    const std::vector<std::uint32_t>& HiddenCells() const { return hidden_; }
    // The chooser: a tree of the variables, the arrays with their cells and the routines, each
    // ticked when shown (tests fill it in through onChoose instead of showing it).
    void ChooseColumns();
    std::function<void(class QDialog& dialog, class QTreeWidget& tree)> onChoose;
    // The selected cells as tab-separated text, rows in lines; the whole table when nothing is
    // selected.
    QString SelectionText() const;
    // How many cells a copy takes: the rows and the columns SelectionText writes.
    std::pair<std::size_t, std::size_t> SelectionShape() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CopySelection();
    bool Confirm(const QString& question);
    void Save(Export what);
    void UpdateCaption();
    // The step column as wide as the run's longest step number (folded, its longest pair of
    // them), in bold as the current row shows it: a number cut to «60…» reads as another one.
    void FitStepColumn();
    void FitColumns(); // the widths of a run's first rows
    void ShowGuess();  // the row to guess in view, and its question asked
    // The run to export: the one shown, else a fresh one.
    const rowswap::pascal::Trace* ExportTrace();

    TraceTableModel* model_;
    QTableView* view_;
    QLabel* caption_;
    QPushButton* copy_;
    QPushButton* saveCsv_;
    QPushButton* print_;
    QPushButton* blank_;
    QPushButton* pdf_;
    std::unique_ptr<TraceTableModel> printModel_;
    QPushButton* columns_;
    std::vector<std::uint32_t> hidden_;
    QCheckBox* guess_;
    QList<int> widestShown_; // by value column: the most characters a value there has had
    int widestPrinted_ = 0;  // the most characters a row's printed text has had
    int widestPasses_ = 0;   // and its passes
    QCheckBox* fold_;
    Source source_;
    std::optional<rowswap::pascal::Trace> ownRun_; // a run made for exporting
};

// Both views of a run of an opened program: the demonstration tab and the trace table.
class RunViewPair : public rowswap::IRunView {
public:
    RunViewPair(IRunView& first, IRunView& second) : first_(first), second_(second) {}
    void ShowRun(const rowswap::pascal::Trace& trace) override {
        first_.ShowRun(trace);
        second_.ShowRun(trace);
    }
    void ShowStep(const rowswap::pascal::Trace& trace, std::size_t k) override {
        first_.ShowStep(trace, k);
        second_.ShowStep(trace, k);
    }
    void ShowEnded() override {
        first_.ShowEnded();
        second_.ShowEnded();
    }

private:
    IRunView& first_;
    IRunView& second_;
};

// The trace table as a view of a run. While its tab is behind (and no guessing goes on), a
// run and its latest steps are held back and shown to the table, call for call, once it comes
// in front or is asked for (Flush): Start does not wait for a table nobody sees. The table is
// made then too.
class TableWhenShown : public rowswap::IRunView {
public:
    // `table` makes the table or gives it; `now` tells whether it follows the run at once.
    TableWhenShown(std::function<TraceTablePage&()> table, std::function<bool()> now)
        : table_(std::move(table)), now_(std::move(now)) {}
    void ShowRun(const rowswap::pascal::Trace& trace) override;
    void ShowStep(const rowswap::pascal::Trace& trace, std::size_t k) override;
    void ShowEnded() override;
    // What was held back, shown to the table.
    void Flush();
    // The run held back is gone (another program, or none).
    void Forget();

private:
    // The most steps held back: the latest ones, shown to the table when it comes in front.
    static constexpr std::size_t kMostHeld = 64;
    void Hold(std::optional<std::size_t> event);
    std::function<TraceTablePage&()> table_;
    std::function<bool()> now_;
    const rowswap::pascal::Trace* held_ = nullptr;   // the run not shown to the table yet
    std::vector<std::optional<std::size_t>> events_; // its steps shown since, nothing for an end
};
