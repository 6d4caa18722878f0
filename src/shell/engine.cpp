#include "shell/engine.h"

#include <cstdio>

#include "commands/engine.h"
#include "config/gameclock.h"
#include "config/log.h"
#include "console/window.h"
#include "platform/platform.h"
#include "shell/input.h"

const char* const kEngineVersionText = "nullgrid-engine-1.00.final [Build : May 19 2011/20:39:51]";
const char* const kEngineBuildText = "nullgrid-engine-1.00.final [Build : May 19 2011/20:45:05]";

namespace {

// What start-up got running, so that an early end or a second shutdown closes only that.
bool gRendererStarted = false;
bool gAudioStarted = false;

void closeStarted() {
    if (gRendererStarted) {
        // TODO(render): render_Close();
        gRendererStarted = false;
    }
    if (gAudioStarted) {
        // TODO(audio): directXAudio_Shutdown();
        gAudioStarted = false;
    }
}

[[maybe_unused]] void failStartup() {
    closeStarted();
    quitRequested = 1;
}

}  // namespace

void computeLayout(int w, int h) {
    layoutX = (w - 1024) / 3;
    layoutY = (h - 768) / 2;
    menuX = static_cast<int>(365 - (1280 - w) * 0.5);
    menuY = 200 + layoutY;
}

void initGameEngine() {
    gLog.print("\nModule::zemEngine - Starting...");

    // TODO(options): skin "terminal" and loadSkinColors(); on failure failStartup() and return.

    gLog.print("\nModule::zemEngine - Starting renderer...");
    // TODO(render): if (render_Init() != 0) { failStartup(); return; }
    gRendererStarted = true;

    // TODO(options): loadGameOptions();
    // TODO(story): setGameMod(gOptions.mod); false or quitRequested -> failStartup(), return.

    // TODO(images): the menu images, the six highlight bars last, then the cursor from the skin.
    int w = 1024, h = 768;
    // TODO(render): w = screenWidth; h = screenHeight;
    computeLayout(w, h);
    // TODO(level): gLevel.mLayoutX = layoutX;

    // TODO(audio): directXAudio_Initialize(); gAudioStarted = true;

    gameMode = MODE_INTRO;
    gCommandEngine.initCommands();
}

void shutdownEngine() {
    closeStarted();
    // Guarded so that a shutdown without any frame logs 0 instead of a division by zero.
    double fps = frameCount > 0 ? double(fpsSum) / frameCount : 0.0;
    char line[256];
    std::snprintf(line, sizeof line, "%s @ FPS : %3.2f", kEngineBuildText, fps);
    gLog.print("\n%s", line);
    gLog.print("\nModule::zemEngine - Closed.");
}
