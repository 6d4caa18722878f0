#include "console/window.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "config/colorcode.h"
#include "config/log.h"
#include "platform/headless/headless.h"
#include "state/gameclock.h"

namespace fs = std::filesystem;

namespace {

// Rows 0..cursorRow as strings: what a test can see of the history.
std::vector<std::string> rows(const zemGameWindow& w) {
    std::vector<std::string> out;
    for (int r = 0; r <= w.cursorRow; ++r) out.emplace_back(w.row(r));
    return out;
}

// The widest rows a window holds (190 characters) need a window 1353 pixels wide.
std::unique_ptr<zemGameWindow> window(int height = 370, int width = 1353) {
    auto w = std::make_unique<zemGameWindow>();
    w->create(0, 0, width, height, nullptr, true);
    return w;
}

TEST(TextWindow, PrintWrapsBreaksAndRewritesRows) {
    const std::string a190(190, 'a'), a200(200, 'a');
    struct Case {
        std::string text;
        std::vector<std::string> rows;
        int column;
    } cases[] = {
        {a200, {a190, std::string(10, 'a')}, 10},
        {a190, {a190}, 190},  // the wrap waits for the next character
        {a190 + "b", {a190, "b"}, 1},
        {a190 + "\n", {a190, "", ""}, 0},  // wrap, then the break: one empty row
        {"abc\rde", {"de"}, 2},
        {"abcdef\rxy\n", {"xy", ""}, 0},
        {"one\n\ntwo", {"one", "", "two"}, 3},
        {"", {""}, 0},
        {"tab\there", {"tab\there"}, 8},
    };
    for (const Case& c : cases) {
        auto w = window();
        w->print("%s", c.text.c_str());
        EXPECT_EQ(rows(*w), c.rows) << c.text;
        EXPECT_EQ(w->cursorColumn, c.column) << c.text;
    }
}

// Rows end inside the window's frame: 15 pixels of margin on the left, 8 on the right, 7 pixels a
// character, never more than 190.
TEST(TextWindow, RowsWrapWhereTheWindowEnds) {
    const struct {
        int width, columns;
    } cases[] = {{710, 98}, {310, 41}, {260, 33}, {29, 1}, {1353, 190}, {2000, 190}};
    for (const auto& c : cases) {
        auto w = window(370, c.width);
        EXPECT_EQ(w->columns, c.columns) << c.width;
        w->print("%s", std::string(c.columns + 1, 'x').c_str());
        EXPECT_EQ(rows(*w), (std::vector<std::string>{std::string(c.columns, 'x'), "x"}))
            << c.width;
    }
    // The console: a login line over every service of a host breaks at the console's edge.
    auto console = window(370, 710);
    console->print("%s", std::string(150, 'a').c_str());
    EXPECT_EQ(rows(*console),
              (std::vector<std::string>{std::string(98, 'a'), std::string(52, 'a')}));
}

TEST(TextWindow, PrintFormatsAndContinuesTheCurrentRow) {
    auto w = window();
    w->print("\n Uang: %d", 150);
    w->print(" (%s) %d%%", "%s", 7);
    EXPECT_EQ(rows(*w), (std::vector<std::string>{"", " Uang: 150 (%s) 7%"}));
}

TEST(TextWindow, OneCallPrintsAtMost1023Characters) {
    auto w = window();
    const std::string big(1500, 'z');
    w->print("%s", big.c_str());
    int total = 0;
    for (const std::string& r : rows(*w)) total += static_cast<int>(r.size());
    EXPECT_EQ(total, 1023);
}

TEST(TextWindow, FullBufferKeepsTheNewestRows) {
    struct Case {
        int lines;
        std::string first, last;  // oldest kept row, newest text row
    } cases[] = {
        {4095, "line 0", "line 4094"},  // exactly full: the cursor sits on the last row
        {4096, "line 1", "line 4095"},
        {5000, "line 905", "line 4999"},
        {100000, "line 95905", "line 99999"},
    };
    for (const Case& c : cases) {
        auto w = window();
        for (int i = 0; i < c.lines; ++i) w->print("line %d\n", i);
        EXPECT_EQ(w->cursorRow, zemGameWindow::ROWS - 1) << c.lines;
        EXPECT_EQ(w->row(0), c.first) << c.lines;
        EXPECT_EQ(w->row(zemGameWindow::ROWS - 2), c.last) << c.lines;
        EXPECT_STREQ(w->row(zemGameWindow::ROWS - 1), "") << c.lines;
    }
}

TEST(TextWindow, BreakOnTheLastRowStaysInsideTheBuffer) {
    auto w = window();
    for (int i = 0; i < zemGameWindow::ROWS - 1; ++i) w->print("\n");
    ASSERT_EQ(w->cursorRow, zemGameWindow::ROWS - 1);
    w->print("last");
    w->print("\nafter");
    EXPECT_EQ(w->cursorRow, zemGameWindow::ROWS - 1);
    EXPECT_STREQ(w->row(zemGameWindow::ROWS - 2), "last");
    EXPECT_STREQ(w->row(zemGameWindow::ROWS - 1), "after");
    // A wrap on the last row moves the history up the same way.
    w->print("%s", std::string(200, 'w').c_str());
    EXPECT_EQ(w->row(zemGameWindow::ROWS - 2), "after" + std::string(185, 'w'));
    EXPECT_EQ(w->row(zemGameWindow::ROWS - 1), std::string(15, 'w'));
}

TEST(TextWindow, ClearEmptiesEverything) {
    // Before, at and past the point where the ring first turns, and a second clear after a
    // short text: no row keeps anything.
    for (int lines : {1, 100, 4095, 4096, 5000, 2 * 4096 + 7}) {
        auto w = window();
        for (int i = 0; i < lines; ++i) w->print("x%d\n", i);
        w->print("%s", std::string(300, 'y').c_str());
        w->scrollBackward();
        w->clear();
        EXPECT_EQ(w->cursorRow, 0);
        EXPECT_EQ(w->cursorColumn, 0);
        EXPECT_EQ(w->scrollBack, 0);
        for (int r = 0; r < zemGameWindow::ROWS; ++r)
            ASSERT_STREQ(w->row(r), "") << lines << " " << r;
        w->print("a\nb\nc");
        w->clear();
        for (int r = 0; r < 4; ++r) ASSERT_STREQ(w->row(r), "") << lines << " " << r;
    }
}

TEST(TextWindow, CreateSetsUpTheTextArea) {
    struct Case {
        int x, y, height;
        bool title;
        int visibleRows, textLeft, textTop;
    } cases[] = {
        {10, 20, 370, true, 24, 25, 55},
        {10, 20, 85, false, 4, 25, 35},
        {0, 0, 160, true, 9, 15, 35},
    };
    for (const Case& c : cases) {
        zemGameWindow w;
        w.create(c.x, c.y, 300, c.height, "window-console.png", c.title);
        EXPECT_EQ(w.columns, 39);  // 300 pixels wide
        EXPECT_EQ(w.visibleRows, c.visibleRows) << c.height;
        EXPECT_EQ(w.textLeft, c.textLeft);
        EXPECT_EQ(w.textTop, c.textTop);
        EXPECT_STREQ(w.backgroundPath, "window-console.png");
    }
}

TEST(TextWindow, ScrollingStaysBetweenTheNewestAndTheOldestRows) {
    enum Op { Back, Forward, Newest };
    struct Case {
        int lines;  // printed into a 24-row window
        std::vector<Op> ops;
        int scrollBack;
    } cases[] = {
        {10, {Back}, 0},  // fewer rows than the window shows: never negative
        {10, {Back, Back, Forward}, 0},
        {23, {Back}, 1},  // cursorRow 23 + 2 - 24
        {100, {Back}, 5},
        {100, {Back, Back, Back}, 15},
        {100, std::vector<Op>(30, Back), 78},  // stops at the oldest text
        {100, {Back, Back, Forward}, 5},
        {100, {Forward}, 0},
        {100, {Back, Back, Newest}, 0},
    };
    for (const Case& c : cases) {
        auto w = window(370);
        for (int i = 0; i < c.lines; ++i) w->print("r%d\n", i);
        for (Op op : c.ops) {
            if (op == Back) w->scrollBackward();
            if (op == Forward) w->scrollForward();
            if (op == Newest) w->scrollToNewest();
        }
        EXPECT_EQ(w->scrollBack, c.scrollBack) << c.lines << " lines, " << c.ops.size() << " ops";
    }
}

TEST(TextWindow, VisibleRangeFollowsTheCursorAndTheScroll) {
    struct Case {
        int lines, backs;
        int first, last;
    } cases[] = {
        {10, 1, 0, 22},  // few rows: the top of the buffer
        {100, 0, 78, 100}, {100, 2, 68, 90}, {100, 30, 0, 22}, {9000, 0, 4073, 4095},
    };
    for (const Case& c : cases) {
        auto w = window(370);
        for (int i = 0; i < c.lines; ++i) w->print("r%d\n", i);
        for (int i = 0; i < c.backs; ++i) w->scrollBackward();
        int first = -1, last = -1;
        w->visibleRange(first, last);
        EXPECT_EQ(first, c.first) << c.lines << "/" << c.backs;
        EXPECT_EQ(last, c.last) << c.lines << "/" << c.backs;
    }
}

TEST(TextWindow, ColourCodeRowsKeepTheirCodeUntilAWrap) {
    auto w = window();
    w->print("%s", "/color 10 200 30 kamu@lokal:> ");
    w->print("%s", "ls");
    w->print("\n/color 255 0 0 %s", std::string(200, 'e').c_str());
    ColorCode code;
    ASSERT_TRUE(parseColorCode(w->row(0), code));
    EXPECT_EQ(code.green, 200);
    EXPECT_STREQ(code.visible, "kamu@lokal:> ls");
    ASSERT_TRUE(parseColorCode(w->row(1), code));
    EXPECT_EQ(code.red, 255);
    EXPECT_FALSE(parseColorCode(w->row(2), code));  // the continuation has no code
}

// Rows end at the window's frame, so they break after the last blank that fits; the blanks at
// the break go, and a word longer than the row still breaks where the row ends. Only what is
// drawn counts: a leading colour code takes no room.
TEST(TextWindow, RowsBreakAfterTheLastBlankThatFits) {
    struct Case {
        int width;  // 93 pixels: 10 columns; 260: the tip's 33
        std::vector<std::string> prints;
        std::vector<std::string> rows;
    } cases[] = {
        {93, {"hello world"}, {"hello", "world"}},
        {93, {"hello ", "world!"}, {"hello", "world!"}},  // across prints
        {93, {"0123456789 abc"}, {"0123456789", "abc"}},  // the row ends at the blank
        {93, {"0123456789   abc"}, {"0123456789", "abc"}},
        {93, {"a    bcdefghijk"}, {"a", "bcdefghijk"}},
        {93, {"  abcdefghijk"}, {"  abcdefgh", "ijk"}},  // one word longer than the row
        {93, {std::string(25, 'x')}, {std::string(10, 'x'), std::string(10, 'x'), "xxxxx"}},
        {93, {"one two three four"}, {"one two", "three four"}},
        {93, {"/color 1 2 3 hello world"}, {"/color 1 2 3 hello", "world"}},
        {93, {"/color 1 2 3 abcdefghijk"}, {"/color 1 2 3 abcdefghij", "k"}},
        {260,
         {"Tip: ", " Untuk mempelajari bounced links \nketik BOUNCEHELP dalam console."},
         {"Tip:  Untuk mempelajari bounced", "links ", "ketik BOUNCEHELP dalam console."}},
        {710,
         {" Login pada port:  21, service:   ftp * Gagal. Port tidak dilindungi dengan password.",
          " Login pada port:  23, service: telnet * Gagal."},
         {" Login pada port:  21, service:   ftp * Gagal. Port tidak dilindungi dengan password. "
          "Login pada",
          "port:  23, service: telnet * Gagal."}},
    };
    for (const Case& c : cases) {
        auto w = window(370, c.width);
        for (const std::string& p : c.prints) w->print("%s", p.c_str());
        EXPECT_EQ(rows(*w), c.rows) << c.prints[0];
    }
}

// The live row (the prompt and the line being typed) has a row of its own below the printed
// text, so an answer without a final line break stays in view; the next print takes the live
// row's place, so no copy of the prompt and its cursor is left behind.
TEST(TextWindow, TheLiveRowStandsBelowThePrintedTextAndGivesWayToTheNextPrint) {
    auto w = window(370, 710);
    w->print("\n Anda tidak sedang terhubung.");
    w->showLiveRow("/color 1 2 3 uji@localhost:> |");
    w->showLiveRow("/color 1 2 3 uji@localhost:> l ");
    EXPECT_EQ(rows(*w), (std::vector<std::string>{"", " Anda tidak sedang terhubung.",
                                                  "/color 1 2 3 uji@localhost:> l "}));
    // A print in between (a map click): its own leading line break is the live row's.
    w->print("\n Host ditambahkan ke bounced link: [arsip]\n");
    w->showLiveRow("> |");
    EXPECT_EQ(rows(*w),
              (std::vector<std::string>{"", " Anda tidak sedang terhubung.",
                                        " Host ditambahkan ke bounced link: [arsip]", "> |"}));
    // The echo of a submitted line is kept, and the answer follows it.
    w->showLiveRow("> ls");
    w->keepLiveRow();
    w->print("\n Total: 0 file(s)\n");
    w->showLiveRow("> |");
    EXPECT_EQ(rows(*w), (std::vector<std::string>{"", " Anda tidak sedang terhubung.",
                                                  " Host ditambahkan ke bounced link: [arsip]",
                                                  "> ls", " Total: 0 file(s)", "> |"}));
    w->clear();
    w->showLiveRow("> |");
    EXPECT_EQ(rows(*w), (std::vector<std::string>{"> |"}));
}

class TextWindowFiles : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ng-window-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        ASSERT_TRUE(logOpen((dir / "application.log").c_str()));
    }
    void TearDown() override {
        logClose();
        fs::remove_all(dir);
    }
    fs::path write(const char* name, const std::string& bytes) {
        std::ofstream(dir / name, std::ios::binary) << bytes;
        return dir / name;
    }
    std::string log() {
        logFlush();
        std::ifstream in(dir / "application.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    fs::path dir;
};

TEST_F(TextWindowFiles, DisplayFileShowsEveryLineAsWritten) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> rows;
    } cases[] = {
        {"plain",
         "Diskon 50% untuk %s %d\nbaris dua\n",
         {"Diskon 50% untuk %s %d", "baris dua", ""}},
        {"no-final-break", "a\nb", {"a", "b", ""}},
        {"crlf", "satu %n\r\ndua\r\n\r\ntiga\r\n", {"satu %n", "dua", "", "tiga", ""}},
        {"colour", "/color 0 255 0 OK\n", {"/color 0 255 0 OK", ""}},
        {"empty", "", {""}},
    };
    for (const Case& c : cases) {
        auto w = window();
        w->displayFile(write(c.name, c.bytes).c_str(), 0);
        EXPECT_EQ(rows(*w), c.rows) << c.name;
    }
}

