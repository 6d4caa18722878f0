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
