/*
 * Tests the folder setup that keeps the game's data apart from the player's own data and options.
 * setUpFolders takes FolderOptions, and afterwards dataFolder, playerDataFolder, playerOptionsFile
 * and resolveContentPath answer from the layout it chose; the story list, the skin list and
 * reading or writing options follow the same rule. The Paths fixture copies the world fixture into
 * a scratch data folder and points both XDG variables into the scratch folder. TearDown returns to
 * the one-folder layout and restores the environment. A test must call start before path queries
 * give the split layout.
 */
#include "config/paths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "config/options.h"
#include "config/story.h"
#include "config/textfile.h"
#include "platform/headless/headless.h"
#include "support/fresh_world.h"
#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Workdir;

// A scratch folder with a data folder ("data", holding the world fixture's story and skins) and
// room for the player's folders; the XDG variables point into it for the test's length.
struct Paths : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    Workdir wd;
    fs::path data, dataHome, configHome;
    // HOME is captured at construction so TearDown can restore it after a test points it
    // elsewhere; an unset HOME is kept as the empty string.
    std::string home = std::getenv("HOME") ? std::getenv("HOME") : "";
    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
        data = wd.path() / "data";
        fs::copy(fs::path(NG_TEST_FIXTURES) / "world", data, fs::copy_options::recursive);
        // Setup rejects a data folder without this font file, as the second failure case shows, so
        // the copy gets one; its bytes are never read here.
        Workdir::write((data / "zem-graphics/qofont-1.bmp").string(), "font");
        dataHome = wd.path() / "xdg-data";
        configHome = wd.path() / "xdg-config";
        // The overwrite flag 1 replaces any value the test runner's environment already had.
        setenv("XDG_DATA_HOME", dataHome.c_str(), 1);
        setenv("XDG_CONFIG_HOME", configHome.c_str(), 1);
    }
    void TearDown() override {
        // Path queries go back to working-directory answers, so the next test starts as
        // WithoutSetUpEverythingIsTheWorkingDirectory expects.
        useOneFolder();
        unsetenv("XDG_DATA_HOME");
        unsetenv("XDG_CONFIG_HOME");
        setenv("HOME", home.c_str(), 1);
    }
    bool start(FolderOptions o, std::string& error, bool& created) {
        // An empty data option means the scratch copy. The third failure case relies on this to
        // pair a good data folder with a bad user folder.
        if (o.data.empty()) o.data = data.string();
        return setUpFolders(o, error, created);
    }
};

TEST_F(Paths, WithoutSetUpEverythingIsTheWorkingDirectory) {
    EXPECT_EQ(dataFolder(), ".");
    EXPECT_EQ(playerDataFolder(), ".");
    EXPECT_EQ(playerOptionsFile(), "zem-data/engine.ini");
    EXPECT_EQ(resolveContentPath("harbor.mod"), "harbor.mod");
}

// Setup creates "nullgrid" under each XDG base, makes the player's data folder the working
// directory and creates zem-savegames in it; created reports whether anything was made.
TEST_F(Paths, TheXdgFoldersAreCreatedAndTheGameWorksInThePlayersDataFolder) {
    std::string error;
    bool created = false;
    ASSERT_TRUE(start({}, error, created)) << error;
    EXPECT_TRUE(created);
    EXPECT_EQ(playerDataFolder(), fs::canonical(dataHome / "nullgrid").string());
    EXPECT_EQ(playerOptionsFile(), (configHome / "nullgrid" / "engine.ini").string());
    EXPECT_EQ(fs::current_path(), fs::canonical(dataHome / "nullgrid"));
    EXPECT_TRUE(fs::is_directory(dataHome / "nullgrid" / "zem-savegames"));
    // Masking with perms::all drops the set-id and sticky bits, so only the rwx bits are compared:
    // owner-only access, 0700.
    EXPECT_EQ(fs::status(dataHome / "nullgrid").permissions() & fs::perms::all,
              fs::perms::owner_all);
    // A second start finds them.
    ASSERT_TRUE(start({}, error, created)) << error;
    EXPECT_FALSE(created);
}

// A relative XDG_DATA_HOME falls back to HOME/.local/share. HOME is moved into the scratch folder
// so nothing lands in the real home.
TEST_F(Paths, ARelativeXdgVariableIsIgnored) {
    setenv("XDG_DATA_HOME", "relative/data", 1);
    setenv("HOME", (wd.path() / "home").c_str(), 1);
    std::string error;
    bool created = false;
    ASSERT_TRUE(start({}, error, created)) << error;
    EXPECT_EQ(playerDataFolder(),
              fs::canonical(wd.path() / "home" / ".local/share/nullgrid").string());
}

