#pragma once

#include <string>
#include <vector>

#include "console.h"

// The program's command line, read without Qt: --help, --version, --scale and a program to open,
// beside Qt's own options (-style, -platform, ...), which are let through to Qt; and --run,
// --check, --trace and --table, which use the interpreter without any window. The console modes
// run from here, so that they never load the window's libraries; the window reads the same
// answer for its scale, style and file.
namespace rowswap {

struct Arguments {
    enum class Action { Window, Print, Fail, Interpret };
    Action action = Action::Window;
    std::string text;               // UTF-8, for Print (standard output) and Fail (standard error)
    double scale = 0;               // --scale F, 0 when not given
    bool fitScale = false;          // --scale fit
    bool styleGiven = false;        // the user chose a widget style (-style or --style)
    pascal::ConsoleRequest console; // for Interpret
    std::string openFile;           // a program to open in the window, as given

    static constexpr int kBadUsage = 2;
    static constexpr double kLargestScale = 3.0;
};

// `arguments` as the system hands them to main, the program's name first.
Arguments ParseArguments(const std::vector<std::string>& arguments);

} // namespace rowswap
