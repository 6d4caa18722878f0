/*
 * Loads the harbor story's docks level into the global gLevel and checks what the loaders leave
 * there: the local machine's map position, the target map, hosts with their known flags, messages,
 * objectives and the limits on list length. SetUp installs the headless platform, resets the
 * world, selects the harbor mod and sets level index 0. Each test then calls gLevel.loadFromFile,
 * some after rewriting files or changing gModLevelCurent, and checks lookups and host completion
 * against the hosts just loaded.
 */
#include "world/level.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "commands/engine.h"
#include "config/options.h"
#include "config/story.h"
#include "platform/headless/headless.h"
#include "player/player.h"
#include "state/engine_state.h"
#include "support/fresh_world.h"
#include "support/workdir.h"

namespace {

using testsupport::Workdir;

// Every path the loader records for level 0 begins with this prefix, so a recorded file name is
// compared as kLevel plus the file's own name.
const std::string kLevel = "story-harbor/level-docks/";

struct Level : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    Workdir wd{"world"};
    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
        // A fatal failure inside SetUp ends the test before its body runs, so no test reads a
        // level from a mod that failed to load.
        ASSERT_TRUE(setGameMod("harbor.mod"));
        gModLevelCurent = 0;
    }
};

TEST_F(Level, LocalhostHostsAndKnownFlags) {
    gLevel.loadFromFile();
    EXPECT_EQ(gLevel.mLocalX, 10);
    EXPECT_EQ(gLevel.mLocalY, 30);
    EXPECT_EQ(std::string(gLevel.mTargetMap.fileName), kLevel + "targetmap.bmp");
    EXPECT_EQ(gLevel.mTargetMap.width, TARGETMAP_WIDTH);
    EXPECT_EQ(gLevel.mTargetMap.height, TARGETMAP_HEIGHT);
    ASSERT_EQ(gLevel.hostCount(), 6);
    // Expected names and flags in file order; "ledger" is both index 1 (unknown) and index 5
    // (known), which the findHost checks below rely on.
    const struct {
        const char* name;
        int known;
    } hosts[] = {{"gate-01", 1}, {"ledger", 0}, {"warehouse", 1},
                 {"vault", 0},   {"kiosk", 0},  {"ledger", 1}};
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(gLevel.mHosts[i].mName, hosts[i].name);
        EXPECT_EQ(gLevel.mHosts[i].mKnown, hosts[i].known) << i;
    }
    // The loader leaves the command line's completion alone; the level start fills it, with
    // only the hosts known from the start and nothing of an earlier level.
    EXPECT_EQ(gLevelState.hostNames.lookup("g", 0), nullptr);
    // A leftover entry, as from an earlier level; after the fill, "o" finding nothing shows the
    // dictionary was emptied before the known hosts went in.
    gLevelState.hostNames.add("old-level-host");
    fillCompletionDictionaries(gLevel);
    EXPECT_EQ(gLevelState.hostNames.lookup("o", 0), nullptr);
    EXPECT_STREQ(gLevelState.hostNames.lookup("g", 0), "gate-01");
    EXPECT_STREQ(gLevelState.hostNames.lookup("w", 0), "warehouse");
    EXPECT_EQ(gLevelState.hostNames.lookup("v", 0), nullptr);
    // Lookups take the last match, exactly and case-sensitively.
    EXPECT_EQ(gLevel.findHost("ledger"), 5);
    EXPECT_EQ(gLevel.findHost("Ledger"), -1);
    EXPECT_EQ(gLevel.findHost("localhost"), -1);
    // Port 80 is the fifth service of host 0, hence 4; a host index past the six gives -1 instead
    // of a service.
    EXPECT_EQ(gLevel.findService(0, 80), 4);
    EXPECT_EQ(gLevel.findService(99, 80), -1);
    EXPECT_EQ(gLevel.findFile(5, "ledger.db"), 0);
    // ledger.db is the first file of the second ledger host; a negative host index gives -1.
    EXPECT_EQ(gLevel.findFile(-1, "ledger.db"), -1);
    EXPECT_EQ(gLevel.mConnected, 0);
    EXPECT_EQ(gLevel.mConnectedHost, -1);
}

TEST_F(Level, MessagesCarryTheirSixTokens) {
    gLevel.loadFromFile();
    ASSERT_EQ(gLevel.messageCount(), 3);
    const LevelMessage& m = gLevel.mMessages[0];
    EXPECT_EQ(m.kind, 1);
    EXPECT_EQ(m.minutes, 2);
    EXPECT_EQ(m.seconds, 30);
    EXPECT_STREQ(m.fileName, "none");
    EXPECT_STREQ(m.hostName, "none");
    // The message's path token is stored with the level directory and data_messages/ put in front.
    EXPECT_EQ(std::string(m.path), kLevel + "data_messages/msg-welcome");
    const LevelMessage& l = gLevel.mMessages[2];
    EXPECT_EQ(l.kind, 6);
    EXPECT_STREQ(l.fileName, "ledger.db");
    EXPECT_STREQ(l.hostName, "ledger");
    EXPECT_EQ(l.sent, 0);
    EXPECT_EQ(gLevel.inboxCount(), 0);
    EXPECT_EQ(gLevel.mInboxSelected, -1);
}

