/*
 * Tests of the music playlist `gPlaylist` against the headless audio backend, each in the scratch
 * folder and log of `AudioTest`, to which `PlaylistTest` adds four music files and two lists. A
 * test loads a list, calls `Play`, and then drives frames with `Update`, the next-track key with
 * `nextTrack` and the volume keys with `ChangeVolume`. It then checks what the backend recorded
 * (music starts, open tracks, mixer level) and what the playlist logged. Music only starts once
 * `directXAudio_Initialize` has run, so the tests that only read lists skip it.
 */
#include <vector>

#include "audio_fixture.h"
#include "config/options.h"

namespace {

// Music starts the headless backend saw, as track names below zem-music.
std::vector<std::string> musicStarts(const ng::headless::HeadlessAudio& a) {
    std::vector<std::string> names;
    for (const std::string& p : a.played) {
        // `rfind` at position 0 is a prefix test; the prefix "music zem-music/" is 16 characters,
        // so "music zem-music/one.mp3" yields "one.mp3" and entries for other sounds are left out.
        if (p.rfind("music zem-music/", 0) == 0) names.push_back(p.substr(16));
    }
    return names;
}

}  // namespace

class PlaylistTest : public AudioTest {
  protected:
    void SetUp() override {
        AudioTest::SetUp();
        // The backend only checks that a file exists, so each track is a one-byte file.
        for (const char* t : {"one.mp3", "two.mp3", "three.mp3", "menu.mp3"}) {
            touch(std::string("zem-music/") + t);
        }
        // A list is a count on its first line followed by one track name per line.
        write("zem-music/list3.txt", "3\none.mp3\ntwo.mp3\nthree.mp3");
        write("zem-music/menu.txt", "1\nmenu.mp3");
    }
    // One frame whose track has run out.
    void trackEnds() {
        // Marks the playing track as run out, so the `Update` that follows sees it ended and
        // starts the next one.
        audio().finishMusic();
        gPlaylist.Update();
    }
};

TEST_F(PlaylistTest, PlaysItsTracksInALoop) {
    directXAudio_Initialize();
    ASSERT_TRUE(gPlaylist.loadPlayList("zem-music/list3.txt"));
    gPlaylist.Play();
    EXPECT_STREQ(gPlaylist.currentTrackName(), "one.mp3");
    gPlaylist.Update();  // still playing: nothing moves
    // Starting from one.mp3, four endings give two, three, one (wrapping from index 2 to 0) and
    // two: five starts in all.
    for (int i = 0; i < 4; ++i) trackEnds();
    const std::vector<std::string> want = {"one.mp3", "two.mp3", "three.mp3", "one.mp3", "two.mp3"};
    EXPECT_EQ(musicStarts(audio()), want);
    EXPECT_STREQ(gPlaylist.currentTrackName(), "two.mp3");
    // The previous tracks were released as the next ones started.
    EXPECT_EQ(audio().openTracks().size(), 1u);
    const std::string log = logText();
    EXPECT_NE(log.find("\nkelAudioPlaylist::nextTrack() 2 -> 0\nkelAudioPlaylist::Play()"),
              std::string::npos);
    EXPECT_EQ(countOf(log, "\nkelAudioPlaylist::Update() - moved to next track"), 4);
}

TEST_F(PlaylistTest, ReadsNamesWhateverTheirLineEnds) {
    struct Case {
        const char* text;
        std::vector<std::string> names;
    };
    // Line ends may be LF, CRLF or a bare CR, and blanks and empty lines are skipped. A count
    // above the names present loads only those names, and a count of zero, an empty file, a
    // non-number or a negative number loads none, yet the load still reports success.
    const Case cases[] = {
        {"3\none.mp3\ntwo.mp3\nthree.mp3", {"one.mp3", "two.mp3", "three.mp3"}},
        {"3\none.mp3\ntwo.mp3\nthree.mp3\n", {"one.mp3", "two.mp3", "three.mp3"}},
        {"3\r\none.mp3\r\ntwo.mp3\r\nthree.mp3\r\n", {"one.mp3", "two.mp3", "three.mp3"}},
        {"2\r\none.mp3\r\ntwo.mp3\r", {"one.mp3", "two.mp3"}},
        {"  2 \n\n   one.mp3\ntwo.mp3\n", {"one.mp3", "two.mp3"}},
        {"5\none.mp3\ntwo.mp3\n", {"one.mp3", "two.mp3"}},  // fewer names than the count
        {"0\none.mp3\n", {}},
        {"", {}},
        {"lots\none.mp3\n", {}},
        {"-4\none.mp3\n", {}},
    };
    for (const Case& c : cases) {
        write("zem-music/case.txt", c.text);
        ASSERT_TRUE(gPlaylist.loadPlayList("zem-music/case.txt")) << c.text;
        ASSERT_EQ(gPlaylist.trackCount, int(c.names.size())) << c.text;
        for (size_t i = 0; i < c.names.size(); ++i) {
            EXPECT_EQ(gPlaylist.tracks[i], c.names[i]) << c.text;
        }
        // Every load puts the position back on the first track.
        EXPECT_EQ(gPlaylist.currentTrack, 0);
    }
}

