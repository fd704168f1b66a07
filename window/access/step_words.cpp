#include "step_words.h"

#include "records.h"
#include "step_text.h"
#include "string_routines.h"

#include <QStringList>
#include <algorithm>

using namespace rowswap::pascal;

// The words themselves are made below the window, for every view alike (step_text.h); these
// give them to Qt.

QString CellText(const Program& program, std::uint32_t cell, CellState state, Value value) {
    return QString::fromStdString(rowswap::CellText(program, cell, state, value));
}

QString CellText(const Program& program, std::uint32_t cell, CellState state, Value value,
                 std::span<const Frame> frames) {
    return QString::fromStdString(rowswap::CellText(program, cell, state, value, frames));
}

QString ShortReal(double x) {
    return QString::fromStdString(rowswap::ShortReal(x));
}

QString CellShortText(const Program& program, std::uint32_t cell, CellState state, Value value) {
    return QString::fromStdString(rowswap::CellShortText(program, cell, state, value));
}

QString SourceText(const Program& program, const SourceRange& range) {
    return QString::fromStdString(rowswap::SourceText(program, range));
}

std::optional<bool> ConditionAnswer(const Program& program, const Trace& trace, std::size_t k) {
    return rowswap::ConditionAnswer(program, trace, k);
}

QString CallTitle(const Program& program, const Trace& trace, std::size_t k,
                  std::span<const Frame> frames) {
    return QString::fromStdString(rowswap::CallTitle(program, trace, k, frames));
}

QString CallNote(const Program& program, const Trace& trace, std::size_t k,
                 std::span<const Frame> frames) {
    return QString::fromStdString(rowswap::CallNote(program, trace, k, frames));
}

QString StepAnnouncement(const Program& program, const Trace& trace, std::size_t k) {
    return QString::fromStdString(rowswap::StepSentence(program, trace, k));
}

namespace {

// The widest texts of each of n groups of cells, a cell's group given by `groupOf`.
template <typename F>
QList<QStringList> WidestOf(const Program& program, const Trace& trace, std::size_t n,
                            F&& groupOf) {
    std::vector<std::int64_t> least(n, 0), most(n, 0);
    std::vector<bool> seen(n, false), yes(n, false), no(n, false);
    QList<QStringList> reals(static_cast<qsizetype>(n));
    // The initial values first (typed constants, var x: integer = 1), as if written.
    std::vector<Access> initial;
    for (const InitialCell& c : program.initial) {
        initial.push_back(Access{c.cell, CellState::Set, 0, Value{c.bits}});
    }
    for (std::size_t k = 0; k <= trace.StepCount(); ++k) {
        for (const Access& w : k == 0 ? std::span<const Access>(initial) : trace.Writes(k - 1)) {
            // The program's own variables: the cells of calls are shown by their frames.
            if (w.state == CellState::Unset || w.cell >= program.cellCount) {
                continue;
            }
            const std::size_t v = groupOf(w.cell);
            // An enumeration's cells are as wide as the longest name they hold.
            const ValueType type =
                program.CellEnum(w.cell) >= 0 ? ValueType::String : program.CellType(w.cell);
            switch (type) {
            case ValueType::Real: {
                const QString s = ShortReal(w.value.AsReal());
                QStringList& list = reals[static_cast<qsizetype>(v)];
                if (list.isEmpty() || s.size() > list.first().size()) {
                    list = QStringList{s};
                } else if (s.size() == list.first().size() && list.size() < 8 &&
                           !list.contains(s)) {
                    list << s;
                }
                break;
            }
            case ValueType::Boolean:
                (w.value.AsInteger() != 0 ? yes : no)[v] = true;
                break;
            case ValueType::String:
            case ValueType::Char: { // the longest text seen
                const QString s = QString::fromStdString(CellValueText(program, w.cell, w.value));
                QStringList& list = reals[static_cast<qsizetype>(v)];
                if (list.isEmpty() || s.size() > list.first().size()) {
                    list = QStringList{s};
                }
                break;
            }
            default: {
                const std::int64_t i = w.value.AsInteger();
                least[v] = seen[v] ? std::min(least[v], i) : i;
                most[v] = seen[v] ? std::max(most[v], i) : i;
                seen[v] = true;
                break;
            }
            }
        }
    }
    QList<QStringList> out(static_cast<qsizetype>(n));
    for (std::size_t v = 0; v < n; ++v) {
        QStringList& list = out[static_cast<qsizetype>(v)];
        if (seen[v]) {
            list << QString::number(least[v]) << QString::number(most[v]);
        }
        if (yes[v]) {
            list << QStringLiteral("TRUE");
        }
        if (no[v]) {
            list << QStringLiteral("FALSE");
        }
        list << reals[static_cast<qsizetype>(v)];
    }
    return out;
}

} // namespace

QList<QStringList> WidestTexts(const Program& program, const Trace& trace) {
    return WidestOf(program, trace, program.variables.size(), [&](std::uint32_t cell) {
        return static_cast<std::size_t>(&program.VariableOf(cell) - program.variables.data());
    });
}

QList<QList<QStringList>> WidestFieldTexts(const Program& program, const Trace& trace) {
    // A group per cell of a record, over every element of an array of records.
    std::vector<std::size_t> first(program.variables.size() + 1, 0);
    for (std::size_t v = 0; v < program.variables.size(); ++v) {
        const Variable& var = program.variables[v];
        first[v + 1] = first[v] + (var.record >= 0 ? program.Stride(var) : 0);
    }
    // One more group for the cells of other variables.
    const QList<QStringList> groups =
        WidestOf(program, trace, first.back() + 1, [&](std::uint32_t cell) {
            const Variable& var = program.VariableOf(cell);
            const auto v = static_cast<std::size_t>(&var - program.variables.data());
            if (var.dynamic && cell == var.firstCell) {
                return first.back(); // its length
            }
            return var.record >= 0 ? first[v] + (cell - var.firstCell - (var.dynamic ? 1 : 0)) %
                                                    program.Stride(var)
                                   : first.back();
        });
    QList<QList<QStringList>> out(static_cast<qsizetype>(program.variables.size()));
    for (std::size_t v = 0; v < program.variables.size(); ++v) {
        for (std::size_t g = first[v]; g < first[v + 1]; ++g) {
            out[static_cast<qsizetype>(v)] << groups[static_cast<qsizetype>(g)];
        }
    }
    return out;
}
