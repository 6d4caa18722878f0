// A small made-up level played on the headless clock, for the operation and connection commands.
// Commands go through the engine as the playing screen sends them; frames call the operation tick
// as the playing screen does.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/operations.h"
#include "commands/trace.h"
#include "config/story.h"
#include "console/window.h"
#include "platform/headless/audio.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "shell/world_reset.h"
#include "state/gameclock.h"
#include "state/random.h"
#include "support/console_text.h"
#include "world/level.h"

class OpsGame : public ::testing::Test {
  protected:
    ng::headless::HeadlessPlatform hp;

    void SetUp() override {
        hp.install();
        hp.clock.now = 0;
        resetWorld();
        gameRandomSeed(7);
        directXAudio_Initialize();
        hp.audio->loadedEffects.clear();
        gCommandEngine.initCommands(NG_TEST_FIXTURES "/no-such-alias-file");
        gCommandEngine.console = &gConsoleWindow;
        std::snprintf(gStory.directory, sizeof gStory.directory, "%s",
                      NG_TEST_FIXTURES "/ops-story");
        gStory.levelCount = 1;
        std::snprintf(gStory.levelNames[0], sizeof gStory.levelNames[0], "%s", "level-ops");
        gModLevelCurent = 0;
        gLevel.mPlayer = &gPlayer;
        gLevel.loadFromFile();
        fillCompletionDictionaries(gLevel);
    }
    // One typed line per case, each from a fresh level.
    struct Case {
        const char* what;
        std::function<void()> setup;
        const char* line;
        const char* expected;
    };
    // With keepsBusy, a case must also leave no operation behind that was not there (refusals).
    void runCases(const std::vector<Case>& cases, bool keepsBusy = false) {
        for (const Case& c : cases) {
            SetUp();
            if (c.setup) c.setup();
            const int busy = op().busyMarker;
            EXPECT_EQ(type(c.line), c.expected) << c.what;
            if (keepsBusy) {
                EXPECT_EQ(op().busyMarker, busy) << c.what;
            }
        }
    }

    void TearDown() override { resetWorld(); }

    // Everything the console received since the last call, as printed: rows that the window
    // wrapped at its width are joined again, so "one line" means one line of text.
    std::string console() { return testsupport::takeConsoleText(); }
    // Runs one typed line and returns what it printed.
    std::string type(const char* line) {
        console();
        gCommandEngine.execCommand(line);
        return console();
    }

    int now() { return gameClockMs(); }
    // Moves the game clock on to `ms` in frames of `step` milliseconds, ticking after each.
    void playUntil(int ms, int step = 16) {
        while (now() < ms) {
            const int d = ms - now() < step ? ms - now() : step;
            hp.clock.advance(d);
            operations_Tick();
        }
    }
    // One frame of exactly d milliseconds.
    void frame(int d) {
        hp.clock.advance(d);
        operations_Tick();
    }
    // One paused frame: the frame loop books its length as paused time; the tick still runs.
    void pausedFrame(int d) {
        hp.clock.advance(d);
        addPausedTime(d);
        operations_Tick();
    }

    int host(const char* name) { return gLevel.findHost(name); }
    qoHost& H(const char* name) { return gLevel.mHosts[static_cast<size_t>(host(name))]; }
    OperationState& op() { return gLevelState.op; }

    // How often an effect was asked for (paths as the audio layer opens them).
    int sounds(const char* path) {
        int n = 0;
        for (const std::string& p : hp.audio->loadedEffects)
            if (p == path) ++n;
        return n;
    }

    // A file on the player's machine; its content is the file of its name in `folder`.
    void addLocalFile(const char* name, const char* folder, int size) {
        HostFile& f = gPlayer.mLocalFiles[gPlayer.mLocalFileCount++];
        f.mName = name;
        f.folder = std::make_shared<const std::string>(std::string(folder) + "/");
        f.size = size;
    }
    void connectTo(const char* line) {
        type(line);
        ASSERT_EQ(gLevel.mConnected, 1) << line;
    }
};
