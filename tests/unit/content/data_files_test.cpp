// The shipped data/ folder: every file the game loads is there, for every skin and every level of
// every story, and every picture has the size the game draws it at (read by the headless image
// loader, the same header reader the runner uses). A missing or mis-sized picture would only show
// as a blank or stretched area on screen, and a missing sound as silence, so nothing else catches
// them.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "config/story.h"
#include "platform/headless/gfx.h"
#include "player/player.h"

namespace fs = std::filesystem;

namespace {

// A picture path relative to the data folder, with the width and height it is checked against.
struct Picture {
    const char* file;
    int w, h;
};

// Pictures of zem-graphics/ that the engine loads at start-up.
const Picture kEnginePictures[] = {
    {"zem-graphics/mainmenu-background.png", 1280, 1024},
    {"zem-graphics/main-background.png", 1280, 1024},
    {"zem-graphics/mainmenu-window.png", 354, 203},
    {"zem-graphics/mainmenu-animbar.png", 1024, 16},
    {"zem-graphics/mainmenu-arrowright.png", 20, 20},
    {"zem-graphics/mainmenu-return.png", 80, 20},
    {"zem-graphics/mainmenu-volumebar.png", 300, 10},
    {"zem-graphics/mainmenu-volumebar-slider.png", 8, 8},
    {"zem-graphics/mainmenu-check-true.png", 20, 20},
    {"zem-graphics/mainmenu-check-false.png", 20, 20},
    {"zem-graphics/mainmenu-window-cursorbackground.png", 310, 20},
    {"zem-graphics/qofont-1.bmp", 256, 256},
};

// Pictures every skin holds (the hardware icons come from the catalogue below).
const Picture kSkinPictures[] = {
    {"preview.png", 240, 144},
    {"mouse.png", 20, 20},
    {"window-console.png", 710, 370},
    {"window-worldmap.png", 710, 370},
    {"window-systempanel.png", 310, 370},
    {"window-messages.png", 310, 370},
    {"window-quickhelp.png", 710, 370},
    {"window-levelobjectives.png", 710, 370},
    {"window-leveloverview.png", 710, 370},
    {"window-quitlevel.png", 310, 160},
    {"window-paused.png", 310, 160},
    {"tooltip.png", 260, 85},
    {"tooltip-host.png", 260, 85},
    {"cursorbackground.png", 270, 20},
    {"slider.png", 10, 10},
    {"window-messages-highlightbar.png", 290, 15},
    {"window-levelintro.png", 800, 500},
    {"window-levelcompleted.png", 800, 500},
    {NNADAPTER_ICON, 80, 30},
};

// Icon size per hardware kind, in the order of HardwareKind.
const int kIconSize[HW_KIND_COUNT][2] = {{50, 50}, {110, 30}, {110, 30}, {30, 50}};

// Sound names without their ".wav" extension, which the sound test appends under zem-soundfx/.
const char* const kSoundEffects[] = {
    "qosfx-click",
    "qosfx-tick",
    "voice-secure",
    "voice-accepted",
    "voice-access-denied",
    "voice-all-systems-operational",
    "voice-closing",
    "voice-complete",
    "voice-connecting",
    "voice-disconnecting",
    "voice-downloading",
    "voice-incoming-transmission",
    "voice-loading",
    "voice-piy",
    "voice-please-confirm",
    "voice-pleasehold",
    "voice-system-activated",
    "voice-welcome",
};

// Reads a whole file as bytes; a file that cannot be opened yields an empty string, which the size
// checks in the tests then catch.
std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class DataFiles : public ::testing::Test {
  protected:
    // Changes the process's working directory once for the whole suite, so every relative path in
    // the tests resolves inside NG_SOURCE_DIR/data; TearDownTestSuite puts the previous directory
    // back.
    static void SetUpTestSuite() {
        previous = fs::current_path();
        fs::current_path(fs::path(NG_SOURCE_DIR) / "data");
    }
    static void TearDownTestSuite() { fs::current_path(previous); }

    // "" when the picture is there at the size; else what is wrong.
    static std::string checkPicture(const std::string& path, int w, int h) {
        ng::headless::HeadlessGfx gfx;
        int fw = 0, fh = 0;
        // Checking for the file before loading it lets the message tell a missing file apart from
        // one that is not an image.
        if (!fs::is_regular_file(path)) return path + ": missing";
        if (!gfx.loadTexture(path.c_str(), fw, fh)) return path + ": not a PNG or BMP";
        // A mismatch reports both sizes, for example "x.png: 700x370, drawn at 710x370".
        if (fw != w || fh != h)
            return path + ": " + std::to_string(fw) + "x" + std::to_string(fh) + ", drawn at " +
                   std::to_string(w) + "x" + std::to_string(h);
        return "";
    }

    // A folder under zem-skins counts as a skin only when it holds a colors.txt, so stray folders
    // are ignored.
    static std::vector<std::string> skins() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator("zem-skins"))
            if (fs::is_regular_file(e.path() / "colors.txt"))
                names.push_back(e.path().filename().string());
        return names;
    }

    // Story files are the ".mod" files at the top of the data folder.
    static std::vector<std::string> storyFiles() {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator("."))
            if (e.path().extension() == ".mod") names.push_back(e.path().filename().string());
        return names;
    }

    // Declared inline so that the static member needs no definition outside the class.
    static inline fs::path previous;
};

