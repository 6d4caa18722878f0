#include <cstdio>
#include <string>

#include "audio/playlist.h"
#include "audio/sound.h"
#include "config/language.h"
#include "config/log.h"
#include "config/options.h"
#include "render/font.h"
#include "render/renderer.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "state/engine_state.h"

namespace {

// The intro has no screen of its own: it hands over to the menu start at once, in this frame.
class IntroScreen final : public Screen {
  public:
    void frame() override {
        gameMode = MODE_MENU_START;
        if (popKey() == KEY_ENTER || takeLeftClick()) gameMode = MODE_MENU_START;
    }
} gIntro;

// Discards whatever was pressed during start-up, then opens the main menu with its music and the
// welcome voice; the main menu's block runs later in this same frame.
class MenuStartScreen final : public Screen {
  public:
    void frame() override {
        if (popKey() != KEY_ENTER) takeLeftClick();
        gameMode = MODE_MAINMENU;
        gPlaylist.loadPlayList(PLAYLIST_MENU);
        gPlaylist.Play();
        playSound("zem-soundfx\\voice-welcome.wav");
    }
} gMenuStart;

// The fixed order in which the blocks are tested within one frame. A block that switches to a
// mode further down this list lets that mode's block run in the same frame.
constexpr int kBlockOrder[] = {
    MODE_INTRO,        MODE_MENU_START, MODE_MAINMENU,   MODE_LOADPROFILE, MODE_SELECTMOD,
    MODE_OPTIONS,      MODE_CREDITS,    MODE_NEWPROFILE, MODE_LEVELINTRO,  MODE_LEVELCOMPLETED,
    MODE_MODCOMPLETED, MODE_GAMEOVER,   MODE_INGAME,
};

bool blockRunsNow(int blockMode) {
    if (blockMode == MODE_INGAME)
        return gameMode == MODE_INGAME || gameMode == MODE_LEVELCOMPLETED_WAIT;
    return gameMode == blockMode;
}

}  // namespace

Screen& gIntroScreen = gIntro;
Screen& gMenuStartScreen = gMenuStart;

void runFrame(int elapsedMs) {
    if (elapsedMs <= 0) elapsedMs = 1;
    // The first frame has been shown: now the start pictures it did not need.
    if (frameCount > 0) loadLaterImages();
    // Floating point on purpose: whole seconds would stand every animation still.
    frameSeconds = elapsedMs / 1000.0;
    currentFps = 1000.0f / float(elapsedMs);
    fpsSum += currentFps;
    frameCount++;

    render_BeginFrame(1);
    bool ran = false;
    for (int mode : kBlockOrder) {
        if (!blockRunsNow(mode)) continue;
        ran = true;
        if (Screen* screen = screenOf(mode)) screen->frame();
    }
    // A mode that no block serves would leave the player before a screen that never changes:
    // said once in the log, where a bug report finds it, instead of failing silently.
    static int unservedLogged = -1;
    if (!ran && gameMode != unservedLogged) {
        gLog.print("\nzemEngine :: no screen runs mode %d (%s)", gameMode, gameModeName(gameMode));
        unservedLogged = gameMode;
    }

    // Drawn last, over everything else.
    if (gameMode != MODE_INTRO && gameMode != MODE_MENU_START)
        gEngine.cursor.Draw(mouseX(), mouseY());
    gPlaylist.Update();
    render_EndFrame();
}

std::string frameCaption() {
    char caption[512];
    const char* track = gPlaylist.currentTrackName();
    float average = frameCount > 0 ? fpsSum / float(frameCount) : 0.0f;
    std::snprintf(caption, sizeof caption, ng::tr("%s - Lagu: %s / FPS : %4.2f (i : %4.2f)"),
                  kEngineBuildText, track, double(average), double(currentFps));
    return caption;
}

void drawCaptionText(const std::string& caption) {
    render_DrawText(layoutX + 5, 5, caption.c_str(), colorText.r, colorText.g, colorText.b);
}

void drawFrameCaption() {
    drawCaptionText(frameCaption());
}
