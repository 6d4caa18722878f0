#include "player/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/story.h"
#include "config/textfile.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "support/fresh_world.h"
#include "support/workdir.h"
#include "world/level.h"

namespace {

using testsupport::Workdir;

std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start < text.size()) {
        size_t nl = text.find('\n', start);
        if (nl == std::string::npos) nl = text.size();
        out.push_back(text.substr(start, nl - start));
        start = nl + 1;
    }
    return out;
}

std::string joined(const std::vector<std::string>& ls) {
    std::string s;
    for (const std::string& l : ls) s += l + "\n";
    return s;
}

struct Profile : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    Workdir wd{"world"};
    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
        ASSERT_TRUE(setGameMod("harbor.mod"));
        std::filesystem::create_directories(PROFILE_DIR);
    }
    // A player with a distinct value in every stored field.
    void makePlayer(const char* name) {
        copyText(gPlayer.Nickname, sizeof gPlayer.Nickname, name);
        gModLevelCurent = 1;
        gPlayer.cpu1 = 3, gPlayer.cpu2 = 1, gPlayer.mem1 = 2, gPlayer.mem2 = 0;
        gPlayer.modem = 1, gPlayer.firewall = 3, gPlayer.mScore = 4321, gPlayer.mMoney = 98765;
        gPlayer.mHackCount = 12, gPlayer.mTraceCount = 5, gPlayer.mMinuteCount = 3600;
        gPlayer.mLevelCount = 2, gPlayer.nnadapter = 0, gPlayer.mGlobalTrace = 47;
        gPlayer.mLostCount = 1;
    }
};

TEST_F(Profile, SavedAndLoadedRestoresEveryField) {
    makePlayer("mira");
    ASSERT_TRUE(saveCurrentProfile());
    const std::string path = profilePath("mira");
    std::vector<std::string> ls = lines(Workdir::read(path));
    ASSERT_EQ(ls.size(), 19u);
    EXPECT_EQ(ls[0], "mira - (Harbour Lights-level-tower)");
    EXPECT_EQ(ls[1], "harbor.mod");
    EXPECT_EQ(ls[13], "3600");  // the minutes come before the level count
    EXPECT_EQ(ls[14], "2");

    gPlayer.resetAll();
    gModLevelCurent = 0;
    gModPath[0] = '\0';
    ASSERT_EQ(gPlayer.validateSaveGame(path.c_str()), 1);
    ASSERT_TRUE(gPlayer.loadGame(path.c_str()));
    EXPECT_STREQ(gPlayer.Nickname, "mira");
    EXPECT_STREQ(gModPath, "harbor.mod");
    EXPECT_EQ(gModLevelCurent, 1);
    const int got[] = {gPlayer.cpu1,        gPlayer.cpu2,         gPlayer.mem1,
                       gPlayer.mem2,        gPlayer.modem,        gPlayer.firewall,
                       gPlayer.mScore,      gPlayer.mMoney,       gPlayer.mHackCount,
                       gPlayer.mTraceCount, gPlayer.mMinuteCount, gPlayer.mLevelCount,
                       gPlayer.nnadapter,   gPlayer.mGlobalTrace, gPlayer.mLostCount};
    const int want[] = {3, 1, 2, 0, 1, 3, 4321, 98765, 12, 5, 3600, 2, 0, 47, 1};
    for (int i = 0; i < 15; ++i) EXPECT_EQ(got[i], want[i]) << "value " << i;
    EXPECT_STREQ(gPlayer.mUserName, "mira");
    EXPECT_STREQ(gPlayer.mHostName, "localhost");
}

TEST_F(Profile, HandRaisedMoneyFailsWithBothSums) {
    makePlayer("mira");
    ASSERT_TRUE(saveCurrentProfile());
    const std::string path = profilePath("mira");
    std::vector<std::string> ls = lines(Workdir::read(path));
    const int stored = std::stoi(ls[18]);
    ls[10] = "98766";  // one dollar more
    Workdir::write(path, joined(ls));
    wd.openLog();
    EXPECT_EQ(gPlayer.validateSaveGame(path.c_str()), 0);
    // Money has weight 29 (ninth number), so the computed sum is 29 higher.
    const std::string expect = " - failed (" + std::to_string(stored) + "-" +
                               std::to_string(stored + PROFILE_CHECKSUM_WEIGHTS[8]) + ")";
    EXPECT_NE(wd.log().find(expect), std::string::npos) << wd.log();
    // Loading it anyway keeps everything but the score.
    ASSERT_TRUE(gPlayer.loadGame(path.c_str()));
    EXPECT_EQ(gPlayer.mMoney, 98766);
    EXPECT_EQ(gPlayer.mScore, 0);
    EXPECT_NE(wd.log().find("\n ERROR : savegame was changed outside the game..."),
              std::string::npos);
}

