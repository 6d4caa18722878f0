/*
 * Starts the engine, runs its frame loop until a quit is requested, and resets modules, world,
 * screens and input for a fresh start.
 */
#include "config/log.h"
#include "platform/platform.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "shell/startup.h"
#include "shell/world_reset.h"
#include "state/engine_state.h"

bool startGame() {
    ng::Platform& p = ng::platform();
    gLog.print("\nEngine version : %s", kEngineVersionText);
    if (p.input) detectKeyboardLayout(*p.input);
    initGameEngine();
    // Initialization can request a quit, and the key table is then never filled.
    if (quitRequested) return false;
    gInput.fillKeyTable();
    return true;
}

int MainLoopStep::run(const std::function<int64_t()>& clockAtFrameEnd) {
    ng::Platform& p = ng::platform();
    if (p.input) pumpInputEvents(*p.input);
    // The time measured after the previous frame drives this one; a non-positive value runs as 1
    // ms.
    runFrame(elapsed > 0 ? elapsed : 1);
    logFlush();
    int64_t now = clockAtFrameEnd();
    elapsed = static_cast<int>(now - previous);
    previous = now;
    return elapsed;
}

void runMainLoop(const std::function<void(int)>& frameDone) {
    ng::Platform& p = ng::platform();
    MainLoopStep step;
    while (!quitRequested) {
        // Without a platform clock, each frame advances the time by exactly 1 ms.
        int ms = step.run([&] { return p.clock ? p.clock->nowMs() : step.previous + 1; });
        if (frameDone) frameDone(ms);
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
