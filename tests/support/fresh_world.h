// Puts every piece of world state back to a fresh game, so tests never see each other's levels,
// players, stories or options.
#pragma once

#include "commands/engine.h"
#include "config/engine_state.h"
#include "config/gameclock.h"
#include "config/options.h"
#include "config/story.h"
#include "player/player.h"
#include "world/host.h"
#include "world/level.h"

namespace testsupport {

inline void freshWorld() {
    resetGameOptions();
    resetStory();
    setStoryFatalHandler(nullptr);
    gPlayer.resetAll();
    gLevel.reset();
    gLevel.mPlayer = nullptr;
    gCommandEngine.reset();
    resetGameClock();
    quitRequested = 0;
    seedPasswordRandom(12345);
}

}  // namespace testsupport
