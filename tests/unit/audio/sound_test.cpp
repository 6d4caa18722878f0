/*
 * Tests the volume arithmetic and the headless audio start-up, shutdown and effect playback.
 * percentToVolume, volumeToPercent, volumeStep and volumeToMixer are checked as plain conversions.
 * The AudioTest cases call directXAudio_Initialize, play effects, then read back what the headless
 * backend recorded, along with the log text and dialog boxes. Before Initialize, or after a failed
 * open sets audioSafeMode, playSound is expected to reach nothing in the backend.
 */
#include <climits>

#include "audio_fixture.h"

TEST(Volume, PercentAndVolumeConvertByAmplitude) {
    struct Case {
        int percent, volume;
    };
    // The expected volumes follow 2000·log10(percent/100): 10 % gives 2000·(−1) = −2000 and 1 %
    // gives −4000. 0 % has no logarithm, so it lands on the −10000 floor.
    const Case cases[] = {{100, 0}, {50, -602}, {10, -2000}, {3, -3046}, {1, -4000}, {0, -10000}};
    for (const Case& c : cases) {
        EXPECT_EQ(percentToVolume(c.percent, 100), c.volume) << c.percent << " %";
    }
    struct Back {
        int volume, percent;
    };
    // 3 % comes back as 2 %: the conversions floor on both ways, and the volume keys rely on it.
    const Back backs[] = {{0, 100},    {-602, 50},          {-2000, 10}, {-3046, 2},
                          {-10000, 0}, {VOLUME_UNSET, 100}, {-9999, 0}};
    // Going back, −3046 is 10^(−1.523) ≈ 0.02999 of full amplitude, which yields 2, not 3. −9999
    // is still far under 1 %, so it gives 0, and VOLUME_UNSET reads as full volume.
    for (const Back& b : backs) {
        EXPECT_EQ(volumeToPercent(b.volume, 100), b.percent) << b.volume;
    }
}

TEST(Volume, NegativePercentIsSilence) {
    EXPECT_EQ(percentToVolume(-5, 100), -10000);
}

TEST(Volume, AVolumeFarAboveFullStaysLoud) {
    // Such volumes come only from a hand-edited options file; a volume key then lands on 100 %.
    for (int volume : {40000, 100000, INT_MAX}) {
        // volumeToPercent is not capped at the top, so these read above 100. volumeStep must still
        // return 0, full volume, whichever way it steps.
        EXPECT_GT(volumeToPercent(volume, 100), 100) << volume;
        EXPECT_EQ(volumeStep(volume, +1), 0) << volume;
        EXPECT_EQ(volumeStep(volume, -1), 0) << volume;
    }
}

TEST(Volume, MixerLevelFollowsTheAmplitude) {
    struct Case {
        int volume, mixer;
    };
    // The mixer level is 128 scaled by amplitude: −602 is half, so 64, and −2000 is a tenth, 12.8
    // rounded to 13. Anything at or below −10000 gives 0, and VOLUME_UNSET gives 128.
    const Case cases[] = {{0, 128},    {VOLUME_UNSET, 128}, {-602, 64},
                          {-2000, 13}, {-10000, 0},         {-12000, 0}};
    for (const Case& c : cases) EXPECT_EQ(volumeToMixer(c.volume), c.mixer) << c.volume;
}

TEST_F(AudioTest, StartsAndLogsItsSuccess) {
    directXAudio_Initialize();
    EXPECT_EQ(audioSafeMode, 0);
    EXPECT_TRUE(audio().opened);
    EXPECT_TRUE(hp_.dialogs.boxes.empty());
    const std::string log = logText();
    const size_t created = log.find("\nCreating directXAudio");
    const size_t ok = log.find("\nDirectXAudio - Initialized succesfully.");
    ASSERT_NE(created, std::string::npos);
    ASSERT_NE(ok, std::string::npos);
    EXPECT_LT(created, ok);

    directXAudio_Shutdown();
    EXPECT_FALSE(audio().opened);
    EXPECT_NE(logText().find("\ndirectXAudio_Shutdown() - Shutting down"), std::string::npos);
}

