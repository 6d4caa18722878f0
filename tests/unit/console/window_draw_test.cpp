/*
 * Checks what a console window draws into a recorded frame: its text rows, its background picture,
 * and the text and lines placed at offsets inside it. The fixture swaps the global text colour for
 * a known one and restores it afterwards. Its helpers build a window with a title bar at a fixed
 * place and keep only the Text items of a frame of drawText. Shown reduces those items to (y,
 * text) pairs, with equality and gtest printing, so that a whole list of rows is compared in one
 * check.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "config/options.h"
#include "console/window.h"
#include "state/engine_state.h"
#include "unit/render/render_fixture.h"

namespace {

class WindowDrawTest : public RenderTest {
  protected:
    // Saving colorText before overriding it lets TearDown put back the colour other tests expect;
    // 40, 210, 90 gives the 0xFF28D25A the tests check, with full alpha.
    void SetUp() override {
        RenderTest::SetUp();
        saved = colorText;
        colorText = {40, 210, 90};
    }
    void TearDown() override {
        // Restores the colour before the base teardown, in the reverse order of SetUp.
        colorText = saved;
        RenderTest::TearDown();
    }
    // A console-sized window at (100, 50) with a title bar: text from (115, 85), 24 visible rows.
    std::unique_ptr<zemGameWindow> window(const char* picture = nullptr) {
        auto w = std::make_unique<zemGameWindow>();
        w->create(100, 50, 710, 370, picture, true);
        return w;
    }
    std::vector<DrawItem> texts(zemGameWindow& w) {
        return only(frame([&] { w.drawText(); }), DrawItem::Text);
    }
    // Holds the global colour as it was before SetUp.
    SkinColor saved;
};

struct Shown {
    int y;
    std::string text;
};

// Drops x and colour so that row lists compare on position and text alone.
std::vector<Shown> shown(const std::vector<DrawItem>& items) {
    std::vector<Shown> out;
    for (const DrawItem& d : items) out.push_back({d.y, d.text});
    return out;
}

bool operator==(const Shown& a, const Shown& b) {
    return a.y == b.y && a.text == b.text;
}

// Lets gtest print a mismatched row as its y and quoted text.
void PrintTo(const Shown& s, std::ostream* os) {
    *os << s.y << " \"" << s.text << "\"";
}

TEST_F(WindowDrawTest, RowsAreDrawn14PixelsApartAndEmptyRowsKeepTheirPlace) {
    auto w = window();
    w->print("satu\n\ntiga");
    const auto items = texts(*w);
    // The empty middle row produces no Text item, but the third row still sits two rows down, at
    // 85 + 2 × 14.
    EXPECT_EQ(shown(items), (std::vector<Shown>{{85, "satu"}, {85 + 28, "tiga"}}));
    for (const DrawItem& d : items) {
        EXPECT_EQ(d.x, 115);
        EXPECT_EQ(d.argb, 0xFF28D25Au);
    }
}

TEST_F(WindowDrawTest, TheViewFollowsTheNewestRowsAndTheScroll) {
    struct Case {
        int lines, backs;
        int firstShown, lastShown;  // printed line numbers, top and bottom of the view
    } cases[] = {
        {100, 0, 78, 100},  // 23 rows of a 24-row window
        {100, 2, 68, 90},
        {10, 1, 1, 10},  // fewer rows than the window: from the top, however far one scrolls
        {5000, 0, 4978, 5000},
    };
    for (const Case& c : cases) {
        auto w = window();
        // Each print begins with a line break, so row 0 stays empty and line i lands on row i;
        // with 100 lines and no scrolling, the 23 rows shown end at 100, giving 78..100, and two
        // scrolls move them to 68..90.
        for (int i = 1; i <= c.lines; ++i) w->print("\nbaris %d", i);
        for (int i = 0; i < c.backs; ++i) w->scrollBackward();
        const auto items = texts(*w);
        // Every shown row holds text, so the item count equals the number of rows in view.
        ASSERT_EQ(int(items.size()), c.lastShown - c.firstShown + 1) << c.lines;
        const int topRow = c.lines < 23 ? 1 : 0;  // with few rows the empty row 0 is on top
        EXPECT_EQ(items.front().text, "baris " + std::to_string(c.firstShown)) << c.lines;
        EXPECT_EQ(items.front().y, 85 + 14 * topRow) << c.lines;
        EXPECT_EQ(items.back().text, "baris " + std::to_string(c.lastShown)) << c.lines;
        EXPECT_EQ(items.back().y, 85 + 14 * (topRow + c.lastShown - c.firstShown)) << c.lines;
    }
}

TEST_F(WindowDrawTest, AColourCodeRowIsDrawnInItsColourWithoutTheCode) {
    auto w = window();
    w->print("/color 255 0 0 bahaya\nbiasa");
    const auto& items = frame([&] { w->drawText(); });
    const auto words = only(items, DrawItem::Text);
    ASSERT_EQ(words.size(), 2u);
    EXPECT_EQ(words[0].text, "bahaya");
    // The code's 255 0 0 becomes 0xFFFF0000, and the code itself is stripped from the drawn text.
    EXPECT_EQ(words[0].argb, 0xFFFF0000u);
    EXPECT_EQ(words[0].x, 115);
    // The second row has no code, so it falls back to the fixture's colour.
    EXPECT_EQ(words[1].argb, 0xFF28D25Au);
    // The glyphs sit at the text area's left edge: the code takes no room.
    const auto glyphs = only(items, DrawItem::Glyph);
    ASSERT_FALSE(glyphs.empty());
    EXPECT_EQ(glyphs.front().v[0].x, 111.0f);
}

TEST_F(WindowDrawTest, NoTextWhileTheOpeningAnimationRuns) {
    const std::string picture = bmpOfSize("window-help.bmp", 710, 370);
    auto w = window(picture.c_str());
    w->print("bantuan");
    w->attachModifier(new CAnimationModifier_ScaleIn);
    // The modifier is sized to the window, reversed and started before the first frame is drawn.
    w->modifier->reset(710, 370);
    w->modifier->reverse();
    w->modifier->start();
    // At 0.1 s a frame, an opening of a third of a second covers three or four frames, hence the
    // bounds of 3 and 4 below.
    frameSeconds = 0.1f;  // the opening takes a third of a second
    int framesWithoutText = 0;
    for (int i = 0; i < 10; ++i) {
        const auto& items = frame([&] {
            w->drawBackground();
            w->drawText();
        });
        ASSERT_EQ(only(items, DrawItem::Quad).size(), 1u) << "the background is always drawn";
        if (only(items, DrawItem::Text).empty()) ++framesWithoutText;
    }
    // After ten frames (one second) the modifier has finished.
    EXPECT_EQ(w->modifier->active, 0);
    EXPECT_GE(framesWithoutText, 3);
    EXPECT_LE(framesWithoutText, 4);
    EXPECT_EQ(shown(texts(*w)), (std::vector<Shown>{{85, "bantuan"}}));
}

TEST_F(WindowDrawTest, BackgroundFillsTheWindowAndAMissingPictureLeavesTheText) {
    // The picture is 1024×512, yet the quad checked below still covers the window's 710×370 at
    // (100, 50).
    const std::string picture = bmpOfSize("window-console.bmp", 1024, 512);
    auto w = window(picture.c_str());
    EXPECT_EQ(w->hasBackground, 1);
    auto quads = only(frame([&] { w->drawBackground(); }), DrawItem::Quad);
    ASSERT_EQ(quads.size(), 1u);
    EXPECT_EQ(quads[0].left(), 100);
    EXPECT_EQ(quads[0].top(), 50);
    EXPECT_EQ(quads[0].width(), 710);
    EXPECT_EQ(quads[0].height(), 370);

    // A path that does not exist gives no background quad, yet the text is still drawn at the
    // first row.
    auto missing = window((::testing::TempDir() + "no-such-picture.png").c_str());
    missing->print("tetap");
    const auto& items = frame([&] {
        missing->drawBackground();
        missing->drawText();
    });
    EXPECT_TRUE(only(items, DrawItem::Quad).empty());
    EXPECT_EQ(shown(only(items, DrawItem::Text)), (std::vector<Shown>{{85, "tetap"}}));

    // Made again without a picture, the window drops the old one.
    w->create(100, 50, 710, 370, nullptr, true);
    EXPECT_TRUE(only(frame([&] { w->drawBackground(); }), DrawItem::Quad).empty());
}

TEST_F(WindowDrawTest, TextsAndLinesAtWindowOffsets) {
    zemGameWindow panel;
    panel.create(300, 200, 400, 120, nullptr, false);
    panel.print("buffer");
    const auto& items = frame([&] {
        // The text is placed at panel origin plus offset, (300 + 10, 200 + 20); 1, 2, 3 becomes
        // 0xFF010203; "%%" prints as "%", and the "%d" passed as an argument stays literal.
        panel.drawTextAt(10, 20, 1, 2, 3, "Progress: %d%% (%s)", 50, "%d");
        // Both ends are shifted by the panel origin, (5, 6) to (305, 206) and (105, 6) to (405,
        // 206); 200, 100, 0 becomes 0xFFC86400.
        panel.drawLineAt(5, 6, 105, 6, 200, 100, 0);
    });
    const auto words = only(items, DrawItem::Text);
    ASSERT_EQ(words.size(), 1u);  // the buffer is not drawn by these
    EXPECT_EQ(words[0].text, "Progress: 50% (%d)");
    EXPECT_EQ(words[0].x, 310);
    EXPECT_EQ(words[0].y, 220);
    EXPECT_EQ(words[0].argb, 0xFF010203u);
    const auto lines = only(items, DrawItem::Line);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].v[0].x, 305.0f);
    EXPECT_EQ(lines[0].v[0].y, 206.0f);
    EXPECT_EQ(lines[0].v[1].x, 405.0f);
    EXPECT_EQ(lines[0].v[1].y, 206.0f);
    EXPECT_EQ(lines[0].argb, 0xFFC86400u);
}

}  // namespace
