/*
 * Tests of how a host is loaded from its folder in the harbor test story: its info numbers,
 * services and passwords, files and file rules. Each test starts from a fresh world with
 * harbor.mod chosen, often rewrites a host's files under kLevel, then loads the host by name and
 * checks the fields it got. Some tests also read the log written during the load. Two tests
 * exercise the password helpers on their own: random draws and the scramble marker. Out-of-range
 * or short input is expected to be clamped or cut, read as zeros, and logged.
 */
#include "world/host.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "config/options.h"
#include "config/ranges.h"
#include "config/story.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "state/random.h"
#include "support/fresh_world.h"
#include "support/workdir.h"

namespace {

using testsupport::Workdir;

// The level folder whose host files the tests overwrite before loading.
const std::string kLevel = "story-harbor/level-docks/";

// SetUp must pick harbor.mod before any load, since loadFromFile reads the host folders of the
// level named by kLevel.
struct Host : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    Workdir wd{"world"};
    // Kept behind a pointer so load can replace it with a fresh qoHost each time.
    std::unique_ptr<qoHost> host = std::make_unique<qoHost>();
    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
        ASSERT_TRUE(setGameMod("harbor.mod"));
    }
    // Resetting first means nothing from an earlier load survives into the next one, so a second
    // load of the same host is a clean reload.
    qoHost& load(const char* name) {
        *host = qoHost();
        // The tests keep the reference returned by loadFromFile as the loaded host.
        return host->loadFromFile(name);
    }
};

TEST_F(Host, InfoGivesMapOffsetsMoneyAndKey) {
    qoHost& h = load("gate-01");
    EXPECT_EQ(h.mName, "gate-01");
    // Map positions carry fixed offsets, 10 on x and 30 on y: an info of "42" loads as x 52 and y
    // 30 in ShortAndMissingFilesReadAsZerosAndStop.
    EXPECT_EQ(h.mMapX, 130);
    EXPECT_EQ(h.mMapY, 75);
    EXPECT_EQ(h.mMoney, 5000);
    EXPECT_EQ(h.mKeyBits, 256);
    EXPECT_EQ(h.mBouncesLeft, 3);
    EXPECT_EQ(h.mHasTraces, 0);
}

TEST_F(Host, DynamicDifficultyScalesTheKey) {
    gOptions.dynamic_difficulty = 1;
    // The trailing comment gives these upgrades as player level 4, so gate-01's 256-bit key is
    // expected to become 1024 bits.
    gPlayer.cpu1 = 3, gPlayer.cpu2 = 3, gPlayer.firewall = 3, gPlayer.nnadapter = 0;  // level 4
    EXPECT_EQ(load("gate-01").mKeyBits, 256 * 4);
}

TEST_F(Host, PasswordWords) {
    qoHost& h = load("gate-01");
    struct Case {
        int port;
        const char* name;
        int locked;
        const char* password;
    } cases[] = {
        {21, "ftp", 0, "none"},
        {22, "ssh", 1, "None"},       // only the exact word opens a service
        {443, "https", 1, "s3cret"},  // scrambled in the file
        {80, "http", 1, "rnXY"},      // not one of the six forms: a literal
        {80, "http-alt", 1, "letmein"},
    };
    // The count and the vector must agree before indexing by position below.
    ASSERT_EQ(h.serviceCount(), 5);
    ASSERT_EQ(h.mServices.size(), 5u);
    for (int i = 0; i < 5; ++i) {
        EXPECT_EQ(h.mServices[i].port, cases[i].port);
        EXPECT_EQ(h.mServices[i].mName, cases[i].name);
        EXPECT_EQ(h.mServices[i].locked, cases[i].locked) << cases[i].name;
        EXPECT_EQ(h.mServices[i].password, cases[i].password) << cases[i].name;
    }
    // Port 80 is listed twice: the later service wins.
    EXPECT_EQ(h.findService(80), 4);
    EXPECT_EQ(h.findService(21), 0);
    EXPECT_EQ(h.findService(8080), -1);
    // Only ftp has the open word "none"; ssh's "None" stays locked.
    EXPECT_EQ(h.openServiceCount(), 1);
}

