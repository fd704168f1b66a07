// A whole program that opens one window and reports on it, for the window benchmarks:
//   window_probe bare|text|form    prints "painted" once the window's first frame is painted,
//                                  then exits
//   window_probe bare|form --run   also, for the program's window, runs the sample to its end
//                                  with a repaint after every step, then prints the process's
//                                  peak resident set (VmHWM) in KiB
// "bare" is a plain QWidget of the program's window size; "text" the same with one line of text
// on it, which is what it takes to bring in the font system; "form" is the program's window.
#include "appearance.h"
#include "first_paint.h"
#include "process_memory.h"
#include "random.h"
#include "tform1.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <cstdio>
#include <cstring>
#include <memory>

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const char* mode = argc > 1 ? argv[1] : "bare";
    const bool form = std::strcmp(mode, "form") == 0;
    const bool run = argc > 2 && std::strcmp(argv[2], "--run") == 0;
    QApplication app(argc, argv);
    ChooseStyle();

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
    ShowAndWaitForFirstPaint(w.get());
    std::printf("painted\n");
    std::fflush(stdout);

    if (run) {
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
