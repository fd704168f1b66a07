// The trace table of a 100,000-step run (long_program.h, whose run meets the step limit), on
// the offscreen platform:
// - BM_TableToTheEnd: the table's tab in front, the run at its first step, then the timeline
//   moved to the last step: 100,000 rows made and scrolled to, with a synchronous repaint of the
//   window. Goal: at most 100 ms; rss_growth_MiB, what the process grew by the first time, at
//   most 20 MiB.
// - BM_ExportCsv, BM_ExportHtml: the whole table as the window saves it. Goal: at most 1 s.
// - BM_ExportSize: the CSV's size counted, as the window does before every save to ask about a
//   huge one. Goal: at most 20 ms, nothing beside the file dialog.
// - BM_ExportPdf: the whole table printed to PDF (A4, laid out to the page width, every page
//   drawn), as «PDF и HTML…» saves it and «Печать…» prints it. Goal: at most 2 s.
//   ROWSWAP_BENCH_PDF=file.pdf keeps the document for a look at its pages.
// - BM_PrintOneThread: the same pages as «Печать…» sends them to a printer, drawn on the calling
//   thread alone (into a PDF, 600 dpi, as a one-core save draws it). Goal: at most 2 s.
// - BM_PrintToPdfFile: «Печать…» to a PDF file (the printer's output format PDF, 1200 dpi):
//   drawn in parts at once as the PDF save is. Goal: at most 2 s. ROWSWAP_BENCH_PDF keeps it
//   too (run one of the two).
// - BM_Folded: «По проходам» ticked at the run's last step: the rows of the passes made, the
//   last pass's whole memory worked out and the window repainted. Goal: at most 100 ms.
// - BM_TableToFront: the run started on the program's tab, then the table's tab brought to
//   the front and painted as the window paints (what changed, once the events are handled):
//   the first time, when the table is made (table_first_front_ms), and again after going back
//   to the program's tab (table_to_front_ms, the median; goal at most 2 ms); then, the table in
//   front, the timeline moved to a random step and painted so (table_jump_ms, the median; goal
//   at most 1.5 ms).
#include "appearance.h"
#include "first_paint.h"
#include "long_program.h"
#include "page_control.h"
#include "player.h"
#include "process_memory.h"
#include "random.h"
#include "table_print.h"
#include "tform1.h"
#include "trace_table_model.h"
#include "trace_table_page.h"

#include <QApplication>
#include <QBuffer>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrinter>
#include <QSettings>
#include <QSlider>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>
#include <random>
#include <vector>

