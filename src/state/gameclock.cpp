#include "state/gameclock.h"

#include "platform/platform.h"

namespace {
int gPausedMs = 0;

int processMs() {
    ng::Clock* clock = ng::platform().clock;
    return clock ? static_cast<int>(clock->nowMs()) : 0;
}
}  // namespace

int gameClockMs() {
    return processMs() - gPausedMs;
}

int gameClockSeconds() {
    return gameClockMs() / 1000;
}

void waitSeconds(int n) {
    ng::Clock* clock = ng::platform().clock;
    if (n <= 0 || !clock) return;
    const int start = gameClockSeconds();
    // Every sleep moves the process clock on by at least a millisecond, so this many turns are
    // enough; the bound only matters for a clock that does not keep its promise.
    long turnsLeft = (static_cast<long>(n) + 1) * 1000;
    while (gameClockSeconds() - start < n && turnsLeft-- > 0) clock->sleepMs(1);
}

void addPausedTime(int ms) {
    gPausedMs += ms;
}

void resetGameClock() {
    gPausedMs = 0;
}
