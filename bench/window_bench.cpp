// The window's costs, on the offscreen platform unless another is chosen:
// - BM_StartToFirstFrame: from starting a process to its window's first painted frame, for the
//   program's window, for a bare QWidget of the same size, and for that with one line of text
//   (all through window_probe);
// - BM_FirstFrame: the same inside one running application, from creating the window on;
// - BM_StepWithRepaint: one step (Next) with a synchronous repaint of the whole window;
// - BM_JumpWithRepaint: from the last step of a run to the first and back, each jump with a
//   synchronous repaint of the whole window (the figure is for both jumps together).
#include "appearance.h"
#include "first_paint.h"
#include "random.h"
#include "tform1.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QProcess>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

template <typename MakeWindow> void FirstFrame(benchmark::State& state, MakeWindow make) {
    for (auto _ : state) {
        std::unique_ptr<QWidget> w = make();
        ShowAndWaitForFirstPaint(w.get());
        state.PauseTiming();
        w.reset();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}

void BM_FirstFrame_Bare(benchmark::State& state) {
    FirstFrame(state, [] {
        auto w = std::make_unique<QWidget>();
        w->setFixedSize(TForm1::kClientWidth, TForm1::kClientHeight);
        return w;
    });
}

void BM_FirstFrame_Form(benchmark::State& state) {
    rowswap::MersenneRandom random(1);
    FirstFrame(state, [&] { return std::make_unique<TForm1>(random); });
}

void StartToFirstFrame(benchmark::State& state, const char* which) {
    const QString probe = QCoreApplication::applicationDirPath() + QStringLiteral("/window_probe");
    for (auto _ : state) {
        QProcess p;
        p.start(probe, {QString::fromLatin1(which)});
        if (!p.waitForReadyRead(10000) || !p.readAll().startsWith("painted")) {
            state.SkipWithError("window_probe did not paint");
            break;
        }
        state.PauseTiming();
        p.waitForFinished(10000);
        state.ResumeTiming();
    }
}

void BM_StartToFirstFrame_Bare(benchmark::State& state) {
    StartToFirstFrame(state, "bare");
}
void BM_StartToFirstFrame_Text(benchmark::State& state) {
    StartToFirstFrame(state, "text");
}
void BM_StartToFirstFrame_Form(benchmark::State& state) {
    StartToFirstFrame(state, "form");
}

// A shown window on a fixed generator, with a run started.
struct StartedForm {
    rowswap::MersenneRandom random{1};
    TForm1 form{random};
    StartedForm() {
        form.show();
        QCoreApplication::processEvents();
        form.bbStartClick();
    }
};

void BM_StepWithRepaint(benchmark::State& state) {
    StartedForm started;
    TForm1& form = started.form;
    for (auto _ : state) {
        if (form.demonstration().GetNextStep() == 0) {
            form.bbStartClick();
        } else {
            form.bbNextClick();
        }
        form.repaint();
    }
}

void BM_JumpWithRepaint(benchmark::State& state) {
    StartedForm started;
    TForm1& form = started.form;
    form.session().JumpTo(rowswap::Session::StepsPerRun()); // every step reached once
    form.repaint();
    for (auto _ : state) {
        form.session().JumpTo(1);
        form.repaint();
        form.session().JumpTo(rowswap::Session::StepsPerRun());
        form.repaint();
    }
}

} // namespace

BENCHMARK(BM_StartToFirstFrame_Bare)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToFirstFrame_Text)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_StartToFirstFrame_Form)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_FirstFrame_Bare)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FirstFrame_Form)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_StepWithRepaint)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_JumpWithRepaint)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    ChooseStyle();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
