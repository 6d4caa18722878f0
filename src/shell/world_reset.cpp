#include "shell/world_reset.h"

#include "audio/playlist.h"
#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/level_tick.h"
#include "config/options.h"
#include "config/story.h"
#include "console/window.h"
#include "player/player.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "state/random.h"
#include "world/level.h"

void resetLevelState() {
    // Both records as a whole: a request, an operation or a bounced link left over from the last
    // level must not reach into this one, and a field added to either cannot be missed here.
    gLevel.reset();
    gLevelState = LevelState{};
}

void resetWorld() {
    resetEngineState();
    resetGameOptions();
    resetStory();
    setStoryFatalHandler(nullptr);
    resetGameClock();
    gameRandomReset();
    gPlayer.resetAll();
    gLevelResult = LevelResult{};
    gCommandEngine.reset();
    resetLevelState();
    gLevel.mLayoutX = 0;
    gLevel.mPlayer = nullptr;
    gConsoleWindow.clear();
    gTipWindow.clear();
    tipTime = 0;
    gPlaylist.reset();
    directXAudio_Reset();
}
