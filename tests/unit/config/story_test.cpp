/*
 * Tests story selection, the story menu and contract stories. setGameMod reads a .mod file into
 * gStory: a title line, the story folder, a description, and then optional title-LANG and
 * description-LANG lines. It then reads that folder's level-list. modPath and levelPath build
 * paths inside the selected story, listMods fills gModList for the menu, and deleteGeneratedStory
 * removes contract stories. The fixture works in a scratch copy of the world fixture, so the
 * relative paths the tests write land in it. Tests that switch the game language set it back to
 * Indonesian, because the language is state shared with later tests.
 */
#include "config/story.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/diagnostics.h"
#include "config/language.h"
#include "config/textfile.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "player/profile.h"
#include "state/engine_state.h"
#include "support/fresh_world.h"
#include "support/workdir.h"

namespace {

using testsupport::Workdir;

struct Story : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    // The working folder starts as a copy of the world fixture, which holds harbor.mod and its
    // story-harbor folder with two levels.
    Workdir wd{"world"};
    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
    }
};

TEST_F(Story, SelectsTheStoryAndItsLevels) {
    ASSERT_TRUE(setGameMod("harbor.mod"));
    EXPECT_STREQ(gModPath, "harbor.mod");
    EXPECT_STREQ(gStory.title, "Harbour Lights");
    EXPECT_STREQ(gStory.directory, "story-harbor");
    // The last line has no line break and still keeps its last letter.
    EXPECT_STREQ(gStory.description, "A quiet port with loud secrets");
    ASSERT_EQ(gStory.levelCount, 2);
    EXPECT_STREQ(gStory.levelNames[0], "level-docks");
    EXPECT_STREQ(gStory.levelNames[1], "level-tower");
    // modPath puts the story folder in front of a name. levelPath adds the level that
    // gModLevelCurent indexes: with index 1 that is level-tower. An empty name yields the level
    // folder with a trailing slash.
    EXPECT_EQ(modPath("level-list"), "story-harbor/level-list");
    gModLevelCurent = 1;
    EXPECT_EQ(levelPath("hostlist"), "story-harbor/level-tower/hostlist");
    EXPECT_EQ(levelPath(""), "story-harbor/level-tower/");
}

// harbor.mod is selected first so the end of the test can check that a failed selection leaves the
// earlier one in place.
TEST_F(Story, MissingStoryTellsThePlayerAndAsksToQuit) {
    ASSERT_TRUE(setGameMod("harbor.mod"));
    wd.openLog();
    EXPECT_FALSE(setGameMod("gone.mod"));
    ASSERT_EQ(hp.dialogs.boxes.size(), 1u);
    EXPECT_EQ(hp.dialogs.boxes[0].text, "Game mod cannot be found. Application is exiting");
    EXPECT_EQ(hp.dialogs.boxes[0].title, "ERROR");
    EXPECT_EQ(quitRequested, 1);
    EXPECT_NE(wd.log().find("\nERROR: game mod cannot be found. Application is exiting"),
              std::string::npos);
    EXPECT_STREQ(gStory.title, "Harbour Lights");  // the story in use is not half replaced
}

// The first line announces a count. Reading stops at the end of the file, and a negative or
// missing count gives no level. An announced two billion with a single 300-letter line gives one
// level, whose name is not checked.
TEST_F(Story, LevelListsThatLieAboutTheirLength) {
    struct Case {
        std::string list;
        int count;
        const char* last;
    } cases[] = {
        {"3\na\nb\nc\n", 3, "c"},
        {"5\na\nb\n", 2, "b"},    // stops at the end of the file
        {"-4\na\n", 0, nullptr},  // a negative count is no level
        {"", 0, nullptr},         // empty file
        {"2000000000\n" + std::string(300, 'x'), 1, nullptr},
    };
    for (const Case& c : cases) {
        Workdir::write("story-harbor/level-list", c.list);
        ASSERT_TRUE(setGameMod("harbor.mod"));
        EXPECT_EQ(gStory.levelCount, c.count) << c.list;
        if (c.last) {
            EXPECT_STREQ(gStory.levelNames[c.count - 1], c.last);
        }
    }
    std::string many = "150";
    // All 150 names sit on one line, separated by blanks, so names are read as words rather than
    // lines.
    for (int i = 0; i < 150; ++i) many += " L" + std::to_string(i);
    Workdir::write("story-harbor/level-list", many);
    wd.openLog();
    ASSERT_TRUE(setGameMod("harbor.mod"));
    // The cap is 100 levels, as the log line states, so index 99 holds the last kept name, "L99".
    EXPECT_EQ(gStory.levelCount, STORY_MAX_LEVELS);
    EXPECT_STREQ(gStory.levelNames[99], "L99");
    EXPECT_NE(wd.log().find("150 levels announced, only 100 are used"), std::string::npos);
}

