#include "shell/level_flow.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "commands/engine.h"
#include "commands/level_tick.h"
#include "config/options.h"
#include "config/story.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "player/profile.h"
#include "render/renderer.h"
#include "shell/input.h"
#include "shell/level_start.h"
#include "shell/playing.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "support/workdir.h"
#include "world/level.h"

namespace {

using testsupport::Workdir;

std::string rows(const zemGameWindow& w) {
    std::string out;
    for (int r = 0; r < zemGameWindow::ROWS; ++r)
        if (w.row(r)[0]) out += std::string(w.row(r)) + "\n";
    return out;
}

// A level of the harbour story, started the way a new profile starts it.
struct LevelFlow : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    Workdir dir{"world"};
    void SetUp() override {
        hp.install();
        resetGame();
        gInput.fillKeyTable();
        ASSERT_TRUE(setGameMod("harbor.mod"));
        std::snprintf(gPlayer.Nickname, sizeof gPlayer.Nickname, "%s", "ayu");
        gOptions.dynamic_difficulty = 0;
        initNewGame(1);
        gameMode = MODE_INGAME;
        hp.clock.now = 1000;
    }
    void TearDown() override { resetGame(); }
    // Plays seconds of game time in the countdown's frames; the seconds it showed last.
    int countdownFor(int seconds) {
        int left = -1;
        for (int i = 0; i < seconds * 4; ++i) {
            hp.clock.now += 250;
            left = levelCountdown();
        }
        return left;
    }
    void press(int vk) {
        gInput.keyDown(vk);
        gInput.keyUp(vk);
    }
};

TEST_F(LevelFlow, ScoringAddsTheBonusesAndShowsMinutesAndSeconds) {
    struct Case {
        int levelMs, trace, allKnown, dynamic, scoreGain;
        const char* levelTime;
        const char* timeLine;
        const char* dynamicLine;
    } cases[] = {
        // 500 zero trace + 500 all hosts + (30 - 12) * 10
        {(12 * 60 + 5) * 1000, 0, 1, 0, 1180, "Level time       :  12:05",
         "dibawah 30 menit               : ya (+180 score points)",
         "dinamis                  : tidak"},
        {30 * 60 * 1000, 0, 1, 0, 1000, "Level time       :  30:00",
         "dibawah 30 menit               : tidak", "dinamis                  : tidak"},
        {29 * 60 * 1000 + 59999, 7, 0, 0, 10, "Level time       :  29:59",
         "dibawah 30 menit               : ya (+10 score points)",
         "dinamis                  : tidak"},
        // The starting hardware is difficulty 1: the bonus line says "ya" with 0 points.
        {59 * 1000, 3, 1, 1, 800, "Level time       :  0:59",
         "dibawah 30 menit               : ya (+300 score points)",
         "dinamis                  : ya (+0 score points)"},
    };
    for (const Case& c : cases) {
        gPlayer.mScore = 100;
        gPlayer.mMinuteCount = 0;
        gPlayer.mGlobalTrace = c.trace;
        gOptions.dynamic_difficulty = c.dynamic;
        for (qoHost& h : gLevel.mHosts) h.mKnown = 1;
        if (!c.allKnown) gLevel.mHosts.back().mKnown = 0;
        gLevel.mLevelTimeMs = c.levelMs;
        gameMode = MODE_LEVELCOMPLETED_WAIT;
        scoreLevel();
        EXPECT_EQ(gameMode, MODE_LEVELCOMPLETED);
        EXPECT_EQ(gPlayer.mScore, 100 + c.scoreGain) << c.levelTime;
        EXPECT_EQ(gPlayer.mMinuteCount, c.levelMs / 1000);
        runFrame(16);
        const std::string results = rows(gLevelIntro.introResults);
        EXPECT_NE(results.find(c.levelTime), std::string::npos) << results;
        EXPECT_NE(results.find(c.timeLine), std::string::npos) << results;
        EXPECT_NE(results.find(c.dynamicLine), std::string::npos) << results;
        EXPECT_NE(results.find(c.trace == 0 ? "0% jejak global   : ya (+500 score points)"
                                            : "0% jejak global   : tidak"),
                  std::string::npos)
            << results;
    }
}

TEST_F(LevelFlow, CountdownRunsFromFifteenAndScoresAfterIt) {
    gLevelState.nextLevelRequested = 1;
    gameMode = MODE_LEVELCOMPLETED_WAIT;
    gLevelState.levelDoneTime = gameClockSeconds();
    // The text the playing screen makes of it, and the overlays it closes when the level is
    // scored, are checked in WonLevelCountsDownWhileTheScreenStaysUsable.
    EXPECT_EQ(levelCountdown(), 15);
    EXPECT_EQ(countdownFor(15), 0);
    EXPECT_EQ(gameMode, MODE_LEVELCOMPLETED_WAIT);  // 15 s is not yet "more than 15"
    EXPECT_EQ(countdownFor(1), -1);
    EXPECT_EQ(gameMode, MODE_LEVELCOMPLETED);
    EXPECT_EQ(gLevelState.nextLevelRequested, 0);
    EXPECT_EQ(gPlayer.mMinuteCount, 0);  // the countdown is no playing time
}

