// The real backend: one full-screen SDL2 window with an accelerated renderer (software as the
// fallback), SDL2_image pictures, SDL2_ttf text with faces found through fontconfig, keyboard and
// mouse events as Windows-style virtual-key codes, and message boxes. Sound is a separate backend
// (sdl_audio.h); the application installs both.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace ng {

class SdlPlatform {
  public:
    SdlPlatform();
    ~SdlPlatform();
    SdlPlatform(const SdlPlatform&) = delete;
    SdlPlatform& operator=(const SdlPlatform&) = delete;

    // Starts SDL's video and opens the game window (full screen on the desktop, or a window the
    // size of the drawing, or the largest that fits; the system cursor hidden). Alt+Enter
    // switches between the two while the game runs. False when that fails; see lastError().
    bool init(bool windowed = false);
    // Makes this backend (with the given sound backend, which may be null) the platform in use.
    void install(Audio* audio);
    void shutdown();
    std::string lastError() const;
    // Keep frames to the display's refresh (the default): vsync where the driver honours it, and
    // the backend's own pacing (60 Hz when the refresh is unknown) where it does not. Benchmarks
    // and tests turn it off before the renderer opens the display, to see the frame's real cost.
    void setVsync(bool on);
    // Frames per second the backend paces to once the display is open; 0 = not paced.
    int frameRate() const;

    Clock& clock();
    Input& input();
    Gfx& gfx();
    Dialogs& dialogs();

    // Tests: the renderer's current picture as 0xAARRGGBB pixels of the game screen (read before
    // the frame is presented). False when no display is open.
    bool readPixels(int x, int y, int w, int h, uint32_t* out);
    // Tests: how many times the leading pictures of a frame were copied from their composition.
    int composedLeadCopies() const;
    // Only what differs from the frame before is drawn, and an unchanged frame presents nothing
    // (the default). Tests turn it off to compare with every frame drawn whole.
    void setDrawChangesOnly(bool on);
    // Tests: frames presented so far, and the pixels the last frame drew again (0 = none).
    int framesPresented() const;
    long long redrawnPixels() const;
    // Tests: pictures not drawn for `ms` are put away (3 s by default); whether a picture holds
    // its texture now.
    void setPutAwayAfterMs(int ms);
    bool pictureHeld(int tex) const;
    // Tests: the frames keep the idle pace now.
    bool pacedIdle() const;
    // The renderer SDL opened ("software", "opengl", ...); empty while no display is open.
    std::string rendererName() const;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// What tells whether OpenGL on this display would be drawn by the CPU anyway.
struct DisplayClues {
    bool driverNamed = false;      // SDL_RENDER_DRIVER names a renderer: the player's choice
    bool softwareGlAsked = false;  // LIBGL_ALWAYS_SOFTWARE is set
    bool x11 = false;              // the display is an X server ...
    bool directRendering = false;  // ... that lets its clients draw on the GPU (DRI, NVIDIA's GLX)
    bool renderNode = false;       // a GPU this user may draw on (/dev/dri/renderD*, NVIDIA's)
};
// Where OpenGL would run on the CPU, SDL's own software renderer draws the same pictures with far
// less work and memory: no shader compiler to load and no rasteriser threads. A renderer named in
// SDL_RENDER_DRIVER is always what SDL opens.
bool preferSoftwareRenderer(const DisplayClues& clues);
// The clues of the display SDL's video has opened.
DisplayClues displayClues();

// The window for a drawing of drawW x drawH in a room of roomW x roomH: the drawing's own size,
// or the largest of the same shape that fits. Exposed for tests.
void fitWindow(int drawW, int drawH, int roomW, int roomH, int& w, int& h);

// Windows-style virtual-key code of an SDL key (scancode and keycode as SDL gives them, and whether
// NumLock is on: the keypad gives digits with it, its printed cursor keys without), 0 for keys the
// game has no code for. Exposed for tests.
int sdlKeyToVirtualKey(int scancode, int keycode, bool numLock);
// Layout id derived from what the letter and digit keys produce, e.g. "0000040C" for French
// AZERTY, "0000080C" for Belgian AZERTY, "00000407" for German QWERTZ, "00000409" otherwise.
std::string layoutNameFromKeys(int keyAtQ, int keyAtY, int keyAtW, int keyAtOne, int keyAtSix);

}  // namespace ng
