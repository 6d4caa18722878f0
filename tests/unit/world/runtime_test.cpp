// The running level: its clock, message delivery and display, objectives and their tips.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "audio/sound.h"
#include "config/textfile.h"
#include "console/window.h"
#include "platform/headless/audio.h"
#include "platform/headless/headless.h"
#include "support/fresh_world.h"
#include "support/workdir.h"
#include "world/level.h"

namespace {

using testsupport::Workdir;

// Each delivered message loads this effect once, so counting its loads counts arrivals.
constexpr const char* kIncoming = "zem-soundfx/voice-incoming-transmission.wav";

struct Runtime : ::testing::Test {
    ng::headless::HeadlessPlatform hp;
    Workdir wd;
    zemGameWindow window;

    void SetUp() override {
        hp.install();
        testsupport::freshWorld();
        // Audio is reset before it is started, and again in TearDown, so each test and each
        // rebuilt case starts from the same audio state.
        directXAudio_Reset();
        directXAudio_Initialize();
        wd.openLog();
        // One host with a locked service, a key and one file.
        qoHost h;
        h.mName = "depot";
        // Port 22, locked; the host does not count as hacked until this service is unlocked.
        h.mServices.push_back({22, "ssh", 1, "secret"});
        h.mKeyBits = 128;
        h.mFiles.push_back({"plan.doc", nullptr, 5});
        gLevel.mHosts.push_back(h);
        // mPlayer points at gPlayer, the player whose money, trace and local files the cases below
        // change.
        gLevel.mPlayer = &gPlayer;
    }
    void TearDown() override { directXAudio_Reset(); }

    qoHost& depot() { return gLevel.mHosts[0]; }
    // Unlocks every service and clears the key; the kind 2 case shows that a locked service alone
    // keeps a host from counting as hacked, even with no key.
    static void hack(qoHost& h) {
        for (HostService& s : h.mServices) s.locked = 0;
        h.mKeyBits = 0;
    }
    // Builds a record as the loader would, with copyText bounding each string by its field's size.
    void addMessage(int kind, int minutes, int seconds, const char* file, const char* host,
                    const char* path = "msg") {
        LevelMessage m;
        m.kind = kind, m.minutes = minutes, m.seconds = seconds;
        copyText(m.fileName, sizeof m.fileName, file);
        copyText(m.hostName, sizeof m.hostName, host);
        copyText(m.path, sizeof m.path, path);
        gLevel.mMessages.push_back(m);
    }
    void addObjective(int kind, const char* param, const char* host, const char* title) {
        LevelObjective o;
        o.kind = kind;
        copyText(o.param, sizeof o.param, param);
        copyText(o.hostName, sizeof o.hostName, host);
        copyText(o.title, sizeof o.title, title);
        copyText(o.description, sizeof o.description, "desc");
        gLevel.mObjectives.push_back(o);
    }
    static void addLocalFile(const char* name) {
        // Appends to the player's local files and advances the count; names must match whole, as
        // the kind 5 case shows: "loot" does not satisfy "loot.bin".
        gPlayer.mLocalFiles[gPlayer.mLocalFileCount++] = HostFile{name, nullptr, 1};
    }
    int incomingSounds() const {
        int n = 0;
        for (const std::string& p : hp.audio->loadedEffects)
            if (p == kIncoming) ++n;
        return n;
    }
};

// Each trigger: the state just before it holds, then the one change that makes it hold.
TEST_F(Runtime, EachTriggerDeliversInTheFrameItFirstHolds) {
    // before makes all but the last condition hold and must deliver nothing; change completes it.
    // Kind 1 compares whole level seconds with minutes * 60 + seconds and delivers only once they
    // exceed it: for 2:30, 150999 ms is still second 150 and waits, and one more millisecond makes
    // 151 and delivers. Kind 4 reads its amount from the minutes field and delivers at exactly
    // that much money.
    struct Case {
        const char* what;
        int kind, minutes, seconds;
        const char* file;
        const char* host;
        std::function<void(Runtime&)> before, change;
    } cases[] = {
        {"kind 1 at 0:00 waits for the first whole second", 1, 0, 0, "x", "x",
         [](Runtime&) { gLevel.addLevelTime(999); }, [](Runtime&) { gLevel.addLevelTime(1); }},
        {"kind 1 at 2:30", 1, 2, 30, "x", "x", [](Runtime&) { gLevel.addLevelTime(150999); },
         [](Runtime&) { gLevel.addLevelTime(1); }},
        {"kind 2 host hacked", 2, 0, 0, "x", "depot", [](Runtime& t) { t.depot().mKeyBits = 0; },
         [](Runtime& t) { t.depot().mServices[0].locked = 0; }},
        {"kind 3 host known", 3, 0, 0, "x", "depot", [](Runtime&) {},
         [](Runtime& t) { t.depot().mKnown = 1; }},
        {"kind 4 money reaches the amount exactly", 4, 5000, 0, "x", "x",
         [](Runtime&) { gPlayer.mMoney = 4999; }, [](Runtime&) { gPlayer.mMoney = 5000; }},
        {"kind 5 local file", 5, 0, 0, "loot.bin", "x", [](Runtime&) { addLocalFile("loot"); },
         [](Runtime&) { addLocalFile("loot.bin"); }},
        {"kind 6 file appears on the host", 6, 0, 0, "drop.txt", "depot", [](Runtime&) {},
         [](Runtime& t) {
             t.depot().mFiles.push_back({"drop.txt", nullptr, 1});
         }},
        {"kind 7 file leaves the host", 7, 0, 0, "plan.doc", "depot", [](Runtime&) {},
         [](Runtime& t) { t.depot().mFiles.clear(); }},
    };
    // Each case rebuilds the world by hand (TearDown, resets, then SetUp), so nothing delivered in
    // the last case leaks in; the fixture's own TearDown still runs once at the end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        gPlayer.resetAll();
        gLevel.reset();
        SetUp();
        addMessage(c.kind, c.minutes, c.seconds, c.file, c.host);
        c.before(*this);
        // The frame before the change must leave the inbox empty, so the delivery below is owed to
        // the change alone.
        gLevel.UpdateMessages();
        EXPECT_EQ(gLevel.inboxCount(), 0);
        const int soundsBefore = incomingSounds();
        c.change(*this);
        gLevel.UpdateMessages();
        ASSERT_EQ(gLevel.inboxCount(), 1);
        // The new arrival becomes the selected entry, and its record is marked sent so it is not
        // delivered again.
        EXPECT_EQ(gLevel.mInboxSelected, 0);
        EXPECT_EQ(gLevel.mMessages[0].sent, 1);
        EXPECT_EQ(incomingSounds(), soundsBefore + 1);
        // Delivered once: the trigger still holds, nothing more arrives.
        gLevel.UpdateMessages();
        EXPECT_EQ(gLevel.inboxCount(), 1);
    }
}

