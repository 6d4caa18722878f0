// The menu screens where a scenario cannot reach: files changed on disk while a menu is open, what
// the options screen reloads and when, the volume the music really plays at, and the edges of the
// list hover rule. Each test plays the real game on a scratch copy of data/.
#include "shell/menus.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "config/language.h"
#include "config/options.h"
#include "platform/headless/audio.h"
#include "platform/headless/gfx.h"
#include "platform/platform.h"
#include "player/player.h"
#include "runner/script_runner.h"

namespace fs = std::filesystem;

namespace {

// At 1280 x 1024 the menu column starts at x 365 and the lists at y 328 (entry i at 353 + 25 i).
struct MenuGame : ::testing::Test {
    fs::path old, dir;
    std::ostringstream out;
    ScriptRunner* runner = nullptr;

    void SetUp() override {
        old = fs::current_path();
        dir = fs::temp_directory_path() /
              ("ng-menus-" + std::to_string(getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
        fs::copy(fs::path(NG_SOURCE_DIR) / "data", dir, fs::copy_options::recursive);
        fs::current_path(dir);
    }
    void TearDown() override {
        if (runner) {
            runner->finish();
            delete runner;
        }
        fs::current_path(old);
        fs::remove_all(dir);
    }
    // Starts the game (first call) and plays script lines; false when an expectation failed.
    bool play(const std::string& script) {
        if (!runner) {
            runner = new ScriptRunner(out);
            // The first frame opens the main menu and throws away what was pressed before it.
            if (runner->load("frames 1\n") != RUN_OK || runner->start() != RUN_OK ||
                runner->play() != RUN_OK)
                return false;
        }
        return runner->load(script) == RUN_OK && runner->play() == RUN_OK;
    }
    std::string state(const std::string& key) {
        std::vector<std::string> lines;
        runner->read("state", lines);
        for (const std::string& l : lines)
            if (l.rfind(key + "=", 0) == 0) return l.substr(key.size() + 1);
        return "(none)";
    }
    std::string text(const char* what) {
        std::vector<std::string> lines;
        runner->read(what, lines);
        std::string s;
        for (const std::string& l : lines) s += l + "\n";
        return s;
    }
    static void write(const std::string& path, const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
};

TEST_F(MenuGame, ListHoverFollowsTheColumnAndTheRowsExactly) {
    struct Case {
        int x, y;
        const char* selection;  // the main menu's selection after the move ("-" = unchanged)
    } cases[] = {
        {366, 353, "0"}, {674, 377, "0"}, {400, 378, "1"},  {400, 477, "4"},
        {400, 502, "5"}, {400, 503, "6"}, {400, 352, "-1"}, {400, 300, "-2"},
        {365, 453, "-"}, {675, 453, "-"}, {400, 328, "-1"},
    };
    ASSERT_TRUE(play("move 400 390\n"));
    for (const Case& c : cases) {
        const std::string before = state("menuselection");
        ASSERT_TRUE(play("move " + std::to_string(c.x) + " " + std::to_string(c.y) + "\n"));
        const std::string want = std::string(c.selection) == "-" ? before : c.selection;
        EXPECT_EQ(state("menuselection"), want) << c.x << "," << c.y;
    }
    // An entry outside the six lights nothing new and Enter chooses nothing.
    ASSERT_TRUE(play("move 400 503\nkey enter\n"));
    EXPECT_EQ(state("mode"), "MODE_MAINMENU");
    EXPECT_EQ(state("menuhighlight"), "5");  // the last entry lit, the sixth
}

TEST_F(MenuGame, OptionsLoadASkinOnEntryAndOnClickOnlyAndKeepAWorkingOne) {
    ASSERT_TRUE(play("click 400 440\n"));  // "Pengaturan"
    ASSERT_EQ(state("mode"), "MODE_OPTIONS");
    ASSERT_EQ(state("skin"), "terminal");
    ASSERT_EQ(colorText.r, 170);

    // The colour file changes while the screen is open: frames alone do not read it again.
    write("zem-skins/terminal/colors.txt", "1 1 1\n2 2 2\n3 3 3\n4 4 4\n5 5 5\n6 6 6\n7 7 7\n");
    ASSERT_TRUE(play("frames 5\n"));
    EXPECT_EQ(colorText.r, 170);

    // The next skin has lost its colour file: the player is told, and terminal stays in use with
    // its colours and its preview.
    fs::remove("zem-skins/amber/colors.txt");
    ASSERT_TRUE(play("click 400 362\n"));
    EXPECT_EQ(state("skin"), "terminal");
    EXPECT_EQ(colorText.r, 170);
    EXPECT_NE(text("boxes").find("ERROR | Game skin cannot be found."), std::string::npos);
    EXPECT_NE(text("images").find("zem-skins/terminal/preview.png"), std::string::npos);
    EXPECT_EQ(text("images").find("amber"), std::string::npos);

    // The click after it moves on to a skin that loads.
    ASSERT_TRUE(play("click 400 362\n"));
    EXPECT_EQ(state("skin"), "neon");
    EXPECT_EQ(colorText.r, 195);
}

TEST_F(MenuGame, TheMusicBarSetsTheVolumeThePlayingTrackUsesAndTheFileKeeps) {
    ASSERT_TRUE(play("click 400 440\n"));
    auto* audio = dynamic_cast<ng::headless::HeadlessAudio*>(ng::platform().audio);
    ASSERT_NE(audio, nullptr);
    struct Case {
        int x;
        int volume, mixer;
    } cases[] = {{378, -10000, 0}, {527, -602, 64}, {679, 0, 128}};
    for (const Case& c : cases) {
        ASSERT_TRUE(play("click " + std::to_string(c.x) + " 488\n"));
        EXPECT_EQ(gOptions.volume, c.volume) << c.x;
        EXPECT_EQ(audio->musicVolume, c.mixer) << c.x;
    }
    ASSERT_TRUE(play("click 527 488\nkey escape\n"));
    EXPECT_NE(read("zem-data/engine.ini").find("\nvolume -602\n"), std::string::npos);
}

// The profile is there from the level's start: a game left during its first level can be loaded.
TEST_F(MenuGame, ANewProfileWaitsTwoSecondsAndIsWrittenAtOnce) {
    ASSERT_TRUE(play("click 400 365\ntype dewi\n"));
    const long before = std::stol(state("clockms"));
    ASSERT_TRUE(play("key enter\n"));
    EXPECT_EQ(state("mode"), "MODE_LEVELINTRO");
    EXPECT_EQ(state("nickname"), "dewi");
    // The wait counts whole seconds of the game clock.
    EXPECT_GE(std::stol(state("clockms")) / 1000 - before / 1000, 2);
    ASSERT_TRUE(fs::exists("zem-savegames/dewi.profile"));
    EXPECT_EQ(gPlayer.validateSaveGame("zem-savegames/dewi.profile"), 1);
    EXPECT_NE(read("zem-savegames/dewi.profile").find("\n" + state("story") + "\n0\n"),
              std::string::npos);
}

TEST_F(MenuGame, AProfileGoneSinceTheListWasReadLeadsBackToTheMainMenu) {
    fs::copy_file(
        fs::path(NG_SOURCE_DIR) / "tests/scenarios/menu-profiles.files/zem-savegames/ayu.profile",
        "zem-savegames/ayu.profile");
    ASSERT_TRUE(play("click 400 390\n"));  // "Muat dan Simpan Profil"
    ASSERT_EQ(state("profiles"), "ayu - (Jaringan Pertama-level-01)");
    fs::remove("zem-savegames/ayu.profile");
    ASSERT_TRUE(play("click 400 365\nframes 1\n"));
    EXPECT_EQ(state("mode"), "MODE_MAINMENU");
    EXPECT_EQ(state("nickname"), "");
    EXPECT_EQ(state("money"), "0");
}

TEST_F(MenuGame, AStoryGoneSinceTheListWasReadIsNotChosenAndTheGameGoesOn) {
    write("aa-hilang.mod", "Hilang\nzem-stories/jaringan-pertama\nCerita yang akan hilang\n");
    ASSERT_TRUE(play("click 400 415\n"));  // "Ganti Cerita"
    ASSERT_EQ(state("mode"), "MODE_SELECTMOD");
    fs::remove("aa-hilang.mod");
    ASSERT_TRUE(play("click 400 365\nframes 1\n"));
    EXPECT_EQ(state("mode"), "MODE_MAINMENU");
    EXPECT_EQ(state("quit"), "0");
    EXPECT_EQ(state("story"), "latihan.mod");
    EXPECT_EQ(text("boxes"), "");
}

// The headless font is 9 pixels a character at the small menu font's 18.
TEST_F(MenuGame, ListLabelsEndWithTheirBar) {
    ASSERT_TRUE(play("frames 1\n"));
    struct Case {
        const char* text;
        int width;
        const char* shown;
    } cases[] = {
        {"abcdef", 54, "abcdef"},  // exactly fits
        {"abcdefg", 54, "abc..."},
        {"abcdefg", 53, "ab..."},
        {"", 10, ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(fitMenuLabel(c.text, c.width), c.shown) << c.text << " " << c.width;

    // A description wider than the bar is cut, lit or not; the list still holds it whole.
    const std::string longText(60, 'x');
    write("aa-panjang.mod", "Panjang\nzem-stories/jaringan-pertama\n" + longText + "\n");
    ASSERT_TRUE(play("click 400 415\n"));
    const std::string cut = std::string(30, 'x') + "...";  // 33 characters: 297 of 300 pixels
    EXPECT_NE(text("screen").find(" 37 244 0 " + cut + "\n"), std::string::npos);
    ASSERT_TRUE(play("move 400 365\n"));
    EXPECT_NE(text("screen").find(" 0 0 0 " + cut + "\n"), std::string::npos);
    EXPECT_NE(state("stories").find(longText), std::string::npos);
}

// Every text of every menu and overlay ends inside its frame: the topmost picture drawn before it
// (at least 100 x 15 pixels: no pointer, icon or marker) that holds the text's first pixel. Widths
// are the headless backend's (the bitmap font 7 pixels a character, the TrueType faces half their
// height a character, a little wider than the real faces).
struct TextPastFrame {
    std::string text;
    int right, frameRight;
    std::string frame;
};

std::vector<TextPastFrame> textsPastTheirFrames() {
    auto* gfx = dynamic_cast<ng::headless::HeadlessGfx*>(ng::platform().gfx);
    std::vector<TextPastFrame> out;
    if (!gfx) return out;
    // A text stands on the pictures drawn before it.
    std::vector<const ng::headless::DrawItem*> pictures;
    for (const auto& d : gfx->lastFrame) {
        if (d.kind == ng::headless::DrawItem::Quad && d.tex != 0 && d.alpha() > 0)
            pictures.push_back(&d);
        if (d.kind != ng::headless::DrawItem::Text || d.text.empty()) continue;
        int w = 0, h = 0;
        if (d.font == 0)
            w = 7 * int(d.text.size()) - 2;
        else
            gfx->measureText(d.font, d.text.c_str(), w, h);
        const ng::headless::DrawItem* frame = nullptr;
        for (const auto* p : pictures) {
            const bool holds = p->left() <= d.x && d.x < p->left() + p->width() &&
                               p->top() <= d.y + 2 && d.y + 2 < p->top() + p->height();
            if (holds && p->width() >= 100 && p->height() >= 15) frame = p;
        }
        if (frame && d.x + w > frame->left() + frame->width())
            out.push_back({d.text, d.x + w, frame->left() + frame->width(), frame->file});
    }
    return out;
}

// Walks every menu and overlay in the language the game speaks now.
void everyTextEndsInsideItsFrame(MenuGame& g) {
    auto play = [&g](const std::string& script) { return g.play(script); };
    auto state = [&g](const std::string& key) { return g.state(key); };
    std::ostringstream& out = g.out;
    struct Scene {
        const char* what;
        const char* script;  // from the main menu, reaching the scene and waiting there
    } scenes[] = {
        {"main menu", "move 400 440\nframes 60\n"},
        {"credits", "click 400 465\nframes 60\n"},
        {"options", "click 400 440\nframes 60\n"},
        {"new profile", "click 400 365\ntype abcdefghijklmno\nframes 60\n"},
        {"profiles", "click 400 390\nmove 400 365\nframes 60\n"},
        {"stories", "click 400 415\nmove 400 365\nframes 60\n"},
    };
    ASSERT_TRUE(play("frames 1\n"));
    for (const Scene& s : scenes) {
        ASSERT_TRUE(play(s.script)) << s.what << "\n" << out.str();
        for (const TextPastFrame& t : textsPastTheirFrames())
            ADD_FAILURE() << s.what << ": \"" << t.text << "\" ends at " << t.right
                          << ", its frame " << t.frame << " at " << t.frameRight;
        ASSERT_TRUE(play("key escape\nframes 2\n"));
        ASSERT_EQ(state("mode"), "MODE_MAINMENU") << s.what;
    }

    // The playing screen and its overlays, in a level of the tutorial.
    ASSERT_TRUE(
        play("click 400 365\ntype uji\nkey enter\nframes 30\nkey enter\nframes 2\n"
             "key enter\nframes 60\n"));
    ASSERT_EQ(state("mode"), "MODE_INGAME");
    struct Overlay {
        const char* what;
        const char* open;
        const char* close;
    } overlays[] = {
        {"playing", "cmd help\nmove 300 200\nframes 60\n", ""},
        {"quick help", "key f1\nframes 60\n", "key f1\nframes 30\n"},
        {"objectives", "key f2\nframes 60\n", "key f2\nframes 30\n"},
        {"overview", "key f3\nframes 60\n", "key f3\nframes 30\n"},
        {"quit question", "key escape\nframes 60\n", "key escape\nframes 30\n"},
        {"pause", "key pause\nframes 60\n", "key pause\nframes 30\n"},
    };
    for (const Overlay& o : overlays) {
        ASSERT_TRUE(play(o.open)) << o.what << "\n" << out.str();
        for (const TextPastFrame& t : textsPastTheirFrames())
            ADD_FAILURE() << o.what << ": \"" << t.text << "\" ends at " << t.right
                          << ", its frame " << t.frame << " at " << t.frameRight;
        ASSERT_TRUE(play(o.close)) << o.what;
    }
}

TEST_F(MenuGame, EveryTextEndsInsideItsFrame) {
    everyTextEndsInsideItsFrame(*this);
}

// The language row changes the words painted into the menu's pictures at once too, not only the
// texts drawn over them, and back again.
TEST_F(MenuGame, TheLanguageRowSwapsTheMenuPicturesWithWordsAtOnce) {
    struct Back {
        ~Back() { ng::setGameLanguage(ng::Language::Indonesian); }
    } back;
    ASSERT_TRUE(play("click 400 440\n"));  // "Pengaturan"
    ASSERT_EQ(state("mode"), "MODE_OPTIONS");
    const auto drawn = [this](const char* picture) {
        return text("images").find(picture) != std::string::npos;
    };
    EXPECT_TRUE(drawn("zem-graphics/mainmenu-return.png"));
    EXPECT_FALSE(drawn("zem-graphics/en/"));
    ASSERT_TRUE(play("click 400 384\nframes 1\n"));  // "Bahasa / Language"
    ASSERT_EQ(ng::gameLanguage(), ng::Language::English);
    EXPECT_TRUE(drawn("zem-graphics/en/mainmenu-return.png"));
    EXPECT_TRUE(drawn("zem-graphics/en/mainmenu-background.png"));
    EXPECT_TRUE(drawn("zem-graphics/mainmenu-window.png"));  // no words: one picture for both
    ASSERT_TRUE(play("click 400 384\nframes 1\n"));
    ASSERT_EQ(ng::gameLanguage(), ng::Language::Indonesian);
    EXPECT_FALSE(drawn("zem-graphics/en/"));
}

// English texts are longer or shorter than the Indonesian they stand for; each must still fit
// where it is drawn.
TEST_F(MenuGame, EveryEnglishTextEndsInsideItsFrame) {
    struct Back {
        ~Back() { ng::setGameLanguage(ng::Language::Indonesian); }
    } back;
    ng::setGameLanguage(ng::Language::English);
    ASSERT_STREQ(ng::tr("Keluar"), "Quit");  // the catalogue is there: the walk is in English
    everyTextEndsInsideItsFrame(*this);
}

}  // namespace
