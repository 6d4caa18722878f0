// The world map on the headless backend: what each drawing call leaves in the draw list.
#include "world/worldmap.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string>
#include <tuple>
#include <vector>

#include "config/options.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "render/renderer.h"
#include "state/engine_state.h"
#include "support/fresh_world.h"
#include "world/level.h"

namespace {

using ng::headless::DrawItem;

uint32_t argb(const SkinColor& c) {
    return 0xFF000000u | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | uint32_t(c.b);
}

// A line as drawn: end points and colour.
using Seg = std::tuple<int, int, int, int, uint32_t>;

struct WorldMap : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    const MapOrigin O{105, 25};

    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
        colorMain = {10, 20, 30};
        colorHost = {40, 50, 60};
        colorHostHacked = {70, 80, 90};
        colorLink = {100, 110, 120};
        gLevel.mLayoutX = 100;
        gLevel.mLocalX = 10;
        gLevel.mLocalY = 30;
        addHost("alpha", 110, 60, true);    // locked
        addHost("beta", 300, 200, true);    // hacked
        addHost("gamma", 500, 100, false);  // unknown
        hack(gLevel.mHosts[1]);
        hp.gfx->current.clear();
    }
    static void addHost(const char* name, int x, int y, bool known) {
        qoHost h;
        h.mName = name;
        h.mMapX = x, h.mMapY = y;
        h.mKnown = known ? 1 : 0;
        h.mServices.push_back({80, "http", 1, "pw"});
        gLevel.mHosts.push_back(h);
    }
    static void hack(qoHost& h) {
        for (HostService& s : h.mServices) s.locked = 0;
        h.mKeyBits = 0;
    }
    std::vector<Seg> takeLines() {
        std::vector<Seg> out;
        for (const DrawItem& d : hp.gfx->current)
            if (d.kind == DrawItem::Line)
                out.emplace_back(int(d.v[0].x), int(d.v[0].y), int(d.v[1].x), int(d.v[1].y),
                                 d.argb);
        hp.gfx->current.clear();
        return out;
    }
    std::vector<const DrawItem*> texts() const {
        std::vector<const DrawItem*> out;
        for (const DrawItem& d : hp.gfx->current)
            if (d.kind == DrawItem::Text) out.push_back(&d);
        return out;
    }
    static std::vector<Seg> rect(int x, int y, int w, int h, const SkinColor& c) {
        const uint32_t k = argb(c);
        return {Seg{x, y, x + w, y, k}, Seg{x + w, y, x + w, y + h, k},
                Seg{x + w, y + h, x, y + h, k}, Seg{x, y + h, x, y, k}};
    }
};

TEST_F(WorldMap, KnownHostsAreOpenCrossesWithNamesColouredByHackedLocalhostIsBoxed) {
    drawHosts(O);
    const auto t = texts();
    ASSERT_EQ(t.size(), 3u);  // alpha, beta, localhost: the unknown host is not drawn
    EXPECT_EQ(t[0]->text, "alpha");
    EXPECT_EQ(std::make_tuple(t[0]->x, t[0]->y, t[0]->argb),
              std::make_tuple(105 + 110 + 5, 25 + 60 + 2, argb(colorHost)));
    EXPECT_EQ(t[1]->text, "beta");
    EXPECT_EQ(t[1]->argb, argb(colorHostHacked));
    EXPECT_EQ(t[2]->text, "localhost");
    EXPECT_EQ(std::make_tuple(t[2]->x, t[2]->y, t[2]->argb),
              std::make_tuple(115 + 8, 55 - 5, argb(colorMain)));
    const uint32_t m = argb(colorMain);
    const int ax = 215, ay = 85, lx = 115, ly = 55;
    std::vector<Seg> want = {
        {ax - 5, ay, ax - 2, ay, m},     {ax + 2, ay, ax + 5, ay, m},
        {ax, ay - 5, ax, ay - 2, m},     {ax, ay + 5, ax, ay + 2, m},
        {405 - 5, 225, 405 - 2, 225, m}, {405 + 2, 225, 405 + 5, 225, m},
        {405, 225 - 5, 405, 225 - 2, m}, {405, 225 + 5, 405, 225 + 2, m},
    };
    for (const Seg& s : rect(lx - 5, ly - 5, 10, 10, colorMain)) want.push_back(s);
    for (const Seg& s : std::vector<Seg>{{lx - 3, ly, lx - 2, ly, m},
                                         {lx + 2, ly, lx + 3, ly, m},
                                         {lx, ly - 3, lx, ly - 2, m},
                                         {lx, ly + 3, lx, ly + 2, m}})
        want.push_back(s);
    EXPECT_EQ(takeLines(), want);
}

