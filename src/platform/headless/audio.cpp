/*
 * A sound device that plays nothing: effect plays and music starts are appended to public vectors,
 * and each music track keeps its own playing, paused and position state, which moves to the end
 * only when a test calls finishMusic. Effects and music draw handles from one counter, so within
 * an instance no handle is handed out twice. A load succeeds only after open() succeeded and the
 * file is found through hostPath. close() forgets every handle, so handles from before it stop
 * working.
 */
#include "platform/headless/audio.h"

#include <cstdio>

namespace ng::headless {

// Looks the file up through hostPath, so the same folder rule decides success as for real loads; a
// null path counts as missing.
static bool exists(const char* path) {
    FILE* f = path ? std::fopen(hostPath(path).c_str(), "rb") : nullptr;
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool HeadlessAudio::open() {
    ++openCalls;
    // opened follows the result, so after a failed open every load returns 0.
    return opened = !failOpen;
}

void HeadlessAudio::close() {
    // Handles die with the device, like on a real one; ids are never reused.
    opened = false;
    effects_.clear();
    music_.clear();
    soundingEffect_ = 0;
}

int HeadlessAudio::loadEffect(const char* path) {
    // Recorded before any check, so tests see the path even when the device is closed or the file
    // is missing.
    loadedEffects.push_back(path ? path : "");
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
    // Only the last played effect counts as sounding: after playing 1 then 2, effectPlaying(1) is
    // false.
    soundingEffect_ = effect;
}

void HeadlessAudio::stopEffects() {
    soundingEffect_ = 0;
}

bool HeadlessAudio::effectPlaying(int effect) {
    // 0 is the failure handle and also the stopped state, so it never reports as playing.
    return effect != 0 && effect == soundingEffect_;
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
    it->second.position = 0.0;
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
    auto it = music_.find(music);
    return it == music_.end() ? 0.0 : it->second.position;
}

double HeadlessAudio::musicDuration(int music) {
    return music_.count(music) ? trackSeconds : 0.0;
}

bool HeadlessAudio::musicPlaying(int music) {
    auto it = music_.find(music);
    return it != music_.end() && it->second.playing && !it->second.paused &&
           it->second.position < trackSeconds;
}

void HeadlessAudio::finishMusic() {
    for (auto& [id, t] : music_) {
        if (t.playing) {
            // Position equals trackSeconds, so musicPosition equals musicDuration, the sign of a
            // finished track.
            t.position = trackSeconds;
            t.playing = false;
        }
    }
}

std::vector<std::string> HeadlessAudio::openTracks() const {
    std::vector<std::string> paths;
    // Map order is ascending id, which is the order the tracks were opened.
    for (const auto& [id, t] : music_) paths.push_back(t.path);
    return paths;
}

}  // namespace ng::headless
