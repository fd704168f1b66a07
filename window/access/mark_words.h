#pragma once

#include "colour.h"

#include <QColor>
#include <QString>

// What the marks of the memory view mean, in the words the window uses for them everywhere:
// in the legend, in a value's tooltip and in what assistive technology reads of it.
using ValueMark = rowswap::ValueMark;

// The background a marked (written or read) value has: the sample's colours (yellow written,
// orange read).
QColor MarkColour(ValueMark mark);

// «записано на этом шаге», «прочитано на этом шаге», or nothing for an idle value.
QString MarkWords(ValueMark mark);

// A value with its mark: «A[1, 2] = 7, записано на этом шаге», «i = ?!: значения ещё нет»,
// «t = 5». `value` is the text shown, "?!" for a value not set yet.
QString ValueDescription(const QString& who, const QString& value, ValueMark mark);

// The legend's three entries, for its tooltip and its accessible name.
QString LegendDescription();
