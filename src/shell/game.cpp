#include "config/engine_state.h"
#include "config/log.h"
#include "platform/platform.h"
#include "shell/engine.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "shell/session_record.h"
#include "shell/world_reset.h"

bool startGame() {
    ng::Platform& p = ng::platform();
    gLog.print("\nEngine version : %s", kEngineVersionText);
    if (p.input) detectKeyboardLayout(*p.input);
    initGameEngine();
    if (quitRequested) return false;
    gInput.fillKeyTable();
    return true;
}

void runMainLoop(SessionRecorder* recorder) {
    ng::Platform& p = ng::platform();
    int64_t previous = 0;
    int elapsed = 0;
    while (!quitRequested) {
        if (p.input) pumpInputEvents(*p.input);
        runFrame(elapsed > 0 ? elapsed : 1);
        int64_t now = p.clock ? p.clock->nowMs() : previous + 1;
        elapsed = static_cast<int>(now - previous);
        previous = now;
        if (recorder) recorder->frameDone(elapsed);
    }
    shutdownEngine();
}

void resetGame() {
    resetEngineModules();
    resetWorld();
    resetScreens();
    // The layout is detected again at the next start; a game on another keyboard must not inherit
    // the AZERTY rule.
    gInput = InputModel();
}
