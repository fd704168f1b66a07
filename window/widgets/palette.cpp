/*
 * Turns a system colour into the given palette's colour for the matching role, and any other
 * colour into its exact red, green and blue.
 */
#include "palette.h"

using rowswap::TColor;

QColor ToQColor(TColor c, const QPalette& palette) {
    switch (c.SystemColour()) {
    case TColor::System::InfoBk:
        return palette.color(QPalette::ToolTipBase);
    case TColor::System::BtnFace:
        return palette.color(QPalette::Button);
    case TColor::System::WindowText:
        return palette.color(QPalette::WindowText);
    case TColor::System::None:
        break;
    }
    return ToQColor(c);
}
