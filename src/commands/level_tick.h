// The level's rules, frame by frame, apart from any drawing: the level clock, the messages that
// fall due, the running operation, the objectives with their tips, the request to move on, the
// countdown after a won level, its score, and the level lost to the trace. The playing screen
// calls the four steps at fixed points of its frame (the order is part of every transcript);
// tests that play a level call them the same way, so no test keeps rules of its own.
#pragma once

class zemGameWindow;

constexpr int LEVEL_COUNTDOWN_SECONDS = 15;
constexpr int LEVEL_BONUS_POINTS = 500;
constexpr int LEVEL_TRACE_LIMIT = 100;  // percent of global trace that loses the level

// What the last scored level earned; kept until the next level is scored.
struct LevelResult {
    int lastLevelSeconds = 0;  // playing time of the level just finished
    int zeroTraceBonusGiven = 0;
    int allHostsBonusGiven = 0;
    int timeBonus = 0;  // 0 when the level took 30 minutes or more
};
extern LevelResult gLevelResult;

// True once the global trace has reached its limit: the level is lost.
bool levelLostToTrace();

// First step: the level clock runs (not while paused) and the messages due arrive. Returns how
// many arrived.
int levelTickBegin(int elapsedMs, bool paused);

// After a key reached the console line: the prompt names the connected host and port, or the
// player at home.
void levelTickPrompt();

// The running operation and its trace timer.
void levelTickOperations();

// Last step: the tip of an objective reached last frame, the objectives (listed into
// objectiveList, which the objectives overlay shows), the request to move on, the countdown and
// the loss.
struct LevelTickEnd {
    int countdownLeft = -1;   // seconds the countdown still shows, -1 when none is shown
    bool levelEnded = false;  // scored or lost in this frame: the playing screen is left
};
LevelTickEnd levelTickEnd(zemGameWindow& objectiveList);

// One frame of the countdown after a won level: the seconds left while it runs, -1 once more
// than LEVEL_COUNTDOWN_SECONDS have passed, when the level is scored unless it is lost.
int levelCountdown();

// Scores the finished level and switches to its results.
void scoreLevel();