TEST_F(Runtime, TwoMessagesInOneFrameArriveInFileOrderAndTheLastIsSelected) {
    // Kind 4 takes its amount from the minutes field: 100 is met by the 100 money set below.
    addMessage(4, 100, 0, "x", "x", "first");
    addMessage(8, 0, 0, "x", "x", "never");  // no such kind: never arrives
    addMessage(3, 0, 0, "x", "depot", "second");
    gPlayer.mMoney = 100;
    depot().mKnown = 1;
    // The return value is the number delivered in this frame.
    EXPECT_EQ(gLevel.UpdateMessages(), 2);
    ASSERT_EQ(gLevel.inboxCount(), 2);
    EXPECT_STREQ(gLevel.mInbox[0].path, "first");
    EXPECT_STREQ(gLevel.mInbox[1].path, "second");
    // The later of the two arrivals is left selected.
    EXPECT_EQ(gLevel.mInboxSelected, 1);
    EXPECT_EQ(incomingSounds(), 2);
    EXPECT_EQ(gLevel.mMessages[1].sent, 0);
}

TEST_F(Runtime, AMissingHostIsLoggedOncePerMessage) {
    addMessage(2, 0, 0, "x", "ghost");
    // Kinds 2 and 6 both look a host up by name; each message logs its missing host once, not once
    // per frame.
    addMessage(6, 0, 0, "x", "ghost");
    for (int frame = 0; frame < 5; ++frame) gLevel.UpdateMessages();
    EXPECT_EQ(gLevel.inboxCount(), 0);
    const std::string log = wd.log();
    const std::string line = "\nqoGameLevel::UpdateMessages() - ERROR (no such host : ghost)";
    size_t n = 0;
    for (size_t at = log.find(line); at != std::string::npos; at = log.find(line, at + 1)) ++n;
    EXPECT_EQ(n, 2u);
}

