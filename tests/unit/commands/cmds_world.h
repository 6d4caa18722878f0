// A small played level for command tests: a temporary working directory holding the test story
// (tests/fixtures/cmds-info) and the game's help texts, the headless platform on a virtual clock,
// a fresh player, the level loaded and the command table registered. say() types one line at the
// console and returns exactly what the console shows for it, rows joined by "\n".
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/trace.h"
#include "config/options.h"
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

class CommandWorld : public ::testing::Test {
  protected:
    void SetUp() override {
        namespace fs = std::filesystem;
        oldDir_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "ng-cmds-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        fs::copy(fs::path(NG_TEST_FIXTURES) / "cmds-info", dir_, fs::copy_options::recursive);
        fs::copy(fs::path(NG_SOURCE_DIR) / "data" / "zem-content", dir_ / "zem-content",
                 fs::copy_options::recursive);
        fs::current_path(dir_);

        hp_.install();
        resetWorld();
        gameRandomSeed(2024);
        directXAudio_Initialize();
        gCommandEngine.initCommands("no-such-alias-file");
        gCommandEngine.console = &gConsoleWindow;
        ASSERT_TRUE(setGameMod("info.mod"));
        gLevel.loadFromFile();
        fillCompletionDictionaries(gLevel);
        gLevel.mPlayer = &gPlayer;
        ASSERT_EQ(gLevel.hostCount(), 6);
    }

    void TearDown() override {
        resetWorld();
        std::error_code ec;
        std::filesystem::current_path(oldDir_, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // Types one line; the console's text for it, rows joined with "\n".
    std::string say(const char* line) {
        gConsoleWindow.clear();
        gCommandEngine.execCommand(line);
        return shown();
    }
    // Types one line; the console's text for it as printed: rows the window wrapped are joined
    // again with the blanks their break took away.
    std::string sayPrinted(const char* line) {
        gConsoleWindow.clear();
        gCommandEngine.execCommand(line);
        return testsupport::printedText(gConsoleWindow);
    }
    static std::string shown() {
        std::string out;
        for (int r = 0; r <= gConsoleWindow.cursorRow; ++r) {
            if (r) out += '\n';
            out += gConsoleWindow.row(r);
        }
        return out;
    }

    static int host(const char* name) { return gLevel.findHost(name); }
    static qoHost& hostRef(const char* name) {
        return gLevel.mHosts[static_cast<size_t>(gLevel.findHost(name))];
    }
    static void connectTo(const char* name, int port) {
        gLevel.mConnected = 1;
        gLevel.mConnectedHost = gLevel.findHost(name);
        gLevel.mConnectedPort = port;
    }
    void advanceMs(int ms) { hp_.clock.advance(ms); }
    const std::vector<std::string>& soundsLoaded() const { return hp_.audio->loadedEffects; }

    ng::headless::HeadlessPlatform hp_;

  private:
    std::filesystem::path oldDir_, dir_;
};
