#include "shell/world_reset.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "commands/engine.h"
#include "commands/level_tick.h"
#include "commands/operations.h"
#include "commands/trace.h"
#include "config/story.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "shell/level_start.h"
#include "shell/startup.h"
#include "state/gameclock.h"
#include "state/random.h"
#include "support/console_text.h"
#include "support/workdir.h"
#include "world/level.h"

namespace {

struct FreshGames : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    testsupport::Workdir wd{"world"};
    void SetUp() override { hp.install(); }
    void TearDown() override { resetGame(); }

    struct Dealt {
        std::vector<std::string> passwords;  // every service of the level, in level order
        std::vector<int> rolls;              // what the game rolls next
    };
    // Starts a game on the first level of the harbor story with the given seed.
    static Dealt dealt(uint32_t seed) {
        resetGame();
        gameRandomSeed(seed);
        EXPECT_TRUE(setGameMod("harbor.mod"));
        gLevel.mPlayer = &gPlayer;
        gLevel.loadFromFile();
        Dealt d;
        for (const qoHost& h : gLevel.mHosts)
            for (const HostService& s : h.mServices) d.passwords.emplace_back(s.password);
        for (int i = 0; i < 8; ++i) d.rolls.push_back(gameRandom(1000));
        return d;
    }
};

TEST_F(FreshGames, SameSeedSamePasswordsAndRolls) {
    const Dealt first = dealt(31337);
    // The warehouse holds the rn04..rn64 services; without it the passwords would prove nothing.
    ASSERT_NE(gLevel.findHost("warehouse"), -1);
    const Dealt again = dealt(31337);
    EXPECT_EQ(again.passwords, first.passwords);
    EXPECT_EQ(again.rolls, first.rolls);
    // Both draw from the seed: another seed deals other passwords and other rolls.
    const Dealt other = dealt(31338);
    EXPECT_NE(other.passwords, first.passwords);
    EXPECT_NE(other.rolls, first.rolls);
}

// A recorded or scripted seed holds for the whole session: every level start deals its passwords
// from it, whatever the clock says, so a replay that starts the same levels deals the same ones.
TEST_F(FreshGames, ASeedHoldsAcrossLevelStarts) {
    auto session = [this](uint32_t seed, int64_t clockMs) {
        hp.clock.now = clockMs;
        resetGame();
        gameRandomSeed(seed);
        EXPECT_TRUE(setGameMod("harbor.mod"));
        std::vector<std::vector<std::string>> starts;
        for (int i = 0; i < 3; ++i) {
            hp.clock.now += 61000;  // a minute of play between two starts
            initNewGame(i == 0 ? 1 : 0);
            std::vector<std::string> passwords;
            for (const qoHost& h : gLevel.mHosts)
                for (const HostService& s : h.mServices) passwords.emplace_back(s.password);
            starts.push_back(passwords);
        }
        starts.push_back({std::to_string(gameRandom(1000000))});
        return starts;
    };
    const auto first = session(4242, 1000);
    EXPECT_EQ(session(4242, 987654), first);
    // Every start deals anew: the level played again does not get the passwords it had.
    EXPECT_NE(first[1], first[0]);
    EXPECT_NE(first[2], first[1]);
    EXPECT_NE(session(4243, 1000), first);
}

// Whatever the last level left behind, the next one starts clean, while the career and the command
// table go on.
TEST_F(FreshGames, LevelResetClearsTheLevelButKeepsThePlayer) {
    dealt(1);
    gCommandEngine.initCommands("no-such-alias-file");
    gPlayer.mMoney = 1234;
    gLevelState.hostNames.add("gate-01");
    gLevelState.fileNames.add("loot.txt");
    bouncedLink().add(0);
    trace_Start(12000, 0);
    gLevelState.op.busyMarker = 1;
    gLevelState.op.kind = OP_CRACK;
    gLevelState.op.crack.active = 1;
    gLevelState.nextLevelRequested = 1;
    const int commands = gCommandEngine.commandNames.count;

    resetLevelState();

    EXPECT_EQ(gLevel.hostCount(), 0);
    EXPECT_TRUE(gLevel.mHosts.empty());
    EXPECT_EQ(gLevelState.hostNames.count, 0);
    EXPECT_EQ(gLevelState.fileNames.count, 0);
    EXPECT_EQ(bouncedLink().length(), 0);
    EXPECT_EQ(traceTimer().state, TraceTimer::ENDED);
    EXPECT_STREQ(traceText(), "-");
    EXPECT_EQ(gLevelState.op.busyMarker, -1);
    EXPECT_EQ(gLevelState.op.kind, OP_NONE);
    EXPECT_EQ(gLevelState.op.crack.active, 0);
    EXPECT_EQ(gLevelState.nextLevelRequested, 0);
    EXPECT_EQ(gPlayer.mMoney, 1234);
    EXPECT_EQ(gCommandEngine.commandNames.count, commands);
    EXPECT_NE(gCommandEngine.findCommand("crack"), nullptr);
}

// A level started again after one played partway starts as a fresh game's does: the same lines
// typed into both, and the same half minute of operation ticks, give the same answers. Whatever
// of the last level's record would leak (a running crack with its trace, the bounced link, a
// standing request to move on, names to complete) shows in what they print.
TEST_F(FreshGames, ALevelPlayedPartwayLeavesNothingToTheNextStart) {
    auto start = [](int newProfile) {
        gameRandomSeed(5);
        gCommandEngine.initCommands("no-such-alias-file");
        initNewGame(newProfile);
    };
    auto type = [](const char* line) {
        gCommandEngine.execCommand(line);
        return testsupport::takeConsoleText();
    };
    auto probe = [&] {
        std::string seen;
        for (const char* line : {"bounceinfo", "ls", "logout", "nextlevel", "abort"})
            seen += type(line);
        for (int i = 0; i < 30; ++i) {
            hp.clock.now += 1000;
            levelTickOperations();
        }
        seen += testsupport::takeConsoleText();
        seen += std::string("|") + gLevel.mStatusText + "|" + traceText() + "|" +
                std::to_string(gLevelState.hostNames.count) + "," +
                std::to_string(gLevelState.fileNames.count) + "|" +
                std::to_string(gLevelState.levelDoneTime);
        return seen;
    };

    resetGame();
    ASSERT_TRUE(setGameMod("harbor.mod"));
    start(1);
    testsupport::takeConsoleText();
    const std::string fresh = probe();

    resetGame();
    ASSERT_TRUE(setGameMod("harbor.mod"));
    start(1);
    for (const char* line : {"connect ledger 23", "bounce ledger", "logout", "crack gate-01 80",
                             "nextlevel"})
        type(line);
    // The play must have left something of each kind behind, or the comparison proves nothing.
    ASSERT_EQ(gLevelState.op.kind, OP_CRACK);
    ASSERT_TRUE(traceTimer().running());
    ASSERT_EQ(bouncedLink().length(), 1);
    ASSERT_EQ(gLevelState.nextLevelRequested, 1);
    gLevelState.levelDoneTime = gameClockSeconds() + 7;
    gCommandEngine.reset();  // the engine's rows come again with the start below
    start(0);
    testsupport::takeConsoleText();
    EXPECT_EQ(probe(), fresh);
}

}  // namespace