TEST_F(DataFiles, EnginePicturesHaveTheirDrawnSize) {
    for (const Picture& p : kEnginePictures) EXPECT_EQ(checkPicture(p.file, p.w, p.h), "");
}

TEST_F(DataFiles, EverySkinIsCompleteAtTheDrawnSizes) {
    std::vector<std::string> names = skins();
    // The count must lie between 2 and 5.
    ASSERT_GE(names.size(), 2u) << "the default skin and at least one more";
    ASSERT_LE(names.size(), 5u) << "the options screen offers five skins";
    EXPECT_TRUE(fs::is_regular_file("zem-skins/terminal/colors.txt")) << "the default skin";
    for (const std::string& skin : names) {
        SCOPED_TRACE(skin);
        const std::string dir = "zem-skins/" + skin + "/";
        for (const Picture& p : kSkinPictures) EXPECT_EQ(checkPicture(dir + p.file, p.w, p.h), "");
        // Each hardware model's icon is checked at the size its kind has in kIconSize, so the
        // catalogue order must match the table's rows.
        for (int kind = 0; kind < HW_KIND_COUNT; ++kind)
            for (const HardwareModel& m : HardwareCatalogue[kind])
                EXPECT_EQ(checkPicture(dir + m.icon, kIconSize[kind][0], kIconSize[kind][1]), "");
        // Seven colours of three components 0..255 each.
        std::ifstream colours(dir + "colors.txt");
        std::string line;
        int lines = 0;
        while (std::getline(colours, line)) {
            std::istringstream in(line);
            // The components start at -1, so a line that is empty or ends before its third number
            // keeps a -1 and fails the range check.
            int c[3] = {-1, -1, -1};
            in >> c[0] >> c[1] >> c[2];
            for (int v : c) EXPECT_TRUE(v >= 0 && v <= 255) << dir << "colors.txt: " << line;
            ++lines;
        }
        // Every line is counted, empty ones included, so a stray blank line also fails this check.
        EXPECT_EQ(lines, 7) << dir << "colors.txt";
    }
}

// An English picture is read in place of its original, so it must have an original to stand for
// and be drawn at the same size; and every shipped window, whose title is painted in, has one.
TEST_F(DataFiles, EveryEnglishPictureMatchesItsOriginal) {
    std::vector<std::string> folders = {"zem-graphics"};
    for (const std::string& skin : skins()) folders.push_back("zem-skins/" + skin);
    for (const std::string& folder : folders) {
        SCOPED_TRACE(folder);
        // Every folder, skins included, must have an "en" subfolder.
        ASSERT_TRUE(fs::is_directory(folder + "/en"));
        for (const auto& e : fs::directory_iterator(folder + "/en")) {
            const std::string name = e.path().filename().string();
            ng::headless::HeadlessGfx gfx;
            int w = 0, h = 0;
            // The original with the same name in the parent folder is loaded first, and its size
            // becomes the size the English picture must have.
            ASSERT_TRUE(gfx.loadTexture((folder + "/" + name).c_str(), w, h))
                << name << " has no original";
            EXPECT_EQ(checkPicture(e.path().string(), w, h), "");
        }
        // zem-graphics has no window pictures, so only skins need an English version of each
        // window.
        if (folder == "zem-graphics") continue;
        for (const Picture& p : kSkinPictures) {
            // Seven is the length of "window-"; the highlight bar carries that prefix but is not a
            // window, so it is left out.
            const bool window = std::strncmp(p.file, "window-", 7) == 0 &&
                                std::strcmp(p.file, "window-messages-highlightbar.png") != 0;
            if (window) {
                EXPECT_TRUE(fs::is_regular_file(folder + "/en/" + p.file)) << p.file;
            }
        }
    }
}

