/*
 * Prepares the in-level screens for the current level and then starts it. initNewGame resets the
 * level state, and for a new profile also the player's progress. It creates the intro and results
 * windows, the playing screen's windows and centred overlays, and the choice bars. Then it loads
 * the level with its completion dictionaries, fills the help and overview texts, sets up the tip
 * and tooltip, calls beginLevel and starts the game playlist. startCareer names the player, picks
 * the story's first level and runs initNewGame(1) before saving the profile.
 */
#include "shell/level_start.h"

#include "audio/playlist.h"
#include "commands/engine.h"
#include "config/log.h"
#include "config/options.h"
#include "config/story.h"
#include "config/textfile.h"
#include "player/player.h"
#include "player/profile.h"
#include "render/renderer.h"
#include "shell/playing.h"
#include "shell/startup.h"
#include "shell/world_reset.h"
#include "state/engine_state.h"
#include "world/level.h"
#include "world/worldmap.h"

// Each initNewGame call creates these windows and loads these images again.
LevelIntroParts gLevelIntro;

namespace {

// Skin files are found through skinPath; place gives the corner and size.
void createWindow(zemGameWindow& w, const ScreenRect& place, const char* skinFile, bool titleBar) {
    w.create(place.x, place.y, place.w, place.h, skinPath(skinFile).c_str(), titleBar);
}

void loadSkinImage(zemImage& image, const char* file, int w, int h) {
    image.LoadFromFile(skinPath(file).c_str(), w, h, 0);
}

// A fade that starts at once from nothing (the level picture, the tip).
void fadeInNow(zemImage& image) {
    // Reset and started in one step, so the fade runs from the first frame the image is drawn.
    image.SetModifier(new CAnimationModifier_AlphaFadeIn);
    image.modifier->reset(0, 0);
    image.modifier->start();
}

}  // namespace

void initNewGame(int newProfile) {
    const int W = screenWidth, H = screenHeight;
    PlayingScreen& s = gPlaying;

    gLog.print("\n init new game...");
    resetLevelState();
    // Only 1 resets progress; any other value keeps the loaded money, score and hardware.
    if (newProfile == 1) {
        gPlayer.resetProgress();
        gPlayer.setIdentity(gPlayer.Nickname, "localhost");
    }

    // Windows and frames, in the order the level's screens stack them.
    gLevelIntro.introText.create((W - 800) / 2 + 270, layoutY + 149, 600, 180, nullptr, true);
    // The intro windows sit in an 800-wide layout centred on the screen: with W = 1280 this window
    // starts at x = 240 + 5 = 245.
    gLevelIntro.introResults.create((W - 800) / 2 + 5, layoutY + 339, 800, 370, nullptr, true);
    loadSkinImage(gLevelIntro.introFrame, "window-levelintro.png", 800, 500);
    loadSkinImage(gLevelIntro.resultsFrame, "window-levelcompleted.png", 800, 500);
    loadSkinImage(gEngine.cursor, "mouse.png", 20, 20);
    const PlayingLayout l = playingLayout();
    createWindow(gConsoleWindow, l.console, "window-console.png", true);
    createWindow(s.worldMap, l.worldMap, "window-worldmap.png", true);
    createWindow(s.systemPanel, l.systemPanel, "window-systempanel.png", true);
    createWindow(s.messages, l.messages, "window-messages.png", true);
    struct Overlay {
        zemGameWindow* window;
        const char* file;
        int w, h;
    };
    const Overlay overlays[] = {
        {&s.quickHelp, "window-quickhelp.png", 710, 370},
        {&s.objectives, "window-levelobjectives.png", 710, 370},
        {&s.overview, "window-leveloverview.png", 710, 370},
        {&s.quitQuestion, "window-quitlevel.png", 310, 160},
        {&s.paused, "window-paused.png", 310, 160},
    };
    for (const Overlay& o : overlays) {
        // Each overlay is centred: with W = 1280 the 710-wide quick help starts at x = 285.
        createWindow(*o.window, {(W - o.w) / 2, (H - o.h) / 2, o.w, o.h}, o.file, true);
        // Starts closed: the playing screen opens it.
        o.window->attachModifier(new CAnimationModifier_ScaleIn);
        o.window->modifier->reset(o.w, o.h);
    }

    for (zemImage& bar : s.choiceBars) {
        // Every choice bar takes the size of the first quit bar in the layout.
        loadSkinImage(bar, "cursorbackground.png", l.quitBars[0].w, l.quitBars[0].h);
        bar.SetModifier(new CAnimationModifier_AlphaFadeIn);
        // Reset but not started, unlike fadeInNow: the bars stay hidden until something starts
        // their fade.
        bar.modifier->reset(768, 0);
    }

    // Command output goes to the console window created above.
    gCommandEngine.console = &gConsoleWindow;
    s.commandLine.reset();

    // levelPath ties the picture to the current level.
    gLevelIntro.levelPicture.LoadFromFile(levelPath("introimage.bmp").c_str(), 240, 180, 0);
    fadeInNow(gLevelIntro.levelPicture);

    // The level is loaded before fillCompletionDictionaries reads it.
    gLevel.loadFromFile();
    fillCompletionDictionaries(gLevel);
    copyText(gLevel.mStatusText, sizeof gLevel.mStatusText, "idle");

    loadSkinImage(s.scanLine, "slider.png", 10, 10);
    s.scanLine.SetModifier(new CAnimationModifier_HScan);
    s.scanLine.modifier->reset(0, 674);
    s.scanLine.modifier->start();
    s.quickHelp.displayFile("zem-content/popup-quickhelp.txt", 1);
    // The overview shows both intro texts, with a blank line between them.
    s.overview.displayFile(levelPath("levelintro-text-1").c_str(), 1);
    s.overview.print("\n");
    s.overview.displayFile(levelPath("levelintro-text-2").c_str(), 0);

    createWindow(gTipWindow, l.tip, "tooltip.png", false);
    // The fade belongs to the picture alone: the tip's text shows while its box fades in.
    fadeInNow(gTipWindow.background);
    loadSkinImage(s.hostTooltip, "tooltip-host.png", 260, 85);
    s.hostTooltip.SetModifier(new CAnimationModifier_ScaleInH);
    s.hostTooltip.modifier->reset(260, 85);
    setTooltipImage(&s.hostTooltip);
    loadSkinImage(s.highlightBar, "window-messages-highlightbar.png", l.highlightBar.w,
                  l.highlightBar.h);
    s.highlightBar.SetModifier(new CAnimationModifier_VScan2);

    showTip("\nTekan F1 untuk bantuan...");
    gLevel.mPlayer = &gPlayer;
    s.icons.load();

    // Clearing both windows keeps an earlier level's text from showing in this one.
    gConsoleWindow.clear();
    s.messages.clear();

    // beginLevel runs last, after every window and the level exist.
    s.beginLevel();

    gPlaylist.loadPlayList(PLAYLIST_GAME);
    gPlaylist.Play();
}

void startCareer(const char* nickname) {
    copyText(gPlayer.Nickname, sizeof gPlayer.Nickname, nickname);
    // Level 0 is the story's first; the intro mode is set before the level is prepared, and the
    // profile is saved after it.
    gModLevelCurent = 0;
    gameMode = MODE_LEVELINTRO;
    initNewGame(1);
    saveCurrentProfile();
}
