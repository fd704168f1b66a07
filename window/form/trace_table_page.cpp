/*
 * Runs the page that holds the trace table: it fills the model from a run, sizes the columns as
 * values come, and copies, saves and prints the table. SetSource names the program, ShowRun gives
 * a trace to the model, ShowStep moves along it and ShowEnded closes it; clicks and arrow keys
 * don't move the model themselves but call onJump with a step counted from 1. Exports share one
 * path: ExportTrace supplies the shown trace or makes a run of its own, then Write sends CSV and
 * HTML through a stream and PDF through a print job. The hidden cells, kept sorted, apply to the
 * view, the exports and the print model alike. Large copies, files and prints go through Confirm
 * before the work starts.
 */
#include "trace_table_page.h"

#include "diagnostic.h"
#include "frozen_table_view.h"
#include "grouped_header.h"
#include "source.h"
#include "table_print.h"
#include "trace_table.h"
#include "trace_table_model.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QClipboard>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMessageBox>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QSaveFile>
#include <QSettings>
#include <QTableView>
#include <QTreeWidget>
#include <QVBoxLayout>
#include <cerrno>
#include <cstring>
#include <optional>
#include <ostream>
#include <set>
#include <streambuf>
#include <unistd.h>

using namespace rowswap::pascal;

namespace {

// Built anew on each call and returned without a copy, which QSettings would not allow. The
// temporary lives until the end of the statement that uses it, and its destructor writes out what
// was changed.
QSettings SaveSettings() {
    return QSettings(QStringLiteral("rowswap"), QStringLiteral("rowswap"));
}

// Written by SaveTo after a successful save and read by SaveFolder, so both must use this one key.
const QString kSaveFolderKey = QStringLiteral("traceTable/saveFolder");

// Room beside a cell's text: the grid line and the margins the style keeps.
constexpr int kCellPadding = 12;

// Writes straight into a file or a buffer, so that a table of 100,000 rows is not held twice
// over.
class DeviceBuffer : public std::streambuf {
public:
    // Keeps only a reference: the device must be open already and must outlive the buffer.
    explicit DeviceBuffer(QIODevice& device) : device_(device) {}

private:
    // The buffer sets up no put area, so each character written singly arrives here and goes to
    // the device at once.
    std::streambuf::int_type overflow(std::streambuf::int_type c) override {
        using Traits = std::streambuf::traits_type;
        // An end-of-file argument carries no character to write; not_eof turns it into a value
        // that means success, because returning it unchanged would report a failure.
        if (c == Traits::eof()) {
            return Traits::not_eof(c);
        }
        const char ch = Traits::to_char_type(c);
        // Anything but one byte taken is returned as end of file, which makes the stream set its
        // bad bit; Write reads that bit at the end.
        return device_.write(&ch, 1) == 1 ? c : Traits::eof();
    }
    // Whole strings skip the character path. The device's count is passed back as it is: a short
    // write, or -1 on an error, differs from n, and the stream then marks itself bad.
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        return device_.write(s, n);
    }
    QIODevice& device_;
};

} // namespace