TEST_F(Host, RandomPasswordsHaveTheirLengthLettersAToTAndChangePerLoad) {
    const int lengths[] = {4, 8, 12, 16, 32, 64};
    qoHost& h = load("warehouse");
    // Six services carry random-password forms, in the lengths listed, and a seventh carries the
    // bare marker.
    ASSERT_EQ(h.serviceCount(), 7);
    std::string first[6];
    for (int i = 0; i < 6; ++i) {
        const char* pw = h.mServices[i].password.c_str();
        ASSERT_EQ(std::strlen(pw), static_cast<size_t>(lengths[i]));
        for (const char* p = pw; *p; ++p) EXPECT_TRUE(*p >= 'a' && *p <= 't') << pw;
        EXPECT_EQ(h.mServices[i].locked, 1);
        first[i] = pw;
    }
    // Two services loaded in the same millisecond still differ.
    EXPECT_NE(std::string(h.mServices[1].password).substr(0, 4), first[0]);
    EXPECT_EQ(h.mServices[6].password, "");  // the bare marker is the empty password
    load("warehouse");
    // Index 0 is left out here: a 4-letter draw from 20 letters repeats far more readily than the
    // longer ones.
    for (int i = 1; i < 6; ++i) EXPECT_NE(first[i], h.mServices[i].password) << lengths[i];
}

TEST_F(Host, SeededOnceNotPerPassword) {
    // The game clock stands still while a level loads; draws must still move on.
    char a[9], b[9];
    // Without a reseed between them, two draws continue one sequence and differ.
    randomPassword(a, 8);
    randomPassword(b, 8);
    EXPECT_STRNE(a, b);
    // The same seed before each draw gives the same password, so draws depend only on the seed.
    gameRandomSeed(99);
    randomPassword(a, 8);
    gameRandomSeed(99);
    randomPassword(b, 8);
    EXPECT_STREQ(a, b);
}

TEST(Unscramble, IsItsOwnInverseWithTheMarker) {
    const struct {
        const char* in;
        const char* out;
    } cases[] = {{"XEC", ""},
                 {"XEC,l<-:+", "s3cret"},
                 {"plain", "plain"},
                 {"xecABC", "xecABC"},
                 {"XE", "XE"}};
    // Only a text starting with the exact upper-case marker "XEC" is unscrambled, and the marker
    // is removed. "xecABC" and the too-short "XE" come back unchanged, and "XEC" alone gives the
    // empty password.
    for (const auto& c : cases) {
        char buf[32];
        std::strcpy(buf, c.in);
        unscramblePassword(buf);
        EXPECT_STREQ(buf, c.out) << c.in;
    }
    // Scrambling every printable character and unscrambling gives it back.
    for (int ch = 33; ch < 127; ++ch) {
        // Builds the scrambled form of ch after the marker. Unscrambling must restore ch in
        // buf[0], with the marker gone and the result still a printable character.
        char buf[5] = {'X', 'E', 'C', static_cast<char>((PASSWORD_SCRAMBLE_K - ch) & 0xFF), 0};
        unscramblePassword(buf);
        EXPECT_EQ(buf[0], ch);
        EXPECT_TRUE(buf[0] > 32 && buf[0] < 127);
    }
}

