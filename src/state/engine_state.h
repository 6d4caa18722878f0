// Process-wide engine values that every layer may read: the game mode, the quit flag, the screen
// layout margins and the frame statistics. The shell owns and sets them (start-up and frame loop);
// they live down here because the renderer's animations step by frameSeconds and the start-up
// routines of the lower layers (renderer, story selection) must be able to ask the game to quit.
#pragma once

enum GameMode {
    MODE_INTRO = 0,
    MODE_MENU_START = 1,
    MODE_MAINMENU = 2,
    MODE_LEVELINTRO = 3,
    MODE_INGAME = 4,
    // 5 is never used
    MODE_LEVELCOMPLETED = 6,
    MODE_GAMEOVER = 7,
    MODE_NEWPROFILE = 8,
    MODE_LEVELCOMPLETED_WAIT = 9,
    MODE_LOADPROFILE = 10,
    MODE_CREDITS = 11,
    MODE_SELECTMOD = 12,
    MODE_OPTIONS = 13,
    MODE_MODCOMPLETED = 14,
    MODE_COUNT,  // one past the last mode: a table with a place per mode takes its size from it
};

// The MODE_* name of a mode value ("MODE_UNKNOWN" for anything else).
const char* gameModeName(int mode);

extern int gameMode;
extern int quitRequested;   // 1 ends the main loop before its next frame
extern int appDeactivated;  // set when the window loses activation; the playing screen clears it

// Layout margins, set once at engine start from the screen size.
extern int layoutX, layoutY, menuX, menuY;

// Frame statistics. frameSeconds is the time step of every animation.
extern double frameSeconds;
extern float currentFps;
extern float fpsSum;
extern int frameCount;

// Back to the values before start-up (tests and the scripted runner start fresh games).
void resetEngineState();
