// The playing screen both playing benchmarks measure, set up the same way on either backend: a
// level with 100 known hosts on the world map, a console full to its last row, a running download
// and trace (with its line across the map), a bounced link of two hosts, the messages window and
// the system panel filled, the mouse resting on a host with its tooltip fully open, and the quick
// help overlay open over it all.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "commands/engine.h"
#include "commands/operations.h"
#include "commands/trace.h"
#include "console/window.h"
#include "player/player.h"
#include "shell/input.h"
#include "shell/level_start.h"
#include "shell/playing.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "support/workdir.h"
#include "world/level.h"

namespace playing_scene {

namespace fs = std::filesystem;

// The game reads everything relative to its working directory: play in a scratch copy of the
// test story, with the real pictures and font of data/ and a shipped level's world map.
struct Scratch {
    testsupport::Workdir workdir;
    Scratch() {
        const fs::path& dir = workdir.path();
        fs::copy(NG_BENCH_SOURCE_DIR "/data", dir, fs::copy_options::recursive);
        fs::copy(NG_BENCH_SOURCE_DIR "/tests/fixtures/world", dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::copy_file(dir / "zem-stories/jaringan-pertama/level-01/targetmap.bmp",
                      dir / "story-harbor/level-docks/targetmap.bmp",
                      fs::copy_options::overwrite_existing);
    }
};

constexpr int kHosts = 100;
constexpr int kHoveredHost = 55;  // in the middle of the map, so its tooltip opens rightwards

inline int hostMapX(int i) {
    return 20 + (i % 10) * 65;
}
inline int hostMapY(int i) {
    return 40 + (i / 10) * 28;
}

inline void fillLevel() {
    gLevel.mHosts.resize(kHosts);
    for (int i = 0; i < kHosts; ++i) {
        qoHost& h = gLevel.mHosts[size_t(i)];
        h.mName = "host-" + std::to_string(100 + i).substr(1);
        h.mMapX = hostMapX(i);
        h.mMapY = hostMapY(i);
        h.mKnown = 1;
    }
    for (int r = 0; r < zemGameWindow::ROWS + 10; ++r)
        gConsoleWindow.print(
            "\n/color 120 200 120 row %04d of a console that is full to its last "
            "row, every one of them long enough to fill the window's width",
            r);
    for (int r = 0; r < 40; ++r) gPlaying.messages.print("\nmessage line %d", r);

    OperationState& op = gLevelState.op;
    op.busyMarker = 1;
    op.kind = OP_DOWNLOAD;
    op.download.active = 1;
    op.download.startMs = gameClockMs();
    op.download.file.size = 5000;
    op.download.speed = 1;
    op.download.host = 0;
    // Against the host at the far corner, so the trace line crosses the whole map.
    trace_Start(1 << 30, kHosts - 1);
    bouncedLink().add(1);
    bouncedLink().add(2);
    // The map's hit test measures from the layout offset; the marker sits 5 right, 25 down.
    gInput.mouse(layoutX + hostMapX(kHoveredHost) + 5, hostMapY(kHoveredHost) + 25);
}

inline bool tooltipOpen() {
    const zemImage* t = gLevel.mTooltipImage;
    return gLevel.mTooltipHost == kHoveredHost && t && t->modifier && t->modifier->active == 0;
}

// Everything the frame is meant to show is still there.
inline bool stillAsSetUp() {
    return gameMode == MODE_INGAME && gPlaying.overlayState == OVERLAY_QUICKHELP &&
           gLevelState.op.download.active && traceTimer().running() && tooltipOpen();
}

// Starts the game on the installed platform and sets the screen up; `frame` runs one frame (the
// caller moves its clock). False when the game did not start or the screen did not settle.
inline bool enterPlayingScreen(const std::function<void()>& frame) {
    resetGame();
    if (!startGame()) return false;
    runFrame(1);
    gameMode = MODE_INGAME;
    initNewGame(1);
    fillLevel();
    gInput.keyDown(vkey::F1);
    // The overlay and the tooltip open over a few frames.
    for (int i = 0; i < 600 && (i < 60 || !stillAsSetUp()); ++i) frame();
    return stillAsSetUp();
}

inline void leavePlayingScreen() {
    shutdownEngine();
    resetGame();
}

}  // namespace playing_scene
