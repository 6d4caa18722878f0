/*
 * Draws text three ways through the platform's graphics, and each call does nothing while there is
 * none. The bitmap font is one picture of 16 x 16 glyph cells, indexed by character code. Its Draw
 * takes a leading colour code, reports the text through noteText and sends one batch of quads per
 * text to drawGlyphs. RenderFont holds a platform TrueType handle that the label and title calls
 * use, titles with an optional grey shadow.
 */
#include "render/font.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "config/colorcode.h"
#include "config/log.h"
#include "platform/platform.h"

zemBitmapFont bitmapFont;
RenderFont labelFont;
RenderFont titleFont;

namespace {
constexpr int kCell = 16;        // cell size in the font picture and on screen
constexpr int kLeftBearing = 4;  // the glyphs sit 4 pixels into their cells
constexpr int kMaxGlyphs = 1024;
}  // namespace

// ------------------------------------------------------------------ bitmap font

zemBitmapFont::~zemBitmapFont() {
    Release();
}

void zemBitmapFont::Release() {
    if (texture)
        if (ng::Gfx* gfx = ng::platform().gfx) gfx->releaseTexture(texture);
    // Zeroing even without a platform makes a second Release, such as the destructor's, do
    // nothing.
    texture = 0;
    texWidth = texHeight = 0;
}

bool zemBitmapFont::LoadFromFile(const char* path) {
    Release();
    // The name is kept even when loading fails, for the log lines below.
    std::snprintf(fileName, sizeof fileName, "%s", path ? path : "");
    ng::Gfx* gfx = ng::platform().gfx;
    texture = gfx && path ? gfx->loadTexture(path, texWidth, texHeight) : 0;
    if (texture)
        gLog.print("\nzemBitmapFont::LoadFromFile(%s) Ok.", fileName);
    else
        gLog.print("\n[ERROR]zemBitmapFont::LoadFromFile(%s) failed", fileName);
    gLog.print("\nzemBitmapFont::LoadFromFile::Loaded at : (%d,%d)", texWidth, texHeight);
    return texture != 0;
}

bool zemBitmapFont::DrawGlyph(int x, int y, unsigned char c, uint32_t colour,
                              ScreenVertex out[4]) const {
    if (c == ' ' || c == '\0') return false;
    // Character 65 ('A') sits in column 1, row 4: u = 0.0625, v = 0.25.
    float u = float(c % 16) / 16.0f, v = float(c / 16) / 16.0f;
    // Corners go top-left, top-right, bottom-left, bottom-right, and each quad is 16 pixels
    // square.
    const float xs[4] = {float(x), float(x + kCell), float(x), float(x + kCell)};
    const float ys[4] = {float(y), float(y), float(y + kCell), float(y + kCell)};
    const float us[4] = {u, u + 1.0f / 16, u, u + 1.0f / 16};
    const float vs[4] = {v, v, v + 1.0f / 16, v + 1.0f / 16};
    for (int i = 0; i < 4; ++i) {
        out[i] = ScreenVertex{};
        out[i].x = xs[i];
        out[i].y = ys[i];
        out[i].tu = us[i];
        out[i].tv = vs[i];
        out[i].diffuse = colour;
    }
    return true;
}

void zemBitmapFont::Draw(int x, int y, const char* text, int r, int g, int b) {
    if (!text) return;
    uint32_t colour = ng::rgb(r, g, b);
    const char* part = text;
    // A colour code counts only at the very first column; anywhere else it is ordinary text.
    ColorCode code;
    // When the code does not parse, the whole text, code included, is drawn in the given colour.
    if (std::strncmp(text, "/color", 6) == 0 && parseColorCode(text, code)) {
        colour = ng::rgb(code.red, code.green, code.blue);
        part = code.visible;
    }
    ng::Gfx* gfx = ng::platform().gfx;
    if (!gfx || !*part) return;
    // The text is reported before the texture check, so it still reaches noteText when the font
    // picture failed to load.
    gfx->noteText(x, y, colour, part);
    if (!texture) return;

    // The glyphs of one text go to the platform together: one texture, one colour, in order.
    static ng::Vertex batch[4 * kMaxGlyphs];
    int n = 0;
    ScreenVertex cell[4];
    for (int i = 0; part[i] && i < kMaxGlyphs; ++i) {
        // The column comes from i, so skipped spaces still advance; character 2 starts at x - 4 +
        // 2 * FONT_ADVANCE.
        if (!DrawGlyph(x - kLeftBearing + FONT_ADVANCE * i, y, static_cast<unsigned char>(part[i]),
                       colour, cell))
            continue;
        for (int k = 0; k < 4; ++k) {
            ng::Vertex& v = batch[4 * n + k];
            v.x = cell[k].x, v.y = cell[k].y, v.u = cell[k].tu, v.v = cell[k].tv;
            v.argb = cell[k].diffuse;
        }
        std::memcpy(quad, cell, sizeof quad);
        ++n;
    }
    if (n) gfx->drawGlyphs(texture, batch, n);
}

// ------------------------------------------------------------------ TrueType fonts

void RenderFont::Create(const char* face, int height, bool bold) {
    Release();
    ng::Gfx* gfx = ng::platform().gfx;
    handle = gfx ? gfx->createFont(face, height, bold) : 0;
}

void RenderFont::Release() {
    if (handle)
        if (ng::Gfx* gfx = ng::platform().gfx) gfx->releaseFont(handle);
    handle = 0;
}

int RenderFont::Width(const char* text) {
    ng::Gfx* gfx = ng::platform().gfx;
    int w = 0, h = 0;
    // The width is 0 without a platform, a font or a text.
    if (gfx && handle && text) gfx->measureText(handle, text, w, h);
    return w;
}

void RenderFont::Draw(const char* text, int x, int y, uint32_t argb, int centre) {
    ng::Gfx* gfx = ng::platform().gfx;
    if (!gfx || !handle || !text) return;
    if (centre == 1) {
        int w = 0, h = 0;
        gfx->measureText(handle, text, w, h);
        // A measured 80 x 20 text at (100, 50) is drawn from (60, 40), so it is centred on the
        // point.
        x -= w / 2;
        y -= h / 2;
    }
    gfx->drawText(handle, text, x, y, argb);
}

// ------------------------------------------------------------------ drawing calls

void render_DrawText(int x, int y, const char* text, int r, int g, int b) {
    bitmapFont.Draw(x, y, text, r, g, b);
}

void render_DrawTextF(int x, int y, int r, int g, int b, const char* format, ...) {
    if (!format) return;
    char text[1024];
    va_list args;
    va_start(args, format);
    // Longer output is cut to 1023 characters.
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    render_DrawText(x, y, text, r, g, b);
}

void render_DrawLabel(int x, int y, const char* text, int r, int g, int b, int centre) {
    labelFont.Draw(text, x, y, ng::rgb(r, g, b), centre);
}

void render_DrawTitle(int x, int y, const char* text, int r, int g, int b, int shadow, int centre) {
    if (shadow == 1) {
        // Four grey copies, one pixel off on each diagonal, are drawn first, so the coloured text
        // covers their middle.
        static const int offsets[4][2] = {{-1, -1}, {1, 1}, {1, -1}, {-1, 1}};
        for (const auto& o : offsets) titleFont.Draw(text, x + o[0], y + o[1], 0xFF5C5C5Cu, centre);
    }
    titleFont.Draw(text, x, y, ng::rgb(r, g, b), centre);
}
