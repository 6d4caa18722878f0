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
    const int expect[][2] = {{-5, 1}, {0, 1},  {1, 1},   {2, 1},   {3, 2},
                             {4, 2},  {5, 3},  {8, 3},   {9, 4},   {16, 4},
                             {17, 5}, {33, 6}, {128, 7}, {129, 8}, {256, 8}};
    for (const auto& e : expect) EXPECT_EQ(ceilLog2(e[0]), e[1]) << e[0];
}

TEST(Catalogue, IconsAndPricesOfEveryKind) {
    EXPECT_STREQ(HardwareCatalogue[HW_CPU][3].name, "8 Ghz CPU");
    EXPECT_EQ(HardwareCatalogue[HW_CPU][3].price, 16000);
    EXPECT_STREQ(HardwareCatalogue[HW_FIREWALL][0].name, "(none)");
    EXPECT_STREQ(HardwareCatalogue[HW_MEMORY][2].icon, "icon-mem3.png");
    EXPECT_EQ(HardwareCatalogue[HW_MODEM][2].price, 3000);
    EXPECT_EQ(hardwareModel(HW_MEMORY, -1), nullptr);
    EXPECT_EQ(hardwareModel(HW_MEMORY, 4), nullptr);
}

TEST_F(Player, NewPlayerAndProgressReset) {
    EXPECT_STREQ(gPlayer.mUserName, "root");
    EXPECT_STREQ(gPlayer.mHostName, "localhost");
    std::strcpy(gPlayer.Nickname, "mira");
    gPlayer.cpu1 = 2, gPlayer.nnadapter = 0, gPlayer.mMoney = 900, gPlayer.mLostCount = 3;
    gPlayer.mLocalFileCount = 4;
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
    gPlayer.setIdentity(longName.c_str(), longName.c_str());
    std::string prompt = gPlayer.promptText();
    EXPECT_EQ(prompt.size(), std::strlen("/color 0 255 128 @:> ") + 2 * (PLAYER_IDENTITY_SIZE - 1));
}

TEST_F(Player, LocalFilesLastMatchAndStorage) {
    const char* names[] = {"log.txt", "key.bin", "log.txt"};
    for (int i = 0; i < 3; ++i) {
        std::strcpy(gPlayer.mLocalFiles[i].mName, names[i]);
        gPlayer.mLocalFiles[i].size = 100 * (i + 1);
    }
    gPlayer.mLocalFileCount = 3;
    EXPECT_EQ(gPlayer.findLocalFile("log.txt"), 2);
    EXPECT_EQ(gPlayer.findLocalFile("Log.txt"), -1);
    EXPECT_EQ(gPlayer.usedStorage(), 600);
    gPlayer.mLocalFileCount = 2;
    EXPECT_EQ(gPlayer.findLocalFile("log.txt"), 0);
    EXPECT_EQ(gPlayer.usedStorage(), 300);
}

}  // namespace
