// Language editions: which file a content path reads in each language, and that an edition never
// changes what the game counts (file sizes) or lets a story reach outside its folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "config/confine.h"
#include "config/language.h"
#include "config/paths.h"
#include "config/story.h"
#include "config/textfile.h"
#include "platform/headless/headless.h"
#include "render/image.h"
#include "support/fresh_world.h"
#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;
using ng::Language;
using testsupport::Workdir;

const std::string D = "story-harbor/level-docks/";
const std::string E = "story-harbor/en/level-docks/";

struct Edition : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    Workdir wd{"world"};
    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
        ASSERT_TRUE(setGameMod("harbor.mod"));
        Workdir::write(E + "data_messages/msg-welcome", "Welcome aboard.\n");
        Workdir::write(E + "ledger/files/ledger.db", "a much longer English ledger than before\n");
        Workdir::write("zem-content/console-help.txt", "bantuan\n");
        Workdir::write("zem-content/en/console-help.txt", "help\n");
    }
    void TearDown() override {
        ng::setGameLanguage(Language::Indonesian);
        useOneFolder();
    }
    static std::string text(const std::string& path) {
        std::string out;
        readShownText(path.c_str(), "test", out);
        return out;
    }
};

TEST_F(Edition, EachPathReadsItsEditionOnlyInThatLanguageAndOnlyWhenThereIsOne) {
    struct Case {
        Language language;
        std::string path, reads;
    } cases[] = {
        {Language::English, D + "data_messages/msg-welcome", E + "data_messages/msg-welcome"},
        {Language::English, D + "data_messages/msg-gate", D + "data_messages/msg-gate"},
        {Language::English, "zem-content/console-help.txt", "zem-content/en/console-help.txt"},
        {Language::English, "harbor.mod", "harbor.mod"},  // outside every edition folder
        {Language::English, D + "ledger/files", D + "ledger/files"},  // folders never move
        {Language::English, E + "data_messages/msg-welcome", E + "data_messages/msg-welcome"},
        {Language::Indonesian, D + "data_messages/msg-welcome", D + "data_messages/msg-welcome"},
        {Language::Indonesian, "zem-content/console-help.txt", "zem-content/console-help.txt"},
    };
    for (const Case& c : cases) {
        ng::setGameLanguage(c.language);
        EXPECT_EQ(pathAsRead(c.path), c.reads) << c.path;
        EXPECT_EQ(resolveContentPath(c.path), c.reads) << c.path;
    }
    ng::setGameLanguage(Language::English);
    EXPECT_EQ(text(D + "data_messages/msg-welcome"), "Welcome aboard.\n");
    EXPECT_EQ(text("zem-content/console-help.txt"), "help\n");
    ng::setGameLanguage(Language::Indonesian);
    EXPECT_EQ(text("zem-content/console-help.txt"), "bantuan\n");
}

TEST_F(Edition, AHostsFilesAreListedAndSizedFromTheOriginal) {
    const std::string ledger = D + "ledger/files/ledger.db";
    const long long original = regularFileSize(ledger.c_str());
    Workdir::write(E + "ledger/files/only-in-english.txt", "x\n");
    ng::setGameLanguage(Language::English);
    EXPECT_EQ(regularFileSize(ledger.c_str()), original);
    ASSERT_EQ(listDirectory((D + "ledger/files").c_str()).size(), 1u);
    EXPECT_EQ(listDirectory((D + "ledger/files").c_str())[0].name, "ledger.db");
}

TEST_F(Edition, EditionsFollowTheCurrentStoryNotAnother) {
    // Another story's folder is no edition folder while harbor is played.
    Workdir::write("other/level-01/intro", "asli\n");
    Workdir::write("other/en/level-01/intro", "edition\n");
    ng::setGameLanguage(Language::English);
    EXPECT_EQ(text("other/level-01/intro"), "asli\n");
    StoryFolderScope reading("other");
    EXPECT_EQ(text("other/level-01/intro"), "edition\n");
}

TEST_F(Edition, AnEditionThatLeadsOutOfTheStoryIsRefusedNotRead) {
    Workdir::write("secret.txt", "RAHASIA\n");
    fs::remove(E + "data_messages/msg-welcome");
    fs::create_symlink(fs::absolute("secret.txt"), E + "data_messages/msg-welcome");
    ng::setGameLanguage(Language::English);
    EXPECT_EQ(text(D + "data_messages/msg-welcome"), "");
    fs::remove_all("story-harbor/en");
    fs::create_symlink(fs::absolute("."), "story-harbor/en");
    Workdir::write(D + "data_messages/msg-welcome", "asli\n");
    // en/ now leads out of the story: nothing under it is read, so not the secret either.
    Workdir::write("level-docks/data_messages/msg-welcome", "RAHASIA\n");
    EXPECT_EQ(text(D + "data_messages/msg-welcome"), "");
}

