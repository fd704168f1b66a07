/*
 * On the first call, attaches to the parent's console when standard output is of unknown type,
 * then switches console output to UTF-8; later calls return at once.
 */
#include "starting_console.h"

#include <cstdio>
#ifdef _WIN32
#include <windows.h>
#endif

namespace rowswap {

void PrintIntoTheStartingConsole() {
#ifdef _WIN32
    static bool done = false;
    if (done) {
        return;
    }
    done = true;
    if (GetFileType(GetStdHandle(STD_OUTPUT_HANDLE)) == FILE_TYPE_UNKNOWN &&
        AttachConsole(ATTACH_PARENT_PROCESS)) {
        std::freopen("CONOUT$", "w", stdout);
        std::freopen("CONOUT$", "w", stderr);
    }
    SetConsoleOutputCP(CP_UTF8);
#endif
}

} // namespace rowswap
