#pragma once

#include <QMargins>
#include <QSize>
#include <QString>
#include <QStringList>

#include "arguments.h"
#include "console.h"

// The program's command line as the window sees it: --help, --version and --scale, beside Qt's own
// options (-style, -platform, ...), which are let through to Qt; and --run, --check, --trace and
// --table, which use the interpreter without any window. Read by arguments.h without Qt (the
// program's entry answers all but the window's own without loading the window), before the
// application object exists, so that --scale can still set the scale factor.
struct CommandLine {
    enum class Action { Run, Print, Fail, Interpret };
    Action action = Action::Run;
    QString text;            // for Print (standard output) and Fail (standard error)
    double scale = 0;        // --scale F, 0 when not given
    bool fitScale = false;   // --scale fit
    bool styleGiven = false; // the user chose a widget style (-style or --style)
    rowswap::pascal::ConsoleRequest console; // for Interpret
    QString openFile;                        // a program to open in the window

    static constexpr int kBadUsage = 2;
    // The scales --scale takes, and the smallest one it ever chooses. Not below 1: Qt 6.4 on X11
    // draws a window scaled below 1 only in part (at 0.8 and 0.95 most of it stays blank), so on
    // a screen too small for scale 1 the window opens at 1 with a word about it.
    static constexpr double kLargestScale = rowswap::Arguments::kLargestScale;
    static constexpr double kSmallestFitScale = 1.0;
    static constexpr double kScaleStep = 0.05; // "fit" chooses a whole number of these

    static CommandLine Parse(const QStringList& arguments);

    // The scale for a screen whose free area (without panels and task bars) is `freeArea`, in
    // the screen's own pixels: for "fit", the largest up to kLargestScale at which the window
    // with its frame fits; for an explicit scale, that scale, or the largest that fits when it
    // does not, with a message saying so. Never below kSmallestFitScale: where even that does
    // not fit, a message says so. An empty area (no screen known) changes nothing.
    struct ScaleChoice {
        double scale = 0; // 0: none asked for
        QString warning;  // for standard error, or empty
    };
    ScaleChoice ChooseScale(const QSize& freeArea) const;

    // Puts --scale in place for the application object about to be made; it wins over a
    // QT_SCALE_FACTOR from the environment. ApplyScale takes the scale as given; PrepareScale
    // first asks the primary screen for its free area (with a short-lived application object of
    // its own, made from a copy of the arguments) and applies ChooseScale's answer, returning
    // its warning.
    void ApplyScale() const;
    QString PrepareScale(int argc, char** argv) const;

    // The room the window's frame takes around its client area, in screen pixels, where the
    // window manager does not say before the window is shown: a title bar and thin borders.
    static QMargins FrameAllowance();
};
