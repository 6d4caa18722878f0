#include "audio/playlist.h"

#include <cstdio>
#include <cstring>

#include "config/log.h"
#include "config/textfile.h"

kelAudioPlaylist gPlaylist;

namespace {

// One name line without its line break. The last line may end in a lone "\r" (a list written on
// another system, cut after its last name); that is no part of a file name either.
bool readNameLine(FILE* f, char* out, size_t cap) {
    if (!readTextLine(f, out, cap)) return false;
    size_t n = std::strlen(out);
    if (n > 0 && out[n - 1] == '\r') out[n - 1] = 0;
    return true;
}

}  // namespace

kelAudioPlaylist::~kelAudioPlaylist() {
    shutdown();
}

void kelAudioPlaylist::shutdown() {
    if (shutDown_) return;
    gLog.print("\nkelAudioPlaylist::~kelAudioPlaylist - Shutdown");
    reset();
    shutDown_ = true;
}

void kelAudioPlaylist::reset() {
    delete sound;  // releases it
    sound = nullptr;
    std::memset(tracks, 0, sizeof tracks);
    trackCount = 0;
    currentTrack = -1;
    nameBuffer_[0] = 0;
    failedInARow_ = 0;
    shutDown_ = false;
}

bool kelAudioPlaylist::loadPlayList(const char* path) {
    gLog.print("\nkelAudioPlaylist::loadPlayList() - Loading playlist");
    FILE* f = openContentFile(path, "r");
    if (!f) {
        gLog.print("\nkelAudioPlaylist::loadPlayList() - Error, file playlist cannot be found");
        return false;
    }
    int count = 0;
    if (std::fscanf(f, "%d", &count) != 1 || count < 0) count = 0;
    if (count > PLAYLIST_MAX_TRACKS) count = PLAYLIST_MAX_TRACKS;
    // White space after the count (its line break, blank lines, leading blanks) is not a name.
    if (std::fscanf(f, " ") < 0) count = 0;

    int read = 0;
    while (read < count && readNameLine(f, tracks[read], PLAYLIST_NAME_SIZE)) {
        gLog.print("\nkelAudioPlaylist::loadPlayList() - (%d/%d) %s", read + 1, count,
                   tracks[read]);
        ++read;
    }
    std::fclose(f);
    trackCount = read;  // a list shorter than its count plays what it has
    currentTrack = 0;
    failedInARow_ = 0;
    gLog.print("\nkelAudioPlaylist::loadPlayList() - DONE!");
    return true;
}

void kelAudioPlaylist::Play() {
    if (audioSafeMode) return;
    gLog.print("\nkelAudioPlaylist::Play()");
    if (trackCount == 0) return;
    delete sound;
    sound = new CSound;
    sound->CreateMP3();
    sound->Load(tracks[currentTrack]);
    if (musicVolume != VOLUME_UNSET) sound->SetVolume(musicVolume);
    sound->Play(0);
    gLog.print("\nkelAudioPlaylist::Play() - Done.");
}

void kelAudioPlaylist::nextTrack() {
    if (audioSafeMode || trackCount == 0) return;
    gLog.print("\nkelAudioPlaylist::nextTrack() %d -> ", currentTrack);
    currentTrack = (currentTrack + 1) % trackCount;
    gLog.print("%d", currentTrack);
    Play();
    gLog.print("\nkelAudioPlaylist::Update() - moved to next track");
}

void kelAudioPlaylist::Update() {
    if (audioSafeMode || !sound) return;
    if (sound->IsPlaying()) return;
    // A list none of whose tracks can be loaded would otherwise rebuild a track and log every
    // frame; after one full pass of failures it waits for the next list.
    if (sound->music == 0) {
        if (failedInARow_ >= trackCount || ++failedInARow_ >= trackCount) return;
    } else {
        failedInARow_ = 0;
    }
    nextTrack();
}

const char* kelAudioPlaylist::currentTrackName() {
    if (audioSafeMode) return "music disabled (directx safe mode)";
    if (currentTrack < 0 || currentTrack >= trackCount) return "";
    std::snprintf(nameBuffer_, sizeof nameBuffer_, "%s", tracks[currentTrack]);
    return nameBuffer_;
}

void kelAudioPlaylist::ChangeVolume(int step) {
    if (sound && !audioSafeMode) {
        sound->ChangeVolume(step);
    } else {
        musicVolume = volumeStep(musicVolume, step);
    }
}

void kelAudioPlaylist::Pause() {
    if (sound) sound->Pause();
}

void kelAudioPlaylist::SetVolume(int volume) {
    if (sound) sound->SetVolume(volume);
}
