// CPU cost of one frame of the real playing screen on the headless backend (the scene is in
// playing_scene.h: 100 known hosts with links, trace line and an open tooltip, a full console, a
// running download and trace, every window filled, the quick help open).
// Use --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "playing_scene.h"

namespace {

// The last finished frame holds the map's parts: a host name, the tooltip's numbers, the target
// map picture.
bool mapDrawn(const ng::headless::HeadlessGfx& gfx) {
    const std::string screen = gfx.dumpScreen(), images = gfx.dumpImages();
    return screen.find("host-55") != std::string::npos &&
           screen.find("sisa bounce") != std::string::npos &&
           images.find("targetmap") != std::string::npos;
}

void PlayingScreenFrame(benchmark::State& state) {
    playing_scene::Scratch scratch;
    ng::headless::HeadlessPlatform hp;
    hp.install();
    auto frame = [&] {
        hp.clock.advance(16);
        runFrame(16);
    };
    if (!playing_scene::enterPlayingScreen(frame)) {
        state.SkipWithError("the playing screen did not come up as set up");
        return;
    }
    for (auto _ : state) frame();
    if (!playing_scene::stillAsSetUp() || !mapDrawn(*hp.gfx))
        state.SkipWithError("the level did not stay as set up");
    playing_scene::leavePlayingScreen();
}
BENCHMARK(PlayingScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
