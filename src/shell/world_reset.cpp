#include "shell/world_reset.h"

#include "audio/playlist.h"
#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/operations.h"
#include "config/options.h"
#include "config/story.h"
#include "console/window.h"
#include "player/player.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "state/random.h"
#include "world/level.h"

void resetLevelState() {
    gLevel.reset();
    gCommandEngine.hostNames.clear();
    gCommandEngine.fileNames.clear();
    // A request left over from the last level must not end this one the moment its objectives
    // are reached.
    gCommandEngine.nextLevelRequested = 0;
    operations_LevelReset();
}

void resetWorld() {
    resetEngineState();
    resetGameOptions();
    resetStory();
    setStoryFatalHandler(nullptr);
    resetGameClock();
    gameRandomReset();
    gPlayer.resetAll();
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
