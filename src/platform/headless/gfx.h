// Headless graphics: nothing is drawn; every call of the current frame is recorded in order so
// tests and nullgrid-run can read the last finished frame.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace ng::headless {

struct DrawItem {
    enum Kind { Quad, Line, Fill, Text, Glyph } kind = Quad;  // Glyph: one bitmap-font cell
    int tex = 0;                     // Quad: texture handle (0 = untextured)
    Vertex v[4];                     // Quad corners; Line uses v[0], v[1]
    int x = 0, y = 0, w = 0, h = 0;  // Fill rectangle; Text position
    uint32_t argb = 0;               // Line, Fill, Text colour
    FillMode mode = FillMode::Opaque;
    int font = 0;      // Text: TrueType font handle, 0 = bitmap font (noteText)
    std::string text;  // Text
    std::string file;  // Quad, Glyph: the texture's file

    // Quad: the picture's top-left corner, size (rounded to whole pixels) and alpha.
    int left() const;
    int top() const;
    int width() const;
    int height() const;
    int alpha() const { return int(v[0].argb >> 24); }
};

struct Texture {
    std::string path;
    int w = 0, h = 0;
};

class HeadlessGfx : public Gfx {
  public:
    bool desktopSize(int& w, int& h) override;
    int openDisplay(int w, int h) override;
    void closeDisplay() override { open = false; }
    int loadTexture(const char* path, int& w, int& h) override;
    void releaseTexture(int tex) override { textures.erase(tex); }
    void drawQuad(int tex, const Vertex quad[4]) override;
    void drawLine(float x1, float y1, float x2, float y2, uint32_t argb) override;
    void fillRect(int x, int y, int w, int h, uint32_t argb, FillMode mode) override;
    int createFont(const char* face, int height, bool bold) override;
    void releaseFont(int font) override { (void)font; }
    void measureText(int font, const char* text, int& w, int& h) override;
    void drawText(int font, const char* text, int x, int y, uint32_t argb) override;
    void noteText(int x, int y, uint32_t argb, const char* text) override;
    void drawGlyphs(int tex, const Vertex* quads, int count) override;
    void maxTextureSize(int& w, int& h) override { w = h = 8192; }
    bool takeDeviceReset() override {
        bool r = deviceReset;
        deviceReset = false;
        return r;
    }
    bool windowed() override { return windowedMode; }
    void setWindowed(bool on) override { windowedMode = on; }
    void beginFrame(bool clear) override;
    void endFrame() override;

    bool windowedMode = false;  // what setWindowed chose
    int desktopW = 1280, desktopH = 1024;
    int screenW = 0, screenH = 0;
    bool open = false;
    bool failOpen = false;  // tests: make openDisplay fail
    std::map<int, Texture> textures;
    std::map<int, int> fontHeights;
    std::vector<DrawItem> current;    // the frame being drawn
    std::vector<DrawItem> lastFrame;  // the last finished frame
    int frames = 0;
    bool deviceReset = false;  // tests: the display was reset; reported once

    // The last finished frame as text, one line per item:
    // texts (bitmap font and TrueType) as "x y r g b text",
    std::string dumpScreen() const;
    // pictures (textured quads that are not glyphs) as "x y w h alpha file".
    std::string dumpImages() const;

  private:
    // The next item of the current frame, default-made.
    DrawItem& add();
};

}  // namespace ng::headless
