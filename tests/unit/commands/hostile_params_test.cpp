// Every registered command gets parameters a careless or hostile player could type: words far
// longer than any record, printf conversions in names, only blanks, numbers past 32 bits. No
// handler may crash (run this under the sanitizer build), read a conversion out of player text, or
// leave money or the trace negative.
//
// Rows come from the live command table, so every command that joins the table is covered
// without touching this file. To add a parameter, extend kHostileParams; to add a game situation
// that opens other code paths, extend kSituations.
#include <algorithm>
#include <functional>

#include "cmds_world.h"
#include "commands/commands.h"
#include "commands/operations.h"

namespace {

// Any output of player text must carry this marker whole: a conversion that was interpreted would
// eat characters between the two "ZZ".
const std::string MARK = "ZZ%s%n%d%x%99999dZZ";

// The console wraps long rows; the text without its row breaks is what was printed.
std::string flat(std::string s) {
    s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
    return s;
}

std::vector<std::string> hostileParams() {
    return {
        std::string(1000, 'a'),
        std::string(1000, 'a') + " " + std::string(1000, 'b'),
        std::string(2000, 'c'),  // longer than the command line itself
        MARK,
        MARK + " " + MARK,
        MARK + " 21",
        "alpha.net " + MARK,
        std::string(300, '%') + "n",
        "%n%n%n%n%n%n%n%n%s%s%s%s",
        "\t \t",
        "   ",
        "99999999999999999999",
        "-99999999999999999999",
        "4294967296",
        "2147483648",
        "-2147483648",
        "alpha.net 99999999999999999999",
        "alpha.net -1",
        "cpu9999999999",
        "nna99999999999999999",
    };
}

struct Situation {
    const char* name;
    std::function<void()> enter;
};

const Situation kSituations[] = {
    {"at home",
     [] {
         gLevel.mConnected = 0;
         gLevel.mConnectedHost = -1;
     }},
    {"while a crack runs",
     [] {
         gLevel.mConnected = 0;
         gLevel.mConnectedHost = -1;
         operations_LevelReset();
         // The previous round's crack has finished and opened the service: lock it again.
         qoHost& alpha = gLevel.mHosts[static_cast<size_t>(gLevel.findHost("alpha.net"))];
         alpha.mServices[static_cast<size_t>(alpha.findService(80))].locked = 1;
         gCommandEngine.execCommand("crack alpha.net 80");
         EXPECT_EQ(gLevelState.op.kind, OP_CRACK) << "the crack did not start";
     }},
    {"connected, rich and traced",
     [] {
         gLevel.mConnected = 1;
         gLevel.mConnectedHost = gLevel.findHost("alpha.net");
         gLevel.mConnectedPort = 21;
         gLevel.mHosts[static_cast<size_t>(gLevel.mConnectedHost)].mHasTraces = 1;
         gPlayer.mMoney = 2000000000;
         gPlayer.mGlobalTrace = 60;
     }},
    {"connected with a download running",
     [] {
         gLevel.mConnected = 0;
         operations_LevelReset();
         gPlayer.mLocalFileCount = 0;  // the previous round's copy is home by now
         gCommandEngine.execCommand("connect alpha.net 21");
         gCommandEngine.execCommand("download readme.txt");
         EXPECT_EQ(gLevelState.op.kind, OP_DOWNLOAD) << "the download did not start";
     }},
};

}  // namespace

using HostileParams = CommandWorld;

TEST_F(HostileParams, EveryCommandSurvivesAndPrintsPlayerTextLiterally) {
    std::vector<std::string> names;
    for (const CommandEntry* row = gCommandEngine.firstRow(); row; row = row->next)
        names.push_back(row->name);
    ASSERT_GE(names.size(), 15u);
    int marksShown = 0;  // the check below must have seen player text come back
    for (const Situation& situation : kSituations) {
        for (const std::string& name : names) {
            for (const std::string& param : hostileParams()) {
                situation.enter();
                const std::string line = name + " " + param;
                std::string out = flat(say(line.c_str()));
                const std::string where =
                    std::string(situation.name) + ": " + name + " " + param.substr(0, 40);
                for (size_t at; (at = out.find(MARK)) != std::string::npos; ++marksShown)
                    out.erase(at, MARK.size());
                EXPECT_EQ(out.find("ZZ"), std::string::npos) << where;
                EXPECT_GE(gPlayer.mMoney, 0) << where;
                EXPECT_GE(gPlayer.mGlobalTrace, 0) << where;
                for (const qoHost& h : gLevel.mHosts) EXPECT_GE(h.mMoney, 0) << where;
                for (int i = 0; i < 60; ++i) {
                    advanceMs(1000);  // let whatever started run to its end
                    operations_Tick();
                }
                EXPECT_GE(gPlayer.mMoney, 0) << where;
                for (const qoHost& h : gLevel.mHosts) EXPECT_GE(h.mMoney, 0) << where;
            }
        }
    }
    EXPECT_GT(marksShown, 20);
    // The game still answers normally afterwards.
    gLevel.mConnected = 0;
    EXPECT_EQ(say("scan nowhere.net"), "\n Server tidak ada: nowhere.net\n");
}

TEST_F(HostileParams, LongWordsAreCutToTheRecordsNotOverflowed) {
    const std::string longName(1000, 'h');
    EXPECT_EQ(flat(sayPrinted(("scan " + longName).c_str())), " Server tidak ada: " + longName);
    EXPECT_EQ(flat(sayPrinted(("bounce " + longName).c_str())),
              " Error. [" + longName + "] tidak ada.");
    // A cut word must not match a file whose name is the cut.
    HostFile& f = gPlayer.mLocalFiles[gPlayer.mLocalFileCount++];
    f.mName = std::string(255, 'f');
    EXPECT_EQ(flat(sayPrinted(("delete " + std::string(900, 'f')).c_str())),
              " Error. File " + std::string(900, 'f') + " tidak ditemukan");
    EXPECT_EQ(gPlayer.mLocalFileCount, 1);
}