TEST_F(DataFiles, EveryLevelOfEveryStoryHasItsPictures) {
    std::vector<std::string> stories = storyFiles();
    ASSERT_FALSE(stories.empty());
    for (const std::string& file : stories) {
        SCOPED_TRACE(file);
        static StoryInfo story;  // large: kept off the stack
        // The object is static, so it is reset here to keep one story's fields from carrying into
        // the next.
        story = StoryInfo();
        ASSERT_TRUE(readStory(file.c_str(), story));
        ASSERT_GT(story.levelCount, 0) << "a story without levels";
        // The story's directory and level names come from the .mod file and are used relative to
        // the data folder.
        const std::string dir = std::string(story.directory) + "/";
        EXPECT_EQ(checkPicture(dir + "mod-completed.png", 800, 500), "");
        for (int i = 0; i < story.levelCount; ++i) {
            const std::string level = dir + story.levelNames[i] + "/";
            // Each level needs its target map and its intro image, both as BMP.
            EXPECT_EQ(checkPicture(level + "targetmap.bmp", 690, 320), "");
            EXPECT_EQ(checkPicture(level + "introimage.bmp", 240, 180), "");
        }
    }
}

TEST_F(DataFiles, EverySoundEffectIsAShortWave) {
    for (const char* name : kSoundEffects) {
        const std::string path = std::string("zem-soundfx/") + name + ".wav";
        std::string wav = slurp(path);
        // Forty-four bytes is the size of a basic WAV header; "RIFF" must sit at offset 0 and
        // "WAVE" at offset 8.
        ASSERT_GE(wav.size(), 44u) << path;
        EXPECT_EQ(wav.compare(0, 4, "RIFF"), 0) << path;
        EXPECT_EQ(wav.compare(8, 4, "WAVE"), 0) << path;
        EXPECT_LT(wav.size(), 400000u) << path << ": an effect, not a track";
    }
}

// A playlist is a count followed by that many whitespace-separated file names under zem-music.
TEST_F(DataFiles, PlaylistsNameAtLeastTwoMp3TracksThatExist) {
    for (const char* list :
         {"zem-music/zem-playlist-menu.txt", "zem-music/zem-playlist-game.txt"}) {
        SCOPED_TRACE(list);
        std::string text = slurp(list);
        ASSERT_FALSE(text.empty());
        EXPECT_NE(text.back(), '\n') << "the last name would keep its line break";
        std::istringstream in(text);
        int count = 0;
        in >> count;
        EXPECT_GE(count, 2);
        std::set<std::string> names;
        std::string name;
        // The loop stops early if fewer names than the count can be read; the set's size check at
        // the end then fails, as it also does for a name listed twice.
        for (int i = 0; i < count && in >> name; ++i) {
            names.insert(name);
            std::string mp3 = slurp("zem-music/" + name);
            ASSERT_GT(mp3.size(), 100000u) << name << ": a track of a minute or more";
            const bool id3 = mp3.compare(0, 3, "ID3") == 0;
            // An MP3 without an ID3 tag must begin with a frame sync: a 0xFF byte, then a byte
            // whose top three bits are all set.
            const bool sync =
                (unsigned char)mp3[0] == 0xFF && ((unsigned char)mp3[1] & 0xE0) == 0xE0;
            EXPECT_TRUE(id3 || sync) << name << ": not an MP3";
        }
        EXPECT_EQ(int(names.size()), count) << "each track once";
    }
}

