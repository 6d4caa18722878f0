/*
 * Checks how zemImage maps a texture onto the quad it draws, using the RenderTest fixture's
 * headless renderer. Each test writes a temporary BMP whose header gives only a size and loads it
 * with a requested width and height. It then draws the image inside frame(), reads the recorded
 * quad back with only(), and deletes the file. The cases cover texel mapping, a background
 * covering the screen at several desktop sizes, modifiers that advance only on drawn frames,
 * corner offsets and a missing file.
 */
#include "render/image.h"

#include <gtest/gtest.h>

#include <string>

#include "render_fixture.h"

namespace {

// The requested 100 x 50 is drawn one texel per pixel from the texture's top-left. The quad runs
// from (30, 40) to (30 + 100, 40 + 50), and its far texture corner is 100/128 = 0.78125 across and
// 50/64 = 0.78125 down.
TEST_F(RenderTest, PlainImageShowsTheTopLeftTexelsOnePerPixel) {
    std::string path = bmpOfSize("plain.bmp", 128, 64);
    zemImage img;
    // The last argument is 0 here and 1 in the covering test below.
    img.LoadFromFile(path.c_str(), 100, 50, 0);
    auto quads = only(frame([&] { img.Draw(30, 40); }), DrawItem::Quad);
    ASSERT_EQ(quads.size(), 1u);
    const DrawItem& q = quads[0];
    EXPECT_FLOAT_EQ(q.v[0].x, 30);
    EXPECT_FLOAT_EQ(q.v[0].y, 40);
    EXPECT_FLOAT_EQ(q.v[3].x, 130);
    EXPECT_FLOAT_EQ(q.v[3].y, 90);
    EXPECT_FLOAT_EQ(q.v[0].u, 0);
    EXPECT_FLOAT_EQ(q.v[3].u, 100.0f / 128);
    EXPECT_FLOAT_EQ(q.v[3].v, 50.0f / 64);
    for (const ng::Vertex& v : q.v) EXPECT_EQ(v.argb, 0xFFFFFFFFu);
    std::remove(path.c_str());
}

// A 1280 x 1024 background covers the whole drawing at every size the game draws at: it keeps its
// middle part on a smaller screen, one texel per pixel (on 1024 x 768 texel columns 128 to 1151
// and rows 128 to 895), and is enlarged, keeping its shape, on a screen larger than it.
struct CoverCase {
    int desktopW, desktopH;
    float u0, u1, v0, v1;
};

// Each case builds its own platform and renderer so that render_Init sees that desktop. On 1200 x
// 1600 the picture is scaled by 1600/1024 = 1.5625, so 1200/1.5625 = 768 texel columns show,
// centred: (1280 - 768)/2 = 256 gives u from 256/1280 = 0.2 to 1024/1280 = 0.8.
TEST(FitScreen, TheBackgroundCoversTheWholeScreen) {
    const CoverCase cases[] = {
        {1024, 768, 128.0f / 1280, 1152.0f / 1280, 128.0f / 1024, 896.0f / 1024},
        {1280, 1024, 0, 1, 0, 1},
        {1280, 768, 0, 1, 128.0f / 1024, 896.0f / 1024},
        {1024, 1024, 128.0f / 1280, 1152.0f / 1280, 0, 1},
        {1200, 1600, 0.2f, 0.8f, 0, 1},  // 1.5625 times: 768 x 1024 texels shown
    };
    for (const CoverCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.desktopW) + "x" + std::to_string(c.desktopH));
        ng::headless::HeadlessPlatform hp;
        hp.install();
        hp.gfx->desktopW = c.desktopW;
        hp.gfx->desktopH = c.desktopH;
        ASSERT_EQ(render_Init(), 0);
        // The expected texture ranges assume render_Init kept the desktop size as the screen.
        ASSERT_EQ(screenWidth, c.desktopW);
        ASSERT_EQ(screenHeight, c.desktopH);
        std::string path = RenderTest::bmpOfSize("bg.bmp", 1280, 1024);
        zemImage bg;
        bg.LoadFromFile(path.c_str(), 1280, 1024, 1);
        render_BeginFrame(1);
        bg.Draw(0, 0);
        render_EndFrame();
        // The background quad must be the only item in the frame.
        ASSERT_EQ(hp.gfx->lastFrame.size(), 1u);
        const DrawItem& q = hp.gfx->lastFrame[0];
        EXPECT_FLOAT_EQ(q.v[0].x, 0);
        EXPECT_FLOAT_EQ(q.v[0].y, 0);
        EXPECT_FLOAT_EQ(q.v[1].x, c.desktopW);
        EXPECT_FLOAT_EQ(q.v[2].y, c.desktopH);
        EXPECT_NEAR(q.v[0].u, c.u0, 1e-6);
        EXPECT_NEAR(q.v[1].u, c.u1, 1e-6);
        EXPECT_NEAR(q.v[0].v, c.v0, 1e-6);
        EXPECT_NEAR(q.v[2].v, c.v1, 1e-6);
        render_Close();
        std::remove(path.c_str());
    }
}

