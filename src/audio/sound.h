// Sound start-up, the safe mode without sound, sound effects and the one sound object of both
// kinds (a WAV effect or an MP3 music track), over the platform's audio.
#pragma once

// 1 when the sound device could not be opened at start-up; the game then runs silent for the rest
// of the run and every sound operation does nothing. Never cleared during a run.
extern int audioSafeMode;

// Volumes in hundredths of a decibel: 0 = full, -10000 = silent. 1 marks "never set" (no options
// read yet); such a volume plays at full level and the music keeps the level of its track.
constexpr int VOLUME_UNSET = 1;
constexpr int VOLUME_SILENT = -10000;
// The settings' own volumes (gOptions.volume and gOptions.fxvolume) under the names the sound code
// uses: one value each, so the options file, the options screen, the volume keys and the playlist
// can never disagree about how loud the music is.
extern int& musicVolume;
extern int& effectsVolume;

// Opens the sound device. When it cannot be opened, warns the player once with a message box and
// switches to safe mode; the game goes on either way.
void directXAudio_Initialize();
// Stops every sound and closes the device (in safe mode it only logs).
void directXAudio_Shutdown();
// Back to the state before start-up (no device, no safe mode, volumes unset, no current effect),
// closing the device if it is open. For tests and a fresh game; logs nothing.
void directXAudio_Reset();

// Plays one WAV effect. A new effect cuts off the one still sounding; only one sounds at a time.
// The path may use '\' or '/' as separator.
void playSound(const char* path);

// Percent (0..scale) to hundredths of a decibel and back, by amplitude: 100 % is 0, 50 % is -602,
// 0 % is -10000. The unset marker 1 shows as 100 %.
int percentToVolume(int percent, int scale);
int volumeToPercent(int volume, int scale);

// The music volume one step (5 %) up or down from volume, held within 0..100 %.
int volumeStep(int volume, int step);

// Hundredths of a decibel to the platform's 0..128 scale, by amplitude (10^(v/2000)); the unset
// marker and anything above 0 count as full.
int volumeToMixer(int volume);

enum SoundKind { SOUND_NONE = -1, SOUND_MP3 = 1, SOUND_WAVE = 2 };

// One sound: a WAV effect (kind SOUND_WAVE) or an MP3 music track (kind SOUND_MP3, made by
// CreateMP3). Every operation does nothing in safe mode or while the device is not open; a sound
// whose file could not be loaded plays nothing and never counts as playing.
class CSound {
  public:
    CSound() = default;
    ~CSound() { Release(); }
    CSound(const CSound&) = delete;
    CSound& operator=(const CSound&) = delete;

    // Makes this sound a music track (kind SOUND_MP3).
    void CreateMP3();
    // A WAV effect loads path as given (falling back to the music directory); a music track loads
    // the name below "zem-music".
    void Load(const char* path);
    // Starts from the beginning. Effects play once at effectsVolume (repeats is kept for the
    // callers' sake; the game only plays effects once).
    void Play(int repeats);
    void Stop();
    // An effect: 1 while it sounds. A track: 1 while its position is below its duration, so a
    // paused track still counts as playing.
    int IsPlaying();
    // Stops and forgets the platform objects; the sound can be loaded again afterwards.
    void Release();

    // Music only.
    void Pause();
    // Hundredths of a decibel.
    void SetVolume(int volume);
    // Moves musicVolume by 5 % per step, held within 0..100 %, and applies it to this track.
    void ChangeVolume(int step);

    SoundKind kind = SOUND_NONE;
    int effect = 0;  // platform effect handle, 0 = none
    int music = 0;   // platform music handle, 0 = none
};
