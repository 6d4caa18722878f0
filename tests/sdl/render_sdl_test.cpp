// The real backend on a virtual display: what the headless draw list promises must be what lands in
// the picture. Pixels are read back before the frame is presented.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "platform/sdl/sdl_platform.h"
#include "render/font.h"
#include "render/image.h"
#include "render/lines.h"
#include "render/renderer.h"
#include "state/engine_state.h"
#include "support/backslash_assets.h"
#include "support/bmp.h"

namespace {

const char* kFontPath = NG_SOURCE_DIR "/data/zem-graphics/qofont-1.bmp";

// A 24-bit BMP of the given pixels (0xRRGGBB, top row first) in the test's temporary folder.
std::string writeBmp(const char* name, int w, int h, const std::vector<uint32_t>& px) {
    std::string path = testing::TempDir() + name;
    writeBmp24(path, w, h, [&](int x, int y) { return px[size_t(y) * w + x]; });
    return path;
}

// Whether the font picture's pixel (x, y) is lit (read straight from the 24-bit file).
bool atlasLit(int x, int y) {
    static std::vector<unsigned char> data;
    if (data.empty()) {
        FILE* f = std::fopen(kFontPath, "rb");
        if (!f) return false;
        data.resize(54 + 256 * 256 * 3);
        size_t n = std::fread(data.data(), 1, data.size(), f);
        std::fclose(f);
        if (n != data.size()) return false;
    }
    return data[54 + size_t(255 - y) * 256 * 3 + size_t(x) * 3] != 0;
}

class SdlRender : public ::testing::Test {
  protected:
    void openSdl() {
        resetEngineState();
        ASSERT_TRUE(sdl.init()) << sdl.lastError();
        sdl.setVsync(false);
        sdl.install(nullptr);
        ASSERT_EQ(render_Init(), 0);
        ASSERT_TRUE(bitmapFont.LoadFromFile(kFontPath));
        // One game pixel per screen pixel, so read-back coordinates are game coordinates.
        int dw = 0, dh = 0;
        ASSERT_TRUE(sdl.gfx().desktopSize(dw, dh));
        ASSERT_EQ(dw, screenWidth);
        ASSERT_EQ(dh, screenHeight);
    }
    void TearDown() override {
        render_Close();
        sdl.shutdown();
    }
    uint32_t pixel(int x, int y) {
        uint32_t p = 0;
        EXPECT_TRUE(sdl.readPixels(x, y, 1, 1, &p));
        return p & 0xFFFFFF;
    }
    static int red(uint32_t p) { return int(p >> 16 & 255); }
    static int green(uint32_t p) { return int(p >> 8 & 255); }
    static int blue(uint32_t p) { return int(p & 255); }

