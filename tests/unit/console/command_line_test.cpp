/*
 * Tests CommandLine, the console's line editor. Each key code goes to key() with the console
 * window and the completion lists for commands, hosts and files. key() edits the line and cursor,
 * walks a ten-line history, completes words on Tab and scrolls the console on page keys. On Enter
 * a non-empty line is offered through takenLine until pushHistory stores it and clears the editor.
 * The fixture resets the game clock, creates a console window and registers the engine's commands.
 * displayLine reads the headless clock to blink the cursor mark.
 */
#include "console/command_line.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "commands/engine.h"
#include "config/keys.h"
#include "config/log.h"
#include "console/window.h"
#include "platform/headless/headless.h"
#include "state/gameclock.h"

namespace fs = std::filesystem;

namespace {

// A key script: text is typed character by character, the rest are key codes.
struct Keys {
    // Plain characters are stored as their byte values and special keys as KEY_ codes, in the
    // order they are fed.
    std::vector<int> codes;
    Keys() = default;
    // Not explicit on purpose: a string literal can stand where Keys is expected, as in
    // feed("draft").
    Keys(const char* text) { type(text); }
    Keys& type(const std::string& text) {
        // Going through unsigned char turns a byte above 127 into a code from 128 to 255 instead
        // of a negative int.
        for (unsigned char c : text) codes.push_back(c);
        return *this;
    }
    Keys& press(int code, int times = 1) {
        for (int i = 0; i < times; ++i) codes.push_back(code);
        return *this;
    }
};

class CommandLineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hp.install();
        resetGameClock();
        console = std::make_unique<zemGameWindow>();
        console->create(0, 0, 710, 370, nullptr, true);
        // The alias file does not exist, so the completable command names are the ones
        // initCommands registers without it. TabCompletion depends on their order.
        engine.initCommands("no-such-alias-file");
    }

    void feed(const Keys& keys) {
        // Each key also gets the console, which page keys scroll and typing returns to the newest
        // output.
        for (int code : keys.codes) editor.key(code, *console, sources());
    }
    // Types a line and submits it the way the playing screen does.
    void submit(const std::string& text) {
        // An ASSERT here ends only this helper, but the failure still marks the test as failed.
        feed(Keys(text.c_str()).press(KEY_ENTER));
        ASSERT_NE(editor.takenLine(), nullptr) << text;
        editor.pushHistory();
    }
    CompletionSources sources() const {
        // The pointers aim at fixture members, so they stay valid for the whole test and see names
        // a test adds later.
        return {&engine.commandNames, &level.hostNames, &level.fileNames};
    }

    // Each case starts from a fresh editor, feeds its keys and checks the line and the cursor.
    struct Case {
        const char* what;
        Keys keys;
        std::string line;
        int cursor;
    };
    void run(const std::vector<Case>& cases) {
        for (const Case& c : cases) {
            // Assigning a fresh editor drops history and any completion in progress; the console
            // and the level lists stay as they are.
            editor = CommandLine();
            feed(c.keys);
            EXPECT_EQ(editor.line(), c.line) << c.what;
            EXPECT_EQ(editor.cursor(), c.cursor) << c.what;
            // No case presses Enter, so a line on offer would mean a key was misread as Enter.
            EXPECT_EQ(editor.takenLine(), nullptr) << c.what;
        }
    }

    ng::headless::HeadlessPlatform hp;
    std::unique_ptr<zemGameWindow> console;
    qoCommandEngine engine;
    LevelState level;
    CommandLine editor;
};

// kAlphabet twice plus "0123" is 56 characters; the first 55 are both alphabets and "012", one
// full line at the typing limit.
const std::string kAlphabet = "abcdefghijklmnopqrstuvwxyz";
// 55 distinct-enough characters: a full typed line.
const std::string kFull = (kAlphabet + kAlphabet + "0123").substr(0, 55);