TEST_F(Host, FilesSizesAndRules) {
    const std::string files = kLevel + "gate-01/files/";
    Workdir::write(files + "big.bin", std::string(12345, 'b'));
    Workdir::write(files + "small.txt", std::string(700, 's'));
    std::filesystem::create_directories(files + "sub-dir");
    qoHost& h = load("gate-01");
    struct Case {
        const char* name;
        int size;
    } cases[] = {{"big.bin", 5000},  {"empty.dat", 1},   {"notes", 20},
                 {"readme.txt", 37}, {"small.txt", 700}, {"sub-dir", 1}};
    ASSERT_EQ(h.fileCount(), 6);
    // Files come back sorted by name, the subfolder included, each with the size listed in cases.
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(h.mFiles[i].mName, cases[i].name);  // sorted by name
        EXPECT_EQ(h.mFiles[i].sizeMb(), cases[i].size) << cases[i].name;
    }
    EXPECT_EQ(h.mFiles[3].path(), files + "readme.txt");
    EXPECT_EQ(h.findFile("notes"), 2);
    // File lookup is case-sensitive.
    EXPECT_EQ(h.findFile("Notes"), -1);
    ASSERT_EQ(h.fileRuleCount(), 3);
    EXPECT_EQ(h.hasFileRule("readme.txt", 21), 1);
    EXPECT_EQ(h.hasFileRule("readme.txt", 80), 0);
    EXPECT_EQ(h.hasFileRule("NOTES", 80), 0);
    // The last of two files with one name wins.
    h.mFiles[5].mName = "notes";
    EXPECT_EQ(h.findFile("notes"), 5);
}

TEST_F(Host, HundredFilesAtMost) {
    // Names are zero-padded so their sorted order matches creation order, making f099 the 100th.
    for (int i = 0; i < 150; ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "f%03d", i);
        Workdir::write(kLevel + "vault/files/" + name, "x");
    }
    wd.openLog();
    qoHost& h = load("vault");
    // The load keeps only HOST_MAX_FILES and logs how many it found.
    EXPECT_EQ(h.fileCount(), HOST_MAX_FILES);
    EXPECT_EQ(h.mFiles[99].mName, "f099");
    EXPECT_NE(wd.log().find("[vault] holds 150 files, only 100 are used"), std::string::npos);
}

TEST_F(Host, HackedWithAndWithoutServices) {
    const struct {
        const char* host;
        int hacked;
    } cases[] = {
        {"ledger", 1},     // every service "none", no key
        {"vault", 0},      // no services but a key
        {"kiosk", 1},      // no services, no key
        {"warehouse", 0},  // locked services and a key
    };
    // A host counts as hacked only when no service is locked and its key length is 0.
    for (const auto& c : cases) EXPECT_EQ(load(c.host).isHacked(), c.hacked) << c.host;
    qoHost& h = load("warehouse");
    for (HostService& s : h.mServices) s.locked = 0;
    EXPECT_EQ(h.isHacked(), 0);  // the key still stands
    h.mKeyBits = 0;
    EXPECT_EQ(h.isHacked(), 1);
}

TEST_F(Host, ShortAndMissingFilesReadAsZerosAndStop) {
    wd.openLog();
    const std::string dir = kLevel + "kiosk/";
    Workdir::write(dir + "info", "42");
    // The file announces 9 services but holds one full line and a telnet line without a password.
    // The load keeps these 2, reads the missing password as empty, and stops.
    Workdir::write(dir + "services", "9\n22 ssh sesame\n23 telnet");  // 9 announced, 1 and a bit
    qoHost& h = load("kiosk");                                        // and no filerules at all
    // The info holds only x = 42: it loads as 42 + 10, and the missing y reads as 0 + 30.
    EXPECT_EQ(h.mMapX, 52);
    EXPECT_EQ(h.mMapY, 30);
    EXPECT_EQ(h.mMoney, 0);
    ASSERT_EQ(h.serviceCount(), 2);
    EXPECT_EQ(h.mServices[1].mName, "telnet");
    EXPECT_EQ(h.mServices[1].password, "");
    EXPECT_EQ(h.fileRuleCount(), 0);
    EXPECT_EQ(h.fileCount(), 0);
    const std::string log = wd.log();
    EXPECT_NE(log.find("file ends early (" + dir + "info)"), std::string::npos) << log;
    EXPECT_NE(log.find("cannot open (" + dir + "filerules)"), std::string::npos) << log;
}

