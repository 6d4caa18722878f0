// A level's way in and out: the intro with its typed story text, the countdown after a won level,
// scoring with its bonuses, the results screen and the move to the next level, the
// story-completed picture and the game-over screen.
#pragma once

class zemGameWindow;

// gameClockSeconds() when the level-completed countdown began.
extern int levelDoneTime;

// What the last scored level earned; kept until the next level is scored.
struct LevelResult {
    int lastLevelSeconds = 0;  // playing time of the level just finished
    int zeroTraceBonusGiven = 0;
    int allHostsBonusGiven = 0;
    int timeBonus = 0;  // 0 when the level took 30 minutes or more
};
extern LevelResult gLevelResult;

// True once the global trace has reached 100 %: the level is lost.
bool levelLostToTrace();

// One frame of the level-completed countdown, run by the playing screen while the request to move
// on stands and all objectives are reached: shows the seconds left on the system panel and, once
// more than 15 have passed, scores the level, unless it is lost to the trace in this same frame.
void levelCountdownFrame(const zemGameWindow& panel);
// Scores the finished level and switches to its results.
void scoreLevel();
// The story-completed picture of the current story, until ENTER or a click leads to the menu.
void showStoryCompleted();