TEST_F(PlaylistTest, ALastLineWithALineBreakStillPlays) {
    write("zem-music/list3.txt", "3\none.mp3\ntwo.mp3\nthree.mp3\n");
    directXAudio_Initialize();
    gPlaylist.loadPlayList("zem-music/list3.txt");
    gPlaylist.Play();
    trackEnds();
    trackEnds();
    EXPECT_STREQ(gPlaylist.currentTrackName(), "three.mp3");
    ASSERT_EQ(musicStarts(audio()).size(), 3u);
    EXPECT_EQ(musicStarts(audio())[2], "three.mp3");
}

TEST_F(PlaylistTest, StopsAtAHundredTracksAndCutsOverlongNames) {
    std::string text = "150\n";
    // The list claims 150 and holds 120, but loading stops at 100, so the last name kept is
    // t100.mp3.
    for (int i = 1; i <= 120; ++i) text += "t" + std::to_string(i) + ".mp3\n";
    write("zem-music/long.txt", text);
    ASSERT_TRUE(gPlaylist.loadPlayList("zem-music/long.txt"));
    EXPECT_EQ(gPlaylist.trackCount, 100);
    EXPECT_STREQ(gPlaylist.tracks[99], "t100.mp3");

    const std::string longName(3000, 'x');
    write("zem-music/wide.txt", "2\n" + longName + "\nnext.mp3");
    ASSERT_TRUE(gPlaylist.loadPlayList("zem-music/wide.txt"));
    ASSERT_EQ(gPlaylist.trackCount, 2);
    // A name keeps its first 1023 characters, and the rest of its line is dropped instead of being
    // read as the next name.
    EXPECT_EQ(std::string(gPlaylist.tracks[0]), longName.substr(0, 1023));
    EXPECT_STREQ(gPlaylist.tracks[1], "next.mp3");  // the rest of the long line is not a name
}

TEST_F(PlaylistTest, LoadingLogsEveryName) {
    ASSERT_TRUE(gPlaylist.loadPlayList("zem-music/list3.txt"));
    EXPECT_NE(logText().find("\nkelAudioPlaylist::loadPlayList() - Loading playlist"
                             "\nkelAudioPlaylist::loadPlayList() - (1/3) one.mp3"
                             "\nkelAudioPlaylist::loadPlayList() - (2/3) two.mp3"
                             "\nkelAudioPlaylist::loadPlayList() - (3/3) three.mp3"
                             "\nkelAudioPlaylist::loadPlayList() - DONE!"),
              std::string::npos)
        << logText();
}

TEST_F(PlaylistTest, AMissingListKeepsTheOldOneAndRestartsItsTrack) {
    directXAudio_Initialize();
    gPlaylist.loadPlayList("zem-music/list3.txt");
    gPlaylist.Play();
    trackEnds();
    // The failed load leaves the three-track list and its position on two.mp3 in place, so the
    // next `Play` starts two.mp3 again.
    EXPECT_FALSE(gPlaylist.loadPlayList("zem-music/nothing-here.txt"));
    gPlaylist.Play();
    EXPECT_EQ(gPlaylist.trackCount, 3);
    const std::vector<std::string> want = {"one.mp3", "two.mp3", "two.mp3"};
    EXPECT_EQ(musicStarts(audio()), want);
    EXPECT_NE(logText().find("\nkelAudioPlaylist::loadPlayList() - Error, file playlist cannot be "
                             "found"),
              std::string::npos);
}

TEST_F(PlaylistTest, SwitchingListsStartsAtTheFirstTrack) {
    directXAudio_Initialize();
    gPlaylist.loadPlayList("zem-music/menu.txt");
    gPlaylist.Play();
    gPlaylist.loadPlayList("zem-music/list3.txt");
    gPlaylist.Play();
    // Each key press starts the next track at once, so two.mp3 and then three.mp3 start without
    // any frame passing.
    gPlaylist.nextTrack();  // the next-track key
    gPlaylist.nextTrack();
    gPlaylist.loadPlayList("zem-music/menu.txt");
    gPlaylist.Play();
    gPlaylist.loadPlayList("zem-music/list3.txt");
    gPlaylist.Play();
    const std::vector<std::string> want = {"menu.mp3",  "one.mp3",  "two.mp3",
                                           "three.mp3", "menu.mp3", "one.mp3"};
    EXPECT_EQ(musicStarts(audio()), want);
    EXPECT_STREQ(gPlaylist.currentTrackName(), "one.mp3");
}

