#include "audio/sound.h"

#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>
#include <string>

#include "config/log.h"
#include "config/options.h"
#include "config/textfile.h"
#include "platform/platform.h"

int audioSafeMode = 0;
int& musicVolume = gOptions.volume;
int& effectsVolume = gOptions.fxvolume;

namespace {

// The device opened by directXAudio_Initialize. Sounds talk to it only while it is still the
// platform's audio, so a sound outliving its device (a test's platform, the end of the run) is
// harmless.
ng::Audio* gDevice = nullptr;
// "<working directory>/zem-music/", where effects not found by their own path are looked up;
// empty when it could not be set.
std::string gSearchDir;
// The effect playSound started last; the next one replaces it.
std::unique_ptr<CSound> gCurrentEffect;

constexpr int SEARCH_DIR_MAX = 260;
constexpr int ERROR_INFO_MAX = 256;

ng::Audio* device() {
    if (audioSafeMode || !gDevice || ng::platform().audio != gDevice) return nullptr;
    return gDevice;
}

bool setSearchDirectory() {
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) {
        gLog.print("\ndirectXAudio_Initialize() - Failed to set the search directory : [%s].",
                   "zem-music/");
        return false;
    }
    std::string dir = std::string(cwd) + "/zem-music/";
    if (dir.size() > SEARCH_DIR_MAX) {
        gLog.print("\ndirectXAudio_Initialize() - Failed to set the search directory : [%s].",
                   dir.c_str());
        return false;
    }
    gSearchDir = dir;
    return true;
}

}  // namespace

void directXAudio_Initialize() {
    gLog.print("\nCreating directXAudio");
    ng::Audio* audio = ng::platform().audio;
    if (!audio || !audio->open()) {
        const int code = -1;  // the platform reports failure with a text only
        gLog.print(
            "\ndirectXAudio_Initialize() - Failed to create : DirectAudio loader object. (code: "
            "%d)",
            code);
        gLog.print("\ndirectXAudio_Initialize() - Running game in safe mode (NO SOUND).");
        if (ng::platform().dialogs) {
            ng::platform().dialogs->warningBox(
                "Grey Lattice - Warning.",
                "Grey Lattice failed to initialize your soundcard.\nThe game has been started in "
                "safe mod, and the sound is disabled.");
        }
        audioSafeMode = 1;
        char info[ERROR_INFO_MAX + 1];
        std::snprintf(info, sizeof info, "%s", audio ? audio->lastError() : "no audio device");
        gLog.print("\ndirectXAudio_Initialize() - Error info: %s", info);
        return;
    }
    gDevice = audio;
    if (!setSearchDirectory()) return;  // sound stays on; effects are found by their own path
    gLog.print("\nDirectXAudio - Initialized succesfully.");
}

void directXAudio_Shutdown() {
    gLog.print("\ndirectXAudio_Shutdown() - Shutting down");
    if (audioSafeMode) return;
    gCurrentEffect.reset();
    if (ng::Audio* audio = device()) {
        audio->stopEffects();
        audio->close();
    }
    gDevice = nullptr;
    gSearchDir.clear();
}

void directXAudio_Reset() {
    gCurrentEffect.reset();
    if (ng::Audio* audio = device()) audio->close();
    gDevice = nullptr;
    gSearchDir.clear();
    audioSafeMode = 0;
    musicVolume = VOLUME_UNSET;
    effectsVolume = VOLUME_UNSET;
}

void playSound(const char* path) {
    if (audioSafeMode) return;
    if (gCurrentEffect) {
        gCurrentEffect->Stop();
        gCurrentEffect.reset();  // releases it
    }
    gCurrentEffect = std::make_unique<CSound>();
    gCurrentEffect->kind = SOUND_WAVE;
    gCurrentEffect->Load(path);
    gCurrentEffect->Play(0);
}

int percentToVolume(int percent, int scale) {
    // Below zero there is no logarithm; such a percentage can only be silence.
    if (percent <= 0 || scale <= 0) return VOLUME_SILENT;
    // Single precision on purpose: the options file and the percent display round-trip through
    // exactly these values.
    float db = 2000.0f * std::log10(float(percent) / float(scale));
    return int(std::floor(db + 0.5f));
}

