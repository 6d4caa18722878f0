/*
 * Tests scaffoldStory and copyFinalePicture, each inside its own Workdir so that relative paths
 * stay in a scratch folder. A refused name must leave the folder empty, and an existing .mod file
 * must block every write. The finale picture must be the game's untitled one, chosen by language.
 */
#include "modtool/scaffold.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Workdir;

TEST(Scaffold, NamesThatCouldLeaveTheGameFolderAreRefused) {
    Workdir dir;
    // Each of these names climbs out of the folder, holds a separator or a blank, is a single
    // character, or is empty or a lone dot, and every refusal carries the same error prefix.
    for (const char* name : {"../luar", "a/b", "x", "dua kata", ".", ""}) {
        std::string error;
        EXPECT_FALSE(scaffoldStory(name, error)) << name;
        EXPECT_NE(error.find("a story name is"), std::string::npos) << name;
    }
    EXPECT_TRUE(fs::is_empty(dir.path()));
}

TEST(Scaffold, WritesAStoryAndNeverOverwritesOne) {
    Workdir dir;
    std::string error;
    ASSERT_TRUE(scaffoldStory("kisahku", error)) << error;
    // The first 28 characters are the story name and then its folder, each on its own line.
    EXPECT_EQ(Workdir::read("kisahku.mod").substr(0, 28), "kisahku\nzem-stories/kisahku\n");
    for (const char* f :
         {"level-list", "level-01/hostlist", "level-01/targetmap.bmp", "level-01/introimage.bmp",
          "level-01/gerbang/services", "level-01/data_messages/pesan-02"})
        EXPECT_TRUE(fs::is_regular_file(fs::path("zem-stories/kisahku") / f)) << f;
    EXPECT_TRUE(fs::is_regular_file("kisahku-walkthrough.ngs"));

    // The author's .mod stays while the story folder is gone, so the refusal rests on the .mod
    // alone and must happen before anything is written.
    Workdir::write("kisahku.mod", "punya penulis\n");
    fs::remove_all("zem-stories/kisahku");
    EXPECT_FALSE(scaffoldStory("kisahku", error));
    EXPECT_EQ(error, "kisahku.mod already exists; nothing was written");
    EXPECT_EQ(Workdir::read("kisahku.mod"), "punya penulis\n");
    EXPECT_FALSE(fs::exists("zem-stories/kisahku"));
}

// A new story's finale is the game's untitled picture in the story's language, never a shipped
// story's own, which would name that story and its level count.
TEST(Scaffold, TheFinalePictureIsTheUntitledOneInTheStorysLanguage) {
    Workdir dir;
    Workdir::write("zem-stories/latihan/mod-completed.png", "Latihan, 2 level");
    Workdir::write("zem-content/mod-completed.png", "tanpa judul");
    struct Case {
        ng::Language language;
        bool withEnglish;
        const char* copied;
    } cases[] = {
        {ng::Language::Indonesian, true, "tanpa judul"},
        {ng::Language::English, true, "untitled"},
        {ng::Language::English, false, "tanpa judul"},  // a game folder without the edition
    };
    for (const Case& c : cases) {
        // The English copy is cleared on every pass, so a case without the edition sees only the
        // untitled picture in zem-content.
        fs::remove_all("zem-content/en");
        if (c.withEnglish) Workdir::write("zem-content/en/mod-completed.png", "untitled");
        ASSERT_TRUE(copyFinalePicture("finale.png", c.language));
        EXPECT_EQ(Workdir::read("finale.png"), c.copied) << ng::languageCode(c.language);
    }
    std::string error;
    // The last case removed zem-content/en, so the scaffold's finale must be the untitled picture
    // and not the shipped story's.
    ASSERT_TRUE(scaffoldStory("kisahku", error)) << error;
    EXPECT_EQ(Workdir::read("zem-stories/kisahku/mod-completed.png"), "tanpa judul");
}

}  // namespace