// The widgets and the model get the page as their parent, so Qt deletes them with it. The rest of
// the constructor depends on order: the font comes before the row height measured from it, and the
// model before anything that asks the view for its selection model.
TraceTablePage::TraceTablePage(QWidget* parent)
    : QWidget(parent), model_(new TraceTableModel(this)), view_(new FrozenTableView(this)),
      caption_(new QLabel(this)), copy_(new QPushButton(QStringLiteral("Копировать"), this)),
      saveCsv_(new QPushButton(QStringLiteral("Сохранить CSV…"), this)),
      print_(new QPushButton(QStringLiteral("Печать…"), this)),
      blank_(new QPushButton(QStringLiteral("Пустая таблица…"), this)),
      pdf_(new QPushButton(QStringLiteral("PDF и HTML…"), this)),
      columns_(new QPushButton(QStringLiteral("Столбцы…"), this)),
      guess_(new QCheckBox(QStringLiteral("Угадай значение"), this)),
      fold_(new QCheckBox(QStringLiteral("По проходам"), this)) {
    setObjectName(QStringLiteral("traceTablePage"));
    view_->setObjectName(QStringLiteral("traceTable"));
    caption_->setObjectName(QStringLiteral("traceTableCaption"));
    copy_->setObjectName(QStringLiteral("traceTableCopy"));
    saveCsv_->setObjectName(QStringLiteral("traceTableSaveCsv"));
    print_->setObjectName(QStringLiteral("traceTablePrint"));
    blank_->setObjectName(QStringLiteral("traceTableBlank"));
    pdf_->setObjectName(QStringLiteral("traceTablePdf"));
    columns_->setObjectName(QStringLiteral("traceTableColumns"));
    guess_->setObjectName(QStringLiteral("traceTableGuess"));
    const QString guessTip =
        QStringLiteral("Перед каждым шагом показать его строку со знаком «?» там, где он запишет "
                       "значение, и спросить, истинно ли условие; Next открывает ответ (G)");
    guess_->setToolTip(guessTip);
    guess_->setAccessibleDescription(guessTip);
    guess_->setFocusPolicy(Qt::TabFocus);
    fold_->setObjectName(QStringLiteral("traceTableFold"));
    const QString foldTip = QStringLiteral(
        "Свернуть каждый проход цикла в одну строку: значения всех ячеек после прохода "
        "(записанные за проход — жёлтым) и всё, что он напечатал");
    fold_->setToolTip(foldTip);
    fold_->setAccessibleDescription(foldTip);
    fold_->setFocusPolicy(Qt::TabFocus);
    // Folding renumbers the rows, so the current step has to be found again by RowOfStep and
    // brought back into view. The step column is refitted because a folded row names a range of
    // steps instead of one.
    connect(fold_, &QCheckBox::toggled, this, [this](bool on) {
        model_->SetFolded(on);
        FitStepColumn();
        UpdateCaption();
        if (model_->Current()) {
            const QModelIndex row = model_->index(model_->RowOfStep(*model_->Current()), 0);
            // NoUpdate moves the current index without touching the selection.
            view_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
            view_->scrollTo(row, QAbstractItemView::EnsureVisible);
        }
    });
    connect(guess_, &QCheckBox::toggled, this, [this](bool on) {
        model_->SetGuessing(on);
        ShowGuess();
    });

    auto* header = new GroupedHeader(TraceTableModel::kGroupRole, TraceTableModel::kGroupFirstRole,
                                     TraceTableModel::kGroupLastRole, view_);
    view_->setHorizontalHeader(header);
    // Setting the model gives the view its selection model, which ShowStep, the fold box and the
    // copying code use without a check for null.
    view_->setModel(model_);
    // Read from the back of a classroom as the task line is: 14 pixels at scale 1, growing
    // with the scale.
    QFont legible = view_->font();
    legible.setPixelSize(14);
    view_->setFont(legible);
    header->setFont(legible);
    view_->verticalHeader()->hide();
    // Rows of one height, so that a run of 100,000 steps scrolls without measuring them.
    view_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Taken from the view's font after setFont, with 6 pixels to spare; measured earlier, it would
    // be the height of the old font.
    view_->verticalHeader()->setDefaultSectionSize(view_->fontMetrics().height() + 6);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(true);
    view_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    view_->setSelectionBehavior(QAbstractItemView::SelectItems);
    view_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view_->setWordWrap(false);
    view_->setAlternatingRowColors(false);
    // The step, the line and the statement stay in view while the values scroll sideways.
    static_cast<FrozenTableView*>(view_)->Freeze(
        TraceTableModel::kFirstValueColumn,
        new GroupedHeader(TraceTableModel::kGroupRole, TraceTableModel::kGroupFirstRole,
                          TraceTableModel::kGroupLastRole));
    // Sends the view's events through eventFilter first, which can take a key before the table
    // acts on it.
    view_->installEventFilter(this);
    view_->setAccessibleName(QStringLiteral("Таблица трассировки"));
    view_->setAccessibleDescription(
        QStringLiteral("Строка на каждый шаг: номер шага, строка программы, оператор, значения, "
                       "записанные на этом шаге (жёлтым) и прочитанные (оранжевым), и вывод. "
                       "Щелчок по строке или стрелки вверх и вниз переходят к этому шагу."));
    // Only a plain click jumps: with Ctrl or Shift held, a click changes the selection for copying
    // and must leave the run where it is. Rows count from 0 and onJump from 1, so the first row of
    // an unfolded table asks for step 1. For a folded row StepOfRow gives the last step of the
    // pass.
    connect(view_, &QTableView::clicked, this, [this](const QModelIndex& index) {
        if (onJump && index.isValid() && QApplication::keyboardModifiers() == Qt::NoModifier) {
            onJump(static_cast<int>(model_->StepOfRow(index.row())) + 1);
        }
    });

    // The tips are plain UTF-8 literals, hence fromUtf8 in the loop. Each serves both as the tool
    // tip and as the description for a screen reader.
    const struct {
        QPushButton* button;
        const char* tip;
    } buttons[] = {
        {copy_, "Скопировать выделенные ячейки (или всю таблицу) для электронной таблицы, "
                "столбцы через табуляцию (Ctrl+C)"},
        {saveCsv_, "Сохранить всю таблицу выполнения в файл CSV для Excel или LibreOffice"},
        {print_, "Напечатать задание, текст программы и таблицу, с предварительным просмотром: "
                 "таблица уложена по ширине листа"},
        {blank_, "Напечатать пустую таблицу: только столбцы и номера шагов, клетки не меньше "
                 "12 мм, чтобы ученики заполнили её от руки"},
        {pdf_, "Сохранить таблицу или пустую таблицу в PDF, или страницу HTML для браузера"},
        {columns_, "Выбрать переменные, массивы и ячейки массивов, которые показывают таблица, "
                   "копия, CSV и печать"},
    };
    auto* bar = new QHBoxLayout;
    bar->setContentsMargins(0, 0, 0, 0);
    bar->addWidget(caption_, 1);
    bar->addWidget(fold_);
    bar->addWidget(guess_);
    for (const auto& b : buttons) {
        b.button->setToolTip(QString::fromUtf8(b.tip));
        b.button->setAccessibleDescription(QString::fromUtf8(b.tip));
        // A click leaves the keys with the table.
        b.button->setFocusPolicy(Qt::TabFocus);
        bar->addWidget(b.button);
    }
    connect(copy_, &QPushButton::clicked, this, &TraceTablePage::CopySelection);
    connect(saveCsv_, &QPushButton::clicked, this, [this] { Save(Export::Csv); });
    connect(columns_, &QPushButton::clicked, this, &TraceTablePage::ChooseColumns);
    connect(print_, &QPushButton::clicked, this, [this] { PrintPreview(false); });
    connect(blank_, &QPushButton::clicked, this, [this] { PrintPreview(true); });
    // setMenu does not take ownership, so the menu is made a child of the button to be deleted
    // with it.
    auto* saves = new QMenu(pdf_);
    saves->addAction(QStringLiteral("Таблица в PDF…"), this, [this] { Save(Export::Pdf); });
    saves->addAction(QStringLiteral("Пустая таблица в PDF…"), this,
                     [this] { Save(Export::BlankPdf); });
    saves->addAction(QStringLiteral("Страница HTML…"), this, [this] { Save(Export::Html); });
    saves->addAction(QStringLiteral("Пустая таблица HTML…"), this,
                     [this] { Save(Export::BlankHtml); });
    pdf_->setMenu(saves);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->setSpacing(4);
    layout->addLayout(bar);
    layout->addWidget(view_, 1);
    UpdateCaption();
}

TraceTablePage::~TraceTablePage() = default;

// The model holds pointers to the old program and trace, so it is cleared before source_ is
// replaced. The hidden cells are numbers within the old program and the page's own run was made
// from it, so neither may carry over to the new one.
void TraceTablePage::SetSource(Source source) {
    model_->Clear();
    hidden_.clear();
    ownRun_.reset();
    source_ = std::move(source);
    UpdateCaption();
}