// At the default 128 per second and 0.25 s a frame, each draw adds 32. Ten frames that do not draw
// the image add nothing, so the next draw gives 64.
TEST_F(RenderTest, ModifierAdvancesOnlyWhenTheImageIsDrawn) {
    std::string path = bmpOfSize("fade.bmp", 16, 16);
    zemImage img;
    img.LoadFromFile(path.c_str(), 16, 16, 0);
    auto* fade = new CAnimationModifier_AlphaFadeIn;
    img.SetModifier(fade);
    frameSeconds = 0.25;

    auto alphaOfDraw = [&] {
        auto quads = only(frame([&] { img.Draw(0, 0); }), DrawItem::Quad);
        return quads.empty() ? -1 : quads[0].alpha();
    };
    EXPECT_EQ(alphaOfDraw(), 0);  // invisible until started
    fade->start();
    EXPECT_EQ(alphaOfDraw(), 32);
    for (int i = 0; i < 10; ++i) frame([] {});  // frames without the image
    EXPECT_EQ(alphaOfDraw(), 64);
    // Colours are truncated: 64 + 0.1 x 128 = 76.8 draws as 76.
    frameSeconds = 0.1;
    auto quads = only(frame([&] { img.Draw(0, 0); }), DrawItem::Quad);
    // All four bytes read 0x4C = 76, so the fade scales red, green and blue along with alpha.
    EXPECT_EQ(quads[0].v[0].argb, 0x4C4C4C4Cu);
    std::remove(path.c_str());
}

// ScaleIn's reset(200, 100) pulls every corner to the middle, so the quad drawn at (10, 20) meets
// at (10 + 100, 20 + 50), while the stored bottom-right corner stays at 199.5, 99.5.
TEST_F(RenderTest, CornerOffsetsMoveTheDrawnQuadButNotTheStoredOne) {
    std::string path = bmpOfSize("pop.bmp", 256, 128);
    zemImage img;
    img.LoadFromFile(path.c_str(), 200, 100, 0);
    img.SetModifier(new CAnimationModifier_ScaleIn);
    img.modifier->reset(200, 100);
    auto quads = only(frame([&] { img.Draw(10, 20); }), DrawItem::Quad);
    ASSERT_EQ(quads.size(), 1u);
    // Collapsed onto the centre (110, 70).
    for (const ng::Vertex& v : quads[0].v) {
        EXPECT_FLOAT_EQ(v.x, 110);
        EXPECT_FLOAT_EQ(v.y, 70);
    }
    EXPECT_FLOAT_EQ(img.quad[CORNER_BR].x, 199.5f);
    EXPECT_FLOAT_EQ(img.quad[CORNER_BR].y, 99.5f);
    std::remove(path.c_str());
}

TEST_F(RenderTest, ImageWhoseFileIsMissingDrawsNothing) {
    zemImage img;
    img.LoadFromFile("no/such/picture.bmp", 10, 10, 0);
    // A failed load leaves texture 0, and Draw then records no item of any kind.
    EXPECT_EQ(img.texture, 0);
    EXPECT_TRUE(frame([&] { img.Draw(0, 0); }).empty());
    // Loading again with a good file replaces it.
    std::string path = bmpOfSize("later.bmp", 10, 10);
    img.LoadFromFile(path.c_str(), 10, 10, 0);
    EXPECT_EQ(frame([&] { img.Draw(0, 0); }).size(), 1u);
    std::remove(path.c_str());
}

}  // namespace