TEST_F(PlaylistTest, APausedTrackIsNotSkipped) {
    directXAudio_Initialize();
    gPlaylist.loadPlayList("zem-music/list3.txt");
    gPlaylist.Play();
    // A paused track is not taken as ended, so five frames leave the position on the first track
    // and start nothing new.
    gPlaylist.Pause();
    for (int frame = 0; frame < 5; ++frame) gPlaylist.Update();
    EXPECT_EQ(gPlaylist.currentTrack, 0);
    const int firstTrack = 1;  // the headless backend numbers handles from 1
    EXPECT_FALSE(audio().musicPlaying(firstTrack));
    EXPECT_EQ(musicStarts(audio()).size(), 1u);
    gPlaylist.Play();  // the way the game resumes: the track again from its beginning
    const std::vector<std::string> want = {"one.mp3", "one.mp3"};
    EXPECT_EQ(musicStarts(audio()), want);
}

TEST_F(PlaylistTest, VolumeKeysStepFivePercentWithinTheRange) {
    directXAudio_Initialize();
    gPlaylist.loadPlayList("zem-music/list3.txt");
    gPlaylist.Play();
    struct Case {
        int from, step, to, mixer;
    };
    // Volumes run from 0 (100 %) down to -10000 (silence), and the mixer goes from 128 down to 0.
    // An unset volume steps down from 100 % to 95 %, which the mixer plays at 122, and one step up
    // from silence gives 5 %, or mixer 6.
    const Case cases[] = {
        {0, +1, 0, 128},                           // 100 % cannot go up
        {percentToVolume(3, 100), -1, -10000, 0},  // 3 % down is silence
        {VOLUME_UNSET, -1, percentToVolume(95, 100), 122},
        {-10000, +1, percentToVolume(5, 100), 6},
        {-10000, -1, -10000, 0},
    };
    for (const Case& c : cases) {
        musicVolume = c.from;
        gPlaylist.ChangeVolume(c.step);
        EXPECT_EQ(musicVolume, c.to) << c.from << " " << c.step;
        EXPECT_EQ(audio().musicVolume, c.mixer) << c.from << " " << c.step;
    }
}

TEST_F(PlaylistTest, ATrackStartsAtTheChosenMusicVolumeOnlyWhenOneWasChosen) {
    directXAudio_Initialize();
    gPlaylist.loadPlayList("zem-music/list3.txt");
    // The music volume was never chosen here, so `Play` leaves the mixer at whatever level it had.
    audio().musicVolume = 77;  // whatever level the mixer had
    gPlaylist.Play();
    EXPECT_EQ(audio().musicVolume, 77);  // never set: the track keeps its level
    musicVolume = -602;
    gPlaylist.Play();
    // Once a volume is chosen, -602 reaches the mixer as 64.
    EXPECT_EQ(audio().musicVolume, 64);
}

TEST_F(PlaylistTest, WithoutATrackTheKeysOnlyMoveTheVolume) {
    directXAudio_Initialize();
    EXPECT_STREQ(gPlaylist.currentTrackName(), "");  // before any list
    audio().musicVolume = 99;

    // No list at all, then an empty list, then a missing one.
    for (const char* list : {"", "zem-music/empty.txt", "zem-music/missing.txt"}) {
        if (*list) {
            write("zem-music/empty.txt", "0\n");
            gPlaylist.loadPlayList(list);
            gPlaylist.Play();
        }
        // Reset each pass, so one step down from 100 % must always give 95 %.
        musicVolume = 0;
        gPlaylist.ChangeVolume(-1);
        EXPECT_EQ(musicVolume, percentToVolume(95, 100)) << list;
        gPlaylist.Pause();
        gPlaylist.SetVolume(-10000);
        gPlaylist.Update();
        gPlaylist.nextTrack();
        EXPECT_STREQ(gPlaylist.currentTrackName(), "") << list;
        // `Pause`, `SetVolume`, `Update` and `nextTrack` leave the mixer level untouched and start
        // nothing while there is no track.
        EXPECT_EQ(audio().musicVolume, 99) << list;
        EXPECT_TRUE(musicStarts(audio()).empty()) << list;
    }
}