// The trace is not copied here: it has to stay in place for as long as the model shows it. The
// page's own run is dropped, since ExportTrace prefers the model's trace from now on, and the
// remembered widths go because they belong to the columns of the previous run.
void TraceTablePage::ShowRun(const Trace& trace) {
    ownRun_.reset();
    widestShown_.clear();
    widestPrinted_ = 0;
    widestPasses_ = 0;
    // ShowStep may have turned stretching off to fit a long printed text; a new run starts with it
    // on again.
    view_->horizontalHeader()->setStretchLastSection(true);
    if (source_.program) {
        model_->SetRun(*source_.program, trace, hidden_);
        FitColumns();
    }
    UpdateCaption();
}

// Needs a program in source_, which both callers have made sure of. Fitting to contents comes
// first, because it sets every column and would undo the widths chosen after it for the statement
// and the step.
void TraceTablePage::FitColumns() {
    {
        view_->resizeColumnsToContents();
        // The statement's column as wide as the longest statement, up to 40 characters; the
        // value columns widen as their values come.
        // Measured in bold, as the current row shows them.
        QFont bold = view_->font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        int widest = view_->columnWidth(TraceTableModel::kStatementColumn);
        // Goes over the source lines of the step sites, not over the rows, so the width already
        // suits statements that the run has not reached.
        for (const StepSite& site : source_.program->sites) {
            QString text = QString::fromStdString(SourceLineText(*source_.program, site.range));
            // A condition's answer after it.
            if (site.kind == StepKind::If || site.kind == StepKind::While ||
                site.kind == StepKind::Until) {
                text += QStringLiteral(" → false"); // the longer answer
            }
            widest = std::max(widest, metrics.horizontalAdvance(text) + kCellPadding);
        }
        // The cap is 40 widths of «x» in bold: with an «x» of 8 pixels the column stops at 320,
        // however long the statement.
        view_->setColumnWidth(TraceTableModel::kStatementColumn,
                              std::min(widest, metrics.horizontalAdvance(QLatin1Char('x')) * 40));
        FitStepColumn();
    }
}

// Takes the cells in any order and with repeats: {7, 3, 7} becomes {3, 7}. The model requires
// increasing order, and ChooseColumns looks cells up by binary search.
void TraceTablePage::SetHiddenCells(std::vector<std::uint32_t> cells) {
    std::sort(cells.begin(), cells.end());
    cells.erase(std::unique(cells.begin(), cells.end()), cells.end());
    hidden_ = std::move(cells);
    // These lengths are indexed by value column, and hiding a cell shifts the columns after it, so
    // the old entries would be read for the wrong columns.
    widestShown_.clear();
    if (model_->HasRun()) {
        model_->SetHidden(hidden_);
        FitColumns();
        if (model_->Current()) {
            // FitColumns has just reset the widths; showing the current step again widens the
            // columns for its values and scrolls back to its row.
            ShowStep(*model_->trace(), *model_->Current());
        }
    }
    UpdateCaption();
}

// Sizes the column for the last step number of the whole run, not for the rows reached, so it does
// not grow while stepping. Does nothing without a run.
void TraceTablePage::FitStepColumn() {
    const Trace* trace = model_->trace();
    if (!trace) {
        return;
    }
    QFont bold = view_->font();
    bold.setBold(true);
    const QFontMetrics metrics(bold);
    int digit = 0; // the widest digit: in a proportional face «1» is narrower than «8»
    for (char d = '0'; d <= '9'; ++d) {
        digit = std::max(digit, metrics.horizontalAdvance(QLatin1Char(d)));
    }
    // A run of 1340 steps has four digits, so the width is four times the widest digit; folded, it
    // is eight digits and the dash.
    int width = digit * static_cast<int>(QString::number(trace->StepCount()).size());
    if (model_->Folded()) { // «1201–1340»
        width = 2 * width + metrics.horizontalAdvance(QStringLiteral("–"));
    }
    // Never narrower than the column's own header needs, which matters for short runs with one or
    // two digits.
    view_->setColumnWidth(
        TraceTableModel::kStepColumn,
        std::max(view_->horizontalHeader()->sectionSizeHint(TraceTableModel::kStepColumn),
                 width + kCellPadding));
}

