/*
 * Gathers reports between flushes and joins them into one announcement. The line and the printed
 * text keep just the latest report, while values accumulate.
 */
#include "announcer.h"

#include <QAccessible>
#include <QWidget>

void Announcer::LineCurrent(int line, const QString& text) {
    line_ = QStringLiteral("Строка %1: %2").arg(line).arg(text.trimmed());
}

void Announcer::ValueChanged(const QString& who, const QString& value) {
    const QString entry = QStringLiteral("%1 = %2").arg(who, value);
    // A repeated entry moves to the end: "i = 3" twice is said once, but "i = 3" and "i = 4" both
    // stay.
    values_.removeAll(entry);
    values_ << entry;
}

void Announcer::Printed(const QString& line) {
    printed_ = line.trimmed();
}

void Announcer::Flush() {
    QStringList parts;
    if (!line_.isEmpty()) {
        parts << line_;
    }
    if (!values_.isEmpty()) {
        parts << QStringLiteral("Изменено: ") + values_.join(QStringLiteral(", "));
    }
    if (!printed_.isEmpty()) {
        parts << QStringLiteral("Экран: ") + printed_;
    }
    // Cleared before the early return, so nothing leaks into the next announcement.
    line_.clear();
    values_.clear();
    printed_.clear();
    if (parts.isEmpty()) {
        return;
    }
    status_->setAccessibleName(parts.join(QStringLiteral(". "))); // sends the name-changed event
    QAccessibleEvent alert(status_, QAccessible::Alert);
    QAccessible::updateAccessibility(&alert);
}
