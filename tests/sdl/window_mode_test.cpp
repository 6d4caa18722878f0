// The window mode of the real backend: the size a window takes for a drawing, and a windowed start
// on the test display (1280 x 1024) that keeps the drawing's logical size.
#include <SDL.h>
#include <gtest/gtest.h>

#include "platform/sdl/sdl_platform.h"

namespace {

TEST(WindowMode, TheWindowIsTheDrawingOrTheLargestOfItsShapeThatFits) {
    struct Case {
        int drawW, drawH, roomW, roomH, w, h;
    } cases[] = {
        {1280, 768, 1600, 1200, 1280, 768},    // fits as it is
        {1280, 1024, 1280, 1024, 1280, 1024},  // exactly
        {1280, 1024, 1280, 984, 1230, 984},    // a task bar takes 40 rows: height decides
        {1280, 768, 1024, 1000, 1024, 614},    // too wide: width decides
        {1024, 768, 800, 500, 666, 500},       // too wide and, once narrowed, too high
        {1280, 768, 0, 0, 1280, 768},          // room unknown: the drawing's own size
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        ng::fitWindow(c.drawW, c.drawH, c.roomW, c.roomH, w, h);
        EXPECT_EQ(w, c.w) << c.drawW << "x" << c.drawH << " in " << c.roomW << "x" << c.roomH;
        EXPECT_EQ(h, c.h) << c.drawW << "x" << c.drawH << " in " << c.roomW << "x" << c.roomH;
    }
}

TEST(WindowMode, AWindowedStartIsNoFullScreenAndDrawsAtItsLogicalSize) {
    ng::SdlPlatform sdl;
    ASSERT_TRUE(sdl.init(true)) << sdl.lastError();
    sdl.install(nullptr);
    ASSERT_EQ(sdl.gfx().openDisplay(1024, 768), 0) << sdl.lastError();
    // The backend's one window; earlier tests of this process may have used lower ids.
    SDL_Window* window = nullptr;
    for (Uint32 id = 1; id < 1000 && !window; ++id) window = SDL_GetWindowFromID(id);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN, 0u);
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    EXPECT_EQ(w, 1024);
    EXPECT_EQ(h, 768);
    sdl.shutdown();
}

}  // namespace
