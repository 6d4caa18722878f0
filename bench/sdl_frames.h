// Frames drawn through the SDL backend, measured as a player would feel them: frames per second,
// and the CPU of the whole process per frame, since Mesa's CPU rasteriser (OpenGL without a GPU)
// works on threads of its own.
#pragma once

#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdint>

#include "state/engine_state.h"

inline double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

// Draws one frame outside the measure (it pays for shader compiles and texture uploads), then
// one per iteration; reports fps, cpu_ms_all_threads and the screen's size.
template <class F>
void measureSdlFrames(benchmark::State& state, F&& draw) {
    draw();
    const double cpu0 = processCpuMs();
    for (auto _ : state) draw();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["cpu_ms_all_threads"] =
        (processCpuMs() - cpu0) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["width"] = screenWidth;
    state.counters["height"] = screenHeight;
}
