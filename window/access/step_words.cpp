#include "step_words.h"

#include "announcer.h"
#include "demonstration.h"
#include "operations.h"
#include "records.h"
#include "source.h"
#include "string_routines.h"
#include "text_files.h"

#include <QRegularExpression>
#include <QStringList>
#include <algorithm>
#include <cmath>

using namespace rowswap::pascal;

QString CellText(const Program& program, std::uint32_t cell, CellState state, Value value) {
    if (state == CellState::Unset) {
        return QString::fromLatin1(rowswap::Demonstration::kUndefined);
    }
    if (cell < program.cellCount && program.VariableOf(cell).file) { // its name and state
        return QString::fromStdString(LettersText(StringOf(value)));
    }
    return QString::fromStdString(CellValueText(program, cell, value));
}

QString ShortReal(double x) {
    if (!std::isfinite(x)) {
        return QString::fromStdString(ValueText(ValueType::Real, Value::Real(x)));
    }
    if (x == 0) {
        return QStringLiteral("0.0");
    }
    const double a = std::fabs(x);
    QString s;
    if (a >= 0.001 && a < 1e6) {
        // Four significant digits, at least one after the point, no trailing zeros.
        const int whole = int(std::floor(std::log10(a))) + 1;
        s = QString::number(x, 'f', std::clamp(4 - whole, 1, 6));
        if (s.toDouble() == 0 || std::fabs(s.toDouble()) >= 1e6) {
            s = QString::number(x, 'E', 3);
        }
    } else {
        s = QString::number(x, 'E', 3);
    }
    // 1.500E+12 -> 1.5E+12, 3.250 -> 3.25, 2.000 -> 2.0
    const qsizetype e = s.indexOf(QLatin1Char('E'));
    QString mantissa = e < 0 ? s : s.left(e);
    const QString exponent = e < 0 ? QString() : s.mid(e);
    while (mantissa.endsWith(QLatin1Char('0')) && !mantissa.endsWith(QLatin1String(".0"))) {
        mantissa.chop(1);
    }
    return mantissa + exponent;
}

QString CellShortText(const Program& program, std::uint32_t cell, CellState state, Value value) {
    if (state != CellState::Unset && program.CellType(cell) == ValueType::Real) {
        return ShortReal(value.AsReal());
    }
    return CellText(program, cell, state, value);
}

