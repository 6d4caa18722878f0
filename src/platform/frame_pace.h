// How often a display draws while the screen is all but still. A player who types nothing and a
// screen where only a clock ticks, a cursor blinks or a scanning bar sweeps need no 60 frames a
// second: after a quiet moment the pace drops to what a small share of one core pays for, and
// it is back at the display's rate with the first input or the first frame in which something
// other than text and scenery changed (a window opening, a bar, a picture). Only the pace
// changes: the game measures every frame's length as before, so its clocks run on exactly as
// they would.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ng {

class FramePace {
  public:
    // Quiet for this long (no input, nothing but text and scenery changing) means idle.
    static constexpr int kQuietMs = 1000;
    // Idle frames never come slower than this: a clock's second and a cursor's blink still show
    // within a few frames.
    static constexpr int kIdleHz = 10;
    // The share of one core idle frames may take. Where a frame is cheap (a graphics card) the
    // scenery keeps moving at the display's rate; a software rasteriser gets fewer frames.
    static constexpr double kIdleShare = 0.1;

    // A key, a click or a move of the mouse.
    void input(int64_t nowMs) { lastLively_ = nowMs; }
    // A frame was drawn; moved: it differed from the one before in more than text and scenery.
    void frame(int64_t nowMs, bool moved) {
        if (moved) lastLively_ = nowMs;
    }
    // The CPU time (all threads, milliseconds) the process spent from one frame to the next; a
    // running average of it prices the idle frames.
    void spent(double cpuMs) {
        if (cpuMs < 0) return;
        frameCostMs_ = frameCostMs_ < 0 ? cpuMs : frameCostMs_ + (cpuMs - frameCostMs_) * 0.1;
    }
    bool idle(int64_t nowMs) const { return nowMs - lastLively_ >= kQuietMs; }
    // Frames per second for a display that runs at displayHz (0 = not paced at all).
    int rate(int displayHz, int64_t nowMs) const {
        if (displayHz <= 0) return 0;
        if (!idle(nowMs)) return displayHz;
        const int slowest = std::min(displayHz, kIdleHz);
        if (frameCostMs_ <= 0) return slowest;
        const double affordable = kIdleShare * 1000.0 / frameCostMs_;
        return affordable >= displayHz ? displayHz : std::max(slowest, int(affordable));
    }

  private:
    int64_t lastLively_ = 0;
    double frameCostMs_ = -1;  // not known yet
};

}  // namespace ng
