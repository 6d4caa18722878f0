// The seam between the game and the operating system. Everything that touches the display, the
// event queue, the clock, the GPU, fonts, image decoding or the sound card sits behind these small
// interfaces; the game reaches them through ng::platform(). Two backends implement them: sdl/ (the
// real game) and headless/ (tests and nullgrid-run: virtual clock, scripted events, recordings).
#pragma once

#include <cstdint>
#include <string>

namespace ng {

// Content names paths with either separator, and that spelling is what the game reports (logs,
// recorded sounds); only the moment a file is opened turns '\\' into the '/' Linux knows.
inline std::string hostSpelling(const char* path) {
    std::string s = path ? path : "";
    for (char& c : s)
        if (c == '\\') c = '/';
    return s;
}

// Where a content path (already in the host's spelling) is found. The game's folder model installs
// its rule (the player's folder first, then the data folder); without one a relative path names a
// file of the working directory.
using ContentResolver = std::string (*)(const std::string& path);
void setContentResolver(ContentResolver resolver);

// The file a backend opens for a content path it was given to read: the host's spelling, found
// where the folder model says.
std::string hostPath(const char* path);

// A TrueType face given by its file rather than by its name: a path ending in ".ttf" or ".otf"
// (either case), opened through hostPath like every other file.
inline bool namesFontFile(const char* face) {
    std::string s = face ? face : "";
    if (s.size() < 4) return false;
    std::string ext = s.substr(s.size() - 4);
    for (char& c : ext) c = char(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".ttf" || ext == ".otf";
}

// ---------------------------------------------------------------- clock
class Clock {
  public:
    virtual ~Clock() = default;
    // Milliseconds of process time since the backend started.
    virtual int64_t nowMs() = 0;
    // Gives the time away for a moment. On the virtual clock this moves time on, so a busy wait
    // that calls it always ends.
    virtual void sleepMs(int ms) = 0;
};

// ---------------------------------------------------------------- events
enum class EventType {
    KeyDown,       // vk: Windows-style virtual-key code
    KeyUp,         // vk
    MouseMove,     // x, y in game-screen pixels
    MouseDown,     // button, x, y
    MouseUp,       // button, x, y
    FocusLost,     // the window lost activation
    CloseRequest,  // the window manager asked the window to close
    Quit,          // SIGINT / SIGTERM
    DeviceReset,   // the renderer lost and restored its device resources
};

enum MouseButton { MOUSE_LEFT = 1, MOUSE_RIGHT = 3 };

struct Event {
    EventType type = EventType::KeyDown;
    int vk = 0;
    int x = 0, y = 0;
    int button = 0;
};

class Input {
  public:
    virtual ~Input() = default;
    // Takes the oldest pending event; false when none is pending.
    virtual bool poll(Event& e) = 0;
    // The active keyboard layout as an 8-digit Windows-style layout id ("0000040C" = French,
    // France); "qo-unknown" style failures are reported as an empty string.
    virtual std::string keyboardLayoutName() = 0;
};

// ---------------------------------------------------------------- graphics
// Positions are in pixel-edge coordinates: pixel (i, j) covers [i, i + 1) x [j, j + 1), so a quad
// from (x, y) to (x + w, y + h) covers exactly w x h pixels.
struct Vertex {
    float x = 0, y = 0;  // screen pixels
    float u = 0, v = 0;  // texture coordinates 0..1
    uint32_t argb = 0xFFFFFFFF;
};

enum class FillMode { Opaque, Multiply };  // Multiply: result = 2 x source x destination

class Gfx {
  public:
    virtual ~Gfx() = default;
    // Desktop size before anything is opened; false when it cannot be read.
    virtual bool desktopSize(int& w, int& h) = 0;
    // Opens the game's full-screen display drawing at w x h (scaled to the desktop). 0 or -1.
    virtual int openDisplay(int w, int h) = 0;
    virtual void closeDisplay() = 0;

    // Loads a PNG/BMP with exact black as transparent; the path may use either separator. Returns a
    // handle > 0 (0 on failure) and the picture's size.
    virtual int loadTexture(const char* path, int& w, int& h) = 0;
    // A hint that loadTexture will be asked for this picture soon, possibly before the display is
    // open: a backend may read and decode the file meanwhile. Every load keeps its own result.
    virtual void prefetchPicture(const char* path) { (void)path; }
    virtual void releaseTexture(int tex) = 0;
    // Quad corners in the order top-left, top-right, bottom-left, bottom-right; tex 0 = untextured.
    virtual void drawQuad(int tex, const Vertex quad[4]) = 0;
    // A picture that moves on its own for as long as its screen shows (a scanning bar). It is
    // drawn like any other, but its motion alone does not hold the frames at the display's rate.
    virtual void drawAmbientQuad(int tex, const Vertex quad[4]) { drawQuad(tex, quad); }
    virtual void drawLine(float x1, float y1, float x2, float y2, uint32_t argb) = 0;
    virtual void fillRect(int x, int y, int w, int h, uint32_t argb, FillMode mode) = 0;

    // TrueType text: face is a face name or a font file (namesFontFile). Returns a handle > 0, or
    // 0 on failure.
    virtual int createFont(const char* face, int height, bool bold) = 0;
    virtual void releaseFont(int font) = 0;
    virtual void measureText(int font, const char* text, int& w, int& h) = 0;
    virtual void drawText(int font, const char* text, int x, int y, uint32_t argb) = 0;
    // The bitmap font draws glyphs as quads; it also names the whole text here so that recordings
    // (the headless draw list) can show it as text. The SDL backend ignores it.
    virtual void noteText(int x, int y, uint32_t argb, const char* text) {
        (void)x, (void)y, (void)argb, (void)text;
    }

    // A run of glyph quads of one texture (4 corners each, in drawQuad's order), drawn in one go.
    // Recordings keep them apart from pictures.
    virtual void drawGlyphs(int tex, const Vertex* quads, int count) {
        for (int i = 0; i < count; ++i) drawQuad(tex, quads + 4 * i);
    }
    // The largest texture the display takes (reported in the log only).
    virtual void maxTextureSize(int& w, int& h) { w = h = 0; }
    // True once after the display lost and rebuilt its resources (textures are restored by the
    // backend; fonts and whatever else the caller made must be made anew).
    virtual bool takeDeviceReset() { return false; }
    // Whether the drawing shows in a window rather than on the full-screen desktop (Alt+Enter
    // switches it too). A display without the choice answers false and ignores the switch.
    virtual bool windowed() { return false; }
    virtual void setWindowed(bool on) { (void)on; }

    virtual void beginFrame(bool clear) = 0;
    virtual void endFrame() = 0;
};

// ---------------------------------------------------------------- audio
class Audio {
  public:
    virtual ~Audio() = default;
    // Opens the sound device; false when it cannot be opened (the game then runs silent).
    virtual bool open() = 0;
    virtual void close() = 0;

    // Effects: load (decoded, cached by the backend as it likes) and play. Volume 0..128.
    // Returns a handle > 0, or 0 on failure.
    virtual int loadEffect(const char* path) = 0;
    virtual void playEffect(int effect, int volume) = 0;
    virtual void stopEffects() = 0;
    // True while that effect still sounds.
    virtual bool effectPlaying(int effect) {
        (void)effect;
        return false;
    }

    // Music: one stream at a time. Returns a handle > 0, or 0 on failure.
    virtual int openMusic(const char* path) = 0;
    virtual void closeMusic(int music) = 0;
    virtual void playMusic(int music) = 0;  // from the start
    virtual void pauseMusic(int music) = 0;
    virtual void resumeMusic(int music) = 0;
    virtual void stopMusic(int music) = 0;
    // Seconds; a track that has played to its end reports its duration, so "position below
    // duration" means the track has not finished (a paused track has not finished either).
    virtual double musicPosition(int music) = 0;
    virtual double musicDuration(int music) = 0;  // seconds, <= 0 when unknown
    virtual void setMusicVolume(int volume) = 0;  // 0..128
    virtual bool musicPlaying(int music) = 0;     // playing and not paused
    // Why the last open() or load failed, for the log; "" when unknown.
    virtual const char* lastError() { return ""; }
};

// ---------------------------------------------------------------- dialogs
class Dialogs {
  public:
    virtual ~Dialogs() = default;
    // Shows a modal information box and returns when it is dismissed.
    virtual void messageBox(const char* title, const char* text) = 0;
    // The same with a warning icon (the sound device failed; the game goes on without it).
    virtual void warningBox(const char* title, const char* text) { messageBox(title, text); }
};

// ---------------------------------------------------------------- the installed backend
struct Platform {
    Clock* clock = nullptr;
    Input* input = nullptr;
    Gfx* gfx = nullptr;
    Audio* audio = nullptr;
    Dialogs* dialogs = nullptr;
};

// The backend in use. A backend installs itself before the game starts.
Platform& platform();
void setPlatform(const Platform& p);

// ARGB helpers shared by everything that draws.
constexpr uint32_t argb(int a, int r, int g, int b) {
    return (uint32_t(a & 255) << 24) | (uint32_t(r & 255) << 16) | (uint32_t(g & 255) << 8) |
           uint32_t(b & 255);
}
constexpr uint32_t rgb(int r, int g, int b) {
    return argb(255, r, g, b);
}

}  // namespace ng