TEST_F(Runtime, SelectionWrapsAroundBothWays) {
    gLevel.selectNextMessage();
    gLevel.selectPreviousMessage();
    EXPECT_EQ(gLevel.mInboxSelected, -1);  // empty inbox: nothing moves
    for (int i = 0; i < 3; ++i) gLevel.mInbox.push_back(LevelMessage());
    gLevel.mInboxSelected = 2;
    // Forward from the last entry wraps to 0; back from 0 wraps to the last, 2.
    gLevel.selectNextMessage();
    EXPECT_EQ(gLevel.mInboxSelected, 0);
    gLevel.selectPreviousMessage();
    EXPECT_EQ(gLevel.mInboxSelected, 2);
    gLevel.selectPreviousMessage();
    EXPECT_EQ(gLevel.mInboxSelected, 1);
}

TEST_F(Runtime, LevelTimeText) {
    const struct {
        int ms;
        const char* text;
    } cases[] = {{0, "00.0"},           {65000, "01:05.0"},     {720000, "12:00.0"},
                 {3600000, "1:00.0"},   {3723450, "1:02:03.2"}, {59999, "59.4"},
                 {36000000, "10:00.0"}, {4200000, "1:10:00.0"}};
    for (const auto& c : cases) {
        gLevel.mLevelTimeMs = c.ms;
        EXPECT_EQ(gLevel.formatLevelTime(), c.text) << c.ms;
    }
    // 2147483000 + 5000 passes 2147483647, the largest int; the clock stops there, and
    // levelSeconds gives milliseconds / 1000, 2147483.
    gLevel.mLevelTimeMs = 2147483000;
    gLevel.addLevelTime(5000);  // holds instead of wrapping negative
    EXPECT_EQ(gLevel.mLevelTimeMs, 2147483647);
    EXPECT_EQ(gLevel.levelSeconds(), 2147483);
}

TEST_F(Runtime, MessageTextTakesWindowsLineEndsAndLongLinesWhole) {
    const std::string longLine(1500, 'y');
    // The first line is the sender, the second the subject and the rest the body; every line but
    // the last ends in \r\n.
    Workdir::write("mail", "Rina\r\nJadwal\r\nbaris satu\r\n" + longLine + "\r\nakhir");
    gLevel.mInbox.push_back(LevelMessage());
    copyText(gLevel.mInbox[0].path, sizeof gLevel.mInbox[0].path, "mail");
    // Text printed beforehand must be gone, so DisplayMessage clears the window first.
    window.print("old text");
    gLevel.DisplayMessage(window, 0);
    std::string all;
    // Rows up to and including the cursor row, joined with "|" so that row breaks show.
    for (int r = 0; r <= window.cursorRow; ++r) all += std::string(window.row(r)) + "|";
    EXPECT_EQ(all.find('\r'), std::string::npos);
    EXPECT_EQ(all.find("old text"), std::string::npos);
    // Expected layout: "DARI: " and the sender, a blank row, "SUBJECT:", the subject, two blank
    // rows, then the body.
    EXPECT_EQ(all.rfind("DARI: Rina||SUBJECT:|Jadwal|||baris satu|", 0), 0u) << all.substr(0, 60);
    // The long line is all there, wrapped by the window, with no break of its own inside.
    std::string ys;
    // Counting the y's over all rows shows that none of the 1500 were dropped, however the window
    // wraps them.
    for (char ch : all)
        if (ch == 'y') ys += ch;
    EXPECT_EQ(ys.size(), longLine.size());
    EXPECT_NE(all.find("akhir"), std::string::npos);
}

TEST_F(Runtime, AnUnreadableMessageLeavesTheWindowEmptyAndIsLoggedOnce) {
    gLevel.mInbox.push_back(LevelMessage());
    copyText(gLevel.mInbox[0].path, sizeof gLevel.mInbox[0].path, "gone");
    for (int frame = 0; frame < 3; ++frame) {
        // Stale text is printed every frame and row 0 must be empty after each display, so a
        // failed open still clears the window.
        window.print("stale");
        gLevel.DisplayMessage(window, 0);
        EXPECT_STREQ(window.row(0), "");
    }
    const std::string log = wd.log();
    const std::string line = "\nqoGameLevel::DisplayMessage - failed to open : gone";
    EXPECT_NE(log.find(line), std::string::npos);
    EXPECT_EQ(log.find(line, log.find(line) + 1), std::string::npos);
}

