// The real program's first frame as a person sees it, on an X display (xcb; Xvfb without a window
// manager will do): from starting `rowswap` to the first pixel of its window on the screen,
// against a bare Qt window of the same size started the same way (this benchmark itself with
// --bare-window), each iteration one of each so that both see the same machine load.
// - BM_ProgramFirstFrameOverBare: `rowswap` with the built-in sample. Goal: at most 1.1.
// - BM_ProgramWithFileFirstFrameOverBare: `rowswap FILE.pas` with long_program.h's 300 lines.
// The window is found by the screen's centre turning from the background's black; both windows
// cover it on a screen up to 1974 × 1344. ROWSWAP_PROGRAM times another build's program.
#include "long_program.h"
#include "tform1.h"

#include <QApplication>
#include <QTemporaryDir>
#include <QWidget>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

std::string Self;
std::string Settings; // a folder of the benchmark's own for the recent files a program writes

std::string Program() {
    const char* given = std::getenv("ROWSWAP_PROGRAM");
    return given && *given ? given : ROWSWAP_PROGRAM_PATH;
}

struct Screen {
    Display* display = XOpenDisplay(nullptr);
    int x = 0;
    int y = 0;
    Screen() {
        if (display) {
            x = DisplayWidth(display, DefaultScreen(display)) / 2;
            y = DisplayHeight(display, DefaultScreen(display)) / 2;
        }
    }
    ~Screen() {
        if (display) {
            XCloseDisplay(display);
        }
    }
    unsigned long Centre() const {
        XImage* image =
            XGetImage(display, DefaultRootWindow(display), x, y, 1, 1, AllPlanes, ZPixmap);
        const unsigned long pixel = image ? XGetPixel(image, 0, 0) : 0;
        if (image) {
            XDestroyImage(image);
        }
        return pixel;
    }
};

// Starts the command, waits for the screen's centre to change, ends the command and waits for
// the centre to be black again; returns the milliseconds to the change, or a negative number.
double FirstFrame(const Screen& screen, const std::vector<std::string>& command) {
    std::vector<char*> argv;
    for (const std::string& a : command) {
        argv.push_back(const_cast<char*>(a.c_str()));
    }
    argv.push_back(nullptr);
    const auto began = Clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        setenv("QT_QPA_PLATFORM", "xcb", 1);
        setenv("XDG_CONFIG_HOME", Settings.c_str(), 1);
        execv(argv[0], argv.data());
        _exit(127);
    }
    double ms = -1;
    while (std::chrono::duration<double>(Clock::now() - began).count() < 10) {
        if (screen.Centre() != 0) {
            ms = std::chrono::duration<double, std::milli>(Clock::now() - began).count();
            break;
        }
    }
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
    for (int k = 0; k < 10000 && screen.Centre() != 0; ++k) {
        usleep(1000);
    }
    return ms;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

void OverBare(benchmark::State& state, const std::vector<std::string>& program) {
    const Screen screen;
    if (!screen.display) {
        state.SkipWithError("no X display");
        return;
    }
    std::vector<double> bare;
    std::vector<double> window;
    for (auto _ : state) {
        const double b = FirstFrame(screen, {Self, "--bare-window"});
        const double w = FirstFrame(screen, program);
        if (b < 0 || w < 0) {
            state.SkipWithError("no window appeared");
            break;
        }
        bare.push_back(b);
        window.push_back(w);
        state.SetIterationTime(w / 1000);
    }
    state.counters["bare_ms"] = Median(bare);
    state.counters["rowswap_ms"] = Median(window);
    state.counters["rowswap_over_bare"] = Median(window) / Median(bare);
}

void BM_ProgramFirstFrameOverBare(benchmark::State& state) {
    OverBare(state, {Program()});
}

void BM_ProgramWithFileFirstFrameOverBare(benchmark::State& state) {
    const QTemporaryDir scratch;
    const QString path = WriteLongProgram(scratch.path());
    OverBare(state, {Program(), path.toStdString()});
}

} // namespace

BENCHMARK(BM_ProgramFirstFrameOverBare)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(25);
BENCHMARK(BM_ProgramWithFileFirstFrameOverBare)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(15);

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--bare-window") == 0) {
        QApplication app(argc, argv);
        QWidget w;
        w.setFixedSize(TForm1::kClientWidth, TForm1::kClientHeight);
        w.show();
        return app.exec();
    }
    Self = argv[0];
    const QTemporaryDir settings;
    Settings = settings.path().toStdString();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
