// A fresh sound system on the headless platform, inside a scratch working directory that holds
// the game's sound folders, with the log written to a file the test can read back.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "audio/playlist.h"
#include "audio/sound.h"
#include "config/log.h"
#include "platform/headless/audio.h"
#include "platform/headless/headless.h"

class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ng-audio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        old_ = std::filesystem::current_path();
        std::filesystem::current_path(dir_);
        std::filesystem::create_directories("zem-soundfx");
        std::filesystem::create_directories("zem-music");
        ASSERT_TRUE(logOpen("application.log"));
        hp_.install();
        gPlaylist.reset();
        directXAudio_Reset();
    }
    void TearDown() override {
        gPlaylist.reset();
        directXAudio_Reset();
        logClose();
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }

    // The headless backend only needs the file to exist.
    static void touch(const std::string& path) { std::ofstream(path) << "x"; }
    static void write(const std::string& path, const std::string& text) {
        std::ofstream f(path, std::ios::binary);
        f << text;
    }
    // Everything logged since the log was opened.
    static std::string logText() {
        logFlush();
        std::ifstream f("application.log", std::ios::binary);
        std::stringstream s;
        s << f.rdbuf();
        return s.str();
    }
    static int countOf(const std::string& text, const std::string& what) {
        int n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) {
            ++n;
        }
        return n;
    }
    ng::headless::HeadlessAudio& audio() { return *hp_.audio; }

    ng::headless::HeadlessPlatform hp_;
    std::filesystem::path dir_, old_;
};
