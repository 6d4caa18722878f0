// Content names its files with '\' as often as with '/'. This fixture lays out a picture, a bitmap
// font picture and a TrueType file in a folder of the test's temporary directory and checks that
// the game's loaders open each of them by a backslash path on whichever backend is installed.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "render/font.h"
#include "render/image.h"
#include "support/bmp.h"

namespace backslash_assets {

// The folder, spelled with '/' up to the temporary directory and with '\' below it.
inline std::string folder() {
    const std::string base = testing::TempDir() + "backslash-assets";
    std::filesystem::create_directories(base + "/sub");
    writeBmp24(base + "/sub/pic.bmp", 3, 2, [](int x, int) { return x ? 0xFFFFFFu : 0x000000u; });
    writeBmp24(base + "/sub/font.bmp", 256, 256,
               [](int x, int y) { return (x ^ y) & 1 ? 0xFFFFFFu : 0u; });
    std::filesystem::copy_file("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                               base + "/sub/face.ttf",
                               std::filesystem::copy_options::overwrite_existing);
    return base + "\\sub\\";
}

// Opens all three by backslash paths, and a font file that is not there, which must fail.
inline void expectAllOpen() {
    const std::string dir = folder();

    zemImage picture;
    picture.LoadFromFile((dir + "pic.bmp").c_str(), 3, 2, 0);
    EXPECT_NE(picture.texture, 0) << dir << "pic.bmp";
    EXPECT_EQ(picture.texWidth, 3);
    EXPECT_EQ(picture.texHeight, 2);
    picture.ReleaseTexture();

    zemBitmapFont font;
    EXPECT_TRUE(font.LoadFromFile((dir + "font.bmp").c_str())) << dir << "font.bmp";
    EXPECT_EQ(font.texWidth, 256);
    font.Release();

    RenderFont face;
    face.Create((dir + "face.ttf").c_str(), 20, false);
    EXPECT_NE(face.handle, 0) << dir << "face.ttf";
    face.Release();

    RenderFont missing;
    missing.Create((dir + "no-such-face.ttf").c_str(), 20, false);
    EXPECT_EQ(missing.handle, 0);
}

}  // namespace backslash_assets