    ng::SdlPlatform sdl;
};

// With vsync switched off (as a driver that ignores it would), the backend itself keeps frames to
// the display's rate instead of letting the main loop spin.
TEST(SdlPacing, FramesKeepToTheDisplayRateWhenVsyncIsOff) {
    setenv("SDL_RENDER_VSYNC", "0", 1);
    resetEngineState();
    ng::SdlPlatform sdl;
    ASSERT_TRUE(sdl.init()) << sdl.lastError();
    sdl.install(nullptr);
    ASSERT_EQ(render_Init(), 0);
    const int hz = sdl.frameRate();
    EXPECT_GE(hz, 24);  // the display's refresh, 60 when unknown
    EXPECT_LE(hz, 500);
    const int frames = 31;
    const int64_t start = sdl.clock().nowMs();
    for (int i = 0; i < frames; ++i) {
        render_BeginFrame(1);
        render_EndFrame();
    }
    const int64_t took = sdl.clock().nowMs() - start;
    // The first frame starts the grid; every later one waits for its slot (to the millisecond).
    EXPECT_GE(took, (frames - 1) * 1000 / hz - 2) << hz << " Hz";
    render_Close();
    sdl.shutdown();
    unsetenv("SDL_RENDER_VSYNC");
}

TEST_F(SdlRender, OpensPicturesAndFontsByBackslashPaths) {
    openSdl();
    backslash_assets::expectAllOpen();
}

TEST_F(SdlRender, ColourKeyedImageShowsWhatIsBehindItsBlackPixels) {
    openSdl();
    const uint32_t W = 0xFFFFFF, K = 0x000000, G = 0x20A040;
    std::string path = writeBmp("keyed.bmp", 4, 2, {K, W, K, G, W, K, G, K});
    zemImage img;
    img.LoadFromFile(path.c_str(), 4, 2, 0);
    ASSERT_NE(img.texture, 0);

    render_BeginFrame(1);
    render_FillRect(0, 0, 100, 100, 200, 0, 0, 0);
    img.Draw(10, 20);
    const uint32_t R = 0xC80000;
    const uint32_t expected[8] = {R, W, R, G, W, R, G, R};
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(pixel(10 + i % 4, 20 + i / 4), expected[i]) << "pixel " << i;
    EXPECT_EQ(pixel(14, 20), R);  // just right of the picture
    render_EndFrame();
    std::remove(path.c_str());
}

// A picture with no transparent texel covers what is under it at full alpha, and blends at any
// other alpha, also when quads of both kinds come one after the other from the same picture.
TEST_F(SdlRender, OpaquePictureCoversAtFullAlphaAndBlendsBelowIt) {
    openSdl();
    const uint32_t B = 0x2040C0;
    std::string path = writeBmp("opaque.bmp", 2, 2, {B, B, B, B});
    int w = 0, h = 0;
    ng::Gfx& gfx = *ng::platform().gfx;
    const int tex = gfx.loadTexture(path.c_str(), w, h);
    ASSERT_NE(tex, 0);
    auto quad = [&](float x, uint32_t alpha) {
        const uint32_t c = alpha << 24 | 0xFFFFFF;
        const ng::Vertex q[4] = {
            {x, 0, 0, 0, c}, {x + 8, 0, 1, 0, c}, {x, 8, 0, 1, c}, {x + 8, 8, 1, 1, c}};
        gfx.drawQuad(tex, q);
    };
    const struct {
        uint32_t alpha;
        int r, g, b;  // expected, over red 200
    } cases[] = {
        {255, 0x20, 0x40, 0xC0}, {128, 116, 32, 96}, {0, 200, 0, 0}, {255, 0x20, 0x40, 0xC0}};
    render_BeginFrame(1);
    render_FillRect(0, 0, 100, 20, 200, 0, 0, 0);
    for (int i = 0; i < 4; ++i) quad(float(10 * i), cases[i].alpha);
    for (int i = 0; i < 4; ++i) {
        uint32_t p = pixel(10 * i + 4, 4);
        EXPECT_NEAR(red(p), cases[i].r, 2) << "quad " << i;
        EXPECT_NEAR(green(p), cases[i].g, 2) << "quad " << i;
        EXPECT_NEAR(blue(p), cases[i].b, 2) << "quad " << i;
    }
    render_EndFrame();
    gfx.releaseTexture(tex);
    std::remove(path.c_str());
}

// Pictures whose sides are powers of two are padded inside the backend; every pixel must still
// show its own texel, drawn one to one and stretched, at the picture's edges too.
TEST_F(SdlRender, EveryPixelShowsItsTexelWhateverThePicturesSize) {
    openSdl();
    const struct {
        int w, h, scale;
    } cases[] = {{4, 4, 1}, {2, 2, 4}, {8, 3, 1}, {3, 5, 2}, {16, 1, 3}};
    ng::Gfx& gfx = *ng::platform().gfx;
    for (const auto& c : cases) {
        std::vector<uint32_t> px(size_t(c.w) * c.h);
        for (size_t i = 0; i < px.size(); ++i) px[i] = 0x101010u * uint32_t(1 + i % 15) | 0x800000u;
        std::string path = writeBmp("texels.bmp", c.w, c.h, px);
        int w = 0, h = 0;
        const int tex = gfx.loadTexture(path.c_str(), w, h);
        ASSERT_NE(tex, 0);
        EXPECT_EQ(w, c.w);
        EXPECT_EQ(h, c.h);
        const float x1 = float(10 + c.w * c.scale), y1 = float(20 + c.h * c.scale);
        const ng::Vertex q[4] = {{10, 20, 0, 0}, {x1, 20, 1, 0}, {10, y1, 0, 1}, {x1, y1, 1, 1}};
        render_BeginFrame(1);
        gfx.drawQuad(tex, q);
        for (int y = 0; y < c.h * c.scale; ++y)
            for (int x = 0; x < c.w * c.scale; ++x)
                ASSERT_EQ(pixel(10 + x, 20 + y), px[size_t(y / c.scale) * c.w + x / c.scale])
                    << c.w << "x" << c.h << " at " << x << "," << y;
        EXPECT_EQ(pixel(int(x1), 20), 0u) << "nothing right of the picture";
        render_EndFrame();
        gfx.releaseTexture(tex);
        std::remove(path.c_str());
    }
}

// SDL's own software renderer cannot fill a large textured triangle (its sums overflow and it reads
// outside the texture): a full-screen picture, a mirrored one and a large one shaded from side to
// side must all come out whole, as they do on OpenGL.
TEST_F(SdlRender, FullScreenMirroredAndLargeShadedQuadsAreDrawnWhole) {
    openSdl();
    ng::Gfx& gfx = *ng::platform().gfx;
    const int w = screenWidth, h = screenHeight;
    auto texelOf = [](int x, int y) {
        return uint32_t(x % 251) << 16 | uint32_t(y % 241) << 8 | 0x40u;
    };
    std::vector<uint32_t> px(size_t(w) * h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) px[size_t(y) * w + x] = texelOf(x, y);
    std::string path = writeBmp("full-screen.bmp", w, h, px);
    int tw = 0, th = 0;
    const int tex = gfx.loadTexture(path.c_str(), tw, th);
    ASSERT_NE(tex, 0);
    const float fw = float(w), fh = float(h);
    std::vector<uint32_t> row(static_cast<size_t>(w));

    render_BeginFrame(1);
    const ng::Vertex whole[4] = {{0, 0, 0, 0}, {fw, 0, 1, 0}, {0, fh, 0, 1}, {fw, fh, 1, 1}};
    gfx.drawQuad(tex, whole);
    for (int y : {0, 1, h / 2, h - 1}) {
        ASSERT_TRUE(sdl.readPixels(0, y, w, 1, row.data()));
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(row[size_t(x)] & 0xFFFFFF, texelOf(x, y)) << x << "," << y;
    }
    render_EndFrame();

    // Mirrored left to right: the texture coordinates run backwards.
    render_BeginFrame(1);
    const ng::Vertex mirrored[4] = {{0, 0, 1, 0}, {fw, 0, 0, 0}, {0, fh, 1, 1}, {fw, fh, 0, 1}};
    gfx.drawQuad(tex, mirrored);
    for (int y : {3, h - 2}) {
        ASSERT_TRUE(sdl.readPixels(0, y, w, 1, row.data()));
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(row[size_t(x)] & 0xFFFFFF, texelOf(w - 1 - x, y)) << x << "," << y;
    }
    render_EndFrame();

    // The picture over most of the screen, in full on the left and darkened to half on the
    // right: its blue, the same in every texel, shows the shading.
    render_BeginFrame(1);
    const ng::Vertex shaded[4] = {{100, 100, 0, 0, 0xFFFFFFFFu},
                                  {1100, 100, 1, 0, 0xFF808080u},
                                  {100, 900, 0, 1, 0xFFFFFFFFu},
                                  {1100, 900, 1, 1, 0xFF808080u}};
    gfx.drawQuad(tex, shaded);
    for (int x : {101, 350, 600, 850, 1098}) {
        const double t = (x + 0.5 - 100) / 1000.0;
        EXPECT_NEAR(blue(pixel(x, 500)), 0x40 * (255 - 127 * t) / 255, 2) << x;
    }
    EXPECT_EQ(pixel(99, 500), 0u);
    EXPECT_EQ(pixel(1100, 500), 0u);
    EXPECT_EQ(pixel(600, 900), 0u);
    render_EndFrame();
    gfx.releaseTexture(tex);
    std::remove(path.c_str());
}

TEST_F(SdlRender, ModulatedFillHalvesTheBrightness) {
    openSdl();
    render_BeginFrame(1);
    render_FillRect(0, 0, 64, 64, 200, 100, 50, 0);
    render_FillRect(0, 0, screenWidth, screenHeight, 64, 64, 64, 1);
    uint32_t p = pixel(10, 10);
    // 2 x 64/255 = 0.502 of each channel.
    EXPECT_NEAR(red(p), 100, 2);
    EXPECT_NEAR(green(p), 50, 2);
    EXPECT_NEAR(blue(p), 25, 2);
    EXPECT_EQ(pixel(100, 100), 0u);  // black stays black

    // Grey 128 leaves the screen as it is.
    render_FillRect(0, 0, 64, 64, 200, 100, 50, 0);
    render_FillRect(0, 0, 64, 64, 128, 128, 128, 1);
    p = pixel(5, 5);
    EXPECT_NEAR(red(p), 200, 2);
    EXPECT_NEAR(green(p), 100, 2);
    render_EndFrame();
}

TEST_F(SdlRender, GlyphLandsWhereTheHeadlessListSaysAndInTheTextColour) {
    // Where the draw list puts the glyph cell of "A" drawn at (300, 200).
    int cellX = 0, cellY = 0;
    {
        resetEngineState();
        ng::headless::HeadlessPlatform hp;
        hp.install();
        ASSERT_EQ(render_Init(), 0);
        ASSERT_TRUE(bitmapFont.LoadFromFile(kFontPath));
        render_BeginFrame(1);
        render_DrawText(300, 200, "/color 0 255 0 A", 9, 9, 9);
        render_EndFrame();
        render_Close();
        int glyphs = 0;
        for (const auto& d : hp.gfx->lastFrame)
            if (d.kind == ng::headless::DrawItem::Glyph) {
                cellX = d.left();
                cellY = d.top();
                ++glyphs;
            }
        ASSERT_EQ(glyphs, 1);
    }
    openSdl();
    render_BeginFrame(1);
    render_DrawText(300, 200, "/color 0 255 0 A", 9, 9, 9);
    std::vector<uint32_t> px(16 * 16);
    ASSERT_TRUE(sdl.readPixels(cellX, cellY, 16, 16, px.data()));
    render_EndFrame();
    // 'A' is character 65: column 1, row 4 of the font picture.
    int lit = 0;
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x) {
            uint32_t want = atlasLit(16 + x, 64 + y) ? 0x00FF00u : 0u;
            EXPECT_EQ(px[size_t(y) * 16 + x] & 0xFFFFFF, want) << x << "," << y;
            lit += want != 0;
        }
    EXPECT_GT(lit, 10);  // the cell really holds a glyph
}