// A mail is read when it is to be shown, not every frame, and at most its first 64 KB: a 2 MB mail
// shown for a hundred frames is read once (one log line about its length), later changes to the
// file do not reach the window, and the window holds the cut text.
TEST_F(Runtime, ALargeMailIsReadOnceAndCut) {
    std::string body;
    // Numbered lines until the body passes 2 MB.
    for (int i = 0; body.size() < 2 * 1024 * 1024; ++i) body += "baris " + std::to_string(i) + "\n";
    Workdir::write("mail", "Rina\nBesar\n" + body);
    gLevel.mInbox.push_back(LevelMessage());
    copyText(gLevel.mInbox[0].path, sizeof gLevel.mInbox[0].path, "mail");
    for (int frame = 0; frame < 100; ++frame) {
        gLevel.DisplayMessage(window, 0);
        // The file is rewritten after the first display; "Lain" must never reach the window, so
        // later frames do not reread it.
        if (frame == 0) Workdir::write("mail", "Lain\nGanti\nisi baru\n");
    }
    // The window ends where the first 64 KB end, in the middle of a line.
    const std::string shown = ("Rina\nBesar\n" + body).substr(0, SHOWN_TEXT_LIMIT);
    const std::string lastLine = shown.substr(shown.rfind('\n') + 1);
    ASSERT_GT(window.cursorRow, 0);
    EXPECT_EQ(std::string(window.row(window.cursorRow - 1)), lastLine);
    std::string all;
    for (int r = 0; r <= window.cursorRow; ++r) all += std::string(window.row(r)) + "|";
    EXPECT_EQ(all.find("Lain"), std::string::npos);
    const std::string log = wd.log();
    const std::string cut = "mail is longer than 64 KB; only its first 64 KB are shown";
    EXPECT_NE(log.find(cut), std::string::npos) << log.substr(0, 400);
    EXPECT_EQ(log.find(cut, log.find(cut) + 1), std::string::npos);
    // Another entry is read when it is chosen.
    Workdir::write("mail2", "Budi\nKecil\nhalo\n");
    gLevel.mInbox.push_back(LevelMessage());
    copyText(gLevel.mInbox[1].path, sizeof gLevel.mInbox[1].path, "mail2");
    // Displaying index 1 reads its file then, so its sender is on row 0.
    gLevel.DisplayMessage(window, 1);
    EXPECT_STREQ(window.row(0), "DARI: Budi");
}

