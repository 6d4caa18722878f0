#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

namespace ng {

// ------------------------------------------------------------------ keys

int sdlKeyToVirtualKey(int scancode, int keycode) {
    struct Pair {
        int scancode, vk;
    };
    // Keys whose meaning does not depend on the layout.
    static const Pair kFixed[] = {
        {SDL_SCANCODE_BACKSPACE, 0x08},
        {SDL_SCANCODE_TAB, 0x09},
        {SDL_SCANCODE_RETURN, 0x0D},
        {SDL_SCANCODE_KP_ENTER, 0x0D},
        {SDL_SCANCODE_LSHIFT, 0x10},
        {SDL_SCANCODE_RSHIFT, 0x10},
        {SDL_SCANCODE_LCTRL, 0x11},
        {SDL_SCANCODE_RCTRL, 0x11},
        {SDL_SCANCODE_LALT, 0x12},
        {SDL_SCANCODE_RALT, 0x12},
        {SDL_SCANCODE_PAUSE, 0x13},
        {SDL_SCANCODE_CAPSLOCK, 0x14},
        {SDL_SCANCODE_ESCAPE, 0x1B},
        {SDL_SCANCODE_SPACE, 0x20},
        {SDL_SCANCODE_PAGEUP, 0x21},
        {SDL_SCANCODE_PAGEDOWN, 0x22},
        {SDL_SCANCODE_END, 0x23},
        {SDL_SCANCODE_HOME, 0x24},
        {SDL_SCANCODE_LEFT, 0x25},
        {SDL_SCANCODE_UP, 0x26},
        {SDL_SCANCODE_RIGHT, 0x27},
        {SDL_SCANCODE_DOWN, 0x28},
        {SDL_SCANCODE_PRINTSCREEN, 0x2C},
        {SDL_SCANCODE_INSERT, 0x2D},
        {SDL_SCANCODE_DELETE, 0x2E},
        {SDL_SCANCODE_LGUI, 0x5B},
        {SDL_SCANCODE_RGUI, 0x5C},
        {SDL_SCANCODE_APPLICATION, 0x5D},
        {SDL_SCANCODE_KP_0, 0x60},
        {SDL_SCANCODE_KP_1, 0x61},
        {SDL_SCANCODE_KP_2, 0x62},
        {SDL_SCANCODE_KP_3, 0x63},
        {SDL_SCANCODE_KP_4, 0x64},
        {SDL_SCANCODE_KP_5, 0x65},
        {SDL_SCANCODE_KP_6, 0x66},
        {SDL_SCANCODE_KP_7, 0x67},
        {SDL_SCANCODE_KP_8, 0x68},
        {SDL_SCANCODE_KP_9, 0x69},
        {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
        {SDL_SCANCODE_KP_PLUS, 0x6B},
        {SDL_SCANCODE_KP_MINUS, 0x6D},
        {SDL_SCANCODE_KP_PERIOD, 0x6E},
        {SDL_SCANCODE_KP_DIVIDE, 0x6F},
        {SDL_SCANCODE_NUMLOCKCLEAR, 0x90},
        {SDL_SCANCODE_SCROLLLOCK, 0x91},
        // The top row's digits keep their codes on every layout, shifted or not.
        {SDL_SCANCODE_1, '1'},
        {SDL_SCANCODE_2, '2'},
        {SDL_SCANCODE_3, '3'},
        {SDL_SCANCODE_4, '4'},
        {SDL_SCANCODE_5, '5'},
        {SDL_SCANCODE_6, '6'},
        {SDL_SCANCODE_7, '7'},
        {SDL_SCANCODE_8, '8'},
        {SDL_SCANCODE_9, '9'},
        {SDL_SCANCODE_0, '0'},
    };
    for (const Pair& p : kFixed)
        if (p.scancode == scancode) return p.vk;
    if (scancode >= SDL_SCANCODE_F1 && scancode <= SDL_SCANCODE_F12)
        return 0x70 + (scancode - SDL_SCANCODE_F1);

    // Letters and punctuation follow the layout: the code is what the key writes.
    if (keycode >= 'a' && keycode <= 'z') return 'A' + (keycode - 'a');
    struct Sym {
        int ch, vk;
    };
    static const Sym kPunct[] = {{';', 0xBA},  {'=', 0xBB}, {',', 0xBC}, {'-', 0xBD},
                                 {'.', 0xBE},  {'/', 0xBF}, {'`', 0xC0}, {'[', 0xDB},
                                 {'\\', 0xDC}, {']', 0xDD}, {'\'', 0xDE}};
    for (const Sym& s : kPunct)
        if (s.ch == keycode) return s.vk;

    // Keys that write something else (accented letters and the like) keep their position's code.
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z)
        return 'A' + (scancode - SDL_SCANCODE_A);
    static const Pair kPositions[] = {
        {SDL_SCANCODE_SEMICOLON, 0xBA},  {SDL_SCANCODE_EQUALS, 0xBB},
        {SDL_SCANCODE_COMMA, 0xBC},      {SDL_SCANCODE_MINUS, 0xBD},
        {SDL_SCANCODE_PERIOD, 0xBE},     {SDL_SCANCODE_SLASH, 0xBF},
        {SDL_SCANCODE_GRAVE, 0xC0},      {SDL_SCANCODE_LEFTBRACKET, 0xDB},
        {SDL_SCANCODE_BACKSLASH, 0xDC},  {SDL_SCANCODE_RIGHTBRACKET, 0xDD},
        {SDL_SCANCODE_APOSTROPHE, 0xDE}, {SDL_SCANCODE_NONUSBACKSLASH, 0xE2},
    };
    for (const Pair& p : kPositions)
        if (p.scancode == scancode) return p.vk;
    return 0;
}

std::string layoutNameFromKeys(int keyAtQ, int keyAtY, int keyAtW, int keyAtOne, int keyAtSix) {
    if (keyAtQ == 0 && keyAtY == 0 && keyAtW == 0 && keyAtOne == 0 && keyAtSix == 0) return "";
    // AZERTY swaps A/Q and Z/W and writes symbols on the unshifted digit row. Only the French one
    // has the minus sign on its 6 key; the Belgian one writes a section sign there and has a minus
    // key of its own, so it must not get the game's AZERTY rule.
    if (keyAtQ == 'a' && keyAtW == 'z' && (keyAtOne < '0' || keyAtOne > '9'))
        return keyAtSix == '-' ? "0000040C" : "0000080C";
    if (keyAtY == 'z') return "00000407";  // German QWERTZ
    return "00000409";
}

// ------------------------------------------------------------------ the backend

namespace {

std::string sdlPath(const char* path) {
    std::string p = path ? path : "";
    std::replace(p.begin(), p.end(), '\\', '/');
    return p;
}

// Finds the file of a face through fontconfig; DejaVu Sans is the fallback we install.
std::string resolveFace(const char* face, bool bold, bool& isBold) {
    std::string file;
    isBold = false;
    if (FcInit()) {
        std::string name = face ? face : "sans";
        if (bold) name += ":bold";
        FcPattern* pat = FcNameParse(reinterpret_cast<const FcChar8*>(name.c_str()));
        if (pat) {
            FcConfigSubstitute(nullptr, pat, FcMatchPattern);
            FcDefaultSubstitute(pat);
            FcResult result = FcResultNoMatch;
            FcPattern* match = FcFontMatch(nullptr, pat, &result);
            if (match) {
                FcChar8* f = nullptr;
                if (FcPatternGetString(match, FC_FILE, 0, &f) == FcResultMatch && f)
                    file = reinterpret_cast<const char*>(f);
                int weight = 0;
                if (FcPatternGetInteger(match, FC_WEIGHT, 0, &weight) == FcResultMatch)
                    isBold = weight >= FC_WEIGHT_BOLD;
                FcPatternDestroy(match);
            }
            FcPatternDestroy(pat);
        }
    }
    if (file.empty()) {
        file = bold ? "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"
                    : "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
        isBold = bold;
    }
    return file;
}

// Our window icon: a dark tile with a green grid and a bright diagonal trace.
SDL_Surface* makeIcon() {
    const int n = 32;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, n, n, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    auto* px = static_cast<uint32_t*>(s->pixels);
    for (int y = 0; y < n; ++y)
        for (int x = 0; x < n; ++x) {
            uint32_t c = 0xFF0A140Au;
            if (x % 8 == 0 || y % 8 == 0) c = 0xFF1E5A1Eu;
            if (x == 0 || y == 0 || x == n - 1 || y == n - 1) c = 0xFF3CB43Cu;
            if ((x >= 6 && x <= 8) || (x >= 23 && x <= 25) ||
                (std::abs(x - y) <= 1 && x > 6 && x < 25))
                if (y >= 6 && y <= 25) c = 0xFF8CFF8Cu;
            px[y * (s->pitch / 4) + x] = c;
        }
    return s;
}

}  // namespace

struct SdlPlatform::Impl : Clock, Input, Gfx, Dialogs {
    // ---------------------------------------------------------- state
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    bool sdlStarted = false;
    bool vsync = true;
    int logicalW = 0, logicalH = 0;
    std::string error;