// Step k counts from 0, and the trace must be the one the model was given, since the table's
// columns are looked up with it. The model moves first: the texts measured below are read from its
// row for step k, which has to exist by then.
void TraceTablePage::ShowStep(const Trace& trace, std::size_t k) {
    model_->ShowStep(k);
    // A column as wide as the widest value it has shown, in bold.
    std::optional<QFontMetrics> metrics;
    const std::size_t writes = trace.Writes(k).size();
    const std::size_t reads = trace.Reads(k).size();
    // One index covers both lists, writes first: with 1 write and 2 reads, i = 0 is the write, and
    // i = 1 and 2 are reads 0 and 1.
    for (std::size_t i = 0; i < writes + reads; ++i) { // the values read are shown too
        const int column = i < writes ? model_->table().ColumnOfWrite(trace, k, i)
                                      : model_->table().ColumnOfRead(trace, k, i - writes);
        // A negative number means the access has no column in this table, so there is nothing to
        // widen.
        if (column >= 0) {
            // The table counts value columns only, while the view has the fixed ones before them:
            // value column 2 is view column 6.
            const int c = TraceTableModel::kFirstValueColumn + column;
            // Asked through the model, so the text measured is the one displayed, for a folded row
            // too.
            const QString shown = model_->index(model_->RowOfStep(k), c).data().toString();
            // Measured only when longer than any value the column has shown: measuring and
            // asking the view at every step cost a third of a millisecond.
            if (widestShown_.size() <= column) {
                // Grown only as far as the columns seen so far; new entries start at 0, so the
                // first text that isn't empty gets measured.
                widestShown_.resize(column + 1, 0);
            }
            if (shown.size() <= widestShown_[column]) {
                continue;
            }
            widestShown_[column] = static_cast<int>(shown.size());
            // The bold metrics are made at most once per call, and not at all on a step where no
            // value is longer than before.
            if (!metrics) {
                QFont bold = view_->font();
                bold.setBold(true);
                metrics.emplace(bold);
            }
            const int needed = metrics->horizontalAdvance(shown) + kCellPadding;
            // Columns are only ever widened here, so going back to a step with shorter values does
            // not make the table jump.
            if (needed > view_->columnWidth(c)) {
                view_->setColumnWidth(c, needed);
            }
        }
    }
    // «Проход» as wide as the passes it names.
    {
        const QString passes =
            model_->index(model_->RowOfStep(k), TraceTableModel::kPassColumn).data().toString();
        // The same economy as for the values: passes are measured only when their text is longer
        // than any before in this run.
        if (passes.size() > widestPasses_) {
            widestPasses_ = static_cast<int>(passes.size());
            QFont bold = view_->font();
            bold.setBold(true);
            const int needed = QFontMetrics(bold).horizontalAdvance(passes) + kCellPadding;
            if (needed > view_->columnWidth(TraceTableModel::kPassColumn)) {
                view_->setColumnWidth(TraceTableModel::kPassColumn, needed);
            }
        }
    }
    // «Вывод» as wide as the longest text printed on a row, up to 60 characters; the tip of a
    // cell shows what is cut off.
    if (!PrintedBy(*model_->program(), trace, k).empty()) {
        const int printed = model_->columnCount() - 1;
        const QString shown = model_->index(model_->RowOfStep(k), printed).data().toString();
        if (shown.size() > widestPrinted_) {
            widestPrinted_ = static_cast<int>(shown.size());
            QFont bold = view_->font();
            bold.setBold(true);
            const QFontMetrics metrics(bold);
            // Only the text is capped, at 60 widths of «x»; the padding is added after that.
            const int needed = std::min(metrics.horizontalAdvance(shown),
                                        metrics.horizontalAdvance(QLatin1Char('x')) * 60) +
                               kCellPadding;
            if (needed > view_->columnWidth(printed)) {
                // A stretched last column takes its width from the room left in the view.
                // Stretching has to go before a width of its own is set, so that the table can
                // grow past the view and scroll.
                view_->horizontalHeader()->setStretchLastSection(false);
                view_->setColumnWidth(printed, needed);
            }
        }
    }
    const QModelIndex row = model_->index(model_->RowOfStep(k), 0);
    // Only the current index moves, so cells selected for copying stay selected while the run is
    // stepped.
    view_->selectionModel()->setCurrentIndex(row, QItemSelectionModel::NoUpdate);
    view_->scrollTo(row, QAbstractItemView::EnsureVisible);
    // Called after the scroll to the current row, so that the row to guess, when there is one, has
    // the last word on what is in view.
    ShowGuess();
    UpdateCaption();
}

// Goes through the check box, whose toggled signal does the work, so the box and the model cannot
// disagree.
void TraceTablePage::ToggleGuessing() {
    guess_->toggle();
}

// Does nothing unless the model has a row to guess, so callers need not check whether guessing is
// on. The row is scrolled into view even when there is no question or nobody listens on onAsk.
void TraceTablePage::ShowGuess() {
    const std::optional<int> row = model_->GuessRow();
    if (!row) {
        return;
    }
    view_->scrollTo(model_->index(*row, 0), QAbstractItemView::EnsureVisible);
    const QString question = model_->GuessQuestion();
    if (onAsk && !question.isEmpty()) {
        onAsk(question);
    }
}

void TraceTablePage::ShowEnded() {
    model_->ShowEnded();
    UpdateCaption();
}

// Picks the text by state, in this order: no program, no run yet, a current step, an ended run. An
// ended run is told from an unfinished one only by the missing current step. Must be called after
// every change to source_ or the model, since the buttons are enabled here as well.
void TraceTablePage::UpdateCaption() {
    QString text;
    if (!source_.program) {
        text = QStringLiteral("В программе ошибка: таблицы нет.");
    } else if (!model_->HasRun()) {
        text = QStringLiteral("Таблица заполняется по ходу выполнения: нажмите Start (F5).");
    } else if (model_->Current()) {
        text = QStringLiteral("Шаг %1, строк в таблице: %2")
                   .arg(*model_->Current() + 1)
                   .arg(model_->rowCount());
    } else {
        text = QStringLiteral("Выполнение закончено, строк в таблице: %1").arg(model_->rowCount());
    }
    caption_->setText(text);
    caption_->setAccessibleName(text);
    // These need a program but no run on screen, because ExportTrace can make one. Copying takes
    // what the view shows and so needs rows.
    for (QPushButton* b : {saveCsv_, print_, blank_, pdf_, columns_}) {
        b->setEnabled(source_.program != nullptr);
    }
    copy_->setEnabled(model_->rowCount() > 0);
}