TEST_F(Level, ObjectivesKeepTheirWholeLines) {
    gLevel.loadFromFile();
    ASSERT_EQ(gLevel.objectiveCount(), 2);
    const LevelObjective& a = gLevel.mObjectives[0];
    EXPECT_STREQ(a.param, "ledger.db");
    EXPECT_STREQ(a.hostName, "ledger");
    // A record's first line holds param, host name and kind, in that order; title and description
    // follow on lines of their own.
    EXPECT_EQ(a.kind, 7);
    EXPECT_STREQ(a.title, "Curi buku besar");  // written with "\r\n" line ends
    EXPECT_STREQ(a.description, "Unduh ledger.db dari server ledger");
    const LevelObjective& b = gLevel.mObjectives[1];
    EXPECT_STREQ(b.param, "0");
    EXPECT_EQ(b.kind, 3);
    EXPECT_STREQ(b.title, "Buka gerbang");
    // The file's last line has no line break and keeps its last character.
    EXPECT_STREQ(b.description, "Retas semua layanan di gate-01");
    EXPECT_EQ(b.done, 0);
}

TEST_F(Level, ReloadClearsInboxClockAndFlags) {
    gLevel.loadFromFile();
    // Every piece of run-time state the level carries is dirtied here, so the loads below show
    // each one reset.
    gLevel.mInbox.push_back(gLevel.mMessages[0]);
    gLevel.mInboxSelected = 0;
    gLevel.mLevelTimeMs = 90000;
    gLevel.mMessages[0].sent = 1;
    gLevel.mObjectives[1].done = 1;
    gLevel.mObjectiveAnnounced[1] = 1;
    gLevel.mPendingObjective = 1;
    gLevel.mConnected = 1;
    gLevel.mConnectedHost = 2;
    gLevel.mHosts[1].mKnown = 1;

    // Level 1 has one host, one objective and no messages, so nothing of level 0 may survive in
    // the counts.
    gModLevelCurent = 1;
    gLevel.loadFromFile();
    EXPECT_EQ(gLevel.inboxCount(), 0);
    EXPECT_EQ(gLevel.mInboxSelected, -1);
    EXPECT_EQ(gLevel.mLevelTimeMs, 0);
    EXPECT_EQ(gLevel.mPendingObjective, -1);
    for (int a : gLevel.mObjectiveAnnounced) EXPECT_EQ(a, 0);
    EXPECT_EQ(gLevel.mConnected, 0);
    EXPECT_EQ(gLevel.mConnectedHost, -1);
    EXPECT_EQ(gLevel.messageCount(), 0);
    ASSERT_EQ(gLevel.objectiveCount(), 1);
    EXPECT_EQ(gLevel.mObjectives[0].done, 0);
    EXPECT_STREQ(gLevel.mObjectives[0].title, "Nyalakan mercusuar");
    ASSERT_EQ(gLevel.hostCount(), 1);
    EXPECT_EQ(gLevel.mHosts[0].mName, "beacon");
    EXPECT_EQ(gLevel.mLocalX, 210);
    EXPECT_EQ(gLevel.mLocalY, 130);

    // The same level again: its messages are all unsent once more.
    gModLevelCurent = 0;
    gLevel.loadFromFile();
    EXPECT_EQ(gLevel.mMessages[0].sent, 0);
    // done and mKnown are likewise back to what the files say: host 1, "ledger", starts unknown.
    EXPECT_EQ(gLevel.mObjectives[1].done, 0);
    EXPECT_EQ(gLevel.mHosts[1].mKnown, 0);
}

TEST_F(Level, ListsLongerThanTheirTablesStopAtTheLimit) {
    // 250 message lines of the form kind, minutes, seconds, file, host, path; seconds counts up so
    // the last kept record can be told apart.
    std::string msgs = "250\n";
    for (int i = 0; i < 250; ++i)
        msgs += "1 0 " + std::to_string(i) + " f h m" + std::to_string(i) + "\n";
    Workdir::write(kLevel + "data_messages/list_messages", msgs);
    std::string objs = "12\n";
    // Each objective is three lines: param, host and kind, then the title, then the description.
    for (int i = 0; i < 12; ++i) objs += "p h 1\nTitle " + std::to_string(i) + "\nDesc\n";
    Workdir::write(kLevel + "level_objectives", objs);
    wd.openLog();
    gLevel.loadFromFile();
    EXPECT_EQ(gLevel.messageCount(), LEVEL_MAX_MESSAGES);
    // The first 200 records are kept: the entry at index 199 is the one written with seconds 199.
    EXPECT_EQ(gLevel.mMessages[199].seconds, 199);
    EXPECT_EQ(gLevel.objectiveCount(), LEVEL_MAX_OBJECTIVES);
    EXPECT_STREQ(gLevel.mObjectives[9].title, "Title 9");
    const std::string log = wd.log();
    EXPECT_NE(log.find("250 messages announced, only 200 are used"), std::string::npos);
    EXPECT_NE(log.find("12 objectives announced, only 10 are used"), std::string::npos);
}

TEST_F(Level, KnownFlagSurvivesTheHostLoader) {
    // The loader leaves mKnown alone, and the level sets it only after the load returns.
    qoHost h;
    h.mKnown = 1;
    // mKnown is set before the host's own files are read and must be the same afterwards.
    h.loadFromFile("gate-01");
    EXPECT_EQ(h.mKnown, 1);
}

TEST_F(Level, EmptyLevelDirectoryGivesAnEmptyLevel) {
    // The level list is rewritten to name one level, "nowhere", whose directory holds no level
    // files; setGameMod runs again so the new list is read.
    Workdir::write("story-harbor/level-list", "1\nnowhere\n");
    ASSERT_TRUE(setGameMod("harbor.mod"));
    gLevel.loadFromFile();
    EXPECT_EQ(gLevel.hostCount(), 0);
    EXPECT_EQ(gLevel.messageCount(), 0);
    EXPECT_EQ(gLevel.objectiveCount(), 0);
    EXPECT_EQ(gLevel.mLocalX, 10);
}

}  // namespace
