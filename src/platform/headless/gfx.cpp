#include "platform/headless/gfx.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <utility>

namespace ng::headless {

// Handles are unique across every headless backend of the process: a test that starts a fresh
// game on a new backend can never release a new texture through a stale handle of the old one.
static int gNextHandle = 1;

bool HeadlessGfx::desktopSize(int& w, int& h) {
    w = desktopW;
    h = desktopH;
    return true;
}

int HeadlessGfx::openDisplay(int w, int h) {
    if (failOpen) return -1;
    screenW = w;
    screenH = h;
    open = true;
    return 0;
}

// The size is read from the file header where it is a BMP or PNG, so layouts that depend on a
// picture's size come out as in the real game.
static bool readImageSize(const char* path, int& w, int& h) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return false;
    unsigned char b[32] = {};
    size_t n = std::fread(b, 1, sizeof b, f);
    std::fclose(f);
    if (n >= 26 && b[0] == 'B' && b[1] == 'M') {
        w = int(b[18] | b[19] << 8 | b[20] << 16 | unsigned(b[21]) << 24);
        int hh = int(b[22] | b[23] << 8 | b[24] << 16 | unsigned(b[25]) << 24);
        h = hh < 0 ? -hh : hh;
        return true;
    }
    if (n >= 24 && std::memcmp(b, "\x89PNG", 4) == 0) {
        w = int(unsigned(b[16]) << 24 | b[17] << 16 | b[18] << 8 | b[19]);
        h = int(unsigned(b[20]) << 24 | b[21] << 16 | b[22] << 8 | b[23]);
        return true;
    }
    return false;
}

int HeadlessGfx::loadTexture(const char* path, int& w, int& h) {
    if (!path) return 0;
    const std::string file = hostPath(path);
    if (!readImageSize(file.c_str(), w, h)) return 0;
    int id = gNextHandle++;
    textures[id] = {file, w, h};
    return id;
}

void HeadlessGfx::drawQuad(int tex, const Vertex quad[4]) {
    DrawItem& d = add();
    d.kind = DrawItem::Quad;
    d.tex = tex;
    for (int i = 0; i < 4; ++i) d.v[i] = quad[i];
    auto t = textures.find(tex);
    if (t != textures.end()) d.file = t->second.path;
}

// A glyph is never listed by its picture file (dumpImages shows quads only), so it is recorded
// without one: a copy of the font's path per letter was most of what a scripted frame cost.
void HeadlessGfx::drawGlyphs(int tex, const Vertex* quads, int count) {
    for (int i = 0; i < count; ++i) {
        DrawItem& d = add();
        d.kind = DrawItem::Glyph;
        d.tex = tex;
        for (int k = 0; k < 4; ++k) d.v[k] = quads[4 * i + k];
        d.argb = quads[4 * i].argb;
    }
}

static int roundToInt(float f) {
    return int(std::lround(f));
}
int DrawItem::left() const {
    return roundToInt(v[0].x);
}
int DrawItem::top() const {
    return roundToInt(v[0].y);
}
int DrawItem::width() const {
    return roundToInt(v[1].x - v[0].x);
}
int DrawItem::height() const {
    return roundToInt(v[2].y - v[0].y);
}

std::string HeadlessGfx::dumpScreen() const {
    std::string out;
    char line[64];
    for (const DrawItem& d : lastFrame) {
        if (d.kind != DrawItem::Text) continue;
        std::snprintf(line, sizeof line, "%d %d %d %d %d ", d.x, d.y, int(d.argb >> 16 & 255),
                      int(d.argb >> 8 & 255), int(d.argb & 255));
        out += line;
        out += d.text;
        out += '\n';
    }
    return out;
}

std::string HeadlessGfx::dumpImages() const {
    std::string out;
    char line[64];
    for (const DrawItem& d : lastFrame) {
        if (d.kind != DrawItem::Quad || d.tex == 0) continue;
        std::snprintf(line, sizeof line, "%d %d %d %d %d ", d.left(), d.top(), d.width(),
                      d.height(), d.alpha());
        out += line;
        out += d.file;
        out += '\n';
    }
    return out;
}

void HeadlessGfx::drawLine(float x1, float y1, float x2, float y2, uint32_t argb) {
    DrawItem& d = add();
    d.kind = DrawItem::Line;
    d.v[0].x = x1, d.v[0].y = y1, d.v[1].x = x2, d.v[1].y = y2;
    d.argb = argb;
}

void HeadlessGfx::fillRect(int x, int y, int w, int h, uint32_t argb, FillMode mode) {
    DrawItem& d = add();
    d.kind = DrawItem::Fill;
    d.x = x, d.y = y, d.w = w, d.h = h;
    d.argb = argb;
    d.mode = mode;
}

int HeadlessGfx::createFont(const char* face, int height, bool bold) {
    (void)bold;
    // A face named by its file must be a file that opens, as on the real display.
    if (namesFontFile(face)) {
        FILE* f = std::fopen(hostPath(face).c_str(), "rb");
        if (!f) return 0;
        std::fclose(f);
    }
    int id = gNextHandle++;
    fontHeights[id] = height;
    return id;
}

// A fixed-pitch model of a proportional face: wide enough to be plausible, exact enough to test
// centring arithmetic against.
void HeadlessGfx::measureText(int font, const char* text, int& w, int& h) {
    int height = fontHeights.count(font) ? fontHeights[font] : 16;
    int cw = height / 2 > 0 ? height / 2 : 1;
    w = text ? int(std::strlen(text)) * cw : 0;
    h = height;
}

void HeadlessGfx::drawText(int font, const char* text, int x, int y, uint32_t argb) {
    DrawItem& d = add();
    d.kind = DrawItem::Text;
    d.font = font;
    d.x = x, d.y = y;
    d.argb = argb;
    d.text = text ? text : "";
}

void HeadlessGfx::noteText(int x, int y, uint32_t argb, const char* text) {
    drawText(0, text, x, y, argb);
}

// A frame that outgrows its list (the first frame of a large level's map, from a menu's hundred
// items to some ten thousand) grows it fourfold rather than twofold: each growth moves every item
// into fresh memory, and fewer, larger steps move and touch less of it.
DrawItem& HeadlessGfx::add() {
    if (current.size() == current.capacity()) current.reserve(current.capacity() * 4 + 64);
    return current.emplace_back();
}

void HeadlessGfx::beginFrame(bool clear) {
    (void)clear;
    current.clear();
    // A frame draws about what the last one drew: a map of a thousand hosts is some thousands of
    // items, better had in one allocation than in a dozen growing copies. The room to spare keeps
    // a frame that draws a little more (a mail arriving) from moving the whole list, and a list
    // with room enough is kept as it is: fresh memory is what a large frame costs most.
    if (current.capacity() < lastFrame.size())
        current.reserve(lastFrame.size() + lastFrame.size() / 4);
}

void HeadlessGfx::endFrame() {
    lastFrame.swap(current);
    current.clear();
    ++frames;
}

}  // namespace ng::headless
