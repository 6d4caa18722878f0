#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <map>
#include <string>

namespace ng {

namespace {

constexpr int OUT_RATE = 44100;
constexpr int OUT_CHANNELS = 2;
constexpr int OUT_CHUNK = 1024;  // about 23 ms: short enough for a click to follow the key

struct Track {
    Mix_Music* music = nullptr;
    double duration = -1.0;
    bool started = false;  // played since it was opened; once the mixer lets go it has ended
    bool failed = false;   // the mixer refused to play it
};

}  // namespace

struct SdlAudio::Impl {
    bool opened = false;
    bool ownsSubsystem = false;
    std::string error;

    // Ids are never reused, not even across close and open, so a handle kept by a sound that
    // outlived its device can never name somebody else's sound.
    int nextId = 1;
    std::map<std::string, int> effectIds;  // path -> id: the decode cache
    std::map<int, Mix_Chunk*> effects;
    int soundingEffect = 0;
    int soundingChannel = -1;

    std::map<int, Track> tracks;
    int currentMusic = 0;  // the track the mixer holds (playing, paused or ended)
    int musicVolume = MIX_MAX_VOLUME;

    void fail(const char* what) { error = std::string(what) + ": " + Mix_GetError(); }

    Track* track(int id) {
        auto it = tracks.find(id);
        return it == tracks.end() ? nullptr : &it->second;
    }
    bool holds(int id) const { return id != 0 && id == currentMusic && Mix_PlayingMusic(); }
};

SdlAudio::SdlAudio() : impl_(std::make_unique<Impl>()) {}

SdlAudio::~SdlAudio() {
    close();
}

std::unique_ptr<Audio> makeSdlAudio() {
    return std::make_unique<SdlAudio>();
}

bool SdlAudio::open() {
    Impl& d = *impl_;
    if (d.opened) return true;
    d.error.clear();
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            d.error = std::string("SDL audio: ") + SDL_GetError();
            return false;
        }
        d.ownsSubsystem = true;
    }
    // Without the MP3 decoder the effects still work; the tracks then fail to load one by one.
    Mix_Init(MIX_INIT_MP3);
    if (Mix_OpenAudio(OUT_RATE, MIX_DEFAULT_FORMAT, OUT_CHANNELS, OUT_CHUNK) != 0) {
        d.fail("Mix_OpenAudio");
        Mix_Quit();
        if (d.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        d.ownsSubsystem = false;
        return false;
    }
    Mix_VolumeMusic(d.musicVolume);
    d.opened = true;
    return true;
}

void SdlAudio::close() {
    Impl& d = *impl_;
    if (!d.opened) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [id, chunk] : d.effects) Mix_FreeChunk(chunk);
    for (auto& [id, t] : d.tracks) Mix_FreeMusic(t.music);
    d.effects.clear();
    d.effectIds.clear();
    d.tracks.clear();
    d.soundingEffect = 0;
    d.soundingChannel = -1;
    d.currentMusic = 0;
    Mix_CloseAudio();
    Mix_Quit();
    if (d.ownsSubsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    d.ownsSubsystem = false;
    d.opened = false;
}

const char* SdlAudio::lastError() {
    return impl_->error.c_str();
}

// ---------------------------------------------------------------- effects

int SdlAudio::loadEffect(const char* path) {
    Impl& d = *impl_;
    if (!d.opened || !path) return 0;
    const std::string file = hostPath(path);
    auto it = d.effectIds.find(file);
    if (it != d.effectIds.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(file.c_str());
    if (!chunk) {
        d.fail("Mix_LoadWAV");
        return 0;
    }
    int id = d.nextId++;
    d.effects[id] = chunk;
    d.effectIds[file] = id;
    return id;
}

void SdlAudio::playEffect(int effect, int volume) {
    Impl& d = *impl_;
    auto it = d.effects.find(effect);
    if (it == d.effects.end()) return;
    Mix_VolumeChunk(it->second, volume < 0 ? 0 : volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume);
    int channel = Mix_PlayChannel(-1, it->second, 0);
    if (channel < 0) {
        d.fail("Mix_PlayChannel");
        return;
    }
    d.soundingEffect = effect;
    d.soundingChannel = channel;
}

void SdlAudio::stopEffects() {
    Impl& d = *impl_;
    if (!d.opened) return;
    Mix_HaltChannel(-1);
    d.soundingEffect = 0;
    d.soundingChannel = -1;
}

bool SdlAudio::effectPlaying(int effect) {
    Impl& d = *impl_;
    if (!d.opened || effect == 0 || effect != d.soundingEffect || d.soundingChannel < 0) {
        return false;
    }
    auto it = d.effects.find(effect);
    return it != d.effects.end() && Mix_Playing(d.soundingChannel) &&
           Mix_GetChunk(d.soundingChannel) == it->second;
}

// ---------------------------------------------------------------- music

int SdlAudio::openMusic(const char* path) {
    Impl& d = *impl_;
    if (!d.opened || !path) return 0;
    Mix_Music* music = Mix_LoadMUS(hostPath(path).c_str());
    if (!music) {
        d.fail("Mix_LoadMUS");
        return 0;
    }
    int id = d.nextId++;
    Track t;
    t.music = music;
    t.duration = Mix_MusicDuration(music);
    d.tracks[id] = t;
    return id;
}

void SdlAudio::closeMusic(int music) {
    Impl& d = *impl_;
    Track* t = d.track(music);
    if (!t) return;
    if (music == d.currentMusic) {
        Mix_HaltMusic();
        d.currentMusic = 0;
    }
    Mix_FreeMusic(t->music);
    d.tracks.erase(music);
}

void SdlAudio::playMusic(int music) {
    Impl& d = *impl_;
    Track* t = d.track(music);
    if (!t) return;
    d.currentMusic = music;
    t->started = true;
    t->failed = Mix_PlayMusic(t->music, 0) != 0;
    if (t->failed) {
        d.fail("Mix_PlayMusic");
        return;
    }
    Mix_VolumeMusic(d.musicVolume);
}

void SdlAudio::pauseMusic(int music) {
    if (impl_->holds(music)) Mix_PauseMusic();
}

void SdlAudio::resumeMusic(int music) {
    if (impl_->holds(music)) Mix_ResumeMusic();
}

void SdlAudio::stopMusic(int music) {
    Impl& d = *impl_;
    if (d.holds(music)) Mix_HaltMusic();
}

double SdlAudio::musicPosition(int music) {
    Impl& d = *impl_;
    Track* t = d.track(music);
    if (!t || !t->started) return 0.0;
    // The mixer forgets a stream as soon as it ends (or is stopped or replaced); from then on the
    // track stands at its end, so "position below duration" tells that it is over.
    if (t->failed || !d.holds(music)) return t->duration > 0 ? t->duration : 0.0;
    double pos = Mix_GetMusicPosition(t->music);
    return pos < 0 ? 0.0 : pos;
}

double SdlAudio::musicDuration(int music) {
    Track* t = impl_->track(music);
    return t ? t->duration : 0.0;
}

void SdlAudio::setMusicVolume(int volume) {
    Impl& d = *impl_;
    d.musicVolume = volume < 0 ? 0 : volume > MIX_MAX_VOLUME ? MIX_MAX_VOLUME : volume;
    if (d.opened) Mix_VolumeMusic(d.musicVolume);
}

bool SdlAudio::musicPlaying(int music) {
    return impl_->holds(music) && !Mix_PausedMusic();
}

}  // namespace ng