// Four stories at most, then the entry that makes a new contract, then the back entry: six rows.
TEST_F(Story, StoryMenuListsAtMostFourThenTheNewContractAndTheBackEntry) {
    // The fixture holds one story, so the menu has three rows: harbor, the new-contract entry, and
    // the back entry, whose path is empty.
    listMods();
    ASSERT_EQ(gModList.count, 3);
    EXPECT_STREQ(gModList.entries[0].path, "harbor.mod");
    EXPECT_STREQ(gModList.entries[0].label, "A quiet port with loud secrets");
    EXPECT_FALSE(gModList.entries[0].newContract);
    EXPECT_STREQ(gModList.entries[1].label, NEW_CONTRACT_LABEL);
    EXPECT_TRUE(gModList.entries[1].newContract);
    EXPECT_STREQ(gModList.entries[2].label, MENU_BACK_LABEL);
    EXPECT_STREQ(gModList.entries[2].path, "");
    EXPECT_EQ(storiesLeftOut(), 0);
    // Seven stories in all; the menu takes the first four by name (b, c, d, e), which leaves 7 - 4
    // = 3 out.
    for (const char* name : {"b", "c", "d", "e", "f", "g"})
        Workdir::write(std::string(name) + ".mod", std::string("T\ndir\nStory ") + name + "\n");
    listMods();
    ASSERT_EQ(gModList.count, 6);
    EXPECT_STREQ(gModList.entries[0].path, "b.mod");
    EXPECT_STREQ(gModList.entries[3].label, "Story e");
    EXPECT_STREQ(gModList.entries[4].label, NEW_CONTRACT_LABEL);
    EXPECT_STREQ(gModList.entries[5].label, MENU_BACK_LABEL);
    EXPECT_EQ(storiesLeftOut(), 3);  // f, g and harbor
}

// The kontrak- files sort after "zz.mod" even though they come earlier by name. Among them,
// kontrak-1 comes before kontrak-22. Six rows: four stories plus the two fixed entries.
TEST_F(Story, ContractsComeAfterTheOtherStories) {
    for (const char* name : {"kontrak-1", "kontrak-22", "zz"})
        Workdir::write(std::string(name) + ".mod", std::string("T\ndir\nStory ") + name + "\n");
    listMods();
    ASSERT_EQ(gModList.count, 6);
    const char* order[] = {"harbor.mod", "zz.mod", "kontrak-1.mod", "kontrak-22.mod"};
    for (int i = 0; i < 4; ++i) EXPECT_STREQ(gModList.entries[i].path, order[i]) << i;
}

TEST_F(Story, OnlyContractsAreDeletedAndOnlyTheirOwnFolder) {
    // Only "kontrak-7.mod" counts as generated. An empty number, a name with a blank, a path part
    // or another extension do not.
    for (const char* f : {"kontrak-7.mod", "kontrak-.mod", "kontrak-a b.mod", "harbor.mod"})
        EXPECT_EQ(isGeneratedStoryFile(f), std::string(f) == "kontrak-7.mod") << f;
    EXPECT_FALSE(isGeneratedStoryFile("kontrak-7.txt"));
    EXPECT_FALSE(isGeneratedStoryFile("kontrak-../x.mod"));
    // The story file names a folder elsewhere: that folder is not the contract's and stays.
    Workdir::write("kontrak-7.mod", "T\nstory-harbor\nA contract\n");
    // The contract's own folder exists with a file inside, so its removal is visible. Its .mod
    // file names story-harbor, which must survive.
    Workdir::write("zem-stories/kontrak-7/level-list", "0\n");
    EXPECT_FALSE(deleteGeneratedStory("harbor.mod"));
    EXPECT_TRUE(std::filesystem::exists("harbor.mod"));
    EXPECT_TRUE(deleteGeneratedStory("kontrak-7.mod"));
    EXPECT_FALSE(std::filesystem::exists("kontrak-7.mod"));
    EXPECT_FALSE(std::filesystem::exists("zem-stories/kontrak-7"));
    EXPECT_TRUE(std::filesystem::exists("story-harbor"));
    // The second deletion returns false because both the file and its folder are already gone.
    EXPECT_FALSE(deleteGeneratedStory("kontrak-7.mod"));  // nothing left to delete
}

TEST_F(Story, EmptyFolderGivesOnlyTheNewContractAndTheBackEntry) {
    Workdir empty;
    // With no .mod files only the two fixed menu entries remain, and the profile list still holds
    // one entry.
    listMods();
    ASSERT_EQ(gModList.count, 2);
    EXPECT_STREQ(gModList.entries[0].label, NEW_CONTRACT_LABEL);
    EXPECT_STREQ(gModList.entries[1].label, MENU_BACK_LABEL);
    listProfiles(profileIsValid);
    ASSERT_EQ(gProfileList.count, 1);
}

TEST_F(Story, StoryFileNamesWithBlanksAreNotOffered) {
    // A chosen story is written as one word into the options and the profile; "my story.mod"
    // would be read back as "my" and the next start would end with the missing-story error.
    for (const char* name : {"my story.mod", "tab\tstory.mod"})
        Workdir::write(name, "T\nstory-harbor\nA story\n");
    // Three rows means both names with a blank or a tab were skipped, leaving harbor and the two
    // fixed entries.
    listMods();
    ASSERT_EQ(gModList.count, 3);
    EXPECT_STREQ(gModList.entries[0].path, "harbor.mod");
    EXPECT_STREQ(gModList.entries[1].label, NEW_CONTRACT_LABEL);
}

