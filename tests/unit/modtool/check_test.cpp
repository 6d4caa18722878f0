/*
 * Tests for the story checker. Each test starts in a fresh working folder, builds the new-story
 * template with cleanStory (or its English edition with cleanEdition), breaks one thing, and
 * compares the formatted reports from checkStory with an exact list, in order. The kBroken and
 * kBrokenEditions tables drive table tests that rebuild the story for every entry. The same
 * kBroken entries are also loaded into the headless game, to see each broken level still reach
 * MODE_INGAME. The shipped stories are checked in place by switching the current directory to the
 * source data folder.
 */
#include "modtool/check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "config/language.h"
#include "config/story.h"
#include "modtool/scaffold.h"
#include "platform/headless/headless.h"
#include "shell/level_start.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "support/bmp.h"
#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Workdir;

// Path of the template's first level, relative to the working folder. It ends in a slash so file
// names can be appended directly.
const std::string L = "zem-stories/kisahku/level-01/";

// The new-story template with a story-completed picture, so a clean story reports nothing.
void cleanStory() {
    std::string error;
    // A fatal assertion in a void helper returns only from the helper, so a caller keeps running
    // on a half-built story; the streamed error tells why scaffolding failed.
    ASSERT_TRUE(scaffoldStory("kisahku", error)) << error;
    // The lambda gives the colour for each x, y; it returns one constant, so the 800x500 picture
    // is a single flat colour.
    ASSERT_TRUE(writeBmp24("zem-stories/kisahku/mod-completed.png", 800, 500,
                           [](int, int) { return 0x203040u; }));
}

// Formats every diagnostic in the checker's own order, so tests can compare the whole list with an
// expected vector and catch extra or reordered reports.
std::vector<std::string> reports(const std::string& story) {
    std::vector<std::string> out;
    for (const Diagnostic& d : checkStory(story).items) out.push_back(formatDiagnostic(d));
    return out;
}

TEST(CheckStory, TheNewStoryTemplateIsClean) {
    Workdir dir;
    cleanStory();
    const CheckReport r = checkStory("kisahku.mod");
    EXPECT_EQ(r.errors, 0);
    EXPECT_EQ(r.warnings, 0);
    // gtest evaluates the streamed message only when the expectation fails, so front() is reached
    // only when items is non-empty.
    EXPECT_TRUE(r.items.empty()) << formatDiagnostic(r.items.front());
}

// In every language they carry: their English texts fit the windows that show them.
TEST(CheckStory, ShippedStoriesAreClean) {
    // The first loop requires an en folder in each shipped story, so the check in the second loop
    // also covers an English edition rather than passing for lack of one.
    for (const char* story : {"jaringan-pertama", "latihan"})
        EXPECT_TRUE(fs::is_directory(fs::path(NG_SOURCE_DIR) / "data/zem-stories" / story / "en"))
            << story << " has no English edition to check";
    for (const char* story : {"jaringan-pertama.mod", "latihan.mod"}) {
        // checkStory resolves the story file and its folders against the current directory, so the
        // test switches into the source data folder and restores the old directory before the
        // expectation runs.
        const fs::path old = fs::current_path();
        fs::current_path(fs::path(NG_SOURCE_DIR) / "data");
        const CheckReport r = checkStory(story);
        fs::current_path(old);
        EXPECT_TRUE(r.items.empty()) << story << ": " << formatDiagnostic(r.items.front());
    }
}

// One broken-story case: a name printed on failure, a function that damages the clean story in the
// current working folder, and the exact formatted reports expected. breakIt is a plain function
// pointer, so the table's lambdas must capture nothing.
struct Broken {
    const char* name;
    void (*breakIt)();
    std::vector<std::string> expected;
};

// Writes head and then n copies of line. For example, many(path, "101\n", 101, "level-01\n") gives
// a count line of 101 followed by 101 names, 102 lines in all.
void many(const std::string& path, const std::string& head, int n, const std::string& line) {
    std::string text = head;
    for (int i = 0; i < n; ++i) text += line;
    Workdir::write(path, text);
}