namespace {

QTemporaryDir* scratch = nullptr;

// The window with the long program open and started, the table's tab in front.
struct Started {
    rowswap::MersenneRandom random{1};
    TForm1 form{random};
    QSlider* timeline = nullptr;
    bool Prepare(benchmark::State& state) {
        ShowAndWaitForFirstPaint(&form);
        const QString path = WriteLongProgram(scratch->path());
        if (path.isEmpty() || !form.OpenProgram(path, false)) {
            state.SkipWithError("the program did not open");
            return false;
        }
        form.findChild<PageControl*>(QStringLiteral("PageControl1"))->setCurrentIndex(2);
        form.bbStartClick();
        const rowswap::pascal::Trace* t = form.player()->CurrentTrace();
        if (!t || t->StepCount() != rowswap::pascal::kMaxSteps) {
            state.SkipWithError("the run did not meet the step limit");
            return false;
        }
        timeline = form.findChild<QSlider*>(QStringLiteral("Timeline"));
        form.repaint();
        return timeline != nullptr;
    }
};

void BM_TableToTheEnd(benchmark::State& state) {
    Started s;
    if (!s.Prepare(state)) {
        return;
    }
    const long before = ProcessMemoryKiB("VmRSS");
    long grown = -1;
    int rows = 0;
    for (auto _ : state) {
        s.timeline->setValue(s.timeline->maximum());
        s.form.repaint();
        state.PauseTiming();
        if (grown < 0) {
            grown = ProcessMemoryKiB("VmRSS") - before;
            rows = s.form.traceTablePage()->model()->rowCount();
            if (rows != rowswap::pascal::kMaxSteps) {
                state.SkipWithError("the table does not reach the last step");
                break;
            }
        }
        // Back to a fresh run at its first step.
        s.form.bbStopClick();
        s.form.bbStartClick();
        s.form.repaint();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
    state.counters["rss_growth_MiB"] = static_cast<double>(grown) / 1024.0;
}

void Export(benchmark::State& state, TraceTablePage::Export what) {
    Started s;
    if (!s.Prepare(state)) {
        return;
    }
    qsizetype bytes = 0;
    for (auto _ : state) {
        bytes = s.form.traceTablePage()->ExportBytes(what).size();
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_ExportSize(benchmark::State& state) {
    Started s;
    if (!s.Prepare(state)) {
        return;
    }
    std::uint64_t bytes = 0;
    for (auto _ : state) {
        bytes = s.form.traceTablePage()->ExportSize(TraceTablePage::Export::Csv);
        benchmark::DoNotOptimize(bytes);
    }
    state.counters["MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
}

void BM_ExportPdf(benchmark::State& state) {
    Started s;
    if (!s.Prepare(state)) {
        return;
    }
    s.timeline->setValue(s.timeline->maximum());
    QByteArray pdf;
    for (auto _ : state) {
        pdf = s.form.traceTablePage()->ExportBytes(TraceTablePage::Export::Pdf);
        benchmark::DoNotOptimize(pdf.size());
    }
    state.counters["MiB"] = static_cast<double>(pdf.size()) / (1024.0 * 1024.0);
    // ROWSWAP_BENCH_PDF=file keeps the pages for a look.
    if (const QString keep = qEnvironmentVariable("ROWSWAP_BENCH_PDF"); !keep.isEmpty()) {
        QFile file(keep);
        if (file.open(QIODevice::WriteOnly)) {
            file.write(pdf);
        }
    }
}

void BM_PrintOneThread(benchmark::State& state) {
    Started s;
    if (!s.Prepare(state)) {
        return;
    }
    s.timeline->setValue(s.timeline->maximum());
    const TablePrint job = s.form.traceTablePage()->PrintJob(false);
    QByteArray pdf;
    PrintLayout layout;
    for (auto _ : state) {
        pdf.clear();
        QBuffer buffer(&pdf);
        buffer.open(QIODevice::WriteOnly);
        QPdfWriter writer(&buffer);
        writer.setResolution(600);
        writer.setPageSize(QPageSize(QPageSize::A4));
        if (!Print(writer, job, layout)) {
            state.SkipWithError("the pages were not drawn");
            break;
        }
    }
    state.counters["pages"] = layout.pages;
    state.counters["MiB"] = static_cast<double>(pdf.size()) / (1024.0 * 1024.0);
}

void BM_PrintToPdfFile(benchmark::State& state) {
    Started s;
    if (!s.Prepare(state)) {
        return;
    }
    s.timeline->setValue(s.timeline->maximum());
    const TablePrint job = s.form.traceTablePage()->PrintJob(false);
    const QString path = scratch->filePath(QStringLiteral("printed.pdf"));
    PrintLayout layout;
    for (auto _ : state) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(path);
        printer.setPageSize(QPageSize(QPageSize::A4));
        if (!Print(printer, job, layout)) {
            state.SkipWithError("the pages were not printed");
            break;
        }
    }
    state.counters["pages"] = layout.pages;
    state.counters["MiB"] = static_cast<double>(QFileInfo(path).size()) / (1024.0 * 1024.0);
    if (const QString keep = qEnvironmentVariable("ROWSWAP_BENCH_PDF"); !keep.isEmpty()) {
        QFile::remove(keep);
        QFile::copy(path, keep);
    }
}

void BM_Folded(benchmark::State& state) {
    Started s;
    if (!s.Prepare(state)) {
        return;
    }
    s.timeline->setValue(s.timeline->maximum());
    s.form.repaint();
    auto* fold = s.form.findChild<QCheckBox*>(QStringLiteral("traceTableFold"));
    int rows = 0;
    for (auto _ : state) {
        fold->setChecked(true);
        s.form.repaint();
        state.PauseTiming();
        rows = s.form.traceTablePage()->model()->rowCount();
        fold->setChecked(false);
        s.form.repaint();
        state.ResumeTiming();
    }
    state.counters["rows"] = rows;
}

void BM_ExportCsv(benchmark::State& state) {
    Export(state, TraceTablePage::Export::Csv);
}
void BM_ExportHtml(benchmark::State& state) {
    Export(state, TraceTablePage::Export::Html);
}

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> ms) {
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

template <typename F> double MsOf(F&& f) {
    const auto began = Clock::now();
    f();
    return std::chrono::duration<double, std::milli>(Clock::now() - began).count();
}

// Counts the paints of the widgets of one window.
class Paints : public QObject {
public:
    explicit Paints(QWidget* window) : window_(window) { qApp->installEventFilter(this); }
    ~Paints() override { qApp->removeEventFilter(this); }
    int count = 0;
    bool eventFilter(QObject* o, QEvent* e) override {
        if (e->type() == QEvent::Paint && o->isWidgetType() &&
            static_cast<QWidget*>(o)->window() == window_) {
            ++count;
        }
        return false;
    }

private:
    QWidget* window_;
};

void BM_TableToFront(benchmark::State& state) {
    std::vector<double> first, again, jumps;
    std::mt19937 generator(7);
    for (auto _ : state) {
        rowswap::MersenneRandom random{1};
        TForm1 form{random};
        ShowAndWaitForFirstPaint(&form);
        const QString path = WriteLongProgram(scratch->path());
        if (path.isEmpty() || !form.OpenProgram(path, false)) {
            state.SkipWithError("the program did not open");
            break;
        }
        form.bbStartClick();
        QCoreApplication::processEvents();
        auto* pages = form.findChild<PageControl*>(QStringLiteral("PageControl1"));
        auto* timeline = form.findChild<QSlider*>(QStringLiteral("Timeline"));
        if (!pages || !timeline || !form.player()->CurrentTrace()) {
            state.SkipWithError("no run, pages or timeline");
            break;
        }
        // Painted as the window paints: what changed, once the events are handled.
        const auto toFront = [&] {
            pages->setCurrentIndex(2);
            QCoreApplication::processEvents();
        };
        first.push_back(MsOf(toFront));
        for (int k = 0; k < 5; ++k) {
            pages->setCurrentIndex(0);
            QCoreApplication::processEvents();
            again.push_back(MsOf(toFront));
        }
        std::uniform_int_distribution<int> anyStep(1, form.player()->Steps());
        Paints paints(&form);
        for (int k = 0; k < 20; ++k) {
            const int step = anyStep(generator);
            jumps.push_back(MsOf([&] {
                timeline->setValue(step);
                QCoreApplication::processEvents();
            }));
        }
        if (paints.count < 20 || !form.traceTablePage() || !form.traceTablePage()->isVisible()) {
            state.SkipWithError("the table is not in front, or a jump was not painted");
            break;
        }
    }
    state.counters["table_first_front_ms"] = Median(first);
    state.counters["table_to_front_ms"] = Median(again);
    state.counters["table_jump_ms"] = Median(jumps);
}

} // namespace

BENCHMARK(BM_TableToTheEnd)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportCsv)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportHtml)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportSize)->Unit(benchmark::kMillisecond);
// Drawn on several threads: timed by the clock, not by the calling thread alone.
BENCHMARK(BM_ExportPdf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_PrintToPdfFile)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Folded)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TableToFront)->Unit(benchmark::kMillisecond)->Iterations(5);

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // The runs to the step limit measured here stop at their last recorded step, rather than go
    // on unrecorded for seconds.
    rowswap::pascal::SetUnrecordedLimit({0, 0});
    QApplication app(argc, argv);
    ChooseStyle();
    QTemporaryDir folder;
    scratch = &folder;
    for (QSettings::Format f : {QSettings::NativeFormat, QSettings::IniFormat}) {
        QSettings::setPath(f, QSettings::UserScope, folder.path());
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
