/*
 * Tests for the in-game screen. They drive a started game frame by frame on a headless platform
 * with a virtual clock. The fixture writes sound files into a working directory, installs the
 * headless platform, starts the game and begins the first level of the world fixture's story. Each
 * test then feeds keys and mouse events through gInput and advances time with frame(). It checks
 * the shared globals (gPlaying, gLevel, gLevelState, gPlayer, the windows) and what the headless
 * graphics and audio recorded. These globals outlive a test, so TearDown shuts the engine down and
 * resets the game before the next one starts.
 */
#include "shell/playing.h"

#include <gtest/gtest.h>

#include <cctype>
#include <functional>
#include <string>
#include <vector>

#include "audio/playlist.h"
#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/operations.h"
#include "commands/trace.h"
#include "config/colorcode.h"
#include "config/options.h"
#include "config/story.h"
#include "console/window.h"
#include "platform/headless/audio.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "render/renderer.h"
#include "shell/input.h"
#include "shell/level_start.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "support/workdir.h"
#include "world/level.h"
#include "world/worldmap.h"

namespace {

// A started game (the "world" fixture's harbour story) with its first level just begun, played
// frame by frame on the virtual clock.
struct PlayingLevel : ::testing::Test {
    // Its clock is what frame() advances; its gfx and audio keep the last frame's draw items and
    // the names of played effects, which the tests read.
    ng::headless::HeadlessPlatform hp;
    // Working directory built from the "world" fixture; SetUp adds files to it before the game
    // starts.
    testsupport::Workdir dir{"world"};

