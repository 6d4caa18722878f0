// Plays the shipped stories through the game's own loaders and command engine on the headless
// clock, the way a player would: one typed line at a time, frames of 16 ms in between, each frame
// running the level tick as the playing screen runs it (messages, operations, objectives, the
// request to move on, the lost game), without drawing anything.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/level_tick.h"
#include "commands/operations.h"
#include "commands/trace.h"
#include "config/options.h"
#include "config/story.h"
#include "console/window.h"
#include "platform/headless/audio.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "shell/world_reset.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "state/random.h"
#include "support/console_text.h"
#include "world/level.h"

namespace stories {

constexpr int FRAME_MS = 16;

// One line of a walkthrough. "@done" plays frames until the running operation has finished,
// "@sec N" plays N seconds and "@ms N" N milliseconds, "@idle" checks that no operation runs and
// "@check" only checks; anything else is typed at the console. When `expect` is set the console's
// answer to the last typed line (including what operations printed since) must contain it.
struct Step {
    const char* line;
    const char* expect;
};

class StoryPlay : public ::testing::Test {
  protected:
    ng::headless::HeadlessPlatform hp;

    void SetUp() override {
        namespace fs = std::filesystem;
        oldDir_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "ng-stories-XXXXXX").string();
        ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
        dir_ = tmpl;
        const fs::path data = fs::path(NG_SOURCE_DIR) / "data";
        for (const char* part : {"zem-stories", "zem-content"})
            fs::copy(data / part, dir_ / part, fs::copy_options::recursive);
        for (const auto& e : fs::directory_iterator(data))
            if (e.path().extension() == ".mod") fs::copy(e.path(), dir_ / e.path().filename());
        fs::current_path(dir_);

        hp.install();
        hp.clock.now = 0;
        resetWorld();
        gameRandomSeed(99);
        directXAudio_Initialize();
        gCommandEngine.initCommands("no-such-alias-file");
        gCommandEngine.console = &gConsoleWindow;
    }

    void TearDown() override {
        resetWorld();
        std::error_code ec;
        std::filesystem::current_path(oldDir_, ec);
        std::filesystem::remove_all(dir_, ec);
    }

    // A new profile on this story: a new player at the first level.
    void newGame(const char* storyFile) {
        ASSERT_TRUE(setGameMod(storyFile)) << storyFile;
        gPlayer.resetProgress();
        gModLevelCurent = 0;
    }

    // What the level start does to the command engine, the level and the player.
    void startLevel(int index) {
        gModLevelCurent = index;
        resetLevelState();
        gPlayer.mLocalFileCount = 0;
        gLevel.loadFromFile();
        gLevel.mPlayer = &gPlayer;
        std::snprintf(gLevel.mStatusText, sizeof gLevel.mStatusText, "%s", "idle");
        gameMode = MODE_INGAME;
        tracedAtStart_ = gPlayer.mTraceCount;
        ASSERT_GT(gLevel.hostCount(), 0) << currentLevelName();
    }

    // Plays a walkthrough; stops at the first failed expectation or a lost game.
    void play(const std::vector<Step>& steps) {
        std::string answer;  // what the console showed since the last typed line
        for (const Step& s : steps) {
            std::string out;
            if (std::strcmp(s.line, "@done") == 0) {
                out = untilIdle();
            } else if (std::strncmp(s.line, "@sec ", 5) == 0) {
                out = frames(std::atoi(s.line + 5) * 1000);
            } else if (std::strncmp(s.line, "@ms ", 4) == 0) {
                out = frames(std::atoi(s.line + 4));
            } else if (std::strcmp(s.line, "@idle") == 0) {
                EXPECT_EQ(gLevelState.op.busyMarker, -1)
                    << currentLevelName() << ": still running after \"" << lastTyped_ << "\"";
            } else if (std::strcmp(s.line, "@check") == 0) {
            } else {
                answer.clear();
                lastTyped_ = s.line;
                commandsUsed.insert(firstWord(s.line));
                gCommandEngine.execCommand(s.line);
                levelTickPrompt();
                out = frames(FRAME_MS);
            }
            answer += out;
            if (s.expect) {
                ASSERT_NE(answer.find(s.expect), std::string::npos)
                    << currentLevelName() << ": \"" << lastTyped_ << "\" should show \"" << s.expect
                    << "\" but the console showed:\n"
                    << answer;
            }
            if (lost()) return;
        }
    }

