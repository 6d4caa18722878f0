// A story cannot reach outside its folder: every kind of file the game opens for a story, reached
// through a symbolic link, a ".." or an absolute name, reads as missing, and the log names the
// path and the reason.
#include "config/confine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "config/options.h"
#include "config/story.h"
#include "config/textfile.h"
#include "console/window.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "player/profile.h"
#include "render/image.h"
#include "support/fresh_world.h"
#include "support/workdir.h"
#include "world/level.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Workdir;

const std::string kStory = "story-harbor/";
const std::string kLevel = kStory + "level-docks/";
const char* const kSecret = "TOP-SECRET";

struct Confine : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    Workdir wd{"world"};
    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
        wd.openLog();
        // What no story may show: a text, a host's info, a picture and a whole level, all beside
        // the story folder (so inside the game folder: a link out of the story is refused even
        // when it stays on the game's own ground).
        Workdir::write("outside/secret.txt", std::string(kSecret) + "\n" + kSecret + "\n");
        Workdir::write("outside/info", "7 7 7 7\n");
        fs::copy(kLevel, "outside/level", fs::copy_options::recursive);
        Workdir::write("outside/level/levelinfo", "777 777\n");
        Workdir::write("outside/colors.txt", "1 2 3\n1 2 3\n1 2 3\n1 2 3\n1 2 3\n1 2 3\n1 2 3\n");
        fs::copy("zem-skins/terminal/colors.txt", "outside/good-colors.txt");
        ASSERT_TRUE(setGameMod("harbor.mod"));
    }
    // A link at `at` (relative to the game folder) to `target` (relative to the game folder).
    static void link(const std::string& at, const std::string& target) {
        fs::remove_all(at);
        fs::create_directories(fs::path(at).parent_path());
        fs::create_symlink(fs::absolute(target), at);
    }
    static std::string shown(const std::string& path) {
        zemGameWindow w;
        w.displayFile(path.c_str(), 1);
        std::string all;
        for (int r = 0; r <= w.cursorRow; ++r) all += std::string(w.row(r)) + "\n";
        return all;
    }
    static void loadLevel(int index = 0) {
        gModLevelCurent = index;
        gLevel.loadFromFile();
    }
};

