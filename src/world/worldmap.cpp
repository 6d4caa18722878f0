#include "world/worldmap.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "config/language.h"
#include "config/options.h"
#include "config/saturate.h"
#include "render/font.h"
#include "render/lines.h"
#include "world/level.h"

namespace {

constexpr int TOOLTIP_WIDTH = 260;
constexpr int TOOLTIP_FLIP = 250;  // how far a tooltip near the right edge moves left
constexpr int HIT_RADIUS = 20;

// Positions come from story files and profiles; every sum here holds at the 32-bit limits
// rather than wrap, whatever a file held.
struct Point {
    int x, y;
};

Point at(Point p, int64_t dx, int64_t dy) {
    return {saturatingAdd(p.x, dx), saturatingAdd(p.y, dy)};
}

// A factor of a distance, held in the 32-bit range.
int scaled(double k, int64_t distance) {
    const double v = k * static_cast<double>(distance);
    return v >= INT32_MAX ? INT32_MAX : v <= INT32_MIN ? INT32_MIN : static_cast<int>(v);
}

void line(Point a, Point b, const SkinColor& c) {
    render_DrawLine(a.x, a.y, b.x, b.y, c.r, c.g, c.b);
}

const qoHost* hostOf(int index) {
    if (index < 0 || index >= gLevel.hostCount()) return nullptr;
    return &gLevel.mHosts[static_cast<size_t>(index)];
}

Point marker(const qoHost& h, MapOrigin o) {
    return at({o.x, o.y}, h.mMapX, h.mMapY);
}

Point localhost(MapOrigin o) {
    return at({o.x, o.y}, gLevel.mLocalX, gLevel.mLocalY);
}

// A cross of four arms from `inner` to `outer` pixels around p.
void cross(Point p, int inner, int outer, const SkinColor& c) {
    line(at(p, -outer, 0), at(p, -inner, 0), c);
    line(at(p, inner, 0), at(p, outer, 0), c);
    line(at(p, 0, -outer), at(p, 0, -inner), c);
    line(at(p, 0, outer), at(p, 0, inner), c);
}

void text(int x, int y, const char* s, const SkinColor& c) {
    render_DrawText(x, y, s, c.r, c.g, c.b);
}

}  // namespace

MapOrigin worldMapOrigin() {
    return {gLevel.mLayoutX + 5, 25};
}

void setTooltipImage(zemImage* image) {
    gLevel.mTooltipImage = image;
    gLevel.mTooltipHost = -1;
    gLevel.mTooltipX = -1;
    gLevel.mTooltipY = -1;
}

void drawTargetMap(MapOrigin o) {
    gLevel.mTargetMap.Draw(o.x + kTargetMapDx, o.y + kTargetMapDy);
}