TEST_F(Edition, ThePlayersFolderHoldsEditionsToo) {
    // Two folders: the data folder is the fixture, the player's folder is empty but for an
    // edition of one mail.
    const fs::path data = wd.path();
    Workdir::write("zem-graphics/qofont-1.bmp", "font");
    const fs::path player = wd.path() / "player";
    Workdir::write((player / E / "data_messages/msg-gate").string(), "Gate mail.\n");
    std::string error;
    bool created = false;
    ASSERT_TRUE(setUpFolders({data.string(), player.string()}, error, created)) << error;
    ASSERT_TRUE(setGameMod("harbor.mod"));
    ng::setGameLanguage(Language::English);
    EXPECT_EQ(text(D + "data_messages/msg-gate"), "Gate mail.\n");
    EXPECT_EQ(text(D + "data_messages/msg-welcome"), "Welcome aboard.\n");
}

TEST_F(Edition, OriginalsOfEditions) {
    EXPECT_EQ(originalOfEdition(E + "ledger/files/ledger.db", Language::English),
              D + "ledger/files/ledger.db");
    EXPECT_EQ(originalOfEdition(D + "ledger/files/ledger.db", Language::English), "");
    EXPECT_EQ(originalOfEdition("zem-content/en/console-help.txt", Language::English),
              "zem-content/console-help.txt");
    EXPECT_EQ(editionPath("zem-soundfx/voice-secure.wav", Language::English), "");
    EXPECT_EQ(editionPath(D + "hostlist", Language::Indonesian), D + "hostlist");
}

// The first bytes of a PNG of the given size: all the headless backend reads of a picture, so the
// size a load reports tells which file was read.
std::string pngOfSize(int w, int h) {
    std::string png("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16);
    for (int v : {w, h})
        for (int shift = 24; shift >= 0; shift -= 8) png += char((v >> shift) & 0xff);
    return png + std::string(16, '\0');
}

int loadedWidth(const std::string& path) {
    zemImage picture;
    picture.LoadFromFile(path.c_str(), 10, 10, 0);
    return picture.texture ? picture.texWidth : 0;
}

// Window titles are painted into a skin's pictures: an English player gets the skin's en/ copy,
// an Indonesian one the original, and a skin without an en/ copy (most skins players make) shows
// its only picture in both languages.
TEST_F(Edition, SkinAndMenuPicturesComeFromTheirEnglishCopyWhenThereIsOne) {
    for (const char* skin : {"glass", "plain"}) {
        Workdir::write(std::string("zem-skins/") + skin + "/colors.txt", "0 0 0\n");
        Workdir::write(std::string("zem-skins/") + skin + "/window-console.png", pngOfSize(710, 1));
    }
    Workdir::write("zem-skins/glass/en/window-console.png", pngOfSize(711, 1));
    Workdir::write("zem-skins/glass/tooltip.png", pngOfSize(260, 1));
    Workdir::write("zem-graphics/mainmenu-return.png", pngOfSize(80, 1));
    Workdir::write("zem-graphics/en/mainmenu-return.png", pngOfSize(81, 1));
    struct Case {
        Language language;
        const char* path;
        int width;  // of the file read
    } cases[] = {
        {Language::English, "zem-skins/glass/window-console.png", 711},
        {Language::Indonesian, "zem-skins/glass/window-console.png", 710},
        {Language::English, "zem-skins/glass/tooltip.png", 260},         // no words, no copy
        {Language::English, "zem-skins/plain/window-console.png", 710},  // a skin without en/
        {Language::English, "zem-skins\\glass\\window-console.png", 711},
        {Language::English, "zem-graphics\\mainmenu-return.png", 81},
        {Language::Indonesian, "zem-graphics\\mainmenu-return.png", 80},
    };
    for (const Case& c : cases) {
        ng::setGameLanguage(c.language);
        EXPECT_EQ(loadedWidth(c.path), c.width) << c.path << " in " << ng::languageCode(c.language);
    }
    // A path that only names the skins' folder belongs to no one skin, so it has no edition.
    EXPECT_EQ(editionPath("zem-skins/../zem-skins/glass/window-console.png", Language::English),
              "");
    EXPECT_EQ(editionPath("zem-skins/window-console.png", Language::English), "");
}

// The en/ copy is held to the rules of the skin's own files: a link out of the skin is refused,
// not followed to the original or to what it points at.
TEST_F(Edition, ASkinsEnglishCopyThatLeadsOutOfTheSkinIsRefused) {
    Workdir::write("zem-skins/glass/colors.txt", "0 0 0\n");
    Workdir::write("zem-skins/glass/window-console.png", pngOfSize(710, 1));
    Workdir::write("elsewhere/window-console.png", pngOfSize(999, 1));
    fs::create_directories("zem-skins/glass/en");
    fs::create_symlink(fs::absolute("elsewhere/window-console.png"),
                       "zem-skins/glass/en/window-console.png");
    ng::setGameLanguage(Language::English);
    EXPECT_EQ(loadedWidth("zem-skins/glass/window-console.png"), 0);
    fs::remove_all("zem-skins/glass/en");
    fs::create_symlink(fs::absolute("elsewhere"), "zem-skins/glass/en");
    EXPECT_EQ(loadedWidth("zem-skins/glass/window-console.png"), 0);
    ng::setGameLanguage(Language::Indonesian);
    EXPECT_EQ(loadedWidth("zem-skins/glass/window-console.png"), 710);
}

}  // namespace
