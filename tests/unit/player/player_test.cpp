/*
 * Tests the player record gPlayer, which freshWorld resets before each fixture test. The cases
 * cover how installed hardware gives the CPU, modem and firewall factors, memory and difficulty,
 * and the catalogue behind them. They also cover ceilLog2, the progress reset, the prompt text and
 * local file lookup. Hardware slots hold catalogue indices, and -1 marks an empty second slot or a
 * missing adapter, as in a new player.
 */
#include "player/player.h"

#include <gtest/gtest.h>

#include <cstring>

#include "config/options.h"
#include "support/fresh_world.h"

namespace {

struct Player : ::testing::Test {
    void SetUp() override { testsupport::freshWorld(); }
};

TEST_F(Player, HardwareGivesFactorsMemoryAndDifficulty) {
    // Each row sets the seven hardware slots and expects five derived values. In the out-of-range
    // row the CPU, modem and firewall fall back to factor 1, while memory falls to 0.
    struct Case {
        int cpu1, cpu2, mem1, mem2, modem, firewall, nnadapter;
        int cpu, modemF, firewallF, memory, difficulty;
    } cases[] = {
        // a new player
        {0, -1, 0, -1, 0, 0, -1, 1, 1, 1, 1024, 1},
        // both CPUs at the top with the adapter, best firewall: product 256
        {3, 3, 3, 3, 3, 3, 0, 32, 16, 8, 16384, 4},
        {1, -1, 2, -1, 1, 0, -1, 2, 2, 1, 4096, 1},  // product 2 -> 1
        {0, 1, 0, -1, 2, 1, -1, 3, 4, 2, 1024, 1},   // 3 x 2 = 6 -> ceilLog2 3 -> 1
        {1, -1, 0, -1, 0, 3, -1, 2, 1, 4, 1024, 1},  // product 8 -> 1
        {1, -1, 0, -1, 0, 1, -1, 2, 1, 2, 1024, 2},  // product 4 -> 2
        {1, 1, 0, -1, 0, 2, -1, 4, 1, 3, 1024, 2},   // product 12 -> 4 / 2
        {3, 3, 0, -1, 0, 3, -1, 16, 1, 4, 1024, 3},  // product 64 -> 6 / 2
        {2, -1, 0, -1, 3, 0, 0, 8, 16, 2, 1024, 2},  // product 16 with the adapter
        // indices a hand edit put out of range add nothing (and never read past the table)
        {7, -9, 5, 4, 9, -3, -1, 1, 1, 1, 0, 1},
    };
    // With the adapter (nnadapter 0), the CPU, modem and firewall factors double. Two 8 GHz CPUs
    // give 8 + 8 = 16, then 32; the top modem's 8 becomes 16 and the top firewall's 4 becomes 8.
    // Memory adds both sticks: 8192 + 8192 = 16384.
    for (const Case& c : cases) {
        gPlayer.cpu1 = c.cpu1, gPlayer.cpu2 = c.cpu2, gPlayer.mem1 = c.mem1, gPlayer.mem2 = c.mem2;
        gPlayer.modem = c.modem, gPlayer.firewall = c.firewall, gPlayer.nnadapter = c.nnadapter;
        SCOPED_TRACE(testing::Message() << "cpu " << c.cpu1 << "/" << c.cpu2 << " fw " << c.firewall
                                        << " nn " << c.nnadapter);
        EXPECT_EQ(gPlayer.cpuFactor(), c.cpu);
        EXPECT_EQ(gPlayer.modemFactor(), c.modemF);
        EXPECT_EQ(gPlayer.firewallFactor(), c.firewallF);
        EXPECT_EQ(gPlayer.memorySize(), c.memory);
        EXPECT_EQ(gPlayer.difficultyLevel(), c.difficulty);
    }
}

TEST(CeilLog2, SmallestPowerAtLeastX) {
    // ceilLog2 gives the exponent of the smallest power of two that is at least x, but never less
    // than 1. For example, 5 needs 8 = 2^3, so the result is 3, while 1, 2 and anything below give
    // 1.
    const int expect[][2] = {{-5, 1}, {0, 1},  {1, 1},   {2, 1},   {3, 2},
                             {4, 2},  {5, 3},  {8, 3},   {9, 4},   {16, 4},
                             {17, 5}, {33, 6}, {128, 7}, {129, 8}, {256, 8}};
    for (const auto& e : expect) EXPECT_EQ(ceilLog2(e[0]), e[1]) << e[0];
}

TEST(Catalogue, IconsAndPricesOfEveryKind) {
    // Every row as the player sees it in the market and on the panel.
    struct Row {
        HardwareKind kind;
        int index;
        const char* name;
        const char* icon;
        int price, factor;
    } rows[] = {
        {HW_CPU, 0, "1 Ghz CPU", "icon-cpu1.png", 2000, 1},
        {HW_CPU, 1, "2 Ghz CPU", "icon-cpu2.png", 4000, 2},
        {HW_CPU, 2, "4 Ghz CPU", "icon-cpu3.png", 8000, 4},
        {HW_CPU, 3, "8 Ghz CPU", "icon-cpu4.png", 16000, 8},
        {HW_MODEM, 0, "1 Mbps Modem", "icon-modem1.png", 1000, 1},
        {HW_MODEM, 1, "2 Mbps Modem", "icon-modem2.png", 2000, 2},
        {HW_MODEM, 2, "4 Mbps Modem", "icon-modem3.png", 3000, 4},
        {HW_MODEM, 3, "8 Mbps Modem", "icon-modem4.png", 4000, 8},
        {HW_FIREWALL, 0, "(none)", "icon-firewall1.png", 1000, 1},
        {HW_FIREWALL, 1, "class 1 firewall", "icon-firewall2.png", 2000, 2},
        {HW_FIREWALL, 2, "class 2 firewall", "icon-firewall3.png", 3000, 3},
        {HW_FIREWALL, 3, "class 3 firewall", "icon-firewall4.png", 5000, 4},
        {HW_MEMORY, 0, "1 Gb QRam", "icon-mem1.png", 2000, 1024},
        {HW_MEMORY, 1, "2 Gb QRam", "icon-mem2.png", 3000, 2048},
        {HW_MEMORY, 2, "4 Gb QRam", "icon-mem3.png", 4000, 4096},
        {HW_MEMORY, 3, "8 Gb QRam", "icon-mem4.png", 5000, 8192},
    };
    for (const Row& r : rows) {
        const HardwareModel* m = hardwareModel(r.kind, r.index);
        ASSERT_NE(m, nullptr) << r.name;
        EXPECT_STREQ(m->name, r.name);
        EXPECT_STREQ(m->icon, r.icon) << r.name;
        EXPECT_EQ(m->price, r.price) << r.name;
        EXPECT_EQ(m->factor, r.factor) << r.name;
    }
    EXPECT_EQ(NNADAPTER_PRICE, 50000);
    EXPECT_STREQ(NNADAPTER_ICON, "icon-nnadapter.png");
    // Memory indices run from 0 to 3, and an index on either side of that range gives no model.
    EXPECT_EQ(hardwareModel(HW_MEMORY, -1), nullptr);
    EXPECT_EQ(hardwareModel(HW_MEMORY, 4), nullptr);
}

TEST_F(Player, NewPlayerAndProgressReset) {
    EXPECT_STREQ(gPlayer.mUserName, "root");
    EXPECT_STREQ(gPlayer.mHostName, "localhost");
    std::strcpy(gPlayer.Nickname, "mira");
    gPlayer.cpu1 = 2, gPlayer.nnadapter = 0, gPlayer.mMoney = 900, gPlayer.mLostCount = 3;
    gPlayer.mLocalFileCount = 4;
    // resetProgress returns the hardware to a new player's set and zeroes money, losses and local
    // files, but leaves the nickname alone.
    gPlayer.resetProgress();
    EXPECT_EQ(gPlayer.cpu1, 0);
    EXPECT_EQ(gPlayer.cpu2, -1);
    EXPECT_EQ(gPlayer.mem2, -1);
    EXPECT_EQ(gPlayer.nnadapter, -1);
    EXPECT_EQ(gPlayer.mMoney, 0);
    EXPECT_EQ(gPlayer.mLostCount, 0);
    EXPECT_EQ(gPlayer.mLocalFileCount, 0);
    EXPECT_STREQ(gPlayer.Nickname, "mira");  // the name belongs to the profile, not the progress
}

TEST_F(Player, PromptCarriesThePromptColourAndIdentity) {
    colorPrompt = {0, 255, 128};
    gPlayer.setIdentity("mira", "gate-01(22)");
    EXPECT_STREQ(gPlayer.promptText(), "/color 0 255 128 mira@gate-01(22):> ");
    // The longest identity still fits whole.
    std::string longName(PLAYER_IDENTITY_SIZE + 50, 'n');
    // setIdentity keeps at most PLAYER_IDENTITY_SIZE - 1 characters of each part, so the prompt
    // grows by exactly twice that beyond its fixed text.
    gPlayer.setIdentity(longName.c_str(), longName.c_str());
    std::string prompt = gPlayer.promptText();
    EXPECT_EQ(prompt.size(), std::strlen("/color 0 255 128 @:> ") + 2 * (PLAYER_IDENTITY_SIZE - 1));
}

TEST_F(Player, LocalFilesLastMatchAndStorage) {
    const char* names[] = {"log.txt", "key.bin", "log.txt"};
    for (int i = 0; i < 3; ++i) {
        gPlayer.mLocalFiles[i].mName = names[i];
        gPlayer.mLocalFiles[i].size = 100 * (i + 1);
    }
    gPlayer.mLocalFileCount = 3;
    // findLocalFile compares case by case and returns the last match among the first
    // mLocalFileCount files, which here is index 2 rather than 0.
    EXPECT_EQ(gPlayer.findLocalFile("log.txt"), 2);
    EXPECT_EQ(gPlayer.findLocalFile("Log.txt"), -1);
    EXPECT_EQ(gPlayer.usedStorage(), 600);
    // Lowering the count hides the third file from both calls: storage becomes 100 + 200 = 300,
    // and the first log.txt is the one found.
    gPlayer.mLocalFileCount = 2;
    EXPECT_EQ(gPlayer.findLocalFile("log.txt"), 0);
    EXPECT_EQ(gPlayer.usedStorage(), 300);
}

}  // namespace