// Marks follow the state: money and trace objectives can be lost again, the rest stay reached.
TEST_F(Runtime, ObjectiveMarksAndTheirUndoRules) {
    // reach makes the objective done, lose takes away what reach gave, and doneAfterLoss says
    // whether the mark stays. Kind 2 is met at exactly 5000 and lost at 4999; kind 6 is met while
    // the trace is below 30 (29) and lost at 30 itself.
    struct Case {
        const char* what;
        int kind;
        const char* param;
        const char* host;
        std::function<void(Runtime&)> reach, lose;
        int doneAfterLoss;
    } cases[] = {
        {"kind 1 local file", 1, "loot.bin", "x", [](Runtime&) { addLocalFile("loot.bin"); },
         [](Runtime&) { gPlayer.mLocalFileCount = 0; }, 1},
        {"kind 2 money", 2, "5000", "x", [](Runtime&) { gPlayer.mMoney = 5000; },
         [](Runtime&) { gPlayer.mMoney = 4999; }, 0},
        {"kind 3 hacked", 3, "x", "depot", [](Runtime& t) { hack(t.depot()); },
         [](Runtime& t) { t.depot().mKeyBits = 64; }, 1},
        {"kind 4 file on host", 4, "drop.txt", "depot",
         [](Runtime& t) {
             t.depot().mFiles.push_back({"drop.txt", nullptr, 1});
         },
         [](Runtime& t) { t.depot().mFiles.pop_back(); }, 1},
        {"kind 5 known", 5, "x", "depot", [](Runtime& t) { t.depot().mKnown = 1; },
         [](Runtime& t) { t.depot().mKnown = 0; }, 1},
        {"kind 6 trace below", 6, "30", "x", [](Runtime&) { gPlayer.mGlobalTrace = 29; },
         [](Runtime&) { gPlayer.mGlobalTrace = 30; }, 0},
        {"kind 7 file gone", 7, "plan.doc", "depot", [](Runtime& t) { t.depot().mFiles.clear(); },
         [](Runtime& t) {
             t.depot().mFiles.push_back({"plan.doc", nullptr, 1});
         },
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        gPlayer.resetAll();
        gLevel.reset();
        SetUp();
        // The trace is raised to 30 first, since a trace already below the limit would meet kind 6
        // at the first evaluation, which must return 0.
        if (c.kind == 6) gPlayer.mGlobalTrace = 30;
        addObjective(c.kind, c.param, c.host, "Goal");
        // With one objective the return value is its mark, 0 or 1; row 1 shows the title with that
        // mark and row 2 the description.
        EXPECT_EQ(gLevel.evaluateObjectives(window), 0);
        EXPECT_STREQ(window.row(1), "[ ] - Goal");
        c.reach(*this);
        EXPECT_EQ(gLevel.evaluateObjectives(window), 1);
        EXPECT_STREQ(window.row(1), "[X] - Goal");
        EXPECT_STREQ(window.row(2), "desc");
        c.lose(*this);
        EXPECT_EQ(gLevel.evaluateObjectives(window), c.doneAfterLoss);
        EXPECT_STREQ(window.row(1), c.doneAfterLoss ? "[X] - Goal" : "[ ] - Goal");
    }
}

// Kinds 5 and 7 on a host the level lacks; kind 7 does not count even though the named host holds
// no such file.
TEST_F(Runtime, ObjectivesNamingAnUnknownHostNeverCount) {
    addObjective(5, "x", "ghost", "A");
    addObjective(7, "plan.doc", "ghost", "B");
    EXPECT_EQ(gLevel.evaluateObjectives(window), 0);
    EXPECT_EQ(gLevel.takeNewlyDoneObjective(), -1);
}

TEST_F(Runtime, EveryObjectiveIsAnnouncedExactlyOnce) {
    addObjective(5, "x", "depot", "A");
    addObjective(2, "100", "x", "B");
    addObjective(1, "loot.bin", "x", "C");
    std::vector<int> announced;
    // One frame: evaluate, then take newly done indices until -1.
    auto frame = [&] {
        gLevel.evaluateObjectives(window);
        for (int i = gLevel.takeNewlyDoneObjective(); i >= 0; i = gLevel.takeNewlyDoneObjective())
            announced.push_back(i);
    };
    frame();
    EXPECT_TRUE(announced.empty());
    gPlayer.mMoney = 100;  // the middle one first
    // This frame announces 1; the one after adds nothing, since 1 is already announced though
    // still done.
    frame();
    frame();
    // Then the first and the last in the same frame: the later is announced at once, the
    // earlier in the next frame, though the later one is still done then.
    depot().mKnown = 1;
    addLocalFile("loot.bin");
    frame();
    frame();
    // Money lost and won back: no second tip.
    gPlayer.mMoney = 0;
    frame();
    gPlayer.mMoney = 100;
    frame();
    frame();
    EXPECT_EQ(announced, (std::vector<int>{1, 2, 0}));
}

// A level may begin with an objective already met (a trace still below its limit, money carried
// over): the level's first evaluation marks it without a tip, since the player did nothing yet.
// Lost and met again later, it still gets none; the others are announced as usual.
TEST_F(Runtime, ObjectivesMetBeforePlayGetNoTip) {
    addObjective(5, "x", "depot", "A");
    addObjective(6, "25", "x", "B");
    addObjective(2, "100", "x", "C");
    // C (money 100) and B (trace below 25) both hold before play; A does not.
    gPlayer.mMoney = 100;
    std::vector<int> announced;
    auto frame = [&] {
        gLevel.evaluateObjectives(window);
        for (int i = gLevel.takeNewlyDoneObjective(); i >= 0; i = gLevel.takeNewlyDoneObjective())
            announced.push_back(i);
    };
    frame();
    EXPECT_TRUE(announced.empty());
    EXPECT_STREQ(window.row(4), "[X] - B");
    // B is lost at 30, then met again at 10 in the same frame that A is met; only A, index 0, is
    // announced.
    gPlayer.mGlobalTrace = 30;
    frame();
    gPlayer.mGlobalTrace = 10;
    depot().mKnown = 1;
    frame();
    frame();
    EXPECT_EQ(announced, (std::vector<int>{0}));
    // The next level starts afresh.
    gLevel.reset();
    SetUp();
    addObjective(5, "x", "depot", "A");
    depot().mKnown = 1;
    frame();
    EXPECT_EQ(announced, (std::vector<int>{0}));
}

TEST_F(Runtime, ALevelWithoutObjectivesIsDone) {
    // With no objectives nothing is left undone, so evaluation reports the level done and there is
    // nothing to announce.
    EXPECT_EQ(gLevel.evaluateObjectives(window), 1);
    EXPECT_EQ(gLevel.takeNewlyDoneObjective(), -1);
}

}  // namespace