// One fault each: exactly these reports, in this order, and the game still starts the level.
const Broken kBroken[] = {
    {"story file without its description",
     [] { Workdir::write("kisahku.mod", "kisahku\nzem-stories/kisahku\n"); },
     {"kisahku.mod:3: error: line 3 of a story file is its description, and it is empty"}},
    {"level list shorter than announced",
     [] { Workdir::write("zem-stories/kisahku/level-list", "2\nlevel-01\n"); },
     {"zem-stories/kisahku/level-list:2: error: file ends early"}},
    {"level list longer than announced",
     [] { Workdir::write("zem-stories/kisahku/level-list", "1\nlevel-01\nlevel-02\n"); },
     {"zem-stories/kisahku/level-list:3: warning: more level names follow than the 1 announced; "
      "they are not played"}},
    {"level list over the limit",
     [] { many("zem-stories/kisahku/level-list", "101\n", 101, "level-01\n"); },
     {"zem-stories/kisahku/level-list:1: error: 101 levels announced, only 100 are used"}},
    {"missing levelinfo",
     [] { fs::remove(L + "levelinfo"); },
     {L + "levelinfo: error: cannot open"}},
    {"missing intro text",
     [] { fs::remove(L + "levelintro-text-2"); },
     {L + "levelintro-text-2: error: file is missing or unreadable"}},
    {"known flag that is no number",
     [] { Workdir::write(L + "hostlist", "2\ngerbang ya\narsip 0\n"); },
     {L + "hostlist:2: error: expected a number, found 'ya' (read as 0)"}},
    {"duplicate host",
     [] { Workdir::write(L + "hostlist", "3\ngerbang 1\narsip 0\narsip 1\n"); },
     {L + "hostlist:4: error: host 'arsip' is listed twice; commands reach only the later one"}},
    {"host without its folder",
     [] { Workdir::write(L + "hostlist", "3\ngerbang 1\narsip 0\ngudang 0\n"); },
     {L + "hostlist:4: error: host 'gudang' has no folder in the level; it has no services or "
          "files"}},
    {"host folder without info",
     [] { fs::remove(L + "arsip/info"); },
     {L + "arsip/info: error: cannot open"}},
    {"services shorter than announced",
     [] { Workdir::write(L + "gerbang/services", "3\n80 http none\n21 ftp kunci-rahasia\n"); },
     {L + "gerbang/services:3: error: file ends early"}},
    {"scrambled password no one can type",
     [] { Workdir::write(L + "arsip/services", "1\n22 ssh XEC\xc8\n"); },
     {L + "arsip/services:2: error: the XEC password of port 22 unscrambles to text no one "
          "can type"}},
    {"rule naming a missing file",
     [] { Workdir::write(L + "gerbang/filerules", "2\n80 catatan.txt\n21 data.txt\n"); },
     {L + "gerbang/filerules:3: warning: rule names file 'data.txt', which is not in files/"}},
    {"rule for a port without a service",
     [] { Workdir::write(L + "gerbang/filerules", "2\n80 catatan.txt\n22 data-penting.txt\n"); },
     {L + "gerbang/filerules:3: warning: rule for port 22, which has no service"}},
    {"greeting for a port without a service",
     [] { Workdir::write(L + "gerbang/motd/8080", "halo\n"); },
     {L + "gerbang/motd/8080: warning: greeting for port '8080', which has no service"}},
    {"host over the file limit",
     [] {
         // Adds 100 files, yet the expected report counts 102, so the template's gerbang/files
         // already holds two.
         for (int i = 0; i < 100; ++i)
             Workdir::write(L + "gerbang/files/f" + std::to_string(i), "x");
     },
     {L + "gerbang/files: error: [gerbang] holds 102 files, only 100 are used"}},
    {"message of an unknown kind",
     [] { Workdir::write(L + "data_messages/list_messages", "1\n8 0 0 none none pesan-01\n"); },
     {L + "data_messages/list_messages:2: error: message kind 8 is not one of 1 to 7; it never "
          "arrives"}},
    {"message naming an unknown host",
     [] { Workdir::write(L + "data_messages/list_messages", "1\n3 0 0 none gudang pesan-01\n"); },
     {L + "data_messages/list_messages:2: error: message trigger names host 'gudang', which is "
          "not in the hostlist; it never arrives"}},
    {"message file missing",
     [] { Workdir::write(L + "data_messages/list_messages", "1\n1 0 0 none none pesan-09\n"); },
     {L + "data_messages/list_messages:2: error: message file " + L +
      "data_messages/pesan-09 cannot be read"}},
    {"message line missing a word",
     [] {
         Workdir::write(L + "data_messages/list_messages",
                        "2\n1 0 0 none none pesan-01\n1 0 0 none pesan-02\n");
     },
     {L + "data_messages/list_messages:3: error: file ends early",
      L + "data_messages/list_messages:3: error: a message line needs six words: kind, minutes, "
          "seconds, file, host, message file"}},
    {"messages over the limit",
     [] { many(L + "data_messages/list_messages", "201\n", 201, "1 0 0 none none pesan-01\n"); },
     {L + "data_messages/list_messages:1: error: 201 messages announced, only 200 are used",
      L + "data_messages/list_messages:202: warning: more messages follow than the 200 "
          "announced; the rest are not read"}},
    {"objective of an unknown kind",
     [] { Workdir::write(L + "level_objectives", "1\nnone none 0\nJudul\nKeterangan\n"); },
     {L + "level_objectives:2: error: objective kind 0 is not one of 1 to 7; it can never be "
          "reached"}},
    {"objective naming an unknown host",
     [] { Workdir::write(L + "level_objectives", "1\nnone gudang 3\nJudul\nKeterangan\n"); },
     {L + "level_objectives:2: error: objective names host 'gudang', which is not in the "
          "hostlist; it can never be reached"}},
    {"objectives over the limit",
     [] { many(L + "level_objectives", "11\n", 11, "none arsip 5\nJudul\nKeterangan\n"); },
     {L + "level_objectives:1: error: 11 objectives announced, only 10 are used",
      L + "level_objectives:32: warning: more objectives follow than the 10 announced; the rest "
          "are not read"}},
    {"map of the wrong size",
     [] { writeBmp24(L + "targetmap.bmp", 100, 50, [](int, int) { return 0x102030u; }); },
     {L + "targetmap.bmp: warning: picture is 100x50; the game draws it as 690x320"}},
    {"mail lines wider than the messages window",
     [] {
         // The first line has 37 characters against 34 that fit, while the third has exactly 40
         // and passes. The fourth has 41 against 40. So a mail's first line has a narrower limit
         // than its body.
         Workdir::write(L + "data_messages/pesan-01",
                        "Operator dari kantor pusat di Jakarta\nTugas\n"
                        "Baris ini pas: empat puluh karakter pas.\n"
                        "Baris ini tidak: empat puluh satu hurufs.\n");
     },
     {L + "data_messages/pesan-01:1: warning: line of 37 characters runs past the messages "
          "window (34 fit)",
      L + "data_messages/pesan-01:4: warning: line of 41 characters runs past the messages "
          "window (40 fit)"}},
    {"mail longer than the messages window",
     [] { many(L + "data_messages/pesan-01", "Operator\nTugas\n", 16, "baris\n"); },
     {L + "data_messages/pesan-01:18: warning: 18 lines are more than the messages window shows "
          "(17 fit)"}},
    {"intro lines wider and longer than their windows",
     [] {
         // One 71-character line plus nine short ones gives 10 lines, one over the nine the top
         // window shows; its width limit is 70.
         many(L + "levelintro-text-1", std::string(71, 'a') + "\n", 9, "baris\n");
         // The lower intro window allows 110 characters per line, so 111 'b' characters are one
         // too many.
         Workdir::write(L + "levelintro-text-2", std::string(111, 'b') + "\n");
     },
     {L + "levelintro-text-1:1: warning: line of 71 characters runs past the intro's top "
          "window (70 fit)",
      L + "levelintro-text-1:10: warning: 10 lines are more than the intro's top window shows "
          "(9 fit)",
      L + "levelintro-text-2:1: warning: line of 111 characters runs past the intro's lower "
          "window (110 fit)"}},
    {"intro picture that does not decode",
     [] { Workdir::write(L + "introimage.bmp", "bukan gambar"); },
     {L + "introimage.bmp: error: picture cannot be read"}},
    {"numbers outside their ranges",
     [] {
         // The y value is the largest 32-bit int; the expected report says it is clamped to 10000.
         // The in-range x of 40 draws no report.
         Workdir::write(L + "levelinfo", "40 2147483647\n");
         // A host's info carries map x and y on its first line, and money and key length on its
         // second. Each value outside its range gets its own warning with the value the game
         // clamps to; 100 is in range and is silent.
         Workdir::write(L + "gerbang/info", "-20000 100\n-1 99999999\n");
     },
     {L + "levelinfo:1: warning: map y 2147483647 is outside -10000..10000; the game uses 10000",
      L + "gerbang/info:1: warning: map x -20000 is outside -10000..10000; the game uses -10000",
      L + "gerbang/info:2: warning: money -1 is outside 0..1000000000; the game uses 0",
      L + "gerbang/info:2: warning: key length 99999999 is outside 0..1000000; the game uses "
          "1000000"}},
    {"mail longer than the game shows",
     [] { many(L + "data_messages/pesan-01", "Operator\nTugas\n", 7000, "baris ini\n"); },
     {L + "data_messages/pesan-01: warning: " + L +
          "data_messages/pesan-01 is longer than 64 KB; only its first 64 KB are shown",
      L + "data_messages/pesan-01:18: warning: 6555 lines are more than the messages window "
          "shows (17 fit)"}},
};

