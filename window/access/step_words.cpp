#include "step_words.h"

#include "announcer.h"
#include "demonstration.h"
#include "operations.h"

#include <QStringList>
#include <algorithm>

using namespace rowswap::pascal;

QString CellText(const Program& program, std::uint32_t cell, CellState state, Value value) {
    if (state == CellState::Unset) {
        return QString::fromLatin1(rowswap::Demonstration::kUndefined);
    }
    return QString::fromStdString(ValueText(program.VariableOf(cell).type, value));
}

QString CellText(const Program& program, std::uint32_t cell, CellState state, Value value,
                 std::span<const Frame> frames) {
    if (state == CellState::Unset) {
        return QString::fromLatin1(rowswap::Demonstration::kUndefined);
    }
    return QString::fromStdString(ValueText(program.VariableOf(cell, frames).type, value));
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
                name, QString::fromStdString(
                          p.CellName(static_cast<std::uint32_t>(a.value.AsInteger()), frames)));
            continue;
        }
        out << QStringLiteral("%1 = %2").arg(
            name, a.state == CellState::Unset
                      ? QString::fromLatin1(rowswap::Demonstration::kUndefined)
                      : QString::fromStdString(ValueText(v.type, a.value)));
    }
    return out.join(QStringLiteral(", "));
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
        switch (e) {
        case LoopEvent::Enter:
            return QStringLiteral("Условие верно: начало цикла");
        case LoopEvent::Again:
            return QStringLiteral("Условие верно: цикл продолжается");
        case LoopEvent::Leave:
            return QStringLiteral("Условие неверно: выход из цикла");
        case LoopEvent::Skip:
            return QStringLiteral("Условие неверно: цикл не выполняется ни разу");
        default:
            return {};
        }
    }
    if (site.kind == StepKind::Until) {
        return e == LoopEvent::Leave ? QStringLiteral("Условие верно: выход из цикла")
                                     : QStringLiteral("Условие неверно: цикл повторяется");
    }
    return {};
}

} // namespace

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
                .arg(name, QString::fromStdString(ValueText(r.result, trace.ResultAt(k))));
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

QString StepAnnouncement(const Program& p, const Trace& trace, std::size_t k) {
    const Step& step = trace.StepAt(k);
    const StepSite& site = p.sites[step.site];
    QStringList parts;
    parts << QStringLiteral("Строка %1: %2").arg(site.range.line).arg(SourceText(p, site.range));
    std::vector<Frame> frames;
    if (!p.routines.empty()) {
        frames = trace.FramesDuring(k);
        parts << CallNote(p, trace, k, frames);
    }
    parts << LoopNote(p, site, step.loop);
    if (site.kind == StepKind::If && step.condition >= 0) {
        parts << (step.condition != 0 ? QStringLiteral("Условие верно")
                                      : QStringLiteral("Условие неверно"));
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
    if (step.failed) {
        parts << QStringLiteral("Ошибка выполнения: ") +
                     QString::fromStdString(trace.error.message);
    } else if (k + 1 == trace.StepCount() && trace.outcome == Outcome::StepLimit) {
        parts << QString::fromStdString(trace.error.message);
    }
    return JoinSentences(parts);
}
