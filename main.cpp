// The program's entry, without Qt: the command line's modes run here, and the window is loaded
// from its library only when it is wanted, so that `rowswap --run` loads none of Qt.
#include "arguments.h"
#include "console.h"
#include "starting_console.h"
#include "window_library.h"

#include <cstdio>
#include <iostream>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    const std::vector<std::string> arguments(argv, argv + argc);
    const rowswap::Arguments command = rowswap::ParseArguments(arguments);
    switch (command.action) {
    case rowswap::Arguments::Action::Interpret:
        rowswap::PrintIntoTheStartingConsole();
        return rowswap::pascal::FinishOutput(
            rowswap::pascal::RunConsole(command.console, std::cout, std::cerr), std::cerr);
    case rowswap::Arguments::Action::Print:
    case rowswap::Arguments::Action::Fail: {
        rowswap::PrintIntoTheStartingConsole();
        const bool failed = command.action == rowswap::Arguments::Action::Fail;
        std::fputs(command.text.c_str(), failed ? stderr : stdout);
        return rowswap::pascal::FinishOutput(failed ? rowswap::Arguments::kBadUsage : 0, std::cerr);
    }
    case rowswap::Arguments::Action::Window:
        break;
    }
    return rowswap::RunWindow(argc, argv);
}