// Names and links that lead out of the story folder are reported where they are written, or at
// the file that is a link, with the reason; the game treats them as missing.
TEST(CheckStory, EscapesFromTheStoryFolderAreReportedWithTheirReason) {
    // Every expected line below is looked for as a substring of all the reports joined together.
    // The link targets are absolute paths in the working folder, so the expected texts stop at
    // "(to ".
    Workdir dir;
    cleanStory();
    // A file outside the story folder. The final check proves its contents never reach a report,
    // so the checker does not read through the links.
    Workdir::write("rahasia.txt", "RAHASIA\n");
    // The third name climbs two levels up and back into the same level folder. It is still refused
    // for containing '..', even though it resolves inside the story.
    Workdir::write("zem-stories/kisahku/level-list",
                   "2\nlevel-01\n../../zem-stories/kisahku/level-01\n");
    Workdir::write(L + "hostlist", "2\ngerbang 1\n../arsip 0\n");
    // The second message is of kind 5 and names data-penting.txt as its file. Only the first, with
    // its absolute message file, is expected to be reported.
    Workdir::write(L + "data_messages/list_messages",
                   "2\n1 0 0 none none /etc/passwd\n5 0 0 data-penting.txt none pesan-02\n");
    fs::create_symlink(fs::absolute("rahasia.txt"), L + "gerbang/files/bocor.txt");
    // create_symlink fails when the path already exists, so the template's pesan-02 is removed
    // before being replaced by a link.
    fs::remove(L + "data_messages/pesan-02");
    fs::create_symlink(fs::absolute("rahasia.txt"), L + "data_messages/pesan-02");
    const std::vector<std::string> r = reports("kisahku.mod");
    std::string all;
    for (const std::string& line : r) all += line + "\n";
    for (const std::string& want : std::vector<std::string>{
             "zem-stories/kisahku/level-list:3: error: level '../../zem-stories/kisahku/level-01' "
             "climbs out with '..'; its files are treated as missing",
             L + "hostlist:3: error: host '../arsip' climbs out with '..'; its files are treated "
                 "as missing",
             L + "data_messages/list_messages:2: error: message file '/etc/passwd' is an "
                 "absolute path; it is treated as missing",
             L + "gerbang/files/bocor.txt: error: refused " + L +
                 "gerbang/files/bocor.txt: it leads outside zem-stories/kisahku (to ",
             L + "data_messages/pesan-02: error: refused " + L +
                 "data_messages/pesan-02: it leads outside zem-stories/kisahku (to ",
         })
        EXPECT_NE(all.find(want), std::string::npos) << want << "\n---\n" << all;
    EXPECT_EQ(all.find("RAHASIA"), std::string::npos);
}

