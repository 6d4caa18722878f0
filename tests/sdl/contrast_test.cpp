// Every text of every skin against what it is drawn on: the contrast ratio of the text colour and
// the mean colour of the pictures under it (each picture composed over the one below, exact black
// being transparent as in the game) must be at least 4.5:1, the WCAG 2 level for normal text.
// The places are those of a 1024 x 768 screen, where the pictures cover the screen exactly.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/options.h"
#include "shell/menus.h"
#include "world/worldmap.h"

namespace {

struct Rgb {
    double r, g, b;
};

double channel(double c) {
    c /= 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

double luminance(const Rgb& c) {
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(const Rgb& a, const Rgb& b) {
    double l1 = luminance(a), l2 = luminance(b);
    if (l1 < l2) std::swap(l1, l2);
    return (l1 + 0.05) / (l2 + 0.05);
}

using Surface = std::unique_ptr<SDL_Surface, void (*)(SDL_Surface*)>;

Surface load(const std::string& path) {
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return Surface(nullptr, SDL_FreeSurface);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return Surface(rgba, SDL_FreeSurface);
}

// A layer of the screen: a picture and where its top-left corner lies on the screen.
struct Layer {
    std::string file;  // "skin:NAME" for the skin's own pictures, else a path under data/
    int x, y;
};

// A rectangle of the screen.
struct Area {
    int x, y, w, h;
};

class Screen {
  public:
    explicit Screen(std::string skin) : skin_(std::move(skin)) {}

    // The mean colour of the area with the layers composed bottom to top over black.
    Rgb meanUnder(const std::vector<Layer>& layers, const Area& a) {
        double r = 0, g = 0, b = 0;
        int n = 0;
        for (int y = a.y; y < a.y + a.h; ++y)
            for (int x = a.x; x < a.x + a.w; ++x) {
                Rgb c{0, 0, 0};
                for (const Layer& l : layers) over(c, l, x, y);
                r += c.r, g += c.g, b += c.b, ++n;
            }
        return {r / n, g / n, b / n};
    }

  private:
    SDL_Surface* picture(const std::string& file) {
        const std::string path =
            file.rfind("skin:", 0) == 0
                ? std::string(NG_SOURCE_DIR) + "/data/zem-skins/" + skin_ + "/" + file.substr(5)
                : std::string(NG_SOURCE_DIR) + "/data/" + file;
        auto it = cache_.find(path);
        if (it == cache_.end()) it = cache_.emplace(path, load(path)).first;
        EXPECT_TRUE(it->second) << path << ": " << IMG_GetError();
        return it->second.get();
    }

    void over(Rgb& c, const Layer& l, int sx, int sy) {
        SDL_Surface* s = picture(l.file);
        if (!s) return;
        const int x = sx - l.x, y = sy - l.y;
        if (x < 0 || y < 0 || x >= s->w || y >= s->h) return;
        const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + 4 * x;
        if (p[0] == 0 && p[1] == 0 && p[2] == 0) return;  // the colour key
        const double a = p[3] / 255.0;
        c = {c.r + (p[0] - c.r) * a, c.g + (p[1] - c.g) * a, c.b + (p[2] - c.b) * a};
    }

    std::string skin_;
    std::map<std::string, Surface> cache_;
};

std::vector<SkinColor> skinColours(const std::string& skin) {
    std::ifstream in(std::string(NG_SOURCE_DIR) + "/data/zem-skins/" + skin + "/colors.txt");
    std::vector<SkinColor> out;
    SkinColor c;
    while (in >> c.r >> c.g >> c.b) out.push_back(c);
    return out;
}

Rgb rgb(const SkinColor& c) {
    return {double(c.r), double(c.g), double(c.b)};
}
Rgb rgb(const MenuColour& c) {
    return {double(c.r), double(c.g), double(c.b)};
}

class Contrast : public ::testing::TestWithParam<const char*> {
  protected:
    void SetUp() override { IMG_Init(IMG_INIT_PNG); }
    void TearDown() override { IMG_Quit(); }
};

TEST_P(Contrast, EveryTextStandsOutFromWhatItIsDrawnOn) {
    const std::string skin = GetParam();
    const std::vector<SkinColor> c = skinColours(skin);
    ASSERT_EQ(c.size(), 7u) << skin;
    const SkinColor &hacked = c[0], &host = c[1], &main = c[2], &progress = c[3], &link = c[4],
                    &prompt = c[5], &text = c[6];

    // 1024 x 768: the menu's column slides 128 pixels left; the playing screen's windows
    // stand at the screen's edges.
    const Layer menuBack{"zem-graphics/mainmenu-background.png", -128, -128};
    const Layer menuWindow{"zem-graphics/mainmenu-window.png", 222, 200};
    const Layer menuBar{"zem-graphics/mainmenu-window-cursorbackground.png", 242, 229};
    const Layer back{"zem-graphics/main-background.png", -128, -128};
    const Layer map{"skin:window-worldmap.png", 0, 25};
    const Layer targetMap{"zem-stories/latihan/level-01/targetmap.bmp", 10, 55};
    const Layer panel{"skin:window-systempanel.png", 714, 25};
    const Layer console{"skin:window-console.png", 0, 398};
    const Layer messages{"skin:window-messages.png", 714, 398};
    const Layer tooltip{"skin:tooltip-host.png", 300, 100};
    const Layer tip{"skin:tooltip.png", 396, 272};
    const Layer introFrame{"skin:window-levelintro.png", 112, 134};
    const Layer resultsFrame{"skin:window-levelcompleted.png", 112, 134};

    struct Pair {
        const char* what;
        Rgb text;
        std::vector<Layer> under;
        Area area;
    };
    const Rgb fill = rgb(progressBarFill(main));
    std::vector<Pair> pairs = {
        {"menu entry", rgb(kMenuText), {menuBack, menuWindow}, {247, 225, 300, 150}},
        {"lit menu entry", rgb(kMenuLitText), {menuBack, menuWindow, menuBar}, {247, 231, 300, 16}},
        {"story line under the menu", rgb(kMenuText), {menuBack}, {247, 405, 300, 12}},
        {"menu caption", rgb(text), {menuBack}, {5, 5, 600, 12}},
        {"playing caption", rgb(text), {back}, {5, 5, 600, 12}},
        {"console text", rgb(text), {back, console}, {15, 433, 680, 320}},
        {"console prompt", rgb(prompt), {back, console}, {15, 433, 680, 320}},
        {"trace text", rgb(link), {back, map}, {15, 357, 400, 12}},
        {"host name", rgb(host), {back, map, targetMap}, {15, 60, 680, 300}},
        {"hacked host name", rgb(hacked), {back, map, targetMap}, {15, 60, 680, 300}},
        {"localhost", rgb(main), {back, map, targetMap}, {15, 60, 680, 300}},
        {"tooltip name", rgb(host), {back, map, targetMap, tooltip}, {305, 102, 250, 12}},
        {"tooltip lines", rgb(kTooltipGrey), {back, map, targetMap, tooltip}, {305, 115, 250, 60}},
        {"panel text", rgb(main), {back, panel}, {729, 60, 280, 240}},
        {"panel status", rgb(main), {back, panel}, {732, 357, 70, 12}},
        {"operation text beside the bar", rgb(progress), {back, panel}, {805, 355, 200, 19}},
        {"messages text", rgb(text), {back, messages}, {729, 433, 280, 290}},
        {"messages counter", rgb(main), {back, messages}, {914, 740, 90, 12}},
        {"tip", rgb(text), {back, map, targetMap, tip}, {406, 277, 240, 75}},
        {"console title (machine)", rgb(main), {back, console}, {591, 407, 105, 8}},
        {"intro text", rgb(text), {back, introFrame}, {382, 184, 500, 150}},
        {"results text", rgb(text), {back, resultsFrame}, {117, 374, 780, 250}},
    };
    // The overlays and the quit question stand in the middle of the screen.
    for (const char* overlay :
         {"window-quickhelp.png", "window-levelobjectives.png", "window-leveloverview.png"})
        pairs.push_back({overlay,
                         rgb(text),
                         {back, map, targetMap, {std::string("skin:") + overlay, 157, 199}},
                         {172, 234, 680, 320}});
    for (const char* box : {"window-quitlevel.png", "window-paused.png"})
        pairs.push_back({box,
                         rgb(text),
                         {back, map, {std::string("skin:") + box, 357, 304}},
                         {372, 339, 280, 110}});
    // The quit question's words: white, and dark grey on the lit choice's bar.
    const Layer quitBox{"skin:window-quitlevel.png", 357, 304};
    pairs.push_back({"quit choice", {255, 255, 255}, {back, map, quitBox}, {382, 384, 100, 20}});
    pairs.push_back({"lit quit choice",
                     {32, 32, 32},
                     {back, map, quitBox, {"skin:cursorbackground.png", 377, 389}},
                     {382, 391, 100, 16}});

    Screen screen(skin);
    for (const Pair& p : pairs) {
        const Rgb bg = screen.meanUnder(p.under, p.area);
        EXPECT_GE(contrast(p.text, bg), 4.5)
            << skin << ": " << p.what << " (" << p.text.r << "," << p.text.g << "," << p.text.b
            << ") on (" << std::lround(bg.r) << "," << std::lround(bg.g) << "," << std::lround(bg.b)
            << ")";
    }
    // The operation's text over the filled part of its bar.
    EXPECT_GE(contrast(rgb(progress), fill), 4.5) << skin << ": operation text on its bar";
}

INSTANTIATE_TEST_SUITE_P(Skins, Contrast, ::testing::Values("terminal", "neon", "amber"));

// The formula itself, on the pairs everyone knows.
TEST(ContrastRatio, FollowsTheWcagFormula) {
    EXPECT_NEAR(contrast({0, 0, 0}, {255, 255, 255}), 21.0, 1e-9);
    EXPECT_NEAR(contrast({255, 255, 255}, {255, 255, 255}), 1.0, 1e-9);
    EXPECT_NEAR(contrast({118, 118, 118}, {255, 255, 255}), 4.54, 0.01);
}

}  // namespace
