/*
 * Drives the global command engine through registerCommand, execCommand, exec_Command, loadAliases
 * and initCommands, then checks what the handlers received, the console and tip window rows, and
 * the log text. Before each test the fixture creates its own temporary directory and log file,
 * resets the engine, clears both windows and attaches the console. After each test it resets and
 * clears them again. The test handlers append to gCalls in call order, so a test can compare the
 * whole sequence of calls at once. The completion dictionaries are checked by copying out their
 * names array.
 */
#include "commands/engine.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "commands/commands.h"
#include "config/language.h"
#include "config/log.h"
#include "console/window.h"
#include "platform/headless/headless.h"
#include "shell/world_reset.h"

namespace fs = std::filesystem;

namespace {

// What the test handlers saw, in call order.
std::vector<std::string> gCalls;

// Records the parameter text with an "A:" prefix, so a test sees both which handler ran and what
// it got. For example, "scan host" yields "A:host".
void handlerA(const CommandParam& p) {
    gCalls.push_back("A:" + std::string(p.text()));
}
void handlerB(const CommandParam& p) {
    gCalls.push_back("B:" + std::string(p.text()));
}
// The words as the handler got them, each in brackets, and what lies past the last one.
void handlerWords(const CommandParam& p) {
    std::string seen = "W:";
    for (int i = 0; i < p.count(); ++i) seen += "[" + std::string(p.word(i)) + "]";
    // Reads one word past the last one. The cases expect it to be empty, so "connect host" yields
    // "W:[host][]".
    seen += "[" + std::string(p.word(p.count())) + "]";
    gCalls.push_back(seen);
}

// Each test starts from a reset engine and clean windows, with gConsoleWindow attached and an
// empty gCalls. Tests may change global state freely because TearDown resets it.
class EngineTest : public ::testing::Test {
  protected:
    void SetUp() override {
        hp.install();
        // The process id and test name make the directory unique per run and per test, so
        // concurrent runs never share a log file.
        dir = fs::temp_directory_path() /
              ("ng-engine-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        // Logging must be open before the engine writes anything. ASSERT stops the test here
        // rather than letting it run with no log to inspect.
        ASSERT_TRUE(logOpen((dir / "application.log").c_str()));
        gCommandEngine.reset();
        gConsoleWindow.clear();
        gTipWindow.clear();
        // Without an attached console execCommand runs no handler, as
        // WithoutAConsoleNothingRunsAndTheErrorIsLogged shows, so every other test depends on this
        // line.
        gCommandEngine.console = &gConsoleWindow;
        gCalls.clear();
    }
    void TearDown() override {
        gCommandEngine.reset();
        gConsoleWindow.clear();
        gTipWindow.clear();
        // The log is closed before its directory is removed.
        logClose();
        fs::remove_all(dir);
    }
    std::string log() {
        // Flushes first so that text the engine has buffered is in the file before it is read
        // back.
        logFlush();
        std::ifstream in(dir / "application.log", std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    bool logHas(const std::string& text) { return log().find(text) != std::string::npos; }
    std::string aliasFile(const std::string& text) {
        const fs::path p = dir / "command.alias";
        // The temporary stream is destroyed at the end of this statement, so the file is complete
        // and closed before loadAliases opens it.
        std::ofstream(p, std::ios::binary) << text;
        return p.string();
    }
    std::vector<std::string> consoleRows() {
        std::vector<std::string> out;
        // Collects rows 0 through cursorRow inclusive. A cleared window therefore yields a single
        // empty row.
        for (int r = 0; r <= gConsoleWindow.cursorRow; ++r) out.emplace_back(gConsoleWindow.row(r));
        return out;
    }
    std::vector<std::string> names(const CompletionDictionary& d) {
        // Copies only the first count entries, in insertion order, duplicates included.
        return std::vector<std::string>(d.names, d.names + d.count);
    }
    ng::headless::HeadlessPlatform hp;
    fs::path dir;
};

TEST_F(EngineTest, LineIsSplitIntoWordAndParameter) {
    struct Case {
        const char* line;
        const char* call;  // what the "scan" handler saw, or nullptr when it did not run
    } cases[] = {
        {"scan", "A:"},
        {"scan ", "A:"},
        {"scan host", "A:host"},
        {"   scan host", "A:host"},
        {"scan   server.id  ", "A:  server.id"},  // blanks after the first kept, trailing ones go
        {"scan a b  c", "A:a b  c"},
        {"scan\thost", nullptr},  // only a blank ends the word
        {"Scan host", nullptr},   // no case folding
        {"scanner", nullptr},
    };
    gCommandEngine.registerCommand("scan", handlerA);
    for (const Case& c : cases) {
        gCalls.clear();
        gCommandEngine.execCommand(c.line);
        if (c.call) {
            // Exactly one call is expected: the single registered handler, run once.
            EXPECT_EQ(gCalls, std::vector<std::string>{c.call}) << "[" << c.line << "]";
        } else {
            EXPECT_TRUE(gCalls.empty()) << "[" << c.line << "]";
        }
    }
}

// Registering "go" twice keeps both rows. findCommand returns the newest one, exec_Command runs
// both newest first and returns 1, and commandNames keeps the duplicate in registration order.
TEST_F(EngineTest, EveryRowOfTheWordRunsNewestFirst) {
    gCommandEngine.registerCommand("go", handlerA);
    gCommandEngine.registerCommand("other", handlerB);
    gCommandEngine.registerCommand("go", handlerB);
    EXPECT_EQ(gCommandEngine.findCommand("go")->handler, &handlerB);
    // exec_Command takes a writable buffer, so the parameter lives in a char array rather than a
    // string literal.
    char param[] = "x";
    EXPECT_EQ(gCommandEngine.exec_Command("go", param), 1);
    EXPECT_EQ(gCalls, (std::vector<std::string>{"B:x", "A:x"}));
    EXPECT_EQ(names(gCommandEngine.commandNames), (std::vector<std::string>{"go", "other", "go"}));
}

TEST_F(EngineTest, HandlersGetTheParameterSplitIntoWords) {
    // 1500 characters is more than MAX_PARAM, so the first word is cut there and the " 21" after
    // it never reaches the handler.
    const std::string longWord(1500, 'h');
    struct Case {
        std::string line;
        std::string seen;
    } cases[] = {
        {"connect", "W:[]"},
        {"connect host", "W:[host][]"},
        {"connect   host   21  ", "W:[host][21][]"},
        {"connect a\tb\t c", "W:[a][b][c][]"},  // any white space parts words inside the parameter
        // The parameter is cut at MAX_PARAM characters before it is split.
        {"connect " + longWord + " 21",
         "W:[" + longWord.substr(0, qoCommandEngine::MAX_PARAM) + "][]"},
    };
    gCommandEngine.registerCommand("connect", handlerWords);
    for (const Case& c : cases) {
        gCalls.clear();
        gCommandEngine.execCommand(c.line.c_str());
        EXPECT_EQ(gCalls, std::vector<std::string>{c.seen}) << c.line.substr(0, 40);
    }
}

// An unknown word prints a blank row, the message with word and parameter in brackets, the HELP
// hint and a trailing empty row. It also fills the tip window and logs the split. The third case
// checks that printf conversions in player text come out literally.
TEST_F(EngineTest, UnknownWordPrintsTwoLinesAndShowsTheHelpTip) {
    struct Case {
        const char* line;
        const char* first;  // first console line
        const char* logged;
    } cases[] = {
        {"hack the planet ", " Perintah tidak diketahui: [hack](param: the planet)",
         "\nexecCommand : [hack][the planet]"},
        {"    ", " Perintah tidak diketahui: [](param: )", "\nexecCommand : [][]"},
        {"%s%n %d%%", " Perintah tidak diketahui: [%s%n](param: %d%%)",
         "\nexecCommand : [%s%n][%d%%]"},
    };
    for (const Case& c : cases) {
        gConsoleWindow.clear();
        gTipWindow.clear();
        gCommandEngine.execCommand(c.line);
        EXPECT_EQ(consoleRows(),
                  (std::vector<std::string>{
                      "", c.first, " Ketik HELP, untuk melihat daftar perintah yang tersedia", ""}))
            << c.line;
        EXPECT_STREQ(gTipWindow.row(0), "Tip: ");
        EXPECT_STREQ(gTipWindow.row(1), " Ketik HELP,");
        EXPECT_STREQ(gTipWindow.row(2), "untuk mengetahui semua perintah.");
        EXPECT_TRUE(logHas(c.logged)) << c.logged;
    }
}

// With the console detached, no handler runs and a critical line is logged. The tip window is
// still filled, while the console stays at its single empty row.
TEST_F(EngineTest, WithoutAConsoleNothingRunsAndTheErrorIsLogged) {
    gCommandEngine.registerCommand("ls", handlerA);
    gCommandEngine.console = nullptr;
    gCommandEngine.execCommand("ls");
    EXPECT_TRUE(gCalls.empty());
    EXPECT_TRUE(logHas("\n[CRITICAL ERROR] exec_Command() - no display window attached."));
    EXPECT_STREQ(gTipWindow.row(0), "Tip: ");
    EXPECT_EQ(consoleRows(), std::vector<std::string>{""});
}

TEST_F(EngineTest, AliasFileLines) {
    gCommandEngine.registerCommand("download", handlerA);
    gCommandEngine.registerCommand("help", handlerB);
    const std::string path = aliasFile(
        "; dl2 download is only a comment\n"
        "dl download\n"
        "get dl\n"       // an alias of an earlier alias
        "early later\n"  // names a word defined only below
        "later help\n"
        "help download\n"  // taken: silently ignored
        "lonely\n"
        "egg plomrix\n"  // the hidden command comes after the aliases
        "  spaced\t \thelp   \r\n"
        "\n");
    // Lines are handled in file order against the table as built so far. That is why "early later"
    // fails while "later help" on the next line succeeds. A ';' line is skipped, a taken name and
    // a line with no target add nothing and log nothing, and tabs and the trailing CR are trimmed.
    gCommandEngine.loadAliases(path.c_str());

    EXPECT_EQ(names(gCommandEngine.commandNames),
              (std::vector<std::string>{"download", "help", "dl", "get", "later", "spaced"}));
    EXPECT_EQ(gCommandEngine.findCommand("get")->handler, &handlerA);
    EXPECT_EQ(gCommandEngine.findCommand("help")->handler, &handlerB);
    EXPECT_EQ(gCommandEngine.findCommand("dl2"), nullptr);
    EXPECT_EQ(gCommandEngine.findCommand("egg"), nullptr);

    const std::string expected =
        "\n initGameEngine() - loading command aliases"
        "Tambahan alias: [dl] -> [download]"
        "Tambahan alias: [get] -> [dl]"
        "\nError (alias): Perintah [later] tidak ada"
        "Tambahan alias: [later] -> [help]"
        "\nError (alias): Perintah [plomrix] tidak ada"
        "Tambahan alias: [spaced] -> [help]";
    // Compares the whole log. Only error lines begin with a newline, so successful alias messages
    // run together in the text.
    EXPECT_EQ(log(), "zemLog::zemLog() - log file opened." + expected);

    gCommandEngine.execCommand("get berkas.txt");
    EXPECT_EQ(gCalls, std::vector<std::string>{"A:berkas.txt"});
}

// The Indonesian aliases stay in every language; the English edition only adds words, and only for
// a player who reads English.
TEST_F(EngineTest, AnAliasEditionAddsItsWordsToTheOriginals) {
    // The alias paths are relative, so the working directory moves into the test directory. It is
    // restored at the end, which EXPECT failures do not skip.
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    fs::create_directories("zem-data/en");
    std::ofstream("zem-data/command.alias") << "hapus delete\n";
    // The English file's "hapus help" names a word the base file already defined, so it is ignored
    // and hapus still runs handlerA. Only "rm" is new.
    std::ofstream("zem-data/en/command.alias") << "; English\nrm delete\nhapus help\n";
    struct Case {
        ng::Language language;
        std::vector<std::string> names;
    } cases[] = {
        {ng::Language::Indonesian, {"delete", "help", "hapus"}},
        {ng::Language::English, {"delete", "help", "hapus", "rm"}},
    };
    for (const Case& c : cases) {
        gCommandEngine.reset();
        gCommandEngine.registerCommand("delete", handlerA);
        gCommandEngine.registerCommand("help", handlerB);
        ng::setGameLanguage(c.language);
        gCommandEngine.loadAliases("zem-data/command.alias");
        EXPECT_EQ(names(gCommandEngine.commandNames), c.names);
        EXPECT_EQ(gCommandEngine.findCommand("hapus")->handler, &handlerA);
    }
    // Restores the language so later tests see the default Indonesian texts.
    ng::setGameLanguage(ng::Language::Indonesian);
    fs::current_path(old);
}

TEST_F(EngineTest, AliasNamesAreCutNotSplit) {
    gCommandEngine.registerCommand("help", handlerA);
    const std::string longName(300, 'q');
    gCommandEngine.loadAliases(aliasFile(longName + " help\n").c_str());
    // The 300-character name is stored cut to 255 characters. Looking up those 255 finds the row
    // bound to help, so the cut-off characters were not read as a separate target.
    const CommandEntry* row = gCommandEngine.findCommand(longName.substr(0, 255).c_str());
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->handler, &handlerA);
}

TEST_F(EngineTest, StartRegistersBuiltinsThenAliasesThenTheHiddenCommandOnce) {
    const std::string path = aliasFile("next nextlevel\n");
    // Builtins whose handler is set are expected in table order, then the alias "next", then
    // plomrix last.
    gCommandEngine.initCommands(path.c_str());
    std::vector<std::string> expected;
    for (const BuiltinCommand& c : kBuiltinCommands)
        if (c.handler) expected.push_back(c.name);
    expected.push_back("next");
    expected.push_back("plomrix");
    EXPECT_EQ(names(gCommandEngine.commandNames), expected);

    const std::string line = "\n initGameEngine() - loading command aliases";
    const std::string text = log();
    // find and rfind agree only when the loading line occurs exactly once, and the next check
    // makes sure it occurs at all.
    EXPECT_EQ(text.find(line), text.rfind(line));
    EXPECT_NE(text.find(line), std::string::npos);
}

TEST_F(EngineTest, NoReadableAliasFileMeansNoAliases) {
    // A folder or a pipe where the file should be is as good as no file, and must not block.
    fs::create_directory(dir / "folder.alias");
    // Reading a FIFO that has no writer could block. The test expects initCommands to return
    // normally anyway.
    ASSERT_EQ(mkfifo((dir / "pipe.alias").c_str(), 0600), 0);
    for (const char* name : {"missing.alias", "folder.alias", "pipe.alias"}) {
        gCommandEngine.reset();
        gCommandEngine.initCommands((dir / name).c_str());
        EXPECT_EQ(names(gCommandEngine.commandNames).back(), "plomrix") << name;
        // 26 names with plomrix last means no alias row was added for any of the three paths.
        EXPECT_EQ(names(gCommandEngine.commandNames).size(), 26u) << name;
        EXPECT_NE(gCommandEngine.findCommand("nextlevel"), nullptr) << name;
    }
}

TEST_F(EngineTest, BuiltinTableKeepsTheFixedOrder) {
    const char* order[] = {"help",   "scan",      "connect",    "logout",     "ls",
                           "cat",    "download",  "upload",     "exec",       "clear",
                           "crack",  "decrypt",   "transfer",   "abort",      "config",
                           "login",  "upgrade",   "bouncehelp", "bounceinfo", "killtrace",
                           "delete", "downgrade", "bounce",     "deletelogs", "nextlevel"};
    // Only the first 25 rows of the table are checked, by name and position.
    for (int i = 0; i < 25; ++i) EXPECT_STREQ(kBuiltinCommands[i].name, order[i]) << i;
}

TEST_F(EngineTest, NextlevelAndPlomrix) {
    gCommandEngine.initCommands((dir / "missing.alias").c_str());
    gCommandEngine.execCommand("nextlevel");
    // nextlevel only sets the request flag and prints nothing.
    EXPECT_EQ(gLevelState.nextLevelRequested, 1);
    EXPECT_EQ(consoleRows(), std::vector<std::string>{""});
    gCommandEngine.execCommand("plomrix");
    EXPECT_EQ(consoleRows(),
              (std::vector<std::string>{"", " Selamat anda berhasil menemukan EASTER EGG!",
                                        " Game ini murni freeware :-)", ""}));
}

TEST_F(EngineTest, AliasCalledPlomrixRunsBothHandlers) {
    gCommandEngine.registerCommand("help", handlerA);
    gCommandEngine.loadAliases(aliasFile("plomrix help\n").c_str());
    // The alias row for plomrix exists before the real plomrix command is registered. The word
    // then runs the help alias (seen in gCalls) and the easter-egg text reaches the console.
    gCommandEngine.registerCommand("plomrix", command_Plomrix);
    gCommandEngine.execCommand("plomrix");
    EXPECT_EQ(gCalls, std::vector<std::string>{"A:"});
    EXPECT_STREQ(gConsoleWindow.row(1), " Selamat anda berhasil menemukan EASTER EGG!");
}

TEST_F(EngineTest, FullDictionaryLogsAndDropsTheName) {
    CompletionDictionary& d = gLevelState.fileNames;
    // The dictionary holds 100 names. The 101st add is logged with its name and dropped, and the
    // absence of "(file99)" in the log shows that no earlier add failed.
    for (int i = 0; i < 101; ++i) d.add(("file" + std::to_string(i)).c_str());
    EXPECT_EQ(d.count, 100);
    EXPECT_STREQ(d.names[99], "file99");
    EXPECT_TRUE(logHas("\nERROR : Command dictionary full (file100)"));
    EXPECT_FALSE(logHas("(file99)"));
    EXPECT_STREQ(d.lookup("file100", 0), nullptr);
    // clear empties the dictionary, so adding works again afterwards.
    d.clear();
    d.add("again");
    EXPECT_EQ(names(d), std::vector<std::string>{"again"});
}

TEST_F(EngineTest, DictionaryLookupByPrefixAndIndex) {
    CompletionDictionary& d = gLevelState.hostNames;
    for (const char* n : {"scan", "server", "bank", "sel"}) d.add(n);
    struct Case {
        const char* prefix;
        int n;
        const char* found;
    } cases[] = {
        {"s", 0, "scan"},    {"s", 1, "server"},  {"s", 2, "sel"},       {"s", 9, "sel"},
        {"se", 0, "server"}, {"bank", 0, "bank"}, {"banks", 0, nullptr}, {"", 0, nullptr},
    };
    for (const Case& c : cases) {
        const char* got = d.lookup(c.prefix, c.n);
        if (c.found) {
            EXPECT_STREQ(got, c.found) << c.prefix << " " << c.n;
        } else {
            EXPECT_EQ(got, nullptr) << c.prefix << " " << c.n;
        }
    }
}

TEST_F(EngineTest, ResetGivesAFreshEngine) {
    gCommandEngine.initCommands((dir / "missing.alias").c_str());
    gLevelState.hostNames.add("h");
    gLevelState.nextLevelRequested = 1;
    gLevelState.op.busyMarker = 1;
    // The engine's reset is its own rows; the level's record is the world reset's.
    resetWorld();
    EXPECT_EQ(gCommandEngine.firstRow(), nullptr);
    EXPECT_EQ(gCommandEngine.commandNames.count, 0);
    EXPECT_EQ(gLevelState.hostNames.count, 0);
    EXPECT_EQ(gCommandEngine.console, nullptr);
    EXPECT_EQ(gLevelState.nextLevelRequested, 0);
    EXPECT_EQ(gLevelState.op.busyMarker, -1);
}

}  // namespace