TEST_F(SdlRender, TrueTypeTextIsDrawnWithinItsMeasuredBox) {
    openSdl();
    int w = 0, h = 0;
    sdl.gfx().measureText(titleFont.handle, "Masuk", w, h);
    EXPECT_GT(w, 40);
    EXPECT_GE(h, 22);  // the title font's line is about 25 pixels high
    EXPECT_LE(h, 28);
    render_BeginFrame(1);
    render_DrawTitle(400, 300, "Masuk", 255, 255, 255, 1, 1);
    int inside = 0, outside = 0;
    std::vector<uint32_t> px(size_t(w + 40) * (h + 40));
    ASSERT_TRUE(sdl.readPixels(400 - w / 2 - 20, 300 - h / 2 - 20, w + 40, h + 40, px.data()));
    for (int y = 0; y < h + 40; ++y)
        for (int x = 0; x < w + 40; ++x) {
            bool in = x >= 19 && x <= w + 21 && y >= 19 && y <= h + 21;
            if (px[size_t(y) * (w + 40) + x] & 0xFFFFFF) (in ? inside : outside)++;
        }
    render_EndFrame();
    EXPECT_GT(inside, 50);
    EXPECT_EQ(outside, 0);
}

// The pictures a frame starts with (a background, translucent frames over it) come from one
// composition once they repeat: the screen must be the one the pictures give when drawn one by
// one, a change among them must show at once, and what follows a text stays over it.
class SdlLeadingPictures : public SdlRender {
  protected:
    void SetUp() override {
        openSdl();
        // The composition serves frames drawn whole: every frame here is.
        sdl.setDrawChangesOnly(false);
        back = writeBmp("lead-back.bmp", 4, 4, std::vector<uint32_t>(16, 0x3060A0));
        frame = writeBmp("lead-frame.bmp", 2, 2, {0xFFFFFF, 0x000000, 0x20C040, 0xC02040});
        backImg.LoadFromFile(back.c_str(), 4, 4, 0);
        frameImg.LoadFromFile(frame.c_str(), 2, 2, 0);
        ASSERT_NE(backImg.texture, 0);
        ASSERT_NE(frameImg.texture, 0);
    }
    void TearDown() override {
        std::remove(back.c_str());
        std::remove(frame.c_str());
        SdlRender::TearDown();
    }
    // One frame: the background, the frame picture at `alpha` over it, then a text; returns the
    // pixels of the 8 x 6 block at (20, 30) read at the end of the frame.
    std::vector<uint32_t> drawFrame(uint32_t alpha) {
        render_BeginFrame(1);
        backImg.Draw(20, 30);
        for (VertexState& v : frameImg.vertexState) v.alpha = alpha;
        frameImg.Draw(21, 31);
        render_DrawText(22, 32, "x", 255, 255, 255);
        std::vector<uint32_t> px(48);
        EXPECT_TRUE(sdl.readPixels(20, 30, 8, 6, px.data()));
        render_EndFrame();
        for (uint32_t& p : px) p &= 0xFFFFFF;
        return px;
    }
    std::string back, frame;
    zemImage backImg, frameImg;
};

