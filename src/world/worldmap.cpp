#include "world/worldmap.h"

#include <cstdio>
#include <cstdlib>

#include "config/options.h"
#include "render/font.h"
#include "render/lines.h"
#include "world/level.h"

namespace {

constexpr int TOOLTIP_WIDTH = 260;
constexpr int TOOLTIP_FLIP = 250;  // how far a tooltip near the right edge moves left
constexpr int HIT_RADIUS = 20;
constexpr int TOOLTIP_GREY = 192;

struct Point {
    int x, y;
};

void line(Point a, Point b, const SkinColor& c) {
    render_DrawLine(a.x, a.y, b.x, b.y, c.r, c.g, c.b);
}

const qoHost* hostOf(int index) {
    if (index < 0 || index >= gLevel.hostCount()) return nullptr;
    return &gLevel.mHosts[static_cast<size_t>(index)];
}

Point marker(const qoHost& h, MapOrigin o) {
    return {o.x + h.mMapX, o.y + h.mMapY};
}

Point localhost(MapOrigin o) {
    return {o.x + gLevel.mLocalX, o.y + gLevel.mLocalY};
}

// A cross of four arms from `inner` to `outer` pixels around p.
void cross(Point p, int inner, int outer, const SkinColor& c) {
    line({p.x - outer, p.y}, {p.x - inner, p.y}, c);
    line({p.x + inner, p.y}, {p.x + outer, p.y}, c);
    line({p.x, p.y - outer}, {p.x, p.y - inner}, c);
    line({p.x, p.y + outer}, {p.x, p.y + inner}, c);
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
    gLevel.mTargetMap.Draw(o.x + 5, o.y + 30);
}

void drawHosts(MapOrigin o) {
    for (const qoHost& h : gLevel.mHosts) {
        if (h.mKnown != 1) continue;
        const Point p = marker(h, o);
        cross(p, 2, 5, colorMain);
        text(p.x + 5, p.y + 2, h.mName.c_str(), h.isHacked() ? colorHostHacked : colorHost);
    }
    const Point l = localhost(o);
    render_DrawRect(l.x - 5, l.y - 5, 10, 10, colorMain.r, colorMain.g, colorMain.b);
    cross(l, 2, 3, colorMain);
    text(l.x + 8, l.y - 5, "localhost", colorMain);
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
    const Point front = {l.x + static_cast<int>(k * (tp.x - l.x)),
                         l.y + static_cast<int>(k * (tp.y - l.y))};
    const qoHost* last = hostOf(lastBounce);
    if (last) line(marker(*last, o), tp, colorLink);
    render_DrawRect(l.x, l.y, static_cast<int>(k * (tp.x - l.x)),
                    static_cast<int>(k * (tp.y - l.y)), colorMain.r, colorMain.g, colorMain.b);
    if (gLevel.mConnected != 1 || last) line(front, tp, colorMain);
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
        gLevel.mTooltipX = gLevel.mLayoutX + h.mMapX + 5;
        gLevel.mTooltipY = h.mMapY + 25;
        if (h.mMapX + TOOLTIP_WIDTH > TARGETMAP_WIDTH) gLevel.mTooltipX -= TOOLTIP_FLIP;
    } else {
        if (anim) {
            anim->direction = -1;
            anim->active = 1;
            anim->start();
        }
        gLevel.mTooltipHost = -1;
    }
    if (gLevel.mTooltipX != -1 && picture)
        picture->Draw(gLevel.mTooltipX - 5, gLevel.mTooltipY - 5);

    // The numbers appear only on a fully open picture.
    if (c == -1 || (anim && anim->active != 0)) return;
    const qoHost& h = gLevel.mHosts[static_cast<size_t>(c)];
    const int tx = gLevel.mTooltipX + 5, ty = gLevel.mTooltipY;
    const SkinColor grey{TOOLTIP_GREY, TOOLTIP_GREY, TOOLTIP_GREY};
    char row[128];
    text(tx, ty + 2, h.mName.c_str(), colorHost);
    std::snprintf(row, sizeof row, "ports:  %d (terbuka/dihack:  %d)", h.serviceCount(),
                  h.openServiceCount());
    text(tx, ty + 15, row, grey);
    if (h.mKeyBits != 0)
        std::snprintf(row, sizeof row, "tingkat enkripsi:  %d bits", h.mKeyBits);
    else
        std::snprintf(row, sizeof row, "%s", "tingkat enkripsi:  Tidak ada");
    text(tx, ty + 30, row, grey);
    std::snprintf(row, sizeof row, "uang:  $%d | total file: %d", h.mMoney, h.fileCount());
    text(tx, ty + 45, row, grey);
    std::snprintf(row, sizeof row, "sisa bounce: %d", h.mBouncesLeft);
    text(tx, ty + 60, row, grey);
}