// A label takes the first of its four places that clears every other marker (a marker's arms
// and a pixel of room: 6 pixels each way), whichever way the neighbours lie, down to the pixel
// at the label's far end; another marker on the very same spot does not count.
TEST_F(WorldMap, ALabelTakesTheFirstPlaceThatClearsEveryOtherMarker) {
    const int hx = 300, hy = 150;  // "alpha": its label is 5 letters, 35 pixels (ink to 33)
    struct Place {
        int dx, dy;
    };
    const Place below{5, 2}, above{5, -13}, leftBelow{-5 - 35, 2}, leftAbove{-5 - 35, -13};
    struct Case {
        const char* what;
        std::vector<std::pair<int, int>> others;  // marker positions, relative to alpha's
        Place want;
    } cases[] = {
        {"nothing near", {{200, 0}}, below},
        {"one under the label", {{20, 15}}, above},
        {"one touching the label's last inked column", {{5 + 33 + 6, 10}}, above},
        {"one a pixel past it", {{5 + 33 + 7, 10}}, below},
        {"under and over on the right", {{20, 15}, {20, -10}}, leftBelow},
        {"all but the left above", {{20, 15}, {20, -10}, {-25, 12}}, leftAbove},
        {"every place taken: the usual one", {{20, 15}, {20, -10}, {-25, 12}, {-25, -8}}, below},
        {"another marker on the very same spot", {{0, 0}}, below},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        gLevel.mHosts.clear();
        addHost("alpha", hx, hy, true);
        for (const auto& [dx, dy] : c.others) addHost("o", hx + dx, hy + dy, true);
        hp.gfx->current.clear();
        drawHosts(O);
        const auto t = texts();
        ASSERT_FALSE(t.empty());
        EXPECT_EQ(t[0]->text, "alpha");
        EXPECT_EQ(std::make_pair(t[0]->x, t[0]->y),
                  std::make_pair(O.x + hx + c.want.dx, O.y + hy + c.want.dy));
        const MapLabel l = hostLabel(0, O);
        EXPECT_EQ(std::make_pair(l.x, l.y), std::make_pair(t[0]->x, t[0]->y));
    }
}

TEST_F(WorldMap, LinksFollowTheChainAndTheConnection) {
    const int chain[] = {0, 1};
    const uint32_t m = argb(colorMain), k = argb(colorLink);
    const int lx = 115, ly = 55, ax = 215, ay = 85, bx = 405, by = 225, gx = 605, gy = 125;
    struct Case {
        const char* what;
        int n;
        int connected, host;
        std::vector<Seg> lines;
    } cases[] = {
        {"nothing", 0, 0, -1, {}},
        {"connection alone", 0, 1, 2, {{lx, ly, gx, gy, m}}},
        {"chain, not connected", 2, 0, -1, {{lx, ly, ax, ay, k}, {ax, ay, bx, by, k}}},
        {"chain and connection",
         2,
         1,
         2,
         {{lx, ly, ax, ay, m}, {ax, ay, bx, by, m}, {bx, by, gx, gy, m}}},
    };
    for (const Case& c : cases) {
        gLevel.mConnected = c.connected;
        gLevel.mConnectedHost = c.host;
        drawLinks(O, c.n, chain);
        EXPECT_EQ(takeLines(), c.lines) << c.what;
    }
    // A stale index from an earlier level ends the chain instead of reading past the hosts.
    const int stale[] = {0, 42};
    gLevel.mConnected = 0;
    drawLinks(O, 2, stale);
    EXPECT_EQ(takeLines(), (std::vector<Seg>{{lx, ly, ax, ay, k}}));
}

