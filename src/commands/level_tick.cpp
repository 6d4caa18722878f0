#include "commands/level_tick.h"

#include <cstdio>

#include "commands/engine.h"
#include "commands/operations.h"
#include "commands/world_access.h"
#include "config/language.h"
#include "config/log.h"
#include "config/options.h"
#include "config/saturate.h"
#include "console/window.h"
#include "player/player.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "world/level.h"

LevelResult gLevelResult;

bool levelLostToTrace() {
    return gPlayer.mGlobalTrace >= LEVEL_TRACE_LIMIT;
}

int levelTickBegin(int elapsedMs, bool paused) {
    if (!paused) gLevel.addLevelTime(elapsedMs);
    return gLevel.UpdateMessages();
}

void levelTickPrompt() {
    if (const qoHost* h = levelHost(connectedHostIndex())) {
        char host[HOST_NAME_SIZE + 16];
        std::snprintf(host, sizeof host, "%s[%d]", h->mName.c_str(), gLevel.mConnectedPort);
        gPlayer.setIdentity("root", host);
    } else {
        gPlayer.setIdentity(gPlayer.Nickname, "localhost");
    }
}

void levelTickOperations() {
    operations_Tick();
}

LevelTickEnd levelTickEnd(zemGameWindow& objectiveList) {
    LevelTickEnd end;
    // The tip waits one frame after the objective is reached: the evaluation below finds it.
    const int reached = gLevel.takeNewlyDoneObjective();
    if (reached >= 0) {
        char tip[96];
        std::snprintf(
            tip, sizeof tip,
            ng::tr("Target %d level selesai!\nTekan F2 untuk melihat target \nakhir level."),
            reached + 1);
        showTip(tip);
    }

    LevelState& level = gLevelState;
    // Evaluated every frame, asked or not: the objectives overlay shows the list it writes, and
    // the tip of a newly reached objective must not wait for a nextlevel. Once the countdown runs
    // the level is won: money spent or trace gained meanwhile (an upgrade for the next level, an
    // operation that ends) no longer takes the countdown away.
    const bool allDone =
        gLevel.evaluateObjectives(objectiveList, gameMode == MODE_LEVELCOMPLETED_WAIT) == 1;

    if (level.nextLevelRequested && !allDone) {
        consolePrint(
            "\n Anda belum dapat berpindah ke level berikutnya karena semua target pada level "
            "belum tercapai.\n");
        level.nextLevelRequested = 0;
    }
    if (allDone && level.nextLevelRequested) {
        if (gameMode == MODE_INGAME) {
            gLevelState.levelDoneTime = gameClockSeconds();
            gameMode = MODE_LEVELCOMPLETED_WAIT;
            gLog.print("\nzemEngine :: switch to MODE_LEVELCOMPLETED_WAIT");
            operations_StopAll();
            consolePrint("\n Semua target tercapai! Level berikutnya dimulai dalam %d detik.\n",
                         LEVEL_COUNTDOWN_SECONDS);
        }
        if (gameMode == MODE_LEVELCOMPLETED_WAIT) {
            end.countdownLeft = levelCountdown();
            end.levelEnded = gameMode == MODE_LEVELCOMPLETED;
        }
    }

    if (levelLostToTrace()) {
        qoPlayerInfo& p = gPlayer;
        addTo(p.mLostCount, 1);
        gameMode = MODE_GAMEOVER;
        p.mGlobalTrace = 0;
        operations_StopAll();
        end.levelEnded = true;
    }
    return end;
}

int levelCountdown() {
    const int waited = gameClockSeconds() - gLevelState.levelDoneTime;
    // Tested before anything is shown, so the countdown never shows a negative second.
    if (waited > LEVEL_COUNTDOWN_SECONDS) {
        // The trace may reach its limit in the very frame the countdown ends (a command typed
        // just then, an operation finishing): that level is lost, not won and lost at once.
        if (!levelLostToTrace()) scoreLevel();
        return -1;
    }
    return LEVEL_COUNTDOWN_SECONDS - waited;
}

void scoreLevel() {
    qoPlayerInfo& p = gPlayer;
    LevelResult& r = gLevelResult;
    gameMode = MODE_LEVELCOMPLETED;
    gLevelState.nextLevelRequested = 0;
    r.lastLevelSeconds = gLevel.levelSeconds();
    addTo(p.mMinuteCount, r.lastLevelSeconds);

    r.zeroTraceBonusGiven = p.mGlobalTrace == 0;
    if (r.zeroTraceBonusGiven) addTo(p.mScore, LEVEL_BONUS_POINTS);

    r.allHostsBonusGiven = 1;
    for (const qoHost& h : gLevel.mHosts)
        if (!h.mKnown) r.allHostsBonusGiven = 0;
    if (r.allHostsBonusGiven) addTo(p.mScore, LEVEL_BONUS_POINTS);

    if (gOptions.dynamic_difficulty)
        addTo(p.mScore, (p.difficultyLevel() - 1) * LEVEL_BONUS_POINTS);

    const int minutes = r.lastLevelSeconds / 60;
    r.timeBonus = minutes < 30 ? (30 - minutes) * 10 : 0;
    addTo(p.mScore, r.timeBonus);

    gLog.print("\nLEVEL COMPELETED IN : %d:%d", r.lastLevelSeconds / 60, r.lastLevelSeconds % 60);
}