TEST_F(CommandLineTest, EditingKeys) {
    // Worked numbers: an insert at column 10 keeps kFull[0,10), then X, then kFull[10,54), still
    // 55 characters, with the cursor at 11. Twenty-five lefts from 55 reach column 30; backspace
    // removes index 29 and leaves the cursor at 29.
    run({
        {"56th character ignored", Keys(kFull.c_str()).type("X"), kFull, 55},
        {"insert on a full line loses the last character",
         Keys(kFull.c_str()).press(KEY_HOME).press(KEY_RIGHT, 10).type("X"),
         kFull.substr(0, 10) + "X" + kFull.substr(10, 44), 11},
        {"backspace on a full line", Keys(kFull.c_str()).press(KEY_LEFT, 25).press(KEY_BACKSPACE),
         kFull.substr(0, 29) + kFull.substr(30), 29},
        {"delete inside a full line", Keys(kFull.c_str()).press(KEY_HOME).press(KEY_DELETE),
         kFull.substr(1), 0},
        {"delete at the end", Keys("abc").press(KEY_DELETE), "abc", 3},
        {"backspace at column 0", Keys("abc").press(KEY_HOME).press(KEY_BACKSPACE), "abc", 0},
        {"left stops at 0, right at the end",
         Keys("ab").press(KEY_LEFT, 5).type("x").press(KEY_RIGHT, 5).type("y"), "xaby", 4},
        {"end after home", Keys("abc").press(KEY_HOME).press(KEY_END).type("d"), "abcd", 4},
        {"control codes and unused keys type nothing",
         Keys("a").press('\r').press('\n').press(KEY_F5).press(KEY_INSERT), "a", 1},
    });
}

// Enter with the cursor in the middle still offers the whole line. After pushHistory the history
// position is one past the newest entry.
TEST_F(CommandLineTest, EnterOffersOnlyANonEmptyLineAndPushClearsIt) {
    feed(Keys().press(KEY_ENTER));
    EXPECT_EQ(editor.takenLine(), nullptr);
    feed(Keys("scan gudang").press(KEY_LEFT, 3).press(KEY_ENTER));
    ASSERT_NE(editor.takenLine(), nullptr);
    EXPECT_STREQ(editor.takenLine(), "scan gudang");
    editor.pushHistory();
    EXPECT_EQ(editor.takenLine(), nullptr);
    EXPECT_EQ(editor.line(), "");
    EXPECT_EQ(editor.cursor(), 0);
    EXPECT_EQ(editor.historyCount(), 1);
    EXPECT_EQ(editor.historyPos(), 1);
}

// The first Up saves "draft". Up stops at the oldest entry, Down past the newest brings back the
// draft, and each step puts the cursor at the end of the line.
TEST_F(CommandLineTest, HistoryWalkComesBackToTheTypedLine) {
    submit("one");
    submit("two");
    submit("three");
    feed("draft");
    struct Step {
        int key;
        std::string line;
    } steps[] = {
        {KEY_UP, "three"},   {KEY_UP, "two"},     {KEY_UP, "one"},
        {KEY_UP, "one"},     {KEY_DOWN, "two"},   {KEY_DOWN, "three"},
        {KEY_DOWN, "draft"}, {KEY_DOWN, "draft"},  // nothing newer than the typed line
        {KEY_UP, "three"},  // and the walk starts again from the newest entry
    };
    for (const Step& s : steps) {
        feed(Keys().press(s.key));
        EXPECT_EQ(editor.line(), s.line);
        EXPECT_EQ(editor.cursor(), int(s.line.size()));
    }
}

TEST_F(CommandLineTest, KeyDownNeverReplacesTheLineBeingTyped) {
    // A walk leaves "old" as the saved line; it must not come back over later typing.
    submit("first");
    // Up then Down restores "old", which Enter then submits, leaving "old" as the last saved line.
    feed(Keys("old").press(KEY_UP).press(KEY_DOWN));
    ASSERT_EQ(editor.line(), "old");
    feed(Keys().press(KEY_ENTER));
    editor.pushHistory();

    feed(Keys("new").press(KEY_DOWN));
    EXPECT_EQ(editor.line(), "new");
    // Also right after restoring: an edit of the restored line survives a further KEY_DOWN.
    feed(Keys().press(KEY_UP).press(KEY_DOWN).type("!").press(KEY_DOWN));
    EXPECT_EQ(editor.line(), "new!");
    // With no history at all.
    editor.reset();
    // With an empty history, Down and Up must leave the typed "x" alone.
    feed(Keys("x").press(KEY_DOWN).press(KEY_UP));
    EXPECT_EQ(editor.line(), "x");
}