TEST_F(SdlLeadingPictures, ComposedFramesMatchThePicturesDrawnOneByOne) {
    const int before = sdl.composedLeadCopies();
    const std::vector<uint32_t> direct = drawFrame(160);
    EXPECT_EQ(sdl.composedLeadCopies(), before) << "the first frame has nothing to repeat";
    drawFrame(160);  // the same twice: composed now
    const std::vector<uint32_t> composed = drawFrame(160);
    EXPECT_GT(sdl.composedLeadCopies(), before);
    EXPECT_EQ(composed, direct);
    // The translucent white texel over the background, the keyed one showing it.
    EXPECT_NE(direct[1 * 8 + 1], 0x3060A0u);
    EXPECT_EQ(direct[1 * 8 + 2], 0x3060A0u);
}

TEST_F(SdlLeadingPictures, AChangedPictureShowsInTheVeryFrameItChanges) {
    for (int i = 0; i < 3; ++i) drawFrame(160);
    const std::vector<uint32_t> opaque = drawFrame(255);
    EXPECT_EQ(opaque[1 * 8 + 1], 0xFFFFFFu);
    EXPECT_EQ(opaque[2 * 8 + 1], 0x20C040u);
    EXPECT_EQ(drawFrame(160), drawFrame(160)) << "and back";
}