TEST(CheckStory, EachBrokenStoryGetsExactlyItsReports) {
    for (const Broken& b : kBroken) {
        // A fresh Workdir per entry keeps each break from leaking into the next case; it is
        // destroyed at the end of each iteration.
        Workdir dir;
        cleanStory();
        b.breakIt();
        EXPECT_EQ(reports("kisahku.mod"), b.expected) << b.name;
    }
}

TEST(CheckStory, TheGameStartsEveryBrokenStoryWithoutFalling) {
    for (const Broken& b : kBroken) {
        Workdir dir;
        cleanStory();
        b.breakIt();
        // Each case gets its own headless platform, and resetGame runs before and after, so one
        // story's game state cannot carry into the next.
        ng::headless::HeadlessPlatform hp;
        hp.install();
        resetGame();
        // ASSERT_TRUE ends the whole test at the first story the game refuses to load; the name
        // says which one.
        ASSERT_TRUE(setGameMod("kisahku.mod")) << b.name;
        initNewGame(1);
        // Forces each mode in turn and runs five frames in it, so both the intro and the in-game
        // frames read the broken files.
        for (int mode : {MODE_LEVELINTRO, MODE_INGAME}) {
            gameMode = mode;
            for (int i = 0; i < 5; ++i) runFrame(16);
        }
        // The game must still be in MODE_INGAME after the in-game frames, so no frame threw it out
        // of the level.
        EXPECT_EQ(gameMode, MODE_INGAME) << b.name;
        resetGame();
    }
}