TEST_F(Host, AbsurdCountsAndWordsAreCut) {
    const std::string dir = kLevel + "kiosk/";
    // Values beyond int's range are held to the map's range before the offsets are added, and the
    // negative key length becomes 0.
    Workdir::write(dir + "info", "99999999999 -99999999999 7 -64");
    // A negative service count loads no services, even though a service line follows.
    Workdir::write(dir + "services", "-5\n22 ssh x\n");
    std::string rules = "2000000000\n";
    for (int i = 0; i < 150; ++i) rules += std::to_string(i) + " " + std::string(5000, 'r') + "\n";
    Workdir::write(dir + "filerules", rules);
    qoHost& h = load("kiosk");
    // Positions are held to the map's range before the offsets are added (ranges.h).
    EXPECT_EQ(h.mMapX, RANGE_MAP_X.hi + 10);
    EXPECT_EQ(h.mMapY, RANGE_MAP_Y.lo + 30);
    EXPECT_EQ(h.mKeyBits, 0);  // a key is never negative
    EXPECT_EQ(h.serviceCount(), 0);
    // Rules are capped at HOST_MAX_FILE_RULES and each name is cut. Rule i was written with port
    // i, so the entry at index 99 shows the order was kept.
    EXPECT_EQ(h.fileRuleCount(), HOST_MAX_FILE_RULES);
    EXPECT_EQ(h.mFileRules[99].fileName.size(), static_cast<size_t>(HOST_SERVICE_NAME_SIZE - 1));
    EXPECT_EQ(h.mFileRules[99].port, 99);
}

TEST_F(Host, LongPasswordIsCutToItsWidth) {
    Workdir::write(kLevel + "kiosk/services", "1\n22 ssh " + std::string(5000, 'p') + "\n");
    qoHost& h = load("kiosk");
    ASSERT_EQ(h.serviceCount(), 1);
    // A 5000-character password is cut to HOST_PASSWORD_MAX.
    EXPECT_EQ(h.mServices[0].password.size(), static_cast<size_t>(HOST_PASSWORD_MAX));
}

// Every number of a host's info is held to its range, and the log (the story tool: file:line)
// says which value was outside and what the game uses.
TEST_F(Host, InfoNumbersOutsideTheirRangesAreHeldAndReported) {
    struct Case {
        const char* info;
        int mapX, mapY, money, key;
        const char* report;
    } cases[] = {
        {"2147483647 0 0 0", 10010, 30, 0, 0,
         "map x 2147483647 is outside -10000..10000; the game uses 10000"},
        {"0 -2147483648 0 0", 10, -9970, 0, 0,
         "map y -2147483648 is outside -10000..10000; the game uses -10000"},
        {"0 0 -5 0", 10, 30, 0, 0, "money -5 is outside 0..1000000000; the game uses 0"},
        {"0 0 2000000000 0", 10, 30, 1000000000, 0, "money 2000000000 is outside 0..1000000000"},
        {"0 0 0\n99999999", 10, 30, 0, 1000000, "key length 99999999 is outside 0..1000000"},
    };
    const std::string dir = kLevel + "kiosk/";
    // Each case rewrites kiosk's info and starts a fresh log. For example, x 2147483647 is held to
    // 10000 and becomes 10010 after the offset, and y -2147483648 becomes -10000 + 30 = -9970. The
    // key length is read from a second line.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.info);
        wd.openLog();
        Workdir::write(dir + "info", c.info);
        const qoHost& h = load("kiosk");
        EXPECT_EQ(h.mMapX, c.mapX);
        EXPECT_EQ(h.mMapY, c.mapY);
        EXPECT_EQ(h.mMoney, c.money);
        EXPECT_EQ(h.mKeyBits, c.key);
        EXPECT_NE(
            wd.log().find(std::string("[WARNING]Module::qoHost::loadFromFile() - ") + c.report),
            std::string::npos)
            << wd.log();
    }
}

}  // namespace
