#pragma once

#include "program.h"
#include "trace.h"
#include "trace_table.h"

#include <QAbstractTableModel>
#include <QHash>
#include <QStringList>
#include <optional>
#include <vector>

// The trace table of the run being shown, for a table view: a row per step reached so far (the
// furthest one the run has been at, so that going back keeps the rows already seen), the step,
// its line and statement, a column per variable and array cell the run writes, and the printed
// text. A value written on a step has the memory view's written colour behind it, a value read
// the read colour; the current step's row is bold on a light blue, rows past it (after going
// back) grey. Rows are made from the recording only when the view asks for them.
class TraceTableModel : public QAbstractTableModel {
    Q_OBJECT

public:
    static constexpr int kStepColumn = 0;
    static constexpr int kLineColumn = 1;
    static constexpr int kStatementColumn = 2;
    // «Проход»: the pass each loop around the step is on («i: 2, j: 5»); folded, the pass of the
    // outermost loop.
    static constexpr int kPassColumn = 3;
    static constexpr int kFirstValueColumn = 4;

    // What the header says of a value column that belongs to an array: the array's name, and
    // the first and last columns of its cells; for other columns, an empty name.
    static constexpr int kGroupRole = Qt::UserRole + 1;
    static constexpr int kGroupFirstRole = Qt::UserRole + 2;
    static constexpr int kGroupLastRole = Qt::UserRole + 3;
    // The written or read mark of a value cell (a ValueMark), for tests and the guessing mode.
    static constexpr int kMarkRole = Qt::UserRole + 4;

    explicit TraceTableModel(QObject* parent = nullptr);

    // A new run: its columns, and no rows yet. The program and the trace stay where they are
    // until Clear or the next SetRun.
    // Without the columns of the cells `hidden` (in increasing order).
    void SetRun(const rowswap::pascal::Program& program, const rowswap::pascal::Trace& trace,
                const std::vector<std::uint32_t>& hidden = {});
    // The columns chosen again, the rows and the current one kept.
    void SetHidden(const std::vector<std::uint32_t>& hidden);
    // Step k (from 0) is shown: the rows reach it, and it is the current one.
    void ShowStep(std::size_t k);
    // The run has ended: its rows stay, none is current.
    void ShowEnded();
    // No run at all (another program, or the sample).
    void Clear();

    // «Угадай значение»: at whatever step the run stands, one more row shows the next step with
    // «?» where it will write, and its condition as a question, for the class to answer before
    // Next reveals them; the rows of the steps after it, seen before going back, stay hidden
    // meanwhile.
    void SetGuessing(bool on);
    bool Guessing() const { return guessing_; }
    // The row of the step to guess, when there is one.
    std::optional<int> GuessRow() const;
    // What the class is asked, for a screen reader: «Угадайте значение A[2, 3]».
    QString GuessQuestion() const;

    // «По проходам»: a row per pass of each loop of the main program (the values it wrote, the
    // last of each, and all it printed) and a row per step outside them. Off: a row per step.
    void SetFolded(bool on);
    bool Folded() const { return folded_; }
    // The row that shows step k, and the step a row stands for (a pass: its last step).
    int RowOfStep(std::size_t k) const;
    std::size_t StepOfRow(int row) const;

    bool HasRun() const { return trace_ != nullptr; }
    const rowswap::pascal::Program* program() const { return program_; }
    const rowswap::pascal::Trace* trace() const { return trace_; }
    const rowswap::pascal::TraceTable& table() const { return table_; }
    std::optional<std::size_t> Current() const { return current_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // A cell's text as the CSV has it (a value read in brackets): for copying.
    QString CellText(int row, int column) const;
    // The answer of the row's condition as the CSV's column «Условие» has it (TRUE, FALSE),
    // empty for a row without one or a pass.
    QString ConditionText(int row) const;

private:
    struct Group {
        QString name; // the array's name, empty for a scalar
        int first = 0;
        int last = 0;
    };
    void MakeColumns(); // the groups and the labels of the value columns
    QVariant ValueData(std::size_t k, std::size_t column, int role) const;
    QVariant GuessData(std::size_t k, int column, int role) const;
    // The steps a row shows, first and last; a row of the guess has none.
    std::size_t RowFirst(int row) const;
    std::size_t RowLast(int row) const;
    int StepRows() const; // the rows of steps reached, without the row to guess
    // The steps a row is shown for, unfolded: those reached, or while guessing those up to the
    // current one.
    int Shown() const;
    // A pass's row: each column's value after the pass, whether the pass wrote it, and what
    // the pass printed.
    struct PassRow {
        QStringList values;
        std::vector<bool> written;
        QString printed;
    };
    const PassRow& Pass(int row) const;
    // The last write to each column, `last`, taken on over steps [from, to).
    void ApplyWrites(std::size_t from, std::size_t to,
                     std::vector<const rowswap::pascal::Access*>& last) const;
    static constexpr std::size_t kStateEvery = 256;
    // Shows the rows a change of state leaves, as insertions or removals at the end.
    template <typename Change> void ChangeRows(Change change);

    const rowswap::pascal::Program* program_ = nullptr;
    const rowswap::pascal::Trace* trace_ = nullptr;
    rowswap::pascal::TraceTable table_;
    rowswap::pascal::LoopPasses loopPasses_;
    QStringList statements_; // per step site
    QList<Group> groups_;    // per value column
    QStringList cellLabels_; // per value column: the name, or an array cell's indices
    int rows_ = 0;
    std::optional<std::size_t> current_;
    bool guessing_ = false;
    bool folded_ = false;
    std::vector<std::uint32_t> passStarts_; // the first step of each row when folded
    mutable QHash<int, PassRow> passes_;    // rows made so far
    // The last write to each column before rows 0, kStateEvery, 2 kStateEvery, … when folded.
    mutable std::vector<std::vector<const rowswap::pascal::Access*>> states_;
};
