#include "render/lines.h"

#include "platform/platform.h"

void render_DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b) {
    if (ng::Gfx* gfx = ng::platform().gfx)
        gfx->drawLine(float(x1), float(y1), float(x2), float(y2), ng::rgb(r, g, b));
}

void render_DrawRect(int x, int y, int w, int h, int r, int g, int b) {
    render_DrawLine(x, y, x + w, y, r, g, b);
    render_DrawLine(x + w, y, x + w, y + h, r, g, b);
    render_DrawLine(x + w, y + h, x, y + h, r, g, b);
    render_DrawLine(x, y + h, x, y, r, g, b);
}

void render_FillRect(int x, int y, int w, int h, int r, int g, int b, int modulate) {
    ng::Gfx* gfx = ng::platform().gfx;
    if (!gfx) return;
    // A rectangle given with a negative size still covers its area.
    if (w < 0) x += w, w = -w;
    if (h < 0) y += h, h = -h;
    if (w == 0 || h == 0) return;
    gfx->fillRect(x, y, w, h, ng::rgb(r, g, b),
                  modulate == 1 ? ng::FillMode::Multiply : ng::FillMode::Opaque);
}
