#pragma once

#include <string>

// The window lives in a library of its own (librowswap-window.so, rowswap-window.dll), with Qt
// behind it, so that the command line's modes start without loading any of Qt. The library is
// looked for beside the program (a build folder, the Windows folder) and in the program's
// library folder (ROWSWAP_WINDOW_DIR, relative to the program's own folder once installed).
namespace rowswap {

// The entry point the library exports: the window's main.
inline constexpr const char* kWindowEntry = "rowswap_window_main";
using WindowMain = int (*)(int argc, char** argv);

// Loads the library and runs the window with the command line; returns its exit status. When the
// library cannot be loaded, says why in Russian (on Windows also in a message box, for there is
// no console) and returns kWindowMissing.
inline constexpr int kWindowMissing = 1;
int RunWindow(int argc, char** argv);

} // namespace rowswap
