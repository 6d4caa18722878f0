// Frames per second of the real playing screen on the SDL backend: the scene of playing_scene.h
// drawn and presented by the game's own frame in a real window, with the game's own renderer
// settings and without waiting for the display's refresh. Run it on a display the size of the
// game, e.g.
//   SDL_RENDER_VSYNC=0 xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/playing_sdl_bench
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// "fps" is frames per second, "redrawn_pct" the share of the screen drawn again per frame (only
// what changed is). BareFullScreenPicture draws one full-screen picture per frame in the
// same window: the floor that the display and the driver set on this machine.
// SDL_RENDER_DRIVER=software measures SDL's own software renderer instead of the default.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "playing_scene.h"
#include "render/renderer.h"
#include "sdl_frames.h"

namespace {

bool gReady = false;
int gElapsedMs = 16;
ng::SdlPlatform* gSdl = nullptr;

// One frame of the game, handed the time the one before took, as the main loop does.
void frame() {
    const int64_t start = ng::platform().clock->nowMs();
    runFrame(gElapsedMs);
    gElapsedMs = std::max(1, int(ng::platform().clock->nowMs() - start));
}

template <class F>
void measureFrames(benchmark::State& state, F&& draw) {
    if (!gReady) {
        state.SkipWithError("the playing screen did not come up on the SDL backend");
        return;
    }
    measureSdlFrames(state, draw);
}

void SdlPlayingScreenFrame(benchmark::State& state) {
    long long redrawn = 0;
    measureFrames(state, [&] {
        frame();
        redrawn += gSdl->redrawnPixels();
    });
    state.counters["redrawn_pct"] = 100.0 * double(redrawn) /
                                    double(std::max<int64_t>(1, state.iterations() + 1)) /
                                    (double(screenWidth) * screenHeight);
    if (gReady && !playing_scene::stillAsSetUp())
        state.SkipWithError("the level did not stay as set up");
}
BENCHMARK(SdlPlayingScreenFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BareFullScreenPicture(benchmark::State& state) {
    // The game's background stretched over the whole screen, drawn through the platform: a
    // picture's own quad reaches past its texture here (the background has 768 rows), and SDL
    // refuses texture coordinates beyond 1 without drawing anything.
    ng::Gfx& gfx = *ng::platform().gfx;
    int w = 0, h = 0;
    const int tex = gfx.loadTexture("zem-graphics/main-background.png", w, h);
    if (!tex) {
        state.SkipWithError("no background picture");
        return;
    }
    const float sw = float(screenWidth), sh = float(screenHeight);
    const ng::Vertex quad[4] = {{0, 0, 0, 0}, {sw, 0, 1, 0}, {0, sh, 0, 1}, {sw, sh, 1, 1}};
    // The floor draws and presents its picture every frame, though the frames are all alike.
    gSdl->setDrawChangesOnly(false);
    measureFrames(state, [&] {
        render_BeginFrame(1);
        gfx.drawQuad(tex, quad);
        render_EndFrame();
    });
    gSdl->setDrawChangesOnly(true);
    gfx.releaseTexture(tex);
}
BENCHMARK(BareFullScreenPicture)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    // Sound plays into nothing: without a device the game would stop on its no-sound question.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    playing_scene::Scratch scratch;
    ng::SdlPlatform sdl;
    gSdl = &sdl;
    ng::SdlAudio audio;
    if (!sdl.init()) {
        std::fprintf(stderr, "playing_sdl_bench: no display: %s\n", sdl.lastError().c_str());
    } else {
        sdl.setVsync(false);
        sdl.install(&audio);
        gReady = playing_scene::enterPlayingScreen(frame);
    }
    benchmark::RunSpecifiedBenchmarks();
    if (gReady) playing_scene::leavePlayingScreen();
    sdl.shutdown();
    benchmark::Shutdown();
    return 0;
}
