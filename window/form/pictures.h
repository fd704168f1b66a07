#pragma once

#include <QIcon>
#include <QPixmap>

// The pictures the program paints for itself: the button faces and the application icon.
namespace pictures {

enum class Symbol { Start, Next, Stop, Auto, Pause, Back };

// A 24 x 24 picture: a dark grey round face with a white symbol, on a transparent background.
QPixmap ButtonFace(Symbol symbol);

// The application icon in 16, 24, 32 and 48 pixels.
QIcon ApplicationIcon();
QPixmap ApplicationIconPixmap(int size);

} // namespace pictures
