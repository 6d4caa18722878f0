#include "shell/startup.h"

#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "audio/playlist.h"
#include "audio/sound.h"
#include "commands/engine.h"
#include "config/log.h"
#include "config/options.h"
#include "config/story.h"
#include "config/textfile.h"
#include "console/window.h"
#include "platform/platform.h"
#include "render/font.h"
#include "render/renderer.h"
#include "shell/input.h"
#include "state/gameclock.h"
#include "world/level.h"

const char* const kEngineVersionText = "nullgrid-engine-1.00.final [Build : May 19 2011/20:39:51]";
const char* const kEngineBuildText = "nullgrid-engine-1.00.final [Build : May 19 2011/20:45:05]";

zemEngine gEngine;

namespace {

// What start-up got running, so that an early end or a second shutdown closes only that.
bool gRendererStarted = false;
bool gAudioStarted = false;

void closeStarted() {
    if (gRendererStarted) {
        render_Close();
        gRendererStarted = false;
    }
    if (gAudioStarted) {
        directXAudio_Shutdown();
        gAudioStarted = false;
    }
}

// The story could not be read: the player has been told, so end the game here, closing what has
// been started and nothing else (at start-up the audio has not been opened yet).
void storyMissing() {
    closeStarted();
    quitRequested = 1;
    if (frameCount > 0) {
        // Chosen while playing: frames cannot go on without a renderer, so the game ends here.
        logClose();
        std::exit(0);
    }
}

struct MenuImage {
    zemImage zemEngine::*image;
    const char* file;
    int w, h, fit;
    enum { None, FadeIn, VScan } modifier;
    bool words = false;  // words are painted in: each language has its own edition
    // No screen draws it before a level starts: it is read once the first frame has been shown,
    // so that frame does not wait for a full-screen picture it never shows.
    bool later = false;
};

const char* const kCursorFile = "mouse.png";  // in the skin's folder
const char* const kHighlightBarFile = "zem-graphics\\mainmenu-window-cursorbackground.png";

const MenuImage kMenuImages[] = {
    {&zemEngine::menuBackground, "zem-graphics\\mainmenu-background.png", 1280, 1024, 1,
     MenuImage::None, true},
    {&zemEngine::gameBackground, "zem-graphics\\main-background.png", 1280, 1024, 1,
     MenuImage::None, false, true},
    {&zemEngine::menuWindow, "zem-graphics\\mainmenu-window.png", 354, 203, 0, MenuImage::FadeIn},
    {&zemEngine::menuScanBar, "zem-graphics\\mainmenu-animbar.png", 1024, 16, 0, MenuImage::VScan},
    {&zemEngine::arrow, "zem-graphics\\mainmenu-arrowright.png", 20, 20, 0, MenuImage::None},
    {&zemEngine::returnButton, "zem-graphics\\mainmenu-return.png", 80, 20, 0, MenuImage::None,
     true},
    {&zemEngine::volumeBar, "zem-graphics\\mainmenu-volumebar.png", 300, 10, 0, MenuImage::None},
    {&zemEngine::volumeSlider, "zem-graphics\\mainmenu-volumebar-slider.png", 8, 8, 0,
     MenuImage::None},
    {&zemEngine::checkOn, "zem-graphics\\mainmenu-check-true.png", 20, 20, 0, MenuImage::None},
    {&zemEngine::checkOff, "zem-graphics\\mainmenu-check-false.png", 20, 20, 0, MenuImage::None},
};

bool gStartImagesAsked = false;  // since the engine last started

// The menus start in the first skin, whatever the options say.
void startInFirstSkin() {
    copyText(gOptions.skin, sizeof gOptions.skin, "terminal");
}

}  // namespace

void prefetchStartImages() {
    ng::Gfx* gfx = ng::platform().gfx;
    if (!gfx || gStartImagesAsked) return;
    gStartImagesAsked = true;
    startInFirstSkin();
    gfx->prefetchPicture(kBitmapFontFile);
    for (const MenuImage& m : kMenuImages)
        if (!m.later) gfx->prefetchPicture(m.file);
    for (size_t i = 0; i < std::size(gEngine.highlightBars); ++i)
        gfx->prefetchPicture(kHighlightBarFile);
    gfx->prefetchPicture(skinPath(kCursorFile).c_str());
    // Last in the queue: read while the first frame is drawn.
    for (const MenuImage& m : kMenuImages)
        if (m.later) gfx->prefetchPicture(m.file);
}