// An English edition of the new-story template: the story file names it, two texts translated.
const std::string EN = "zem-stories/kisahku/en/level-01/";
void cleanEdition() {
    cleanStory();
    // The story file gains title-en and description-en lines after the name, folder and
    // description lines. The edition-title entry below removes them again.
    Workdir::write("kisahku.mod",
                   "kisahku\nzem-stories/kisahku\nKisahku\ntitle-en My story\n"
                   "description-en My story, in English\n");
    Workdir::write(EN + "levelintro-text-2", "A server called gerbang keeps data on its ftp.\n");
    Workdir::write(EN + "data_messages/pesan-01",
                   "Operator\nFirst job\nThe gerbang server has an open web\nservice.\n");
    // The English objectives keep the original's parameters, hosts and kinds, "data-penting.txt
    // none 1" and "none arsip 5". The broken-edition entries show the checker compares these lines
    // with the original and allows only the words to change.
    Workdir::write(EN + "level_objectives",
                   "2\ndata-penting.txt none 1\nDownload data-penting.txt\n"
                   "The file data-penting.txt must be on your machine.\n"
                   "none arsip 5\nFind the arsip server\nYou must know the arsip server.\n");
}

// Only three files are translated, and the test expects no report, so an edition may leave the
// other files to the original.
TEST(CheckStory, ACleanEditionReportsNothingAndLeavesTheLanguageAsItWas) {
    Workdir dir;
    cleanEdition();
    // The language is set before the check and compared after it, to show checking the edition
    // does not leave it switched. The last line sets Indonesian back for the tests that follow.
    ng::setGameLanguage(ng::Language::English);
    EXPECT_EQ(reports("kisahku.mod"), std::vector<std::string>{});
    EXPECT_EQ(ng::gameLanguage(), ng::Language::English);
    ng::setGameLanguage(ng::Language::Indonesian);
}

