// Level start: prepares the in-level screens for the current level of the current story and loads
// that level. Runs when a profile is created or loaded and when the player moves on to the next
// level; it may run any number of times, each run replacing every window, picture and the level.
#pragma once

#include "console/window.h"
#include "render/image.h"

// The pieces a level start prepares for the level's intro, results and game-over screens: their two
// text windows, their two frames and the level's own picture.
struct LevelIntroParts {
    zemGameWindow introText;     // the title-bar window beside the level picture
    zemGameWindow introResults;  // the wide window below it (typed intro text, results)
    zemImage introFrame;         // "window-levelintro.png"
    zemImage resultsFrame;       // "window-levelcompleted.png"
    zemImage levelPicture;       // the level's "introimage.bmp", fading in
};
extern LevelIntroParts gLevelIntro;

// newProfile is 1 right after a profile was created (the player starts from a new player's
// hardware and counters), 0 otherwise (money, score and hardware stay as they are).
void initNewGame(int newProfile);

// A new career under nickname: the current story's first level with a new player's hardware and
// counters, its intro next. The profile is written at once, so a game left during its first level
// is there to load.
void startCareer(const char* nickname);
