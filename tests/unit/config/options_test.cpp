#include "config/options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "config/language.h"
#include "config/story.h"
#include "config/textfile.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "support/fresh_world.h"
#include "support/workdir.h"

namespace {

using testsupport::Workdir;

struct Options : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    Workdir wd{"world"};
    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
    }
};

TEST_F(Options, ReadsEveryValueAndWritesThemBackUnchanged) {
    const std::string original = Workdir::read("zem-data/engine.ini");
    ASSERT_TRUE(loadGameOptions());
    EXPECT_STREQ(gOptions.skin, "terminal");
    EXPECT_EQ(gOptions.volume, 0);
    EXPECT_EQ(gOptions.fxvolume, -1000);
    EXPECT_STREQ(gOptions.mod, "harbor.mod");
    EXPECT_EQ(gOptions.autosubmit, 0);
    EXPECT_EQ(gOptions.dynamic_difficulty, 1);
    EXPECT_STREQ(gOptions.language, "en");
    // The colours of the skin come with the options.
    EXPECT_EQ(colorHostHacked.r, 10);
    EXPECT_EQ(colorHostHacked.g, 200);
    EXPECT_EQ(colorText.b, 180);
    std::filesystem::remove("zem-data/engine.ini");
    ASSERT_TRUE(writeGameOptions());
    EXPECT_EQ(Workdir::read("zem-data/engine.ini"), original);
}

// The window as the player left it (--windowed, Alt+Enter) is the seventh line and the next
// start's choice; an options file of six lines, from before, starts on the full-screen desktop.
TEST_F(Options, TheWindowChoiceIsRemembered) {
    const std::string six =
        "skin terminal\nvolume 0\nfxvolume 0\nmod harbor.mod\nautosubmit 0\ndynamic_difficulty 0\n";
    struct Case {
        std::string file;
        int read;
        bool shown;  // the window when the options are written
        const char* written;
    } cases[] = {
        {six, 0, false, "\nwindowed 0\nlanguage id\n"},
        {six, 0, true, "\nwindowed 1\nlanguage id\n"},
        {six + "windowed 1\n", 1, true, "\nwindowed 1\nlanguage id\n"},
        {six + "windowed 1\n", 1, false, "\nwindowed 0\nlanguage id\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + (c.shown ? " shown in a window" : " shown full screen"));
        gOptions = GameOptions();
        Workdir::write("zem-data/engine.ini", c.file);
        ASSERT_TRUE(loadGameOptions());
        EXPECT_EQ(gOptions.windowed, c.read);
        hp.gfx->windowedMode = c.shown;
        ASSERT_TRUE(writeGameOptions());
        const std::string written = Workdir::read("zem-data/engine.ini");
        EXPECT_EQ(written.substr(0, six.size()), six);
        EXPECT_EQ(written.substr(six.size() - 1), c.written);
    }
}

// The language the player chose is the eighth line. A file without it (an older game's, or the
// data folder's defaults on a first start) takes the locale's language in the game, and in a tool
// or test the language that run was given, so a script plays alike on every machine.
TEST_F(Options, TheLanguageComesFromTheFileElseFromTheLocale) {
    const std::string seven =
        "skin terminal\nvolume 0\nfxvolume 0\nmod harbor.mod\nautosubmit 0\ndynamic_difficulty "
        "0\nwindowed 0\n";
    std::vector<std::pair<std::string, std::string>> locale;
    for (const char* v : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        if (const char* value = std::getenv(v)) locale.emplace_back(v, value);
        unsetenv(v);
    }
    struct Case {
        std::string file;
        const char* locale;
        bool follows;        // the game, rather than a tool
        ng::Language given;  // the language of the run
        const char* read;
        ng::Language plays;  // once the options are applied
    } cases[] = {
        {seven, "en_US.UTF-8", true, ng::Language::Indonesian, "en", ng::Language::English},
        {seven, "C.UTF-8", true, ng::Language::English, "id", ng::Language::Indonesian},
        {seven, "en_US.UTF-8", false, ng::Language::Indonesian, "id", ng::Language::Indonesian},
        {seven, "C.UTF-8", false, ng::Language::English, "en", ng::Language::English},
        {seven + "language id\n", "en_US.UTF-8", true, ng::Language::English, "id",
         ng::Language::Indonesian},
        {seven + "language en\n", "C", true, ng::Language::Indonesian, "en", ng::Language::English},
        {seven + "language en\n", "C", false, ng::Language::Indonesian, "en",
         ng::Language::Indonesian},
        {seven + "language xx\n", "en_GB.UTF-8", true, ng::Language::Indonesian, "en",
         ng::Language::English},
        {"", "en_US.UTF-8", true, ng::Language::Indonesian, "en", ng::Language::English},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file + " LANG=" + c.locale + (c.follows ? " in the game" : " in a tool"));
        setenv("LANG", c.locale, 1);
        resetGameOptions();
        ng::followLanguageSetting(c.follows);
        ng::setGameLanguage(c.given);
        Workdir::write("zem-data/engine.ini", c.file);
        loadGameOptions();
        EXPECT_STREQ(gOptions.language, c.read);
        applyOptionsLanguage();
        EXPECT_EQ(ng::gameLanguage(), c.plays);
        ASSERT_TRUE(writeGameOptions());
        EXPECT_NE(
            Workdir::read("zem-data/engine.ini").find(std::string("\nlanguage ") + c.read + "\n"),
            std::string::npos);
    }
    ng::followLanguageSetting(false);
    ng::setGameLanguage(ng::Language::Indonesian);
    unsetenv("LANG");
    for (const auto& v : locale) setenv(v.first.c_str(), v.second.c_str(), 1);
}

