// The pace of frames while the screen is all but still, on a clock of our own.
#include "platform/frame_pace.h"

#include <gtest/gtest.h>

namespace {

TEST(FramePace, DropsAfterAQuietMomentAndIsBackAtTheFirstInputOrMotion) {
    struct Event {
        int atMs;
        enum { Input, TextFrame, MovingFrame, Check } kind;
        int expectHz;  // for Check, on a 60 Hz display
    } events[] = {
        {0, Event::MovingFrame, 0},
        {500, Event::Check, 60},  // just started
        {900, Event::TextFrame, 0},
        {999, Event::Check, 60},   // a clock ticking is no motion, but
                                   // not yet a quiet second
        {1000, Event::Check, 10},  // quiet for a second
        {1500, Event::TextFrame, 0},
        {1600, Event::Check, 10},  // text alone keeps it idle
        {1700, Event::Input, 0},
        {1700, Event::Check, 60},  // a key: at once
        {2699, Event::Check, 60},
        {2700, Event::Check, 10},
        {3000, Event::MovingFrame, 0},
        {3000, Event::Check, 60},  // an animation: at once
        {3999, Event::Check, 60},
        {4000, Event::Check, 10},
    };
    ng::FramePace pace;
    for (const Event& e : events) {
        SCOPED_TRACE(e.atMs);
        switch (e.kind) {
            case Event::Input:
                pace.input(e.atMs);
                break;
            case Event::TextFrame:
                pace.frame(e.atMs, false);
                break;
            case Event::MovingFrame:
                pace.frame(e.atMs, true);
                break;
            case Event::Check:
                EXPECT_EQ(pace.rate(60, e.atMs), e.expectHz);
                break;
        }
    }
}

TEST(FramePace, NeverFasterThanTheDisplayAndAnUnpacedDisplayStaysUnpaced) {
    ng::FramePace pace;
    pace.frame(0, true);
    EXPECT_EQ(pace.rate(0, 5000), 0) << "benchmarks and tests turn pacing off";
    EXPECT_EQ(pace.rate(5, 5000), 5);
    EXPECT_EQ(pace.rate(144, 5000), ng::FramePace::kIdleHz);
    EXPECT_EQ(pace.rate(144, 10), 144);
}

// Idle, the frames come as often as a tenth of a core pays for at what they have been costing:
// scenery moves smoothly where frames are cheap, and a software rasteriser's costly frames come
// seldom, never seldomer than the idle floor nor oftener than the display.
TEST(FramePace, IdleFramesComeAsOftenAsATenthOfACorePaysFor) {
    const struct {
        double costMs;
        int expectHz;
    } cases[] = {
        {0.5, 60},  // a graphics card: the scenery keeps the display's rate
        {2.0, 50},
        {5.0, 20},
        {8.0, 12},
        {15.0, ng::FramePace::kIdleHz},  // dearer than the share allows: the floor
        {400.0, ng::FramePace::kIdleHz},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.costMs);
        ng::FramePace pace;
        pace.frame(0, true);
        for (int i = 0; i < 100; ++i) pace.spent(c.costMs);
        EXPECT_EQ(pace.rate(60, 999), 60) << "not yet idle";
        EXPECT_EQ(pace.rate(60, 1000), c.expectHz);
        pace.input(1500);
        EXPECT_EQ(pace.rate(60, 1500), 60) << "a key brings the display's rate back at once";
    }
}

// One slow frame (a level loading, a page swapped in) does not decide the idle rate alone.
TEST(FramePace, TheIdleRateFollowsTheFramesRecentCostNotOneFrame) {
    ng::FramePace pace;
    for (int i = 0; i < 100; ++i) pace.spent(2.0);
    pace.spent(30.0);
    EXPECT_GE(pace.rate(60, 5000), 20) << "that frame alone would price the rate at the floor";
    for (int i = 0; i < 100; ++i) pace.spent(10.0);
    EXPECT_EQ(pace.rate(60, 5000), 10);
}

}  // namespace
