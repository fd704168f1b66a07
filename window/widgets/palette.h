#pragma once

#include "colour.h"

#include <QColor>
#include <QPalette>

// The demonstration's colours (colour.h) on this desktop: a system colour as the palette given
// has it, an exact colour as it is.
QColor ToQColor(rowswap::TColor c, const QPalette& palette);
// An exact colour of the palette.
inline QColor ToQColor(rowswap::TColor c) {
    return QColor(c.R(), c.G(), c.B());
}
