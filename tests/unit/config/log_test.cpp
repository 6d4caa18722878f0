#include "config/log.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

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

TEST_F(LogTest, EveryMessageIsOnDiskAtOnceAndCloseWritesTheLastLine) {
    ASSERT_TRUE(logOpen(path.c_str()));
    gLog.print("\nModule::load() - %d hosts from %s", 3, "level-1");
    // Flushed per message: readable before the log is closed.
    EXPECT_EQ(readAll(path), kOpened + "\nModule::load() - 3 hosts from level-1");
    zemLog other;  // every logger object writes to the same file
    other.print("\n[ERROR]x");
    logClose();
    EXPECT_EQ(readAll(path), kOpened + "\nModule::load() - 3 hosts from level-1\n[ERROR]x" +
                                 "\nzemLog::~zemLog() - log file closed..");
}

TEST_F(LogTest, LongMessagesAreCutTo1023Characters) {
    ASSERT_TRUE(logOpen(path.c_str()));
    const std::string big(3000, 'x');
    gLog.print("%s", big.c_str());
    gLog.print("|");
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
