#pragma once

// The program's look on this desktop: faces and widget style.

// Makes sure the faces the window names can be found. Where the system has no "Tahoma", the
// metric-compatible Tahoma from Debian's fonts-wine package is loaded into the application.
// "Courier New" is left to fontconfig, which maps it to Liberation Mono. Windows has both faces,
// so there this does nothing.
void EnsureFaces();

// Chooses the widget style before any window is made. On Windows the desktop's own themed style
// stays. Elsewhere the classic Windows style is used, which matches the window's bevelled panels
// and paints its scroll bars many times faster than Fusion. A style the user asked for on the
// command line (`userStyle`: -style, which the application object has taken out of the
// arguments by now) or with QT_STYLE_OVERRIDE is always kept.
void ChooseStyle(bool userStyle = false);
