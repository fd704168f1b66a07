#pragma once

#include <QString>
#include <QStringList>

#include "console.h"

// The program's command line: --help, --version and --scale, beside Qt's own options (-style,
// -platform, ...), which are let through to Qt; and --run, --check and --trace, which use the
// interpreter without any window. Read before the application object exists, so that --scale
// can still set the scale factor and --help works without a display.
struct CommandLine {
    enum class Action { Run, Print, Fail, Interpret };
    Action action = Action::Run;
    QString text;            // for Print (standard output) and Fail (standard error)
    double scale = 0;        // --scale, 0 when not given
    bool styleGiven = false; // the user chose a widget style (-style or --style)
    rowswap::pascal::ConsoleRequest console; // for Interpret
    QString openFile;                        // a program to open in the window

    static constexpr int kBadUsage = 2;
    static CommandLine Parse(const QStringList& arguments);
    // Puts --scale in place for the application object about to be made; it wins over a
    // QT_SCALE_FACTOR from the environment.
    void ApplyScale() const;
};
