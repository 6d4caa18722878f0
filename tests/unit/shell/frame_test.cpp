#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "config/log.h"
#include "console/window.h"
#include "platform/headless/headless.h"
#include "shell/input.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/random.h"
#include "support/block_screen.h"
#include "support/workdir.h"

namespace {

TEST(Layout, MarginsFollowTheScreenSize) {
    struct Case {
        int w, h, layoutX, layoutY, menuX, menuY;
    } cases[] = {
        {1024, 768, 0, 0, 237, 200},
        {1280, 1024, 85, 128, 365, 328},
        {1152, 864, 42, 48, 301, 248},
        {1025, 769, 0, 0, 237, 200},  // 237.5 is cut toward zero
    };
    for (const Case& c : cases) {
        computeLayout(c.w, c.h);
        EXPECT_EQ(layoutX, c.layoutX) << c.w;
        EXPECT_EQ(layoutY, c.layoutY) << c.h;
        EXPECT_EQ(menuX, c.menuX) << c.w;
        EXPECT_EQ(menuY, c.menuY) << c.h;
    }
}

// Records which blocks ran, frame by frame.
std::vector<std::string> gRan;

struct ModeMachine : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    void SetUp() override {
        hp.install();
        resetGame();
        gInput.fillKeyTable();
        gRan.clear();
    }
    void TearDown() override { resetGame(); }
};

TEST_F(ModeMachine, FirstFrameGoesFromIntroToTheMainMenuAndDiscardsStartupKeys) {
    setModeBlock(MODE_MAINMENU, [] {
        gRan.push_back("menu");
        gRan.push_back(std::to_string(popKey()));
    });
    gInput.keyDown('A');
    gInput.keyDown(vkey::RETURN);
    gInput.mouse(3, 4, ng::MOUSE_LEFT, true);
    runFrame(1);
    EXPECT_EQ(gameMode, MODE_MAINMENU);
    // The intro took Enter, the menu start took 'a' and the click; the menu found nothing left.
    EXPECT_EQ(gRan, (std::vector<std::string>{"menu", "0"}));
    EXPECT_EQ(takeLeftClick(), 0);
}

TEST_F(ModeMachine, LaterBlockRunsInTheSameFrameEarlierBlockInTheNext) {
    gameMode = MODE_MAINMENU;
    setModeBlock(MODE_MAINMENU, [] {
        gRan.push_back("menu");
        gameMode = MODE_NEWPROFILE;
    });
    setModeBlock(MODE_NEWPROFILE, [] { gRan.push_back("newprofile"); });
    runFrame(16);
    EXPECT_EQ(gRan, (std::vector<std::string>{"menu", "newprofile"}));

    gRan.clear();
    gameMode = MODE_OPTIONS;
    setModeBlock(MODE_OPTIONS, [] {
        gRan.push_back("options");
        gameMode = MODE_MAINMENU;
    });
    runFrame(16);
    EXPECT_EQ(gRan, (std::vector<std::string>{"options"}));
    EXPECT_EQ(gameMode, MODE_MAINMENU);
}

TEST_F(ModeMachine, PlayingBlockServesTheLevelCountdownToo) {
    setModeBlock(MODE_INGAME, [] { gRan.push_back(gameModeName(gameMode)); });
    setModeBlock(MODE_GAMEOVER, [] { gRan.push_back("gameover"); });
    gameMode = MODE_LEVELCOMPLETED_WAIT;
    runFrame(16);
    // A switch from the playing block back up to game over shows only from the next frame.
    setModeBlock(MODE_INGAME, [] {
        gRan.push_back(gameModeName(gameMode));
        gameMode = MODE_GAMEOVER;
    });
    gameMode = MODE_INGAME;
    runFrame(16);
    runFrame(16);
    EXPECT_EQ(gRan,
              (std::vector<std::string>{"MODE_LEVELCOMPLETED_WAIT", "MODE_INGAME", "gameover"}));
}

TEST_F(ModeMachine, FrameStatisticsKeepFractions) {
    gameMode = MODE_CREDITS;
    runFrame(16);
    EXPECT_DOUBLE_EQ(frameSeconds, 0.016);
    EXPECT_FLOAT_EQ(currentFps, 62.5f);
    runFrame(3);
    EXPECT_DOUBLE_EQ(frameSeconds, 0.003);
    EXPECT_EQ(frameCount, 2);
    EXPECT_FLOAT_EQ(fpsSum / frameCount, (62.5f + 1000.0f / 3) / 2);
}

// A mode no block serves (the unused 5, a value past the last) must not stop the game with a
// crash: the frame still ends, and the log names the mode once, not sixty times a second.
TEST_F(ModeMachine, AModeWithoutAScreenIsLoggedOnceAndNothingRuns) {
    testsupport::Workdir dir;
    dir.openLog();
    for (const int mode : {5, int(MODE_COUNT), -1}) {
        SCOPED_TRACE(mode);
        gameMode = mode;
        const int frames = frameCount;
        runFrame(16);
        runFrame(16);
        EXPECT_EQ(frameCount, frames + 2);
        EXPECT_EQ(gameMode, mode);
        const std::string log = dir.log();
        const std::string line = "zemEngine :: no screen runs mode " + std::to_string(mode) + " (";
        EXPECT_NE(log.find(line), std::string::npos) << log;
        EXPECT_EQ(log.find(line), log.rfind(line)) << log;
    }
}

}  // namespace

// A fresh game on the same virtual clock must play out like the first one did: neither the rolls
// of an earlier game nor its tip stamp may leak into it.
TEST_F(ModeMachine, AFreshGameForgetsTheRollsAndTipOfTheLastOne) {
    auto rolls = [] {
        std::vector<int> r;
        for (int i = 0; i < 8; ++i) r.push_back(gameRandom(1000));
        return r;
    };
    hp.clock.now = 5000;
    resetGame();
    const std::vector<int> first = rolls();

    gameRandomSeed(99);  // the last game was seeded by a script...
    rolls();
    showTip("lama");  // ...and showed a tip
    hp.clock.now = 5000;
    resetGame();
    EXPECT_EQ(rolls(), first);
    EXPECT_EQ(tipTime, 0);
}
