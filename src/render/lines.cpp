#include "render/lines.h"

#include "config/saturate.h"
#include "platform/platform.h"

void render_DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b) {
    if (ng::Gfx* gfx = ng::platform().gfx)
        gfx->drawLine(float(x1), float(y1), float(x2), float(y2), ng::rgb(r, g, b));
}

void render_DrawRect(int x, int y, int w, int h, int r, int g, int b) {
    // The far corner holds at the 32-bit limits: the map draws rectangles from story positions.
    const int x2 = saturatingAdd(x, w), y2 = saturatingAdd(y, h);
    render_DrawLine(x, y, x2, y, r, g, b);
    render_DrawLine(x2, y, x2, y2, r, g, b);
    render_DrawLine(x2, y2, x, y2, r, g, b);
    render_DrawLine(x, y2, x, y, r, g, b);
}

void render_FillRect(int x, int y, int w, int h, int r, int g, int b, int modulate) {
    ng::Gfx* gfx = ng::platform().gfx;
    if (!gfx) return;
    // A rectangle given with a negative size still covers its area.
    if (w < 0) x = saturatingAdd(x, w), w = w == INT32_MIN ? INT32_MAX : -w;
    if (h < 0) y = saturatingAdd(y, h), h = h == INT32_MIN ? INT32_MAX : -h;
    if (w == 0 || h == 0) return;
    gfx->fillRect(x, y, w, h, ng::rgb(r, g, b),
                  modulate == 1 ? ng::FillMode::Multiply : ng::FillMode::Opaque);
}
