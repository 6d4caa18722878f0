/*
 * Defines the process-wide engine values with their start-up values and maps each game mode to its
 * MODE_* name. resetEngineState writes back exactly the values these definitions start with, so a
 * value added here needs the same start value there.
 */
#include "state/engine_state.h"

int gameMode = MODE_INTRO;
int quitRequested = 0;
int appDeactivated = 0;
int layoutX = 0, layoutY = 0, menuX = 0, menuY = 0;
double frameSeconds = 0;
float currentFps = 0;
float fpsSum = 0;
int frameCount = 0;

// Values without a case, such as the unused 5 or MODE_COUNT, reach the final return:
// gameModeName(5) gives "MODE_UNKNOWN".
const char* gameModeName(int mode) {
    switch (mode) {
        case MODE_INTRO:
            return "MODE_INTRO";
        case MODE_MENU_START:
            return "MODE_MENU_START";
        case MODE_MAINMENU:
            return "MODE_MAINMENU";
        case MODE_LEVELINTRO:
            return "MODE_LEVELINTRO";
        case MODE_INGAME:
            return "MODE_INGAME";
        case MODE_LEVELCOMPLETED:
            return "MODE_LEVELCOMPLETED";
        case MODE_GAMEOVER:
            return "MODE_GAMEOVER";
        case MODE_NEWPROFILE:
            return "MODE_NEWPROFILE";
        case MODE_LEVELCOMPLETED_WAIT:
            return "MODE_LEVELCOMPLETED_WAIT";
        case MODE_LOADPROFILE:
            return "MODE_LOADPROFILE";
        case MODE_CREDITS:
            return "MODE_CREDITS";
        case MODE_SELECTMOD:
            return "MODE_SELECTMOD";
        case MODE_OPTIONS:
            return "MODE_OPTIONS";
        case MODE_MODCOMPLETED:
            return "MODE_MODCOMPLETED";
    }
    return "MODE_UNKNOWN";
}

// With frameCount back at 0, a later shutdown logs an average frame rate of 0 rather than dividing
// by zero.
void resetEngineState() {
    gameMode = MODE_INTRO;
    quitRequested = 0;
    appDeactivated = 0;
    layoutX = layoutY = menuX = menuY = 0;
    frameSeconds = 0;
    currentFps = 0;
    fpsSum = 0;
    frameCount = 0;
}
