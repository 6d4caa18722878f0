// The real sound backend on SDL's disk audio driver: what the mixer outputs is written to a file,
// so a test can check the samples without a sound card.
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "audio/playlist.h"
#include "audio/sound.h"
#include "platform/headless/headless.h"

namespace {

// A 16-bit mono WAV of a sine at the given peak, 44 100 Hz like the mixer's output.
void writeSineWav(const std::string& path, int peak, double seconds) {
    const int rate = 44100;
    const int n = int(rate * seconds);
    std::vector<int16_t> s(n);
    for (int i = 0; i < n; ++i)
        s[i] = int16_t(std::lround(peak * std::sin(i * 2 * M_PI * 441.0 / rate)));
    auto u32 = [](std::ofstream& f, uint32_t v) { f.write(reinterpret_cast<char*>(&v), 4); };
    auto u16 = [](std::ofstream& f, uint16_t v) { f.write(reinterpret_cast<char*>(&v), 2); };
    std::ofstream f(path, std::ios::binary);
    f.write("RIFF", 4);
    u32(f, 36 + n * 2);
    f.write("WAVEfmt ", 8);
    u32(f, 16);
    u16(f, 1);  // PCM
    u16(f, 1);  // mono
    u32(f, rate);
    u32(f, rate * 2);
    u16(f, 2);
    u16(f, 16);
    f.write("data", 4);
    u32(f, n * 2);
    f.write(reinterpret_cast<const char*>(s.data()), n * 2);
}

class SdlAudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        char tmpl[] = "/tmp/ng-sdl-audio-XXXXXX";
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        dir_ = tmpl;
        output_ = (dir_ / "mixer-output.raw").string();
        setenv("SDL_AUDIODRIVER", "disk", 1);
        setenv("SDL_DISKAUDIOFILE", output_.c_str(), 1);
        ng::Platform p;
        p.clock = &clock_;
        p.dialogs = &dialogs_;
        p.audio = &audio_;
        ng::setPlatform(p);
        gPlaylist.reset();
        directXAudio_Reset();
    }
    void TearDown() override {
        gPlaylist.reset();
        directXAudio_Reset();
        ng::setPlatform(ng::Platform{});
        std::filesystem::remove_all(dir_);
    }

    // Lets the device run for a while, closes it and returns what it wrote (16-bit stereo).
    std::vector<int16_t> runAndCollect(int ms) {
        SDL_Delay(ms);
        directXAudio_Shutdown();
        std::ifstream f(output_, std::ios::binary);
        std::vector<char> bytes((std::istreambuf_iterator<char>(f)), {});
        std::vector<int16_t> samples(bytes.size() / 2);
        std::memcpy(samples.data(), bytes.data(), samples.size() * 2);
        return samples;
    }
    static int peakOf(const std::vector<int16_t>& s) {
        int peak = 0;
        for (int16_t v : s) peak = std::max(peak, std::abs(int(v)));
        return peak;
    }

    ng::headless::VirtualClock clock_;
    ng::headless::RecordingDialogs dialogs_;
    ng::SdlAudio audio_;
    std::filesystem::path dir_;
    std::string output_;
};

}  // namespace

// Each volume is checked on a fresh device, because runAndCollect shuts the device down. Worked
// tolerance: for the -602 case it is 8000 * 0.03 + 2 = 242, so a peak between 7758 and 8242
// passes.
TEST_F(SdlAudioTest, AnEffectSoundsAtTheEffectsVolume) {
    const std::string wav = (dir_ / "tone.wav").string();
    writeSineWav(wav, 16000, 0.3);
    struct Case {
        int volume, peak;
    };
    // VOLUME_UNSET and 0 both expect the tone's own 16000 peak, so they leave the level unchanged;
    // the negative values expect smaller peaks.
    const Case cases[] = {{VOLUME_UNSET, 16000}, {0, 16000}, {-602, 8000}, {-2000, 1625}};
    for (const Case& c : cases) {
        directXAudio_Initialize();
        ASSERT_EQ(audioSafeMode, 0) << audio_.lastError();
        EXPECT_EQ(SDL_WasInit(SDL_INIT_VIDEO), 0u);  // sound needs no window
        // Decoded once per path: the same handle again, without touching the disk.
        const int handle = audio_.loadEffect(wav.c_str());
        EXPECT_NE(handle, 0);
        EXPECT_EQ(audio_.loadEffect(wav.c_str()), handle);
        EXPECT_EQ(audio_.loadEffect((dir_ / "missing.wav").c_str()), 0);
        effectsVolume = c.volume;
        playSound(wav.c_str());
        const std::vector<int16_t> out = runAndCollect(400);
        // 44100 / 4 = 11025 samples, which is about an eighth of a second of 16-bit stereo. Less
        // than that means the device barely ran.
        ASSERT_GT(out.size(), 44100u / 4) << "the disk driver wrote too little";
        EXPECT_NEAR(peakOf(out), c.peak, c.peak * 0.03 + 2) << c.volume;
    }
}