// Frames drawn as changes onto the kept picture must read back exactly like the same frames drawn
// whole: one scene of every kind of draw, changed a little from frame to frame as the game changes
// it (a clock digit, a fading picture, a dimming fill coming and going, the pointer moving).
class SdlChangedParts : public SdlRender {
  protected:
    void SetUp() override {
        openSdl();
        std::vector<uint32_t> pattern(32 * 32);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                pattern[size_t(y) * 32 + x] = uint32_t((x * 8) << 16 | (y * 8) << 8 | 0x40);
        back = writeBmp("parts-back.bmp", 32, 32, pattern);
        keyed = writeBmp("parts-keyed.bmp", 2, 2, {0xFFFFFF, 0x000000, 0x20C040, 0xC02040});
        backImg.LoadFromFile(back.c_str(), 32, 32, 0);
        keyedImg.LoadFromFile(keyed.c_str(), 2, 2, 0);
        ASSERT_NE(backImg.texture, 0);
        ASSERT_NE(keyedImg.texture, 0);
    }
    void TearDown() override {
        std::remove(back.c_str());
        std::remove(keyed.c_str());
        SdlRender::TearDown();
    }
    struct Step {
        const char* what;
        const char* clock;
        double alpha;  // of the keyed picture
        bool dimmed;   // a dimming fill over the middle
        int pointerX;  // where the keyed picture stands in for the pointer
        bool changes;  // differs from the step before
    };
    static constexpr int kX = 100, kY = 80, kW = 300, kH = 200;  // the part read back
    std::vector<uint32_t> draw(const Step& st) {
        render_BeginFrame(1);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 9; ++x) backImg.Draw(kX + 32 * x, kY + 32 * y);
        render_DrawLine(kX, kY + 5, kX + 250, kY + 150, 255, 255, 0);
        render_DrawText(kX + 20, kY + 40, "Waktu level:", 0, 255, 0);
        render_DrawText(kX + 120, kY + 40, st.clock, 0, 255, 0);
        render_DrawTitle(kX + 20, kY + 100, "Menu utama", 255, 255, 255, 0, 0);
        if (st.dimmed) render_FillRect(kX + 40, kY + 60, 150, 80, 64, 64, 64, 1);
        for (VertexState& v : keyedImg.vertexState) v.alpha = st.alpha;
        keyedImg.Draw(kX + 200, kY + 20);
        for (VertexState& v : keyedImg.vertexState) v.alpha = 255;
        keyedImg.Draw(st.pointerX, kY + 150);
        std::vector<uint32_t> px(size_t(kW) * kH);
        EXPECT_TRUE(sdl.readPixels(kX, kY, kW, kH, px.data()));
        render_EndFrame();
        for (uint32_t& p : px) p &= 0xFFFFFF;
        return px;
    }
    std::string back, keyed;
    zemImage backImg, keyedImg;
};

TEST_F(SdlChangedParts, ReadBackExactlyLikeFramesDrawnWholeAndShowChangesAtOnce) {
    const Step steps[] = {
        {"first frame", "00:01", 255, false, kX + 10, true},
        {"the same again", "00:01", 255, false, kX + 10, false},
        {"a clock digit", "00:02", 255, false, kX + 10, true},
        {"a picture fading", "00:02", 120, false, kX + 10, true},
        {"a dimming fill comes", "00:02", 120, true, kX + 10, true},
        {"the pointer moves", "00:02", 120, true, kX + 60, true},
        {"the same again", "00:02", 120, true, kX + 60, false},
        {"the fill goes, the clock ticks", "00:03", 255, false, kX + 60, true},
    };
    std::vector<std::vector<uint32_t>> whole;
    sdl.setDrawChangesOnly(false);
    for (const Step& st : steps) whole.push_back(draw(st));
    sdl.setDrawChangesOnly(true);
    const long long screen = (long long)(screenWidth)*screenHeight;
    for (size_t i = 0; i < std::size(steps); ++i) {
        SCOPED_TRACE(steps[i].what);
        const int presented = sdl.framesPresented();
        const std::vector<uint32_t> parts = draw(steps[i]);
        EXPECT_TRUE(parts == whole[i]) << "the frame differs from the one drawn whole";
        if (i == 0) continue;  // the first frame on the kept picture is drawn whole
        EXPECT_EQ(sdl.framesPresented() - presented, steps[i].changes ? 1 : 0);
        EXPECT_LT(sdl.redrawnPixels(), screen / 4) << "only the changed part is drawn again";
        EXPECT_EQ(sdl.redrawnPixels() > 0, steps[i].changes);
    }
    // The clock's new digit is there in the frame that changed it, not a frame later.
    EXPECT_NE(whole[1], whole[2]);
}

