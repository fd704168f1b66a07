#pragma once

// The program's look on this desktop: faces and widget style.

#include <QFont>
#include <QString>
#include <QStringList>

// The width the listing's lines have: the scroll box's client area less its scroll bar (always
// there, as the listing is taller than the box), the panel's bevel, the line numbers and the gap
// beside them.
inline constexpr int kListingRoom = 459 - 16 - 2 - 30 - 15;

// A face as the form names it: a family at a size in pixels, bold or not, with the hint that
// picks a like face where the family is missing.
QFont FormFace(const QString& family, int pixels, bool bold);
inline const QString kTahoma = QStringLiteral("Tahoma");
// The letters of a program's task line and step counter, in pixels: at least half as high as
// the listing's, for a projector.
inline constexpr int kLegibleLetters = 14;

// Makes sure the faces the window names can be found. Where the system has no "Tahoma", the
// metric-compatible Tahoma from Debian's fonts-wine package is loaded into the application.
// "Courier New" is left to fontconfig, which maps it to Liberation Mono. Without either Tahoma, a
// common face that leaves the listing uncut stands in (FallbackForTahoma). Windows has both
// faces, so there this does nothing.
void EnsureFaces();

// Where no Tahoma can be had at all: the face to stand in for it, the first of `candidates` the
// system has whose bold 24-pixel text of the widest listing line fits `room` pixels (the listing's
// width), else the narrowest of them. Empty when the system has none of them.
QString FallbackForTahoma(const QStringList& candidates, int room);

// Chooses the widget style before any window is made. On Windows the desktop's own themed style
// stays. Elsewhere the classic Windows style is used, which matches the window's bevelled panels
// and paints its scroll bars many times faster than Fusion. A style the user asked for on the
// command line (`userStyle`: -style, which the application object has taken out of the
// arguments by now) or with QT_STYLE_OVERRIDE is always kept.
void ChooseStyle(bool userStyle = false);

// Qt's own texts (a memo's context menu, the buttons of a message box, the file dialog) in
// Russian, as every other text of the window: Qt's translation from where Qt keeps its
// translations, or from "translations" beside the program (the Windows package). Returns
// whether one was found.
bool InstallRussianTranslation();