// Plays the menu playlist from the source tree's data directory, once at full music volume and
// once at -10000. The second run must produce all-zero samples.
TEST_F(SdlAudioTest, MusicAtMinusTenThousandIsSilent) {
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(NG_SOURCE_DIR "/data");
    struct Case {
        int volume;
        bool silent;
    };
    const Case cases[] = {{0, false}, {-10000, true}};
    for (const Case& c : cases) {
        directXAudio_Initialize();
        ASSERT_EQ(audioSafeMode, 0) << audio_.lastError();
        musicVolume = c.volume;
        ASSERT_TRUE(gPlaylist.loadPlayList(PLAYLIST_MENU));
        gPlaylist.Play();
        ASSERT_NE(gPlaylist.sound, nullptr);
        ASSERT_NE(gPlaylist.sound->music, 0) << audio_.lastError();
        EXPECT_EQ(gPlaylist.sound->IsPlaying(), 1);
        const std::vector<int16_t> out = runAndCollect(700);
        ASSERT_GT(out.size(), 44100u / 4);
        if (c.silent) {
            EXPECT_EQ(peakOf(out), 0);
        } else {
            EXPECT_GT(peakOf(out), 1000);
        }
        // Resets the playlist between cases so the next loadPlayList starts from an empty list.
        gPlaylist.reset();
    }
    std::filesystem::current_path(old);
}

// Builds a two-track playlist in the temp directory. A paused track must be reported as still
// playing, so Update keeps it. A finished track must be reported as stopped, so Update advances to
// the next one.
TEST_F(SdlAudioTest, APausedTrackHasNotEndedAndAFinishedOneHas) {
    std::filesystem::create_directories(dir_ / "zem-music");
    writeSineWav((dir_ / "zem-music/short.wav").string(), 8000, 0.25);
    writeSineWav((dir_ / "zem-music/other.wav").string(), 8000, 5.0);
    // The list file is a track count followed by one file name per line, relative to the list's
    // directory.
    std::ofstream(dir_ / "zem-music/list.txt") << "2\nshort.wav\nother.wav\n";
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir_);

    directXAudio_Initialize();
    ASSERT_EQ(audioSafeMode, 0) << audio_.lastError();
    gPlaylist.loadPlayList("zem-music/list.txt");
    gPlaylist.Play();
    // Pausing right after Play leaves the 0.25 s track unfinished even after the 400 ms wait
    // below.
    gPlaylist.Pause();
    SDL_Delay(400);
    gPlaylist.Update();  // paused, not over: it stays
    EXPECT_EQ(gPlaylist.currentTrack, 0);
    EXPECT_EQ(gPlaylist.sound->IsPlaying(), 1);

    gPlaylist.Play();  // from the beginning, unpaused
    // A quarter of a second of sound; a busy machine may need longer to mix it.
    for (int waited = 0; waited < 5000 && gPlaylist.sound->IsPlaying(); waited += 50) {
        SDL_Delay(50);
    }
    EXPECT_EQ(gPlaylist.sound->IsPlaying(), 0);
    // Update sees the ended track and moves to track 1, the 5 s tone, which is then playing.
    gPlaylist.Update();
    EXPECT_EQ(gPlaylist.currentTrack, 1);
    EXPECT_EQ(gPlaylist.sound->IsPlaying(), 1);
    directXAudio_Shutdown();
    std::filesystem::current_path(old);
}

// The audio device cannot open, so the backend falls back to safe mode. It shows exactly one
// warning dialog and records an error text.
TEST_F(SdlAudioTest, ADriverThatCannotOpenGivesSafeModeWithOneWarning) {
    setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    directXAudio_Initialize();
    EXPECT_EQ(audioSafeMode, 1);
    ASSERT_EQ(dialogs_.boxes.size(), 1u);
    EXPECT_EQ(dialogs_.boxes[0].title, "Grey Lattice - Warning.");
    EXPECT_NE(std::string(audio_.lastError()), "");
    playSound(NG_SOURCE_DIR "/data/zem-soundfx/qosfx-click.wav");
    // In safe mode the playlist reports this fixed name instead of a track.
    EXPECT_STREQ(gPlaylist.currentTrackName(), "music disabled (directx safe mode)");
    directXAudio_Shutdown();
    EXPECT_EQ(dialogs_.boxes.size(), 1u);
}
