#include "step_words.h"

#include "records.h"
#include "step_text.h"
#include "string_routines.h"

#include <QStringList>
#include <algorithm>
#include <memory>
#include <unordered_set>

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

// The widest texts of each of n groups of cells, gathered write by write. A value seen before
// in a group changes nothing there, so each is made into text once per group.
class Widest {
public:
    explicit Widest(std::size_t n)
        : least_(n, 0), most_(n, 0), seen_(n, false), yes_(n, false), no_(n, false),
          texts_(static_cast<qsizetype>(n)), last_(n, 0), lastKind_(n, 0) {}

    void AddInteger(std::size_t g, std::int64_t i) {
        least_[g] = seen_[g] ? std::min(least_[g], i) : i;
        most_[g] = seen_[g] ? std::max(most_[g], i) : i;
        seen_[g] = true;
    }
    void AddBoolean(std::size_t g, bool on) { (on ? yes_ : no_)[g] = true; }
    // Whether the value is new to the group: only then it has to be given as text.
    // (A record's variable holds reals and strings alike: the kind is part of the value.)
    bool Fresh(std::size_t g, std::uint64_t bits, bool real) {
        const std::uint8_t had = real ? 2 : 1;
        if (lastKind_[g] == had && last_[g] == bits) {
            return false;
        }
        last_[g] = bits;
        lastKind_[g] = had;
        return known_.insert(Key{bits, g * 2 + (real ? 1 : 0)}).second;
    }
    // A real: the longest, and up to 8 different ones as long.
    void AddReal(std::size_t g, const QString& s) {
        QStringList& list = texts_[static_cast<qsizetype>(g)];
        if (list.isEmpty() || s.size() > list.first().size()) {
            list = QStringList{s};
        } else if (s.size() == list.first().size() && list.size() < 8 && !list.contains(s)) {
            list << s;
        }
    }
    // A string, a char or an enumeration's name: the longest seen.
    void AddText(std::size_t g, const QString& s) {
        QStringList& list = texts_[static_cast<qsizetype>(g)];
        if (list.isEmpty() || s.size() > list.first().size()) {
            list = QStringList{s};
        }
    }
    QList<QStringList> Take() {
        const std::size_t n = seen_.size();
        QList<QStringList> out(static_cast<qsizetype>(n));
        for (std::size_t v = 0; v < n; ++v) {
            QStringList& list = out[static_cast<qsizetype>(v)];
            if (seen_[v]) {
                list << QString::number(least_[v]) << QString::number(most_[v]);
            }
            if (yes_[v]) {
                list << QStringLiteral("TRUE");
            }
            if (no_[v]) {
                list << QStringLiteral("FALSE");
            }
            list << texts_[static_cast<qsizetype>(v)];
        }
        return out;
    }

private:
    struct Key {
        std::uint64_t bits;
        std::size_t group;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::uint64_t>{}(k.bits * 0x9E3779B97F4A7C15ull ^ k.group);
        }
    };
    std::vector<std::int64_t> least_, most_;
    std::vector<bool> seen_, yes_, no_;
    QList<QStringList> texts_;
    std::vector<std::uint64_t> last_;
    std::vector<std::uint8_t> lastKind_; // 0 none yet, 1 a text, 2 a real
    std::unordered_set<Key, KeyHash> known_;
};

enum class Kind : std::uint8_t { Unknown, Integer, Real, Boolean, Text };

// Both kinds of widest texts in one pass over the run's writes: by variable, and by cell of a
// record over all the elements of an array of records (one more group for other cells).
struct WidestBoth {
    QList<QStringList> variables;
    QList<QList<QStringList>> fields;
};

