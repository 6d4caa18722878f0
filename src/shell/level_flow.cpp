#include "shell/level_flow.h"

#include "commands/engine.h"
#include "config/engine_state.h"
#include "config/gameclock.h"
#include "config/options.h"
#include "console/window.h"
#include "render/font.h"
#include "shell/playing.h"

int levelDoneTime = 0;

void levelCountdownFrame(const zemGameWindow& panel) {
    const int now = gameClockSeconds();
    // Tested before drawing, so the countdown never shows a negative second.
    if (now - levelDoneTime > 15) {
        gameMode = MODE_LEVELCOMPLETED;
        gPlaying.overlayState = OVERLAY_NONE;
        gCommandEngine.nextLevelRequested = 0;
        return;
    }
    if (gameClockMs() % 1000 < 500)
        render_DrawTextF(panel.x + 95, panel.y + 332, colorMain.r, colorMain.g, colorMain.b,
                         "Pindah level dalam: %2ds.", levelDoneTime + 15 - now);
}