// Every edition of the help texts: the Indonesian and the English.
const char* const kHelpFolders[] = {"zem-content/", "zem-content/en/"};
// The alias files are listed in the same order as the help folders: Indonesian first, then
// English.
const char* const kAliasFiles[] = {"zem-data/command.alias", "zem-data/en/command.alias"};

TEST_F(DataFiles, HelpTextsNameEveryCommandAndTheOptionsStartAStory) {
    for (const std::string folder : kHelpFolders) {
        const std::string help = slurp(folder + "console-help.txt");
        // A command counts as documented when its name is the first word of some line, whatever
        // indent comes before it.
        for (const BuiltinCommand& c : kBuiltinCommands) {
            // A command is documented when its name starts a line (after the indent).
            std::istringstream in(help);
            std::string line;
            bool found = false;
            while (!found && std::getline(in, line)) {
                std::istringstream words(line);
                std::string first;
                words >> first;
                found = first == c.name;
            }
            EXPECT_TRUE(found) << c.name << " is not in " << folder << "console-help.txt";
        }
        // These other help texts only have to exist and exceed 200 bytes.
        for (const char* f : {"bounce-help.txt", "popup-quickhelp.txt"})
            EXPECT_GT(slurp(folder + f).size(), 200u) << folder << f;
    }
    // Every alias line maps a new word onto a built-in command.
    for (const char* file : kAliasFiles) {
        std::istringstream aliases(slurp(file));
        std::string line;
        int count = 0;
        while (std::getline(aliases, line)) {
            // Empty lines and lines starting with ';' are skipped.
            if (line.empty() || line[0] == ';') continue;
            std::istringstream words(line);
            std::string alias, target;
            words >> alias >> target;
            // A line with only one word is skipped and does not count towards the three mappings
            // required below.
            if (target.empty()) continue;
            bool known = false;
            for (const BuiltinCommand& c : kBuiltinCommands) known = known || target == c.name;
            EXPECT_TRUE(known) << file << ": " << line;
            ++count;
        }
        EXPECT_GE(count, 3) << file;
    }
    std::istringstream ini(slurp("zem-data/engine.ini"));
    std::string key, value;
    // After the loop, key and value hold the fourth pair read, or the last pair read if the file
    // has fewer; that pair must be "mod" naming a story file that exists.
    for (int i = 0; i < 4 && ini >> key >> value; ++i) {
    }
    EXPECT_EQ(key, "mod");
    EXPECT_TRUE(fs::is_regular_file(value)) << "engine.ini names " << value;
}

// The help's rows read as two columns: every description, and every line continuing one, starts
// at the same column as the first row's, with at least two blanks after the longest usage.
TEST_F(DataFiles, HelpDescriptionsStartInOneColumn) {
    for (const std::string folder : kHelpFolders) {
        SCOPED_TRACE(folder);
        std::istringstream in(slurp(folder + "console-help.txt"));
        std::string line;
        // A column of zero means no description has been seen yet, so the first one found sets the
        // column the others must match.
        size_t column = 0;
        int rows = 0;
        while (std::getline(in, line)) {
            std::istringstream words(line);
            std::string first;
            words >> first;
            bool command = false;
            for (const BuiltinCommand& c : kBuiltinCommands) command = command || first == c.name;
            size_t at = std::string::npos;
            if (command) {
                // A usage ends at its first double blank, and its description starts at the first
                // non-blank after that.
                const size_t gap = line.find("  ");
                ASSERT_NE(gap, std::string::npos) << "no two blanks after the usage: " << line;
                at = line.find_first_not_of(' ', gap);
            } else if (line.size() > 20 && line.compare(0, 20, std::string(20, ' ')) == 0) {
                at = line.find_first_not_of(' ');
            }
            // Lines that are neither a command row nor a continuation, such as headings and blank
            // lines, are not checked.
            if (at == std::string::npos) continue;
            if (column == 0) column = at;
            EXPECT_EQ(at, column) << line;
            ++rows;
        }
        // More than 20 aligned rows must be found, so a file that matched almost nothing cannot
        // pass.
        EXPECT_GT(rows, 20);
    }
}

}  // namespace
