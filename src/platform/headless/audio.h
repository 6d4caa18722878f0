// Headless audio: plays nothing, records every effect and music start in order.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace ng::headless {

class HeadlessAudio : public Audio {
public:
    bool open() override { return opened = !failOpen; }
    void close() override { opened = false; }
    int loadEffect(const char* path) override;
    void playEffect(int effect, int volume) override;
    void stopEffects() override {}
    int openMusic(const char* path) override;
    void closeMusic(int music) override { music_.erase(music); }
    void playMusic(int music) override;
    void pauseMusic(int music) override;
    void resumeMusic(int music) override;
    void stopMusic(int music) override;
    double musicPosition(int music) override;
    double musicDuration(int music) override;
    void setMusicVolume(int volume) override { musicVolume = volume; }
    bool musicPlaying(int music) override;

    bool failOpen = false;  // tests: no sound device
    bool opened = false;
    double trackSeconds = 180.0;  // the length every track reports
    int musicVolume = 128;
    std::vector<std::string> played;  // effects as "path", music starts as "music path"
    std::vector<int> effectVolumes;

private:
    struct Track {
        std::string path;
        bool playing = false, paused = false;
    };
    std::map<int, std::string> effects_;
    std::map<int, Track> music_;
    int next_ = 1;
};

}  // namespace ng::headless