TEST_F(Confine, EveryKindOfStoryFileStaysInItsFolder) {
    struct Case {
        const char* kind;
        std::function<void()> plant;
        // What the game took from the planted file: must not be the outside content.
        std::function<std::string()> read;
        const char* refused;  // the path the log must name as refused
        const char* reason;
    } cases[] = {
        {"host file (cat)", [] { link(kLevel + "gate-01/files/leak", "outside/secret.txt"); },
         [] {
             loadLevel();
             const qoHost& h = gLevel.mHosts[static_cast<size_t>(gLevel.findHost("gate-01"))];
             const int i = h.findFile("leak");
             return i < 0 ? std::string("no file") : shown(h.mFiles[static_cast<size_t>(i)].path());
         },
         "story-harbor/level-docks/gate-01/files/leak", "leads outside story-harbor"},
        {"greeting (motd)", [] { link(kLevel + "gate-01/motd/22", "outside/secret.txt"); },
         [] { return shown(kLevel + "gate-01/motd/22"); }, "gate-01/motd/22",
         "leads outside story-harbor"},
        {"mail", [] { link(kLevel + "data_messages/msg-gate", "outside/secret.txt"); },
         [] {
             loadLevel();
             gLevel.mInbox.push_back(gLevel.mMessages[1]);
             zemGameWindow w;
             gLevel.DisplayMessage(w, 0);
             return std::string(w.row(0)) + w.row(2);
         },
         "data_messages/msg-gate", "leads outside story-harbor"},
        {"mail named with '..'",
         [] {
             Workdir::write(kLevel + "data_messages/list_messages",
                            "1\n1 0 0 none none ../../../outside/secret.txt\n");
         },
         [] {
             loadLevel();
             gLevel.mInbox.push_back(gLevel.mMessages[0]);
             zemGameWindow w;
             gLevel.DisplayMessage(w, 0);
             return std::string(w.row(0)) + w.row(2);
         },
         "data_messages/../../../outside/secret.txt", "climbs out with '..'"},
        {"intro text", [] { link(kLevel + "levelintro-text-1", "outside/secret.txt"); },
         [] { return shown(levelPath("levelintro-text-1")); }, "levelintro-text-1",
         "leads outside story-harbor"},
        {"host info", [] { link(kLevel + "gate-01/info", "outside/info"); },
         [] {
             loadLevel();
             return std::to_string(
                 gLevel.mHosts[static_cast<size_t>(gLevel.findHost("gate-01"))].mMoney);
         },
         "gate-01/info", "leads outside story-harbor"},
        {"host folder", [] { link(kLevel + "kiosk", "outside"); },
         [] {
             loadLevel();
             return std::to_string(
                 gLevel.mHosts[static_cast<size_t>(gLevel.findHost("kiosk"))].mMoney);
         },
         "kiosk/info", "leads outside story-harbor"},
        {"host named with '..'",
         [] { Workdir::write(kLevel + "hostlist", "1\n../../outside 1\n"); },
         [] {
             loadLevel();
             return gLevel.mHosts.empty() ? std::string() : std::to_string(gLevel.mHosts[0].mMoney);
         },
         "level-docks/../../outside/info", "climbs out with '..'"},
        {"picture", [] { link(kLevel + "targetmap.bmp", "outside/secret.txt"); },
         [] {
             zemImage picture;
             picture.LoadFromFile(levelPath("targetmap.bmp").c_str(), 690, 320, 0);
             return std::string(picture.texture ? kSecret : "");
         },
         "targetmap.bmp", "leads outside story-harbor"},
        {"level folder", [] { link(kStory + "level-docks", "outside/level"); },
         [] {
             loadLevel();
             return std::to_string(gLevel.mLocalX - 10);
         },
         "level-docks/levelinfo", "leads outside story-harbor"},
        {"level named with '..'",
         [] {
             Workdir::write(kStory + "level-list", "1\n../outside/level\n");
             setGameMod("harbor.mod");
         },
         [] {
             loadLevel();
             return std::to_string(gLevel.mLocalX - 10);
         },
         "story-harbor/../outside/level/", "climbs out with '..'"},
        {"level named by an absolute path",
         [] {
             Workdir::write(kStory + "level-list",
                            "1\n" + fs::absolute("outside/level").string() + "\n");
             setGameMod("harbor.mod");
         },
         [] {
             loadLevel();
             return std::to_string(gLevel.mLocalX - 10);
         },
         "/outside/level/", "is an absolute path"},
        {"level list", [] { link(kStory + "level-list", "outside/secret.txt"); },
         [] {
             setGameMod("harbor.mod");
             return std::string(gStory.levelCount > 0 ? gStory.levelNames[0] : "");
         },
         "story-harbor/level-list", "leads outside story-harbor"},
        {"skin colours", [] { link("zem-skins/amber/colors.txt", "outside/colors.txt"); },
         [] {
             copyText(gOptions.skin, sizeof gOptions.skin, "amber");
             colorHostHacked = SkinColor();
             return std::string(loadSkinColors() ? kSecret : "");
         },
         "zem-skins/amber/colors.txt", "leads outside zem-skins/amber"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove_all("story-harbor");
        fs::copy(fs::path(NG_TEST_FIXTURES) / "world/story-harbor", "story-harbor",
                 fs::copy_options::recursive);
        ASSERT_TRUE(setGameMod("harbor.mod"));
        wd.openLog();
        c.plant();
        const std::string got = c.read();
        EXPECT_EQ(got.find(kSecret), std::string::npos) << got;
        EXPECT_EQ(got.find('7'), std::string::npos) << got;
        const std::string log = wd.log();
        const size_t at = log.find("[ERROR]content folder - refused ");
        ASSERT_NE(at, std::string::npos) << log;
        const std::string line = log.substr(at, log.find('\n', at) - at);
        EXPECT_NE(line.find(c.refused), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
}

// A link that stays inside the story folder is the story's own business, and works.
TEST_F(Confine, LinksInsideTheStoryFolderAreFollowed) {
    Workdir::write(kStory + "shared/greeting", "Selamat datang\n");
    link(kLevel + "gate-01/motd/22", kStory + "shared/greeting");
    EXPECT_EQ(shown(kLevel + "gate-01/motd/22"), "Selamat datang\n\n");
    EXPECT_EQ(wd.log().find("refused"), std::string::npos);
}

// Where the story folder really is, is known afresh once the folder named is another: after a
// file was read through it, the folder moved away and a link put in its place leads to the moved
// folder, whose files are then the story's own (and a file linked out of it is still refused).
TEST_F(Confine, AStoryFolderReplacedByALinkIsFollowedWhereItNowLeads) {
    Workdir::write(kStory + "shared/greeting", "Selamat datang\n");
    EXPECT_EQ(shown(kStory + "shared/greeting"), "Selamat datang\n\n");
    fs::rename("story-harbor", "moved-harbor");
    fs::create_symlink(fs::absolute("moved-harbor"), "story-harbor");
    Workdir::write("moved-harbor/shared/greeting", "Selamat jalan\n");
    EXPECT_EQ(shown(kStory + "shared/greeting"), "Selamat jalan\n\n");
    EXPECT_EQ(wd.log().find("refused"), std::string::npos) << wd.log();
    link("moved-harbor/shared/secret", "outside/secret.txt");
    EXPECT_EQ(shown(kStory + "shared/secret").find(kSecret), std::string::npos);
    EXPECT_NE(wd.log().find("refused"), std::string::npos);
}

// A level is read with its story folder found once for all its files; where that folder was
// found before the level began is found again: a story folder that became a link since is read
// where the link leads, and a link out of the folder it leads to is still refused.
TEST_F(Confine, ALevelLoadFindsAStoryFolderThatBecameALinkWhereItNowLeads) {
    loadLevel();
    ASSERT_GE(gLevel.findHost("gate-01"), 0);
    fs::rename("story-harbor", "moved-harbor");
    fs::create_symlink(fs::absolute("moved-harbor"), "story-harbor");
    Workdir::write("moved-harbor/level-docks/gate-01/info", "123 45 6789 0\n");
    link("moved-harbor/level-docks/kiosk/info", "outside/info");
    wd.openLog();
    loadLevel();
    const int gate = gLevel.findHost("gate-01"), kiosk = gLevel.findHost("kiosk");
    ASSERT_GE(gate, 0) << wd.log();
    ASSERT_GE(kiosk, 0) << wd.log();
    EXPECT_EQ(gLevel.mHosts[static_cast<size_t>(gate)].mMoney, 6789);
    EXPECT_EQ(gLevel.mHosts[static_cast<size_t>(kiosk)].mMoney, 0);
    const std::string log = wd.log();
    EXPECT_NE(log.find("refused story-harbor/level-docks/kiosk/info"), std::string::npos) << log;
    EXPECT_EQ(log.find("refused story-harbor/level-docks/gate-01"), std::string::npos) << log;
}

// A level's files are looked up beneath its story folder as the level loads; however a link is
// spelled (relative or absolute, straight or through another link, out and back in), where it
// leads decides: inside the story it is read, outside it is refused and logged.
TEST_F(Confine, ALevelLoadHoldsEveryLinkToWhereItLeads) {
    const std::string gate = kLevel + "gate-01/";
    struct Case {
        const char* kind;
        std::string at;      // the link, relative to the game folder
        std::string target;  // what it holds, as written
        int money;  // gate-01's money after the load: 4321 the linked info, 0 none, 5000 its own
        const char* refused;  // the path the log names as refused; nullptr none
    } cases[] = {
        {"relative link out", gate + "info", "../../../outside/info", 0, "gate-01/info"},
        {"relative link inside", gate + "info", "../../shared/info", 4321, nullptr},
        {"absolute link inside", gate + "info", fs::absolute(kStory + "shared/info").string(), 4321,
         nullptr},
        {"relative link out and back in", gate + "info", "../../../story-harbor/shared/info", 4321,
         nullptr},
        {"link through a folder link out", gate + "info", "../../shared-out/info", 0,
         "gate-01/info"},
        {"files folder linked out", gate + "files", "../../../outside", 5000, "gate-01/files"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        fs::remove_all("story-harbor");
        fs::copy(fs::path(NG_TEST_FIXTURES) / "world/story-harbor", "story-harbor",
                 fs::copy_options::recursive);
        Workdir::write(kStory + "shared/info", "1 2 4321 0\n");
        fs::create_directory_symlink("../outside", kStory + "shared-out");
        fs::remove_all(c.at);
        fs::create_symlink(c.target, c.at);
        wd.openLog();
        loadLevel();
        const int i = gLevel.findHost("gate-01");
        ASSERT_GE(i, 0) << wd.log();
        const qoHost& h = gLevel.mHosts[static_cast<size_t>(i)];
        EXPECT_EQ(h.mMoney, c.money);
        // Nothing of the outside folder is listed as the host's file.
        EXPECT_LT(h.findFile("secret.txt"), 0);
        const std::string log = wd.log();
        const size_t at = log.find("refused ");
        if (!c.refused) {
            EXPECT_EQ(at, std::string::npos) << log;
            continue;
        }
        ASSERT_NE(at, std::string::npos) << log;
        const std::string line = log.substr(at, log.find('\n', at) - at);
        EXPECT_NE(line.find(std::string(c.refused) + ": it leads outside story-harbor"),
                  std::string::npos)
            << line;
    }
}

// The story file names the story folder: one named by ".." or an absolute path is no story.
TEST_F(Confine, AStoryFolderNamedOutOfTheGameFolderIsNoStory) {
    const std::string elsewhere = fs::absolute("story-harbor").string();
    struct Case {
        std::string folder;
        const char* reason;
    } cases[] = {
        {"../" + fs::current_path().filename().string() + "/story-harbor", "climbs out with '..'"},
        {elsewhere, "is an absolute path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.folder);
        wd.openLog();
        Workdir::write("far.mod", "Jauh\n" + c.folder + "\nCerita jauh\n");
        EXPECT_EQ(storyLevelCount("far.mod"), -1);
        const std::string log = wd.log();
        EXPECT_NE(log.find("the story folder " + c.folder + " " + c.reason), std::string::npos)
            << log;
    }
}

// A profile plays only a story the game lists: a plain "NAME.mod" in the game folder.
TEST_F(Confine, AProfileNamingAStoryElsewhereIsNotOffered) {
    gPlayer.resetProgress();
    copyText(gPlayer.Nickname, sizeof gPlayer.Nickname, "rina");
    ASSERT_TRUE(saveCurrentProfile());
    EXPECT_TRUE(profileIsValid("zem-savegames/rina.profile"));
    fs::create_directories("outside-story");
    fs::copy("harbor.mod", "outside-story/far.mod");
    fs::copy("story-harbor", "outside-story/story-harbor", fs::copy_options::recursive);
    for (const char* story : {"outside-story/far.mod", "../outside/far.mod", "/etc/passwd"}) {
        SCOPED_TRACE(story);
        std::string text = Workdir::read("zem-savegames/rina.profile");
        const size_t a = text.find('\n') + 1, b = text.find('\n', a);
        text.replace(a, b - a, story);
        Workdir::write("zem-savegames/rina.profile", text);
        EXPECT_FALSE(profileIsValid("zem-savegames/rina.profile"));
        EXPECT_FALSE(gPlayer.loadGame("zem-savegames/rina.profile"));
    }
}

}  // namespace
