// The real sound backend on SDL2_mixer: decoded WAV effects (cached by path, so a frame never
// waits on the disk twice for the same file) and one MP3 music stream with position, duration,
// pause and volume. It needs only SDL's audio subsystem, so it runs beside any video backend or
// none at all.
#pragma once

#include <memory>

#include "platform/platform.h"

namespace ng {

class SdlAudio : public Audio {
  public:
    SdlAudio();
    ~SdlAudio() override;
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool open() override;
    void close() override;
    int loadEffect(const char* path) override;
    void playEffect(int effect, int volume) override;
    void stopEffects() override;
    bool effectPlaying(int effect) override;
    int openMusic(const char* path) override;
    void closeMusic(int music) override;
    void playMusic(int music) override;
    void pauseMusic(int music) override;
    void resumeMusic(int music) override;
    void stopMusic(int music) override;
    double musicPosition(int music) override;
    double musicDuration(int music) override;
    void setMusicVolume(int volume) override;
    bool musicPlaying(int music) override;
    const char* lastError() override;

    struct Impl;

  private:
    std::unique_ptr<Impl> impl_;
};

// The sound backend the game uses on this system.
std::unique_ptr<Audio> makeSdlAudio();

}  // namespace ng