TEST_F(PlaylistTest, InSafeModeTheListIsReadButNothingPlays) {
    // Making every open fail puts the audio into its safe mode: the list is still read and logged,
    // but `Play` logs nothing and the track name reports music as disabled.
    audio().failOpen = true;
    directXAudio_Initialize();
    ASSERT_TRUE(gPlaylist.loadPlayList("zem-music/list3.txt"));
    gPlaylist.Play();
    gPlaylist.nextTrack();
    gPlaylist.Update();
    EXPECT_EQ(gPlaylist.trackCount, 3);
    EXPECT_STREQ(gPlaylist.currentTrackName(), "music disabled (directx safe mode)");
    EXPECT_TRUE(musicStarts(audio()).empty());
    const std::string log = logText();
    EXPECT_NE(log.find("\nkelAudioPlaylist::loadPlayList() - (3/3) three.mp3"), std::string::npos);
    EXPECT_EQ(log.find("kelAudioPlaylist::Play()"), std::string::npos);

    musicVolume = 0;  // the volume keys still set the volume the options file keeps
    gPlaylist.ChangeVolume(-1);
    EXPECT_EQ(musicVolume, percentToVolume(95, 100));
}

TEST_F(PlaylistTest, AListOfUnplayableTracksIsTriedOncePerLoad) {
    write("zem-music/broken.txt", "3\ngone-1.mp3\ngone-2.mp3\ngone-3.mp3\n");
    directXAudio_Initialize();
    gPlaylist.loadPlayList("zem-music/broken.txt");
    gPlaylist.Play();
    // Twenty frames are enough to see that each failing track is tried once and then the list
    // rests, with three "Done." lines and three Run lines rather than one per frame.
    for (int frame = 0; frame < 20; ++frame) gPlaylist.Update();
    std::string log = logText();
    EXPECT_EQ(countOf(log, "\nkelAudioPlaylist::Play() - Done."), 3);  // each track once
    EXPECT_EQ(countOf(log, "m_pMediaControl->Run()"), 3);

    // Loading the same list again allows one more try per track, which brings the total to six.
    gPlaylist.loadPlayList("zem-music/broken.txt");
    gPlaylist.Play();
    for (int frame = 0; frame < 20; ++frame) gPlaylist.Update();
    EXPECT_EQ(countOf(logText(), "\nkelAudioPlaylist::Play() - Done."), 6);

    // A list whose tracks play is not held back by the earlier failures.
    gPlaylist.loadPlayList("zem-music/list3.txt");
    gPlaylist.Play();
    for (int i = 0; i < 3; ++i) trackEnds();
    // The good list starts one.mp3, and three endings add two, three and one: four starts.
    EXPECT_EQ(musicStarts(audio()).size(), 4u);
}

TEST_F(PlaylistTest, OneUnplayableTrackIsSkipped) {
    write("zem-music/holey.txt", "3\none.mp3\ngone.mp3\nthree.mp3");
    directXAudio_Initialize();
    gPlaylist.loadPlayList("zem-music/holey.txt");
    gPlaylist.Play();
    // After the first track ends, gone.mp3 is started and fails. The next frame skips on to
    // three.mp3, and the frame after that finds it playing and changes nothing. Its ending then
    // wraps to one.mp3.
    trackEnds();         // one ends, "gone" is started and fails
    gPlaylist.Update();  // the next frame skips it
    gPlaylist.Update();
    trackEnds();
    const std::vector<std::string> want = {"one.mp3", "three.mp3", "one.mp3"};
    EXPECT_EQ(musicStarts(audio()), want);
}

// The music volume has one home: what the options file says is what the music plays at, and what
// the volume keys set is what the options file keeps.
TEST_F(PlaylistTest, OptionsFileAndVolumeKeysShareTheOneMusicVolume) {
    std::filesystem::create_directories("zem-data");
    // `loadGameOptions` reads `volume` into `musicVolume` and `fxvolume` into `effectsVolume`; the
    // other keys are only there to fill out the file.
    write("zem-data/engine.ini",
          "skin terminal\nvolume -602\nfxvolume -1000\nmod x.mod\nautosubmit 0\n"
          "dynamic_difficulty 0\n");
    loadGameOptions();
    EXPECT_EQ(musicVolume, -602);
    EXPECT_EQ(effectsVolume, -1000);

    directXAudio_Initialize();
    gPlaylist.loadPlayList("zem-music/list3.txt");
    gPlaylist.Play();
    EXPECT_EQ(audio().musicVolume, 64);  // half amplitude, as the options file asked

    // A step up from 50 % reaches 55 %, and `writeGameOptions` then stores that as the `volume`
    // line.
    gPlaylist.ChangeVolume(+1);  // 50 % -> 55 %
    ASSERT_TRUE(writeGameOptions());
    std::ifstream f("zem-data/engine.ini");
    std::stringstream s;
    s << f.rdbuf();
    EXPECT_NE(s.str().find("\nvolume " + std::to_string(percentToVolume(55, 100)) + "\n"),
              std::string::npos)
        << s.str();
    // Puts the options back to their defaults so that later tests start from an unset volume.
    resetGameOptions();
}
