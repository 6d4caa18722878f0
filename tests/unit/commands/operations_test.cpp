// The operation tick against the game clock: durations, completion effects applied once, the
// panel numbers, tick sounds, abort, the pause, and the resets between levels.
#include "ops_game.h"

namespace {

constexpr const char* kTick = "zem-soundfx/qosfx-tick.wav";
constexpr const char* kComplete = "zem-soundfx\\voice-complete.wav";

class Operations : public OpsGame {};

TEST_F(Operations, EightLetterCrackTakesPasswordLengthTimesMsPerChar) {
    struct Case {
        int cpu1, cpu2, msPerChar;
    } cases[] = {{0, -1, 2900}, {1, -1, 1450}, {0, 1, 966}};
    for (const Case& c : cases) {
        SetUp();
        gPlayer.cpu1 = c.cpu1, gPlayer.cpu2 = c.cpu2;
        gPlayer.firewall = 3;  // a 48 s trace: this test is about the crack alone
        type("crack pay-node 110");
        ASSERT_EQ(op().kind, OP_CRACK);
        EXPECT_EQ(op().crack.msPerChar, c.msPerChar);
        const int done = 8 * c.msPerChar;  // "ledgerok"
        playUntil(done - 1);
        EXPECT_EQ(op().busyMarker, 1) << c.msPerChar;
        EXPECT_EQ(H("pay-node").mServices[1].locked, 1);
        EXPECT_EQ(op().crack.revealed, 7);
        frame(1);
        EXPECT_EQ(op().busyMarker, -1) << c.msPerChar;
        EXPECT_EQ(op().kind, OP_NONE);
        EXPECT_EQ(H("pay-node").mServices[1].locked, 0);
        EXPECT_EQ(gPlayer.mScore, 10);
        EXPECT_EQ(gPlayer.mGlobalTrace, 15);
        EXPECT_EQ(gPlayer.mHackCount, 1);
        EXPECT_STREQ(traceText(), "Pelacakan gagal");
        EXPECT_STREQ(gLevel.mStatusText, "idle");
        EXPECT_EQ(sounds(kComplete), 1);
        // Completion happens once.
        playUntil(done + 5000);
        EXPECT_EQ(gPlayer.mScore, 10);
        EXPECT_EQ(sounds(kComplete), 1);
    }
}

TEST_F(Operations, CrackShowsSixFlickeringLettersAndTicksOncePerSecond) {
    type("crack pay-node 110");
    frame(100);
    const OperationPanel& p = op().panel;
    ASSERT_EQ(p.shown, 1);
    EXPECT_EQ(p.barColumns, 0);
    // Second 0: the bracket opens the text.
    const std::string text = p.text;
    ASSERT_EQ(text.size(), std::string("abcdef-[  8 sisa karakter]").size()) << text;
    EXPECT_EQ(text.substr(6), "-[  8 sisa karakter]");
    EXPECT_EQ(text[0], '[');
    EXPECT_EQ(text[2], ']');
    for (int i : {1, 3, 4, 5}) {
        EXPECT_GE(text[i], 'a');
        EXPECT_LT(text[i], 'a' + 8);
    }
    EXPECT_STREQ(gLevel.mStatusText, "crack");
    playUntil(3000 - 1, 50);
    EXPECT_EQ(std::string(op().panel.text).find('['), 2u);  // second 2
    EXPECT_EQ(sounds(kTick), 2);                            // seconds 1 and 2
    playUntil(4999, 50);
    EXPECT_EQ(sounds(kTick), 4);  // and 0 again after 3: once a second, not once a frame
    EXPECT_EQ(op().crack.revealed, 1);
    EXPECT_NE(std::string(op().panel.text).find("[  7 sisa karakter]"), std::string::npos);
}

TEST_F(Operations, CrackLettersComeFromARangeThatNarrowsAsCharactersFall) {
    // "ledgerok" falls one letter per 2900 ms. While `left` letters remain, the bracketed letter
    // is 'a' + one of `spread` and the others 'a' + one of spread / 2, spread being the letters
    // left but never under 2. Every frame rolls anew, so a window of frames reaches each end.
    struct Case {
        int left, bracketed, outer;
    } cases[] = {{8, 8, 4}, {5, 5, 2}, {3, 3, 1}, {2, 2, 1}, {1, 2, 1}};
    gPlayer.firewall = 3;  // a 48 s trace outlasts the whole crack
    type("crack pay-node 110");
    ASSERT_EQ(op().crack.msPerChar, 2900);
    for (const Case& c : cases) {
        const int start = (8 - c.left) * 2900;
        playUntil(start, 50);
        char maxBracketed = 0, maxOuter = 0;
        while (now() + 20 < start + 2900) {
            frame(20);
            const std::string text = op().panel.text;
            const size_t open = text.find('[');
            ASSERT_LE(open, 3u) << text;
            for (size_t i = 0; i < 6; ++i) {
                if (i == open || i == open + 2) continue;
                char& top = i == open + 1 ? maxBracketed : maxOuter;
                ASSERT_GE(text[i], 'a') << text;
                if (text[i] > top) top = text[i];
            }
        }
        EXPECT_EQ(maxBracketed, 'a' + c.bracketed - 1) << c.left << " left";
        EXPECT_EQ(maxOuter, 'a' + c.outer - 1) << c.left << " left";
    }
}

TEST_F(Operations, DecryptOf256BitsTakes23800MsAndCountsDown) {
    gPlayer.firewall = 3;
    type("decrypt vault-9");
    ASSERT_EQ(op().kind, OP_DECRYPT);
    EXPECT_EQ(op().decrypt.msPer128Bits, 11900);
    frame(0);
    EXPECT_STREQ(op().panel.text, "mendekripsi ( 256-.-0)");
    int last = 257, lastShown = 0;
    while (now() < 23799) {
        frame(23799 - now() < 7 ? 23799 - now() : 7);
        if (op().busyMarker != 1) break;
        int left = 0, done = 0;
        ASSERT_EQ(std::sscanf(op().panel.text, "mendekripsi (%d-.-%d)", &left, &done), 2);
        EXPECT_LE(left, last);
        EXPECT_EQ(left + done, 256);
        last = left;
        lastShown = left;
    }
    EXPECT_EQ(op().busyMarker, 1);
    playUntil(23799, 1);
    EXPECT_EQ(op().busyMarker, 1);
    EXPECT_EQ(lastShown >= 1, true);
    EXPECT_STREQ(gLevel.mStatusText, "decr");
    frame(1);
    EXPECT_EQ(op().busyMarker, -1);
    EXPECT_EQ(H("vault-9").mKeyBits, 0);
    EXPECT_EQ(gPlayer.mScore, 10);
    EXPECT_EQ(gPlayer.mGlobalTrace, 5);
    EXPECT_EQ(gPlayer.mHackCount, 1);
    EXPECT_STREQ(traceText(), "Pelacakan gagal");
    // One tick per 100 ms, never more than one a frame.
    EXPECT_EQ(sounds(kTick), 237);
}

TEST_F(Operations, SixtyFourBitKeyTakesItsShareOfTime) {
    type("decrypt mini-vault");
    playUntil(5949, 1);
    EXPECT_EQ(op().busyMarker, 1);
    EXPECT_STREQ(op().panel.text, "mendekripsi (   1-.-63)");
    frame(1);
    EXPECT_EQ(op().busyMarker, -1);
    EXPECT_EQ(H("mini-vault").mKeyBits, 0);
}

TEST_F(Operations, HundredMegabyteDownloadFinishesAtFiveSecondsWithHalfBarAtFifty) {
    connectTo("connect pay-node 80");
    type("download report.dat");
    ASSERT_EQ(op().kind, OP_DOWNLOAD);
    EXPECT_EQ(op().download.speed, 20);
    playUntil(2500);
    EXPECT_EQ(op().panel.percent, 50);
    EXPECT_EQ(op().panel.barColumns, 100);
    EXPECT_STREQ(op().panel.text, "Mengunduh: 50%");
    EXPECT_STREQ(gLevel.mStatusText, "-dl-");
    playUntil(4999);
    EXPECT_EQ(op().busyMarker, 1);
    EXPECT_EQ(gPlayer.mLocalFileCount, 0);
    frame(1);
    EXPECT_EQ(op().busyMarker, -1);
    EXPECT_EQ(op().panel.barColumns, 200);
    ASSERT_EQ(gPlayer.mLocalFileCount, 1);
    EXPECT_EQ(gPlayer.mLocalFiles[0].mName, "report.dat");
    EXPECT_EQ(gPlayer.mLocalFiles[0].sizeMb(), 100);
    EXPECT_EQ(gPlayer.mLocalFiles[0].path(), H("pay-node").mFiles[1].path());
    EXPECT_STREQ(gLevel.mStatusText, "idle");
    EXPECT_EQ(sounds(kComplete), 1);
}

// The sound and one line in the console, for a player who watches only the console.
TEST_F(Operations, EveryOperationAnnouncesItsEndOnce) {
    struct Case {
        const char* connectLine;  // nullptr: stays on localhost
        const char* line;
        int doneByMs;
        const char* note;
        int freeMb = -1;  // >= 0: the player's machine is filled up to this much room first
    } cases[] = {
        {nullptr, "crack mail-hub 21", 6 * 2900,
         " * Crack selesai: port 21 pada mail-hub kini terbuka."},
        {nullptr, "decrypt mini-vault", 5950, " * Dekripsi selesai: kunci mini-vault terpecahkan."},
        {"connect pay-node", "download report.dat", 5000,
         " * Unduhan selesai: report.dat kini ada di localhost."},
        {"connect pay-node", "download report.dat", 5000,
         " * Unduhan selesai: report.dat kini ada di localhost.", 100},  // exactly the room
        {"connect pay-node", "upload tool.bin", 2000,
         " * Unggahan selesai: tool.bin kini ada di pay-node."},
        {"connect cash-box", "transfer 500", 5000,
         " * Pengiriman selesai: $500 masuk ke akun Anda."},
    };
    for (const Case& c : cases) {
        SetUp();
        addLocalFile("tool.bin", "nowhere", 40);
        if (c.freeMb >= 0)
            addLocalFile("big.iso", "nowhere",
                         gPlayer.memorySize() - gPlayer.usedStorage() - c.freeMb);
        if (c.connectLine) connectTo(c.connectLine);
        gPlayer.firewall = 3;  // a 48 s trace: these are about the operations' own ends
        type(c.line);
        ASSERT_EQ(op().busyMarker, 1) << c.line;
        frame(1);
        EXPECT_EQ(sounds(kComplete), 0) << c.line;
        EXPECT_EQ(console(), "") << c.line;
        playUntil(now() + c.doneByMs);
        EXPECT_EQ(op().busyMarker, -1) << c.line;
        EXPECT_EQ(sounds(kComplete), 1) << c.line;
        EXPECT_EQ(console(), std::string(c.note) + "\n") << c.line;
        playUntil(now() + 5000);
        EXPECT_EQ(sounds(kComplete), 1) << c.line;
        EXPECT_EQ(console(), "") << c.line;
    }
}

// A copy that finds no room where it ends says so; nothing is half stored.
TEST_F(Operations, ACopyThatFindsNoRoomWhenItEndsSaysSo) {
    connectTo("connect pay-node 80");
    type("download report.dat");
    gPlayer.mLocalFileCount = PLAYER_MAX_LOCAL_FILES;
    playUntil(5000);
    EXPECT_EQ(gPlayer.mLocalFileCount, PLAYER_MAX_LOCAL_FILES);
    EXPECT_EQ(console(), " * Unduhan gagal: localhost penuh, report.dat tidak tersimpan.\n");

    SetUp();
    addLocalFile("tool.bin", "nowhere", 40);
    connectTo("connect pay-node 80");
    type("upload tool.bin");
    qoHost& h = H("pay-node");
    h.mFiles.resize(HOST_MAX_FILES, h.mFiles[0]);
    playUntil(2000);
    EXPECT_EQ(h.fileCount(), HOST_MAX_FILES);
    EXPECT_EQ(console(), " * Unggahan gagal: host tujuan penuh, tool.bin tidak tersimpan.\n");
}

TEST_F(Operations, DownloadKeepsItsCopyWhenTheRemoteFileGoesAway) {
    connectTo("connect pay-node 80");
    type("download report.dat");
    qoHost& h = H("pay-node");
    // The remote record is overwritten (as a delete that moves the last file down would).
    h.mFiles.resize(1);
    playUntil(5000);
    ASSERT_EQ(gPlayer.mLocalFileCount, 1);
    EXPECT_EQ(gPlayer.mLocalFiles[0].mName, "report.dat");
    EXPECT_EQ(gPlayer.mLocalFiles[0].sizeMb(), 100);
}

TEST_F(Operations, UploadLandsOnTheHostVisibleThroughItsPortOnly) {
    addLocalFile("tool.bin", "nowhere", 40);
    addLocalFile("notes.txt", "nowhere", 20);
    connectTo("connect pay-node 80");
    type("upload tool.bin");
    ASSERT_EQ(op().kind, OP_UPLOAD);
    playUntil(1999);
    EXPECT_EQ(op().panel.percent, 97);  // 1 Mbyte of 40 still to go
    EXPECT_STREQ(op().panel.text, "Mengunggah: 97%");
    EXPECT_STREQ(gLevel.mStatusText, "-ul-");
    frame(1);
    EXPECT_EQ(op().busyMarker, -1);
    qoHost& h = H("pay-node");
    EXPECT_GE(h.findFile("tool.bin"), 0);
    EXPECT_EQ(h.hasFileRule("tool.bin", 80), 1);
    EXPECT_EQ(h.hasFileRule("tool.bin", 110), 0);
    // The second over the other port: each shows only where it came in.
    gLevel.mHosts[static_cast<size_t>(host("pay-node"))].mServices[1].locked = 0;
    connectTo("connect pay-node 110");
    type("upload notes.txt");
    playUntil(now() + 1000);
    EXPECT_EQ(h.hasFileRule("notes.txt", 110), 1);
    EXPECT_EQ(h.hasFileRule("notes.txt", 80), 0);
}

TEST_F(Operations, TransferMovesMoneyScoreAndTraceOnce) {
    connectTo("connect cash-box");
    gPlayer.mMoney = 7;
    gPlayer.firewall = 3;
    type("transfer 1250");
    ASSERT_EQ(op().kind, OP_TRANSFER);
    EXPECT_EQ(op().transfer.speed, 100);
    playUntil(6250);
    EXPECT_EQ(op().panel.percent, 50);
    EXPECT_STREQ(op().panel.text, "Mengirimkan: 50%");
    EXPECT_STREQ(gLevel.mStatusText, "xfer");
    playUntil(12499);
    EXPECT_EQ(gPlayer.mMoney, 7);
    frame(1);
    EXPECT_EQ(op().busyMarker, -1);
    EXPECT_EQ(gPlayer.mMoney, 1257);
    EXPECT_EQ(H("cash-box").mMoney, 3000000 - 1250);
    EXPECT_EQ(gPlayer.mScore, 1250 / 100 + 5);
    EXPECT_EQ(gPlayer.mGlobalTrace, 3);
    EXPECT_STREQ(traceText(), "Pelacakan gagal");
    playUntil(20000);
    EXPECT_EQ(gPlayer.mMoney, 1257);
}

TEST_F(Operations, LargeTransferFinishesWithoutOverflow) {
    connectTo("connect cash-box");
    type("transfer 3000000");
    ASSERT_EQ(op().kind, OP_TRANSFER);
    // 30 000 s at $100/s: the elapsed milliseconds times the speed pass 2^31 long before.
    hp.clock.advance(15000000);
    frame(0);
    EXPECT_EQ(op().panel.percent, 50);
    hp.clock.advance(15000000);
    frame(0);
    EXPECT_EQ(op().busyMarker, -1);
    EXPECT_EQ(gPlayer.mMoney, 3000000);
    EXPECT_EQ(H("cash-box").mMoney, 0);
}

TEST_F(Operations, TraceExpiresDuringCrackWhichStillCompletes) {
    type("crack pay-node 110");
    EXPECT_EQ(traceTimer().durationMs, 12000);
    playUntil(11999);
    EXPECT_EQ(gPlayer.mGlobalTrace, 0);
    console();
    frame(1);
    EXPECT_EQ(gPlayer.mGlobalTrace, 50);
    EXPECT_EQ(gPlayer.mTraceCount, 1);
    EXPECT_STREQ(traceText(), "Anda telah terlacak!");
    EXPECT_EQ(console(), " * Anda telah terlacak! Pelacakan global naik 50%.\n");
    EXPECT_EQ(op().busyMarker, 1);
    playUntil(23200);
    EXPECT_EQ(gPlayer.mGlobalTrace, 65);
    EXPECT_EQ(gPlayer.mTraceCount, 1);
    EXPECT_STREQ(traceText(), "Pelacakan gagal");
    EXPECT_EQ(H("pay-node").mServices[1].locked, 0);
}

TEST_F(Operations, AbortNamesWhatItCancelsAndAlwaysStopsTheTrace) {
    struct Case {
        const char* start;
        const char* answer;
        int runMs = 500;                    // how long it runs before the abort
        const char* traceBefore = nullptr;  // the trace text then, where it matters
    } cases[] = {
        {nullptr, "\n Perintah ABORT diterima. Tidak ada perintah yang dapat dibatalkan...\n"},
        {"crack pay-node 110", "\n Perintah ABORT diterima. Crack password dibatalkan...\n"},
        // Traced after 12 s, the crack still runs; the abort takes the verdict off the map too.
        {"crack pay-node 110", "\n Perintah ABORT diterima. Crack password dibatalkan...\n", 13000,
         "Anda telah terlacak!"},
        {"decrypt vault-9", "\n Perintah ABORT diterima. Pendeskripsian kunci dibatalkan...\n"},
        {"download report.dat", "\n Perintah ABORT diterima. Pengunduhan file dibatalkan...\n"},
        {"upload tool.bin", "\n Perintah ABORT diterima. Pengunggahan file dibatalkan...\n"},
        {"transfer 100", "\n Perintah ABORT diterima. Pengiriman uang dibatalkan...\n"},
    };
    for (const Case& c : cases) {
        SetUp();
        addLocalFile("tool.bin", "nowhere", 40);
        if (c.start && std::strncmp(c.start, "crack", 5) && std::strncmp(c.start, "decrypt", 7))
            connectTo(std::strncmp(c.start, "transfer", 8) ? "connect pay-node"
                                                           : "connect cash-box");
        if (c.start) type(c.start);
        frame(c.runMs);
        if (c.traceBefore) {
            EXPECT_STREQ(traceText(), c.traceBefore) << c.start;
        }
        const int money = gPlayer.mMoney, files = gPlayer.mLocalFileCount;
        EXPECT_EQ(type("abort"), c.answer);
        EXPECT_EQ(op().busyMarker, -1);
        EXPECT_EQ(op().kind, OP_NONE);
        EXPECT_STREQ(gLevel.mStatusText, "idle");
        EXPECT_STREQ(traceText(), "-");
        EXPECT_FALSE(traceTimer().running());
        // Nothing partial is kept and nothing completes later.
        playUntil(60000, 250);
        EXPECT_EQ(gPlayer.mMoney, money);
        EXPECT_EQ(gPlayer.mLocalFileCount, files);
        EXPECT_EQ(H("pay-node").mServices[1].locked, 1);
        EXPECT_EQ(H("vault-9").mKeyBits, 256);
        EXPECT_EQ(H("pay-node").findFile("tool.bin"), -1);
    }
}

TEST_F(Operations, PauseHoldsEveryOperationStill) {
    // One of each kind that runs alone; the pause must freeze them all the same way.
    const char* starts[] = {"crack pay-node 110", "decrypt vault-9", "download report.dat",
                            "upload tool.bin", "transfer 1000"};
    for (const char* s : starts) {
        SetUp();
        addLocalFile("tool.bin", "nowhere", 400);
        if (!std::strncmp(s, "download", 8) || !std::strncmp(s, "upload", 6))
            connectTo("connect pay-node");
        if (!std::strncmp(s, "transfer", 8)) connectTo("connect cash-box");
        type(s);
        playUntil(2000);
        const std::string before = op().panel.text;
        const int traceLeft = traceTimer().remainingMs(gameClockMs());
        for (int i = 0; i < 600; ++i) pausedFrame(50);  // 30 s paused
        EXPECT_EQ(op().busyMarker, 1) << s;
        EXPECT_EQ(gPlayer.mGlobalTrace, 0) << s;
        if (std::strncmp(s, "crack", 5)) {  // the crack's letters flicker; its count stays
            EXPECT_EQ(std::string(op().panel.text), before) << s;
        } else {
            EXPECT_EQ(op().crack.revealed, 0);
        }
        if (traceTimer().running()) {
            EXPECT_EQ(traceTimer().remainingMs(gameClockMs()), traceLeft);
        }
        // Afterwards it goes on from where it stood.
        frame(500);
        EXPECT_EQ(op().busyMarker, 1) << s;
    }
}

TEST_F(Operations, DownloadPercentResumesAfterPause) {
    connectTo("connect pay-node");
    type("download report.dat");
    playUntil(1000);
    EXPECT_EQ(op().panel.percent, 20);
    for (int i = 0; i < 100; ++i) pausedFrame(16);
    EXPECT_EQ(op().panel.percent, 20);
    frame(1000);
    EXPECT_EQ(op().panel.percent, 40);
}

TEST_F(Operations, LevelResetLeavesEveryBlockInactive) {
    addLocalFile("tool.bin", "nowhere", 40);
    connectTo("connect pay-node");
    type("upload tool.bin");
    // A transfer or upload left active would complete on the next level against a host that is
    // not there.
    op().transfer.active = 1;
    op().transfer.amount = 100;
    operations_LevelReset();
    const OperationState& s = op();
    EXPECT_EQ(
        s.download.active + s.upload.active + s.crack.active + s.decrypt.active + s.transfer.active,
        0);
    EXPECT_EQ(s.busyMarker, -1);
    EXPECT_EQ(s.kind, OP_NONE);
    EXPECT_STREQ(gLevel.mStatusText, "idle");
    EXPECT_EQ(traceTimer().state, TraceTimer::ENDED);
    playUntil(20000);
    EXPECT_EQ(H("pay-node").findFile("tool.bin"), -1);
    EXPECT_EQ(gPlayer.mMoney, 0);
}

TEST_F(Operations, StopAllFreezesWorkAndReturnsToIdle) {
    // Stopped while the trace counts down, and after it caught the player: either way the
    // countdown to the next level shows no trace at all ("-"), never a frozen clock.
    struct Case {
        int stopAtMs;
        const char* traceBefore;
        int traceLevel;
    } cases[] = {{3000, "Waktu terlacak: 0:09,0", 0}, {13000, "Anda telah terlacak!", 50}};
    for (const Case& c : cases) {
        SetUp();
        type("crack pay-node 110");
        playUntil(c.stopAtMs);
        EXPECT_STREQ(traceText(), c.traceBefore);
        operations_StopAll();
        EXPECT_STREQ(traceText(), "-");
        EXPECT_EQ(op().crack.active, 0);
        EXPECT_EQ(op().busyMarker, -1);
        EXPECT_EQ(op().kind, OP_NONE);
        EXPECT_STREQ(gLevel.mStatusText, "idle");
        EXPECT_FALSE(traceTimer().running());
        playUntil(40000);
        EXPECT_STREQ(traceText(), "-");
        EXPECT_EQ(H("pay-node").mServices[1].locked, 1);
        EXPECT_EQ(gPlayer.mGlobalTrace, c.traceLevel);
        // The countdown screen's console still takes commands that check the busy marker.
        EXPECT_EQ(type("decrypt vault-9").find("sedang dalam proses"), std::string::npos);
    }
}

}  // namespace
