/*
 * Finds the window's library beside the running executable or, outside Windows, also in
 * ROWSWAP_WINDOW_DIR, resolves kWindowEntry in it and hands over the command line. Each platform
 * has its own RunWindow; both work from the executable's own path, not the working directory. A
 * library that cannot be loaded or lacks the entry ends in SayMissing and kWindowMissing;
 * otherwise the entry's result is returned unchanged.
 */
#include "window_library.h"

#include "starting_console.h"

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#ifdef _WIN32
#include <windows.h>
#else
#include <dlfcn.h>
#include <unistd.h>
#endif

#ifndef ROWSWAP_WINDOW_DIR
#define ROWSWAP_WINDOW_DIR "../lib/rowswap"
#endif

namespace rowswap {
namespace {

void SayMissing(const std::string& message) {
    const std::string text = "rowswap: окно не открыть: " + message + "\n";
    // This must come before the write: it may reopen stderr onto the parent's console, and text
    // written earlier would miss it.
    PrintIntoTheStartingConsole();
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
#ifdef _WIN32
    // A double-clicked program has no console: the message goes into a box too.
    const int n = MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0);
    // The length passed excludes the terminating null, so n does too; wide.c_str() supplies one
    // for MessageBoxW.
    std::wstring wide(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, text.data(), int(text.size()), wide.data(), n);
    MessageBoxW(nullptr, wide.c_str(), L"rowswap", MB_OK | MB_ICONERROR);
#endif
}

} // namespace

#ifdef _WIN32

int RunWindow(int argc, char** argv) {
    std::wstring path(MAX_PATH, L'\0');
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, path.data(), DWORD(path.size()));
        // A result equal to the buffer size means the path was cut off, so the buffer doubles, 260
        // to 520 and on, until it fits.
        if (n < path.size()) {
            path.resize(n);
            break;
        }
        path.resize(path.size() * 2);
    }
    path.resize(path.find_last_of(L"\\/") + 1);
    path += L"rowswap-window.dll";
    // The library's own libraries (Qt's) are looked for beside it.
    HMODULE library = LoadLibraryExW(path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH);
    if (library == nullptr) {
        SayMissing("не загружается библиотека rowswap-window.dll рядом с rowswap.exe (ошибка " +
                   std::to_string(GetLastError()) + "); распакуйте архив целиком.");
        return kWindowMissing;
    }
    const auto entry = reinterpret_cast<WindowMain>(
        reinterpret_cast<void*>(GetProcAddress(library, kWindowEntry)));
    if (entry == nullptr) {
        SayMissing("в библиотеке rowswap-window.dll нет окна; переустановите программу.");
        return kWindowMissing;
    }
    return entry(argc, argv);
}

#else

namespace {

// The window's first frame needs the system's font configuration, which takes fontconfig a few
// milliseconds to read; it reads it here on a thread of its own while the window's libraries are
// being loaded, and the window then finds it read.
std::thread ReadFontConfiguration() {
    return std::thread([] {
        // The handle is not closed, so fontconfig and what FcInit has read stay in the process;
        // without the library the thread just ends.
        if (void* fontconfig = dlopen("libfontconfig.so.1", RTLD_LAZY | RTLD_LOCAL)) {
            if (const auto init = reinterpret_cast<int (*)()>(dlsym(fontconfig, "FcInit"))) {
                init();
            }
        }
    });
}

} // namespace

int RunWindow(int argc, char** argv) {
    std::thread fonts = ReadFontConfiguration();
    std::string self(4096, '\0');
    const ssize_t n = readlink("/proc/self/exe", self.data(), self.size());
    std::string folder = n > 0 ? self.substr(0, static_cast<std::size_t>(n)) : std::string();
    // /opt/bin/rowswap becomes /opt/bin/. After a failed readlink the string is empty, npos + 1
    // wraps to 0 and folder stays empty, so no place is tried.
    folder = folder.substr(0, folder.find_last_of('/') + 1);
    const char* const name = "librowswap-window.so";
    std::vector<std::string> places;
    if (!folder.empty()) {
        places.push_back(folder + name);
        places.push_back(folder + ROWSWAP_WINDOW_DIR + "/" + name);
    }
    std::string why;
    // An absent file moves the search on, but a file that is there and fails to load or lacks the
    // entry ends it, so the message names that file.
    for (const std::string& place : places) {
        if (access(place.c_str(), F_OK) != 0) {
            continue;
        }
        void* library = dlopen(place.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (library == nullptr) {
            const char* error = dlerror();
            why = "библиотека " + place + " не загружается: " + (error ? error : "");
            break;
        }
        const auto entry = reinterpret_cast<WindowMain>(dlsym(library, kWindowEntry));
        if (entry == nullptr) {
            why = "в библиотеке " + place + " нет окна; переустановите программу.";
            break;
        }
        // Destroying a std::thread that is still joinable terminates the process, so both ways out
        // join; here it also completes FcInit before the window starts.
        fonts.join();
        return entry(argc, argv);
    }
    if (why.empty()) {
        why = std::string("не найдена библиотека ") + name + " ни рядом с программой, ни в " +
              (folder + ROWSWAP_WINDOW_DIR) + "; переустановите программу.";
    }
    fonts.join();
    SayMissing(why);
    return kWindowMissing;
}

#endif

} // namespace rowswap