// A scanning bar sweeps for as long as its screen shows: its motion alone, like a ticking clock,
// lets the frames drop to the idle pace (each still shows the bar where it is), while any other
// motion brings the display's rate back in the frame it happens.
TEST_F(SdlChangedParts, AScanningBarAloneLetsTheFramesIdleAndOtherMotionWakesThem) {
    keyedImg.SetModifier(new CAnimationModifier_HScan);
    keyedImg.modifier->reset(0, 200);
    keyedImg.modifier->start();
    int frame = 0;
    auto draw = [&](int backX) {
        ++frame;
        render_BeginFrame(1);
        backImg.Draw(backX, kY);
        keyedImg.Draw(kX + frame % 150, kY + 20);
        render_DrawText(kX, kY + 60, std::to_string(frame).c_str(), 0, 255, 0);
        render_EndFrame();
    };
    draw(kX);
    const uint64_t giveUp = SDL_GetTicks64() + 10000;
    int presented = 0;
    while (!sdl.pacedIdle() && SDL_GetTicks64() < giveUp) {
        const int before = sdl.framesPresented();
        draw(kX);
        presented += sdl.framesPresented() - before;
    }
    ASSERT_TRUE(sdl.pacedIdle()) << "the bar kept the frames at the display's rate";
    EXPECT_GT(presented, 0) << "the bar's frames were not shown";
    draw(kX);
    EXPECT_TRUE(sdl.pacedIdle());
    draw(kX + 3);
    EXPECT_FALSE(sdl.pacedIdle()) << "a picture that moved did not wake the frames";
}

// The kept picture is a render target, drawn upside down by OpenGL: a line rasterised there may
// end a pixel differently from the same line drawn onto the window. Lines of every direction and
// slope, as the world map draws them between hosts, must end on the same pixels either way, both
// when the frame is drawn whole onto the kept picture and when only a part through them is.
TEST_F(SdlChangedParts, LinesOfEveryDirectionEndOnTheSamePixelsEitherWay) {
    struct Line {
        int x1, y1, x2, y2;
    };
    const Line lines[] = {
        {10, 10, 60, 10},    {60, 20, 10, 20},    {70, 10, 70, 60},    {80, 60, 80, 10},
        {10, 30, 60, 80},    {60, 90, 10, 40},    {100, 10, 50, 60},   {50, 70, 100, 120},
        {110, 10, 130, 90},  {140, 90, 120, 10},  {150, 10, 220, 31},  {220, 40, 150, 61},
        {150, 70, 157, 190}, {170, 190, 163, 70}, {180, 80, 281, 195}, {290, 195, 189, 80},
        {20, 130, 21, 131},  {30, 140, 30, 140},  {40, 150, 141, 151}, {141, 160, 40, 159},
    };
    auto draw = [&](const char* clock) {
        render_BeginFrame(1);
        for (const Line& l : lines)
            render_DrawLine(kX + l.x1, kY + l.y1, kX + l.x2, kY + l.y2, 255, 200, 0);
        render_DrawRect(kX + 230, kY + 100, 40, 25, 0, 255, 255);
        render_DrawText(kX + 100, kY + 50, clock, 0, 255, 0);
        std::vector<uint32_t> px(size_t(kW) * kH);
        EXPECT_TRUE(sdl.readPixels(kX, kY, kW, kH, px.data()));
        render_EndFrame();
        for (uint32_t& p : px) p &= 0xFFFFFF;
        return px;
    };
    const char* clocks[] = {"00:01", "00:02", "00:02", "00:13"};
    std::vector<std::vector<uint32_t>> whole;
    sdl.setDrawChangesOnly(false);
    for (const char* c : clocks) whole.push_back(draw(c));
    sdl.setDrawChangesOnly(true);
    for (size_t i = 0; i < std::size(clocks); ++i) {
        SCOPED_TRACE(i == 0 ? "drawn whole onto the kept picture" : "drawn as changes");
        const std::vector<uint32_t> parts = draw(clocks[i]);
        int differ = 0, firstX = -1, firstY = -1;
        for (size_t p = 0; p < parts.size(); ++p)
            if (parts[p] != whole[i][p] && differ++ == 0)
                firstX = int(p % kW), firstY = int(p / kW);
        EXPECT_EQ(differ, 0) << "pixels differ, the first at " << firstX << ", " << firstY;
    }
}

// A window the screens keep drawing once it is closed, folded to a line or faded out, shows
// nothing, so it counts as not drawn: its picture gives its texture back like any picture out of
// sight, while a picture on screen keeps its own; shown again, it is read from its file and draws
// as before.
TEST_F(SdlChangedParts, APictureOnlyDrawnFoldedOrFadedOutGivesBackItsTexture) {
    struct Hidden {
        const char* how;
        double alpha, foldX, foldY;  // fold: the corners' offsets towards the middle
    } const cases[] = {
        {"faded out", 0, 0, 0}, {"folded flat", 255, 0, 1}, {"folded thin", 90, 1, 0}};
    for (const Hidden& c : cases) {
        SCOPED_TRACE(c.how);
        auto frame = [&](bool hidden) {
            render_BeginFrame(1);
            backImg.Draw(kX, kY);
            // The 2 x 2 picture's corners: top-left, top-right, bottom-left, bottom-right.
            const double sx[4] = {1, -1, 1, -1}, sy[4] = {1, 1, -1, -1};
            for (int i = 0; i < 4; ++i) {
                VertexState& v = keyedImg.vertexState[i];
                v.alpha = hidden ? c.alpha : 255;
                v.dx = hidden ? sx[i] * c.foldX : 0;
                v.dy = hidden ? sy[i] * c.foldY : 0;
            }
            keyedImg.Draw(kX + 40, kY);
            std::vector<uint32_t> px(2);
            EXPECT_TRUE(sdl.readPixels(kX + 40, kY, 2, 1, px.data()));
            render_EndFrame();
            return px;
        };
        sdl.setPutAwayAfterMs(3000);
        const std::vector<uint32_t> shown = frame(false);
        sdl.setPutAwayAfterMs(30);
        const Uint64 limit = SDL_GetTicks64() + 10000;
        while (sdl.pictureHeld(keyedImg.texture) && SDL_GetTicks64() < limit) {
            frame(true);
            ASSERT_TRUE(sdl.pictureHeld(backImg.texture)) << "a picture on screen stays";
        }
        EXPECT_FALSE(sdl.pictureHeld(keyedImg.texture)) << "the hidden picture is put away";
        EXPECT_EQ(frame(false), shown);
        EXPECT_TRUE(sdl.pictureHeld(keyedImg.texture));
    }
}

