// The window half of the SDL backend: the game window, its events as the game's input, the clock
// and message boxes; the drawing half is SdlGfx (sdl_gfx.cpp, sdl_text.cpp).
#include "platform/sdl/sdl_platform.h"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <string>

#include "platform/before_wait.h"
#include "platform/sdl/sdl_gfx.h"

namespace ng {

// ------------------------------------------------------------------ memory

namespace {

// Pictures, their textures (the software rasteriser keeps them in ordinary memory) and the text
// rings of the game's windows are blocks of hundreds of kilobytes. By default the allocator
// raises its bar for giving such a block its own mapping each time one is freed, so after the
// first picture is let go they all land in the heap, which holds on to the holes they leave when
// freed, and a zeroed ring is written out in full instead of staying untouched pages. A fixed
// bar keeps every large block in its own mapping, returned whole when freed. The rasteriser's
// threads keep to two heaps between them rather than one each.
void keepLargeBlocksApart() {
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    mallopt(M_ARENA_MAX, 2);
}

}  // namespace

// ------------------------------------------------------------------ keys

int sdlKeyToVirtualKey(int scancode, int keycode, bool numLock) {
    // Without NumLock the keypad is the cursor block printed on its keys.
    static const struct {
        int scancode, digitVk, cursorVk;
    } kKeypad[] = {
        {SDL_SCANCODE_KP_0, 0x60, 0x2D},      {SDL_SCANCODE_KP_1, 0x61, 0x23},
        {SDL_SCANCODE_KP_2, 0x62, 0x28},      {SDL_SCANCODE_KP_3, 0x63, 0x22},
        {SDL_SCANCODE_KP_4, 0x64, 0x25},      {SDL_SCANCODE_KP_5, 0x65, 0x0C},
        {SDL_SCANCODE_KP_6, 0x66, 0x27},      {SDL_SCANCODE_KP_7, 0x67, 0x24},
        {SDL_SCANCODE_KP_8, 0x68, 0x26},      {SDL_SCANCODE_KP_9, 0x69, 0x21},
        {SDL_SCANCODE_KP_PERIOD, 0x6E, 0x2E},
    };
    for (const auto& k : kKeypad)
        if (k.scancode == scancode) return numLock ? k.digitVk : k.cursorVk;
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
        {SDL_SCANCODE_KP_MULTIPLY, 0x6A},
        {SDL_SCANCODE_KP_PLUS, 0x6B},
        {SDL_SCANCODE_KP_MINUS, 0x6D},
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

void fitWindow(int drawW, int drawH, int roomW, int roomH, int& w, int& h) {
    w = drawW, h = drawH;
    if (drawW <= 0 || drawH <= 0 || roomW <= 0 || roomH <= 0) return;
    if (w > roomW) h = int(int64_t(h) * roomW / w), w = roomW;
    if (h > roomH) w = int(int64_t(w) * roomH / h), h = roomH;
    if (w < 1) w = 1;
    if (h < 1) h = 1;
}

struct SdlPlatform::Impl : Clock, Input, Dialogs {
    SDL_Window* window = nullptr;
    bool sdlStarted = false;
    std::string error;
    SdlGfx gfx;
    std::deque<Event> pending;
    bool enterSwallowed = false;  // the Enter of an Alt+Enter is down

    // ---------------------------------------------------------- clock
    int64_t nowMs() override { return int64_t(SDL_GetTicks64()); }
    void sleepMs(int ms) override { SDL_Delay(ms > 0 ? Uint32(ms) : 1u); }

    // ---------------------------------------------------------- dialogs
    void messageBox(const char* title, const char* text) override {
        showBox(SDL_MESSAGEBOX_INFORMATION, title, text);
    }
    void warningBox(const char* title, const char* text) override {
        showBox(SDL_MESSAGEBOX_WARNING, title, text);
    }
    // On X11 the box is drawn by a child process of its own, which now and then fails to come up
    // on a busy display: the call returns at once and the player never sees the box (a loaded
    // test worker saw it once in some eighty starts). One more try, then a word on stderr.
    static void showBox(Uint32 flags, const char* title, const char* text) {
        beforeWait();
        for (int attempt = 1; attempt <= 2; ++attempt) {
            if (SDL_ShowSimpleMessageBox(flags, title ? title : "", text ? text : "", nullptr) == 0)
                return;
            std::fprintf(stderr, "message box '%s' not shown (try %d): %s\n", title ? title : "",
                         attempt, SDL_GetError());
            SDL_Delay(200);
        }
    }

    // ---------------------------------------------------------- input
    static int SDLCALL watchResets(void* self, SDL_Event* e) {
        if (e->type == SDL_RENDER_DEVICE_RESET || e->type == SDL_RENDER_TARGETS_RESET)
            static_cast<Impl*>(self)->gfx.noteReset(e->type == SDL_RENDER_DEVICE_RESET);
        return 1;
    }

    int clampX(int x) const {
        return gfx.logicalW > 0 ? std::clamp(x, 0, gfx.logicalW - 1) : std::max(x, 0);
    }
    int clampY(int y) const {
        return gfx.logicalH > 0 ? std::clamp(y, 0, gfx.logicalH - 1) : std::max(y, 0);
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

    // Alt+Enter belongs to the window, not to the game: it switches between the full-screen
    // desktop and a window, and neither the Enter nor its release reaches the game.
    bool takeWindowKey(const SDL_Event& s) {
        bool enter = s.key.keysym.sym == SDLK_RETURN || s.key.keysym.sym == SDLK_KP_ENTER;
        if (!enter) return false;
        if (s.type == SDL_KEYUP) {
            bool swallowed = enterSwallowed;
            enterSwallowed = false;
            return swallowed;
        }
        if (!(s.key.keysym.mod & KMOD_ALT)) return false;
        if (!s.key.repeat) toggleFullScreen();
        enterSwallowed = true;
        return true;
    }

    void toggleFullScreen() { gfx.setWindowed(!gfx.windowed()); }

    void translate(const SDL_Event& s) {
        Event e;
        switch (s.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
                gfx.noteInput();
                if (takeWindowKey(s)) break;
                e.type = s.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
                e.vk = sdlKeyToVirtualKey(s.key.keysym.scancode, s.key.keysym.sym,
                                          (s.key.keysym.mod & KMOD_NUM) != 0);
                if (e.vk) queue(e);
                break;
            case SDL_MOUSEMOTION:
                gfx.noteInput();
                e.type = EventType::MouseMove;
                e.x = clampX(s.motion.x), e.y = clampY(s.motion.y);
                queue(e);
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
                gfx.noteInput();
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
                } else if (s.window.event == SDL_WINDOWEVENT_SHOWN ||
                           s.window.event == SDL_WINDOWEVENT_EXPOSED ||
                           s.window.event == SDL_WINDOWEVENT_MOVED) {
                    gfx.refitToDecorations();
                    gfx.noteExposed();
                } else if (s.window.event == SDL_WINDOWEVENT_SIZE_CHANGED ||
                           s.window.event == SDL_WINDOWEVENT_RESTORED) {
                    gfx.noteExposed();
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

    // ---------------------------------------------------------- life
    bool init(bool windowed) {
        gfx.prepareFaces();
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
        // A window starts at the desktop's size; the display sizes it to the drawing once the
        // renderer has chosen one.
        window = SDL_CreateWindow("NullGrid", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                                  windowed ? SDL_WINDOW_RESIZABLE : SDL_WINDOW_FULLSCREEN_DESKTOP);
        if (!window) {
            error = SDL_GetError();
            return false;
        }
        gfx.window = window;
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
        gfx.shutdown();
        if (window) SDL_DestroyWindow(window);
        window = nullptr;
        gfx.window = nullptr;
        IMG_Quit();
        if (TTF_WasInit()) TTF_Quit();
        SDL_Quit();
        sdlStarted = false;
    }
};

// Before anything is allocated, the start pictures read while the display opens included.
SdlPlatform::SdlPlatform() : impl_((keepLargeBlocksApart(), new Impl)) {}
SdlPlatform::~SdlPlatform() {
    shutdown();
}

bool SdlPlatform::init(bool windowed) {
    return impl_->init(windowed);
}
void SdlPlatform::shutdown() {
    Platform& p = platform();
    if (p.gfx == &impl_->gfx) setPlatform(Platform{});
    impl_->shutdown();
}
std::string SdlPlatform::lastError() const {
    return impl_->gfx.error.empty() ? impl_->error : impl_->gfx.error;
}

void SdlPlatform::install(Audio* audio) {
    Platform p;
    p.clock = impl_.get();
    p.input = impl_.get();
    p.gfx = &impl_->gfx;
    p.dialogs = impl_.get();
    p.audio = audio;
    setPlatform(p);
}

void SdlPlatform::setVsync(bool on) {
    impl_->gfx.vsync = on;
}

int SdlPlatform::frameRate() const {
    return impl_->gfx.frameRate();
}

Clock& SdlPlatform::clock() {
    return *impl_;
}
Input& SdlPlatform::input() {
    return *impl_;
}
Gfx& SdlPlatform::gfx() {
    return impl_->gfx;
}
Dialogs& SdlPlatform::dialogs() {
    return *impl_;
}

void SdlPlatform::setDrawChangesOnly(bool on) {
    impl_->gfx.setDrawChangesOnly(on);
}
int SdlPlatform::framesPresented() const {
    return impl_->gfx.framesPresented();
}
long long SdlPlatform::redrawnPixels() const {
    return impl_->gfx.redrawnPixels();
}
void SdlPlatform::setPutAwayAfterMs(int ms) {
    impl_->gfx.setPutAwayAfterMs(ms);
}
bool SdlPlatform::pictureHeld(int tex) const {
    return impl_->gfx.pictureHeld(tex);
}

bool SdlPlatform::pacedIdle() const {
    return impl_->gfx.pacedIdle();
}

int SdlPlatform::composedLeadCopies() const {
    return impl_->gfx.composedLeadCopies();
}

std::string SdlPlatform::rendererName() const {
    return impl_->gfx.rendererName();
}

bool SdlPlatform::readPixels(int x, int y, int w, int h, uint32_t* out) {
    return impl_->gfx.readPixels(x, y, w, h, out);
}

}  // namespace ng