TEST_F(WorldMap, TraceIsOneLineWhoseFrontRunsFromTargetToLocalhost) {
    const uint32_t m = argb(colorMain), k = argb(colorLink);
    const int lx = 115, ly = 55, bx = 405, by = 225, ax = 215, ay = 85;
    const int dx = bx - lx, dy = by - ly;  // 290, 170
    // No box from the player's machine at any stage: it would cover the "localhost" label.
    struct Case {
        int percent, last, connected;
        std::vector<Seg> lines;
    } cases[] = {
        {0, -1, 0, {{bx, by, bx, by, m}}},  // no length yet
        {50, -1, 0, {{lx + dx / 2, ly + dy / 2, bx, by, m}}},
        {100, 0, 0, {{ax, ay, bx, by, k}, {lx, ly, bx, by, m}}},  // the whole way
        {100, 0, 1, {{ax, ay, bx, by, k}, {lx, ly, bx, by, m}}},
        // Over a direct connection the trace takes the link colour to stand out from it.
        {50, -1, 1, {{lx + dx / 2, ly + dy / 2, bx, by, k}}},
    };
    for (const Case& c : cases) {
        gLevel.mConnected = c.connected;
        drawTraceLine(c.percent, 1, O, c.last);
        EXPECT_EQ(takeLines(), c.lines) << c.percent << " connected " << c.connected;
    }
    // A target that is no host draws nothing.
    drawTraceLine(50, 9, O, -1);
    EXPECT_TRUE(takeLines().empty());
}

TEST_F(WorldMap, HitSquaresAreKnownHostsOnlyAndTheLaterHostWins) {
    // alpha's square: |x - 115| < 20 and |y - 85| < 20.
    const struct {
        int x, y, host;
    } cases[] = {{115, 85, 0},  {96, 66, 0},   {134, 104, 0},  {95, 85, -1},
                 {135, 85, -1}, {115, 65, -1}, {505, 125, -1},  // gamma is unknown
                 {305, 225, 1}};
    for (const auto& c : cases) EXPECT_EQ(hostAt(c.x, c.y), c.host) << c.x << "," << c.y;
    addHost("delta", 120, 70, true);  // overlaps alpha, later in the list
    EXPECT_EQ(hostAt(115, 85), 3);
    EXPECT_EQ(hostAt(100, 70), 0);  // outside delta's square, inside alpha's
}

struct Tooltip : WorldMap {
    zemImage picture;
    void SetUp() override {
        WorldMap::SetUp();
        picture.width = 260, picture.height = 85;
        picture.SetModifier(new CAnimationModifier_ScaleInH);
        setTooltipImage(&picture);
        frameSeconds = 0.05f;
    }
    std::vector<std::string> frame(int x, int y) {
        hp.gfx->current.clear();
        drawHostTooltip(x, y);
        std::vector<std::string> out;
        for (const DrawItem* t : texts()) out.push_back(t->text);
        return out;
    }
};

TEST_F(Tooltip, OpensOnAHostShowsItsFiveLinesOnlyWhenFullyOpenAndFlipsLeft) {
    EXPECT_EQ(gLevel.mTooltipHost, -1);
    EXPECT_TRUE(frame(115, 85).empty());  // opening
    EXPECT_EQ(gLevel.mTooltipHost, 0);
    EXPECT_EQ(gLevel.mTooltipX, 100 + 110 + 5);
    EXPECT_EQ(gLevel.mTooltipY, 60 + 25);
    std::vector<std::string> lines;
    for (int i = 0; i < 40 && lines.empty(); ++i) lines = frame(115, 85);
    gLevel.mHosts[0].mMoney = 750;
    gLevel.mHosts[0].mKeyBits = 512;
    lines = frame(115, 85);
    EXPECT_EQ(lines, (std::vector<std::string>{"alpha", "ports:  1 (terbuka/dihack:  0)",
                                               "tingkat enkripsi:  512 bits",
                                               "uang:  $750 | total file: 0", "sisa bounce: 3"}));
    const auto t = texts();
    EXPECT_EQ(std::make_tuple(t[0]->x, t[0]->y, t[0]->argb),
              std::make_tuple(220, 87, argb(colorHost)));
    EXPECT_EQ(std::make_tuple(t[4]->x, t[4]->y, t[4]->argb),
              std::make_tuple(220, 145, 0xFFC0C0C0u));

    // Moving to another host restarts the opening: no text until it is open again.
    EXPECT_TRUE(frame(305, 225).empty());
    EXPECT_TRUE(frame(305, 225).empty());
    for (int i = 0; i < 40; ++i) lines = frame(305, 225);
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[2], "tingkat enkripsi:  Tidak ada");

    // Away from hosts the picture shrinks where it last stood and shows no text.
    EXPECT_TRUE(frame(700, 400).empty());
    EXPECT_EQ(gLevel.mTooltipHost, -1);
    EXPECT_EQ(gLevel.mTooltipX, 100 + 300 + 5);
}

