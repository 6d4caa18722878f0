// The scripted runner and the engine start-up, played on scratch copies of the game's data.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "commands/engine.h"
#include "config/log.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "runner/script_runner.h"
#include "shell/input.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "support/block_screen.h"

namespace fs = std::filesystem;

namespace {

// A scratch copy of data/ as the working directory for one test.
struct GameDir : ::testing::Test {
    fs::path old, dir;
    std::ostringstream out;
    void SetUp() override {
        old = fs::current_path();
        dir = fs::temp_directory_path() /
              ("ng-runner-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::copy(fs::path(NG_SOURCE_DIR) / "data", dir, fs::copy_options::recursive);
        fs::current_path(dir);
    }
    void TearDown() override {
        fs::current_path(old);
        fs::remove_all(dir);
    }
    std::string text(ScriptRunner& r, const char* what) {
        std::vector<std::string> lines;
        r.read(what, lines);
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
};

TEST(ScriptCheck, BlankAndCommentLinesAreSkippedAndFaultsNameTheirLine) {
    struct Case {
        const char* script;
        int rc;
        const char* said;
    } cases[] = {
        {"frames 1\n   \n\t\n \t \r\n# note\nframes 2\r\n", RUN_OK, ""},
        {"frames 1\n  \njump 3\n", RUN_SCRIPT_ERROR, "line 3: script error: unknown command: jump"},
        {"\n\nkey a f13\n", RUN_SCRIPT_ERROR, "line 3: script error: unknown key: f13"},
        {"frames x\n", RUN_SCRIPT_ERROR, "line 1: script error: not a count: x"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        ScriptRunner r(out);
        EXPECT_EQ(r.load(c.script), c.rc) << c.script;
        EXPECT_EQ(out.str(), c.rc == RUN_OK ? "" : std::string(c.said) + "\n") << c.script;
    }
}

TEST_F(GameDir, DumpsAreFramedAndAFailedExpectShowsBothTexts) {
    ScriptRunner r(out);
    ASSERT_EQ(r.load("move 7 9\n"
                     "dump sounds\n"
                     "dump sounds\n"
                     "expect images mouse.png\\nmenu.png\n"
                     "frames 5\n"),
              RUN_OK);
    ASSERT_EQ(r.start(), RUN_OK);
    setModeBlock(MODE_MAINMENU, [] {});  // only the cursor is drawn
    EXPECT_EQ(r.play(), RUN_EXPECT_FAILED);
    // Sounds are shown once; the failed line names itself, the text it wanted and the text it
    // searched, each line by line; nothing after it runs.
    EXPECT_EQ(out.str(),
              "--- sounds\n"
              "music zem-music/nullgrid-menu-standby.mp3\n"
              "zem-soundfx\\voice-welcome.wav\n"
              "--- end\n"
              "--- sounds\n"
              "--- end\n"
              "line 4: expect images failed\n"
              "expected to find:\n"
              "  > mouse.png\n"
              "  > menu.png\n"
              "in the text of images:\n"
              "  | 7 9 20 20 255 zem-skins/terminal/mouse.png\n");
    EXPECT_NE(text(r, "state").find("frames=1\n"), std::string::npos);
    r.finish();
}

TEST_F(GameDir, GameBlockedInWaitSecondsNeverHangsAScript) {
    ScriptRunner r(out);
    ASSERT_EQ(r.load("frames 1\nwait 100\nframes 2\nexpect-state mode MODE_MAINMENU\n"), RUN_OK);
    ASSERT_EQ(r.start(), RUN_OK);
    // The main menu here waits three game seconds in every frame, as a screen that pauses does.
    setModeBlock(MODE_MAINMENU, [] { waitSeconds(3); });
    EXPECT_EQ(r.play(), RUN_OK) << out.str();
    EXPECT_NE(text(r, "state").find("frames=4\n"), std::string::npos);  // wait needed one frame
    EXPECT_GE(gameClockMs(), 4 * 3000);
    r.finish();
}

TEST_F(GameDir, StartupFailuresStopBeforeTheFirstFrame) {
    struct Case {
        const char* name;
        void (*breakData)();
        int w, h;
        const char* box;
        bool rendererClosed;
    } cases[] = {
        {"skin", [] { fs::remove("zem-skins/terminal/colors.txt"); }, 1280, 1024,
         "ERROR | Game skin cannot be found.", false},
        {"screen", [] {}, 1280, 720, "Grey Lattice | Peringatan!", false},
        // Options naming a story that is gone fall back to another story: only a game folder
        // without any story cannot start.
        {"story",
         [] {
             for (const fs::directory_entry& e : fs::directory_iterator("."))
                 if (e.path().extension() == ".mod") fs::remove(e.path());
         },
         1280, 1024, "ERROR | Game mod cannot be found. Application is exiting", true},
    };
    for (const Case& c : cases) {
        fs::current_path(old);
        TearDown();
        SetUp();
        c.breakData();
        ScriptRunner r(out);
        r.desktopW = c.w;
        r.desktopH = c.h;
        ASSERT_EQ(r.load("frames 1\n"), RUN_OK);
        EXPECT_EQ(r.start(), RUN_STARTUP_FAILED) << c.name;
        EXPECT_EQ(quitRequested, 1) << c.name;
        EXPECT_EQ(frameCount, 0) << c.name;
        EXPECT_NE(text(r, "boxes").find(c.box), std::string::npos) << c.name;
        std::string log = text(r, "log");
        // Only what was started is closed again: the renderer when it had opened, never the
        // audio, which starts after the story; and no frame-rate line without frames.
        EXPECT_EQ(log.find("render_Close") != std::string::npos, c.rendererClosed) << c.name;
        EXPECT_EQ(log.find("directXAudio_Shutdown"), std::string::npos) << c.name;
        EXPECT_EQ(log.find("Creating directXAudio"), std::string::npos) << c.name;
        EXPECT_EQ(log.find("@ FPS"), std::string::npos) << c.name;
        EXPECT_EQ(r.play(), RUN_STARTUP_FAILED);
        r.finish();
    }
}

TEST_F(GameDir, ClosingFrameRateIsTheSinglePrecisionAverage) {
    // The sum is kept in single precision and so is its average; after a first frame of 1 ms and
    // 1129 of 6 ms the two precisions round to different hundredths.
    struct Case {
        int frameMs, frames;
        const char* line;
    } cases[] = {{6, 1130, "@ FPS : 167.40\n"}, {9, 2584, "@ FPS : 111.46\n"}};
    for (const Case& c : cases) {
        ScriptRunner r(out);
        r.frameMs = c.frameMs;
        ASSERT_EQ(r.load("frames " + std::to_string(c.frames) + "\n"), RUN_OK);
        ASSERT_EQ(r.start(), RUN_OK);
        ASSERT_EQ(r.play(), RUN_OK);
        r.finish();
        std::ifstream f("application.log");
        std::string log((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        EXPECT_NE(log.find(c.line), std::string::npos) << log.substr(log.find("@ FPS"));
    }
}

// The display may draw fewer frames while the screen is all but still; the game measures each
// frame's length, so a download, the trace and the level clock come out the same at any pace.
TEST_F(GameDir, TheGameClockRunsTheSameAtAnyFramePace) {
    fs::copy(fs::path(NG_SOURCE_DIR) / "tests/scenarios/level-play.files", dir,
             fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    const std::string start =
        "frames 1\nkey down\nkey enter\ntype uji\nkey enter\nkey enter\n"
        "expect-state mode MODE_INGAME\nframes 30\ncmd scan arsip\ncmd connect arsip 21\n"
        "cmd download data.bin\nexpect-state op download\n";
    struct Pace {
        const char* name;
        const char* frames;  // six seconds of frames
    } paces[] = {
        {"the display's rate", "frames-ms 16 375\n"},
        {"idle at ten a second", "frames-ms 100 60\n"},
        {"idle and back", "frames-ms 16 125\nframes-ms 100 30\nframes-ms 16 62\nframes-ms 8 1\n"},
    };
    std::string first;
    for (const Pace& pace : paces) {
        SCOPED_TRACE(pace.name);
        // The level's start saves the new profile; each pace makes "uji" anew.
        std::vector<fs::path> profiles;
        for (const auto& e : fs::recursive_directory_iterator(dir))
            if (e.path().filename() == "uji.profile") profiles.push_back(e.path());
        for (const fs::path& p : profiles) fs::remove(p);
        ScriptRunner r(out);
        // A frame is handed the length of the pass before it: one last frame of the same length
        // everywhere, so each run has taken in all six seconds.
        ASSERT_EQ(r.load(start + pace.frames + "frames-ms 16 1\n"), RUN_OK);
        ASSERT_EQ(r.start(), RUN_OK);
        ASSERT_EQ(r.play(), RUN_OK) << out.str();
        std::string state = text(r, "state") + text(r, "screen");
        r.finish();
        // The frame count and the caption's frame rate are the things a slower pace changes.
        for (const char* varies : {"\nframes=", "FPS : "}) {
            const size_t at = state.find(varies);
            ASSERT_NE(at, std::string::npos) << varies;
            const size_t from = state.rfind('\n', at + 1);
            state.erase(from, state.find('\n', at + 1) - from);
        }
        EXPECT_NE(state.find("op=download"), std::string::npos) << "still downloading";
        if (first.empty())
            first = state;
        else
            EXPECT_EQ(state, first);
    }
}

TEST_F(GameDir, ShutdownLogsTheAverageFrameRateOnce) {
    ScriptRunner r(out);
    r.frameMs = 20;
    ASSERT_EQ(r.load("frames 3\n"), RUN_OK);
    ASSERT_EQ(r.start(), RUN_OK);
    ASSERT_EQ(r.play(), RUN_OK);
    r.finish();
    r.finish();  // a second finish closes nothing twice
    std::ifstream f("application.log");
    std::string log((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // Frames of 1, 20 and 20 ms: (1000 + 50 + 50) / 3.
    const char* line =
        "\nnullgrid-engine-1.00.final [Build : May 19 2011/20:45:05] @ FPS : 366.67"
        "\nModule::zemEngine - Closed."
        "\nkelAudioPlaylist::~kelAudioPlaylist - Shutdown";  // the playlist closes last, logged
    EXPECT_NE(log.find(line), std::string::npos) << log;
    EXPECT_EQ(log.find("@ FPS"), log.rfind("@ FPS"));
    EXPECT_EQ(log.find("~kelAudioPlaylist"), log.rfind("~kelAudioPlaylist"));
    EXPECT_EQ(log.find("directXAudio_Shutdown"), log.rfind("directXAudio_Shutdown"));
}

TEST_F(GameDir, LayoutAndTheLevelsMarginFollowTheScreen) {
    struct Case {
        int w, h;
        const char* screen;
        const char* level;
    } cases[] = {{1024, 768, "screen=0,0,237,200\n", "levellayoutx=0\n"},
                 {1280, 1024, "screen=85,128,365,328\n", "levellayoutx=85\n"}};
    for (const Case& c : cases) {
        ScriptRunner r(out);
        r.desktopW = c.w;
        r.desktopH = c.h;
        ASSERT_EQ(r.load(""), RUN_OK);
        ASSERT_EQ(r.start(), RUN_OK);
        std::string state = text(r, "state");
        EXPECT_NE(state.find(c.screen), std::string::npos) << state;
        EXPECT_NE(state.find(c.level), std::string::npos) << state;
        r.finish();
    }
}

TEST_F(GameDir, StateNamesTheRunningOperation) {
    ScriptRunner r(out);
    ASSERT_EQ(r.load(""), RUN_OK);
    ASSERT_EQ(r.start(), RUN_OK);
    const struct {
        int kind;
        const char* line;
    } cases[] = {{OP_NONE, "op=none\n"},
                 {OP_DOWNLOAD, "op=download\n"},
                 {OP_CRACK, "op=crack\n"},
                 {OP_DECRYPT, "op=decrypt\n"},
                 {OP_TRANSFER, "op=transfer\n"},
                 {OP_UPLOAD, "op=upload\n"},
                 {0, "op=none\n"},
                 {9, "op=none\n"}};
    for (const auto& c : cases) {
        gLevelState.op.kind = c.kind;
        EXPECT_NE(text(r, "state").find(c.line), std::string::npos) << c.kind;
    }
    gLevelState.op.kind = OP_NONE;
    r.finish();
}

TEST_F(GameDir, AliasesComeAfterTheBuiltInsAndBeforeTheHiddenCommand) {
    {
        std::ofstream alias("zem-data/command.alias");
        alias << "bantuan help\nrahasia plomrix\n";
    }
    ScriptRunner r(out);
    ASSERT_EQ(r.load(""), RUN_OK);
    ASSERT_EQ(r.start(), RUN_OK);
    std::string log = text(r, "log");
    EXPECT_NE(log.find("Tambahan alias: [bantuan] -> [help]"), std::string::npos) << log;
    EXPECT_NE(log.find("Error (alias): Perintah [plomrix] tidak ada"), std::string::npos) << log;
    r.finish();
}

// The game's own main loop (the one nullgrid runs), here on the headless backend.
std::vector<double> gSteps;
ng::headless::HeadlessPlatform* gHp = nullptr;

TEST_F(GameDir, MainLoopGivesTheFirstFrameOneMillisecondAndEndsOnAQuitSignal) {
    ng::headless::HeadlessPlatform hp;
    gHp = &hp;
    hp.install();
    resetGame();
    ASSERT_TRUE(logOpen("application.log"));
    ASSERT_TRUE(startGame());
    gSteps.clear();
    // Every menu frame takes 25 ms of process time; the third one sees the quit signal arrive.
    setModeBlock(MODE_MAINMENU, [] {
        gSteps.push_back(frameSeconds);
        gHp->clock.advance(25);
        if (gSteps.size() == 3) gHp->input.push({ng::EventType::Quit});
    });
    hp.input.push({ng::EventType::CloseRequest});  // ignored: only the signal ends the game
    runMainLoop();
    logClose();
    EXPECT_EQ(gSteps, (std::vector<double>{0.001, 0.025, 0.025, 0.025}));
    std::ifstream f("application.log");
    std::string log((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // (1000 + 40 + 40 + 40) / 4 frames per second on average.
    EXPECT_NE(log.find("@ FPS : 280.00\nModule::zemEngine - Closed."), std::string::npos) << log;
    resetGame();
    gHp = nullptr;
}

TEST_F(GameDir, EachStartDetectsTheKeyboardAfresh) {
    // Games started one after the other in one process, each on its own keyboard: the AZERTY rule
    // of a French game must not leak into the next one.
    struct Case {
        const char* layout;
        int azerty;
        int six;
    } cases[] = {{"0000040C", 1, '-'}, {"00000409", 0, '6'}, {"0000040C", 1, '-'}};
    for (const Case& c : cases) {
        ng::headless::HeadlessPlatform hp;
        hp.input.layout = c.layout;
        hp.install();
        resetGame();
        ASSERT_TRUE(logOpen("application.log"));
        ASSERT_TRUE(startGame()) << c.layout;
        EXPECT_EQ(gInput.azertyKeyboard, c.azerty) << c.layout;
        gInput.keyDown('6');
        EXPECT_EQ(popKey(), c.six) << c.layout;
        shutdownEngine();
        logClose();
        resetGame();
    }
}

TEST_F(GameDir, CaptionNamesTheTrackAndTheFrameRatesInTheSkinsTextColour) {
    ScriptRunner r(out);
    r.frameMs = 20;
    r.desktopW = 1024;
    r.desktopH = 768;
    ASSERT_EQ(r.load("frames 2\n"), RUN_OK);
    ASSERT_EQ(r.start(), RUN_OK);
    setModeBlock(MODE_MAINMENU, drawFrameCaption);
    ASSERT_EQ(r.play(), RUN_OK);
    // Frames of 1 and 20 ms: on average 525 frames per second, this one at 50. The terminal
    // skin's text colour is 170 230 190; the caption sits 5 pixels into the in-level margin.
    EXPECT_EQ(text(r, "screen"),
              "5 5 170 230 190 nullgrid-engine-1.00.final [Build : May 19 2011/20:45:05] - Lagu: "
              "nullgrid-menu-standby.mp3 / FPS : 525.00 (i : 50.00)\n");
    r.finish();
}

}  // namespace

// A driver that picks its lines as it goes (the monkey, the fuzzer) runs them one at a time on
// the started game; a line the runner refuses runs nothing and says why.
TEST_F(GameDir, StepRunsOneLineOnTheStartedGame) {
    ScriptRunner r(out);
    EXPECT_EQ(r.step("frames 1"), RUN_STARTUP_FAILED);  // nothing started yet
    EXPECT_EQ(r.headless(), nullptr);
    ASSERT_EQ(r.start(), RUN_OK);
    ASSERT_NE(r.headless(), nullptr);
    EXPECT_EQ(r.step("frames 3"), RUN_OK);
    EXPECT_EQ(r.headless()->gfx->frames, 3);
    EXPECT_EQ(r.step("jump 3"), RUN_SCRIPT_ERROR);
    EXPECT_EQ(r.step("key f13"), RUN_SCRIPT_ERROR);
    EXPECT_EQ(r.headless()->gfx->frames, 3);
    EXPECT_EQ(out.str(), "script error: unknown command: jump\nscript error: unknown key: f13\n");
    EXPECT_EQ(r.step("expect-state mode MODE_MAINMENU"), RUN_OK);
    EXPECT_EQ(r.step("expect-state mode MODE_OPTIONS"), RUN_EXPECT_FAILED);
    r.finish();
    EXPECT_EQ(r.headless(), nullptr);
}
