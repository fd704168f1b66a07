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

QString Values(const Program& p, std::span<const Access> list) {
    QStringList out;
    for (const Access& a : list) {
        out << QStringLiteral("%1 = %2").arg(QString::fromStdString(p.CellName(a.cell)),
                                             CellText(p, a.cell, CellState::Set, a.value));
    }
    return out.join(QStringLiteral(", "));
}

QString LoopNote(const Program& p, const StepSite& site, LoopEvent e) {
    if (site.kind == StepKind::ForHeader) {
        const QString var = QString::fromStdString(
            p.variables[static_cast<std::size_t>(p.loops[site.loop].variable)].name);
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

QString StepAnnouncement(const Program& p, const Trace& trace, std::size_t k) {
    const Step& step = trace.StepAt(k);
    const StepSite& site = p.sites[step.site];
    QStringList parts;
    parts << QStringLiteral("Строка %1: %2").arg(site.range.line).arg(SourceText(p, site.range));
    parts << LoopNote(p, site, step.loop);
    if (site.kind == StepKind::If && step.condition >= 0) {
        parts << (step.condition != 0 ? QStringLiteral("Условие верно")
                                      : QStringLiteral("Условие неверно"));
    }
    parts << (trace.Reads(k).empty() ? QString()
                                     : QStringLiteral("Прочитано: ") + Values(p, trace.Reads(k)));
    parts << (trace.Writes(k).empty() ? QString()
                                      : QStringLiteral("Изменено: ") + Values(p, trace.Writes(k)));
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
