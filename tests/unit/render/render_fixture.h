// A fresh renderer on the headless platform for every test, and small helpers to read what a frame
// drew.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "render/font.h"
#include "render/renderer.h"
#include "state/engine_state.h"

using ng::headless::DrawItem;

class RenderTest : public ::testing::Test {
  protected:
    void SetUp() override {
        resetEngineState();
        hp.install();
        hp.gfx->desktopW = desktopW;
        hp.gfx->desktopH = desktopH;
        ASSERT_EQ(render_Init(), 0);
        // The tests run outside the game's folder; the font comes from the source tree.
        ASSERT_TRUE(bitmapFont.LoadFromFile(NG_SOURCE_DIR "/data/zem-graphics/qofont-1.bmp"));
    }
    void TearDown() override { render_Close(); }

  public:
    // Draws one frame and returns its items.
    const std::vector<DrawItem>& frame(const std::function<void()>& draw) {
        render_BeginFrame(1);
        draw();
        render_EndFrame();
        return hp.gfx->lastFrame;
    }

    static std::vector<DrawItem> only(const std::vector<DrawItem>& items, DrawItem::Kind kind) {
        std::vector<DrawItem> out;
        for (const DrawItem& d : items)
            if (d.kind == kind) out.push_back(d);
        return out;
    }

    // Writes a BMP header of the given size (the headless backend reads only the size) into the
    // test's temporary folder and returns its path.
    static std::string bmpOfSize(const char* name, int w, int h) {
        std::string path = ::testing::TempDir() + name;
        unsigned char b[54] = {'B', 'M'};
        b[10] = 54;
        b[14] = 40;
        for (int i = 0; i < 4; ++i) {
            b[18 + i] = static_cast<unsigned char>(w >> (8 * i));
            b[22 + i] = static_cast<unsigned char>(h >> (8 * i));
        }
        b[26] = 1;
        b[28] = 24;
        FILE* f = std::fopen(path.c_str(), "wb");
        if (f) {
            std::fwrite(b, 1, sizeof b, f);
            std::fclose(f);
        }
        return path;
    }

  protected:
    int desktopW = 1280, desktopH = 1024;
    ng::headless::HeadlessPlatform hp;
};
