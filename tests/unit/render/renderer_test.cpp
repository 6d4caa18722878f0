/*
 * Tests the renderer's module functions against the headless platform. The cases cover how
 * render_Init chooses the screen from the desktop and what it logs, and failure when the display
 * cannot open. They also cover bitmap text layout with leading colour codes, formatted text,
 * TrueType labels and shadowed titles placed by measured extent, fills and outlines. The rest
 * check the order of recorded items, recovery from a device reset and the text dumps. The init
 * tests build their own platform after resetEngineState, and the others use the RenderTest fixture
 * on a 1280 x 1024 desktop.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "config/log.h"
#include "render/font.h"
#include "render/lines.h"
#include "render_fixture.h"

namespace {

struct SizeCase {
    int desktopW, desktopH;
    int result, screenW, screenH;
    const char* log;  // what render_Init logs up to the display's opening
};

// In these cases a desktop wider than 1280 is replaced by 1280 x 768 with a logged switch, and 800
// x 768 is raised to 1024 x 768. The four common sizes are kept. The two lower than 768 fail with
// -1, one message box and a quit request.
TEST(RenderInit, ChoosesTheScreenFromTheDesktop) {
    const char* head = "\nModule::render_Init()...\nEnumerating display modes...";
    const SizeCase cases[] = {
        // used as it is
        {1024, 768, 0, 1024, 768,
         "\nFound suitable display resolution : 1024x768"
         "\nmoduleRender::render_Init() - DX display is : 1024x768"
         "\nModule::render_SetState()"},
        {1152, 864, 0, 1152, 864,
         "\nFound suitable display resolution : 1152x864"
         "\nmoduleRender::render_Init() - DX display is : 1152x864\nModule::render_SetState()"},
        {1280, 800, 0, 1280, 800, "\nFound suitable display resolution : 1280x800"},
        {1280, 1024, 0, 1280, 1024, "\nFound suitable display resolution : 1280x1024"},
        // wider than the layout: the wide size, scaled, and the switching line after the desktop's
        {1920, 1080, 0, 1280, 768,
         "\nFound suitable display resolution : 1280x768"
         "\nmoduleRender::render_Init() - DX display is : 1920x1080"
         "\n[ERROR]moduleRender::render_Init() - Unsupported resolution. Switching to : 1280x768"
         "\nModule::render_SetState()"},
        {1600, 900, 0, 1280, 768,
         "\nFound suitable display resolution : 1280x768"
         "\nmoduleRender::render_Init() - DX display is : 1600x900"
         "\n[ERROR]moduleRender::render_Init() - Unsupported resolution. Switching to : 1280x768"},
        // narrow but high enough: the small layout, scaled
        {800, 768, 0, 1024, 768,
         "\nFound suitable display resolution : 1024x768"
         "\nmoduleRender::render_Init() - DX display is : 800x768\nModule::render_SetState()"},
        // too low: warning box
        {1280, 720, -1, 0, 0,
         "\nERROR : Unable to find a suitable display resolution"
         "\nmoduleRender::render_Init() - DX display is : 1280x720"},
        {800, 600, -1, 0, 0, "\nERROR : Unable to find a suitable display resolution"},
    };
    const std::string logPath = testing::TempDir() + "render-init.log";
    for (const SizeCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.desktopW << "x" << c.desktopH);
        // Clears globals such as quitRequested so each case is judged alone.
        resetEngineState();
        ng::headless::HeadlessPlatform hp;
        hp.install();
        hp.gfx->desktopW = c.desktopW;
        hp.gfx->desktopH = c.desktopH;
        logOpen(logPath.c_str());
        EXPECT_EQ(render_Init(), c.result);
        logClose();
        std::ifstream in(logPath);
        std::stringstream log;
        log << in.rdbuf();
        // The case's lines must follow the common head directly, in one piece.
        EXPECT_NE(log.str().find(std::string(head) + c.log), std::string::npos) << log.str();
        // The switching line only where the desktop is too wide.
        EXPECT_EQ(log.str().find("Switching to") != std::string::npos, c.desktopW > 1280);
        if (c.result == 0) {
            EXPECT_EQ(screenWidth, c.screenW);
            EXPECT_EQ(screenHeight, c.screenH);
            EXPECT_EQ(hp.gfx->screenW, c.screenW);
            EXPECT_EQ(hp.gfx->screenH, c.screenH);
            EXPECT_TRUE(hp.dialogs.boxes.empty());
            EXPECT_EQ(quitRequested, 0);
        } else {
            // On failure the display never opens and exactly one box is shown.
            EXPECT_FALSE(hp.gfx->open);
            ASSERT_EQ(hp.dialogs.boxes.size(), 1u);
            EXPECT_EQ(hp.dialogs.boxes[0].title, "Grey Lattice");
            EXPECT_EQ(hp.dialogs.boxes[0].text,
                      "Peringatan!\nResolusi layar Anda minimal 1024x768.\nMohon atur tampilan "
                      "layar Anda terlebih dahulu.");
            EXPECT_FALSE(hp.dialogs.boxes[0].warning);  // an information box
            EXPECT_EQ(quitRequested, 1);
        }
        render_Close();
    }
}

// A display that refuses to open also returns -1, but unlike a low screen it sets no quit request.
TEST(RenderInit, FailsWhenTheDisplayCannotOpen) {
    resetEngineState();
    ng::headless::HeadlessPlatform hp;
    hp.install();
    hp.gfx->failOpen = true;
    EXPECT_EQ(render_Init(), -1);
    EXPECT_FALSE(render_IsOpen());
    EXPECT_EQ(quitRequested, 0);  // only the low-screen case asks to quit
}

// ------------------------------------------------------------------ bitmap text

struct GlyphCase {
    const char* text;
    int r, g, b;                    // caller's colour
    std::vector<int> cellX;         // expected glyph cells (x) for text drawn at (100, 50)
    std::vector<unsigned char> ch;  // their characters
    uint32_t colour;                // expected colour of every glyph
    const char* noted;              // the text the draw list names ("" = nothing drawn)
};

// Glyphs are 16 x 16 cells starting 4 pixels left of x and 7 apart, so at x = 100 they sit at 96,
// 103 and 110; a blank moves the pen without drawing a glyph. Each glyph's texture cell is column
// code % 16 and row code / 16 of a 16 x 16 grid. A /color code counts only at column 0 and ends at
// its fourth blank. Its numbers keep only their low 8 bits (300 becomes 44, -1 becomes 255), and
// the recorded text item leaves the code out.
TEST_F(RenderTest, BitmapTextPlacesGlyphsAndHonoursLeadingColourCodes) {
    const GlyphCase cases[] = {
        {"abc", 1, 2, 3, {96, 103, 110}, {'a', 'b', 'c'}, ng::rgb(1, 2, 3), "abc"},
        {"a b", 1, 2, 3, {96, 110}, {'a', 'b'}, ng::rgb(1, 2, 3), "a b"},  // blank still advances
        {"/color 0 255 0 OK", 9, 9, 9, {96, 103}, {'O', 'K'}, ng::rgb(0, 255, 0), "OK"},
        {"/color 300 -1 7 X", 9, 9, 9, {96}, {'X'}, ng::rgb(300 & 255, -1 & 255, 7), "X"},
        // The fourth blank is counted, not the fourth word: a double blank shifts the text.
        {"/color 1 2 3  X", 9, 9, 9, {103}, {'X'}, ng::rgb(1, 2, 3), " X"},
        // Fewer than four blanks: nothing at all.
        {"/color 0 255 0", 9, 9, 9, {}, {}, 0, ""},
        {"/color 0 255 0 ", 9, 9, 9, {}, {}, 0, ""},
        // A code that is not at column 0 is ordinary text in the caller's colour.
        {" /color 1 2 3 x",
         5,
         6,
         7,
         {103, 110, 117},
         {'/', 'c', 'o'},
         ng::rgb(5, 6, 7),
         " /color 1 2 3 x"},
        {"x /color 1 2 3 y", 5, 6, 7, {96, 110}, {'x', '/'}, ng::rgb(5, 6, 7), "x /color 1 2 3 y"},
    };
    for (const GlyphCase& c : cases) {
        SCOPED_TRACE(c.text);
        auto items = frame([&] { render_DrawText(100, 50, c.text, c.r, c.g, c.b); });
        auto glyphs = only(items, DrawItem::Glyph);
        auto texts = only(items, DrawItem::Text);
        // An empty note means no item of either kind was recorded.
        if (!*c.noted) {
            EXPECT_TRUE(glyphs.empty());
            EXPECT_TRUE(texts.empty());
            continue;
        }
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].text, c.noted);
        EXPECT_EQ(texts[0].argb, c.colour);
        // At least, because the cases list only the first glyphs of longer texts.
        ASSERT_GE(glyphs.size(), c.cellX.size());
        for (size_t i = 0; i < c.cellX.size(); ++i) {
            const DrawItem& g = glyphs[i];
            EXPECT_EQ(g.left(), c.cellX[i]) << i;
            EXPECT_EQ(g.top(), 50);
            EXPECT_EQ(g.width(), 16);
            EXPECT_EQ(g.height(), 16);
            EXPECT_FLOAT_EQ(g.v[0].u, (c.ch[i] % 16) / 16.0f);
            EXPECT_FLOAT_EQ(g.v[0].v, (c.ch[i] / 16) / 16.0f);
            EXPECT_FLOAT_EQ(g.v[3].u, (c.ch[i] % 16 + 1) / 16.0f);
            EXPECT_FLOAT_EQ(g.v[3].v, (c.ch[i] / 16 + 1) / 16.0f);
            for (const ng::Vertex& v : g.v) EXPECT_EQ(v.argb, c.colour);
        }
    }
}

TEST_F(RenderTest, FormattedTextIsCutAtTheBufferAndNotInterpreted) {
    // The formatted text is cut to 1023 characters, so the '|7' after the long word is lost. The
    // result is drawn as it is, so a '%d' inside an argument stays literal.
    std::string longWord(1500, 'w');
    auto items = frame([&] { render_DrawTextF(0, 0, 1, 1, 1, "%s|%d", longWord.c_str(), 7); });
    auto texts = only(items, DrawItem::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].text, std::string(1023, 'w'));

    items = frame([&] { render_DrawTextF(0, 0, 1, 1, 1, "%s", "100%d"); });
    EXPECT_EQ(only(items, DrawItem::Text)[0].text, "100%d");
}

// ------------------------------------------------------------------ TrueType text

TEST_F(RenderTest, LabelsCentreOnTheirMeasuredExtent) {
    // The headless face measures 9 x 18 pixels per character for the 18-pixel label font.
    struct Case {
        const char* text;
        int centre, x, y;
    } cases[] = {
        {"abc", 1, 200 - 27 / 2, 100 - 9}, {"abc", 0, 200, 100}, {"abcd", 1, 200 - 18, 91}};
    // With 9 pixels per character, centring 'abc' subtracts 27 / 2 = 13 (integer) across and 18 /
    // 2 = 9 down, giving (187, 91); 'abcd' subtracts 36 / 2 = 18.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        auto texts = only(frame([&] { render_DrawLabel(200, 100, c.text, 10, 20, 30, c.centre); }),
                          DrawItem::Text);
        ASSERT_EQ(texts.size(), 1u);
        EXPECT_EQ(texts[0].x, c.x);
        EXPECT_EQ(texts[0].y, c.y);
        EXPECT_EQ(texts[0].argb, ng::rgb(10, 20, 30));
        EXPECT_EQ(texts[0].font, labelFont.handle);
    }
}

TEST_F(RenderTest, TitleShadowIsFourGreyCopiesBeforeTheText) {
    // Title font: 25 pixels high, 12 wide per character in the headless model; "Hi" is 24 x 25.
    for (int centre : {0, 1}) {
        SCOPED_TRACE(centre);
        auto texts = only(frame([&] { render_DrawTitle(300, 200, "Hi", 255, 0, 0, 1, centre); }),
                          DrawItem::Text);
        ASSERT_EQ(texts.size(), 5u);
        int cx = centre ? 12 : 0, cy = centre ? 12 : 0;
        const int offsets[4][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(texts[i].x, 300 + offsets[i][0] - cx) << i;
            EXPECT_EQ(texts[i].y, 200 + offsets[i][1] - cy) << i;
            EXPECT_EQ(texts[i].argb, 0xFF5C5C5Cu);
            EXPECT_EQ(texts[i].font, titleFont.handle);
        }
        EXPECT_EQ(texts[4].x, 300 - cx);
        EXPECT_EQ(texts[4].y, 200 - cy);
        EXPECT_EQ(texts[4].argb, ng::rgb(255, 0, 0));
    }
    // With the shadow flag 0, only the text itself is recorded.
    auto plain = only(frame([&] { render_DrawTitle(1, 2, "Hi", 1, 2, 3, 0, 0); }), DrawItem::Text);
    EXPECT_EQ(plain.size(), 1u);
}

// ------------------------------------------------------------------ lines and fills

TEST_F(RenderTest, DimmingFillMultipliesTheWholeScreen) {
    // Mode 1 records a multiplying fill and 0 an opaque one; the full screen here is the fixture's
    // 1280 x 1024.
    auto items = frame([&] {
        render_FillRect(0, 0, screenWidth, screenHeight, 64, 64, 64, 1);
        render_FillRect(5, 6, 7, 8, 1, 2, 3, 0);
    });
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[0].kind, DrawItem::Fill);
    EXPECT_EQ(items[0].mode, ng::FillMode::Multiply);
    EXPECT_EQ(items[0].argb, ng::rgb(64, 64, 64));
    EXPECT_EQ(items[0].w, 1280);
    EXPECT_EQ(items[0].h, 1024);
    EXPECT_EQ(items[1].mode, ng::FillMode::Opaque);
    EXPECT_EQ(items[1].x, 5);
    EXPECT_EQ(items[1].h, 8);
}

TEST_F(RenderTest, RectangleOutlineIsFourLinesInOrder) {
    // The outline goes top, right, bottom, left from the top-left corner, and a size of 0 still
    // yields four lines, all of zero length.
    for (int size : {0, 10}) {
        auto lines =
            only(frame([&] { render_DrawRect(20, 30, size, size, 7, 8, 9); }), DrawItem::Line);
        ASSERT_EQ(lines.size(), 4u);
        const float s = float(size);
        const float expected[4][4] = {{20, 30, 20 + s, 30},
                                      {20 + s, 30, 20 + s, 30 + s},
                                      {20 + s, 30 + s, 20, 30 + s},
                                      {20, 30 + s, 20, 30}};
        for (int i = 0; i < 4; ++i) {
            EXPECT_EQ(lines[i].v[0].x, expected[i][0]);
            EXPECT_EQ(lines[i].v[0].y, expected[i][1]);
            EXPECT_EQ(lines[i].v[1].x, expected[i][2]);
            EXPECT_EQ(lines[i].v[1].y, expected[i][3]);
            EXPECT_EQ(lines[i].argb, ng::rgb(7, 8, 9));
        }
    }
}

TEST_F(RenderTest, DrawCallsKeepTheirOrder) {
    auto items = frame([&] {
        render_FillRect(0, 0, 10, 10, 1, 1, 1, 0);
        render_DrawText(0, 0, "ab", 1, 1, 1);
        render_DrawLine(0, 0, 1, 1, 1, 1, 1);
        render_DrawLabel(0, 0, "x", 1, 1, 1, 0);
    });
    std::vector<DrawItem::Kind> kinds;
    for (const DrawItem& d : items) kinds.push_back(d.kind);
    // A bitmap text records its Text item before its glyphs, and items keep the order of the
    // calls.
    EXPECT_EQ(kinds,
              (std::vector<DrawItem::Kind>{DrawItem::Fill, DrawItem::Text, DrawItem::Glyph,
                                           DrawItem::Glyph, DrawItem::Line, DrawItem::Text}));
}

// ------------------------------------------------------------------ device reset

TEST_F(RenderTest, DeviceResetMakesTheFontsAnewAndLogsTheSteps) {
    // Setting deviceReset makes the next frame end as a lost device. The fonts are made again with
    // new handles, and later labels use them.
    std::string logPath = testing::TempDir() + "render-reset.log";
    ASSERT_TRUE(logOpen(logPath.c_str()));
    int oldLabel = labelFont.handle;
    hp.gfx->deviceReset = true;
    frame([] {});
    logClose();
    EXPECT_NE(labelFont.handle, 0);
    EXPECT_NE(labelFont.handle, oldLabel);
    auto texts = only(frame([] { render_DrawLabel(1, 1, "ok", 1, 1, 1, 0); }), DrawItem::Text);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].font, labelFont.handle);

    std::ifstream in(logPath);
    std::stringstream ss;
    ss << in.rdbuf();
    std::string log = ss.str();
    size_t lost = log.find("\nrender_EndFrame() - device lost.");
    size_t restoring = log.find("\nrender_EndFrame() - restoring state.");
    // Searched from the restoring line, so this SetState must come after it.
    size_t state = log.find("\nModule::render_SetState()...", restoring);
    size_t done = log.find("\nrender_EndFrame() - done.");
    ASSERT_NE(lost, std::string::npos);
    EXPECT_LT(lost, restoring);
    EXPECT_LT(restoring, state);
    EXPECT_LT(state, done);
    EXPECT_NE(done, std::string::npos);
    std::remove(logPath.c_str());
}

// ------------------------------------------------------------------ dumps for the runner

TEST_F(RenderTest, DumpsListTextsAndPictures) {
    // The screen dump gives x, y, red, green, blue and text for each text item, with the colour
    // code already applied. The image dump gives position, requested size, alpha 255 and the file
    // path.
    std::string path = bmpOfSize("dump-pic.bmp", 64, 32);
    zemImage img;
    img.LoadFromFile(path.c_str(), 40, 20, 0);
    frame([&] {
        img.Draw(10, 12);
        render_DrawText(3, 4, "/color 9 8 7 hi", 0, 0, 0);
        render_DrawLabel(5, 6, "menu", 1, 2, 3, 0);
    });
    EXPECT_EQ(hp.gfx->dumpScreen(), "3 4 9 8 7 hi\n5 6 1 2 3 menu\n");
    EXPECT_EQ(hp.gfx->dumpImages(), "10 12 40 20 255 " + path + "\n");
    std::remove(path.c_str());
}

}  // namespace
