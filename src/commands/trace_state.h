// The trace timer's countdown, the text drawn under the world map and the bounced link, as records.
// They are part of the level's record (commands/level_state.h); commands/trace.h holds the rules
// that move them.
#pragma once

#include <cstddef>
#include <vector>

// Countdown state. Only state 1 means anything to the rest of the game.
struct TraceTimer {
    enum { ENDED = -1, STOPPED = 0, RUNNING = 1 };
    int state = ENDED;   // 1 running; 0 stopped by abort or logout; -1 ended or never started
    int startMs = 0;     // game clock when the countdown began
    int durationMs = 0;  // length of the countdown, firewall included
    int target = -1;     // level index of the host under attack

    bool running() const { return state == RUNNING; }
    // Milliseconds left (negative once expired) and the elapsed share in percent at game time now.
    int remainingMs(int nowMs) const { return startMs + durationMs - nowMs; }
    int percent(int nowMs) const;
};

// Room for the line drawn under the world map: "-" while nothing is traced, the countdown while
// it runs, the verdict when it ends.
constexpr int TRACE_TEXT_SIZE = 64;

// Ordered list of level host indices the player routes through; a host appears at most once.
class BouncedLink {
  public:
    bool contains(int host) const;
    int length() const { return static_cast<int>(mHosts.size()); }
    int at(int i) const { return mHosts[static_cast<size_t>(i)]; }
    int last() const { return mHosts.empty() ? -1 : mHosts.back(); }  // -1 when empty
    const std::vector<int>& hosts() const { return mHosts; }
    void add(int host);     // at the end; a host already present is not added twice
    void remove(int host);  // keeps the order of the rest
    void clear() { mHosts.clear(); }

  private:
    std::vector<int> mHosts;
};