// Returning true keeps the key from the table; whatever is not handled here falls through to the
// view's own behaviour.
bool TraceTablePage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == view_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy)) {
            CopySelection();
            return true;
        }
        // Letters and signs are the window's keys (G, L, +, −), not a search among the rows.
        const QString text = key->text();
        // Shift and the keypad flag are allowed, so a capital letter or a keypad «+» counts as a
        // plain key. Ctrl, Alt and the like are not, and spaces stay with the table.
        if (!text.isEmpty() && text.at(0).isPrint() && !text.at(0).isSpace() &&
            (key->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) == Qt::NoModifier) {
            QCoreApplication::sendEvent(window(), event);
            return true;
        }
        // Up and down go to the row above or below, as a click on it does; down from the last
        // row is the next step.
        if ((key->key() == Qt::Key_Up || key->key() == Qt::Key_Down) &&
            key->modifiers() == Qt::NoModifier && onJump && model_->rowCount() > 0) {
            // After the run has ended no step is current, so the view's own index is used. That is
            // row -1 when there is none, and Down then leads to row 0; the max keeps Up from going
            // above the first row.
            const int from = model_->Current() ? model_->RowOfStep(*model_->Current())
                                               : view_->currentIndex().row();
            const int to = std::max(0, from + (key->key() == Qt::Key_Up ? -1 : 1));
            // Folded, there is no row below the last one to ask for its step, so the target is the
            // step after the last pass. If that pass ends on step 9 counted from 0, the next is
            // 10, which onJump counts as 11: hence + 2.
            if (model_->Folded() && to >= model_->rowCount()) {
                onJump(static_cast<int>(model_->StepOfRow(from)) + 2);
            } else {
                // Unfolded, row and step are the same number, so one past the last row is already
                // the next step. Folded, Down lands on the last step of the pass below.
                onJump(static_cast<int>(model_->Folded() ? model_->StepOfRow(to) : to) + 1);
            }
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

namespace {

// The rows and columns a copy takes: the selected ones, all of them when nothing is selected,
// every column when every row is.
struct Selection {
    // Sets, so that overlapping ranges count once and the copy comes out in table order, not in
    // the order of selecting.
    std::set<int> rows, cols;
    bool all = false;
};

// Gives the rows and columns the selection touches, not its cells: separate ranges yield a grid
// that may include cells nobody selected. SelectionText leaves those empty.
Selection Selected(const QTableView* view, const TraceTableModel* model) {
    Selection s;
    // By its rectangles, not cell by cell: Ctrl+A on a long run is a hundred million cells.
    const QItemSelection selected = view->selectionModel()->selection();
    for (const QItemSelectionRange& range : selected) {
        for (int r = range.top(); r <= range.bottom(); ++r) {
            s.rows.insert(r);
        }
        for (int c = range.left(); c <= range.right(); ++c) {
            s.cols.insert(c);
        }
    }
    s.all = selected.isEmpty();
    if (s.all) {
        for (int r = 0; r < model->rowCount(); ++r) {
            s.rows.insert(r);
        }
    }
    // A selection that touches every row is widened to all the columns, so one column selected
    // from top to bottom copies the whole table.
    if (s.all || static_cast<int>(s.rows.size()) == model->rowCount()) {
        s.cols.clear();
    }
    if (s.cols.empty()) {
        for (int c = 0; c < model->columnCount(); ++c) {
            s.cols.insert(c);
        }
    }
    return s;
}

QString Russian(const std::string& text) {
    return QString::fromStdString(text);
}

} // namespace

// The size of the grid, not the number of selected cells: with cells (0, 4) and (2, 6) selected it
// is 2 by 2, which is also the shape of the text copied.
std::pair<std::size_t, std::size_t> TraceTablePage::SelectionShape() const {
    const Selection s = Selected(view_, model_);
    return {s.rows.size(), s.cols.size()};
}

// Builds one tab-separated record per row. Every record has a field for each column of the grid,
// empty where the cell was not selected, so that the columns line up when pasted.
QString TraceTablePage::SelectionText() const {
    const Selection selection = Selected(view_, model_);
    const std::set<int>& rows = selection.rows;
    const std::set<int>& cols = selection.cols;
    const bool all = selection.all;
    std::string text;
    std::vector<std::string> fields;
    // Names of columns go along only when every row is copied; a part of the table is pasted as
    // bare values.
    const bool header = static_cast<int>(rows.size()) == model_->rowCount();
    // The conditions' answers, which the view shows after the statement, in a column of their
    // own after it, as in the CSV.
    const bool conditions =
        model_->table().HasConditions() && cols.contains(TraceTableModel::kStatementColumn);
    if (header) {
        for (const int c : cols) {
            fields.push_back(model_->headerData(c, Qt::Horizontal, Qt::AccessibleTextRole)
                                 .toString()
                                 .toStdString());
            // The heading and the rows add this extra field under the same condition and in the
            // same place; changing one without the other would shift the columns after it.
            if (conditions && c == TraceTableModel::kStatementColumn) {
                fields.emplace_back("Условие");
            }
        }
        text += DelimitedRecord(fields, '\t');
    }
    for (const int r : rows) {
        fields.clear();
        for (const int c : cols) {
            // The tests run from cheap to dear: with nothing selected, the selection model is not
            // asked about each cell.
            const bool chosen = all || view_->selectionModel()->isSelected(model_->index(r, c)) ||
                                static_cast<int>(rows.size()) == model_->rowCount();
            fields.push_back(chosen ? model_->CellText(r, c).toStdString() : std::string());
            if (conditions && c == TraceTableModel::kStatementColumn) {
                fields.push_back(chosen ? model_->ConditionText(r).toStdString() : std::string());
            }
        }
        text += DelimitedRecord(fields, '\t');
    }
    return QString::fromStdString(text);
}

// Beyond this many cells a copy is more than a spreadsheet takes from the clipboard in good
// time, and the window holds it while it owns the clipboard: it asks first.
constexpr std::size_t kLargeCopyCells = 2'000'000;

// A handler in confirmLarge answers in place of the message box. In the box No is the default
// button, so pressing Enter without reading declines.
bool TraceTablePage::Confirm(const QString& question) {
    if (confirmLarge) {
        return confirmLarge(question);
    }
    return QMessageBox::question(this, QStringLiteral("Большая таблица"), question,
                                 QMessageBox::Yes | QMessageBox::No,
                                 QMessageBox::No) == QMessageBox::Yes;
}

void TraceTablePage::CopySelection() {
    if (model_->rowCount() == 0) {
        return;
    }
    const auto [rows, cols] = SelectionShape();
    // Counted from the shape before any text is built. 100,000 rows by 21 columns make 2,100,000
    // cells and are asked about; exactly 2,000,000 are not. Each cell takes at least the byte of
    // its tab or line end, so the same number serves as the lower bound of the size in the
    // question.
    const std::size_t cells = rows * cols;
    if (cells > kLargeCopyCells &&
        !Confirm(QStringLiteral("Скопировать в буфер обмена %1 (%2 по %3)? Это не меньше %4 "
                                "текста: окно задумается надолго и будет держать его в памяти, "
                                "пока таблица в буфере обмена. Выделите строки и столбцы, "
                                "которые нужны, — скопируется только выделенное.")
                     .arg(Russian(CountOf(cells, "клетку", "клетки", "клеток")),
                          Russian(CountOf(rows, "строка", "строки", "строк")),
                          Russian(CountOf(cols, "столбцу", "столбца", "столбцов")),
                          Russian(SizeInRussian(cells))))) {
        return;
    }
    QApplication::clipboard()->setText(SelectionText());
}

// The trace on screen comes first, even if its run has ended. Otherwise the program is run once
// and the result kept, since a single save asks for the trace several times. Null means there is
// no program or no way to run it. The pointer into ownRun_ holds until SetSource or ShowRun drops
// that run.
const Trace* TraceTablePage::ExportTrace() {
    if (model_->trace()) {
        return model_->trace();
    }
    if (!ownRun_ && source_.program && source_.run) {
        ownRun_ = source_.run();
    }
    return ownRun_ ? &*ownRun_ : nullptr;
}

// With nothing to export the array stays empty, because Write returns before the first byte.
QByteArray TraceTablePage::ExportBytes(Export what) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    Write(what, buffer);
    return bytes;
}

