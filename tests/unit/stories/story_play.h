// Plays the shipped stories through the game's own loaders and command engine on the headless
// clock, the way a player would: one typed line at a time, frames of 16 ms in between, the
// operation tick every frame. A referee watches the level as the playing screen does: it delivers
// messages when their triggers hold, keeps the objective check marks and notices a lost game.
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
#include "commands/operations.h"
#include "commands/trace.h"
#include "config/gameclock.h"
#include "config/options.h"
#include "config/random.h"
#include "config/story.h"
#include "console/window.h"
#include "platform/headless/audio.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "shell/world_reset.h"
#include "world/level.h"

namespace stories {

constexpr int FRAME_MS = 16;

// One line of a walkthrough. "@done" plays frames until the running operation has finished,
// "@sec N" plays N seconds; anything else is typed at the console. When `expect` is set the
// console's answer (including what the operation printed until the next line) must contain it.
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
        delivered_.assign(static_cast<size_t>(gLevel.messageCount()), false);
        done_.assign(static_cast<size_t>(gLevel.objectiveCount()), false);
        lost_ = false;
        tracedAtStart_ = gPlayer.mTraceCount;
        ASSERT_GT(gLevel.hostCount(), 0) << currentLevelName();
    }

    // Plays a walkthrough; stops at the first failed expectation or a lost game.
    void play(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            std::string out;
            if (std::strcmp(s.line, "@done") == 0) {
                out = untilIdle();
            } else if (std::strncmp(s.line, "@sec ", 5) == 0) {
                out = frames(std::atoi(s.line + 5) * 1000);
            } else {
                commandsUsed.insert(firstWord(s.line));
                gCommandEngine.execCommand(s.line);
                out = frames(FRAME_MS);
            }
            if (s.expect) {
                ASSERT_NE(out.find(s.expect), std::string::npos)
                    << currentLevelName() << ": \"" << s.line << "\" should show \"" << s.expect
                    << "\" but the console showed:\n"
                    << out;
            }
            if (lost_) return;
        }
    }

    // Plays frames until no operation runs (a minute and a half at most).
    std::string untilIdle() {
        std::string out;
        for (int t = 0; gCommandEngine.op.busyMarker != -1 && t < 90000 && !lost_; t += FRAME_MS)
            out += frames(FRAME_MS);
        // A lost game stops the level with the operation where it was.
        if (!lost_) {
            EXPECT_EQ(gCommandEngine.op.busyMarker, -1) << currentLevelName() << ": still running";
        }
        return out;
    }

    std::string frames(int ms) {
        for (int t = 0; t < ms && !lost_; t += FRAME_MS) {
            hp.clock.advance(FRAME_MS);
            gLevel.mLevelTimeMs += FRAME_MS;
            operations_Tick();
            referee();
        }
        return console();
    }

    // The console's text since the last call, wrapped rows joined again.
    static std::string console() {
        std::string out;
        const zemGameWindow& w = gConsoleWindow;
        for (int r = 0; r <= w.cursorRow; ++r) {
            const char* row = w.row(r);
            out += row;
            if (r < w.cursorRow) {
                const int blanks = w.wrappedBlanks(r);
                out += blanks < 0 ? std::string("\n") : std::string(size_t(blanks), ' ');
            }
        }
        gConsoleWindow.clear();
        return out;
    }

    static std::string firstWord(const char* line) {
        std::string s(line);
        return s.substr(0, s.find(' '));
    }

    static const qoHost* host(const char* name) {
        const int i = gLevel.findHost(name);
        return i < 0 ? nullptr : &gLevel.mHosts[static_cast<size_t>(i)];
    }

    // The playing screen's per-frame rules: message triggers, objective marks, the lost game.
    void referee() {
        const qoPlayerInfo& p = gPlayer;
        for (int i = 0; i < gLevel.messageCount(); ++i) {
            if (delivered_[static_cast<size_t>(i)]) continue;
            const LevelMessage& m = gLevel.mMessages[i];
            const qoHost* h = host(m.hostName);
            bool due = false;
            switch (m.kind) {
                case 1:
                    due = gLevel.mLevelTimeMs / 1000 > m.minutes * 60 + m.seconds;
                    break;
                case 2:
                    due = h && h->isHacked();
                    break;
                case 3:
                    due = h && h->mKnown == 1;
                    break;
                case 4:
                    due = p.mMoney >= m.minutes;
                    break;
                case 5:
                    due = p.findLocalFile(m.fileName) >= 0;
                    break;
                case 6:
                    due = h && h->findFile(m.fileName) >= 0;
                    break;
                case 7:
                    due = h && h->findFile(m.fileName) < 0;
                    break;
                default:
                    break;
            }
            if (due) delivered_[static_cast<size_t>(i)] = true;
        }
        for (int i = 0; i < gLevel.objectiveCount(); ++i) {
            const LevelObjective& o = gLevel.mObjectives[i];
            const qoHost* h = host(o.hostName);
            const int number = std::atoi(o.param);
            bool now = false;
            switch (o.kind) {
                case 1:
                    now = p.findLocalFile(o.param) >= 0;
                    break;
                case 2:
                    now = p.mMoney >= number;
                    break;
                case 3:
                    now = h && h->isHacked();
                    break;
                case 4:
                    now = h && h->findFile(o.param) >= 0;
                    break;
                case 5:
                    now = h && h->mKnown == 1;
                    break;
                case 6:
                    now = p.mGlobalTrace < number;
                    break;
                case 7:
                    now = h && h->findFile(o.param) < 0;
                    break;
                default:
                    break;
            }
            // Money and trace targets follow the present value; the others stay once reached.
            if (o.kind == 2 || o.kind == 6)
                done_[static_cast<size_t>(i)] = now;
            else if (now)
                done_[static_cast<size_t>(i)] = true;
        }
        if (p.mGlobalTrace >= 100) lost_ = true;
    }

    bool allObjectivesDone() const {
        for (bool d : done_)
            if (!d) return false;
        return !done_.empty();
    }
    std::string missingObjectives() const {
        std::string out;
        for (size_t i = 0; i < done_.size(); ++i)
            if (!done_[i]) out += std::string(" [") + gLevel.mObjectives[i].title + "]";
        return out;
    }
    std::string undeliveredMessages() const {
        std::string out;
        for (size_t i = 0; i < delivered_.size(); ++i)
            if (!delivered_[i]) out += std::string(" [") + gLevel.mMessages[i].path + "]";
        return out;
    }

    // Plays one level's walkthrough and checks it wins the level cleanly: every objective
    // reached when nextlevel is typed, every message of the level delivered on the way, never
    // traced, the global trace always below 100.
    void winLevel(int index, const std::vector<Step>& steps) {
        startLevel(index);
        play(steps);
        const std::string level = currentLevelName();
        ASSERT_FALSE(lost_) << level << ": the global trace reached " << gPlayer.mGlobalTrace;
        EXPECT_EQ(gCommandEngine.op.busyMarker, -1) << level;
        EXPECT_TRUE(allObjectivesDone()) << level << ": not reached:" << missingObjectives();
        EXPECT_EQ(undeliveredMessages(), "") << level << ": messages never delivered";
        EXPECT_EQ(gPlayer.mTraceCount, tracedAtStart_) << level << ": the walkthrough was traced";
        EXPECT_EQ(gCommandEngine.nextLevelRequested, 1) << level << ": nextlevel was not typed";
        levelReport.push_back(level + ": " + std::to_string(gLevel.mLevelTimeMs / 1000) +
                              " s, trace " + std::to_string(gPlayer.mGlobalTrace) + ", $" +
                              std::to_string(gPlayer.mMoney));
    }

    bool lost() const { return lost_; }

    std::set<std::string> commandsUsed;
    std::vector<std::string> levelReport;

  private:
    std::filesystem::path oldDir_, dir_;
    std::vector<bool> delivered_, done_;
    bool lost_ = false;
    int tracedAtStart_ = 0;
};

}  // namespace stories
