/*
 * Turns a recorded run into rows and columns for Qt's views: a row per step or, when folded, per
 * loop pass, with variables between the fixed columns and the printed output. SetRun prepares what
 * depends on the whole run; ShowStep, ShowEnded and SetGuessing then change how much is seen,
 * through ChangeRows. data() finds the steps a row covers by RowFirst and RowLast, then answers
 * from a step's accesses, from Pass for several steps or from GuessData for the step to guess.
 * Program and trace are held by pointer, so they must outlive their use here, until Clear or the
 * next SetRun.
 */
#include "trace_table_model.h"

#include "mark_words.h"
#include "vocabulary.h"

#include <QBrush>
#include <QFont>

using namespace rowswap::pascal;

namespace {

// The current step's row, behind the values it does not mark.
const QColor kCurrentRow(204, 228, 255);
// Rows past the current one, seen before going back.
const QColor kLaterRow(128, 128, 128);
// The row of the step to guess, behind what it does not ask.
const QColor kGuessRow(240, 240, 240);

// The length is passed along because a string_view need not end in a zero.
QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

TraceTableModel::TraceTableModel(QObject* parent) : QAbstractTableModel(parent) {}

// Builds groups_ and cellLabels_ in step with the table's columns: every turn of the loop appends
// exactly one entry to each, so both are indexed by value column, and groups_.last() is the entry
// of the column before. Needs program_ and table_ set first, with the hidden variables already
// taken out.
void TraceTableModel::MakeColumns() {
    const Program& program = *program_;
    groups_.clear();
    cellLabels_.clear();
    for (std::size_t c = 0; c < table_.ColumnCount(); ++c) {
        const Variable& v = table_.VariableOf(program, c);
        const QString name = FromUtf8(table_.LocalName(program, c));
        const int column = kFirstValueColumn + static_cast<int>(c);
        const int routine = table_.RoutineOf(program, c);
        if (routine >= 0) {
            // A routine's variables under its name, as the cells of an array.
            cellLabels_ << name;
            // Neighbours of the same routine share the first column of their group; a new routine
            // starts a group at its own column.
            const bool same = c > 0 && table_.RoutineOf(program, c - 1) == routine;
            groups_.append(Group{
                QString::fromStdString(program.routines[static_cast<std::size_t>(routine)].name),
                same ? groups_.last().first : column, column});
            continue;
        }
        // A plain variable outside a routine stands alone: its group has no name, and the
        // variable's own name is the cell label.
        if (v.dimensions == 0 && v.record < 0) {
            groups_.append(Group{QString(), column, column});
            cellLabels_ << name;
            continue;
        }
        if (v.record >= 0) {
            // "a[2].mark" under "a": "[2].mark"; "p.mark" under "p": "mark".
            const QString label = name.mid(static_cast<qsizetype>(v.name.size()));
            cellLabels_ << (label.startsWith(QLatin1Char('.')) ? label.mid(1) : label);
        } else {
            // "A[2, 3]" under "A": "2, 3". The cells of one array are next to each other.
            cellLabels_ << name.mid(static_cast<qsizetype>(v.name.size()) + 1).chopped(1);
        }
        // The column before must be outside any routine and belong to the same variable,
        // recognised by its first cell and not by its name.
        const bool same = c > 0 && table_.RoutineOf(program, c - 1) < 0 &&
                          table_.VariableOf(program, c - 1).firstCell == v.firstCell;
        groups_.append(
            Group{QString::fromStdString(v.name), same ? groups_.last().first : column, column});
    }
    // Every column of a group knows where the group ends.
    for (qsizetype g = groups_.size() - 1; g > 0; --g) {
        // Goes from right to left so that the end travels back through the whole group. Three
        // cells at columns 5, 6 and 7 start as 5–5, 5–6 and 5–7; the last gives its 7 to the
        // middle one, which gives it to the first. Nameless groups are single columns and are left
        // alone.
        if (!groups_[g].name.isEmpty() && groups_[g - 1].first == groups_[g].first) {
            groups_[g - 1].last = groups_[g].last;
        }
    }
}

// Changes which variables have columns without touching how far the run is shown. The kept passes
// and states hold one entry per column, so they go; passStarts_ depends on the steps alone and
// stays. Before the first run there is nothing to rebuild, and the list is not remembered: SetRun
// takes its own.
void TraceTableModel::SetHidden(const std::vector<std::uint32_t>& hidden) {
    if (!trace_) {
        return;
    }
    beginResetModel();
    table_ = TraceTable(*program_, *trace_);
    table_.Hide(hidden);
    MakeColumns();
    passes_.clear();
    states_.clear();
    endResetModel();
}

// Starts with no step rows, whatever the length of the trace: ShowStep brings them in. Folding and
// guessing stay as they were set.
void TraceTableModel::SetRun(const Program& program, const Trace& trace,
                             const std::vector<std::uint32_t>& hidden) {
    beginResetModel();
    program_ = &program;
    trace_ = &trace;
    table_ = TraceTable(program, trace);
    table_.Hide(hidden);
    loopPasses_ = LoopPasses(program, trace);
    statements_.clear();
    // One text per site, in the order of program.sites, so that a step's site number is the index
    // into statements_.
    for (const StepSite& site : program.sites) {
        statements_ << FromUtf8(SourceLineText(program, site.range));
    }
    MakeColumns();
    // Where each row starts when folded: at every step outside the main program's loops, and
    // at every pass of one of them (its header, or the step after a repeat's until).
    passStarts_.clear();
    int lastOuter = -1;
    bool afterUntil = false;
    for (std::size_t k = 0; k < trace.StepCount(); ++k) {
        const StepSite& site = program.sites[trace.StepAt(k).site];
        // The outermost loop is what counts, so the steps of a nested loop stay in the pass of the
        // loop around it.
        const int outer = program.OutermostLoop(site.loop);
        const bool header = site.loop == outer &&
                            (site.kind == StepKind::ForHeader || site.kind == StepKind::While);
        // With step 0 before a loop, a for header at steps 1 and 4, its body at 2, 3 and 5, and
        // step 6 after the loop, the starts are 0, 1, 4 and 6. Step 0 is taken as a start in any
        // case, which RowOfStep relies on.
        if (k == 0 || outer < 0 || outer != lastOuter || header || afterUntil) {
            passStarts_.push_back(static_cast<std::uint32_t>(k));
        }
        lastOuter = outer;
        // A repeat has no header step to mark a new pass, so its until marks the step that
        // follows. An until of an inner loop does not count.
        afterUntil = site.loop == outer && outer >= 0 && site.kind == StepKind::Until;
    }
    passes_.clear();
    states_.clear();
    rows_ = 0;
    current_.reset();
    endResetModel();
}

// How many steps have a row of their own when unfolded. While guessing, steps past the current one
// are held back even if the run has been there, since their rows would give the answers away.
int TraceTableModel::Shown() const {
    return guessing_ && !folded_ && current_ ? static_cast<int>(*current_) + 1 : rows_;
}

int TraceTableModel::StepRows() const {
    if (!folded_) {
        return Shown();
    }
    // Counts the passes that start before rows_. With starts 0, 1, 4, 6 and five steps reached,
    // the starts below 5 are 0, 1 and 4: three rows.
    return static_cast<int>(std::lower_bound(passStarts_.begin(), passStarts_.end(),
                                             static_cast<std::uint32_t>(rows_)) -
                            passStarts_.begin());
}

std::size_t TraceTableModel::RowFirst(int row) const {
    return folded_ ? passStarts_[static_cast<std::size_t>(row)] : static_cast<std::size_t>(row);
}

// The last step of a row, held to the steps reached so far: with starts 0, 1, 4, 6 and rows_ at 5,
// row 2 ends at step 4 and not 5. A pass with just one step reached therefore has equal first and
// last steps and is shown as a plain step. The row must be below StepRows().
std::size_t TraceTableModel::RowLast(int row) const {
    if (!folded_) {
        return static_cast<std::size_t>(row);
    }
    const auto next = static_cast<std::size_t>(row) + 1;
    const std::size_t end = next < passStarts_.size() ? passStarts_[next] : trace_->StepCount();
    return std::min(end, static_cast<std::size_t>(rows_)) - 1;
}

int TraceTableModel::RowOfStep(std::size_t k) const {
    if (!folded_) {
        return static_cast<int>(k);
    }
    // The last start not after k: with starts 0, 1, 4, 6, step 5 has three starts at or before it,
    // so it is in row 2.
    return static_cast<int>(std::upper_bound(passStarts_.begin(), passStarts_.end(),
                                             static_cast<std::uint32_t>(k)) -
                            passStarts_.begin()) -
           1;
}

std::size_t TraceTableModel::StepOfRow(int row) const {
    return RowLast(row);
}

// Replays the writes of steps from up to, but not including, to. Each column keeps a pointer to
// its latest write in the trace; null means not written yet. Writes to cells without a column are
// passed over.
void TraceTableModel::ApplyWrites(std::size_t from, std::size_t to,
                                  std::vector<const Access*>& last) const {
    for (std::size_t k = from; k < to; ++k) {
        const std::span<const Access> writes = trace_->Writes(k);
        for (std::size_t i = 0; i < writes.size(); ++i) {
            const int column = table_.ColumnOfWrite(*trace_, k, i);
            if (column >= 0) {
                last[static_cast<std::size_t>(column)] = &writes[i];
            }
        }
    }
}

// Works out a folded row's values and output on first request and keeps them in passes_. The
// reference is to the kept entry, so take what is needed from it before the rows change or the
// cache is cleared.
const TraceTableModel::PassRow& TraceTableModel::Pass(int row) const {
    const auto found = passes_.constFind(row);
    if (found != passes_.constEnd()) {
        return *found;
    }
    // The memory as the pass found it: from the nearest state kept before it, made once every
    // kStateEvery rows, so that a pass deep in a long run costs a few rows of writes.
    const auto block = static_cast<std::size_t>(row) / kStateEvery;
    // The first state is the memory before row 0: no column has been written.
    if (states_.empty()) {
        states_.emplace_back(table_.ColumnCount(), nullptr);
    }
    while (states_.size() <= block) {
        std::vector<const Access*> next = states_.back();
        // states_[b] is the memory before row b * kStateEvery, so each new one replays just the
        // block between the last state and itself. If kStateEvery were 10, row 25 would need
        // states 0, 1 and 2, then the writes of rows 20 to 24. The loop stops at the row's own
        // block, which keeps both indices within passStarts_.
        const std::size_t from = passStarts_[(states_.size() - 1) * kStateEvery];
        ApplyWrites(from, passStarts_[states_.size() * kStateEvery], next);
        states_.push_back(std::move(next));
    }
    std::vector<const Access*> last = states_[block];
    ApplyWrites(passStarts_[block * kStateEvery], RowFirst(row), last);
    const std::vector<const Access*> before = last;
    std::string printed;
    for (std::size_t k = RowFirst(row); k <= RowLast(row); ++k) {
        printed += PrintedBy(*program_, *trace_, k);
    }
    ApplyWrites(RowFirst(row), RowLast(row) + 1, last);
    PassRow pass;
    for (std::size_t c = 0; c < last.size(); ++c) {
        const Access* w = last[c];
        pass.values << (w ? FromUtf8(table_.ValueText(*program_, c, *w)) : QString());
        // Compares the accesses, not their values: a pass that writes 5 over 5 still counts as
        // having written the cell.
        pass.written.push_back(w != before[c]);
    }
    pass.printed = FromUtf8(printed);
    return *passes_.insert(row, pass);
}

void TraceTableModel::SetFolded(bool on) {
    if (on == folded_) {
        return;
    }
    // Every row comes to mean other steps, so the views start afresh. The kept passes go too,
    // because ChangeRows drops a grown pass only while folded; states_ covers whole blocks of rows
    // and stays right.
    beginResetModel();
    folded_ = on;
    passes_.clear();
    endResetModel();
}

// Applies a change to what is shown with the notices Qt asks for around it. As it runs twice from
// the same start, the change may set only rows_, guessing_ and current_, the three put back in
// between, and must give the same result both times.
template <typename Change> void TraceTableModel::ChangeRows(Change change) {
    const int before = rowCount();
    const std::optional<std::size_t> was = current_;
    // The last pass may have grown.
    if (folded_ && before > 0) {
        passes_.remove(before - 1);
    }
    // The change is made once to learn how many rows it leaves, undone while the views are
    // told of rows to come or to go, and made again.
    const int rows = rows_;
    const bool guessing = guessing_;
    change();
    const int after = rowCount();
    const int newRows = rows_;
    const bool newGuessing = guessing_;
    const std::optional<std::size_t> now = current_;
    rows_ = rows;
    guessing_ = guessing;
    current_ = was;
    // Rows come and go at the end only: from 3 rows to 5, rows 3 and 4 are inserted. When guessing
    // goes one step on, the old guess row becomes a step row in place and the inserted one is the
    // next guess; the dataChanged below redraws the former.
    if (after > before) {
        beginInsertRows({}, before, after - 1);
    } else if (after < before) {
        beginRemoveRows({}, after, before - 1);
    }
    rows_ = newRows;
    guessing_ = newGuessing;
    current_ = now;
    if (after > before) {
        endInsertRows();
    } else if (after < before) {
        endRemoveRows();
    }
    // The current row, the grey of the rows past it and the row to guess.
    if (after > 0) {
        // Unfolded, a row's number is its step's, so redrawing starts at the earlier of the old
        // and new current steps. Folded, the two differ and the whole table is redrawn, as it is
        // when either step is missing.
        const auto first =
            folded_ ? 0 : static_cast<int>(std::min(was.value_or(0), now.value_or(0)));
        emit dataChanged(index(std::min(first, after - 1), 0), index(after - 1, columnCount() - 1));
    }
}

// Makes k the current step. rows_ never shrinks here, so after going back the later rows stay, in
// grey, unless guessing hides them. A step outside the trace is ignored.
void TraceTableModel::ShowStep(std::size_t k) {
    if (!trace_ || k >= trace_->StepCount()) {
        return;
    }
    ChangeRows([&] {
        rows_ = std::max(rows_, static_cast<int>(k) + 1);
        current_ = k;
    });
}

// Leaves the table without a current row: nothing is highlighted or greyed, there is no step to
// guess, and all the steps reached are shown again.
void TraceTableModel::ShowEnded() {
    if (current_) {
        ChangeRows([&] { current_.reset(); });
    }
}

void TraceTableModel::SetGuessing(bool on) {
    if (on != guessing_) {
        ChangeRows([&] { guessing_ = on; });
    }
}

// The row after the current step, whose number is also that step's index, as there is no guessing
// while folded. Nothing to guess without a current step or after the trace's last one.
std::optional<int> TraceTableModel::GuessRow() const {
    if (guessing_ && !folded_ && trace_ && current_ &&
        static_cast<std::size_t>(Shown()) < trace_->StepCount()) {
        return Shown();
    }
    return std::nullopt;
}

QString TraceTableModel::GuessQuestion() const {
    const std::optional<int> row = GuessRow();
    if (!row) {
        return QString();
    }
    const auto k = static_cast<std::size_t>(*row);
    // The columns its writes fill, named as the header names them: a routine's variable after
    // its routine («Gcd.x»), a write through a var parameter as the variable it stands for.
    QStringList names;
    const std::size_t writes = trace_->Writes(k).size();
    for (std::size_t i = 0; i < writes; ++i) {
        const int column = table_.ColumnOfWrite(*trace_, k, i);
        if (column < 0) {
            continue;
        }
        const QString name =
            FromUtf8(table_.ColumnName(*program_, static_cast<std::size_t>(column)));
        // A step may write the same cell more than once; it is asked about once.
        if (!names.contains(name)) {
            names << name;
        }
    }
    const Step& step = trace_->StepAt(k);
    QStringList parts;
    if (!names.isEmpty()) {
        parts << (names.size() == 1 ? QStringLiteral("Угадайте значение %1.")
                                    : QStringLiteral("Угадайте значения %1."))
                     .arg(names.join(QStringLiteral(", ")));
    }
    if (step.condition >= 0) {
        parts << QStringLiteral("Условие «%1»: истинно или ложно?")
                     .arg(statements_.value(static_cast<qsizetype>(step.site)));
    }
    // Output is asked about only when the step has no value or condition to guess. A step with
    // none of the three gives an empty question.
    if (parts.isEmpty() && !PrintedBy(*program_, *trace_, k).empty()) {
        parts << QStringLiteral("Угадайте, что будет напечатано.");
    }
    return parts.join(QLatin1Char(' '));
}

// Answers for the row of the step to guess, k, without showing its results: cells it will fill
// show a question mark, the rest what is known before it runs.
QVariant TraceTableModel::GuessData(std::size_t k, int column, int role) const {
    const int printedColumn = columnCount() - 1;
    const Step& step = trace_->StepAt(k);
    bool asked = false; // a cell the class is asked about
    QString text;
    if (column == kStepColumn) {
        text = QString::number(k + 1);
    } else if (column == kLineColumn) {
        text = QString::number(program_->sites[step.site].range.line);
    } else if (column == kStatementColumn) {
        text = statements_.value(static_cast<qsizetype>(step.site));
        if (step.condition >= 0) {
            text += QStringLiteral(" — истинно или ложно?");
        }
    } else if (column == kPassColumn) {
        text = FromUtf8(loopPasses_.Text(*program_, *trace_, k));
    } else if (column == printedColumn) {
        asked = !PrintedBy(*program_, *trace_, k).empty();
    } else {
        const std::size_t writes = trace_->Writes(k).size();
        for (std::size_t i = 0; i < writes; ++i) {
            // The column is a value column here, so its index is not negative and a write without
            // a column, which is below zero, cannot match.
            asked = asked || table_.ColumnOfWrite(*trace_, k, i) == column - kFirstValueColumn;
        }
        if (!asked) {
            // The values it reads are known already: they help to answer.
            return ValueData(k, static_cast<std::size_t>(column - kFirstValueColumn), role);
        }
    }
    if (asked) {
        text = QStringLiteral("?");
    }
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case kMarkRole:
        return asked ? static_cast<int>(ValueMark::Written) : static_cast<int>(ValueMark::Idle);
    case Qt::BackgroundRole:
        return QBrush(asked ? MarkColour(ValueMark::Written) : kGuessRow);
    case Qt::FontRole: {
        QFont font;
        font.setBold(asked);
        font.setItalic(!asked);
        return font;
    }
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        // Each asked cell gives the question for the whole step, not just for its own column.
        return asked ? GuessQuestion() : text;
    case Qt::TextAlignmentRole:
        return column == kStatementColumn ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                                          : QVariant(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

// Lets go of the program and the trace, along with the states that point into the trace's
// accesses. The folding and guessing settings are kept for the next run.
void TraceTableModel::Clear() {
    beginResetModel();
    program_ = nullptr;
    trace_ = nullptr;
    table_ = TraceTable();
    loopPasses_ = LoopPasses();
    statements_.clear();
    groups_.clear();
    cellLabels_.clear();
    passStarts_.clear();
    passes_.clear();
    states_.clear();
    rows_ = 0;
    current_.reset();
    endResetModel();
}

int TraceTableModel::rowCount(const QModelIndex& parent) const {
    // A table has no rows under its cells, so a valid parent has none. The guess row comes on top
    // of the step rows.
    return parent.isValid() ? 0 : StepRows() + (GuessRow() ? 1 : 0);
}

int TraceTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    // The added one is the output column, always last; elsewhere it is found as columnCount() - 1.
    return kFirstValueColumn + static_cast<int>(table_.ColumnCount()) + 1;
}

// A cell as plain text, without colours or marks. The guess row lies past StepRows(), so it gives
// an empty text here.
QString TraceTableModel::CellText(int row, int column) const {
    if (!trace_ || row < 0 || row >= StepRows()) {
        return QString();
    }
    const std::size_t k = RowFirst(row);
    const int printedColumn = columnCount() - 1;
    const bool pass = RowLast(row) != k;
    if (column == kStepColumn) {
        // Steps are counted from 1 for the reader: a pass over steps 1 to 3 of the trace reads
        // 2–4.
        return pass ? QStringLiteral("%1–%2").arg(k + 1).arg(RowLast(row) + 1)
                    : QString::number(k + 1);
    }
    if (pass && column == printedColumn) {
        return Pass(row).printed;
    }
    if (pass && column >= kFirstValueColumn) {
        return Pass(row).values.value(column - kFirstValueColumn);
    }
    if (column == kPassColumn) {
        return FromUtf8(loopPasses_.Text(*program_, *trace_, k, pass ? 1 : 1 << 20));
    }
    if (column == kLineColumn) {
        // For a pass, the line and the statement are those of its first step.
        return QString::number(program_->sites[trace_->StepAt(k).site].range.line);
    }
    if (column == kStatementColumn) {
        return statements_.value(static_cast<qsizetype>(trace_->StepAt(k).site));
    }
    if (column == printedColumn) {
        return FromUtf8(PrintedBy(*program_, *trace_, k));
    }
    // As in the CSV: what the step wrote, and in brackets what it read.
    const std::size_t value = static_cast<std::size_t>(column - kFirstValueColumn);
    // The mark is asked for first, as the text alone does not tell a value written from one read.
    const int mark = ValueData(k, value, kMarkRole).toInt();
    if (mark == static_cast<int>(ValueMark::Idle)) {
        return QString();
    }
    const QString text = ValueData(k, value, Qt::DisplayRole).toString();
    return mark == static_cast<int>(ValueMark::Read) ? QLatin1Char('[') + text + QLatin1Char(']')
                                                     : text;
}

// Just for a row of one step: a pass can hold several conditions, so it gives none.
QString TraceTableModel::ConditionText(int row) const {
    if (!trace_ || row < 0 || row >= StepRows() || RowFirst(row) != RowLast(row)) {
        return QString();
    }
    // The full name is needed: on its own, ConditionText would mean this method and not the
    // function.
    return FromUtf8(rowswap::pascal::ConditionText(*trace_, RowFirst(row)));
}

// What step k did to one variable. Writes are looked at before reads, and the last match wins, so
// x := x + 1 with x at 4 shows 5 as written, not 4 as read. A variable the step did not touch has
// no data except its Idle mark.
QVariant TraceTableModel::ValueData(std::size_t k, std::size_t column, int role) const {
    ValueMark mark = ValueMark::Idle;
    Value value;
    bool unset = false; // a record's copy left the field without a value
    const std::span<const Access> writes = trace_->Writes(k);
    for (std::size_t i = 0; i < writes.size(); ++i) {
        if (table_.ColumnOfWrite(*trace_, k, i) == static_cast<int>(column)) {
            mark = ValueMark::Written;
            value = writes[i].value;
            unset = writes[i].state == CellState::Unset;
        }
    }
    if (mark == ValueMark::Idle) {
        const std::span<const Access> reads = trace_->Reads(k);
        for (std::size_t i = 0; i < reads.size(); ++i) {
            if (table_.ColumnOfRead(*trace_, k, i) == static_cast<int>(column)) {
                mark = ValueMark::Read;
                value = reads[i].value;
            }
        }
    }
    // Answered before the idle check, so that an untouched cell still reports a mark.
    if (role == kMarkRole) {
        return static_cast<int>(mark);
    }
    if (mark == ValueMark::Idle) {
        return QVariant();
    }
    const QString text = unset ? QString::fromLatin1(rowswap::words::kUndefined)
                               : FromUtf8(table_.ValueText(*program_, column, value));
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::BackgroundRole:
        return QBrush(MarkColour(mark));
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return ValueDescription(FromUtf8(table_.ColumnName(*program_, column)), text, mark);
    default:
        return QVariant();
    }
}

QVariant TraceTableModel::data(const QModelIndex& index, int role) const {
    // The row is checked against rowCount(), which counts the guess row only when there is one; so
    // the test for Shown() below is true for that row alone.
    if (!trace_ || !index.isValid() || index.row() >= rowCount()) {
        return QVariant();
    }
    if (!folded_ && index.row() == Shown()) {
        return GuessData(static_cast<std::size_t>(Shown()), index.column(), role);
    }
    const std::size_t k = RowFirst(index.row());
    const std::size_t last = RowLast(index.row());
    const int column = index.column();
    const int printedColumn = columnCount() - 1;
    // In a folded table the current row is the pass that contains the current step, wherever in
    // the pass it is.
    const bool current = current_ && k <= *current_ && *current_ <= last;
    const bool value = column >= kFirstValueColumn && column < printedColumn;
    if (value && last != k) {
        // A pass: the cell's value after it, on the written colour where the pass wrote it.
        const QString text = CellText(index.row(), column);
        const bool written =
            Pass(index.row()).written[static_cast<std::size_t>(column - kFirstValueColumn)];
        switch (role) {
        case Qt::DisplayRole:
            return text;
        case kMarkRole:
            return static_cast<int>(written ? ValueMark::Written : ValueMark::Idle);
        case Qt::BackgroundRole:
            // An unwritten cell takes the current row's colour, so the highlight runs on between
            // the written ones.
            return !written ? (current ? QVariant(QBrush(kCurrentRow)) : QVariant())
                            : QVariant(QBrush(MarkColour(ValueMark::Written)));
        case Qt::AccessibleTextRole:
        case Qt::ToolTipRole:
            return text.isEmpty()
                       ? QString()
                       : QStringLiteral("%1 = %2, %3")
                             .arg(headerData(column, Qt::Horizontal, Qt::AccessibleTextRole)
                                      .toString(),
                                  text,
                                  written ? QStringLiteral("записано за проход")
                                          : QStringLiteral("не изменилось за проход"));
        default:
            break;
        }
    }
    // One step in the row, folded or not. Font, alignment and the grey of later rows are left to
    // the switch below, which treats all columns alike.
    if (value && last == k &&
        (role == Qt::DisplayRole || role == Qt::BackgroundRole || role == kMarkRole ||
         role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)) {
        const QVariant v = ValueData(k, static_cast<std::size_t>(column - kFirstValueColumn), role);
        // ValueData gives no colour for an untouched cell; without this the current row's
        // highlight would have gaps.
        if (role == Qt::BackgroundRole && !v.isValid() && current) {
            return QBrush(kCurrentRow);
        }
        return v;
    }
    switch (role) {
    case Qt::DisplayRole: {
        QString text = CellText(index.row(), column);
        if (column == printedColumn) {
            // Keeps the output on one line in the cell; the tooltip takes the text with its real
            // line breaks.
            text.replace(QLatin1Char('\n'), QStringLiteral("↵"));
        }
        // What a condition came to, which no value column shows.
        const std::int8_t condition = trace_->StepAt(k).condition;
        // A negative condition means the step tested none. The result is added here and not in
        // CellText, whose statement stays as in the source.
        if (column == kStatementColumn && condition >= 0 && last == k) {
            text += condition != 0 ? QStringLiteral(" → true") : QStringLiteral(" → false");
        }
        return text;
    }
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        if (column == kStepColumn) {
            const QString steps = last != k
                                      ? QStringLiteral("Шаги %1").arg(CellText(index.row(), column))
                                      : QStringLiteral("Шаг %1").arg(k + 1);
            return current ? steps + QStringLiteral(", текущий") : steps;
        }
        if (column == kLineColumn) {
            return QStringLiteral("Строка %1").arg(CellText(index.row(), column));
        }
        if (column == kPassColumn) {
            const QString passes = CellText(index.row(), column);
            return passes.isEmpty() ? QString() : QStringLiteral("Проход %1").arg(passes);
        }
        if (column == printedColumn) {
            const QString printed = CellText(index.row(), column);
            return printed.isEmpty() ? QString() : QStringLiteral("Вывод: %1").arg(printed);
        }
        return CellText(index.row(), column);
    case Qt::BackgroundRole:
        return current ? QVariant(QBrush(kCurrentRow)) : QVariant();
    case Qt::ForegroundRole:
        // Judged by the row's first step: with step 3 current, a pass from step 4 is grey. Without
        // a current step no row is.
        return current_ && k > *current_ ? QVariant(QBrush(kLaterRow)) : QVariant();
    case Qt::FontRole:
        if (current) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return QVariant();
    case Qt::TextAlignmentRole:
        return column == kStatementColumn || column == printedColumn
                   ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                   : QVariant(Qt::AlignCenter);
    default:
        return QVariant();
    }
}

QVariant TraceTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    const int printedColumn = columnCount() - 1;
    const bool value = section >= kFirstValueColumn && section < printedColumn;
    // A column that is not a variable's forms a nameless group of its own, so the group roles have
    // an answer for every section.
    const Group group = value ? groups_[section - kFirstValueColumn] : Group{{}, section, section};
    switch (role) {
    case Qt::DisplayRole:
        if (section == kStepColumn) {
            return QStringLiteral("Шаг");
        }
        if (section == kLineColumn) {
            return QStringLiteral("Строка");
        }
        if (section == kStatementColumn) {
            return QStringLiteral("Оператор");
        }
        if (section == kPassColumn) {
            return QStringLiteral("Проход");
        }
        if (section == printedColumn) {
            return QStringLiteral("Вывод");
        }
        return cellLabels_[section - kFirstValueColumn];
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        if (value) {
            // The cell label may be as short as an index, so the tooltip gives the variable's full
            // name.
            return FromUtf8(table_.ColumnName(
                *program_, static_cast<std::size_t>(section - kFirstValueColumn)));
        }
        return headerData(section, orientation, Qt::DisplayRole);
    case kGroupRole:
        return group.name;
    case kGroupFirstRole:
        return group.first;
    case kGroupLastRole:
        return group.last;
    default:
        return QAbstractTableModel::headerData(section, orientation, role);
    }
}