bool CharPlaceInText(std::string_view bytes, int number, int& from, int& length) {
    if (number < 1 || static_cast<std::size_t>(number) > bytes.size()) {
        return false;
    }
    for (const char c : bytes) {
        if (rowswap::pascal::ShownAsCode(static_cast<unsigned char>(c))) {
            return false;
        }
    }
    // Every byte is one letter, one UTF-16 unit on the screen; an apostrophe is shown doubled.
    const auto start = static_cast<std::size_t>(number) - 1;
    const auto apostrophes = std::count(bytes.begin(), bytes.begin() + start, '\'');
    from = 1 + int(start) + int(apostrophes);
    length = bytes[start] == '\'' ? 2 : 1;
    return true;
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
            return var.record >= 0 ? first[v] + (cell - var.firstCell) % program.Stride(var)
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

QString CellText(const Program& program, std::uint32_t cell, CellState state, Value value,
                 std::span<const Frame> frames) {
    if (state == CellState::Unset) {
        return QString::fromLatin1(rowswap::Demonstration::kUndefined);
    }
    if (program.VariableOf(cell, frames).file) {
        return QString::fromStdString(LettersText(StringOf(value)));
    }
    return QString::fromStdString(CellValueText(program, cell, value, frames));
}

QString SourceText(const Program& program, const SourceRange& range) {
    QStringList parts;
    for (int line = range.line; line <= range.endLine; ++line) {
        if (line < 1 || line > static_cast<int>(program.lines.size())) {
            break;
        }
        const QString text =
            QString::fromStdString(program.lines[static_cast<std::size_t>(line - 1)]);
        // Columns count characters (code points); a QString counts UTF-16 units.
        const QList<uint> chars = text.toUcs4();
        const qsizetype size = chars.size();
        const qsizetype from =
            std::clamp<qsizetype>(line == range.line ? range.column - 1 : 0, 0, size);
        const qsizetype to =
            std::clamp<qsizetype>(line == range.endLine ? range.endColumn - 1 : size, from, size);
        const QString piece = QString::fromUcs4(
            reinterpret_cast<const char32_t*>(chars.constData() + from), to - from);
        parts << piece.simplified();
    }
    return parts.join(QLatin1Char(' '));
}

namespace {

// «x = 5», a var parameter «a → m[3]»; a cell of a call other than the newest is told by its
// routine: «n (fact, вызов 2) = 3».
QString Values(const Program& p, std::span<const Frame> frames, std::span<const Access> list) {
    QStringList out;
    for (const Access& a : list) {
        QString name = QString::fromStdString(p.CellName(a.cell, frames));
        const int f = p.FrameOf(a.cell, frames);
        if (f >= 0 && f + 1 < static_cast<int>(frames.size())) {
            name += QStringLiteral(" (%1, вызов %2)")
                        .arg(QString::fromStdString(p.routines[frames[f].routine].name))
                        .arg(f + 1);
        }
        const Variable& v = p.VariableOf(a.cell, frames);
        if (v.reference && f >= 0 && a.cell == frames[f].base + v.firstCell) {
            out << QStringLiteral("%1 → %2").arg(
                name, QString::fromStdString(ReferredName(
                          p, v, static_cast<std::uint32_t>(a.value.AsInteger()), frames)));
            continue;
        }
        // One character of a string: «s[3] = 'x' (s = 'abxd')».
        if (v.type == ValueType::String && a.part > 0 && a.state != CellState::Unset &&
            a.part <= StringOf(a.value).size()) {
            const auto byte = static_cast<std::uint8_t>(StringOf(a.value)[a.part - 1]);
            out << QStringLiteral("%1[%2] = %3 (%1 = %4)")
                       .arg(name)
                       .arg(a.part)
                       .arg(QString::fromStdString(CharText(byte)),
                            QString::fromStdString(ValueText(v.type, a.value)));
            continue;
        }
        out << QStringLiteral("%1 = %2").arg(
            name, a.state == CellState::Unset
                      ? QString::fromLatin1(rowswap::Demonstration::kUndefined)
                      : QString::fromStdString(ValueText(p.CellType(a.cell, frames), a.value)));
    }
    return out.join(QStringLiteral(", "));
}

// «Условие a[j] > a[j + 1] истинно»: the condition of an if, while or until as written.
QString ConditionNote(const Program& p, const StepSite& site, bool answer) {
    static const QRegularExpression kWords(
        QStringLiteral("^(?:if|while|until)\\s+(.*?)(?:\\s+(?:then|do))?$"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::DotMatchesEverythingOption);
    const QString text = ::SourceText(p, site.range);
    const QRegularExpressionMatch m = kWords.match(text);
    return QStringLiteral("Условие %1 %2")
        .arg(m.hasMatch() ? m.captured(1) : text,
             answer ? QStringLiteral("истинно") : QStringLiteral("ложно"));
}

QString LoopNote(const Program& p, const StepSite& site, LoopEvent e) {
    if (site.kind == StepKind::ForHeader) {
        const Loop& loop = p.loops[static_cast<std::size_t>(site.loop)];
        const std::vector<Variable>& list =
            loop.variableIsLocal ? p.routines[static_cast<std::size_t>(loop.routine)].variables
                                 : p.variables;
        const QString var =
            QString::fromStdString(list[static_cast<std::size_t>(loop.variable)].name);
        switch (e) {
        case LoopEvent::Enter:
            return QStringLiteral("Начало цикла по %1").arg(var);
        case LoopEvent::Leave:
            return QStringLiteral("Выход из цикла по %1").arg(var);
        case LoopEvent::Skip:
            return QStringLiteral("Цикл по %1 не выполняется ни разу").arg(var);
        default:
            return {};
        }
    }
    if (site.kind == StepKind::While) {
        const bool on = e == LoopEvent::Enter || e == LoopEvent::Again;
        const QString condition = ConditionNote(p, site, on);
        switch (e) {
        case LoopEvent::Enter:
            return condition + QStringLiteral(": начало цикла");
        case LoopEvent::Again:
            return condition + QStringLiteral(": цикл продолжается");
        case LoopEvent::Leave:
            return condition + QStringLiteral(": выход из цикла");
        case LoopEvent::Skip:
            return condition + QStringLiteral(": цикл не выполняется ни разу");
        default:
            return {};
        }
    }
    if (site.kind == StepKind::Until) {
        return e == LoopEvent::Leave
                   ? ConditionNote(p, site, true) + QStringLiteral(": выход из цикла")
                   : ConditionNote(p, site, false) + QStringLiteral(": цикл повторяется");
    }
    return {};
}

// What the step asked of the input: «Ввод не закончился».
QString InputNote(const Trace& trace, std::size_t k) {
    QStringList notes;
    for (const InputCheck& c : trace.InputChecks(k)) {
        const bool line = c.query == InputQuery::Eoln || c.query == InputQuery::SeekEoln;
        notes << (line ? (c.answer ? QStringLiteral("Строка ввода закончилась")
                                   : QStringLiteral("Строка ввода не закончилась"))
                       : (c.answer ? QStringLiteral("Ввод закончился")
                                   : QStringLiteral("Ввод не закончился")));
    }
    notes.removeDuplicates();
    return notes.join(QStringLiteral(", "));
}

// crt's procedures: clrscr clears the screen; the others change nothing the window shows.
QString CrtNote(const Trace& trace, std::size_t k, const StepSite& site) {
    if (site.kind != StepKind::Call) {
        return {};
    }
    if (std::binary_search(trace.Clears().begin(), trace.Clears().end(),
                           static_cast<std::uint32_t>(k))) {
        return QStringLiteral("Экран очищен");
    }
    switch (site.procedure) {
    case Procedure::GotoXY:
        return QStringLiteral("gotoxy не действует: экран показывает текст по порядку");
    case Procedure::TextColor:
    case Procedure::TextBackground:
        return QStringLiteral("Цвет не меняется: экран показывает текст одним цветом");
    case Procedure::Delay:
        return QStringLiteral("delay не ждёт: паузу задают шаги");
    default:
        return {};
    }
}

} // namespace

std::optional<bool> ConditionAnswer(const Program& p, const Trace& trace, std::size_t k) {
    const Step& step = trace.StepAt(k);
    switch (p.sites[step.site].kind) {
    case StepKind::If:
    case StepKind::While:
    case StepKind::Until:
        if (step.condition >= 0) {
            return step.condition != 0;
        }
        return std::nullopt;
    case StepKind::ForHeader:
        // The loop goes on while its variable has not passed the end.
        if (step.loop == LoopEvent::Enter || step.loop == LoopEvent::Again) {
            return true;
        }
        if (step.loop == LoopEvent::Leave || step.loop == LoopEvent::Skip) {
            return false;
        }
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

QString CallTitle(const Program& p, const Trace& trace, std::size_t k,
                  std::span<const Frame> frames) {
    const Step& step = trace.StepAt(k);
    const Routine& r = p.routines[static_cast<std::size_t>(step.routine)];
    QStringList arguments;
    for (const Access& a : trace.Writes(k)) {
        if (p.FrameOf(a.cell, frames) == static_cast<int>(frames.size()) - 1) {
            arguments << Values(p, frames, std::span<const Access>(&a, 1));
        }
    }
    return QString::fromStdString(r.name) + QLatin1Char('(') +
           arguments.join(QStringLiteral(", ")) + QLatin1Char(')');
}

QString CallNote(const Program& p, const Trace& trace, std::size_t k,
                 std::span<const Frame> frames) {
    const Step& step = trace.StepAt(k);
    if (step.frame == FrameEvent::Call) {
        return QStringLiteral("Вызов %1, глубина %2")
            .arg(CallTitle(p, trace, k, frames))
            .arg(step.depth);
    }
    if (step.frame == FrameEvent::Return) {
        const Routine& r = p.routines[static_cast<std::size_t>(step.routine)];
        const QString name = QString::fromStdString(r.name);
        if (r.HasResult()) {
            return QStringLiteral("%1 вернула %2")
                .arg(name, QString::fromStdString(ResultText(p, r, trace.ResultAt(k))));
        }
        return QStringLiteral("Процедура %1 закончилась").arg(name);
    }
    const StepSite& site = p.sites[step.site];
    if (site.routine >= 0) {
        const Routine& r = p.routines[static_cast<std::size_t>(site.routine)];
        return QStringLiteral("%1 %2, глубина %3")
            .arg(r.function ? QStringLiteral("Функция") : QStringLiteral("Процедура"),
                 QString::fromStdString(r.name))
            .arg(step.depth);
    }
    return {};
}

// What step k took from each file it read and put into each file it wrote.
QString FileNote(const Trace& trace, std::size_t k) {
    if (!trace.files) {
        return {};
    }
    QStringList notes;
    for (const FileOpening& o : trace.files->openings) {
        if (o.openStep > k) {
            break;
        }
        const std::size_t before = k == 0 ? o.start : o.EndAfter(k - 1);
        const std::size_t after = o.EndAfter(k);
        if (o.layout) { // a typed file: where it stands now, in records
            if (after != before) {
                const std::size_t size = o.layout->Size();
                notes << QStringLiteral("Файл %1: запись %2 из %3")
                             .arg(QString::fromStdString(o.name))
                             .arg(static_cast<qulonglong>(after / size))
                             .arg(static_cast<qulonglong>(o.BytesAfter(k).size() / size));
            }
            continue;
        }
        if (after <= before) {
            continue;
        }
        const QString text =
            QString::fromStdString(
                LettersText(std::string_view(o.text).substr(before, after - before)))
                .simplified();
        const QString name = QString::fromStdString(o.name);
        notes << (o.Writing() ? QStringLiteral("В файл %1 записано: %2")
                              : QStringLiteral("Из файла %1 прочитано: %2"))
                     .arg(name, text.isEmpty() ? QStringLiteral("перевод строки") : text);
    }
    return notes.join(QStringLiteral(". "));
}

QString StepAnnouncement(const Program& p, const Trace& trace, std::size_t k) {
    const Step& step = trace.StepAt(k);
    const StepSite& site = p.sites[step.site];
    QStringList parts;
    parts << QStringLiteral("Строка %1: %2").arg(site.range.line).arg(::SourceText(p, site.range));
    std::vector<Frame> frames;
    if (!p.routines.empty()) {
        frames = trace.FramesDuring(k);
        parts << CallNote(p, trace, k, frames);
    }
    parts << InputNote(trace, k);
    parts << LoopNote(p, site, step.loop);
    if (site.kind == StepKind::If && step.condition >= 0) {
        parts << ConditionNote(p, site, step.condition != 0);
    }
    parts << (trace.Reads(k).empty()
                  ? QString()
                  : QStringLiteral("Прочитано: ") + Values(p, frames, trace.Reads(k)));
    parts << (trace.Writes(k).empty()
                  ? QString()
                  : QStringLiteral("Изменено: ") + Values(p, frames, trace.Writes(k)));
    const QString added = QString::fromStdString(std::string(trace.ConsoleAdded(k))).simplified();
    if (!added.isEmpty()) {
        parts << (site.kind == StepKind::Read ? QStringLiteral("Введено: ")
                                              : QStringLiteral("Экран: ")) +
                     added;
    }
    parts << FileNote(trace, k);
    parts << CrtNote(trace, k, site);
    if (step.failed) {
        parts << QStringLiteral("Ошибка выполнения: ") +
                     QString::fromStdString(trace.error.message);
    } else if (k + 1 == trace.StepCount() && trace.outcome == Outcome::StepLimit) {
        parts << QString::fromStdString(trace.error.message);
    } else if (k + 1 == trace.StepCount() && trace.Unrecorded()) {
        parts << QString::fromStdString(UnrecordedNote(trace));
        if (trace.outcome == Outcome::RuntimeError) {
            parts << QStringLiteral("Ошибка выполнения: ") +
                         QString::fromStdString(trace.error.message);
        }
    }
    return JoinSentences(parts);
}