TEST_F(SdlRender, DeviceResetRestoresPicturesAndIsReported) {
    openSdl();
    const uint32_t W = 0xFFFFFF, K = 0x000000;
    std::string path = writeBmp("reset.bmp", 2, 1, {W, K});
    zemImage img;
    img.LoadFromFile(path.c_str(), 2, 1, 0);
    int oldTitle = titleFont.handle;

    SDL_Event reset{};
    reset.type = SDL_RENDER_DEVICE_RESET;
    ASSERT_EQ(SDL_PushEvent(&reset), 1);
    std::vector<ng::EventType> types;
    ng::Event e;
    while (sdl.input().poll(e))
        if (e.type != ng::EventType::MouseMove) types.push_back(e.type);
    EXPECT_EQ(types, std::vector<ng::EventType>{ng::EventType::DeviceReset});

    render_BeginFrame(1);  // the frame after the reset draws with the reloaded picture
    render_FillRect(0, 0, 50, 50, 0, 0, 200, 0);
    img.Draw(5, 5);
    EXPECT_EQ(pixel(5, 5), W);
    EXPECT_EQ(pixel(6, 5), 0x0000C8u);
    render_EndFrame();  // sees the reset: fonts made anew
    EXPECT_NE(titleFont.handle, 0);
    EXPECT_NE(titleFont.handle, oldTitle);
    std::remove(path.c_str());
}

TEST_F(SdlRender, WindowAndSignalEventsKeepTheirMeaning) {
    openSdl();
    SDL_Event close{};
    close.type = SDL_WINDOWEVENT;
    close.window.event = SDL_WINDOWEVENT_CLOSE;
    SDL_Event focus = close;
    focus.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    for (SDL_Event* ev : {&close, &focus, &quit}) ASSERT_EQ(SDL_PushEvent(ev), 1);
    std::vector<ng::EventType> types;
    ng::Event e;
    while (sdl.input().poll(e))
        if (e.type != ng::EventType::MouseMove) types.push_back(e.type);
    EXPECT_EQ(types, (std::vector<ng::EventType>{ng::EventType::CloseRequest,
                                                 ng::EventType::FocusLost, ng::EventType::Quit}));
}

// ------------------------------------------------------------------ keys

// SDL scancodes are the USB keyboard usage ids.
enum : int {
    SC_A = 4,
    SC_Q = 20,
    SC_W = 26,
    SC_Y = 28,
    SC_1 = 30,
    SC_6 = 35,
    SC_MINUS = 45,
    SC_COMMA = 54,
    SC_F8 = 65,
    SC_F12 = 69,
    SC_KP_MINUS = 86,
    SC_KP_1 = 89,
    SC_KP_2 = 90,
    SC_KP_3 = 91,
    SC_KP_4 = 92,
    SC_KP_6 = 94,
    SC_KP_7 = 95,
    SC_KP_8 = 96,
    SC_KP_9 = 97,
    SC_KP_0 = 98,
    SC_KP_PERIOD = 99,
    SC_LSHIFT = 225
};

// OpenGL drawn by the CPU costs more than SDL's own software renderer: it is chosen only where a
// GPU is in reach, and a renderer the player names is always what opens.
TEST(SdlRendererChoice, TheSoftwareRendererDrawsWhereOpenGlWouldRunOnTheCpu) {
    const struct {
        bool named, softwareGl, x11, dri, renderNode, software;
        const char* why;
    } kCases[] = {
        {false, false, true, true, true, false, "X server with direct rendering and a GPU"},
        {false, false, false, false, true, false, "Wayland with a GPU"},
        {false, false, true, false, true, true, "X server without direct rendering (Xvfb, VNC)"},
        {false, false, true, true, false, true, "no GPU this user may draw on"},
        {false, false, false, false, false, true, "Wayland without a GPU"},
        {false, true, true, true, true, true, "LIBGL_ALWAYS_SOFTWARE"},
        {true, false, true, false, false, false, "SDL_RENDER_DRIVER names one"},
        {true, true, true, true, true, false, "SDL_RENDER_DRIVER wins over LIBGL_ALWAYS_SOFTWARE"},
    };
    for (const auto& c : kCases) {
        ng::DisplayClues clues;
        clues.driverNamed = c.named;
        clues.softwareGlAsked = c.softwareGl;
        clues.x11 = c.x11;
        clues.directRendering = c.dri;
        clues.renderNode = c.renderNode;
        EXPECT_EQ(ng::preferSoftwareRenderer(clues), c.software) << c.why;
    }
}