// Returns false both when there is nothing to export and when the device refuses a write. Only the
// PDF goes through a model and so follows the folding of the view; the CSV and HTML writers are
// given the trace and a table.
bool TraceTablePage::Write(Export what, QIODevice& device) {
    const Trace* trace = ExportTrace();
    if (!trace || !source_.program) {
        return false;
    }
    const Program& program = *source_.program;
    if (what == Export::Pdf || what == Export::BlankPdf) {
        return WritePdf(
            device, PrintJob(what == Export::BlankPdf),
            QStringLiteral("Таблица трассировки: %1").arg(QFileInfo(source_.path).fileName()));
    }
    // A table of its own, because the model has none to offer when the trace comes from the page's
    // own run. The hidden cells have to be applied to it again.
    TraceTable table(program, *trace);
    table.Hide(hidden_);
    DeviceBuffer buffer(device);
    std::ostream out(&buffer);
    if (what == Export::Csv || what == Export::BlankCsv) {
        WriteTable(out, program, *trace, table,
                   {.separator = ';', .byteOrderMark = true, .blank = what == Export::BlankCsv});
    } else {
        WriteTableHtml(out, program, *trace, table,
                       {.title = QFileInfo(source_.path).fileName().toStdString(),
                        .task = source_.task.toStdString(),
                        .blank = what == Export::BlankHtml});
    }
    out.flush();
    // The stream keeps its bad bit once a write has failed, so this one test covers the whole
    // output.
    return static_cast<bool>(out);
}

// Takes the same table and options as Write, and the two must be changed together, or the size in
// the question would not be that of the file. Zero, for a PDF or when there is no trace, keeps
// Save from asking.
std::uint64_t TraceTablePage::ExportSize(Export what) {
    const Trace* trace = ExportTrace();
    if (!trace || !source_.program) {
        return 0;
    }
    const Program& program = *source_.program;
    if (what == Export::Pdf || what == Export::BlankPdf) {
        return 0; // as many pages as it takes, without a question
    }
    TraceTable table(program, *trace);
    table.Hide(hidden_);
    if (what == Export::Csv || what == Export::BlankCsv) {
        return TableBytes(
            program, *trace, table,
            {.separator = ';', .byteOrderMark = true, .blank = what == Export::BlankCsv});
    }
    return TableHtmlBytes(program, *trace, table,
                          {.title = QFileInfo(source_.path).fileName().toStdString(),
                           .task = source_.task.toStdString(),
                           .blank = what == Export::BlankHtml});
}

// Returns two lines: the file that failed and a reason. The reason is found by looking for each
// code's system text within systemText, and the first match wins; an empty or unknown text gets
// the general advice at the end.
QString WriteFailure(const QString& path, const QString& systemText) {
    const QString file =
        QStringLiteral("Не удаётся сохранить «%1».").arg(QDir::toNativeSeparators(path));
    // Qt reports a failed write in the system's words, strerror's: matched against them here.
    static const struct {
        int code;
        const char* reason;
    } reasons[] = {
        {ENOSPC, "Нет места на диске."},
#ifdef EDQUOT // not on Windows
        {EDQUOT, "Нет места на диске: исчерпана квота."},
#endif
        {EFBIG, "Файл получается больше, чем допускает диск."},
        {EROFS, "Папка только для чтения."},
        {EACCES, "Нет прав на запись."},
        {EPERM, "Нет прав на запись."},
        {ENOENT, "Такой папки нет."},
        {EISDIR, "Это папка, а не файл."},
        {EIO, "Ошибка ввода-вывода: диск не отвечает или повреждён."},
    };
    for (const auto& r : reasons) {
        // Asked from the system at run time, so the words are in the same language as those Qt
        // passes on; a fixed English list would miss a localized message.
        const QString words = QString::fromLocal8Bit(std::strerror(r.code));
        if (!systemText.isEmpty() && systemText.contains(words, Qt::CaseInsensitive)) {
            return file + QLatin1Char('\n') + QString::fromUtf8(r.reason);
        }
    }
    return file + QLatin1Char('\n') +
           QStringLiteral("Файл не удалось записать: проверьте, что диск подключён и на нём есть "
                          "место, и сохраните в другую папку.");
}

// Returns an empty string on success and otherwise the message to show. The checks before opening
// pass strerror's words, so that WriteFailure finds them in its table just as it does Qt's.
QString TraceTablePage::SaveTo(Export what, const QString& path) {
    const QFileInfo target(path);
    if (target.isDir()) {
        return WriteFailure(path, QString::fromLocal8Bit(std::strerror(EISDIR)));
    }
    // A file that is there but may not be written: the system says why (no rights, a disk
    // mounted read-only).
    if (target.exists() && ::access(QFile::encodeName(path).constData(), W_OK) != 0) {
        return WriteFailure(path, QString::fromLocal8Bit(std::strerror(errno)));
    }
    // A device or a pipe is written into as it is: a file put in its place would replace it.
    QSaveFile saved(path);
    QFile direct(path);
    // Only something that exists and is not a regular file is opened directly; a new path goes to
    // the QSaveFile. The casts give both branches one type.
    QFileDevice& file = target.exists() && !target.isFile() ? static_cast<QFileDevice&>(direct)
                                                            : static_cast<QFileDevice&>(saved);
    if (!file.open(QIODevice::WriteOnly)) {
        return WriteFailure(path, file.errorString());
    }
    // Every write, the last flush and the closing are checked: a full disk shows in any of them.
    const bool written = Write(what, file) && file.flush() && file.error() == QFileDevice::NoError;
    if (!written) {
        // Taken before cancelWriting, so that the text is still that of the write that failed.
        const QString reason = file.errorString();
        if (&file == &saved) {
            saved.cancelWriting();
        }
        return WriteFailure(path, reason);
    }
    if (&file == &saved) {
        // Here the temporary file takes the target's name; until this succeeds nothing has been
        // saved, so its failure is reported like that of a write.
        if (!saved.commit()) {
            return WriteFailure(path, saved.errorString());
        }
    } else {
        direct.close();
        if (direct.error() != QFileDevice::NoError) {
            return WriteFailure(path, direct.errorString());
        }
    }
    // The next save dialog opens here.
    SaveSettings().setValue(kSaveFolderKey, target.absolutePath());
    return QString();
}