    void SetUp() override {
        // Each listed effect gets a file holding only the four bytes RIFF, under the same names
        // the tests later expect from sounds().
        for (const char* voice :
             {"voice-pleasehold", "voice-system-activated", "voice-closing", "voice-please-confirm",
              "qosfx-tick", "voice-incoming-transmission"})
            dir.write(std::string("zem-soundfx/") + voice + ".wav", "RIFF");
        // Installed before resetGame and startGame, so the start-up runs on the headless platform.
        hp.install();
        resetGame();
        // A fatal failure here stops the test before its body runs.
        ASSERT_TRUE(startGame());
        // Only runFrame is called here; the virtual clock is not advanced, unlike in frame().
        runFrame(1);  // intro and menu start
        // The "%s" format copies the name truncated to the buffer and always ends it with a NUL;
        // the tests expect "ayu" in the prompt and as mUserName.
        std::snprintf(gPlayer.Nickname, sizeof gPlayer.Nickname, "%s", "ayu");
        gameMode = MODE_INGAME;
        // With 1 the player's progress goes back to the defaults of a fresh qoPlayerInfo; with 0 a
        // loaded player is kept, as SecondStartKeepsALoadedPlayer shows.
        initNewGame(1);
    }
    void TearDown() override {
        // The engine is shut down first, then the globals are reset, so the next test's SetUp
        // starts from a clean game.
        shutdownEngine();
        resetGame();
    }
    // The clock and the game loop move by the same amount, so gameClockMs and the level time
    // follow the ms given; the default is about one 60 Hz frame.
    void frame(int ms = 16) {
        hp.clock.advance(ms);
        runFrame(ms);
    }
    // Both the key down and the key up are queued before a single frame runs, so that frame
    // handles the whole key press.
    void press(int vk) {
        gInput.keyDown(vk);
        gInput.keyUp(vk);
        frame();
    }
    // The button goes down in one frame and up in the next, so a click costs two 16 ms frames.
    void clickAt(int x, int y) {
        gInput.mouse(x, y, ng::MOUSE_LEFT, true);
        frame();
        gInput.mouse(x, y, ng::MOUSE_LEFT, false);
        frame();
    }
    void moveTo(int x, int y) {
        gInput.mouse(x, y);
        frame();
    }
    // Frames until the overlays' opening and closing animations are over.
    void settle() {
        // 30 frames of 16 ms each, 480 ms in all.
        for (int i = 0; i < 30; ++i) frame();
    }
    // The effects played since the last call.
    std::vector<std::string> sounds() {
        // The list is copied and then cleared, so each call returns only the effects since the
        // previous call. A bare sounds() call throws away what came before.
        std::vector<std::string> out = hp.audio->played;
        hp.audio->played.clear();
        return out;
    }
    static std::string rows(const zemGameWindow& w) {
        std::string out;
        // Rows 0 through cursorRow, inclusive, each followed by a newline. For example, a tip
        // window with its cursor on row 1 gives "Tip: \nTekan F1 untuk bantuan...\n".
        for (int r = 0; r <= w.cursorRow; ++r) out += std::string(w.row(r)) + "\n";
        return out;
    }
    std::string screenText() const { return hp.gfx->dumpScreen(); }
    static bool has(const std::string& text, const std::string& part) {
        return text.find(part) != std::string::npos;
    }
    static int hostIndex(const char* name) { return gLevel.findHost(name); }
    // Only for names the level has, because the index from findHost goes straight into mHosts.
    static qoHost& hostRef(const char* name) {
        return gLevel.mHosts[static_cast<size_t>(hostIndex(name))];
    }
    static void hack(qoHost& h) {
        // Unlocking every service and clearing the key bits is what the tests treat as hacking a
        // host. After it, gate-01 accepts a bounce, sends its mail and marks its objective.
        for (HostService& s : h.mServices) s.locked = 0;
        h.mKeyBits = 0;
    }
    // The marker of a host on the screen, where a click hits it.
    static void markerOf(const qoHost& h, int& x, int& y) {
        // A host's marker lies at the world map's origin plus the host's own map coordinates.
        const MapOrigin o = worldMapOrigin();
        x = o.x + h.mMapX;
        y = o.y + h.mMapY;
    }
    // Works like clickAt, but with the chosen button and on the host's marker.
    void clickHost(const char* name, ng::MouseButton button) {
        int x = 0, y = 0;
        markerOf(hostRef(name), x, y);
        gInput.mouse(x, y, button, true);
        frame();
        gInput.mouse(x, y, button, false);
        frame();
    }
    // Lines of the last frame as (x1, y1, x2, y2).
    std::vector<std::vector<int>> lines() const {
        // Only Line items are kept, as their two end points truncated to int, so tests can compare
        // them with whole coordinates.
        std::vector<std::vector<int>> out;
        for (const auto& d : hp.gfx->lastFrame)
            if (d.kind == ng::headless::DrawItem::Line)
                out.push_back({int(d.v[0].x), int(d.v[0].y), int(d.v[1].x), int(d.v[1].y)});
        return out;
    }
};

TEST_F(PlayingLevel, LevelStartPlacesTheWindowsAndLeavesCleanState) {
    // Every window position is derived from the screen size. For example, the quit question is 310
    // wide and centred at (W - 310) / 2, and the system panel's right edge lies layoutX from the
    // screen's right side.
    const int W = screenWidth, H = screenHeight;
    EXPECT_EQ(gConsoleWindow.x, layoutX);
    EXPECT_EQ(gConsoleWindow.y, H - 370);
    EXPECT_EQ(gPlaying.systemPanel.x, W - layoutX - 310);
    EXPECT_EQ(gPlaying.quitQuestion.x, (W - 310) / 2);
    EXPECT_EQ(gPlaying.quickHelp.y, (H - 370) / 2);
    EXPECT_EQ(gTipWindow.textTop, gTipWindow.y + 15);  // no title bar
    EXPECT_EQ(gLevelIntro.introText.x, (W - 800) / 2 + 270);
    EXPECT_EQ(rows(gTipWindow), "Tip: \nTekan F1 untuk bantuan...\n");
    EXPECT_EQ(gCommandEngine.console, &gConsoleWindow);
    EXPECT_EQ(gLevel.mPlayer, &gPlayer);
    EXPECT_EQ(gLevel.hostCount(), 6);
    EXPECT_STREQ(gPlayer.mHostName, "localhost");
    EXPECT_STREQ(gPlayer.mUserName, "ayu");
    // The first track name is empty exactly when the playlist has no tracks, whichever case the
    // fixture's files give.
    EXPECT_EQ(std::string(gPlaylist.tracks[0]).empty(), gPlaylist.trackCount == 0);
}

TEST_F(PlayingLevel, SecondStartKeepsALoadedPlayerAndForgetsTheLastLevel) {
    // Progress, console text, mail, a pending level change, a running download, a trace, a bounce
    // and an open overlay are all set up. The restart below must keep the first two and clear the
    // rest.
    gPlayer.mMoney = 4321;
    gPlayer.cpu1 = 2;
    gConsoleWindow.print("\nold text");
    gPlaying.messages.print("old mail");
    gLevelState.nextLevelRequested = 1;
    gLevelState.op.busyMarker = 1;
    gLevelState.op.kind = OP_DOWNLOAD;
    gLevelState.op.download.active = 1;
    traceTimer().state = TraceTimer::RUNNING;
    bouncedLink().add(0);
    gPlaying.overlayState = OVERLAY_OBJECTIVES;

    initNewGame(0);
    EXPECT_EQ(gPlayer.mMoney, 4321);
    EXPECT_EQ(gPlayer.cpu1, 2);
    EXPECT_EQ(gConsoleWindow.cursorRow, 0);
    EXPECT_STREQ(gConsoleWindow.row(0), "");
    EXPECT_STREQ(gPlaying.messages.row(0), "");
    EXPECT_EQ(gLevelState.nextLevelRequested, 0);
    // -1 is the value busyMarker has when no operation is running after a restart.
    EXPECT_EQ(gLevelState.op.busyMarker, -1);
    EXPECT_EQ(gLevelState.op.download.active, 0);
    EXPECT_FALSE(traceTimer().running());
    EXPECT_EQ(bouncedLink().length(), 0);
    EXPECT_EQ(gPlaying.overlayState, OVERLAY_NONE);

    initNewGame(1);
    // Compared with a default-built qoPlayerInfo, so the check follows whatever default money the
    // player starts with.
    EXPECT_EQ(gPlayer.mMoney, qoPlayerInfo().mMoney);
    EXPECT_EQ(gPlayer.cpu1, 0);
}

// Each row: the overlay before, the key, the overlay after and whether the key reached the line
// (it then stays in the console's live row as nothing: special keys never type).
TEST_F(PlayingLevel, SpecialKeysApplyOneRowAgainstTheOverlayOfTheMoment) {
    // Keys are pressed in order, and each press is followed by settle(), so open and close
    // animations end before the next key. vkey::F1 + 1 and + 2 are the next two function keys.
    struct Case {
        const char* what;
        std::vector<int> keys;
        int overlay;
    } cases[] = {
        {"F1 opens the quick help", {vkey::F1}, OVERLAY_QUICKHELP},
        {"F1 again closes it", {vkey::F1, vkey::F1}, OVERLAY_NONE},
        {"F1 over the objectives switches in one press",
         {vkey::F1 + 1, vkey::F1},
         OVERLAY_QUICKHELP},
        {"F3 over the quick help switches", {vkey::F1, vkey::F1 + 2}, OVERLAY_OVERVIEW},
        {"ESC closes a help overlay and nothing more", {vkey::F1 + 1, vkey::ESCAPE}, OVERLAY_NONE},
        {"ESC asks to quit", {vkey::ESCAPE}, OVERLAY_QUITCONFIRM},
        {"ESC again is 'tidak'", {vkey::ESCAPE, vkey::ESCAPE}, OVERLAY_NONE},
        {"F-keys do nothing over the quit question", {vkey::ESCAPE, vkey::F1}, OVERLAY_QUITCONFIRM},
        {"pause does nothing over the quick help", {vkey::F1, vkey::PAUSE}, OVERLAY_QUICKHELP},
        {"pause pauses and stays paused", {vkey::PAUSE}, OVERLAY_PAUSED},
        {"pause again resumes", {vkey::PAUSE, vkey::PAUSE}, OVERLAY_NONE},
        {"ESC resumes too", {vkey::PAUSE, vkey::ESCAPE}, OVERLAY_NONE},
        {"F1 is dropped while paused", {vkey::PAUSE, vkey::F1}, OVERLAY_PAUSED},
    };
    for (const Case& c : cases) {
        // Restarting with 0 puts the overlay back to none, so each case starts from the bare
        // level.
        initNewGame(0);
        for (int vk : c.keys) {
            press(vk);
            settle();
        }
        EXPECT_EQ(gPlaying.overlayState, c.overlay) << c.what;
        // No key sequence in the table leaves the level; ESC twice answers no to the quit
        // question.
        EXPECT_EQ(gameMode, MODE_INGAME) << c.what;
    }
}

TEST_F(PlayingLevel, PauseSoundsAndFocusLossPausesSilently) {
    // The effect of that first mail is thrown away by the next sounds() call, so only the pause
    // and resume voices are compared.
    frame();  // the mail that is due at once, with its voice
    sounds();
    press(vkey::PAUSE);
    press(vkey::PAUSE);
    // Pausing plays the hold voice and resuming plays the activation voice, in that order.
    EXPECT_EQ(sounds(), (std::vector<std::string>{"zem-soundfx\\voice-pleasehold.wav",
                                                  "zem-soundfx\\voice-system-activated.wav"}));

    press(vkey::ESCAPE);
    settle();
    sounds();
    // Simulates the window losing focus. The next frame pauses the level, consumes the flag by
    // resetting it to 0, and closes the open quit question without its animation.
    appDeactivated = 1;
    frame();
    EXPECT_EQ(gPlaying.overlayState, OVERLAY_PAUSED);
    EXPECT_EQ(appDeactivated, 0);
    // The quit question is shut at once, not animated away.
    EXPECT_FALSE(overlayAnimating(gPlaying.quitQuestion));
    EXPECT_TRUE(sounds().empty());
    press(vkey::ESCAPE);
    EXPECT_EQ(gPlaying.overlayState, OVERLAY_NONE);
    // Resuming a pause that came from losing focus plays no voice either.
    EXPECT_TRUE(sounds().empty());
}

TEST_F(PlayingLevel, PauseHoldsTheLevelClockAndTheGameClock) {
    frame();
    const int levelMs = gLevel.mLevelTimeMs;
    const int gameMs = gameClockMs();
    press(vkey::PAUSE);
    const int pausedLevelMs = gLevel.mLevelTimeMs;
    for (int i = 0; i < 100; ++i) frame();
    EXPECT_EQ(gLevel.mLevelTimeMs, pausedLevelMs);
    // 100 paused frames pass 1600 ms on the virtual clock, but the game clock may move by at most
    // two frames' worth.
    EXPECT_LE(gameClockMs() - gameMs, 2 * 16);
    press(vkey::PAUSE);
    frame();
    EXPECT_GT(gLevel.mLevelTimeMs, pausedLevelMs);
    // Between the two reads, a press, 100 paused frames, another press and a frame run, about 1648
    // ms in all. The level time may grow by less than 80 ms, so the paused time is not counted.
    EXPECT_LT(gLevel.mLevelTimeMs - levelMs, 5 * 16);
}

TEST_F(PlayingLevel, QuitQuestionByMouse) {
    // Top-left corner of the quit question, a 310 by 160 box centred on the screen. The clicks
    // below are offsets from it.
    const int qx = (screenWidth - 310) / 2, qy = (screenHeight - 160) / 2;
    press(vkey::ESCAPE);
    settle();
    clickAt(qx + 100, qy + 120);  // "tidak"
    EXPECT_EQ(gPlaying.overlayState, OVERLAY_NONE);
    EXPECT_EQ(gameMode, MODE_INGAME);

    press(vkey::ESCAPE);
    settle();
    clickAt(qx + 5, qy + 5);  // beside both words
    EXPECT_EQ(gPlaying.overlayState, OVERLAY_QUITCONFIRM);

    // A running download and trace are set up by hand, so the test can check that quitting through
    // the question stops both.
    gLevelState.op.busyMarker = 1;
    gLevelState.op.kind = OP_DOWNLOAD;
    gLevelState.op.download.active = 1;
    gLevelState.op.download.file.size = 1000;
    gLevelState.op.download.speed = 1;
    gLevelState.op.download.startMs = gameClockMs();
    trace_Start(12000, 0);
    sounds();
    clickAt(qx + 100, qy + 90);  // "ya"
    EXPECT_EQ(gameMode, MODE_MAINMENU);
    EXPECT_EQ(gPlaying.overlayState, OVERLAY_NONE);
    EXPECT_EQ(gLevelState.op.download.active, 0);
    EXPECT_FALSE(traceTimer().running());
    // The closing voice is the first effect played after confirming.
    EXPECT_EQ(sounds().front(), "zem-soundfx\\voice-closing.wav");
}

TEST_F(PlayingLevel, HoverTextsOfTheHardwareIcons) {
    // D is the right edge of the layout. Each hardware icon is hovered at a fixed offset to the
    // left of it.
    const int D = screenWidth - layoutX;
    const int panelX = gPlaying.systemPanel.x, panelY = gPlaying.systemPanel.y;
    struct Case {
        int x, y;
        std::function<void()> setup;
        const char* text;
    } cases[] = {
        {D - 200, 320, [] {}, "Ketik UPGRADE, untuk upgrade hardware"},
        {D - 200, 230, [] {}, "CPU1: 1 Ghz CPU [1x lebih cepat]"},
        {D - 200, 290, [] {}, "CPU2: Tidak ada"},
        {D - 200, 290, [] { gPlayer.cpu2 = 3; }, "CPU2: 8 Ghz CPU [9x lebih cepat]"},
        {D - 270, 230, [] {}, "MEM1: 1 Gb QRam"},
        {D - 270, 290, [] {}, "MEM2: Tidak ada"},
        {D - 100, 265, [] {}, "1 Mbps Modem [1x cepat mengirim]"},
        {D - 100, 225, [] {}, "Tidak ada firewall terinstall."},
        {D - 100, 225, [] { gPlayer.firewall = 2; }, "class 2 firewall [3x lambat terlacak]"},
        {D - 60, 305, [] {}, "Neural Network Adapter: Tidak terpasang."},
        {D - 60, 305, [] { gPlayer.nnadapter = 0; }, "Neural Network Adapter: 2x lebih cepat."},
    };
    for (const Case& c : cases) {
        // Progress is reset before each case, so a setup lambda's change does not carry into the
        // next case.
        gPlayer.resetProgress();
        c.setup();
        moveTo(c.x, c.y);
        char want[300];
        // The hover text is drawn at the panel origin plus (15, 302). The screen dump lists a
        // drawn text as "x y r g b text", so "x y " followed by a space finds its position.
        std::snprintf(want, sizeof want, "%d %d", panelX + 15, panelY + 302);
        const std::string screen = screenText();
        EXPECT_NE(screen.find(std::string(want) + " "), std::string::npos) << c.text;
        EXPECT_NE(screen.find(c.text), std::string::npos) << c.text << "\n" << screen;
    }
    // Not while an overlay is open.
    press(vkey::F1);
    moveTo(D - 200, 230);
    EXPECT_EQ(screenText().find("CPU1:"), std::string::npos);
}

TEST_F(PlayingLevel, PanelTextBounceLineAndBlinkingTrace) {
    auto panel = [&] { return rows(gPlaying.systemPanel); };
    frame();
    EXPECT_NE(panel().find("Bounced link : (tidak digunakan)"), std::string::npos);
    bouncedLink().add(0);
    frame();
    // One host gives the singular "host" and the line ends there; two give "hosts".
    EXPECT_NE(panel().find("Bounced link : melewati 1 host\n"), std::string::npos) << panel();
    bouncedLink().add(1);
    frame();
    EXPECT_NE(panel().find("Bounced link : melewati 2 hosts"), std::string::npos);

    // From 70 % the number is hidden in the first half of every second.
    struct Case {
        int trace, msInSecond;
        const char* line;
    } cases[] = {
        {69, 100, "Pelacakan: 69 %\n"},
        {70, 100, "Pelacakan: \n"},
        {70, 700, "Pelacakan: 70 %\n"},
    };
    for (const Case& c : cases) {
        gPlayer.mGlobalTrace = c.trace;
        const int at = gameClockMs();
        // Moves the clock to the chosen ms of the next second and then one more whole second. For
        // example, at 2345 ms, (1000 - 345 + 100) % 1000 + 1000 = 1755, so the frame ends at 4100
        // ms, 100 ms into a second.
        frame((1000 - at % 1000 + c.msInSecond) % 1000 + 1000);
        EXPECT_NE(panel().find(c.line), std::string::npos) << c.trace << " " << panel();
    }
}

// The system panel draws the running operation from the tick's numbers: two bar columns per
// percent from x 91 of the panel, every tenth a pixel shorter at both ends, the text over the bar.
TEST_F(PlayingLevel, OperationBarAndTextSitOnTheSystemPanel) {
    const int px = gPlaying.systemPanel.x, py = gPlaying.systemPanel.y;
    TransferBlock& t = gLevelState.op.transfer;
    t.amount = 1000;
    t.speed = 100;
    operations_Start(OP_TRANSFER);
    // The panel is drawn from the operation's state at the end of this frame.
    frame(5000);  // half the money: 50 %
    std::vector<std::vector<int>> bar;
    for (const auto& l : lines())
        if (l[0] == l[2] && l[0] >= px + 91 && l[0] < px + 291 && l[1] >= py + 330 &&
            l[3] <= py + 349)
            bar.push_back(l);
    ASSERT_EQ(bar.size(), 100u);
    struct Case {
        int k, y1, y2;
    } cases[] = {{0, 331, 348}, {1, 330, 349}, {9, 330, 349}, {10, 331, 348}, {99, 330, 349}};
    for (const Case& c : cases) {
        const std::vector<int> want = {px + 91 + c.k, py + c.y1, px + 91 + c.k, py + c.y2};
        EXPECT_EQ(bar[size_t(c.k)], want) << c.k;
    }
    char text[64];
    // The dump gives position, colour and text; %% prints one literal percent sign.
    std::snprintf(text, sizeof text, "%d %d %d %d %d Mengirimkan: 50%%", px + 95, py + 332,
                  colorProgress.r, colorProgress.g, colorProgress.b);
    EXPECT_TRUE(has(screenText(), text)) << screenText();
}

TEST_F(PlayingLevel, TraceAtOneHundredLosesTheLevelAndStopsTheWork) {
    gLevelState.op.busyMarker = 1;
    gLevelState.op.kind = OP_CRACK;
    gLevelState.op.crack.active = 1;
    trace_Start(12000, 0);
    gPlayer.mGlobalTrace = 100;
    // The F2 press also runs the frame that checks the trace. The objectives overlay it opens is
    // closed again by the loss.
    press(vkey::F1 + 1);
    EXPECT_EQ(gameMode, MODE_GAMEOVER);
    EXPECT_EQ(gPlayer.mLostCount, 1);
    EXPECT_EQ(gPlayer.mGlobalTrace, 0);
    EXPECT_EQ(gPlaying.overlayState, OVERLAY_NONE);
    EXPECT_EQ(gLevelState.op.crack.active, 0);
    EXPECT_FALSE(traceTimer().running());
}

TEST_F(PlayingLevel, OverlayDimsTheScreenOnlyWhileOpen) {
    auto dims = [&] {
        for (const auto& item : hp.gfx->lastFrame)
            if (item.kind == ng::headless::DrawItem::Fill && item.w == screenWidth) return true;
        return false;
    };
    frame();
    EXPECT_FALSE(dims());
    press(vkey::F1 + 1);
    EXPECT_TRUE(dims());
}

TEST_F(PlayingLevel, NextLevelBeforeTheObjectivesIsRefusedOnce) {
    gLevelState.nextLevelRequested = 1;
    frame();
    frame();
    const std::string console = rows(gConsoleWindow);
    const std::string refusal = "Anda belum dapat berpindah ke level berikutnya";
    EXPECT_NE(console.find(refusal), std::string::npos);
    // The first and last match are at the same place, so the refusal was printed only once over
    // the two frames.
    EXPECT_EQ(console.find(refusal), console.rfind(refusal));
    EXPECT_EQ(gameMode, MODE_INGAME);
    EXPECT_EQ(gLevelState.nextLevelRequested, 0);
}

TEST_F(PlayingLevel, WonLevelCountsDownWhileTheScreenStaysUsable) {
    // With no objectives left, the next-level request is accepted.
    gLevel.mObjectives.clear();  // nothing left to reach
    gLevelState.op.busyMarker = 1;
    gLevelState.op.kind = OP_CRACK;
    gLevelState.op.crack.active = 1;
    gLevelState.op.crack.msPerChar = 1000;
    std::snprintf(gLevelState.op.crack.password, sizeof gLevelState.op.crack.password, "%s",
                  "abcdefgh");
    gLevelState.op.crack.startMs = gameClockMs();
    trace_Start(60000, 0);
    // Start on a whole second, so the countdown shows in this frame's first half-second.
    frame(1000 - gameClockMs() % 1000);
    gLevelState.nextLevelRequested = 1;
    frame();
    EXPECT_EQ(gameMode, MODE_LEVELCOMPLETED_WAIT);
    EXPECT_EQ(gLevelState.op.crack.active, 0);
    EXPECT_FALSE(traceTimer().running());
    EXPECT_NE(screenText().find("Pindah level dalam: 15s."), std::string::npos);

    // F2 opens the objectives during the countdown.
    press(vkey::F1 + 1);  // overlays still work during the countdown
    EXPECT_EQ(gPlaying.overlayState, OVERLAY_OBJECTIVES);
    // After the first second and 14 more, under 15 s have passed since the request, so the
    // countdown is still running. The next two whole seconds pass its end.
    for (int i = 0; i < 14; ++i) frame(1000);
    EXPECT_EQ(gameMode, MODE_LEVELCOMPLETED_WAIT);
    frame(1000);
    frame(1000);
    EXPECT_EQ(gameMode, MODE_LEVELCOMPLETED);
    // Ending the countdown also closes the overlay that was opened during it.
    EXPECT_EQ(gPlaying.overlayState, OVERLAY_NONE);
}

TEST_F(PlayingLevel, TraceDuringTheCountdownLosesTheLevel) {
    gLevel.mObjectives.clear();
    gLevelState.nextLevelRequested = 1;
    frame();
    ASSERT_EQ(gameMode, MODE_LEVELCOMPLETED_WAIT);
    // A trace above 100 during the countdown counts as reaching 100.
    gPlayer.mGlobalTrace = 120;
    frame();
    EXPECT_EQ(gameMode, MODE_GAMEOVER);
    EXPECT_EQ(gPlayer.mLostCount, 1);
}

// Keys reach the console line: TAB completes, Enter leaves the line after the prompt above the
// command's answer and runs it, the history recalls it, and a new level starts without it.
TEST_F(PlayingLevel, TheConsoleLineEditsCompletesAndRunsTypedCommands) {
    // Spaces map to the SPACE key and letters to their uppercase character, which is the key code
    // for a letter, as press('A') below also uses.
    auto type = [&](const std::string& text) {
        for (char c : text)
            press(c == ' ' ? vkey::SPACE : std::toupper(static_cast<unsigned char>(c)));
    };
    type("con");
    press(vkey::TAB);
    EXPECT_EQ(gPlaying.commandLine.line(), "connect ");
    // Eight backspaces erase "connect ", which is 8 characters long.
    for (int i = 0; i < 8; ++i) press(vkey::BACK);
    type("xyz q");
    press(vkey::RETURN);
    // The prompt and the typed line stay on one row, and the unknown-command answer follows on the
    // next.
    EXPECT_NE(rows(gConsoleWindow)
                  .find("ayu@localhost:> xyz q\n Perintah tidak diketahui: [xyz](param: q)"),
              std::string::npos)
        << rows(gConsoleWindow);
    EXPECT_EQ(gPlaying.commandLine.line(), "");
    frame();
    EXPECT_NE(screenText().find("ayu@localhost:> "), std::string::npos);
    press(vkey::UP);
    EXPECT_EQ(gPlaying.commandLine.line(), "xyz q");
    // A completion too long for the row keeps the live line on its one row, frame after frame.
    for (int i = 0; i < 5; ++i) press(vkey::BACK);
    // A host name of 203 characters, longer than a console row. TAB below completes "zzz" to it.
    gLevelState.hostNames.add(("zzz" + std::string(200, 'q')).c_str());
    type("connect zzz");
    press(vkey::TAB);
    const int row = gConsoleWindow.cursorRow;
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(gConsoleWindow.cursorRow, row);
    // Only what is drawn counts: the prompt's colour code takes no column.
    ColorCode code;
    ASSERT_TRUE(parseColorCode(gConsoleWindow.row(row), code));
    // The visible text fills the row minus one column, and the colour code's own characters are
    // not counted.
    EXPECT_EQ(std::string(code.visible).size(), size_t(gConsoleWindow.columns - 1));
    initNewGame(0);
    // A new level starts with no history and an empty line.
    EXPECT_EQ(gPlaying.commandLine.historyCount(), 0);
    EXPECT_EQ(gPlaying.commandLine.line(), "");
}

TEST_F(PlayingLevel, PromptNamesTheConnectedHostFromTheNextKeyOn) {
    // Connected to host 0 on port 21, set by hand without any command.
    gLevel.mConnected = 1;
    gLevel.mConnectedHost = 0;
    gLevel.mConnectedPort = 21;
    frame();
    EXPECT_STREQ(gPlayer.mUserName, "ayu");
    // Only the key press, not the frame before it, switches the prompt to root and "host
    // name[port]".
    press('A');
    EXPECT_STREQ(gPlayer.mUserName, "root");
    EXPECT_EQ(std::string(gPlayer.mHostName), std::string(gLevel.mHosts[0].mName) + "[21]");
    gLevel.mConnected = 0;
    press('A');
    EXPECT_STREQ(gPlayer.mUserName, "ayu");
    EXPECT_STREQ(gPlayer.mHostName, "localhost");
}

// The tip's box lies on the map picture but off the strips where the map writes its scale, at
// every desktop size the game draws on.
TEST_F(PlayingLevel, TheTipBoxLeavesTheMapScaleInView) {
    struct Desktop {
        int w, h;
    };
    for (const Desktop desktop :
         {Desktop{1280, 1024}, Desktop{1024, 768}, Desktop{1600, 900}, Desktop{1280, 800}}) {
        // The desktop size is set before the game restarts, so the restart below lays the screen
        // out for that size.
        hp.gfx->desktopW = desktop.w;
        hp.gfx->desktopH = desktop.h;
        // The same start as SetUp, without the sound files and the nickname, for each size.
        shutdownEngine();
        resetGame();
        ASSERT_TRUE(startGame());
        runFrame(1);
        gameMode = MODE_INGAME;
        initNewGame(1);
        const MapOrigin o = worldMapOrigin();
        // The target map's rectangle on the screen. The tip must lie inside it, clear of
        // kMapScaleRight at the right and kMapScaleBottom at the bottom.
        const int left = o.x + kTargetMapDx, top = o.y + kTargetMapDy;
        const int right = left + TARGETMAP_WIDTH, bottom = top + TARGETMAP_HEIGHT;
        const int tipRight = gTipWindow.x + gTipWindow.width;
        const int tipBottom = gTipWindow.y + gTipWindow.height;
        SCOPED_TRACE(std::to_string(desktop.w) + "x" + std::to_string(desktop.h));
        EXPECT_GE(gTipWindow.x, left);
        EXPECT_GE(gTipWindow.y, top);
        EXPECT_LE(tipRight, right - kMapScaleRight);
        EXPECT_LE(tipBottom, bottom - kMapScaleBottom);
    }
}

TEST_F(PlayingLevel, TipFadesOverTheMapAndReturnsUntilItsTimeIsUp) {
    CAnimationModifier* fade = gTipWindow.background.modifier;
    ASSERT_NE(fade, nullptr);
    moveTo(layoutX + 100, 100);  // over the world map
    // A negative direction means the tip is fading out while the pointer is over the map; a
    // positive one means it comes back over the console.
    EXPECT_LT(fade->direction, 0);
    moveTo(layoutX + 100, screenHeight - 100);  // over the console
    EXPECT_GT(fade->direction, 0);
    EXPECT_NE(screenText().find("Tekan F1 untuk bantuan"), std::string::npos);
    // The 31 s frame runs past the tip's time; after the next frame it fades out for good and its
    // text is no longer drawn.
    frame(31000);
    frame();
    EXPECT_LT(fade->direction, 0);
    EXPECT_EQ(screenText().find("Tekan F1 untuk bantuan"), std::string::npos);
}

// The harbour's first level: the ledger message is due at once (its file sits on the ledger),
// the gate's when gate-01 is hacked. The newest arrival is selected; the arrows wrap both ways.
TEST_F(PlayingLevel, MessagesArriveAndTheArrowsWrap) {
    frame();
    ASSERT_EQ(gLevel.inboxCount(), 1);
    // The message window shows the sender and subject rows of the ledger mail.
    EXPECT_TRUE(has(rows(gPlaying.messages), "DARI: Dari: Mira\n\nSUBJECT:\nPerihal: Buku besar"))
        << rows(gPlaying.messages);
    frame();
    // The counter is checked one frame later than the message text.
    EXPECT_TRUE(has(screenText(), "  [1 dari 1]"));
    sounds();

    hack(hostRef("gate-01"));
    frame();
    ASSERT_EQ(gLevel.inboxCount(), 2);
    // The new mail becomes the selected one, at index 1.
    EXPECT_EQ(gLevel.mInboxSelected, 1);
    EXPECT_EQ(sounds(), std::vector<std::string>{"zem-soundfx/voice-incoming-transmission.wav"});
    ASSERT_NE(gPlaying.highlightBar.modifier, nullptr);
    EXPECT_TRUE(gPlaying.highlightBar.modifier->active);     // the bar sweeps over the new mail
    // The highlight bar's animation restarts with resetB at 310, the full width of the window.
    EXPECT_EQ(gPlaying.highlightBar.modifier->resetB, 310);  // all of its width again
    frame();
    EXPECT_TRUE(has(screenText(), "  [2 dari 2]"));
    EXPECT_TRUE(has(rows(gPlaying.messages), "Perihal: Gerbang"));

    const int D = screenWidth - layoutX, H = screenHeight;
    struct Case {
        int x, y, selected;
        const char* counter;
        const char* subject;
    } cases[] = {
        {D - 100, H - 200, 0, "  [1 dari 2]", "Perihal: Buku besar"},  // forward past the end
        {D - 280, H - 20, 1, "  [2 dari 2]", "Perihal: Gerbang"},      // back below the first
        {D - 280, H - 20, 0, "  [1 dari 2]", "Perihal: Buku besar"},
    };
    for (const Case& c : cases) {
        clickAt(c.x, c.y);
        EXPECT_EQ(gLevel.mInboxSelected, c.selected) << c.x;
        EXPECT_TRUE(has(screenText(), c.counter)) << c.counter;
        EXPECT_TRUE(has(rows(gPlaying.messages), c.subject)) << c.subject;
        EXPECT_EQ(sounds(), std::vector<std::string>{"zem-soundfx/qosfx-tick.wav"});
    }
    // 400 to the left of D is outside the message window, so the selection stays at 0 and no tick
    // plays.
    clickAt(D - 400, H - 200);  // outside the window: no tick, no change
    EXPECT_EQ(gLevel.mInboxSelected, 0);
    EXPECT_TRUE(sounds().empty());
}

TEST_F(PlayingLevel, AnEmptyInboxSaysSoAndClicksChangeNothing) {
    // Choosing level 1 before restarting with 0 starts that level instead.
    gModLevelCurent = 1;  // the tower has no mail
    initNewGame(0);
    frame();
    EXPECT_TRUE(has(screenText(), "Email kosong"));
    clickAt(screenWidth - layoutX - 280, screenHeight - 20);
    // -1 means no mail is selected, and the back arrow's click leaves it at that.
    EXPECT_EQ(gLevel.mInboxSelected, -1);
    EXPECT_TRUE(has(screenText(), "Email kosong"));
}

// Right click: the map scan, which makes a host known without raising the trace. Left click
// while not connected: the bounced-link toggle with the map's own texts; while connected nothing.
TEST_F(PlayingLevel, MapClicksScanAndToggleTheBouncedLink) {
    frame();
    clickHost("gate-01", ng::MOUSE_RIGHT);
    // The scan prints the host's name in the console.
    EXPECT_TRUE(has(rows(gConsoleWindow), "gate-01")) << rows(gConsoleWindow);
    EXPECT_EQ(gPlayer.mGlobalTrace, 0);

    const std::string hint =
        "\n Ketik: BOUNCEHELP dalam console untuk mempelajari lebih lanjut mengenai bounced "
        "links.\n";
    struct Case {
        std::function<void()> before;
        std::string printed;
        int linkLength;
    } cases[] = {
        {[] {},
         "\n Error: Semua layanan pada [gate-01] harus di-hack, agar dapat digunakan untuk "
         "bounced." +
             hint,
         0},
        {[] { hack(hostRef("gate-01")); }, "\n Host ditambahkan ke bounced link: [gate-01]\n", 1},
        {[] {}, "\n Host dihapus dari bounced link: [gate-01]\n", 0},
        {[] { hostRef("gate-01").mBouncesLeft = 0; },
         "\n Error: Anda tidak dapat bouncing melewati [gate-01] lagi\n", 0},
    };
    for (const Case& c : cases) {
        c.before();
        gConsoleWindow.clear();
        clickHost("gate-01", ng::MOUSE_LEFT);
        // The answer takes the live row's place: no copy of the prompt and its cursor stays.
        EXPECT_EQ(rows(gConsoleWindow).rfind(c.printed.substr(1), 0), 0u) << rows(gConsoleWindow);
        EXPECT_EQ(bouncedLink().length(), c.linkLength) << c.printed;
    }

    // Bounces are given back, so only the connection to the kiosk can explain why the link stays
    // empty.
    hostRef("gate-01").mBouncesLeft = 3;
    gLevel.mConnected = 1;
    gLevel.mConnectedHost = hostIndex("kiosk");
    gConsoleWindow.clear();
    clickHost("gate-01", ng::MOUSE_LEFT);
    EXPECT_EQ(bouncedLink().length(), 0);
    EXPECT_FALSE(has(rows(gConsoleWindow), "bounced link"));

    // A click away from every host does neither.
    gLevel.mConnected = 0;
    gConsoleWindow.clear();
    // This point lies on no host marker, so neither a scan nor a bounce message appears.
    clickAt(layoutX + 600, 380);
    EXPECT_EQ(bouncedLink().length(), 0);
    EXPECT_EQ(rows(gConsoleWindow).find("Host"), std::string::npos);
}

// The map draws the running trace from the timer: at half time the front stands half-way
// between the player's machine and the target, and a stopped trace leaves no line behind.
TEST_F(PlayingLevel, TheMapDrawsTheRunningTraceFromTheTimer) {
    const qoHost& gate = hostRef("gate-01");
    int tx = 0, ty = 0;
    markerOf(gate, tx, ty);
    const MapOrigin o = worldMapOrigin();
    const int lx = o.x + gLevel.mLocalX, ly = o.y + gLevel.mLocalY;
    // The trace front runs from the midpoint between the player's machine and the target to the
    // target, with integer halves. For example, lx 100 and tx 300 give x 200.
    const std::vector<int> front = {lx + (tx - lx) / 2, ly + (ty - ly) / 2, tx, ty};
    auto drawn = [&] {
        for (const auto& l : lines())
            if (l == front) return true;
        return false;
    };
    trace_Start(12000, hostIndex("gate-01"));
    // Half of the 12000 ms trace has passed.
    frame(6000);
    EXPECT_TRUE(drawn());
    // The frame that runs the timer out shows the whole line, not one beyond the machine.
    frame(6000);
    for (const auto& l : lines()) {
        const bool fromBeyond = (l[2] == tx && l[3] == ty) &&
                                ((tx - lx) * (l[0] - lx) < 0 || (ty - ly) * (l[1] - ly) < 0);
        EXPECT_FALSE(fromBeyond) << l[0] << "," << l[1];
    }
    trace_Start(12000, hostIndex("gate-01"));
    frame(6000);
    // A trace stopped early leaves the half-way line out of the next frame.
    trace_Stop();
    frame();
    EXPECT_FALSE(drawn());
}

// Each objective gets its tip once, in the frame after it is reached; nextlevel is refused until
// every objective holds, then the countdown starts.
TEST_F(PlayingLevel, ObjectiveTipsOnceAndNextLevelWaitsForAllObjectives) {
    const std::string tip2 =
        "Target 2 level selesai!\nTekan F2 untuk melihat target \nakhir level.";
    frame();
    hack(hostRef("gate-01"));
    // The hack is noticed in this frame, and the tip changes in the frame after.
    frame();
    frame();
    EXPECT_EQ(rows(gTipWindow), "Tip: " + tip2 + "\n");
    EXPECT_TRUE(has(rows(gPlaying.objectives), "[X] - Buka gerbang"));
    EXPECT_TRUE(has(rows(gPlaying.objectives), "[ ] - Curi buku besar"));
    // Another tip replaces the objective's tip, and five more frames do not bring the objective's
    // tip back, so it was given only once.
    showTip("lain");
    for (int i = 0; i < 5; ++i) frame();
    EXPECT_EQ(rows(gTipWindow), "Tip: lain\n");

    gLevelState.nextLevelRequested = 1;
    frame();
    EXPECT_EQ(gameMode, MODE_INGAME);
    EXPECT_TRUE(has(rows(gConsoleWindow), "Anda belum dapat berpindah ke level berikutnya"));

    qoHost& ledger = hostRef("ledger");
    // Emptying the ledger's files completes the ledger objective, whose tip follows in the second
    // frame.
    ledger.mFiles.clear();
    frame();
    frame();
    EXPECT_TRUE(has(rows(gTipWindow), "Target 1 level selesai!"));
    gLevelState.nextLevelRequested = 1;
    // The request is made on a whole second, so the countdown shows 15 s in this frame.
    frame(1000 - gameClockMs() % 1000);
    EXPECT_EQ(gameMode, MODE_LEVELCOMPLETED_WAIT);
    EXPECT_TRUE(has(screenText(), "Pindah level dalam: 15s."));
}

}  // namespace
