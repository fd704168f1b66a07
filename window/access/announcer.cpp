#include "announcer.h"

#include "panel.h"

#include <QAccessible>
#include <QStringList>

AnnouncementBox::AnnouncementBox(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("StepAnnouncement"));
    setGeometry(0, 0, 0, 0);
    setFocusPolicy(Qt::NoFocus);
}

void Announcer::LineCurrent(int line, const QString& text) {
    line_ = line;
    lineText_ = text.trimmed();
}

void Announcer::Note(QList<Value>& list, const QString& who, const Panel* panel) {
    for (const Value& v : list) {
        if (v.panel == panel) {
            return;
        }
    }
    list.append({who, panel});
}

void Announcer::Written(const QString& who, const Panel* panel) {
    Note(written_, who, panel);
}

void Announcer::Read(const QString& who, const Panel* panel) {
    Note(read_, who, panel);
}

void Announcer::Printed(const QString& line) {
    printed_ = line.trimmed();
}

void Announcer::Loop(const rowswap::StepMeaning& step) {
    using rowswap::StepMeaning;
    const QString var = QChar::fromLatin1(step.loopVariable);
    loop_ = step.loop == StepMeaning::Loop::Begins ? QStringLiteral("Начало цикла по %1").arg(var)
            : step.loop == StepMeaning::Loop::Exits
                ? QStringLiteral("Выход из цикла по %1").arg(var)
                : QString();
}

void Announcer::Discard() {
    line_ = 0;
    lineText_.clear();
    written_.clear();
    read_.clear();
    printed_.clear();
    loop_.clear();
}

QString Announcer::Flush() {
    const auto values = [](const QList<Value>& list) {
        QStringList out;
        for (const Value& v : list) {
            if (v.panel->caption() != QLatin1String(rowswap::Demonstration::kUndefined)) {
                out << QStringLiteral("%1 = %2").arg(v.who, v.panel->caption());
            }
        }
        return out.join(QStringLiteral(", "));
    };
    QStringList parts;
    if (line_ > 0) {
        parts << QStringLiteral("Строка %1: %2").arg(line_).arg(lineText_) << loop_;
    }
    if (const QString w = values(written_); !w.isEmpty()) {
        parts << QStringLiteral("Изменено: ") + w;
    }
    if (const QString r = values(read_); !r.isEmpty()) {
        parts << QStringLiteral("Прочитано: ") + r;
    }
    if (!printed_.isEmpty()) {
        parts << QStringLiteral("Экран: ") + printed_;
    }
    Discard();

    const QString text = JoinSentences(parts);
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