namespace {

bool gLaterImagesPending = false;

void loadMenuImages() {
    gLaterImagesPending = false;
    for (const MenuImage& m : kMenuImages) {
        zemImage& img = gEngine.*(m.image);
        if (m.later) {
            gLaterImagesPending = true;
            continue;
        }
        img.LoadFromFile(m.file, m.w, m.h, m.fit);
        if (m.modifier == MenuImage::None) continue;
        if (m.modifier == MenuImage::FadeIn)
            img.SetModifier(new CAnimationModifier_AlphaFadeIn);
        else
            img.SetModifier(new CAnimationModifier_VScan);
        img.modifier->reset(0, 0);
        img.modifier->start();
    }
    // The highlight bars stay invisible until a menu entry lights one up.
    for (zemImage& bar : gEngine.highlightBars) {
        bar.LoadFromFile(kHighlightBarFile, 310, 20, 0);
        bar.SetModifier(new CAnimationModifier_AlphaFadeIn);
        bar.modifier->reset(0, 0);
    }
}

}  // namespace

void loadLaterImages() {
    if (!gLaterImagesPending) return;
    gLaterImagesPending = false;
    for (const MenuImage& m : kMenuImages)
        if (m.later) (gEngine.*(m.image)).LoadFromFile(m.file, m.w, m.h, m.fit);
}

void zemEngine::reloadPicturesWithWords() {
    for (const MenuImage& m : kMenuImages)
        if (m.words) (this->*(m.image)).LoadFromFile(m.file, m.w, m.h, m.fit);
}

void zemEngine::releaseImages() {
    for (const MenuImage& m : kMenuImages) (this->*(m.image)).ReleaseTexture();
    for (zemImage& bar : highlightBars) bar.ReleaseTexture();
    cursor.ReleaseTexture();
}

void computeLayout(int w, int h) {
    layoutX = (w - 1024) / 3;
    layoutY = (h - 768) / 2;
    menuX = static_cast<int>(365 - (1280 - w) * 0.5);
    menuY = 200 + layoutY;
}

void initGameEngine() {
    gLog.print("\nModule::zemEngine - Starting...");

    startInFirstSkin();
    if (!loadSkinColors()) {
        quitRequested = 1;
        return;
    }

    prefetchStartImages();  // unless they were asked for before the display opened
    gStartImagesAsked = false;
    gLog.print("\nModule::zemEngine - Starting renderer...");
    if (render_Init() != 0) {
        quitRequested = 1;
        return;
    }
    gRendererStarted = true;

    // The volumes come with the options: the sound code reads the settings' own values.
    loadGameOptions();
    applyOptionsLanguage();
    // A game last left in a window starts in one again (--windowed asks for one anyway).
    if (gOptions.windowed == 1)
        if (ng::Gfx* gfx = ng::platform().gfx) gfx->setWindowed(true);
    settleStartStory();

    setStoryFatalHandler(storyMissing);
    if (!setGameMod(gOptions.mod) || quitRequested) {
        storyMissing();
        return;
    }

    loadMenuImages();
    menuX = static_cast<int>(365 - (1280 - screenWidth) * 0.5);
    menuY = 200;
    gEngine.cursor.LoadFromFile(skinPath(kCursorFile).c_str(), 20, 20, 0);

    layoutX = (screenWidth - 1024) / 3;
    // The map's hit tests add the level's own copy of the margin; it must match from the start.
    gLevel.mLayoutX = layoutX;

    directXAudio_Initialize();
    gAudioStarted = true;

    gameMode = MODE_INTRO;
    gCommandEngine.initCommands();

    layoutY = (screenHeight - 768) / 2;
    menuY += layoutY;
}

void shutdownEngine() {
    closeStarted();
    // Guarded so that a shutdown without any frame logs 0 instead of a division by zero. The
    // average stays in single precision like the sum and the caption's figure, so both agree to
    // the last digit shown.
    float fps = frameCount > 0 ? fpsSum / float(frameCount) : 0.0f;
    char line[256];
    std::snprintf(line, sizeof line, "%s @ FPS : %3.2f", kEngineBuildText, double(fps));
    gLog.print("\n%s", line);
    gLog.print("\nModule::zemEngine - Closed.");
    // Last of all, while the log is still open (the playlist itself lives until the process ends).
    gPlaylist.shutdown();
}

void resetEngineModules() {
    closeStarted();
    gEngine.releaseImages();
    setStoryFatalHandler(nullptr);
}
