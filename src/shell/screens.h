// The game's screen objects, one per mode that has a screen. To add a screen: define its object
// in its own file under src/shell/, declare it here, and give it its row in kGameScreens
// (screen.cpp). Nothing else lists screens.
#pragma once

#include "shell/screen.h"

// Start-up hand-over: no picture of its own, passes on to the menu start at once.
extern Screen& gIntroScreen;
// Starts the menu music and the welcome voice, then hands over to the main menu.
extern Screen& gMenuStartScreen;
// The level being played: windows, overlays, keys and clicks; also runs during the
// level-completed countdown.
extern Screen& gPlayingScreen;
// The level's intro with its typed story text.
extern Screen& gLevelIntroScreen;
// The results of a scored level, and the way on to the next one.
extern Screen& gLevelCompletedScreen;
// The picture at the end of a story.
extern Screen& gModCompletedScreen;
// Traced: the level is lost.
extern Screen& gGameOverScreen;
// The main menu: six entries, chosen by mouse or by the arrow keys.
extern Screen& gMainMenuScreen;
// Typing the nickname of a new profile; an unused name starts the story's first level.
extern Screen& gNewProfileScreen;
// The saved profiles: a click loads one, DEL deletes the one under the mouse.
extern Screen& gProfileListScreen;
// The stories: a click makes one the story to play.
extern Screen& gStoryListScreen;
// Skin, volumes and the two switches.
extern Screen& gOptionsScreen;
// Who made the game.
extern Screen& gCreditsScreen;