TEST_F(CommandLineTest, HistoryKeepsTheNewestTenLines) {
    // Eleven lines go in (cmd0 to cmd10). The oldest, cmd0, is dropped, and twelve Up presses stop
    // at cmd1.
    for (int i = 0; i <= 10; ++i) submit("cmd" + std::to_string(i));
    ASSERT_EQ(editor.historyCount(), 10);
    EXPECT_EQ(editor.historyEntry(0), "cmd1");
    EXPECT_EQ(editor.historyEntry(9), "cmd10");
    feed(Keys().press(KEY_UP, 12));
    EXPECT_EQ(editor.line(), "cmd1");
}

TEST_F(CommandLineTest, ResetStartsALevelWithoutHistory) {
    submit("one");
    feed(Keys("half").press(KEY_LEFT));
    editor.reset();
    EXPECT_EQ(editor.line(), "");
    EXPECT_EQ(editor.cursor(), 0);
    EXPECT_EQ(editor.historyCount(), 0);
    EXPECT_EQ(editor.historyPos(), 0);
    // After reset, Up finds no history and the line stays empty.
    feed(Keys().press(KEY_UP));
    EXPECT_EQ(editor.line(), "");
}

TEST_F(CommandLineTest, TabCompletion) {
    level.hostNames.add("gudang");
    level.hostNames.add("corp-alpha");
    level.hostNames.add("corp-beta");
    level.fileNames.add("laporan.txt");
    level.fileNames.add("gudang-kunci.key");
    // The first word completes from command names in registration order, one per press, and then
    // stays on the last match. Later words complete from hosts, then files; a first word that no
    // command starts also falls back to hosts. The cursor must sit right after letters. A blank is
    // added unless one already follows.
    run({
        {"d: registration order", Keys("d").press(KEY_TAB), "download ", 9},
        {"d, twice", Keys("d").press(KEY_TAB, 2), "decrypt ", 8},
        {"d, three times", Keys("d").press(KEY_TAB, 3), "delete ", 7},
        {"d, four times", Keys("d").press(KEY_TAB, 4), "downgrade ", 10},
        {"d, five times", Keys("d").press(KEY_TAB, 5), "deletelogs ", 11},
        {"d, then it stays", Keys("d").press(KEY_TAB, 8), "deletelogs ", 11},
        {"host name after connect", Keys("connect gu").press(KEY_TAB), "connect gudang ", 15},
        {"empty prefix", Keys("cat ").press(KEY_TAB, 2), "cat ", 4},
        {"at column 0", Keys("scan").press(KEY_HOME).press(KEY_TAB), "scan", 0},
        {"inside a word", Keys("scan").press(KEY_LEFT, 2).press(KEY_TAB), "scan", 2},
        {"files after hosts", Keys("cat lap").press(KEY_TAB), "cat laporan.txt ", 16},
        {"a first word no command starts", Keys("gu").press(KEY_TAB), "gudang ", 7},
        {"nothing matches", Keys("cat zz").press(KEY_TAB, 2), "cat zz", 6},
        // Later presses ask the lists of the first press: hosts, never the command "connect".
        {"scan co, twice", Keys("scan co").press(KEY_TAB, 2), "scan corp-beta ", 15},
        {"scan co, thrice", Keys("scan co").press(KEY_TAB, 3), "scan corp-beta ", 15},
        // Before an existing blank: no blank is added, and the next press replaces the name.
        {"before a word", Keys("d gudang").press(KEY_HOME).press(KEY_RIGHT).press(KEY_TAB),
         "download gudang", 9},
        {"before a word, twice",
         Keys("d gudang").press(KEY_HOME).press(KEY_RIGHT).press(KEY_TAB, 2), "decrypt gudang", 8},
        {"a key between presses starts anew",
         Keys("d").press(KEY_TAB).press(KEY_BACKSPACE).press(KEY_TAB), "download ", 9},
    });
}