TEST_F(TextWindowFiles, DisplayFileClearsOnlyWhenAsked) {
    const fs::path file = write("help.txt", "bantuan\n");
    auto w = window();
    w->print("sebelum\n");
    w->displayFile(file.c_str(), 0);
    EXPECT_EQ(rows(*w), (std::vector<std::string>{"sebelum", "bantuan", ""}));
    w->displayFile(file.c_str(), 1);
    EXPECT_EQ(rows(*w), (std::vector<std::string>{"bantuan", ""}));
}

TEST_F(TextWindowFiles, DisplayFileReadsPathsWrittenWithBackslashes) {
    write("motd-21", "Selamat datang\n");
    auto w = window();
    const std::string path = dir.string() + "\\motd-21";
    w->displayFile(path.c_str(), 0);
    EXPECT_EQ(rows(*w), (std::vector<std::string>{"Selamat datang", ""}));
}

TEST_F(TextWindowFiles, MissingFileIsLoggedAndPrintsNothing) {
    auto w = window();
    w->print("tetap");
    const std::string missing = (dir / "nope.txt").string();
    w->displayFile(missing.c_str(), 1);  // the clear still happens first
    EXPECT_EQ(rows(*w), (std::vector<std::string>{""}));
    EXPECT_NE(log().find("\nzemGameWindow::displayFile() - failed to open : " + missing),
              std::string::npos);
}

TEST_F(TextWindowFiles, CreateLogsTheTextArea) {
    auto w = window(370, 710);
    EXPECT_NE(log().find("\nzemGameWindow::create() - text area : 98 x 24"), std::string::npos);
}

TEST(TipWindow, ShowTipFillsOneRowAndStampsTheGameClock) {
    ng::headless::HeadlessPlatform hp;
    hp.install();
    resetGameClock();
    hp.clock.now = 7500;
    gTipWindow.print("old tip\nsecond row");
    showTip("Ketik %s untuk 100% bantuan");
    EXPECT_EQ(rows(gTipWindow), (std::vector<std::string>{"Tip: Ketik %s untuk 100% bantuan"}));
    EXPECT_EQ(tipTime, 7);
    gTipWindow.clear();
}

}  // namespace
