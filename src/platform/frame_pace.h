// How often a display draws while the screen is all but still. A player who types nothing and a
// screen where only a clock ticks or a cursor blinks need no 60 frames a second: after a quiet
// moment the pace drops to a few frames a second, and it is back at the display's rate with the
// first input or the first frame in which something other than text changed (an animation, a
// bar, a picture). Only the pace changes: the game measures every frame's length as before, so
// its clocks run on exactly as they would.
#pragma once

#include <algorithm>
#include <cstdint>

namespace ng {

class FramePace {
  public:
    // Quiet for this long (no input, nothing but text changing) means idle.
    static constexpr int kQuietMs = 1000;
    // The idle rate: a clock's second and a cursor's blink still show within a few frames.
    static constexpr int kIdleHz = 10;

    // A key, a click or a move of the mouse.
    void input(int64_t nowMs) { lastLively_ = nowMs; }
    // A frame was drawn; moved: it differed from the one before in more than text.
    void frame(int64_t nowMs, bool moved) {
        if (moved) lastLively_ = nowMs;
    }
    bool idle(int64_t nowMs) const { return nowMs - lastLively_ >= kQuietMs; }
    // Frames per second for a display that runs at displayHz (0 = not paced at all).
    int rate(int displayHz, int64_t nowMs) const {
        if (displayHz <= 0) return 0;
        return idle(nowMs) ? std::min(displayHz, kIdleHz) : displayHz;
    }

  private:
    int64_t lastLively_ = 0;
};

}  // namespace ng
