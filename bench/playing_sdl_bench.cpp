// Frames per second of the real playing screen on the SDL backend (the scene is in
// playing_scene.h), without waiting for the display's refresh. Run it on a display of the size to
// measure, e.g.
//   SDL_RENDER_VSYNC=0 xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/playing_sdl_bench
//   --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// SDL_RENDER_DRIVER=software measures SDL's own software renderer instead of the default.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>

#include "config/engine_state.h"
#include "platform/sdl/sdl_platform.h"
#include "playing_scene.h"
#include "render/renderer.h"

namespace {

double processCpuMs() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return (u.ru_utime.tv_sec + u.ru_stime.tv_sec) * 1e3 +
           (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e3;
}

void SdlPlayingScreenFrame(benchmark::State& state) {
    playing_scene::Scratch scratch;
    ng::SdlPlatform sdl;
    if (!sdl.init()) {
        state.SkipWithError(("no display: " + sdl.lastError()).c_str());
        return;
    }
    sdl.setVsync(false);
    sdl.install(nullptr);  // no sound: the frame is what is measured
    int elapsed = 16;
    auto frame = [&] {
        const int64_t start = sdl.clock().nowMs();
        runFrame(elapsed);
        elapsed = std::max(1, int(sdl.clock().nowMs() - start));
    };
    if (!playing_scene::enterPlayingScreen(frame)) {
        state.SkipWithError("start-up failed");
        sdl.shutdown();
        return;
    }
    const double cpu0 = processCpuMs();
    for (auto _ : state) frame();
    state.counters["fps"] =
        benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    // Mesa's software rasteriser works on threads of its own; their time counts here too.
    state.counters["cpu_ms_all_threads"] =
        (processCpuMs() - cpu0) / double(std::max<int64_t>(1, state.iterations()));
    state.counters["width"] = screenWidth;
    state.counters["height"] = screenHeight;
    if (!playing_scene::stillAsSetUp()) state.SkipWithError("the level did not stay as set up");
    shutdownEngine();
    resetGame();
    sdl.shutdown();
}
BENCHMARK(SdlPlayingScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