TEST_F(LevelFlow, TraceAtHundredDuringTheCountdownLosesTheLevelUnscored) {
    gLevelState.nextLevelRequested = 1;
    gameMode = MODE_LEVELCOMPLETED_WAIT;
    gLevelState.levelDoneTime = gameClockSeconds();
    const int score = gPlayer.mScore;
    gPlayer.mGlobalTrace = 100;
    hp.clock.now += 20000;
    runFrame(16);
    EXPECT_EQ(gameMode, MODE_GAMEOVER);
    EXPECT_EQ(gPlayer.mGlobalTrace, 0);
    EXPECT_EQ(gPlayer.mLostCount, 1);
    EXPECT_EQ(gPlayer.mScore, score);
    runFrame(16);
    EXPECT_NE(rows(gLevelIntro.introText).find("Tingkat pelacakan telah mencapai 100%. Anda telah"),
              std::string::npos);
    press(vkey::RETURN);
    runFrame(16);
    EXPECT_EQ(gameMode, MODE_MAINMENU);
}

// The countdown's last second and the trace's hundredth point in one frame (a command typed just
// then, or an operation finishing): the level is lost, so it must not be scored as well.
TEST_F(LevelFlow, TraceAtHundredInTheFrameTheCountdownEndsIsNotScored) {
    gLevel.mObjectives.clear();  // every objective reached
    gLevelState.nextLevelRequested = 1;
    gameMode = MODE_LEVELCOMPLETED_WAIT;
    gLevelState.levelDoneTime = gameClockSeconds();
    gLevel.mLevelTimeMs = 60000;
    const int score = gPlayer.mScore;
    hp.clock.now += 15500;
    runFrame(16);
    ASSERT_EQ(gameMode, MODE_LEVELCOMPLETED_WAIT);
    gPlayer.mGlobalTrace = 100;
    hp.clock.now += 1000;
    runFrame(16);
    EXPECT_EQ(gameMode, MODE_GAMEOVER);
    EXPECT_EQ(gPlayer.mScore, score);
    EXPECT_EQ(gPlayer.mMinuteCount, 0);
    EXPECT_EQ(gPlayer.mLostCount, 1);
    runFrame(16);
    EXPECT_EQ(gameMode, MODE_GAMEOVER);
}

TEST_F(LevelFlow, ResultsLeadToTheNextLevelWithASaveAndTheLastToThePicture) {
    namespace fs = std::filesystem;
    fs::create_directories("zem-savegames");
    gameMode = MODE_LEVELCOMPLETED_WAIT;
    scoreLevel();
    press(vkey::RETURN);
    runFrame(16);
    EXPECT_EQ(gameMode, MODE_LEVELINTRO);
    EXPECT_EQ(gModLevelCurent, 1);
    EXPECT_STREQ(currentLevelName(), "level-tower");
    ASSERT_TRUE(fs::exists("zem-savegames/ayu.profile"));
    EXPECT_EQ(gPlayer.validateSaveGame("zem-savegames/ayu.profile"), 1);

    fs::remove("zem-savegames/ayu.profile");
    gameMode = MODE_LEVELCOMPLETED_WAIT;
    scoreLevel();
    press(vkey::RETURN);
    runFrame(16);
    EXPECT_EQ(gameMode, MODE_MODCOMPLETED);
    // The last level saves the finished career, one past the last level.
    ASSERT_TRUE(fs::exists("zem-savegames/ayu.profile"));
    EXPECT_EQ(gPlayer.validateSaveGame("zem-savegames/ayu.profile"), 1);
    EXPECT_EQ(gModLevelCurent, 2);
    // From the picture the career goes on: the story list, to choose what to play next.
    press(vkey::RETURN);
    runFrame(16);
    EXPECT_EQ(gameMode, MODE_SELECTMOD);
}

TEST_F(LevelFlow, IntroTypesOneCharacterAFrameAndSkipsCarriageReturns) {
    Workdir::write("story-harbor/level-docks/levelintro-text-1", "Pelabuhan\n");
    Workdir::write("story-harbor/level-docks/levelintro-text-2", "ab\r\ncd");
    gameMode = MODE_LEVELINTRO;
    for (int i = 0; i < 8; ++i) runFrame(16);
    EXPECT_EQ(rows(gLevelIntro.introResults), "ab\ncd\n");
    EXPECT_EQ(rows(gLevelIntro.introText), "Pelabuhan\n");
    press(vkey::RETURN);
    runFrame(16);
    EXPECT_EQ(gameMode, MODE_INGAME);
}

}  // namespace
