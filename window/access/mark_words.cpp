/*
 * Gives the mark of a value as a colour and as words, and composes the texts that describe one
 * value or the legend.
 */
#include "mark_words.h"

#include "palette.h"
#include "vocabulary.h"

QColor MarkColour(ValueMark mark) {
    return ToQColor(rowswap::MarkBackground(mark));
}

QString MarkWords(ValueMark mark) {
    switch (mark) {
    case ValueMark::Written:
        return QString::fromUtf8(rowswap::words::kWrittenWords);
    case ValueMark::Read:
        return QString::fromUtf8(rowswap::words::kReadWords);
    case ValueMark::Idle:
        break;
    }
    return QString();
}

QString ValueDescription(const QString& who, const QString& value, ValueMark mark) {
    // Both texts go in with one call, so a %2 inside `who` stays as it is; two chained calls would
    // replace it.
    QString s = QStringLiteral("%1 = %2").arg(who, value);
    if (value == QLatin1String(rowswap::words::kUndefined)) {
        s += QStringLiteral(": ") + QString::fromUtf8(rowswap::words::kNoValueYet);
    }
    // Empty for Idle, so a value without a mark gets no trailing comma.
    const QString words = MarkWords(mark);
    if (!words.isEmpty()) {
        s += QStringLiteral(", ") + words;
    }
    return s;
}

QString LegendDescription() {
    return QStringLiteral("Жёлтым отмечено значение, записанное на этом шаге, оранжевым — "
                          "прочитанное на этом шаге; ") +
           QString::fromLatin1(rowswap::words::kUndefined) + QStringLiteral(" — ") +
           QString::fromUtf8(rowswap::words::kNoValueYet);
}
