// The game clock: the platform's process clock minus the time spent paused. Every timed thing of
// the game (operations, tips, countdowns, random seeds) reads it, so a pause freezes them all.
#pragma once

// Milliseconds since the process clock started, minus the total paused time.
int gameClockMs();
// gameClockMs() / 1000, truncated.
int gameClockSeconds();
// Busy-waits until gameClockSeconds() has grown by n, giving the time away through the platform
// clock on every turn (so it ends on a virtual clock too). Returns at once for n <= 0 or without
// a platform clock.
void waitSeconds(int n);
// The frame loop adds each paused frame's length here.
void addPausedTime(int ms);
// Back to a fresh game: no paused time.
void resetGameClock();
