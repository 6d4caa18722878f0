// The level's way out: the countdown after a won level, its scoring and the screens after it.
#pragma once

class zemGameWindow;

// gameClockSeconds() when the level-completed countdown began.
extern int levelDoneTime;

// One frame of the level-completed countdown, run by the playing screen while the request to move
// on stands and all objectives are reached: shows the seconds left on the system panel and, once
// they have run out, ends the level.
void levelCountdownFrame(const zemGameWindow& panel);
