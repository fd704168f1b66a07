#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QWidget;

// The window's place and size: the sample's window has its one size and stands centred on the
// desktop's free area (its title bar and buttons on it where it does not fit); a program's
// window can be resized and maximised and comes back where it was left (kept in the settings);
// back to the sample, its window stands where it stood before, pixel for pixel at a fractional
// scale too.
class WindowPlace {
public:
    WindowPlace(QWidget* window, QSize sampleSize) : window_(window), sampleSize_(sampleSize) {}

    void PlaceOnScreen();
    // The window's events that concern its place.
    void Shown();
    void Moved();
    void Closing();
    // A program's window (`on`), or the sample's as it was.
    void AllowResizing(bool on);

private:
    void KeepTheSamplesPixels();

    QWidget* window_;
    QSize sampleSize_;
    bool program_ = false;       // a program's window
    bool placed_ = false;        // shown and placed once
    bool programPlaced_ = false; // a program's window put where it was left
    QPoint samplePosition_;      // where the sample's window stood before a program was opened
    QPoint frameOffset_;         // the client area's corner from the frame's, not maximised
    QRect sampleNative_; // the sample's client area in the window system's pixels, when known
};