// One story file carries every language's title and description: the story list shows each story
// once, in the player's language, and a file older games read keeps working for them.
TEST_F(Story, TheStoryListNamesEachStoryOnceInThePlayersLanguage) {
    // harbor.mod carries English lines; old.mod has only three lines and no final line break. Four
    // rows: two stories and the two fixed entries.
    Workdir::write("harbor.mod",
                   "Lampu Pelabuhan\nstory-harbor\nPelabuhan yang sepi\n"
                   "title-en Harbour Lights\ndescription-en A quiet port with loud secrets\n");
    Workdir::write("old.mod", "Kisah Lama\nstory-harbor\nHanya tiga baris");
    struct Case {
        ng::Language language;
        const char* harbor;
        const char* title;
    } cases[] = {
        {ng::Language::Indonesian, "Pelabuhan yang sepi", "Lampu Pelabuhan"},
        {ng::Language::English, "A quiet port with loud secrets", "Harbour Lights"},
    };
    for (const Case& c : cases) {
        ng::setGameLanguage(c.language);
        listMods();
        ASSERT_EQ(gModList.count, 4);
        EXPECT_STREQ(gModList.entries[0].label, c.harbor);
        EXPECT_STREQ(gModList.entries[1].label, "Hanya tiga baris");  // no English: as written
        ASSERT_TRUE(setGameMod("harbor.mod"));
        EXPECT_STREQ(gStory.title, c.title);
        EXPECT_STREQ(gStory.directory, "story-harbor");
        EXPECT_EQ(gStory.levelCount, 2);
    }
    // Restores the default language so later tests start in Indonesian.
    ng::setGameLanguage(ng::Language::Indonesian);
}

TEST_F(Story, UnknownLinesAfterTheThirdAreReportedAndIgnored) {
    struct Sink : DiagnosticSink {
        std::vector<std::string> seen;
        void report(const Diagnostic& d) override {
            // Each diagnostic is kept as "line: message" so the whole report can be compared at
            // once.
            seen.push_back(std::to_string(d.line) + ": " + d.message);
        }
    } sink;
    Workdir::write("harbor.mod",
                   "Lampu\nstory-harbor\nPelabuhan\n\ntitle-xx Lights\ntitle-en\nsubtitle Port\n"
                   "description-en Port\n");
    setDiagnosticSink(&sink);
    ng::setGameLanguage(ng::Language::English);
    // The result is kept in a variable so the language and sink are restored before ASSERT_TRUE
    // could leave the test early.
    const bool read = setGameMod("harbor.mod");
    ng::setGameLanguage(ng::Language::Indonesian);
    setDiagnosticSink(nullptr);
    ASSERT_TRUE(read);
    EXPECT_STREQ(gStory.title, "Lampu");
    EXPECT_STREQ(gStory.description, "Port");
    EXPECT_EQ(sink.seen,
              (std::vector<std::string>{
                  "5: 'title-xx' is no title-LANG or description-LANG line; it is ignored",
                  "6: 'title-en' gives no text",
                  "7: 'subtitle' is no title-LANG or description-LANG line; it is ignored"}));
}

TEST_F(Story, AProfileSavedInOneLanguageLoadsInTheOther) {
    Workdir::write("harbor.mod",
                   "Lampu Pelabuhan\nstory-harbor\nPelabuhan\ntitle-en Harbour Lights\n");
    std::filesystem::create_directories("zem-savegames");
    ng::setGameLanguage(ng::Language::English);
    ASSERT_TRUE(setGameMod("harbor.mod"));
    copyText(gPlayer.Nickname, sizeof gPlayer.Nickname, "mira");
    gModLevelCurent = 1;
    ASSERT_TRUE(saveCurrentProfile());
    ng::setGameLanguage(ng::Language::Indonesian);
    const std::string path = profilePath("mira");
    // 47 characters cover both lines: 36 for the first line with its break plus 11 for
    // "harbor.mod\n". The first line shows the English title, but the story is stored by file
    // name.
    EXPECT_EQ(Workdir::read(path).substr(0, 47),
              "mira - (Harbour Lights-level-tower)\nharbor.mod\n");
    // Clearing the story and level makes loadGame prove that it restores both from the file.
    gModPath[0] = '\0';
    gModLevelCurent = 0;
    ASSERT_EQ(gPlayer.validateSaveGame(path.c_str()), 1);
    ASSERT_TRUE(gPlayer.loadGame(path.c_str()));
    EXPECT_STREQ(gModPath, "harbor.mod");
    EXPECT_EQ(gModLevelCurent, 1);
    ASSERT_TRUE(setGameMod(gModPath));
    // Reselecting by file name in Indonesian gives the Indonesian title, so a profile does not
    // depend on the language it was saved in.
    EXPECT_STREQ(gStory.title, "Lampu Pelabuhan");
}

}  // namespace
