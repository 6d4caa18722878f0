// The playing screen the playing benchmarks draw, on whichever backend is installed: the game
// started as nullgrid starts it, a level of the test story with 100 known hosts, a console full
// to its last row, a running download and trace, the messages window and the system panel filled
// and the quick help overlay open over it all.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

#include "commands/engine.h"
#include "commands/operations.h"
#include "commands/trace.h"
#include "config/engine_state.h"
#include "config/gameclock.h"
#include "console/window.h"
#include "player/player.h"
#include "shell/engine.h"
#include "shell/input.h"
#include "shell/level_start.h"
#include "shell/playing.h"
#include "world/level.h"

namespace playing_scene {

namespace fs = std::filesystem;

// The game reads everything relative to its working directory: play in a scratch copy of the
// test story, with the real pictures and font of data/.
struct Scratch {
    fs::path old = fs::current_path(), dir;
    Scratch() {
        std::string tmpl = (fs::temp_directory_path() / "ng-bench-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) std::abort();
        dir = tmpl;
        fs::copy(NG_BENCH_SOURCE_DIR "/data", dir, fs::copy_options::recursive);
        fs::copy(NG_BENCH_SOURCE_DIR "/tests/fixtures/world", dir,
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        fs::current_path(dir);
    }
    ~Scratch() {
        std::error_code ec;
        fs::current_path(old, ec);
        fs::remove_all(dir, ec);
    }
};

inline void fillLevel() {
    gLevel.mHosts.resize(100);
    for (int i = 0; i < 100; ++i) {
        qoHost& h = gLevel.mHosts[size_t(i)];
        h.mName = "host-" + std::to_string(100 + i).substr(1);
        h.mMapX = 20 + (i % 10) * 65;
        h.mMapY = 40 + (i / 10) * 28;
        h.mKnown = 1;
    }
    for (int r = 0; r < zemGameWindow::ROWS + 10; ++r)
        gConsoleWindow.print(
            "\n/color 120 200 120 row %04d of a console that is full to its last "
            "row, every one of them long enough to fill the window's width",
            r);
    for (int r = 0; r < 40; ++r) gPlaying.messages.print("\nmessage line %d", r);

    OperationState& op = gCommandEngine.op;
    op.busyMarker = 1;
    op.kind = OP_DOWNLOAD;
    op.download.active = 1;
    op.download.startMs = gameClockMs();
    op.download.file.size = 5000;
    op.download.speed = 1;
    op.download.host = 0;
    trace_Start(1 << 30, 0);
    bouncedLink().add(1);
    bouncedLink().add(2);
}

// Starts the game on the installed platform and brings the playing screen to the state above;
// frame() runs one frame of the game (and lets the clock move as the backend does). False when
// the game did not start.
inline bool enterPlayingScreen(const std::function<void()>& frame) {
    resetGame();
    if (!startGame()) return false;
    runFrame(1);
    gameMode = MODE_INGAME;
    initNewGame(1);
    fillLevel();
    gInput.keyDown(vkey::F1);
    for (int i = 0; i < 60; ++i) frame();
    return true;
}

// True while the screen still shows what the benchmark set up.
inline bool stillAsSetUp() {
    return gameMode == MODE_INGAME && gPlaying.overlayState == OVERLAY_QUICKHELP &&
           gCommandEngine.op.download.active;
}

}  // namespace playing_scene
