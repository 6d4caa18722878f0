#include "commands/engine.h"
#include "config/engine_state.h"
#include "config/gameclock.h"
#include "config/log.h"
#include "console/window.h"
#include "platform/platform.h"
#include "shell/engine.h"
#include "shell/input.h"

bool startGame() {
    ng::Platform& p = ng::platform();
    gLog.print("\nEngine version : %s", kEngineVersionText);
    if (p.input) detectKeyboardLayout(*p.input);
    initGameEngine();
    if (quitRequested) return false;
    gInput.fillKeyTable();
    return true;
}

void runMainLoop() {
    ng::Platform& p = ng::platform();
    int64_t previous = 0;
    int elapsed = 0;
    while (!quitRequested) {
        if (p.input) pumpInputEvents(*p.input);
        runFrame(elapsed > 0 ? elapsed : 1);
        int64_t now = p.clock ? p.clock->nowMs() : previous + 1;
        elapsed = static_cast<int>(now - previous);
        previous = now;
    }
    shutdownEngine();
}

void resetGame() {
    resetEngineState();
    resetModeBlocks();
    int azerty = gInput.azertyKeyboard;
    gInput = InputModel();
    gInput.azertyKeyboard = azerty;
    resetGameClock();
    gCommandEngine.reset();
    gConsoleWindow.clear();
    gTipWindow.clear();
    // TODO(story/options/player/level/audio/images): their resets join here as they land.
}