// A virtual X server has no direct rendering: unless the run names a renderer, SDL's own draws.
TEST_F(SdlRender, OnAVirtualDisplayTheSoftwareRendererOpensUnlessOneIsNamed) {
    openSdl();
    const char* named = std::getenv("SDL_RENDER_DRIVER");
    EXPECT_EQ(sdl.rendererName(), named && *named ? named : "software");
}

TEST(SdlKeys, MapToWindowsVirtualKeys) {
    const bool on = true, off = false;  // NumLock
    struct Case {
        int scancode, keycode;
        bool numLock;
        int vk;
    } cases[] = {
        {SC_A, 'a', on, 'A'},
        {SC_Q, 'a', on, 'A'},  // AZERTY: the key that writes a is VK A
        {SC_1, '&', on, '1'},  // AZERTY digit row keeps its digit codes
        {SC_6, '-', on, '6'},  // ... the 6 key too (the input model turns it into '-')
        {SC_MINUS, '-', on, 0xBD},
        {SC_COMMA, ';', on, 0xBA},  // what an AZERTY punctuation key writes decides its code
        {SC_F8, 0, on, 0x77},
        {SC_F12, 0, on, 0x7B},
        {SC_KP_MINUS, '-', on, 0x6D},
        {SC_KP_MINUS, '-', off, 0x6D},  // NumLock leaves the operators alone
        {SC_LSHIFT, 0, on, 0x10},
        {SC_A, 0xE9, on, 'A'},  // a letter position writing an accented letter
        {0, 0, on, 0},
        // The keypad: digits with NumLock, the keys printed under them without.
        {SC_KP_0, '0', on, 0x60},
        {SC_KP_8, '8', on, 0x68},
        {SC_KP_PERIOD, '.', on, 0x6E},
        {SC_KP_8, '8', off, 0x26},       // up
        {SC_KP_2, '2', off, 0x28},       // down
        {SC_KP_4, '4', off, 0x25},       // left
        {SC_KP_6, '6', off, 0x27},       // right
        {SC_KP_7, '7', off, 0x24},       // home
        {SC_KP_1, '1', off, 0x23},       // end
        {SC_KP_9, '9', off, 0x21},       // page up
        {SC_KP_3, '3', off, 0x22},       // page down
        {SC_KP_0, '0', off, 0x2D},       // insert
        {SC_KP_PERIOD, '.', off, 0x2E},  // delete
    };
    for (const Case& c : cases)
        EXPECT_EQ(ng::sdlKeyToVirtualKey(c.scancode, c.keycode, c.numLock), c.vk)
            << c.scancode << "/" << c.keycode << " numlock " << c.numLock;
}

TEST(SdlKeys, LayoutNameFromWhatTheKeysWrite) {
    EXPECT_EQ(ng::layoutNameFromKeys('a', 'y', 'z', '&', '-'), "0000040C");
    EXPECT_EQ(ng::layoutNameFromKeys('a', 'y', 'z', '&', 0xA7), "0000080C");  // Belgian: 6 writes §
    EXPECT_EQ(ng::layoutNameFromKeys('q', 'z', 'w', '1', '6'), "00000407");
    EXPECT_EQ(ng::layoutNameFromKeys('q', 'y', 'w', '1', '6'), "00000409");
    EXPECT_EQ(ng::layoutNameFromKeys(0, 0, 0, 0, 0), "");
}

TEST_F(SdlRender, KeyboardAndMouseArriveAsGameEvents) {
    openSdl();
    EXPECT_EQ(sdl.input().keyboardLayoutName(), "00000409");  // the virtual display is US
    ASSERT_EQ(
        std::system("xdotool mousemove 100 200 key a minus mousemove 150 250 >/dev/null 2>&1"), 0);
    std::vector<ng::Event> got;
    ng::Event e;
    for (int i = 0; i < 100 && got.size() < 6; ++i) {
        while (sdl.input().poll(e)) got.push_back(e);
        sdl.clock().sleepMs(10);
    }
    std::vector<int> keysDown;
    int moves = 0, lastX = -1, lastY = -1;
    for (const ng::Event& ev : got) {
        if (ev.type == ng::EventType::KeyDown) keysDown.push_back(ev.vk);
        if (ev.type == ng::EventType::MouseMove) ++moves, lastX = ev.x, lastY = ev.y;
    }
    EXPECT_EQ(keysDown, (std::vector<int>{'A', 0xBD}));
    EXPECT_GE(moves, 1);
    EXPECT_EQ(lastX, 150);
    EXPECT_EQ(lastY, 250);
}

}  // namespace