int volumeToPercent(int volume, int scale) {
    if (volume == VOLUME_SILENT) return 0;
    // A hand-edited options file may hold a volume far above full; its percentage must still
    // fit an int rather than wrap round to a negative one.
    double percent = std::floor(std::pow(10.0, volume / 2000.0) * scale);
    return int(std::clamp(percent, double(INT_MIN), double(INT_MAX)));
}

int volumeToMixer(int volume) {
    if (volume >= 0) return 128;  // full, or never set
    if (volume <= VOLUME_SILENT) return 0;
    return int(std::lround(128.0 * std::pow(10.0, volume / 2000.0)));
}

int volumeStep(int volume, int step) {
    long long p = volumeToPercent(volume, 100) + 5LL * step;
    if (p < 0) p = 0;
    if (p > 100) p = 100;
    return percentToVolume(int(p), 100);
}

// ---------------------------------------------------------------- CSound

void CSound::CreateMP3() {
    if (audioSafeMode) return;
    gLog.print("\nCSound::CreateMP3()");
    gLog.print("\nCSound::CreateMP3() - 1");
    gLog.print("\nCSound::CreateMP3() - 2");
    gLog.print("\nCSound::CreateMP3() - 3");
    kind = SOUND_MP3;
    gLog.print("\nCSound::CreateMP3() - Done.");
}

void CSound::Load(const char* path) {
    ng::Audio* audio = device();
    if (!audio || !path) return;
    Release();
    if (kind == SOUND_WAVE) {
        // The path goes down as the game spells it, so recordings show the game's own names.
        effect = audio->loadEffect(path);
        if (!effect && !gSearchDir.empty()) {
            effect = audio->loadEffect((gSearchDir + path).c_str());
        }
    } else if (kind == SOUND_MP3) {
        std::string full = std::string("zem-music/") + path;
        music = audio->openMusic(full.c_str());
    }
}

void CSound::Play(int repeats) {
    (void)repeats;
    ng::Audio* audio = device();
    if (!audio) return;
    if (kind == SOUND_WAVE) {
        if (effect) audio->playEffect(effect, volumeToMixer(effectsVolume));
    } else if (kind == SOUND_MP3) {
        if (!music) {
            // A track that did not load can be neither rewound nor run.
            gLog.print("\nERROR: - m_pMediaPosition->put_CurrentPosition(0) failed");
            gLog.print("\nERROR: - m_pMediaControl->Run()");
            return;
        }
        audio->playMusic(music);
    }
}

void CSound::Stop() {
    ng::Audio* audio = device();
    if (!audio) return;
    if (kind == SOUND_WAVE && effect && audio->effectPlaying(effect)) audio->stopEffects();
    if (kind == SOUND_MP3 && music) audio->stopMusic(music);
}

int CSound::IsPlaying() {
    ng::Audio* audio = device();
    if (!audio) return 0;
    if (kind == SOUND_WAVE) return effect && audio->effectPlaying(effect) ? 1 : 0;
    if (kind == SOUND_MP3 && music) {
        double duration = audio->musicDuration(music);
        // A stream of unknown length counts as playing only while the mixer says so.
        if (duration <= 0) return audio->musicPlaying(music) ? 1 : 0;
        return duration > audio->musicPosition(music) ? 1 : 0;
    }
    return 0;
}

void CSound::Release() {
    ng::Audio* audio = device();
    if (audio) {
        Stop();
        if (music) audio->closeMusic(music);
    }
    effect = 0;  // decoded effects stay cached by the platform
    music = 0;
}

void CSound::Pause() {
    ng::Audio* audio = device();
    if (audio && kind == SOUND_MP3 && music) audio->pauseMusic(music);
}

void CSound::SetVolume(int volume) {
    ng::Audio* audio = device();
    if (audio && kind == SOUND_MP3 && music) audio->setMusicVolume(volumeToMixer(volume));
}

void CSound::ChangeVolume(int step) {
    if (audioSafeMode) return;
    musicVolume = volumeStep(musicVolume, step);
    SetVolume(musicVolume);
}