TEST_F(Options, MissingFileKeepsTheDefaults) {
    wd.openLog();
    std::filesystem::remove("zem-data/engine.ini");
    EXPECT_FALSE(loadGameOptions());
    EXPECT_STREQ(gOptions.skin, "terminal");
    EXPECT_EQ(gOptions.volume, 1);
    EXPECT_STREQ(gOptions.mod, "");
    EXPECT_NE(wd.log().find("\n loadGameOptions() - Game options is missing"), std::string::npos);
}

TEST_F(Options, ShortOrAbsurdFileKeepsWhatItDoesNotReach) {
    Workdir::write("zem-data/engine.ini",
                   "skin " + std::string(5000, 's') + "\nvolume 99999999999\nfxvolume");
    ASSERT_TRUE(loadGameOptions());
    EXPECT_EQ(std::string(gOptions.skin), std::string(OPTIONS_TEXT_SIZE - 1, 's'));
    EXPECT_EQ(gOptions.volume, 2147483647);
    EXPECT_EQ(gOptions.fxvolume, 1);
    EXPECT_STREQ(gOptions.mod, "");
    EXPECT_EQ(gOptions.dynamic_difficulty, 0);
}

// A file the game cannot take as its own is kept aside for the player as engine.ini.bad, with a
// log line saying why; the game goes on with the defaults (or, for a file that ends early, with
// what it reached).
TEST_F(Options, AnEmptyOrGarbledFileIsKeptAsideAndTheDefaultsHold) {
    struct Case {
        const char* text;
        bool loaded;
        int volume;
        const char* why;
    } cases[] = {
        {"", false, 1, "zem-data/engine.ini is empty: starting with the defaults"},
        {"\n  \n", false, 1, "zem-data/engine.ini is empty: starting with the defaults"},
        {"\x7f\x01ELF binary junk\n", false, 1,
         "zem-data/engine.ini is not an options file: starting with the defaults"},
        {"skin terminal\nvolume keras\nfxvolume 0\nmod harbor.mod\n", false, 1,
         "zem-data/engine.ini holds a value that is no number: starting with the defaults"},
        {"skin terminal\nvolume -700\n", true, -700,
         "zem-data/engine.ini ends early: the settings it lacks keep their defaults"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        resetGameOptions();
        std::filesystem::remove("zem-data/engine.ini.bad");
        wd.openLog();
        Workdir::write("zem-data/engine.ini", c.text);
        EXPECT_EQ(loadGameOptions(), c.loaded);
        EXPECT_EQ(gOptions.volume, c.volume);
        EXPECT_STREQ(gOptions.skin, "terminal");
        EXPECT_STREQ(gOptions.mod, "");
        EXPECT_FALSE(std::filesystem::exists("zem-data/engine.ini"));
        EXPECT_EQ(Workdir::read("zem-data/engine.ini.bad"), c.text);
        EXPECT_NE(wd.log().find(std::string("[WARNING]loadGameOptions() - ") + c.why +
                                "; the file is kept as zem-data/engine.ini.bad"),
                  std::string::npos)
            << wd.log();
    }
}

// Options that name no story the game can play start with the first story it lists.
TEST_F(Options, AStoryThatIsGoneGivesWayToTheFirstListedStory) {
    Workdir::write("aaa-rusak.mod", "Rusak\n../luar\nKeluar dari folder\n");
    for (const char* named :
         {"", "gone.mod", "../harbor.mod", "story-harbor/level-list", "aaa-rusak.mod"}) {
        SCOPED_TRACE(named);
        copyText(gOptions.mod, sizeof gOptions.mod, named);
        gOptions.volume = -300;
        settleStartStory();
        EXPECT_STREQ(gOptions.mod, "harbor.mod");
        EXPECT_EQ(gOptions.volume, -300);
    }
    copyText(gOptions.mod, sizeof gOptions.mod, "harbor.mod");
    wd.openLog();
    settleStartStory();  // a playable story stays, quietly
    EXPECT_STREQ(gOptions.mod, "harbor.mod");
    EXPECT_EQ(wd.log().find("settleStartStory"), std::string::npos);
}

TEST_F(Options, SkinWithoutColoursShowsTheBoxAndKeepsTheColours) {
    ASSERT_TRUE(loadSkinColors());
    const SkinColor before = colorMain;
    copyText(gOptions.skin, sizeof gOptions.skin, "half-made");
    EXPECT_FALSE(loadSkinColors());
    ASSERT_EQ(hp.dialogs.boxes.size(), 1u);
    EXPECT_EQ(hp.dialogs.boxes[0].title, "ERROR");
    EXPECT_EQ(hp.dialogs.boxes[0].text, "Game skin cannot be found.");
    EXPECT_EQ(colorMain.g, before.g);
}

TEST_F(Options, ShortColourFileKeepsTheLaterColours) {
    ASSERT_TRUE(loadSkinColors());  // terminal: seven colours
    copyText(gOptions.skin, sizeof gOptions.skin, "amber");
    Workdir::write("zem-skins/amber/colors.txt", "255 176 0\n200 150\n");
    ASSERT_TRUE(loadSkinColors());
    EXPECT_EQ(colorHostHacked.r, 255);
    EXPECT_EQ(colorHostHacked.g, 176);
    EXPECT_EQ(colorHost.r, 200);
    EXPECT_EQ(colorHost.g, 150);
    EXPECT_EQ(colorHost.b, 200);  // missing component kept from the terminal skin
    EXPECT_EQ(colorMain.g, 255);  // missing line kept too
}

TEST_F(Options, ColourComponentsOutsideAByteKeepTheirLowEightBits) {
    struct Case {
        const char* line;
        int r, g, b;
    } cases[] = {
        {"300 256 255", 44, 0, 255},
        {"-1 -256 -255", 255, 0, 1},
        {"511 1000 65536", 255, 232, 0},
        {"99999999999 -99999999999 7", 255, 0, 7},  // held at the 32-bit limits first
    };
    copyText(gOptions.skin, sizeof gOptions.skin, "wide");
    for (const Case& c : cases) {
        Workdir::write("zem-skins/wide/colors.txt", std::string(c.line) + "\n");
        ASSERT_TRUE(loadSkinColors());
        EXPECT_EQ(colorHostHacked.r, c.r) << c.line;
        EXPECT_EQ(colorHostHacked.g, c.g) << c.line;
        EXPECT_EQ(colorHostHacked.b, c.b) << c.line;
    }
}

TEST_F(Options, SkinPathJoinsSkinAndFile) {
    EXPECT_EQ(skinPath("mouse.png"), "zem-skins/terminal/mouse.png");
}

TEST_F(Options, ListsOnlyDirectoriesWithColoursSortedAtMostFive) {
    listSkins();
    ASSERT_EQ(gSkinList.count, 2);
    EXPECT_STREQ(gSkinList.names[0], "amber");
    EXPECT_STREQ(gSkinList.names[1], "terminal");
    for (const char* extra : {"cobalt", "dusk", "ember", "frost", "grove"})
        Workdir::write(std::string("zem-skins/") + extra + "/colors.txt", "1 2 3\n");
    wd.openLog();
    listSkins();
    ASSERT_EQ(gSkinList.count, 5);
    EXPECT_STREQ(gSkinList.names[0], "amber");
    EXPECT_STREQ(gSkinList.names[4], "frost");
    EXPECT_NE(wd.log().find("\n enumerating skin : [cobalt]"), std::string::npos);
}

TEST_F(Options, SkinNamesWithBlanksAreNotOffered) {
    // A chosen skin is written as one word; "night sky" would be read back as "night" and shift
    // the story name in the options file, so the next start could not find its story.
    for (const char* name : {"night sky", "tab\tskin", "line\nbreak"})
        Workdir::write(std::string("zem-skins/") + name + "/colors.txt", "1 2 3\n");
    listSkins();
    ASSERT_EQ(gSkinList.count, 2);
    EXPECT_STREQ(gSkinList.names[0], "amber");
    EXPECT_STREQ(gSkinList.names[1], "terminal");
}

}  // namespace
