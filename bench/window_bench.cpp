// How printing into a text window scales with its history. Once the 4096 rows are full every line
// drops the oldest row, which must cost no more than printing into an empty window.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "console/window.h"

namespace {

constexpr int kBatch = 1000;

// As tall as the console, and wide enough for the longest rows (190 characters), so a line of 247
// characters wraps exactly once.
std::unique_ptr<zemGameWindow> consoleSized() {
    auto w = std::make_unique<zemGameWindow>();
    w->create(0, 0, 1353, 370, nullptr, true);
    return w;
}

// 100 000 lines into one window, from empty.
void BM_Print100000Lines(benchmark::State& state) {
    auto w = consoleSized();
    for (auto _ : state) {
        state.PauseTiming();
        w->clear();
        state.ResumeTiming();
        for (int i = 0; i < 100000; ++i) w->print("\n scan: port %d terbuka pada host-%d", 22, i);
        benchmark::DoNotOptimize(w->row(0));
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Print100000Lines)->Unit(benchmark::kMillisecond);

// 100 000 lines of 247 characters, each wrapping onto a second row: long greetings and help texts
// are printed like this, line by line.
void BM_Print100000WrappingLines(benchmark::State& state) {
    std::string line;
    while (line.size() < 247) line += "host-relay-07 menolak koneksi dari 10.0.0.7; coba lagi. ";
    line.resize(247);
    auto w = consoleSized();
    for (auto _ : state) {
        state.PauseTiming();
        w->clear();
        state.ResumeTiming();
        for (int i = 0; i < 100000; ++i) w->print("%s\n", line.c_str());
        benchmark::DoNotOptimize(w->row(0));
    }
    state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_Print100000WrappingLines)->Unit(benchmark::kMillisecond);

// A batch of lines printed after `range(0)` lines already went in: 0 = the first lines of an
// empty window, 100000 = a window long full, where each line also drops the oldest row.
void BM_PrintBatchAfter(benchmark::State& state) {
    const int before = static_cast<int>(state.range(0));
    auto w = consoleSized();
    for (auto _ : state) {
        if (before == 0) {
            state.PauseTiming();
            w->clear();
            state.ResumeTiming();
        } else if (w->cursorRow == 0) {
            state.PauseTiming();
            for (int i = 0; i < before; ++i)
                w->print("\n scan: port %d terbuka pada host-%d", 22, i);
            state.ResumeTiming();
        }
        for (int i = 0; i < kBatch; ++i) w->print("\n scan: port %d terbuka pada host-%d", 22, i);
        benchmark::DoNotOptimize(w->row(0));
    }
    state.SetItemsProcessed(state.iterations() * kBatch);
}
BENCHMARK(BM_PrintBatchAfter)->Arg(0)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