TEST_F(Tooltip, FlipsLeftFromMapX431) {
    const struct {
        int mapX, tooltipX;
    } cases[] = {{430, 100 + 430 + 5}, {431, 100 + 431 + 5 - 250}, {600, 100 + 600 + 5 - 250}};
    for (const auto& c : cases) {
        gLevel.mHosts[0].mMapX = c.mapX;
        frame(c.mapX + 5, 85);
        EXPECT_EQ(gLevel.mTooltipX, c.tooltipX) << c.mapX;
    }
}

// Positions a record can hold, whatever a file said: every sum of the map's drawing holds at the
// 32-bit limits, so all that is drawn stays in the box of the points involved, on their side of
// the origin, instead of wrapping to the other end (or being undefined behaviour).
TEST_F(WorldMap, ExtremePositionsDrawOnTheirOwnSideWithoutWrapping) {
    struct Case {
        int hostX, hostY, localX, localY;
    } cases[] = {
        {INT_MAX, INT_MAX, 10, 30},           {INT_MIN, INT_MIN, 10, 30},
        {300, 200, INT_MIN, INT_MIN},         {INT_MAX, INT_MIN, INT_MIN, INT_MAX},
        {INT_MIN, INT_MAX, INT_MAX, INT_MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.hostX) + "," + std::to_string(c.hostY) + " local " +
                     std::to_string(c.localX) + "," + std::to_string(c.localY));
        qoHost& beta = gLevel.mHosts[1];
        beta.mMapX = c.hostX, beta.mMapY = c.hostY;
        gLevel.mLocalX = c.localX, gLevel.mLocalY = c.localY;
        gLevel.mConnected = 1;
        gLevel.mConnectedHost = 1;
        const int chain[] = {1};
        hp.gfx->current.clear();
        drawHosts(O);
        drawLinks(O, 1, chain);
        for (int percent : {0, 50, 100}) drawTraceLine(percent, 1, O, 1);
        drawHostTooltip(c.hostX, c.hostY);
        // The box of the two points (exact, in 64 bits), with room for marker arms and labels.
        const int64_t bx = int64_t(O.x) + c.hostX, by = int64_t(O.y) + c.hostY;
        const int64_t lx = int64_t(O.x) + c.localX, ly = int64_t(O.y) + c.localY;
        auto inBox = [&](double x, double y) {
            const double margin = 300;
            const double left = std::max<double>(INT_MIN, std::min(bx, lx)) - margin;
            const double right = std::min<double>(INT_MAX, std::max(bx, lx)) + margin;
            const double top = std::max<double>(INT_MIN, std::min(by, ly)) - margin;
            const double bottom = std::min<double>(INT_MAX, std::max(by, ly)) + margin;
            return x >= left && x <= right && y >= top && y <= bottom;
        };
        int lines = 0;
        for (const DrawItem& d : hp.gfx->current) {
            if (d.kind != DrawItem::Line) continue;
            ++lines;
            EXPECT_TRUE(inBox(d.v[0].x, d.v[0].y) && inBox(d.v[1].x, d.v[1].y))
                << d.v[0].x << "," << d.v[0].y << " - " << d.v[1].x << "," << d.v[1].y;
        }
        EXPECT_GT(lines, 8);
        for (const DrawItem* t : texts()) {
            if (t->text == "beta") {
                EXPECT_EQ(t->x > 0, bx > 0) << t->x;
                EXPECT_EQ(t->y > 0, by > 0) << t->y;
            }
            if (t->text == "localhost") {
                EXPECT_EQ(t->x > 0, lx > 0) << t->x;
                EXPECT_EQ(t->y > 0, ly > 0) << t->y;
            }
        }
    }
}

}  // namespace
