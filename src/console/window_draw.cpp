// The drawing side of a text window: its background picture with an optional animation, the
// visible rows of its text, and free texts and lines placed relative to the window.
#include <cstdarg>
#include <cstdio>

#include "config/log.h"
#include "config/options.h"
#include "console/window.h"
#include "render/font.h"
#include "render/lines.h"

void zemGameWindow::loadBackground(const char* picture) {
    hasBackground = picture && *picture ? 1 : 0;
    if (!hasBackground) {
        // A window made again without a picture must not go on showing the old one.
        background.ReleaseTexture();
        return;
    }
    gLog.print("\nLoading bg image.... %s", picture);
    background.LoadFromFile(picture, width, height, 0);
    gLog.print("\nzemGameWindow::create() - loaded background image : %s", picture);
}

void zemGameWindow::attachModifier(CAnimationModifier* m) {
    background.SetModifier(m);
    if (m) m->reset(0, 0);
    modifier = m;
}

void zemGameWindow::drawBackground() {
    if (hasBackground) background.Draw(x, y);
}

void zemGameWindow::drawText() const {
    if (modifier && modifier->active == 1) return;
    int first = 0, last = -1;
    visibleRange(first, last);
    for (int r = first; r <= last; ++r) {
        const char* text = row(r);
        if (*text)
            render_DrawText(textLeft, textTop + ROW_HEIGHT * (r - first), text, colorText.r,
                            colorText.g, colorText.b);
    }
}

void zemGameWindow::drawTextAt(int dx, int dy, int r, int g, int b, const char* fmt, ...) const {
    if (!fmt) return;
    char text[MAX_PRINT + 1];
    va_list args;
    va_start(args, fmt);
    if (std::vsnprintf(text, sizeof text, fmt, args) < 0) text[0] = '\0';
    va_end(args);
    render_DrawText(x + dx, y + dy, text, r, g, b);
}

void zemGameWindow::drawLineAt(int x1, int y1, int x2, int y2, int r, int g, int b) const {
    render_DrawLine(x + x1, y + y1, x + x2, y + y2, r, g, b);
}