TEST_F(Profile, SumPastThirtyTwoBitsStillValidates) {
    makePlayer("rich");
    gPlayer.mMoney = 2000000000;
    gPlayer.mScore = 2000000000;
    gPlayer.mMinuteCount = 1900000000;
    ASSERT_TRUE(saveCurrentProfile());
    EXPECT_EQ(gPlayer.validateSaveGame(profilePath("rich").c_str()), 1);
    gPlayer.resetAll();
    ASSERT_TRUE(gPlayer.loadGame(profilePath("rich").c_str()));
    EXPECT_EQ(gPlayer.mScore, 2000000000);  // not zeroed: the checksum matched
}

TEST_F(Profile, LabelLinesAndTrailingTextDoNotMatter) {
    makePlayer("mira");
    ASSERT_TRUE(saveCurrentProfile());
    const std::string path = profilePath("mira");
    std::vector<std::string> ls = lines(Workdir::read(path));
    Workdir::write("other.mod", "Other\nstory-harbor\nThe same port, seen again\n");
    ls[0] = "mira anything at all";
    ls[1] = "other.mod";
    Workdir::write(path, joined(ls) + "extra words after the checksum\r\n");
    EXPECT_EQ(gPlayer.validateSaveGame(path.c_str()), 1);
    ASSERT_TRUE(gPlayer.loadGame(path.c_str()));
    EXPECT_STREQ(gModPath, "other.mod");
    EXPECT_EQ(gPlayer.mScore, 4321);
}

TEST_F(Profile, InvalidProfilesAreNeitherListedNorLoaded) {
    struct Case {
        const char* file;  // under zem-savegames/
        int line;          // 0-based line to replace
        const char* text;
    } cases[] = {
        {"mira.profile", 0, "../../x - (Harbour Lights-level-tower)"},  // escapes the folder
        {"x.profile", 0, "x - (Harbour Lights-level-tower)"},           // too short
        {"mira.profile", 0, "mira_2 - (a-b)"},                          // not a name character
        {"copy.profile", 0, "mira - (Harbour Lights-level-tower)"},     // not its own file
        {"mira.profile", 1, "missing.mod"},                             // story unreadable
        {"mira.profile", 1, "story-harbor"},                            // a directory, no story
        {"mira.profile", 1, "/dev/zero"},  // a device: reading it would never end
        {"mira.profile", 2, "3"},          // level past the finished story (2 levels)
        {"mira.profile", 2, "-1"},
        {"mira.profile", 3, "4"},   // cpu1
        {"mira.profile", 4, "-2"},  // cpu2
        {"mira.profile", 5, "-1"},  // mem1
        {"mira.profile", 6, "4"},   // mem2
        {"mira.profile", 7, "9"},   // modem
        {"mira.profile", 8, "-1"},  // firewall
        {"mira.profile", 15, "1"},  // nnadapter
    };
    makePlayer("mira");
    ASSERT_TRUE(saveCurrentProfile());
    const std::vector<std::string> good = lines(Workdir::read(profilePath("mira")));
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " line " + std::to_string(c.line + 1) + ": " + c.text);
        std::filesystem::remove_all(PROFILE_DIR);
        std::filesystem::create_directories(PROFILE_DIR);
        std::vector<std::string> ls = good;
        ls[c.line] = c.text;
        // Keep the checksum right, so only the rule under test can refuse the file.
        if (c.line >= 2) {
            int v[16];
            for (int i = 0; i < 16; ++i) v[i] = std::stoi(ls[2 + i]);
            ls[18] = std::to_string(profileChecksum(v));
        }
        const std::string path = std::string(PROFILE_DIR) + "/" + c.file;
        Workdir::write(path, joined(ls));
        EXPECT_EQ(gPlayer.validateSaveGame(path.c_str()), 0);
        listProfiles(profileIsValid);
        EXPECT_EQ(gProfileList.count, 1);  // only the back entry
        gPlayer.resetAll();
        gModLevelCurent = 0;
        EXPECT_FALSE(gPlayer.loadGame(path.c_str()));
        EXPECT_STREQ(gPlayer.Nickname, "");  // the record is untouched
        EXPECT_EQ(gPlayer.mMoney, 0);
    }
}

