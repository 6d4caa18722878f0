// Frames per second of the real playing screen on the SDL backend: the scene of playing_scene.h
// drawn and presented by the game's own frame in a real window, with the game's own renderer
// settings and without waiting for the display's refresh. Run it on a display the size of the
// game, e.g.
//   SDL_RENDER_VSYNC=0 xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/playing_sdl_bench
//       --benchmark_repetitions=5 --benchmark_report_aggregates_only=true
// "fps" is frames per second, "redrawn_pct" the share of the screen drawn again per frame (only
// what changed is). BareFullScreenPicture draws one full-screen picture per frame in the
// same window: the floor that the display and the driver set on this machine.
// The renderer is the one the game chooses (SDL's software renderer on a virtual display);
// SDL_RENDER_DRIVER=opengl measures OpenGL instead.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "playing_scene.h"
#include "render/renderer.h"
#include "sdl_frames.h"
#include "state/engine_state.h"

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

// Holds the draws of one game frame instead of passing them on, so that the very same frame can
// be drawn by the SDL backend twice, for the screenshots below. Pictures and fonts are made at
// once; only the draws wait.
class RecordingGfx : public ng::Gfx {
  public:
    explicit RecordingGfx(ng::Gfx& g) : g_(g) {}
    using Draw = std::function<void(ng::Gfx&)>;
    std::vector<Draw> draws;
    bool desktopSize(int& w, int& h) override { return g_.desktopSize(w, h); }
    int openDisplay(int w, int h) override { return g_.openDisplay(w, h); }
    void closeDisplay() override { g_.closeDisplay(); }
    int loadTexture(const char* path, int& w, int& h) override {
        return g_.loadTexture(path, w, h);
    }
    void prefetchPicture(const char* path) override { g_.prefetchPicture(path); }
    void releaseTexture(int tex) override { g_.releaseTexture(tex); }
    void drawQuad(int tex, const ng::Vertex quad[4]) override {
        std::vector<ng::Vertex> q(quad, quad + 4);
        draws.push_back([tex, q](ng::Gfx& g) { g.drawQuad(tex, q.data()); });
    }
    void drawLine(float x1, float y1, float x2, float y2, uint32_t c) override {
        draws.push_back([=](ng::Gfx& g) { g.drawLine(x1, y1, x2, y2, c); });
    }
    void fillRect(int x, int y, int w, int h, uint32_t c, ng::FillMode m) override {
        draws.push_back([=](ng::Gfx& g) { g.fillRect(x, y, w, h, c, m); });
    }
    int createFont(const char* face, int height, bool bold) override {
        return g_.createFont(face, height, bold);
    }
    void releaseFont(int font) override { g_.releaseFont(font); }
    void measureText(int font, const char* text, int& w, int& h) override {
        g_.measureText(font, text, w, h);
    }
    void drawText(int font, const char* text, int x, int y, uint32_t c) override {
        std::string t = text ? text : "";
        draws.push_back([=](ng::Gfx& g) { g.drawText(font, t.c_str(), x, y, c); });
    }
    void drawGlyphs(int tex, const ng::Vertex* quads, int count) override {
        std::vector<ng::Vertex> q(quads, quads + 4 * count);
        draws.push_back([tex, q, count](ng::Gfx& g) { g.drawGlyphs(tex, q.data(), count); });
    }
    void maxTextureSize(int& w, int& h) override { g_.maxTextureSize(w, h); }
    bool takeDeviceReset() override { return g_.takeDeviceReset(); }
    void beginFrame(bool) override { draws.clear(); }
    void endFrame() override {}

  private:
    ng::Gfx& g_;
};

// Draws the held frame through the SDL backend and reads it back before it is presented.
std::vector<uint32_t> drawHeld(ng::SdlPlatform& sdl, const std::vector<RecordingGfx::Draw>& draws) {
    ng::Gfx& g = sdl.gfx();
    g.beginFrame(true);
    for (const RecordingGfx::Draw& d : draws) d(g);
    std::vector<uint32_t> px(size_t(screenWidth) * screenHeight);
    sdl.readPixels(0, 0, screenWidth, screenHeight, px.data());
    g.endFrame();
    return px;
}

bool saveBmp(const std::vector<uint32_t>& px, const std::string& path) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint32_t*>(px.data()),
                                                        screenWidth, screenHeight, 32,
                                                        screenWidth * 4, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return false;
    const bool ok = SDL_SaveBMP(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// NG_BENCH_SHOTS=DIR: one frame of the playing screen and one of the main menu, each drawn by the
// backend once whole (every draw, as it drew before it kept its picture of the screen) and once as
// the change from the game's frame before it, saved as DIR/NAME-whole.bmp and
// DIR/NAME-changes.bmp for comparing with a tool.
void saveShots(ng::SdlPlatform& sdl, const std::string& dir) {
    ng::Platform p = ng::platform();
    RecordingGfx recording(*p.gfx);
    for (int screen : {int(MODE_INGAME), int(MODE_MAINMENU)}) {
        gameMode = screen;
        const std::string name = screen == MODE_INGAME ? "playing" : "menu";
        for (int i = 0; i < 120; ++i) runFrame(16);  // the menu's window opens
        ng::Platform held = p;
        held.gfx = &recording;
        ng::setPlatform(held);
        runFrame(16);
        ng::setPlatform(p);
        sdl.setDrawChangesOnly(false);
        const std::vector<uint32_t> whole = drawHeld(sdl, recording.draws);
        sdl.setDrawChangesOnly(true);
        runFrame(16);  // the frame before, drawn as the game draws it
        const std::vector<uint32_t> changes = drawHeld(sdl, recording.draws);
        if (!saveBmp(whole, dir + "/" + name + "-whole.bmp") ||
            !saveBmp(changes, dir + "/" + name + "-changes.bmp"))
            std::fprintf(stderr, "playing_sdl_bench: cannot write the %s screenshots\n",
                         name.c_str());
        std::printf("%s: %s drawn whole and as changes (%lld pixels drawn again)\n", name.c_str(),
                    whole == changes ? "the same pixels" : "DIFFERENT pixels", sdl.redrawnPixels());
    }
}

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
    if (const char* shots = std::getenv("NG_BENCH_SHOTS"); shots && gReady) saveShots(sdl, shots);
    if (gReady) playing_scene::leavePlayingScreen();
    sdl.shutdown();
    benchmark::Shutdown();
    return 0;
}