// A failed open must set safe mode, raise exactly one warning and log the failure chain. Shutdown
// afterwards must not retry the open or raise a second box, yet it still logs its line once.
TEST_F(AudioTest, WithoutADeviceTheGameRunsSilentAfterOneWarning) {
    touch("zem-soundfx/voice-welcome.wav");
    audio().failOpen = true;
    directXAudio_Initialize();

    EXPECT_EQ(audioSafeMode, 1);
    ASSERT_EQ(hp_.dialogs.boxes.size(), 1u);
    EXPECT_EQ(hp_.dialogs.boxes[0].title, "Grey Lattice - Warning.");
    EXPECT_EQ(hp_.dialogs.boxes[0].text,
              "Grey Lattice failed to initialize your soundcard.\nThe game has been started in "
              "safe mod, and the sound is disabled.");
    EXPECT_TRUE(hp_.dialogs.boxes[0].warning);
    const std::string log = logText();
    EXPECT_NE(log.find("\ndirectXAudio_Initialize() - Failed to create : DirectAudio loader "
                       "object. (code: -1)\ndirectXAudio_Initialize() - Running game in safe mode "
                       "(NO SOUND).\ndirectXAudio_Initialize() - Error info: no sound device"),
              std::string::npos)
        << log;
    EXPECT_EQ(log.find("Initialized succesfully"), std::string::npos);

    playSound("zem-soundfx\\voice-welcome.wav");
    playSound("zem-soundfx/voice-welcome.wav");
    EXPECT_TRUE(audio().loadedEffects.empty());  // returns at once, not even a file lookup
    EXPECT_TRUE(audio().played.empty());

    directXAudio_Shutdown();
    EXPECT_EQ(hp_.dialogs.boxes.size(), 1u);
    EXPECT_EQ(audio().openCalls, 1);
    const std::string after = logText();
    EXPECT_EQ(countOf(after, "\ndirectXAudio_Shutdown() - Shutting down"), 1);
}

TEST_F(AudioTest, ANewEffectCutsOffThePreviousOne) {
    touch("zem-soundfx/voice-connecting.wav");
    touch("zem-soundfx/qosfx-tick.wav");
    directXAudio_Initialize();

    playSound("zem-soundfx\\voice-connecting.wav");  // as the game writes it
    ASSERT_EQ(audio().played.size(), 1u);
    const int voice = 1, tick = 2;  // the headless backend numbers handles from 1
    EXPECT_TRUE(audio().effectPlaying(voice));
    playSound("zem-soundfx/qosfx-tick.wav");

    ASSERT_EQ(audio().played.size(), 2u);
    EXPECT_EQ(audio().played[0], "zem-soundfx\\voice-connecting.wav");  // as the game named it
    EXPECT_EQ(audio().played[1], "zem-soundfx/qosfx-tick.wav");
    // Only one effect sounds at a time. Starting the tick stopped the voice, and each recorded
    // name keeps the separators its call passed.
    EXPECT_FALSE(audio().effectPlaying(voice));
    EXPECT_TRUE(audio().effectPlaying(tick));
}

TEST_F(AudioTest, EffectsPlayAtTheEffectsVolumeOfTheMomentTheyStart) {
    touch("zem-soundfx/voice-secure.wav");
    directXAudio_Initialize();
    const int volumes[] = {VOLUME_UNSET, 0, -602, -10000};
    for (int v : volumes) {
        effectsVolume = v;
        playSound("zem-soundfx/voice-secure.wav");
    }
    // Each play samples effectsVolume as it starts and maps it as volumeToMixer does. So the four
    // levels follow the loop's order: 128, 128, 64, 0.
    ASSERT_EQ(audio().effectVolumes.size(), 4u);
    EXPECT_EQ(audio().effectVolumes[0], 128);
    EXPECT_EQ(audio().effectVolumes[1], 128);
    EXPECT_EQ(audio().effectVolumes[2], 64);
    EXPECT_EQ(audio().effectVolumes[3], 0);
}

TEST_F(AudioTest, AMissingEffectPlaysNothingAndIsNotPlaying) {
    directXAudio_Initialize();
    playSound("zem-soundfx\\voice-nowhere.wav");
    EXPECT_TRUE(audio().played.empty());
    CSound s;
    s.kind = SOUND_WAVE;
    s.Load("zem-soundfx/voice-nowhere.wav");
    s.Play(0);
    EXPECT_EQ(s.IsPlaying(), 0);
}

TEST_F(AudioTest, AnEffectNotBesideTheGameIsFoundInTheMusicFolder) {
    std::filesystem::create_directories("zem-music/extra");
    touch("zem-music/extra/beep.wav");
    directXAudio_Initialize();
    playSound("extra\\beep.wav");
    ASSERT_EQ(audio().played.size(), 1u);
    // When the name is not found under the working directory, the lookup retries under zem-music/.
    // It joins that prefix to the name as given, backslash included.
    EXPECT_EQ(audio().played[0], (dir_ / "zem-music/").string() + "extra\\beep.wav");
}

TEST_F(AudioTest, BeforeStartUpSoundsDoNothing) {
    touch("zem-soundfx/qosfx-click.wav");
    playSound("zem-soundfx/qosfx-click.wav");
    EXPECT_TRUE(audio().loadedEffects.empty());
    EXPECT_FALSE(audio().opened);
}