// A story played to its end is saved one past its last level: the whole career is kept, the
// label says so, and the profile stays valid and loads as finished. The format and its checksum
// are those of every other profile, so profiles saved before still load alike.
TEST_F(Profile, AFinishedStoryIsSavedWithItsCareer) {
    makePlayer("mira");
    gModLevelCurent = gStory.levelCount;
    ASSERT_TRUE(storyFinished());
    ASSERT_TRUE(saveCurrentProfile());
    const std::vector<std::string> ls = lines(Workdir::read(profilePath("mira")));
    EXPECT_EQ(ls[0], std::string("mira - (") + gStory.title + "-selesai)");
    EXPECT_EQ(ls[2], std::to_string(gStory.levelCount));
    EXPECT_EQ(gPlayer.validateSaveGame(profilePath("mira").c_str()), 1);
    listProfiles(profileIsValid);
    ASSERT_EQ(gProfileList.count, 2);
    EXPECT_STREQ(gProfileList.entries[0].label, ls[0].c_str());
    gPlayer.resetAll();
    gModLevelCurent = 0;
    ASSERT_TRUE(gPlayer.loadGame(profilePath("mira").c_str()));
    EXPECT_TRUE(storyFinished());
    EXPECT_EQ(gPlayer.mScore, 4321);
    EXPECT_EQ(gPlayer.mMinuteCount, 3600);
}

TEST_F(Profile, SavingRefusesANameThatIsNoFileName) {
    makePlayer("../../x");
    EXPECT_FALSE(saveCurrentProfile());
    EXPECT_FALSE(std::filesystem::exists("../x.profile"));
    EXPECT_TRUE(std::filesystem::is_empty(PROFILE_DIR));
}

TEST_F(Profile, NicknameRule) {
    const struct {
        const char* name;
        bool ok;
    } cases[] = {{"ab", true},
                 {"Mira-2", true},
                 {"a", false},
                 {"abcdefghijklmno", true},
                 {"abcdefghijklmnop", false},
                 {"a b", false},
                 {"a.b", false},
                 {"", false},
                 {"..", false},
                 {"a/b", false}};
    for (const auto& c : cases) EXPECT_EQ(isValidNickname(c.name), c.ok) << c.name;
}

TEST_F(Profile, MenuListsValidProfilesSortedWithTheirLabel) {
    for (const char* name : {"zed", "anna", "mira"}) {
        makePlayer(name);
        ASSERT_TRUE(saveCurrentProfile());
    }
    Workdir::write(std::string(PROFILE_DIR) + "/notes.txt", "not a profile\n");
    listProfiles(profileIsValid);
    ASSERT_EQ(gProfileList.count, 4);
    EXPECT_STREQ(gProfileList.entries[0].path, "zem-savegames/anna.profile");
    EXPECT_STREQ(gProfileList.entries[0].label, "anna - (Harbour Lights-level-tower)");
    EXPECT_STREQ(gProfileList.entries[2].path, "zem-savegames/zed.profile");
    EXPECT_STREQ(gProfileList.entries[3].label, MENU_BACK_LABEL);
}

TEST_F(Profile, MissingFileValidatesButDoesNotLoad) {
    makePlayer("mira");
    wd.openLog();
    EXPECT_EQ(gPlayer.validateSaveGame("zem-savegames/nobody.profile"), 1);
    EXPECT_FALSE(gPlayer.loadGame("zem-savegames/nobody.profile"));
    EXPECT_STREQ(gPlayer.Nickname, "mira");
    // Each routine names itself in the log.
    const std::string log = wd.log();
    EXPECT_NE(log.find("[ERROR]qoPlayerInfo::validateSaveGame() - cannot open"), std::string::npos)
        << log;
    EXPECT_NE(log.find("[ERROR]qoPlayerInfo::loadGame() - cannot open"), std::string::npos) << log;
}

