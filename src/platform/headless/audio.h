// Headless audio: plays nothing, records every effect and music start in order. Tests make the
// device fail to open (failOpen) and let the playing track reach its end (finishMusic).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace ng::headless {

class HeadlessAudio : public Audio {
  public:
    bool open() override;
    void close() override;
    int loadEffect(const char* path) override;
    void playEffect(int effect, int volume) override;
    void stopEffects() override;
    bool effectPlaying(int effect) override;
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
    const char* lastError() override { return failOpen ? "no sound device" : ""; }

    // Every playing track jumps to its end, as if its time had run out.
    void finishMusic();
    // Paths of the tracks currently open (loaded and not closed).
    std::vector<std::string> openTracks() const;

    bool failOpen = false;  // tests: no sound device
    bool opened = false;
    int openCalls = 0;
    double trackSeconds = 180.0;  // the length every track reports
    int musicVolume = 128;
    std::vector<std::string> played;  // effects as "path", music starts as "music path"
    std::vector<int> effectVolumes;
    std::vector<std::string> loadedEffects;  // every path given to loadEffect, found or not

  private:
    struct Track {
        std::string path;
        bool playing = false, paused = false;
        double position = 0.0;
    };
    std::map<int, std::string> effects_;
    std::map<int, Track> music_;
    int next_ = 1;
    int soundingEffect_ = 0;
};

}  // namespace ng::headless
