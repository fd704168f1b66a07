// A whole program that opens one window and reports on it, for the window benchmarks:
//   window_probe bare|text|form    prints "painted" once the window's first frame is painted,
//                                  then exits
//   window_probe bare|form --run   also, for the program's window, runs the sample to its end
//                                  with a repaint after every step, then prints the process's
//                                  peak resident set (VmHWM) in KiB
//   window_probe program [FILE] [--run]
//                                  the program's window with a teacher's program opened as
//                                  `rowswap FILE` opens it (without FILE, long_program.h's 300
//                                  lines); with --run, also Start (the whole run is made then)
//                                  and a jump to the run's last step with a repaint, then the
//                                  peak resident set as above. Goal: at most 40 MiB above `form`.
//   window_probe fit               the program's window as `rowswap --scale fit` opens it: the
//                                  screen asked for its size first, then the window at the
//                                  largest scale that fits
// "bare" is a plain QWidget of the program's window size; "text" the same with one line of text
// on it, which is what it takes to bring in the font system; "form" is the program's window.
#include "appearance.h"
#include "command_line.h"
#include "first_paint.h"
#include "long_program.h"
#include "player.h"
#include "process_memory.h"
#include "random.h"
#include "tform1.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QSettings>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const char* mode = argc > 1 ? argv[1] : "bare";
    const bool program = std::strcmp(mode, "program") == 0;
    const bool fit = std::strcmp(mode, "fit") == 0;
    const bool form = program || fit || std::strcmp(mode, "form") == 0;
    const char* file =
        program && argc > 2 && std::strcmp(argv[2], "--run") != 0 ? argv[2] : nullptr;
    const int flag = file ? 3 : 2;
    const bool run = argc > flag && std::strcmp(argv[flag], "--run") == 0;
    if (fit) {
        CommandLine::Parse(
            {QStringLiteral("rowswap"), QStringLiteral("--scale"), QStringLiteral("fit")})
            .PrepareScale(argc, argv);
    }
    QApplication app(argc, argv);
    ChooseStyle();

    // Opening a file writes the recent files: into a folder of the probe's own, not the user's.
    QTemporaryDir scratch;
    QString path = file ? QString::fromLocal8Bit(file) : QString();
    if (program) {
        for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat}) {
            QSettings::setPath(format, QSettings::UserScope, scratch.path());
        }
        if (!file) {
            path = WriteLongProgram(scratch.path());
        }
    }

    rowswap::MersenneRandom random(1);
    std::unique_ptr<QWidget> w;
    TForm1* f = nullptr;
    if (form) {
        auto made = std::make_unique<TForm1>(random);
        f = made.get();
        w = std::move(made);
    } else {
        w = std::make_unique<QWidget>();
        w->setFixedSize(TForm1::kClientWidth, TForm1::kClientHeight);
        if (std::strcmp(mode, "text") == 0) {
            auto* line =
                new QLabel(QStringLiteral("Задание: обменять первую и третью строку"), w.get());
            line->move(10, 10);
        }
    }
    if (program) {
        // As the program does with a file named on its command line: shown, then opened.
        f->show();
        if (!f->OpenProgram(path, false)) {
            std::fprintf(stderr, "window_probe: %s did not open\n", qPrintable(path));
            return 1;
        }
    }
    ShowAndWaitForFirstPaint(w.get());
    std::printf("painted\n");
    std::fflush(stdout);

    if (run && program) {
        f->bbStartClick();
        rowswap::Player* player = f->player();
        if (player->Steps() == 0) {
            std::fprintf(stderr, "window_probe: %s does not run\n", qPrintable(path));
            return 1;
        }
        f->TimelineMoved(player->Steps());
        f->repaint();
        QCoreApplication::processEvents();
        std::printf("%s peak_rss_kib=%ld steps=%d\n", mode, ProcessMemoryKiB("VmHWM"),
                    player->Steps());
    } else if (run) {
        if (f) {
            f->bbStartClick();
            while (f->demonstration().GetNextStep() != 0) {
                f->bbNextClick();
                f->repaint();
            }
        }
        QCoreApplication::processEvents();
        std::printf("%s peak_rss_kib=%ld\n", mode, ProcessMemoryKiB("VmHWM"));
    }
    return 0;
}