// Each save keeps the profile it replaces, when that one was good, as NAME.profile.bak; a profile
// that later fails its checks is offered from that backup, marked, with a note under the list.
TEST_F(Profile, SavesKeepTheLastGoodProfileAndABrokenOneIsOfferedFromIt) {
    const std::string path = profilePath("mira"), backup = path + PROFILE_BACKUP_SUFFIX;
    makePlayer("mira");
    ASSERT_TRUE(saveCurrentProfile());
    EXPECT_FALSE(std::filesystem::exists(backup));  // nothing to keep yet
    const std::string first = Workdir::read(path);
    gPlayer.mMoney = 11111;
    ASSERT_TRUE(saveCurrentProfile());
    EXPECT_EQ(Workdir::read(backup), first);
    const std::string second = Workdir::read(path);

    // A spoiled profile is not kept over the good backup.
    struct Case {
        const char* what;
        std::string text;
    } cases[] = {
        {"cut short", second.substr(0, second.size() / 2)},
        {"money raised by hand",
         [&] {
             std::vector<std::string> ls = lines(second);
             ls[10] = "999999";
             return joined(ls);
         }()},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Workdir::write(path, c.text);
        listProfiles(profileIsValid);
        ASSERT_EQ(gProfileList.count, 2);
        EXPECT_STREQ(gProfileList.entries[0].path, backup.c_str());
        EXPECT_STREQ(gProfileList.entries[0].label, "* mira - (Harbour Lights-level-tower)");
        EXPECT_STREQ(gProfileList.entries[0].note,
                     "* Profil mira rusak; yang ditawarkan adalah simpanan terakhirnya.");
        gPlayer.resetAll();
        ASSERT_EQ(gPlayer.validateSaveGame(backup.c_str()), 1);
        ASSERT_TRUE(gPlayer.loadGame(backup.c_str()));
        EXPECT_STREQ(gPlayer.Nickname, "mira");
        EXPECT_EQ(gPlayer.mMoney, 98765);
        // Saving from the backup writes the profile anew and keeps the backup as it was.
        ASSERT_TRUE(saveCurrentProfile());
        EXPECT_EQ(Workdir::read(path), first);
        EXPECT_EQ(Workdir::read(backup), first);
    }
    // A good profile is listed as itself, without a note.
    listProfiles(profileIsValid);
    EXPECT_STREQ(gProfileList.entries[0].path, path.c_str());
    EXPECT_STREQ(gProfileList.entries[0].note, "");
    // With both spoiled, nothing is offered.
    Workdir::write(path, "");
    Workdir::write(backup, "");
    listProfiles(profileIsValid);
    EXPECT_EQ(gProfileList.count, 1);
}

TEST(ProfileLeftovers, StartUpRemovesUnfinishedSavesAndNothingElse) {
    Workdir wd;
    wd.openLog();
    // Every file the game saves: profiles, their backups and the options.
    struct Entry {
        const char* path;
        bool removed;
    } entries[] = {
        {"zem-savegames/ana.profile.tmp4242", true},     // a save killed before its rename
        {"zem-savegames/ana.profile.tmp7", true},        // another process id
        {"zem-savegames/bo-b.profile.tmp123456", true},  //
        {"zem-savegames/ana.profile.bak.tmp31", true},   // a backup killed half-way
        {"zem-data/engine.ini.tmp4242", true},           // the options killed half-way
        {"zem-savegames/ana.profile", false},            // the profile itself
        {"zem-savegames/ana.profile.tmp", false},        // no process id: not ours
        {"zem-savegames/ana.profile.tmp12x", false},     //
        {"zem-savegames/ana.profile.bak", false},        // the backup itself
        {"zem-savegames/notes.tmp99", false},            // not a profile
        {"zem-savegames/ana.profile.tmp55.txt", false},  //
        {"zem-data/engine.ini", false},                  // the options themselves
        {"zem-data/engine.ini.bad", false},              // the player's file kept aside
        {"zem-data/command.alias.tmp12", false},         // never written by the game
    };
    for (const Entry& e : entries) Workdir::write(e.path, "x\n");
    std::filesystem::create_directories("zem-savegames/dir.profile.tmp88");  // not a file

    EXPECT_EQ(removeSaveLeftovers(), 5);
    for (const Entry& e : entries) EXPECT_EQ(std::filesystem::exists(e.path), !e.removed) << e.path;
    EXPECT_TRUE(std::filesystem::is_directory("zem-savegames/dir.profile.tmp88"));
    EXPECT_NE(wd.log().find("removed 5 unfinished save(s)"), std::string::npos) << wd.log();
    EXPECT_EQ(removeSaveLeftovers(), 0);  // nothing left: quiet
}

TEST(ProfileLeftovers, NoSaveFolderIsNoError) {
    Workdir wd;
    EXPECT_EQ(removeSaveLeftovers(), 0);
}

}  // namespace
