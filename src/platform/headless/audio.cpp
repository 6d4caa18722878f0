#include "platform/headless/audio.h"

#include <cstdio>

namespace ng::headless {

static bool exists(const char* path) {
    FILE* f = path ? std::fopen(path, "rb") : nullptr;
    if (!f) return false;
    std::fclose(f);
    return true;
}

int HeadlessAudio::loadEffect(const char* path) {
    if (!opened || !exists(path)) return 0;
    int id = next_++;
    effects_[id] = path;
    return id;
}

void HeadlessAudio::playEffect(int effect, int volume) {
    auto it = effects_.find(effect);
    if (it == effects_.end()) return;
    played.push_back(it->second);
    effectVolumes.push_back(volume);
}

int HeadlessAudio::openMusic(const char* path) {
    if (!opened || !exists(path)) return 0;
    int id = next_++;
    music_[id] = Track{path};
    return id;
}

void HeadlessAudio::playMusic(int music) {
    auto it = music_.find(music);
    if (it == music_.end()) return;
    it->second.playing = true;
    it->second.paused = false;
    played.push_back("music " + it->second.path);
}

void HeadlessAudio::pauseMusic(int music) {
    auto it = music_.find(music);
    if (it != music_.end()) it->second.paused = true;
}

void HeadlessAudio::resumeMusic(int music) {
    auto it = music_.find(music);
    if (it != music_.end()) it->second.paused = false;
}

void HeadlessAudio::stopMusic(int music) {
    auto it = music_.find(music);
    if (it != music_.end()) it->second.playing = false;
}

double HeadlessAudio::musicPosition(int music) {
    (void)music;
    return 0.0;
}

double HeadlessAudio::musicDuration(int music) { return music_.count(music) ? trackSeconds : 0.0; }

bool HeadlessAudio::musicPlaying(int music) {
    auto it = music_.find(music);
    return it != music_.end() && it->second.playing && !it->second.paused;
}

}  // namespace ng::headless