namespace {

constexpr int DOT_REACH = 5;  // a marker's arms reach this far from its point

struct Box {
    int x0, y0, x1, y1;
};

// What a label of the bitmap font covers: its glyphs' ink, 3 to 12 pixels below its y.
Box labelBox(int x, int y, int length) {
    return {x, saturatingAdd(y, 3), saturatingAdd(x, int64_t(FONT_ADVANCE) * length - 2),
            saturatingAdd(y, 12)};
}

bool overlaps(const Box& a, const Box& b) {
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// What a marker's arms cover, with a pixel of room around it.
Box dotBox(Point q) {
    return {saturatingAdd(q.x, -DOT_REACH - 1), saturatingAdd(q.y, -DOT_REACH - 1),
            saturatingAdd(q.x, DOT_REACH + 1), saturatingAdd(q.y, DOT_REACH + 1)};
}

// Every marker the map draws (the known hosts and the player's machine), in order of x: a label
// looks only at the markers whose x lets them reach it, so a level of a thousand hosts places
// its labels in a frame's time instead of comparing every marker with every other.
std::vector<Point> dots(MapOrigin o) {
    std::vector<Point> out;
    for (const qoHost& h : gLevel.mHosts)
        if (h.mKnown == 1) out.push_back(marker(h, o));
    out.push_back(localhost(o));
    std::sort(out.begin(), out.end(), [](const Point& a, const Point& b) {
        return a.x < b.x || (a.x == b.x && a.y < b.y);
    });
    return out;
}

// Where a marker's label goes: the first of its places (the usual one first) that clears every
// other marker; the usual place when none does. `all` is in order of x (dots()).
Point labelAt(Point p, int length, const std::vector<Point>& all, const Point (&offsets)[4]) {
    const int w = FONT_ADVANCE * length;
    for (const Point& d : offsets) {
        // A negative x offset counts from the label's right end.
        const Point spot = at(p, d.x >= 0 ? d.x : int64_t(d.x) - w, d.y);
        const Box box = labelBox(spot.x, spot.y, length);
        // A marker's box starts and ends further right the further right it is (held at the
        // limits, never wrapping), so those reaching the label's columns are one run of `all`.
        auto first = std::partition_point(all.begin(), all.end(),
                                          [&](const Point& q) { return dotBox(q).x1 < box.x0; });
        bool clear = true;
        for (auto q = first; clear && q != all.end() && dotBox(*q).x0 <= box.x1; ++q)
            if (!(q->x == p.x && q->y == p.y)) clear = !overlaps(box, dotBox(*q));
        if (clear) return spot;
    }
    return at(p, offsets[0].x, offsets[0].y);
}

// Right below the marker, right above it, then the same on its left.
constexpr Point kHostLabel[4] = {{5, 2}, {5, -13}, {-5, 2}, {-5, -13}};
constexpr Point kLocalLabel[4] = {{8, -5}, {8, -16}, {8, 6}, {-8, -5}};

MapLabel labelOf(int index, MapOrigin o, const std::vector<Point>& all) {
    if (const qoHost* h = hostOf(index)) {
        const Point at = labelAt(marker(*h, o), static_cast<int>(h->mName.size()), all, kHostLabel);
        return {at.x, at.y, h->mName};
    }
    const Point at = labelAt(localhost(o), 9, all, kLocalLabel);
    return {at.x, at.y, "localhost"};
}

}  // namespace

MapLabel hostLabel(int index, MapOrigin o) {
    return labelOf(index, o, dots(o));
}

void drawHosts(MapOrigin o) {
    const std::vector<Point> all = dots(o);
    for (int i = 0; i < gLevel.hostCount(); ++i) {
        const qoHost& h = gLevel.mHosts[static_cast<size_t>(i)];
        if (h.mKnown != 1) continue;
        cross(marker(h, o), 2, 5, colorMain);
        const MapLabel label = labelOf(i, o, all);
        text(label.x, label.y, label.text.c_str(), h.isHacked() ? colorHostHacked : colorHost);
    }
    const Point l = localhost(o);
    const Point corner = at(l, -5, -5);
    render_DrawRect(corner.x, corner.y, 10, 10, colorMain.r, colorMain.g, colorMain.b);
    cross(l, 2, 3, colorMain);
    const MapLabel label = labelOf(-1, o, all);
    text(label.x, label.y, label.text.c_str(), colorMain);
}

void drawLinks(MapOrigin o, int chainLength, const int* chain) {
    const bool connected = gLevel.mConnected == 1;
    const SkinColor& c = connected ? colorMain : colorLink;
    // A stale index (a host of an earlier level) ends the chain where it stands.
    Point from = localhost(o);
    for (int i = 0; chain && i < chainLength; ++i) {
        const qoHost* h = hostOf(chain[i]);
        if (!h) break;
        line(from, marker(*h, o), c);
        from = marker(*h, o);
    }
    if (!connected) return;
    if (const qoHost* target = hostOf(gLevel.mConnectedHost))
        line(from, marker(*target, o), colorMain);
}

void drawTraceLine(int percent, int target, MapOrigin o, int lastBounce) {
    const qoHost* t = hostOf(target);
    if (!t) return;
    const Point l = localhost(o), tp = marker(*t, o);
    const double k = (100 - percent) / 100.0;
    const int w = scaled(k, int64_t(tp.x) - l.x), h = scaled(k, int64_t(tp.y) - l.y);
    const Point front = at(l, w, h);
    const qoHost* last = hostOf(lastBounce);
    if (last) line(marker(*last, o), tp, colorLink);
    // The trace is one line growing from the target towards the player's machine. Over a direct
    // connection it lies on the connection's own line, so it takes the link colour to stay seen.
    const bool onConnection = gLevel.mConnected == 1 && !last;
    line(front, tp, onConnection ? colorLink : colorMain);
}

int hostAt(int x, int y) {
    int found = -1;
    for (int i = 0; i < gLevel.hostCount(); ++i) {
        const qoHost& h = gLevel.mHosts[static_cast<size_t>(i)];
        if (h.mKnown != 1) continue;
        // Wide arithmetic: content positions may be anything.
        if (std::llabs(static_cast<long long>(x) - h.mMapX - 5) < HIT_RADIUS &&
            std::llabs(static_cast<long long>(y) - h.mMapY - 25) < HIT_RADIUS)
            found = i;
    }
    return found;
}

void drawHostTooltip(int x, int y) {
    zemImage* picture = gLevel.mTooltipImage;
    CAnimationModifier* anim = picture ? picture->modifier : nullptr;
    const int c = hostAt(x, y);
    if (c != -1) {
        const qoHost& h = gLevel.mHosts[static_cast<size_t>(c)];
        if (c != gLevel.mTooltipHost && anim) {
            // A new host unrolls its tooltip from the left edge again, even when the picture
            // stands open for the host before it.
            anim->reset(picture->width, picture->height);
            anim->direction = 1;
            anim->active = 1;
            anim->start();
        }
        gLevel.mTooltipHost = c;
        const Point tip = at({gLevel.mLayoutX, 0}, int64_t(h.mMapX) + 5, int64_t(h.mMapY) + 25);
        gLevel.mTooltipX = tip.x;
        gLevel.mTooltipY = tip.y;
        if (int64_t(h.mMapX) + TOOLTIP_WIDTH > TARGETMAP_WIDTH)
            gLevel.mTooltipX = saturatingAdd(gLevel.mTooltipX, -TOOLTIP_FLIP);
    } else {
        if (anim) {
            anim->direction = -1;
            anim->active = 1;
            anim->start();
        }
        gLevel.mTooltipHost = -1;
    }
    if (gLevel.mTooltipX != -1 && picture) {
        const Point corner = at({gLevel.mTooltipX, gLevel.mTooltipY}, -5, -5);
        picture->Draw(corner.x, corner.y);
    }

    // The numbers appear only on a fully open picture.
    if (c == -1 || (anim && anim->active != 0)) return;
    const qoHost& h = gLevel.mHosts[static_cast<size_t>(c)];
    const int tx = saturatingAdd(gLevel.mTooltipX, 5), ty = gLevel.mTooltipY;
    const SkinColor grey = kTooltipGrey;
    char row[128];
    auto row_y = [ty](int dy) { return saturatingAdd(ty, dy); };
    text(tx, row_y(2), h.mName.c_str(), colorHost);
    std::snprintf(row, sizeof row, ng::tr("ports:  %d (terbuka/dihack:  %d)"), h.serviceCount(),
                  h.openServiceCount());
    text(tx, row_y(15), row, grey);
    if (h.mKeyBits != 0)
        std::snprintf(row, sizeof row, ng::tr("tingkat enkripsi:  %d bits"), h.mKeyBits);
    else
        std::snprintf(row, sizeof row, "%s", ng::tr("tingkat enkripsi:  Tidak ada"));
    text(tx, row_y(30), row, grey);
    std::snprintf(row, sizeof row, ng::tr("uang:  $%d | total file: %d"), h.mMoney, h.fileCount());
    text(tx, row_y(45), row, grey);
    std::snprintf(row, sizeof row, ng::tr("sisa bounce: %d"), h.mBouncesLeft);
    text(tx, row_y(60), row, grey);
}
