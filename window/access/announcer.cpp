#include "announcer.h"

#include <QAccessible>
#include <QStringList>

AnnouncementBox::AnnouncementBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StepAnnouncement"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
}

// «Строка 8: for j := 1 to 5 do. Начало цикла по j. Изменено: j = 1», «Экран: …».
void Announcer::Step(const rowswap::StepMeaning& step, const QString& lineText) {
    using rowswap::StepMeaning;
    const auto values = [](const std::vector<StepMeaning::Access>& list) {
        QStringList out;
        for (const StepMeaning::Access& a : list) {
            out << QStringLiteral("%1 = %2").arg(QString::fromStdString(a.who)).arg(a.value);
        }
        return out.join(QStringLiteral(", "));
    };
    QStringList parts;
    if (step.line > 0) {
        parts << QStringLiteral("Строка %1: %2").arg(step.line).arg(lineText.trimmed());
        const QString var = QChar::fromLatin1(step.loopVariable);
        if (step.loop == StepMeaning::Loop::Begins) {
            parts << QStringLiteral("Начало цикла по %1").arg(var);
        } else if (step.loop == StepMeaning::Loop::Exits) {
            parts << QStringLiteral("Выход из цикла по %1").arg(var);
        }
    }
    if (const QString w = values(step.writes); !w.isEmpty()) {
        parts << QStringLiteral("Изменено: ") + w;
    }
    if (const QString r = values(step.reads); !r.isEmpty()) {
        parts << QStringLiteral("Прочитано: ") + r;
    }
    if (const QString printed = QString::fromStdString(step.printed).trimmed();
        !printed.isEmpty()) {
        parts << QStringLiteral("Экран: ") + printed;
    }
    text_ = JoinSentences(parts);
}

void Announcer::Discard() {
    text_.clear();
}

QString Announcer::Flush() {
    const QString text = text_;
    Discard();
    if (!text.isEmpty()) {
        Say(text);
    }
    return text;
}

// Parts are sentences; one that already ends in punctuation (a listing line ending in ";") gets
// no full stop of its own, and empty parts are left out.
QString JoinSentences(const QStringList& parts) {
    QString text;
    for (const QString& part : parts) {
        if (part.isEmpty()) {
            continue;
        }
        if (!text.isEmpty()) {
            text += QStringLiteral(".;:!?").contains(text.back()) ? QStringLiteral(" ")
                                                                  : QStringLiteral(". ");
        }
        text += part;
    }
    return text;
}

void Announcer::Say(const QString& text) {
    box_->setAccessibleName(text);
    // A screen reader speaks a notification when it is shown; Orca, for one, ignores changes of
    // name on an object that does not have the focus.
    QAccessibleEvent shown(box_, QAccessible::ObjectShow);
    QAccessible::updateAccessibility(&shown);
}
