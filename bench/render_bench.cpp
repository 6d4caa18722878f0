// Cost of a playing-screen-like frame: a full console (about 5 000 glyphs), four window
// backgrounds, 200 lines and the dimming fill.
//   SdlPlayingFrame: the real backend at 1280 x 1024 without waiting for the display's refresh
//                    (run it on a display, e.g. tests/sdl/with-display.sh build/bin/render_bench);
//                    "fps" is frames per second.
//   HeadlessPlayingFrame: the same frame into the headless draw list (the game's own CPU cost).
// Use --benchmark_repetitions=5 --benchmark_report_aggregates_only=true for medians.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"
#include "render/font.h"
#include "render/image.h"
#include "render/lines.h"
#include "render/renderer.h"
#include "sdl_frames.h"
#include "state/engine_state.h"
#include "support/bmp.h"

namespace {

const char* kFontPath = NG_BENCH_SOURCE_DIR "/data/zem-graphics/qofont-1.bmp";

// A window background: a dark panel with a lighter frame and black (transparent) corners.
std::string writePanel(int index, int w, int h) {
    char path[256];
    std::snprintf(path, sizeof path, "/tmp/ng-bench-panel-%d.bmp", index);
    // Panels are symmetric top to bottom, so the row order does not matter here.
    writeBmp24(path, w, h, [&](int x, int y) -> uint32_t {
        bool corner = (x < 8 || x >= w - 8) && (y < 8 || y >= h - 8);
        bool frame = x < 3 || y < 3 || x >= w - 3 || y >= h - 3;
        if (corner) return 0;
        return frame ? 0x78C878u : 0x1E3028u;
    });
    return path;
}

struct Scene {
    zemImage panels[4];
    std::vector<std::string> rows;
    std::vector<std::string> files;

    void load() {
        const int sizes[4][2] = {{760, 800}, {460, 380}, {460, 400}, {1240, 150}};
        for (int i = 0; i < 4; ++i) {
            files.push_back(writePanel(i, sizes[i][0], sizes[i][1]));
            panels[i].LoadFromFile(files.back().c_str(), sizes[i][0], sizes[i][1], 0);
        }
        // 56 rows of 90 characters: 5 040 glyphs, some rows with a colour code.
        for (int r = 0; r < 56; ++r) {
            std::string row = r % 7 == 0 ? "/color 120 255 120 " : "";
            for (int c = 0; c < 90; ++c) row += char('!' + (r * 7 + c) % 90);
            rows.push_back(row);
        }
    }
    ~Scene() {
        for (const std::string& f : files) std::remove(f.c_str());
    }

    void draw() {
        render_BeginFrame(1);
        panels[0].Draw(10, 10);
        panels[1].Draw(800, 10);
        panels[2].Draw(800, 420);
        panels[3].Draw(20, 860);
        for (size_t r = 0; r < rows.size(); ++r)
            render_DrawText(20, 20 + 14 * int(r), rows[r].c_str(), 200, 220, 200);
        for (int i = 0; i < 200; ++i)
            render_DrawLine(800 + (i * 37) % 460, 20 + (i * 53) % 760, 800 + (i * 91) % 460,
                            20 + (i * 29) % 760, 255, 64 + i % 128, 64);
        render_FillRect(0, 0, screenWidth, screenHeight, 64, 64, 64, 1);
        render_DrawTitle(640, 512, "Jeda", 255, 255, 255, 1, 1);
        render_EndFrame();
    }
};

void SdlPlayingFrame(benchmark::State& state) {
    resetEngineState();
    ng::SdlPlatform sdl;
    if (!sdl.init()) {
        state.SkipWithError(("no display: " + sdl.lastError()).c_str());
        return;
    }
    sdl.setVsync(false);
    sdl.install(nullptr);
    if (render_Init() != 0 || !bitmapFont.LoadFromFile(kFontPath)) {
        state.SkipWithError("renderer did not start");
        return;
    }
    {
        Scene scene;
        scene.load();
        measureSdlFrames(state, [&] { scene.draw(); });
    }
    render_Close();
    sdl.shutdown();
}
BENCHMARK(SdlPlayingFrame)->Unit(benchmark::kMillisecond)->UseRealTime();

void HeadlessPlayingFrame(benchmark::State& state) {
    resetEngineState();
    ng::headless::HeadlessPlatform hp;
    hp.install();
    if (render_Init() != 0 || !bitmapFont.LoadFromFile(kFontPath)) {
        state.SkipWithError("renderer did not start");
        return;
    }
    {
        Scene scene;
        scene.load();
        for (auto _ : state) scene.draw();
    }
    render_Close();
}
BENCHMARK(HeadlessPlayingFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