// One fault each in the edition: exactly these reports, naming the edition's own file and line.
const Broken kBrokenEditions[] = {
    {"edition file without an original",
     [] { Workdir::write(EN + "data_messages/pesan-09", "Operator\nLost\n"); },
     {EN + "data_messages/pesan-09: error: no original " + L +
      "data_messages/pesan-09 beside it; the game never reads this translation"}},
    {"fewer objectives",
     [] {
         // One objective where the original has two; the report is placed on the count line.
         Workdir::write(EN + "level_objectives",
                        "1\ndata-penting.txt none 1\nDownload it\nThe file, on your machine.\n");
     },
     {EN + "level_objectives:1: error: 1 objectives where " + L + "level_objectives has 2"}},
    {"an objective that asks for something else",
     [] {
         Workdir::write(EN + "level_objectives",
                        "2\ndata-penting.txt none 1\nDownload it\nThe file, on your machine.\n"
                        "none gerbang 5\nFind gerbang\nYou must know gerbang.\n");
     },
     {EN + "level_objectives:5: error: objectives 2 differs from line 5 of " + L +
      "level_objectives; an edition changes only the words"}},
    {"a mail that comes at another time",
     [] {
         Workdir::write(EN + "data_messages/list_messages",
                        "2\n1 0 0 none none pesan-01\n1 2 0 none none pesan-02\n");
     },
     {EN + "data_messages/list_messages:3: error: messages 2 differs from line 3 of " + L +
      "data_messages/list_messages; an edition changes only the words"}},
    {"English lines wider and longer than their windows",
     [] {
         // "This line is forty-one characters long..." is 41 characters, one over the 40 the
         // messages window fits; editions get the same width limits as originals.
         Workdir::write(EN + "data_messages/pesan-01",
                        "Operator\nFirst job\nThis line is forty-one characters long...\n");
         // The same fault as the original's intro case, reported under the edition's own path.
         many(EN + "levelintro-text-1", std::string(71, 'a') + "\n", 9, "line\n");
     },
     {EN + "levelintro-text-1:1: warning: line of 71 characters runs past the intro's top "
           "window (70 fit)",
      EN + "levelintro-text-1:10: warning: 10 lines are more than the intro's top window shows "
           "(9 fit)",
      EN + "data_messages/pesan-01:3: warning: line of 41 characters runs past the messages "
           "window (40 fit)"}},
    {"edition without its title in the story file",
     [] { Workdir::write("kisahku.mod", "kisahku\nzem-stories/kisahku\nKisahku\n"); },
     {"kisahku.mod: warning: the story has an edition in en/ but no title-en line",
      "kisahku.mod: warning: the story has an edition in en/ but no description-en line"}},
};

// Each entry starts again from a clean edition in a fresh working folder, so only that entry's
// reports can appear.
TEST(CheckStory, EachBrokenEditionGetsExactlyItsReports) {
    for (const Broken& b : kBrokenEditions) {
        Workdir dir;
        cleanEdition();
        b.breakIt();
        EXPECT_EQ(reports("kisahku.mod"), b.expected) << b.name;
    }
}

// What the Indonesian original gets wrong is reported once, not again for the edition that
// shares the file.
TEST(CheckStory, AFaultOfASharedFileIsReportedOnce) {
    // The edition has no filerules of its own, so this broken original file is shared; it must be
    // reported once, under its original path.
    Workdir dir;
    cleanEdition();
    Workdir::write(L + "gerbang/filerules", "2\n80 catatan.txt\n21 data.txt\n");
    EXPECT_EQ(reports("kisahku.mod"),
              std::vector<std::string>{L + "gerbang/filerules:3: warning: rule names file "
                                           "'data.txt', which is not in files/"});
}

}  // namespace