// Asks first and picks the file afterwards, so that nobody chooses a name for a table they then
// decide not to save. PDFs are judged by pages and the rest by bytes.
void TraceTablePage::Save(Export what) {
    const bool csv = what == Export::Csv || what == Export::BlankCsv;
    if (what == Export::Pdf || what == Export::BlankPdf) {
        // The writer only gives ConfirmPages a paged device to lay the table out on; the buffer
        // behind it is thrown away.
        QBuffer nowhere;
        nowhere.open(QIODevice::WriteOnly);
        QPdfWriter pdf(&nowhere);
        pdf.setResolution(600);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        const TablePrint job = PrintJob(what == Export::BlankPdf);
        if (!job.model || !ConfirmPages(pdf, job)) {
            return;
        }
    }
    const std::uint64_t bytes = ExportSize(what);
    // For a PDF the size is 0, so it does not get a second question after the one about pages.
    if (bytes > kLargeTableBytes) {
        const Trace* trace = ExportTrace();
        const std::size_t columns =
            source_.program && trace ? TraceTable(*source_.program, *trace).ColumnCount() : 0;
        const QString question =
            QStringLiteral("Таблица займёт %1: %2, %3 значений. Такую не откроет ни одна "
                           "электронная таблица, а запись займёт время и место на диске. Всё "
                           "равно сохранить?")
                .arg(Russian(SizeInRussian(bytes)),
                     Russian(CountOf(trace ? trace->StepCount() : 0, "шаг", "шага", "шагов")),
                     Russian(CountOf(columns, "столбец", "столбца", "столбцов")));
        if (!Confirm(question)) {
            return;
        }
    }
    const QFileInfo program(source_.path);
    // Only the last extension is dropped: «lab.v2.pas» gives «lab.v2», and its blank PDF is
    // suggested as «lab.v2-пустая.pdf».
    const QString base = program.completeBaseName();
    const bool pdf = what == Export::Pdf || what == Export::BlankPdf;
    const bool blank = what == Export::BlankHtml || what == Export::BlankPdf;
    const QString suggested = base + (blank ? QStringLiteral("-пустая") : QString()) +
                              (csv   ? QStringLiteral(".csv")
                               : pdf ? QStringLiteral(".pdf")
                                     : QStringLiteral(".html"));
    const QString path = QFileDialog::getSaveFileName(
        this,
        what == Export::Csv ? QStringLiteral("Сохранить таблицу трассировки как CSV")
        : blank ? QStringLiteral("Сохранить пустую таблицу для печати")
        : pdf   ? QStringLiteral("Сохранить таблицу трассировки в PDF")
                : QStringLiteral("Сохранить страницу для печати"),
        QDir(SaveFolder()).filePath(suggested),
        csv   ? QStringLiteral("Таблица CSV (*.csv)")
        : pdf ? QStringLiteral("Документ PDF (*.pdf)")
              : QStringLiteral("Страница HTML (*.html)"));
    // An empty path means the dialog was cancelled, which is not a failure and needs no message.
    if (path.isEmpty()) {
        return;
    }
    const QString failure = SaveTo(what, path);
    if (!failure.isEmpty()) {
        QMessageBox::warning(this, QStringLiteral("Сохранение таблицы"), failure);
    }
}

// Tries the folder of the last save, if it still exists, then the program's folder, if it can be
// written to, and then the home folder.
QString TraceTablePage::SaveFolder() const {
    const QString last = SaveSettings().value(kSaveFolderKey).toString();
    if (!last.isEmpty() && QFileInfo(last).isDir()) {
        return last;
    }
    // Beside the program, unless that folder is not the teacher's (the shipped examples).
    const QFileInfo program(source_.path);
    return QFileInfo(program.path()).isWritable() ? program.path() : QDir::homePath();
}

// Printing has a model of its own, so that showing the whole run there does not move the step or
// the rows on screen. The pointer is good until the next call, which replaces the model; null
// means there is nothing to print.
const TraceTableModel* TraceTablePage::PrintModel() {
    const Trace* trace = ExportTrace();
    if (!trace || !source_.program) {
        return nullptr;
    }
    printModel_ = std::make_unique<TraceTableModel>();
    printModel_->SetRun(*source_.program, *trace, hidden_);
    // The step count is unsigned, so with no steps the subtraction would wrap round to a huge step
    // number.
    if (trace->StepCount() > 0) {
        printModel_->ShowStep(trace->StepCount() - 1);
    }
    // ShowStep has brought the rows to the end of the run; ending it keeps them and leaves no row
    // marked as current on paper.
    printModel_->ShowEnded();
    printModel_->SetFolded(model_->Folded());
    return printModel_.get();
}

// Each call makes a new print model, so a job made earlier must not be used after it. The model in
// the job is null when there is nothing to print, which Save and PrintPreview check before laying
// it out.
TablePrint TraceTablePage::PrintJob(bool blank) {
    return TablePrint{PrintModel(), QFileInfo(source_.path).fileName(), source_.task, blank};
}

// Beyond this many pages a print is no handout: the window asks first.
constexpr int kLargePrintPages = 300;

// Needs a job with a model. The device should already have its page size and resolution, since the
// layout and so the number of pages is worked out for it. 300 pages pass without a question, 301
// ask.
bool TraceTablePage::ConfirmPages(QPagedPaintDevice& device, const TablePrint& job) {
    const PrintLayout layout = LayOut(device, job);
    if (layout.pages <= kLargePrintPages) {
        return true;
    }
    return Confirm(
        QStringLiteral("Таблица займёт около %1 (%2, столбцы в %3). Столько никто не "
                       "раздаст на уроке, а подготовка займёт время. Включите «По проходам» или "
                       "сократите программу. Всё равно печатать?")
            .arg(Russian(CountOf(static_cast<std::size_t>(layout.pages), "страницы", "страниц",
                                 "страниц")),
                 Russian(CountOf(static_cast<std::size_t>(job.model->rowCount()), "строка",
                                 "строки", "строк")),
                 Russian(CountOf(static_cast<std::size_t>(layout.bands), "полосу", "полосы",
                                 "полос"))));
}

