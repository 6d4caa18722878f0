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
        {0, Event::MovingFrame, 0},  {500, Event::Check, 60},   // just started
        {900, Event::TextFrame, 0},  {999, Event::Check, 60},   // a clock ticking is no motion, but
                                                                // not yet a quiet second
        {1000, Event::Check, 10},                               // quiet for a second
        {1500, Event::TextFrame, 0}, {1600, Event::Check, 10},  // text alone keeps it idle
        {1700, Event::Input, 0},     {1700, Event::Check, 60},  // a key: at once
        {2699, Event::Check, 60},    {2700, Event::Check, 10}, {3000, Event::MovingFrame, 0},
        {3000, Event::Check, 60},  // an animation: at once
        {3999, Event::Check, 60},    {4000, Event::Check, 10},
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

}  // namespace
