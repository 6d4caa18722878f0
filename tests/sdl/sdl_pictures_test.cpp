// Pictures read ahead on a worker thread: every load gets the picture it would have read itself.
#include "platform/sdl/sdl_pictures.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "support/bmp.h"

namespace {

// 3 x 2 pixels of rgb, the left column black unless `solid`.
std::string writePicture(const char* name, uint32_t rgb, bool solid = false) {
    std::string path = testing::TempDir() + name;
    writeBmp24(path, 3, 2, [&](int x, int) { return x == 0 && !solid ? 0x000000u : rgb; });
    return path;
}

uint32_t texel(const ng::DecodedPicture& p, int x, int y) {
    const SDL_Surface* s = p.surface.get();
    return reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                             y * s->pitch)[x];
}

class Prefetch : public ::testing::Test {
  protected:
    void SetUp() override { IMG_Init(IMG_INIT_PNG); }
    void TearDown() override {
        for (const std::string& p : files) std::remove(p.c_str());
        IMG_Quit();
    }
    std::vector<std::string> files;
};

TEST_F(Prefetch, EachAskServesOneLoadWithTheKeyedPicture) {
    files = {writePicture("pre-a.bmp", 0x102030), writePicture("pre-b.bmp", 0xFFFFFF, true)};
    ng::PicturePrefetch prefetch;
    prefetch.ask(files[0]);
    prefetch.ask(files[1]);
    prefetch.ask(files[0]);

    ng::DecodedPicture a1, a2, a3, b;
    ASSERT_TRUE(prefetch.take(files[0], a1));
    ASSERT_TRUE(prefetch.take(files[1], b));
    ASSERT_TRUE(prefetch.take(files[0], a2));
    EXPECT_FALSE(prefetch.take(files[0], a3)) << "asked twice, so served twice only";
    ASSERT_TRUE(a1.surface && a2.surface && b.surface);
    EXPECT_EQ(a1.w, 3);
    EXPECT_EQ(a1.h, 2);
    EXPECT_EQ(texel(a1, 0, 0), 0u) << "black is keyed out";
    EXPECT_EQ(texel(a1, 1, 1), 0xFF102030u);
    EXPECT_EQ(texel(a2, 2, 0), 0xFF102030u);
    EXPECT_EQ(texel(b, 1, 0), 0xFFFFFFFFu);
    EXPECT_FALSE(a1.opaque) << "a keyed texel is transparent";
    EXPECT_TRUE(b.opaque);
}

// For OpenGL a side that is a power of two comes with one transparent texel more; the picture's
// own texels, its size and whether it is opaque stay as read. Unpadded, the surface is the
// picture.
TEST_F(Prefetch, APowerOfTwoSideIsPaddedWithATransparentTexel) {
    using ng::Padding;
    const struct {
        int w, h;
        Padding padding;
        int surfaceW, surfaceH;
    } kCases[] = {{3, 3, Padding::PowerOfTwoSides, 3, 3}, {4, 3, Padding::PowerOfTwoSides, 5, 3},
                  {3, 8, Padding::PowerOfTwoSides, 3, 9}, {16, 1, Padding::PowerOfTwoSides, 17, 2},
                  {5, 6, Padding::PowerOfTwoSides, 5, 6}, {4, 3, Padding::None, 4, 3},
                  {16, 1, Padding::None, 16, 1}};
    for (const auto& c : kCases) {
        std::string path = testing::TempDir() + "pre-pad.bmp";
        files = {path};
        writeBmp24(path, c.w, c.h, [](int x, int y) { return 0x203040u + uint32_t(x + 16 * y); });
        ng::DecodedPicture p = ng::decodePicture(path, c.padding);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) +
                     (c.padding == Padding::None ? " unpadded" : " padded"));
        ASSERT_TRUE(p.surface);
        EXPECT_EQ(p.w, c.w);
        EXPECT_EQ(p.h, c.h);
        EXPECT_EQ(p.surface->w, c.surfaceW);
        EXPECT_EQ(p.surface->h, c.surfaceH);
        EXPECT_TRUE(p.opaque) << "the padding is no part of the picture";
        for (int y = 0; y < c.surfaceH; ++y)
            for (int x = 0; x < c.surfaceW; ++x) {
                const bool inside = x < c.w && y < c.h;
                EXPECT_EQ(texel(p, x, y), inside ? 0xFF203040u + uint32_t(x + 16 * y) : 0u)
                    << x << "," << y;
            }
    }
}

// A picture read ahead before the renderer was known is padded where its texture is made: the
// same surface as one padded as it was read, and padding it twice changes nothing.
TEST_F(Prefetch, PaddingLaterGivesThePaddedPictureOnce) {
    std::string path = testing::TempDir() + "pre-pad-later.bmp";
    files = {path};
    writeBmp24(path, 4, 3, [](int x, int y) { return 0x102030u + uint32_t(x + 16 * y); });
    const ng::DecodedPicture atOnce = ng::decodePicture(path, ng::Padding::PowerOfTwoSides);
    ng::DecodedPicture later = ng::decodePicture(path, ng::Padding::None);
    ng::padPowerOfTwoSides(later);
    ng::padPowerOfTwoSides(later);
    ASSERT_TRUE(atOnce.surface && later.surface);
    EXPECT_EQ(later.surface->w, 5);
    EXPECT_EQ(later.surface->h, 3);
    EXPECT_EQ(later.w, 4);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(texel(later, x, y), texel(atOnce, x, y)) << x << "," << y;
}

TEST_F(Prefetch, AMissingFileIsServedAsAFailedReadAndOthersKeepComing) {
    files = {testing::TempDir() + "pre-missing.png", writePicture("pre-c.bmp", 0x405060)};
    ng::PicturePrefetch prefetch;
    prefetch.ask(files[0]);
    ng::DecodedPicture missing, c;
    ASSERT_TRUE(prefetch.take(files[0], missing));
    EXPECT_FALSE(missing.surface);
    // The worker ended with its queue; a later ask starts the next one.
    prefetch.ask(files[1]);
    ASSERT_TRUE(prefetch.take(files[1], c));
    ASSERT_TRUE(c.surface);
    EXPECT_EQ(texel(c, 1, 0), 0xFF405060u);
    EXPECT_FALSE(prefetch.take("never-asked.png", c));
}

TEST_F(Prefetch, StopDropsWhatNoLoadTook) {
    files = {writePicture("pre-d.bmp", 0x708090)};
    ng::PicturePrefetch prefetch;
    prefetch.ask(files[0]);
    prefetch.ask(testing::TempDir() + "pre-missing-too.png");
    prefetch.stop();
    ng::DecodedPicture d;
    EXPECT_FALSE(prefetch.take(files[0], d));
}

}  // namespace