WidestBoth Gather(const Program& program, const Trace& trace, bool withFields) {
    const std::size_t nv = program.variables.size();
    std::vector<std::size_t> first(nv + 1, 0);
    for (std::size_t v = 0; v < nv; ++v) {
        const Variable& var = program.variables[v];
        first[v + 1] = first[v] + (var.record >= 0 ? program.Stride(var) : 0);
    }
    const std::size_t other = first.back();
    Widest byVariable(nv);
    Widest byField(withFields ? other + 1 : 0);
    // What each cell is, found at its first write.
    const std::size_t cells = program.cellCount;
    std::vector<Kind> kind(cells, Kind::Unknown);
    std::unique_ptr<std::uint32_t[]> variableOf(new std::uint32_t[cells]);
    std::unique_ptr<std::uint32_t[]> fieldOf(new std::uint32_t[withFields ? cells : 0]);
    const auto learn = [&](std::uint32_t cell) {
        const Variable& var = program.VariableOf(cell);
        const auto v = static_cast<std::size_t>(&var - program.variables.data());
        variableOf[cell] = static_cast<std::uint32_t>(v);
        if (withFields) {
            std::size_t g = other;
            if (var.dynamic && cell == var.firstCell) {
                g = other; // its length
            } else if (var.record >= 0) {
                g = first[v] + (cell - var.firstCell - (var.dynamic ? 1 : 0)) % program.Stride(var);
            }
            fieldOf[cell] = static_cast<std::uint32_t>(g);
        }
        // An enumeration's cells are as wide as the longest name they hold.
        const ValueType type =
            program.CellEnum(cell) >= 0 ? ValueType::String : program.CellType(cell);
        kind[cell] = type == ValueType::Real                                ? Kind::Real
                     : type == ValueType::Boolean                           ? Kind::Boolean
                     : type == ValueType::String || type == ValueType::Char ? Kind::Text
                                                                            : Kind::Integer;
    };
    // The initial values first (typed constants, var x: integer = 1), as if written.
    std::vector<Access> initial;
    for (const InitialCell& c : program.initial) {
        initial.push_back(Access{c.cell, CellState::Set, 0, Value{c.bits}});
    }
    for (std::size_t k = 0; k <= trace.StepCount(); ++k) {
        for (const Access& w : k == 0 ? std::span<const Access>(initial) : trace.Writes(k - 1)) {
            // The program's own variables: the cells of calls are shown by their frames.
            if (w.state == CellState::Unset || w.cell >= cells) {
                continue;
            }
            if (kind[w.cell] == Kind::Unknown) {
                learn(w.cell);
            }
            const std::size_t v = variableOf[w.cell];
            const std::size_t g = withFields ? fieldOf[w.cell] : 0;
            switch (kind[w.cell]) {
            case Kind::Real:
            case Kind::Text: {
                const bool real = kind[w.cell] == Kind::Real;
                const bool freshV = byVariable.Fresh(v, w.value.bits, real);
                const bool freshF = withFields && byField.Fresh(g, w.value.bits, real);
                if (!freshV && !freshF) {
                    break;
                }
                const QString s =
                    real ? ShortReal(w.value.AsReal())
                         : QString::fromStdString(CellValueText(program, w.cell, w.value));
                if (freshV) {
                    real ? byVariable.AddReal(v, s) : byVariable.AddText(v, s);
                }
                if (freshF) {
                    real ? byField.AddReal(g, s) : byField.AddText(g, s);
                }
                break;
            }
            case Kind::Boolean:
                byVariable.AddBoolean(v, w.value.AsInteger() != 0);
                if (withFields) {
                    byField.AddBoolean(g, w.value.AsInteger() != 0);
                }
                break;
            default:
                byVariable.AddInteger(v, w.value.AsInteger());
                if (withFields) {
                    byField.AddInteger(g, w.value.AsInteger());
                }
                break;
            }
        }
    }
    WidestBoth out;
    out.variables = byVariable.Take();
    if (withFields) {
        const QList<QStringList> groups = byField.Take();
        out.fields.resize(static_cast<qsizetype>(nv));
        for (std::size_t v = 0; v < nv; ++v) {
            for (std::size_t g = first[v]; g < first[v + 1]; ++g) {
                out.fields[static_cast<qsizetype>(v)] << groups[static_cast<qsizetype>(g)];
            }
        }
    }
    return out;
}

} // namespace

QList<QStringList> WidestTexts(const Program& program, const Trace& trace) {
    return Gather(program, trace, false).variables;
}

QList<QList<QStringList>> WidestFieldTexts(const Program& program, const Trace& trace) {
    return Gather(program, trace, true).fields;
}

void WidestTexts(const Program& program, const Trace& trace, QList<QStringList>& variables,
                 QList<QList<QStringList>>& fields) {
    WidestBoth both = Gather(program, trace, true);
    variables = std::move(both.variables);
    fields = std::move(both.fields);
}