    // Plays frames until no operation runs (a minute and a half at most).
    std::string untilIdle() {
        std::string out;
        for (int t = 0; gLevelState.op.busyMarker != -1 && t < 90000 && !lost(); t += FRAME_MS)
            out += frames(FRAME_MS);
        // A lost game stops the level with the operation where it was.
        if (!lost()) {
            EXPECT_EQ(gLevelState.op.busyMarker, -1) << currentLevelName() << ": still running";
        }
        return out;
    }

    std::string frames(int ms) {
        // The level's frames end where the playing screen's do: with the level scored or lost.
        for (int t = 0; t < ms && levelRunning(); t += FRAME_MS) {
            hp.clock.advance(FRAME_MS);
            levelFrame();
        }
        return testsupport::takeConsoleText();
    }

    static std::string firstWord(const char* line) {
        std::string s(line);
        return s.substr(0, s.find(' '));
    }

    static const qoHost* host(const char* name) {
        const int i = gLevel.findHost(name);
        return i < 0 ? nullptr : &gLevel.mHosts[static_cast<size_t>(i)];
    }

    // One frame of the level's rules, in the order the playing screen runs them.
    void levelFrame() {
        levelTickBegin(FRAME_MS, false);
        levelTickOperations();
        levelTickEnd(objectiveList_);
    }

    static bool allObjectivesDone() {
        for (const LevelObjective& o : gLevel.mObjectives)
            if (o.done != 1) return false;
        return !gLevel.mObjectives.empty();
    }
    static std::string missingObjectives() {
        std::string out;
        for (const LevelObjective& o : gLevel.mObjectives)
            if (o.done != 1) out += std::string(" [") + o.title + "]";
        return out;
    }
    static std::string undeliveredMessages() {
        std::string out;
        for (const LevelMessage& m : gLevel.mMessages)
            if (!m.sent) out += std::string(" [") + m.path + "]";
        return out;
    }

    // Plays one level's walkthrough and checks it wins the level cleanly: every objective
    // reached when nextlevel is typed, every message of the level delivered on the way, never
    // traced, the global trace always below 100.
    void winLevel(int index, const std::vector<Step>& steps) {
        startLevel(index);
        play(steps);
        const std::string level = currentLevelName();
        ASSERT_FALSE(lost()) << level << ": the global trace reached its limit";
        EXPECT_EQ(gLevelState.op.busyMarker, -1) << level;
        EXPECT_TRUE(allObjectivesDone()) << level << ": not reached:" << missingObjectives();
        EXPECT_EQ(undeliveredMessages(), "") << level << ": messages never delivered";
        EXPECT_EQ(gPlayer.mTraceCount, tracedAtStart_) << level << ": the walkthrough was traced";
        // Only nextlevel with every objective reached, and the countdown after it, score a level.
        EXPECT_EQ(gameMode, MODE_LEVELCOMPLETED) << level << ": the level was not scored";
        levelReport.push_back(level + ": " + std::to_string(gLevel.mLevelTimeMs / 1000) +
                              " s, trace " + std::to_string(gPlayer.mGlobalTrace) + ", $" +
                              std::to_string(gPlayer.mMoney));
    }

    static bool lost() { return gameMode == MODE_GAMEOVER; }
    static bool levelRunning() {
        return gameMode == MODE_INGAME || gameMode == MODE_LEVELCOMPLETED_WAIT;
    }

    std::set<std::string> commandsUsed;
    std::vector<std::string> levelReport;

  private:
    std::filesystem::path oldDir_, dir_;
    std::string lastTyped_;
    zemGameWindow objectiveList_;  // the list the objectives overlay would show
    int tracedAtStart_ = 0;
};

}  // namespace stories