    struct Tex {
        SDL_Texture* t = nullptr;
        std::string path;
        int w = 0, h = 0;
    };
    std::map<int, Tex> textures;
    int nextTexture = 1;

    struct Font {
        TTF_Font* f = nullptr;
    };
    std::map<int, Font> fonts;
    int nextFont = 1;

    struct CachedText {
        SDL_Texture* t = nullptr;
        int w = 0, h = 0;
        int lastUsed = 0;
    };
    std::map<std::pair<int, std::string>, CachedText> textCache;
    int frameNo = 0;

    // Consecutive quads of one texture are collected and drawn in one call; anything else that
    // draws flushes them first, so the order on screen is the order of the calls.
    std::vector<SDL_Vertex> batchVerts;
    std::vector<int> batchIndices;
    int batchTex = -1;

    std::deque<Event> pending;
    bool resetSeen = false;     // for the renderer (takeDeviceReset)
    bool texturesLost = false;  // the backend still has to reload its textures

    // ---------------------------------------------------------- clock
    int64_t nowMs() override { return int64_t(SDL_GetTicks64()); }
    void sleepMs(int ms) override { SDL_Delay(ms > 0 ? Uint32(ms) : 1u); }

    // ---------------------------------------------------------- dialogs
    void messageBox(const char* title, const char* text) override {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_INFORMATION, title ? title : "", text ? text : "",
                                 nullptr);
    }
    void warningBox(const char* title, const char* text) override {
        SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title ? title : "", text ? text : "",
                                 nullptr);
    }

    // ---------------------------------------------------------- input
    static int SDLCALL watchResets(void* self, SDL_Event* e) {
        if (e->type == SDL_RENDER_DEVICE_RESET || e->type == SDL_RENDER_TARGETS_RESET) {
            auto* impl = static_cast<Impl*>(self);
            impl->resetSeen = true;
            if (e->type == SDL_RENDER_DEVICE_RESET) impl->texturesLost = true;
        }
        return 1;
    }

    int clampX(int x) const {
        return logicalW > 0 ? std::clamp(x, 0, logicalW - 1) : std::max(x, 0);
    }
    int clampY(int y) const {
        return logicalH > 0 ? std::clamp(y, 0, logicalH - 1) : std::max(y, 0);
    }

    void queue(const Event& e) {
        // Mouse motion comes in floods; only the latest position matters.
        if (e.type == EventType::MouseMove && !pending.empty() &&
            pending.back().type == EventType::MouseMove) {
            pending.back() = e;
            return;
        }
        pending.push_back(e);
    }

    void translate(const SDL_Event& s) {
        Event e;
        switch (s.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                e.type = s.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
                e.vk = sdlKeyToVirtualKey(s.key.keysym.scancode, s.key.keysym.sym);
                if (e.vk) queue(e);
                break;
            case SDL_MOUSEMOTION:
                e.type = EventType::MouseMove;
                e.x = clampX(s.motion.x), e.y = clampY(s.motion.y);
                queue(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                e.type = s.type == SDL_MOUSEBUTTONDOWN ? EventType::MouseDown : EventType::MouseUp;
                e.button = s.button.button;
                e.x = clampX(s.button.x), e.y = clampY(s.button.y);
                queue(e);
                break;
            case SDL_WINDOWEVENT:
                if (s.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                    e.type = EventType::FocusLost;
                    queue(e);
                } else if (s.window.event == SDL_WINDOWEVENT_CLOSE) {
                    e.type = EventType::CloseRequest;
                    queue(e);
                }
                break;
            case SDL_QUIT:  // only signals: closing the window does not quit (see init)
                e.type = EventType::Quit;
                queue(e);
                break;
            case SDL_RENDER_DEVICE_RESET:
            case SDL_RENDER_TARGETS_RESET:
                e.type = EventType::DeviceReset;
                queue(e);
                break;
            default:
                break;
        }
    }

    bool poll(Event& e) override {
        if (sdlStarted) {
            SDL_Event s;
            while (SDL_PollEvent(&s)) translate(s);
        }
        if (pending.empty()) return false;
        e = pending.front();
        pending.pop_front();
        return true;
    }

    std::string keyboardLayoutName() override {
        if (!sdlStarted) return "";
        return layoutNameFromKeys(
            SDL_GetKeyFromScancode(SDL_SCANCODE_Q), SDL_GetKeyFromScancode(SDL_SCANCODE_Y),
            SDL_GetKeyFromScancode(SDL_SCANCODE_W), SDL_GetKeyFromScancode(SDL_SCANCODE_1),
            SDL_GetKeyFromScancode(SDL_SCANCODE_6));
    }

    // ---------------------------------------------------------- display
    bool desktopSize(int& w, int& h) override {
        SDL_DisplayMode m;
        if (!sdlStarted || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
        w = m.w;
        h = m.h;
        return true;
    }

    int openDisplay(int w, int h) override {
        if (!window) return -1;
        closeDisplay();
        // Batching must be asked for explicitly once a driver is named; lines through the
        // geometry path are far faster on OpenGL (method 3 would ruin the software renderer).
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        SDL_SetHint(SDL_HINT_RENDER_LINE_METHOD, "2");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
        Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
        renderer = SDL_CreateRenderer(window, -1, flags);
        if (!renderer) {
            renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
            if (!renderer) {
                error = SDL_GetError();
                return -1;
            }
        }
        SDL_RenderSetLogicalSize(renderer, w, h);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
        logicalW = w;
        logicalH = h;
        return 0;
    }

    void clearTextCache() {
        for (auto& kv : textCache)
            if (kv.second.t) SDL_DestroyTexture(kv.second.t);
        textCache.clear();
    }

    void closeDisplay() override {
        batchVerts.clear();
        batchIndices.clear();
        batchTex = -1;
        clearTextCache();
        for (auto& kv : textures)
            if (kv.second.t) SDL_DestroyTexture(kv.second.t);
        textures.clear();
        opaqueMasks.clear();
        opaqueBoxes.clear();
        if (renderer) SDL_DestroyRenderer(renderer);
        renderer = nullptr;
        logicalW = logicalH = 0;
    }

    void maxTextureSize(int& w, int& h) override {
        SDL_RendererInfo info;
        w = h = 0;
        if (renderer && SDL_GetRendererInfo(renderer, &info) == 0) {
            w = info.max_texture_width;
            h = info.max_texture_height;
        }
    }

    bool takeDeviceReset() override {
        bool r = resetSeen;
        resetSeen = false;
        return r;
    }

    // ---------------------------------------------------------- textures
    // Exact opaque black becomes fully transparent; everything else keeps its own alpha.
    SDL_Texture* textureFromFile(const std::string& path, int& w, int& h) {
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) return nullptr;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(raw);
        if (!s) return nullptr;
        SDL_LockSurface(s);
        for (int y = 0; y < s->h; ++y) {
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
            for (int x = 0; x < s->w; ++x)
                if (row[x] == 0xFF000000u) row[x] = 0;
        }
        SDL_UnlockSurface(s);
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer, s);
        w = s->w;
        h = s->h;
        SDL_FreeSurface(s);
        if (!t) return nullptr;
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
        return t;
    }

    int loadTexture(const char* path, int& w, int& h) override {
        if (!renderer || !path) return 0;
        std::string p = sdlPath(path);
        SDL_Texture* t = textureFromFile(p, w, h);
        if (!t) return 0;
        int id = nextTexture++;
        textures[id] = Tex{t, p, w, h};
        return id;
    }

    void releaseTexture(int tex) override {
        auto it = textures.find(tex);
        if (it == textures.end()) return;
        if (batchTex == tex) flush();
        if (it->second.t) SDL_DestroyTexture(it->second.t);
        textures.erase(it);
        forgetBoxes(tex);
    }

    void forgetBoxes(int tex) {
        opaqueMasks.erase(tex);
        for (auto b = opaqueBoxes.begin(); b != opaqueBoxes.end();)
            b = int(b->first >> 48) == (tex & 0xFFFF) ? opaqueBoxes.erase(b) : std::next(b);
    }

    // After a device reset every texture is gone; pictures come back from their files.
    void restoreTextures() {
        texturesLost = false;
        batchVerts.clear();
        batchIndices.clear();
        batchTex = -1;
        clearTextCache();
        for (auto& kv : textures) {
            if (kv.second.t) SDL_DestroyTexture(kv.second.t);
            int w = 0, h = 0;
            kv.second.t = textureFromFile(kv.second.path, w, h);
        }
    }

    // ---------------------------------------------------------- drawing
    SDL_Texture* sdlTexture(int tex) {
        auto it = textures.find(tex);
        return it == textures.end() ? nullptr : it->second.t;
    }

    void flush() {
        if (!batchVerts.empty() && renderer) {
            SDL_Texture* t = batchTex > 0 ? sdlTexture(batchTex) : nullptr;
            if (batchTex <= 0 || t)
                SDL_RenderGeometry(renderer, t, batchVerts.data(), int(batchVerts.size()),
                                   batchIndices.data(), int(batchIndices.size()));
        }
        batchVerts.clear();
        batchIndices.clear();
        batchTex = -1;
    }

    void addQuad(int tex, const Vertex* q) {
        if (tex != batchTex) {
            flush();
            batchTex = tex;
        }
        int base = int(batchVerts.size());
        for (int i = 0; i < 4; ++i) {
            SDL_Vertex v;
            v.position = {q[i].x, q[i].y};
            v.color = {Uint8(q[i].argb >> 16), Uint8(q[i].argb >> 8), Uint8(q[i].argb),
                       Uint8(q[i].argb >> 24)};
            v.tex_coord = {q[i].u, q[i].v};
            batchVerts.push_back(v);
        }
        // Corners come top-left, top-right, bottom-left, bottom-right.
        const int idx[6] = {0, 1, 2, 1, 3, 2};
        for (int i : idx) batchIndices.push_back(base + i);
    }

    void drawQuad(int tex, const Vertex quad[4]) override {
        if (renderer) addQuad(tex, quad);
    }

    // Glyph cells are mostly transparent: the console's 5 000 cells of 16 x 16 pixels would fill
    // the screen once over. Each cell is cut down to the box of its opaque texels (the picture
    // is the same, the fill work a fifth), and empty cells are skipped.
    std::map<int, std::vector<uint8_t>> opaqueMasks;     // by texture: 1 = opaque texel
    std::unordered_map<uint64_t, SDL_Rect> opaqueBoxes;  // by texture and texel rectangle

    const std::vector<uint8_t>* opaqueMask(int tex, const Tex& t) {
        auto it = opaqueMasks.find(tex);
        if (it != opaqueMasks.end()) return &it->second;
        std::vector<uint8_t> mask;
        if (SDL_Surface* raw = IMG_Load(t.path.c_str())) {
            if (SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0)) {
                mask.resize(size_t(s->w) * s->h);
                for (int y = 0; y < s->h; ++y) {
                    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                                            y * s->pitch);
                    for (int x = 0; x < s->w; ++x)
                        mask[size_t(y) * s->w + x] = row[x] != 0xFF000000u && (row[x] >> 24) != 0;
                }
                SDL_FreeSurface(s);
            }
            SDL_FreeSurface(raw);
        }
        return &opaqueMasks.emplace(tex, std::move(mask)).first->second;
    }

    // The opaque part of texels [x, x + w) x [y, y + h), relative to x, y; empty when none.
    SDL_Rect opaqueBox(int tex, const Tex& t, int x, int y, int w, int h) {
        uint64_t key = uint64_t(tex & 0xFFFF) << 48 | uint64_t(x & 0xFFF) << 36 |
                       uint64_t(y & 0xFFF) << 24 | uint64_t(w & 0xFFF) << 12 | uint64_t(h & 0xFFF);
        auto it = opaqueBoxes.find(key);
        if (it != opaqueBoxes.end()) return it->second;
        const std::vector<uint8_t>* mask = opaqueMask(tex, t);
        SDL_Rect box{0, 0, w, h};
        if (mask->size() == size_t(t.w) * t.h) {
            int x0 = w, y0 = h, x1 = -1, y1 = -1;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i) {
                    int tx = x + i, ty = y + j;
                    if (tx < 0 || ty < 0 || tx >= t.w || ty >= t.h) continue;
                    if (!(*mask)[size_t(ty) * t.w + tx]) continue;
                    x0 = std::min(x0, i), y0 = std::min(y0, j);
                    x1 = std::max(x1, i), y1 = std::max(y1, j);
                }
            box = x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
        }
        opaqueBoxes.emplace(key, box);
        return box;
    }

    void drawGlyphs(int tex, const Vertex* quads, int count) override {
        if (!renderer) return;
        auto it = textures.find(tex);
        for (int i = 0; i < count; ++i) {
            const Vertex* q = quads + 4 * i;
            bool upright =
                q[0].y == q[1].y && q[0].x == q[2].x && q[3].x == q[1].x && q[3].y == q[2].y;
            if (it == textures.end() || !upright) {
                addQuad(tex, q);
                continue;
            }
            const Tex& t = it->second;
            float tx0 = q[0].u * t.w, ty0 = q[0].v * t.h;
            float tw = (q[3].u - q[0].u) * t.w, th = (q[3].v - q[0].v) * t.h;
            int ix = int(std::lround(tx0)), iy = int(std::lround(ty0));
            int iw = int(std::lround(tw)), ih = int(std::lround(th));
            if (iw <= 0 || ih <= 0) {
                addQuad(tex, q);
                continue;
            }
            SDL_Rect b = opaqueBox(tex, t, ix, iy, iw, ih);
            if (b.w == 0) continue;
            float sx = (q[1].x - q[0].x) / iw, sy = (q[2].y - q[0].y) / ih;
            float x0 = q[0].x + b.x * sx, x1 = q[0].x + (b.x + b.w) * sx;
            float y0 = q[0].y + b.y * sy, y1 = q[0].y + (b.y + b.h) * sy;
            float u0 = float(ix + b.x) / t.w, u1 = float(ix + b.x + b.w) / t.w;
            float v0 = float(iy + b.y) / t.h, v1 = float(iy + b.y + b.h) / t.h;
            Vertex cut[4] = {{x0, y0, u0, v0, q[0].argb},
                             {x1, y0, u1, v0, q[1].argb},
                             {x0, y1, u0, v1, q[2].argb},
                             {x1, y1, u1, v1, q[3].argb}};
            addQuad(tex, cut);
        }
    }

    void drawLine(float x1, float y1, float x2, float y2, uint32_t c) override {
        if (!renderer) return;
        flush();
        SDL_SetRenderDrawColor(renderer, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24));
        SDL_RenderDrawLineF(renderer, x1, y1, x2, y2);
    }

    void fillRect(int x, int y, int w, int h, uint32_t c, FillMode mode) override {
        if (!renderer) return;
        flush();
        SDL_Rect r{x, y, w, h};
        if (mode == FillMode::Multiply) {
            // The modulate blend gives source x destination; the doubled colour makes it
            // 2 x source x destination, so grey 128 leaves the screen as it is.
            auto twice = [](uint32_t v) {
                return Uint8(std::min<uint32_t>(255u, 2u * (v & 255u)));
            };
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_MOD);
            SDL_SetRenderDrawColor(renderer, twice(c >> 16), twice(c >> 8), twice(c), 255);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(renderer, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 255);
        }
        SDL_RenderFillRect(renderer, &r);
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_BLEND);
    }

    // ---------------------------------------------------------- TrueType text
    int createFont(const char* face, int height, bool bold) override {
        bool fileIsBold = false;
        std::string file = resolveFace(face, bold, fileIsBold);
        if (height <= 0) height = 12;
        TTF_Font* f = TTF_OpenFont(file.c_str(), height);
        if (!f) return 0;
        // The height asked for is the line's height (ascent + descent), as the game's layout
        // was made for; a point size is the em, a little less.
        int lineH = TTF_FontHeight(f);
        if (lineH > 0 && lineH != height) {
            int pt = std::max(1, (height * height + lineH / 2) / lineH);
            TTF_SetFontSize(f, pt);
        }
        if (bold && !fileIsBold) TTF_SetFontStyle(f, TTF_STYLE_BOLD);
        int id = nextFont++;
        fonts[id] = Font{f};
        return id;
    }

    void releaseFont(int font) override {
        auto it = fonts.find(font);
        if (it == fonts.end()) return;
        flush();
        for (auto c = textCache.begin(); c != textCache.end();) {
            if (c->first.first == font) {
                if (c->second.t) SDL_DestroyTexture(c->second.t);
                c = textCache.erase(c);
            } else {
                ++c;
            }
        }
        TTF_CloseFont(it->second.f);
        fonts.erase(it);
    }

    TTF_Font* ttf(int font) {
        auto it = fonts.find(font);
        return it == fonts.end() ? nullptr : it->second.f;
    }

    void measureText(int font, const char* text, int& w, int& h) override {
        w = h = 0;
        TTF_Font* f = ttf(font);
        if (!f || !text) return;
        h = TTF_FontHeight(f);
        if (*text) TTF_SizeText(f, text, &w, nullptr);
    }

    void drawText(int font, const char* text, int x, int y, uint32_t c) override {
        TTF_Font* f = ttf(font);
        if (!renderer || !f || !text || !*text) return;
        flush();
        // Texts are rendered once in white and tinted per draw; menus redraw the same few words
        // every frame.
        auto key = std::make_pair(font, std::string(text));
        auto it = textCache.find(key);
        if (it == textCache.end()) {
            SDL_Surface* s = TTF_RenderText_Blended(f, text, SDL_Color{255, 255, 255, 255});
            if (!s) return;
            CachedText ct;
            ct.t = SDL_CreateTextureFromSurface(renderer, s);
            ct.w = s->w;
            ct.h = s->h;
            SDL_FreeSurface(s);
            if (!ct.t) return;
            SDL_SetTextureBlendMode(ct.t, SDL_BLENDMODE_BLEND);
            it = textCache.emplace(key, ct).first;
        }
        it->second.lastUsed = frameNo;
        SDL_SetTextureColorMod(it->second.t, Uint8(c >> 16), Uint8(c >> 8), Uint8(c));
        SDL_SetTextureAlphaMod(it->second.t, Uint8(c >> 24));
        SDL_Rect dst{x, y, it->second.w, it->second.h};
        SDL_RenderCopy(renderer, it->second.t, nullptr, &dst);
    }

    // ---------------------------------------------------------- frames
    void beginFrame(bool clear) override {
        if (!renderer) return;
        if (texturesLost) restoreTextures();
        if (clear) {
            SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
            SDL_RenderClear(renderer);
        }
    }

    void endFrame() override {
        if (!renderer) return;
        flush();
        SDL_RenderPresent(renderer);
        ++frameNo;
        // Texts not drawn for a few seconds are dropped (a scrolling list would grow forever).
        if (frameNo % 120 == 0) {
            for (auto c = textCache.begin(); c != textCache.end();) {
                if (frameNo - c->second.lastUsed > 240) {
                    SDL_DestroyTexture(c->second.t);
                    c = textCache.erase(c);
                } else {
                    ++c;
                }
            }
        }
    }

    bool readPixels(int x, int y, int w, int h, uint32_t* out) {
        if (!renderer) return false;
        flush();
        SDL_Rect r{x, y, w, h};
        return SDL_RenderReadPixels(renderer, &r, SDL_PIXELFORMAT_ARGB8888, out, w * 4) == 0;
    }

    // ---------------------------------------------------------- life
    bool init() {
        // Closing the window must not quit: SDL_QUIT then means a signal alone.
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
        if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) {
            error = SDL_GetError();
            return false;
        }
        sdlStarted = true;
        if (TTF_Init() != 0) {
            error = TTF_GetError();
            return false;
        }
        IMG_Init(IMG_INIT_PNG);
        SDL_DisplayMode m;
        int w = 1024, h = 768;
        if (SDL_GetDesktopDisplayMode(0, &m) == 0) w = m.w, h = m.h;
        window = SDL_CreateWindow("NullGrid", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w,
                                  h, SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!window) {
            error = SDL_GetError();
            return false;
        }
        if (SDL_Surface* icon = makeIcon()) {
            SDL_SetWindowIcon(window, icon);
            SDL_FreeSurface(icon);
        }
        SDL_ShowCursor(SDL_DISABLE);  // the game draws its own pointer
        SDL_StopTextInput();          // keys only; characters come from the game's key table
        SDL_AddEventWatch(&Impl::watchResets, this);
        return true;
    }

    void shutdown() {
        if (!sdlStarted) return;
        SDL_DelEventWatch(&Impl::watchResets, this);
        closeDisplay();
        for (auto& kv : fonts) TTF_CloseFont(kv.second.f);
        fonts.clear();
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        IMG_Quit();
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
        sdlStarted = false;
    }
};

SdlPlatform::SdlPlatform() : impl_(new Impl) {}
SdlPlatform::~SdlPlatform() {
    shutdown();
}

bool SdlPlatform::init() {
    return impl_->init();
}
void SdlPlatform::shutdown() {
    Platform& p = platform();
    if (p.gfx == impl_.get()) setPlatform(Platform{});
    impl_->shutdown();
}
std::string SdlPlatform::lastError() const {
    return impl_->error;
}

void SdlPlatform::install(Audio* audio) {
    Platform p;
    p.clock = impl_.get();
    p.input = impl_.get();
    p.gfx = impl_.get();
    p.dialogs = impl_.get();
    p.audio = audio;
    setPlatform(p);
}

void SdlPlatform::setVsync(bool on) {
    impl_->vsync = on;
}

Clock& SdlPlatform::clock() {
    return *impl_;
}
Input& SdlPlatform::input() {
    return *impl_;
}
Gfx& SdlPlatform::gfx() {
    return *impl_;
}
Dialogs& SdlPlatform::dialogs() {
    return *impl_;
}

bool SdlPlatform::readPixels(int x, int y, int w, int h, uint32_t* out) {
    return impl_->readPixels(x, y, w, h, out);
}

}  // namespace ng
