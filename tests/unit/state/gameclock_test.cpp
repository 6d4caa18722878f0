/*
 * Checks the game clock against the headless platform's settable clock: game time is process time
 * minus all paused time added, whole seconds come from that, a reset forgets the pauses, and
 * waitSeconds moves time on until the seconds count has grown. Each test resets the clock first
 * and last because pauses add up across calls.
 */
#include "state/gameclock.h"

#include <gtest/gtest.h>

#include "platform/headless/headless.h"

namespace {

class GameClockTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hp.install();
        resetGameClock();
    }
    void TearDown() override { resetGameClock(); }
    ng::headless::HeadlessPlatform hp;
};

TEST_F(GameClockTest, PausedTimeIsTakenOff) {
    // Seconds are whole ones cut down, not rounded: in {12345, 2346}, 12345 - 2346 = 9999 ms,
    // which gives 9 seconds.
    struct Case {
        int64_t processMs;
        int pausedMs;
        int ms, seconds;
    } cases[] = {
        {0, 0, 0, 0},           {999, 0, 999, 0},       {1999, 0, 1999, 1},
        {10000, 5000, 5000, 5}, {12345, 2346, 9999, 9},
    };
    for (const Case& c : cases) {
        resetGameClock();
        hp.clock.now = c.processMs;
        addPausedTime(c.pausedMs);
        EXPECT_EQ(gameClockMs(), c.ms) << c.processMs << " - " << c.pausedMs;
        EXPECT_EQ(gameClockSeconds(), c.seconds) << c.processMs << " - " << c.pausedMs;
    }
}

TEST_F(GameClockTest, PausesAddUpAndResetForgetsThem) {
    hp.clock.now = 20000;
    addPausedTime(3000);
    addPausedTime(2000);
    EXPECT_EQ(gameClockMs(), 15000);
    resetGameClock();
    EXPECT_EQ(gameClockMs(), 20000);
}

// From 1500 ms the game clock reads second 1, so waiting 2 seconds ends when it reads 3, at 3000
// ms rather than 3500.
TEST_F(GameClockTest, WaitSecondsMovesTheVirtualClockOnUntilTheSecondsGrew) {
    struct Case {
        int64_t start;
        int seconds;
        int64_t end;
    } cases[] = {
        {0, 2, 2000},     // whole seconds on the game clock, not 2000 ms from the start
        {1500, 2, 3000},  //
        {4000, 0, 4000},  // nothing to wait for
        {4000, -3, 4000},
    };
    for (const Case& c : cases) {
        hp.clock.now = c.start;
        waitSeconds(c.seconds);
        EXPECT_EQ(hp.clock.now, c.end) << "from " << c.start << " wait " << c.seconds;
    }
}

// A clock whose sleep does not move time must not hang the game.
struct FrozenClock : ng::Clock {
    int64_t nowMs() override { return 0; }
    void sleepMs(int) override { ++sleeps; }
    long sleeps = 0;
};

// The frozen clock is a local, so the headless platform is installed again before it goes out of
// scope.
TEST_F(GameClockTest, WaitSecondsEndsEvenOnAClockThatStandsStill) {
    FrozenClock frozen;
    ng::Platform p = ng::platform();
    p.clock = &frozen;
    ng::setPlatform(p);
    waitSeconds(3);
    EXPECT_GT(frozen.sleeps, 0);
    hp.install();
}

}  // namespace
