// Text: the bitmap console font (16 x 16 cells, 7-pixel advance, "/color" codes) and the two
// TrueType menu fonts.
#pragma once

#include <cstdint>

#include "render/image.h"

// Pixels from one character of the console font to the next.
constexpr int FONT_ADVANCE = 7;
// The picture of the bitmap font's 16 x 16 cells.
constexpr const char* kBitmapFontFile = "zem-graphics/qofont-1.bmp";

class zemBitmapFont {
  public:
    ~zemBitmapFont();
    // Loads the 256 x 256 font picture; black is transparent, white takes the text's colour.
    bool LoadFromFile(const char* path);
    void Release();
    // Draws one line of text with its first glyph cell at (x - 4, y). A text that begins with a
    // colour code ("/color R G B text", column 0 only) is drawn in that colour instead of r, g, b.
    void Draw(int x, int y, const char* text, int r, int g, int b);
    // Builds the quad of one cell; blanks and NULs give none (false).
    bool DrawGlyph(int x, int y, unsigned char c, uint32_t colour, ScreenVertex out[4]) const;

    int texture = 0;
    int texWidth = 0, texHeight = 0;
    char fileName[1024] = {};
    ScreenVertex quad[4];
};

// A TrueType font of the platform, by face name, height in pixels and weight.
class RenderFont {
  public:
    void Create(const char* face, int height, bool bold);
    // Draws at (x, y) or, with centre = 1, centred on (x, y) by its measured extent.
    void Draw(const char* text, int x, int y, uint32_t argb, int centre);
    // Width in pixels of text drawn in this font (0 without a font).
    int Width(const char* text);
    void Release();
    int handle = 0;
};

extern zemBitmapFont bitmapFont;
extern RenderFont labelFont;
extern RenderFont titleFont;

void render_DrawText(int x, int y, const char* text, int r, int g, int b);
void render_DrawTextF(int x, int y, int r, int g, int b, const char* format, ...)
    __attribute__((format(printf, 6, 7)));
void render_DrawLabel(int x, int y, const char* text, int r, int g, int b, int centre);
void render_DrawTitle(int x, int y, const char* text, int r, int g, int b, int shadow, int centre);
