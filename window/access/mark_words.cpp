/*
 * Gives a value's mark its colour and its Russian wording, and builds a value's description and
 * the legend's text from the same phrases.
 */
#include "mark_words.h"

#include "palette.h"

QColor MarkColour(ValueMark mark) {
    return ToQColor(rowswap::MarkBackground(mark));
}

QString MarkWords(ValueMark mark) {
    switch (mark) {
    case ValueMark::Written:
        return QStringLiteral("записано на этом шаге");
    case ValueMark::Read:
        return QStringLiteral("прочитано на этом шаге");
    case ValueMark::Idle:
        break;
    }
    return QString();
}

QString ValueDescription(const QString& who, const QString& value, ValueMark mark) {
    QString s = QStringLiteral("%1 = %2").arg(who, value);
    // The placeholder is known by its text alone, and the mark's words still follow it: "i = ?!:
    // значения ещё нет, прочитано на этом шаге".
    if (value == QLatin1String("?!")) {
        s += QStringLiteral(": значения ещё нет");
    }
    const QString words = MarkWords(mark);
    if (!words.isEmpty()) {
        s += QStringLiteral(", ") + words;
    }
    return s;
}

QString LegendDescription() {
    return QStringLiteral("Жёлтым отмечено значение, записанное на этом шаге, оранжевым — "
                          "прочитанное на этом шаге; ?! — значения ещё нет");
}
