// The engine's own cost on in-memory controls: one step, and a complete run of 142 steps.
#include "fake_controls.h"

#include <benchmark/benchmark.h>

using namespace rowswap;

// One step, averaged over whole runs so that every state of the table is included in its share.
static void BM_DoStep(benchmark::State& state) {
    FakeForm f;
    f.demo.bbStartClick();
    for (auto _ : state) {
        if (f.demo.GetNextStep() == 0) {
            f.demo.bbStartClick();
        } else {
            f.demo.bbNextClick();
        }
        benchmark::DoNotOptimize(f.mOut.lines.size());
    }
}
BENCHMARK(BM_DoStep);

static void BM_CompleteRun(benchmark::State& state) {
    FakeForm f;
    for (auto _ : state) {
        f.demo.bbStartClick();
        for (int k = 0; k < 141; ++k) {
            f.demo.bbNextClick();
        }
        benchmark::DoNotOptimize(f.mOut.lines.size());
    }
    state.SetItemsProcessed(state.iterations() * 142);
}
BENCHMARK(BM_CompleteRun);