// The blank table differs only by the flag in the job and the window's title. The printer is set
// up before ConfirmPages, which lays the table out on it.
void TraceTablePage::PrintPreview(bool blank) {
    const TablePrint job = PrintJob(blank);
    if (!job.model) {
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setDocName(QStringLiteral("Таблица трассировки: %1").arg(job.title));
    // The orientation chosen before the dialog shows the first page.
    if (!ConfirmPages(printer, job)) {
        return;
    }
    QPrintPreviewDialog dialog(&printer, this);
    dialog.setWindowTitle(blank ? QStringLiteral("Печать пустой таблицы")
                                : QStringLiteral("Печать таблицы трассировки"));
    // The preview asks for painting again whenever its page settings change, so each request
    // starts with an empty layout. The job is captured by value, but its model still belongs to
    // the page and must not be replaced while the dialog is open.
    connect(&dialog, &QPrintPreviewDialog::paintRequested, this, [job](QPrinter* p) {
        // Only the pages asked for in the print dialog, when some are.
        const bool some = p->printRange() == QPrinter::PageRange;
        PrintLayout layout;
        Print(*p, job, layout, some ? p->fromPage() : 1, some ? p->toPage() : 0);
    });
    // A handler takes the place of exec and gets the dialog only for the length of the call, as it
    // is destroyed on return.
    if (onPreview) {
        onPreview(dialog);
        return;
    }
    dialog.exec();
}

// Shows the columns as a tree of ticks and passes the cells left unticked to SetHiddenCells.
// Cancelling changes nothing, because hidden_ is only read until then.
void TraceTablePage::ChooseColumns() {
    const Trace* trace = ExportTrace();
    if (!trace || !source_.program) {
        return;
    }
    const Program& program = *source_.program;
    // Built without Hide, so that hidden columns are listed too and can be ticked again.
    const TraceTable all(program, *trace);
    QDialog dialog(this);
    dialog.setWindowTitle(QStringLiteral("Столбцы таблицы трассировки"));
    auto* hint = new QLabel(
        QStringLiteral("Отмеченные столбцы показывают таблица, копия, CSV и печать. У массива "
                       "можно оставить только нужные ячейки."),
        &dialog);
    hint->setWordWrap(true);
    auto* tree = new QTreeWidget(&dialog);
    tree->setObjectName(QStringLiteral("traceTableColumnTree"));
    tree->setHeaderHidden(true);
    tree->setAccessibleName(QStringLiteral("Столбцы"));
    // A scalar is an item of its own; an array's cells and a routine's variables are under its
    // name, which ticks or clears them all.
    QTreeWidgetItem* group = nullptr;
    QString groupKey;
    for (std::size_t c = 0; c < all.ColumnCount(); ++c) {
        const Variable& v = all.VariableOf(program, c);
        const int routine = all.RoutineOf(program, c);
        // Columns with equal keys share a group. A routine comes first, so an array inside routine
        // 2 goes under «r2»; elsewhere an array or record whose first cell is 10 gets «v10», and a
        // scalar an empty key. The letters keep routine 10 and cell 10 apart.
        const QString key = routine >= 0 ? QStringLiteral("r%1").arg(routine)
                            : v.dimensions > 0 || v.record >= 0
                                ? QStringLiteral("v%1").arg(v.firstCell)
                                : QString();
        const std::uint32_t cell = all.CellOf(c);
        // Relies on hidden_ being sorted, as SetHiddenCells leaves it.
        const bool shown = !std::binary_search(hidden_.begin(), hidden_.end(), cell);
        QTreeWidgetItem* item = nullptr;
        if (key.isEmpty()) {
            item = new QTreeWidgetItem(tree, {Russian(all.ColumnName(program, c))});
            group = nullptr;
            groupKey.clear();
        } else {
            // Compared with the previous column's key only, so the columns of a group have to
            // follow one another; a key that came back later would start a second group of the
            // same name.
            if (key != groupKey) {
                group = new QTreeWidgetItem(
                    tree, {routine >= 0
                               ? Russian(program.routines[static_cast<std::size_t>(routine)].name)
                               : Russian(v.name)});
                // With the automatic third state, ticking the group ticks its children, and the
                // group shows a partial mark when only some are ticked.
                group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
                groupKey = key;
            }
            item = new QTreeWidgetItem(group, {Russian(all.ColumnName(program, c))});
        }
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Only the items of columns carry a cell number; group items have none, and the loop after
        // the dialog tells them apart by that.
        item->setData(0, Qt::UserRole, cell);
        item->setCheckState(0, shown ? Qt::Checked : Qt::Unchecked);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
    connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
    auto* layout = new QVBoxLayout(&dialog);
    layout->addWidget(hint);
    layout->addWidget(tree, 1);
    layout->addWidget(buttons);
    dialog.resize(std::max(dialog.sizeHint().width(), 420), 480);
    // A handler stands in for exec. A dialog's result starts as Rejected, so the handler has to
    // accept it for the choice to count.
    if (onChoose) {
        onChoose(dialog, *tree);
        if (dialog.result() == QDialog::Rejected) {
            return;
        }
    } else if (dialog.exec() != QDialog::Accepted) {
        return;
    }
    std::vector<std::uint32_t> hidden;
    // The iterator visits groups as well as columns. A group's value is invalid and is passed
    // over, so an unticked array is hidden through its cells, one by one.
    for (QTreeWidgetItemIterator it(tree); *it; ++it) {
        const QVariant cell = (*it)->data(0, Qt::UserRole);
        if (cell.isValid() && (*it)->checkState(0) == Qt::Unchecked) {
            hidden.push_back(cell.toUInt());
        }
    }
    SetHiddenCells(std::move(hidden));
}