// A completion may make the line longer than typing could; all of it is edited, kept and cleared.
TEST_F(CommandLineTest, LinesLongerThanTheTypingLimitStayWhole) {
    // The host name is 66 characters, so the completed line "connect " + host + " " is 75
    // characters, well past the 55 that typing allows.
    const std::string host = "relay-" + std::string(60, 'q');
    level.hostNames.add(host.c_str());
    const std::string full = "connect " + host + " ";
    feed(Keys("connect r").press(KEY_TAB));
    ASSERT_EQ(editor.line(), full);

    feed(Keys().press(KEY_BACKSPACE));
    EXPECT_EQ(editor.line(), full.substr(0, full.size() - 1));
    // After the backspace and the delete the line is 73 characters. Typing "c" at column 0 keeps
    // it at 73 by dropping the last character.
    feed(Keys().press(KEY_HOME).press(KEY_DELETE));
    EXPECT_EQ(editor.line(), "onnect " + host);
    feed(Keys().type("c"));  // at the limit: the last character makes room
    EXPECT_EQ(editor.line(), "connect " + host.substr(0, host.size() - 1));

    feed(Keys().press(KEY_END).press(KEY_ENTER));
    ASSERT_NE(editor.takenLine(), nullptr);
    // The submitted line is copied before pushHistory clears the editor.
    const std::string submitted = editor.takenLine();
    editor.pushHistory();
    EXPECT_EQ(editor.line(), "");
    feed("ls");
    EXPECT_EQ(editor.line(), "ls");  // no tail of the long line behind it
    feed(Keys().press(KEY_UP));
    // History keeps the long line whole, and Up places the cursor after its last character.
    EXPECT_EQ(editor.line(), submitted);
    EXPECT_EQ(editor.cursor(), int(submitted.size()));
    feed(Keys().press(KEY_DOWN));
    EXPECT_EQ(editor.line(), "ls");
}

TEST_F(CommandLineTest, DisplayLineBlinksTheCursorMarkOnceASecond) {
    feed(Keys("abcd").press(KEY_LEFT, 2));
    struct Case {
        int ms;
        const char* shown;
    } cases[] = {{0, "ab cd"}, {499, "ab cd"}, {500, "ab|cd"}, {999, "ab|cd"}, {1200, "ab cd"}};
    for (const Case& c : cases) {
        // The headless clock is the time displayLine reads, so each case can set it directly.
        hp.clock.now = c.ms;
        EXPECT_EQ(editor.displayLine(), c.shown) << c.ms;
    }
    feed(Keys().press(KEY_END));
    hp.clock.now = 700;
    EXPECT_EQ(editor.displayLine(), "abcd|");
    // Cut to the room given, always with the cursor mark in sight.
    EXPECT_EQ(editor.displayLine(3), "cd|");
    feed(Keys().press(KEY_HOME));
    EXPECT_EQ(editor.displayLine(3), "|ab");
    EXPECT_EQ(editor.displayLine(5), "|abcd");
}

TEST_F(CommandLineTest, PageKeysScrollTheConsoleAndTypingReturnsToTheNewest) {
    // A hundred lines give room to scroll. Each page key moves five lines: two Page Up presses
    // reach 10, and one Page Down returns to 5.
    for (int i = 0; i < 100; ++i) console->print("r%d\n", i);
    feed(Keys().press(KEY_PAGEUP, 2));
    EXPECT_EQ(console->scrollBack, 10);
    feed(Keys().press(KEY_PAGEDOWN));
    EXPECT_EQ(console->scrollBack, 5);
    feed("a");
    EXPECT_EQ(console->scrollBack, 0);
    EXPECT_EQ(editor.line(), "a");
}

TEST_F(CommandLineTest, HistoryAndTabStepsAreLogged) {
    // The folder is named by process id so parallel test runs do not share one log.
    const fs::path dir = fs::temp_directory_path() / ("ng-cmdline-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    ASSERT_TRUE(logOpen((dir / "application.log").c_str()));
    submit("ls");
    feed(Keys("draft").press(KEY_UP).press(KEY_DOWN));
    feed(Keys().press(KEY_END).type(" d").press(KEY_TAB, 2));
    // The log is closed before it is read, so every line has been written to the file.
    logClose();
    std::stringstream text;
    text << std::ifstream(dir / "application.log").rdbuf();
    // The folder is removed before the checks, so a failed expectation leaves nothing behind.
    fs::remove_all(dir);
    EXPECT_NE(text.str().find("\nKEY_UP : 0"), std::string::npos);
    EXPECT_NE(text.str().find("\nrestore original command line [draft]"), std::string::npos);
    // Not the first word, so no command is offered; the second press counts on.
    EXPECT_NE(text.str().find("\nTAB : [d][0]->[]\nTAB : [d][1]->[]"), std::string::npos);
}

}  // namespace
