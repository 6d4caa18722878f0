// A profile with a valid checksum may hold any value. One loaded at the very top of the 32-bit
// range plays every kind of operation to its end: each addition holds at the top (run under the
// sanitizer build, an overflow is also reported as undefined behaviour).
#include <climits>
#include <string>

#include "ops_game.h"
#include "player/profile.h"
#include "support/workdir.h"

namespace {

class Counters : public OpsGame {};

constexpr int kTop = INT_MAX;

// Writes zem-savegames/maxed.profile for the story harbor.mod with the given numbers of lines
// 3 to 18 and their true checksum.
std::string writeProfile(const int (&values)[16]) {
    std::string text = "maxed - (Harbor-level-01)\nharbor.mod\n";
    for (int v : values) text += std::to_string(v) + "\n";
    text += std::to_string(profileChecksum(values)) + "\n";
    testsupport::Workdir::write("zem-savegames/maxed.profile", text);
    return "zem-savegames/maxed.profile";
}

TEST_F(Counters, EveryOperationCompletesWithCountersAtTheTop) {
    testsupport::Workdir wd("world");
    // level, cpu1, cpu2, mem1, mem2, modem, firewall, score, money, hacks, traces, minutes,
    // levels, nnadapter, trace, lost
    const int values[16] = {0,    0,    -1,   0,    -1,   0,  0,    kTop,
                            kTop, kTop, kTop, kTop, kTop, -1, kTop, kTop};
    const std::string path = writeProfile(values);
    ASSERT_EQ(gPlayer.validateSaveGame(path.c_str()), 1);
    ASSERT_TRUE(gPlayer.loadGame(path.c_str()));
    ASSERT_EQ(gPlayer.mScore, kTop);  // the checksum held: the loader kept the score

    auto expectTop = [&](const char* after) {
        EXPECT_EQ(gPlayer.mScore, kTop) << after;
        EXPECT_EQ(gPlayer.mMoney, kTop) << after;
        EXPECT_EQ(gPlayer.mGlobalTrace, kTop) << after;
        EXPECT_EQ(gPlayer.mHackCount, kTop) << after;
        EXPECT_EQ(gPlayer.mTraceCount, kTop) << after;
    };

    type("scan relay-7");  // a first scan adds to the trace
    expectTop("scan");

    // 6 letters at 2900 ms outlast the 12 s trace: traced (+50, one more trace), then cracked.
    type("crack mail-hub 21");
    ASSERT_EQ(op().kind, OP_CRACK);
    playUntil(now() + 12100);
    EXPECT_STREQ(traceText(), "Anda telah terlacak!");
    playUntil(now() + 6000);
    EXPECT_EQ(H("mail-hub").mServices[0].locked, 0);
    expectTop("crack and trace expiry");

    type("decrypt vault-9");
    ASSERT_EQ(op().kind, OP_DECRYPT);
    playUntil(now() + 24000);
    EXPECT_EQ(H("vault-9").mKeyBits, 0);
    expectTop("decrypt");

    connectTo("connect cash-box");
    expectTop("login");
    type("transfer 1000");
    ASSERT_EQ(op().kind, OP_TRANSFER);
    playUntil(now() + 10100);
    EXPECT_EQ(op().kind, OP_NONE);
    EXPECT_EQ(H("cash-box").mMoney, 3000000 - 1000);
    expectTop("transfer");

    connectTo("connect pay-node");
    type("download report.dat");
    ASSERT_EQ(op().kind, OP_DOWNLOAD);
    playUntil(now() + 10000);
    ASSERT_EQ(gPlayer.findLocalFile("report.dat"), 0);
    connectTo("connect cash-box");
    type("upload report.dat");
    ASSERT_EQ(op().kind, OP_UPLOAD);
    playUntil(now() + 10000);
    EXPECT_GE(H("cash-box").findFile("report.dat"), 0);
    type("logout");
    expectTop("download and upload");

    addLocalFile("ftp21.exploit", NG_TEST_FIXTURES "/ops-exploits", 1);
    gLevel.mHosts[static_cast<size_t>(host("mail-hub"))].mServices[0].locked = 1;
    type("exec ftp21.exploit mail-hub");
    EXPECT_EQ(H("mail-hub").mServices[0].locked, 0);
    expectTop("exploit");

    type("killtrace");
    EXPECT_EQ(gPlayer.mGlobalTrace, kTop - 10);
    EXPECT_EQ(gPlayer.mMoney, kTop - 500);

    type("upgrade cpu3");
    EXPECT_GT(gPlayer.cpuFactor(), 1);
    EXPECT_EQ(gPlayer.mMoney, kTop - 500 - 16000);
    gPlayer.mMoney = kTop;  // a player this rich sells anyway
    type("downgrade all");
    EXPECT_EQ(gPlayer.cpuFactor(), 1);
    EXPECT_EQ(gPlayer.mMoney, kTop);
}

}  // namespace
