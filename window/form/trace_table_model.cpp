#include "trace_table_model.h"

#include "mark_words.h"

#include <QBrush>
#include <QFont>

using namespace rowswap::pascal;

namespace {

// The current step's row, behind the values it does not mark.
const QColor kCurrentRow(204, 228, 255);
// Rows past the current one, seen before going back.
const QColor kLaterRow(128, 128, 128);

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

} // namespace

TraceTableModel::TraceTableModel(QObject* parent) : QAbstractTableModel(parent) {}

void TraceTableModel::SetRun(const Program& program, const Trace& trace) {
    beginResetModel();
    program_ = &program;
    trace_ = &trace;
    table_ = TraceTable(program, trace);
    statements_.clear();
    for (const StepSite& site : program.sites) {
        statements_ << FromUtf8(SourceLineText(program, site.range));
    }
    groups_.clear();
    cellLabels_.clear();
    for (std::size_t c = 0; c < table_.ColumnCount(); ++c) {
        const std::uint32_t cell = table_.CellOf(c);
        const Variable& v = program.VariableOf(cell);
        const QString name = FromUtf8(program.CellName(cell));
        const int column = kFirstValueColumn + static_cast<int>(c);
        if (v.dimensions == 0) {
            groups_.append(Group{QString(), column, column});
            cellLabels_ << name;
            continue;
        }
        // "A[2, 3]" under "A": "2, 3". The cells of one array are next to each other.
        cellLabels_ << name.mid(static_cast<qsizetype>(v.name.size()) + 1).chopped(1);
        const bool same =
            c > 0 && program.VariableOf(table_.CellOf(c - 1)).firstCell == v.firstCell;
        groups_.append(
            Group{QString::fromStdString(v.name), same ? groups_.last().first : column, column});
    }
    // Every column of a group knows where the group ends.
    for (qsizetype g = groups_.size() - 1; g > 0; --g) {
        if (!groups_[g].name.isEmpty() && groups_[g - 1].first == groups_[g].first) {
            groups_[g - 1].last = groups_[g].last;
        }
    }
    rows_ = 0;
    current_.reset();
    endResetModel();
}

void TraceTableModel::ShowStep(std::size_t k) {
    if (!trace_ || k >= trace_->StepCount()) {
        return;
    }
    const int wanted = static_cast<int>(k) + 1;
    if (wanted > rows_) {
        beginInsertRows({}, rows_, wanted - 1);
        rows_ = wanted;
        endInsertRows();
    }
    const std::optional<std::size_t> before = current_;
    current_ = k;
    // Rows between the old current step and the new one change: the current row, and the
    // grey of those past it.
    const int from = static_cast<int>(std::min(before.value_or(k), k));
    const int to = before ? static_cast<int>(std::max(*before, k)) : rows_ - 1;
    emit dataChanged(index(from, 0), index(std::max(from, to), columnCount() - 1));
    if (before && static_cast<int>(*before) < from) {
        emit dataChanged(index(static_cast<int>(*before), 0),
                         index(static_cast<int>(*before), columnCount() - 1));
    }
}

void TraceTableModel::ShowEnded() {
    if (!current_) {
        return;
    }
    const int was = static_cast<int>(*current_);
    current_.reset();
    if (rows_ > 0) {
        emit dataChanged(index(std::min(was, rows_ - 1), 0), index(rows_ - 1, columnCount() - 1));
    }
}

void TraceTableModel::Clear() {
    beginResetModel();
    program_ = nullptr;
    trace_ = nullptr;
    table_ = TraceTable();
    statements_.clear();
    groups_.clear();
    cellLabels_.clear();
    rows_ = 0;
    current_.reset();
    endResetModel();
}

int TraceTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : rows_;
}

int TraceTableModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    return kFirstValueColumn + static_cast<int>(table_.ColumnCount()) + 1;
}