// With no copy in the player's folder, the data folder's absolute path comes back. With a copy,
// the bare name comes back, which resolves because the player's folder is the working directory.
TEST_F(Paths, ContentIsFoundInThePlayersFolderFirstThenInTheDataFolder) {
    std::string error;
    bool created = false;
    ASSERT_TRUE(start({}, error, created)) << error;
    const fs::path mine = dataHome / "nullgrid";
    EXPECT_EQ(resolveContentPath("harbor.mod"), fs::canonical(data).string() + "/harbor.mod");
    Workdir::write((mine / "harbor.mod").string(), "Mine\nstory-harbor\nThe player's own\n");
    EXPECT_EQ(resolveContentPath("harbor.mod"), "harbor.mod");
    // Reading goes through the same rule: the story menu labels the player's copy.
    listMods();
    // The player's copy is listed once with its own description. The next entry is not harbor.mod
    // again, so the data folder's copy is hidden, not shown twice.
    EXPECT_STREQ(gModList.entries[0].path, "harbor.mod");
    EXPECT_STREQ(gModList.entries[0].label, "The player's own");
    EXPECT_STRNE(gModList.entries[1].path, "harbor.mod");
    // Absolute paths are what they say.
    EXPECT_EQ(resolveContentPath("/etc/hostname"), "/etc/hostname");
}

// "aaa-own.mod" sorts before "harbor.mod", so the player's own story shows up first.
TEST_F(Paths, StoriesAndSkinsOfBothFoldersAreListedThePlayersWinningOnAClash) {
    std::string error;
    bool created = false;
    ASSERT_TRUE(start({}, error, created)) << error;
    const fs::path mine = dataHome / "nullgrid";
    Workdir::write((mine / "aaa-own.mod").string(), "Own\nstory-harbor\nMy story\n");
    Workdir::write((mine / "zem-skins/mine/colors.txt").string(), "1 2 3\n");
    listMods();
    EXPECT_STREQ(gModList.entries[0].path, "aaa-own.mod");
    EXPECT_STREQ(gModList.entries[1].path, "harbor.mod");
    EXPECT_STRNE(gModList.entries[2].path, "harbor.mod");
    listSkins();
    bool found = false;
    for (int i = 0; i < gSkinList.count; ++i)
        found = found || std::string(gSkinList.names[i]) == "mine";
    EXPECT_TRUE(found);
    // At least two skins means the player's "mine" plus at least one from the data fixture.
    EXPECT_GE(gSkinList.count, 2);
}

// Options load from the data folder's engine.ini while the player has none. Writing goes to the
// player's config, which leaves the data folder's file byte for byte. The odd volume -1234 read
// back proves that the second load used the player's file.
TEST_F(Paths, OptionsAreWrittenToThePlayersConfigAndTheDataFolderKeepsItsDefaults) {
    std::string error;
    bool created = false;
    ASSERT_TRUE(start({}, error, created)) << error;
    const std::string defaults = Workdir::read((data / "zem-data/engine.ini").string());
    ASSERT_TRUE(loadGameOptions());
    EXPECT_STREQ(gOptions.mod, "harbor.mod");  // the data folder's defaults
    gOptions.volume = -1234;
    ASSERT_TRUE(writeGameOptions());
    EXPECT_EQ(Workdir::read((data / "zem-data/engine.ini").string()), defaults);
    gOptions.volume = 0;
    ASSERT_TRUE(loadGameOptions());
    EXPECT_EQ(gOptions.volume, -1234);
}

TEST_F(Paths, UserPutsBothPlayerFoldersInOnePlaceInTheCheckoutsLayout) {
    std::string error;
    bool created = false;
    FolderOptions o;
    o.user = (wd.path() / "mine").string();
    ASSERT_TRUE(start(o, error, created)) << error;
    EXPECT_EQ(playerOptionsFile(),
              fs::canonical(wd.path() / "mine").string() + "/zem-data/engine.ini");
    // The same folder for data and player is the old single folder: paths stay relative.
    o.user = data.string();
    // With user equal to data, the single-folder layout returns and paths are relative again.
    ASSERT_TRUE(start(o, error, created)) << error;
    EXPECT_EQ(playerOptionsFile(), "zem-data/engine.ini");
    EXPECT_EQ(resolveContentPath("harbor.mod"), "harbor.mod");
}

// Each case fails for its own reason: a missing data folder, a data folder without the font, and a
// user folder below a plain file. The error must hold the path and the reason, and the player's
// data folder must not appear.
TEST_F(Paths, FailuresNameThePathAndTheReasonAndWriteNothing) {
    struct Case {
        std::string data, user, mentions;
    };
    Workdir::write((wd.path() / "a-file").string(), "x");
    const Case cases[] = {
        {(wd.path() / "missing").string(), "", "missing: No such file or directory"},
        {(wd.path() / "xdg-config").string(), "", "tidak memuat zem-graphics/qofont-1.bmp"},
        {"", (wd.path() / "a-file" / "below").string(), "below: Not a directory"},
    };
    for (const Case& c : cases) {
        std::string error;
        bool created = false;
        // The config folder is made again each round because the second case uses it as a data
        // folder that exists but lacks the font.
        fs::create_directories(wd.path() / "xdg-config");
        FolderOptions o;
        o.data = c.data;
        o.user = c.user;
        EXPECT_FALSE(start(o, error, created)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_FALSE(fs::exists(dataHome)) << c.mentions;
    }
}

}  // namespace
