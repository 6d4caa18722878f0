/*
 * Checks that HeadlessPlatform installs its clock and graphics into platform(), that its clock
 * moves only when slept or advanced, and that its graphics keep the last completed frame as a list
 * of draw items.
 */
#include "platform/headless/headless.h"

#include <gtest/gtest.h>

#include "platform/headless/gfx.h"
#include "support/backslash_assets.h"

using namespace ng;

TEST(Headless, InstallsItselfAndClockSleepsForward) {
    headless::HeadlessPlatform hp;
    hp.install();
    ASSERT_EQ(platform().clock, &hp.clock);
    platform().clock->sleepMs(0);  // a busy wait that sleeps 0 must still make progress
    EXPECT_EQ(platform().clock->nowMs(), 1);
    hp.clock.advance(100);
    EXPECT_EQ(platform().clock->nowMs(), 101);
}

TEST(Headless, KeepsTheLastFinishedFrame) {
    headless::HeadlessPlatform hp;
    hp.install();
    Gfx& g = *platform().gfx;
    g.beginFrame(true);
    g.fillRect(1, 2, 3, 4, rgb(10, 20, 30), FillMode::Multiply);
    g.endFrame();
    g.beginFrame(true);
    g.noteText(5, 6, rgb(1, 2, 3), "half-drawn");
    // The second frame is still open, so lastFrame holds only the one fill from the frame that
    // endFrame closed.
    ASSERT_EQ(hp.gfx->lastFrame.size(), 1u);
    EXPECT_EQ(hp.gfx->lastFrame[0].kind, headless::DrawItem::Fill);
    EXPECT_EQ(hp.gfx->lastFrame[0].mode, FillMode::Multiply);
}

TEST(Headless, OpensPicturesAndFontsByBackslashPaths) {
    headless::HeadlessPlatform hp;
    hp.install();
    backslash_assets::expectAllOpen();
}