QString TraceTableModel::CellText(int row, int column) const {
    if (!trace_ || row < 0 || row >= rows_) {
        return QString();
    }
    const auto k = static_cast<std::size_t>(row);
    const int printedColumn = columnCount() - 1;
    if (column == kStepColumn) {
        return QString::number(row + 1);
    }
    if (column == kLineColumn) {
        return QString::number(program_->sites[trace_->StepAt(k).site].range.line);
    }
    if (column == kStatementColumn) {
        return statements_.value(static_cast<qsizetype>(trace_->StepAt(k).site));
    }
    if (column == printedColumn) {
        return FromUtf8(PrintedBy(*program_, *trace_, k));
    }
    // Only what the step wrote, as in the CSV; the view shows the values read besides.
    const std::size_t value = static_cast<std::size_t>(column - kFirstValueColumn);
    if (ValueData(k, value, kMarkRole).toInt() != static_cast<int>(ValueMark::Written)) {
        return QString();
    }
    return ValueData(k, value, Qt::DisplayRole).toString();
}

QVariant TraceTableModel::ValueData(std::size_t k, std::size_t column, int role) const {
    const std::uint32_t cell = table_.CellOf(column);
    ValueMark mark = ValueMark::Idle;
    Value value;
    for (const Access& w : trace_->Writes(k)) {
        if (w.cell == cell) {
            mark = ValueMark::Written;
            value = w.value;
        }
    }
    if (mark == ValueMark::Idle) {
        for (const Access& r : trace_->Reads(k)) {
            if (r.cell == cell) {
                mark = ValueMark::Read;
                value = r.value;
            }
        }
    }
    if (role == kMarkRole) {
        return static_cast<int>(mark);
    }
    if (mark == ValueMark::Idle) {
        return QVariant();
    }
    const QString text = FromUtf8(TableValueText(program_->VariableOf(cell).type, value));
    switch (role) {
    case Qt::DisplayRole:
        return text;
    case Qt::BackgroundRole:
        return QBrush(MarkColour(mark));
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        return ValueDescription(FromUtf8(program_->CellName(cell)), text, mark);
    default:
        return QVariant();
    }
}

QVariant TraceTableModel::data(const QModelIndex& index, int role) const {
    if (!trace_ || !index.isValid() || index.row() >= rows_) {
        return QVariant();
    }
    const auto k = static_cast<std::size_t>(index.row());
    const int column = index.column();
    const int printedColumn = columnCount() - 1;
    const bool current = current_ && *current_ == k;
    const bool value = column >= kFirstValueColumn && column < printedColumn;
    if (value && (role == Qt::DisplayRole || role == Qt::BackgroundRole || role == kMarkRole ||
                  role == Qt::AccessibleTextRole || role == Qt::ToolTipRole)) {
        const QVariant v = ValueData(k, static_cast<std::size_t>(column - kFirstValueColumn), role);
        if (role == Qt::BackgroundRole && !v.isValid() && current) {
            return QBrush(kCurrentRow);
        }
        return v;
    }
    switch (role) {
    case Qt::DisplayRole: {
        QString text = CellText(index.row(), column);
        if (column == printedColumn) {
            text.replace(QLatin1Char('\n'), QStringLiteral("↵"));
        }
        return text;
    }
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        if (column == kStepColumn) {
            return current ? QStringLiteral("Шаг %1, текущий").arg(index.row() + 1)
                           : QStringLiteral("Шаг %1").arg(index.row() + 1);
        }
        if (column == kLineColumn) {
            return QStringLiteral("Строка %1").arg(CellText(index.row(), column));
        }
        if (column == printedColumn) {
            const QString printed = CellText(index.row(), column);
            return printed.isEmpty() ? QString() : QStringLiteral("Вывод: %1").arg(printed);
        }
        return CellText(index.row(), column);
    case Qt::BackgroundRole:
        return current ? QVariant(QBrush(kCurrentRow)) : QVariant();
    case Qt::ForegroundRole:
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
        if (section == printedColumn) {
            return QStringLiteral("Вывод");
        }
        return cellLabels_[section - kFirstValueColumn];
    case Qt::AccessibleTextRole:
    case Qt::ToolTipRole:
        if (value) {
            return FromUtf8(program_->CellName(
                table_.CellOf(static_cast<std::size_t>(section - kFirstValueColumn))));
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
