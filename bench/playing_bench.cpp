// CPU cost of one frame of the real playing screen on the headless backend (the scene is in
// playing_scene.h). Use --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for
// medians.
#include <benchmark/benchmark.h>

#include "platform/headless/headless.h"
#include "playing_scene.h"

namespace {

void PlayingScreenFrame(benchmark::State& state) {
    playing_scene::Scratch scratch;
    ng::headless::HeadlessPlatform hp;
    hp.install();
    auto frame = [&] {
        hp.clock.advance(16);
        runFrame(16);
    };
    if (!playing_scene::enterPlayingScreen(frame)) {
        state.SkipWithError("start-up failed");
        return;
    }
    for (auto _ : state) frame();
    if (!playing_scene::stillAsSetUp()) state.SkipWithError("the level did not stay as set up");
    shutdownEngine();
    resetGame();
}
BENCHMARK(PlayingScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
