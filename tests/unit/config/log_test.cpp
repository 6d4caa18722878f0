#include "config/log.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/before_wait.h"

namespace fs = std::filesystem;

namespace {

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = fs::temp_directory_path() /
              ("ng-log-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir);
        path = dir / "application.log";
    }
    void TearDown() override {
        logClose();
        fs::remove_all(dir);
    }
    fs::path dir, path;
};

const std::string kOpened = "zemLog::zemLog() - log file opened.";

TEST_F(LogTest, FreshRunReplacesTheOldFileAndStartsWithTheOpeningLine) {
    std::ofstream(path) << "left over from the previous run\nmore\n";
    ASSERT_TRUE(logOpen(path.c_str()));
    EXPECT_EQ(readAll(path), kOpened);
}

TEST_F(LogTest, MessagesReachTheFileAtTheFlushAndCloseWritesTheLastLine) {
    ASSERT_TRUE(logOpen(path.c_str()));
    gLog.print("\nModule::load() - %d hosts from %s", 3, "level-1");
    // Held until the frame's flush: a level's thousands of lines cost one write, not one each.
    EXPECT_EQ(readAll(path), kOpened);
    logFlush();
    EXPECT_EQ(readAll(path), kOpened + "\nModule::load() - 3 hosts from level-1");
    zemLog other;  // every logger object writes to the same file
    other.print("\n[ERROR]x");
    logClose();
    EXPECT_EQ(readAll(path), kOpened + "\nModule::load() - 3 hosts from level-1\n[ERROR]x" +
                                 "\nzemLog::~zemLog() - log file closed..");
}

TEST_F(LogTest, LinesAreOnDiskBeforeTheGameWaitsOnAMessageBox) {
    ASSERT_TRUE(logOpen(path.c_str()));
    gLog.print("\n[WARNING] no sound device: safe mode");
    ng::beforeWait();  // what every backend calls before it shows a box
    EXPECT_EQ(readAll(path), kOpened + "\n[WARNING] no sound device: safe mode");
}

TEST_F(LogTest, MoreThanTheBufferHoldsArrivesWholeAndInOrder) {
    ASSERT_TRUE(logOpen(path.c_str()));
    std::string expected = kOpened;
    for (int i = 0; i < 5000; ++i) {
        gLog.print("\nrule %d of host node-%d", i, i / 100);
        expected += "\nrule " + std::to_string(i) + " of host node-" + std::to_string(i / 100);
    }
    logFlush();
    EXPECT_EQ(readAll(path), expected);
}

// A game that dies without closing its log still leaves every line it wrote, the last one too.
struct Death {
    const char* name;
    void (*die)();
    bool sanitizerSignal;  // a signal the sanitizer runtime takes for its own report
};
const Death kDeaths[] = {
    {"abort", [] { std::abort(); }, false},
    {"segmentation fault", [] { ::raise(SIGSEGV); }, true},
    {"bus error", [] { ::raise(SIGBUS); }, true},
    {"floating point", [] { ::raise(SIGFPE); }, true},
    {"exit without close", [] { std::exit(3); }, false},
};

#if defined(__SANITIZE_ADDRESS__)
// Under the sanitizers their runtime answers SEGV, BUS and FPE before the game's handler can write
// (which of them depends on its options), so only the other deaths can be told there.
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

TEST_F(LogTest, ADyingGameLeavesItsLastLine) {
    for (const Death& death : kDeaths) {
        SCOPED_TRACE(death.name);
        if (kSanitized && death.sanitizerSignal) continue;
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (!logOpen(path.c_str())) ::_exit(9);
            gLog.print("\nlast words before %s", death.name);
            death.die();
            ::_exit(8);  // not reached
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The signal still ends the game as it would have: the handler only writes the lines.
        if (std::string(death.name) == "exit without close")
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 3);
        else
            EXPECT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(readAll(path), kOpened + "\nlast words before " + death.name);
    }
}

TEST_F(LogTest, LongMessagesAreCutTo1023Characters) {
    ASSERT_TRUE(logOpen(path.c_str()));
    const std::string big(3000, 'x');
    gLog.print("%s", big.c_str());
    gLog.print("|");
    logFlush();
    EXPECT_EQ(readAll(path), kOpened + std::string(1023, 'x') + "|");
}

TEST_F(LogTest, GameRunsOnWhenTheFileCannotBeCreated) {
    EXPECT_FALSE(logOpen((dir / "no-such-dir" / "application.log").c_str()));
    EXPECT_FALSE(logIsOpen());
    gLog.print("\nnothing to write to %s", "but no harm");
    logClose();
    EXPECT_FALSE(fs::exists(dir / "no-such-dir"));
}

}  // namespace
