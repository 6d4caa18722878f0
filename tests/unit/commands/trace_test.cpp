// The trace countdown, the bounced link with its commands, killtrace and deletelogs.
#include <algorithm>
#include <fstream>
#include <sstream>

#include "cmds_world.h"

namespace {

// The hint printed after the refusal for a host whose services are not all hacked, both from the
// bounce command and from a map click.
const char* const HINT =
    "\n Ketik: BOUNCEHELP dalam console untuk mempelajari lebih lanjut mengenai bounced links.\n";

}  // namespace

// An empty subclass: it only gives these tests their own group name over the CommandWorld fixture.
class TraceCommands : public CommandWorld {};

TEST_F(TraceCommands, TwelveSecondsRunOutAndTheTraceJumpsByFifty) {
    gPlayer.mGlobalTrace = 7;
    trace_StartAttack(host("alpha.net"));
    EXPECT_EQ(traceTimer().durationMs, 12000);
    // Nothing has elapsed yet, so the whole 12 000 ms shows as 0:12,0.
    trace_Step();
    EXPECT_STREQ(traceText(), "Waktu terlacak: 0:12,0");
    advanceMs(2950);  // 9050 ms left: two-digit seconds, the tenth after a comma
    trace_Step();
    EXPECT_STREQ(traceText(), "Waktu terlacak: 0:09,0");
    // 2950 + 9049 = 11 999 ms have elapsed. The 1 ms left reads 0:00,0 because the tenth is cut
    // off, not rounded, and the trace has not fired yet.
    advanceMs(9049);
    trace_Step();
    EXPECT_STREQ(traceText(), "Waktu terlacak: 0:00,0");
    EXPECT_EQ(gPlayer.mGlobalTrace, 7);
    // The last millisecond reaches the 12 000 ms duration exactly, and that is enough to fire. The
    // global trace rises by 50 (7 to 57), the trace count becomes 1 and the timer stops running.
    advanceMs(1);
    trace_Step();
    EXPECT_STREQ(traceText(), "Anda telah terlacak!");
    EXPECT_EQ(gPlayer.mGlobalTrace, 57);
    EXPECT_EQ(gPlayer.mTraceCount, 1);
    EXPECT_FALSE(traceTimer().running());
    advanceMs(5000);  // traced once only
    trace_Step();
    EXPECT_EQ(gPlayer.mGlobalTrace, 57);
    EXPECT_EQ(gPlayer.mTraceCount, 1);
    trace_End("Pelacakan gagal");  // the operation completes afterwards
    EXPECT_STREQ(traceText(), "Pelacakan gagal");
}

TEST_F(TraceCommands, TheTimerStandsStillWhileTheGameIsPaused) {
    trace_StartAttack(host("alpha.net"));
    advanceMs(5000);
    // Booking the 5000 ms just advanced as paused time leaves no counted time at all, so the full
    // duration still shows.
    addPausedTime(5000);
    trace_Step();
    EXPECT_STREQ(traceText(), "Waktu terlacak: 0:12,0");
}

// The time left reads as a clock, never as seconds and tenths run together ("5:7 s").
TEST_F(TraceCommands, TheTimeLeftReadsAsMinutesSecondsAndATenth) {
    // Each case sets the hop count, the firewall and the elapsed time. With two hops and firewall
    // 1 the duration is 72 000 ms, so 11 950 ms in leaves 60 050 ms (1:00,0). At 12 001 ms, 59 999
    // ms are left, which the cut-off tenth shows as 0:59,9 rather than a rounded minute.
    struct Case {
        int hops, firewall, elapsedMs;
        const char* text;
    } cases[] = {
        {0, 0, 6300, "Waktu terlacak: 0:05,7"},   // 5700 ms left
        {0, 0, 11999, "Waktu terlacak: 0:00,0"},  // 1 ms left
        {2, 1, 0, "Waktu terlacak: 1:12,0"},      // 72 s: past a minute
        {2, 1, 11950, "Waktu terlacak: 1:00,0"},  // 60 050 ms left
        {2, 1, 12001, "Waktu terlacak: 0:59,9"},  // 59 999 ms left
    };
    const char* hacked[] = {"open.org", "twice.org"};
    for (const Case& c : cases) {
        // The cases share one fixture and each attack charges its hops, so the link is cleared and
        // rebuilt before every case.
        bouncedLink().clear();
        for (int i = 0; i < c.hops; ++i) bouncedLink().add(host(hacked[i]));
        gPlayer.firewall = c.firewall;
        // nnadapter -1 with firewall 1 is the pairing that DurationCountsEveryHopTimesTheFirewall
        // shows doubling the base time, and the 72 s cases rely on it.
        gPlayer.nnadapter = -1;
        trace_StartAttack(host("alpha.net"));
        advanceMs(c.elapsedMs);
        trace_Step();
        EXPECT_STREQ(traceText(), c.text) << c.hops << " hops, " << c.elapsedMs << " ms";
    }
}

TEST_F(TraceCommands, DurationCountsEveryHopTimesTheFirewall) {
    struct Case {
        // The ms column is the base of (hops + 1) x 12 000, scaled by a factor that the firewall
        // and nnadapter values choose; each case comment gives its product.
        int hops, firewall, nnadapter, ms;
    } cases[] = {
        {0, 0, -1, 12000},
        {2, 1, -1, 72000},  // (2 + 1) x 12000 x 2
        {1, 3, 0, 192000},  // (1 + 1) x 12000 x 8
    };
    const char* hacked[] = {"open.org", "twice.org"};
    for (const Case& c : cases) {
        bouncedLink().clear();
        for (int i = 0; i < c.hops; ++i) bouncedLink().add(host(hacked[i]));
        gPlayer.firewall = c.firewall;
        gPlayer.nnadapter = c.nnadapter;
        // trace_BaseMs counts hops only: the firewall 1 and 3 cases both match the plain formula
        // here. The firewall and nnadapter therefore take effect inside trace_StartAttack.
        EXPECT_EQ(trace_BaseMs(), (c.hops + 1) * 12000);
        trace_StartAttack(host("alpha.net"));
        EXPECT_EQ(traceTimer().durationMs, c.ms) << c.hops;
        // The attacked host is kept as the timer's target.
        EXPECT_EQ(traceTimer().target, host("alpha.net"));
    }
}

TEST_F(TraceCommands, EachUseChargesEveryHopAndEmptyHostsLeaveTheLink) {
    // twice.org starts with one bounce left, while open.org keeps the 3 that bounceinfo shows for
    // untouched hosts.
    hostRef("twice.org").mBouncesLeft = 1;
    bouncedLink().add(host("twice.org"));
    bouncedLink().add(host("open.org"));
    trace_StartAttack(host("alpha.net"));
    EXPECT_EQ(traceTimer().durationMs, 36000);  // counted before the charge
    // After the charge, twice.org is at 0 and leaves the link, while open.org drops from 3 to 2
    // and stays.
    EXPECT_EQ(bouncedLink().hosts(), std::vector<int>{host("open.org")});
    EXPECT_EQ(hostRef("twice.org").mBouncesLeft, 0);
    EXPECT_EQ(hostRef("open.org").mBouncesLeft, 2);
    // Two more attacks take open.org from 2 to 0, so it leaves the link too and the link is empty.
    trace_StartAttack(host("alpha.net"));
    trace_StartAttack(host("alpha.net"));
    EXPECT_EQ(bouncedLink().length(), 0);
    EXPECT_EQ(hostRef("open.org").mBouncesLeft, 0);
    // Spent hosts never come back in this level.
    EXPECT_EQ(say("bounce open.org"),
              "\n\n Error: Anda tidak dapat bouncing melewati [open.org] lagi\n");
}

TEST_F(TraceCommands, StopAndReset) {
    bouncedLink().add(host("open.org"));
    // trace_Start takes the duration and target as given and adds nothing for the hop in the link.
    // So 6000 ms of 12 000 is 50 percent.
    trace_Start(12000, host("alpha.net"));
    advanceMs(6000);
    trace_Step();
    EXPECT_EQ(traceTimer().percent(gameClockMs()), 50);
    EXPECT_EQ(traceTimer().target, host("alpha.net"));
    // Stop puts the timer in the STOPPED state and sets the text to a dash. Later steps then
    // neither count down nor trace.
    trace_Stop();
    EXPECT_EQ(traceTimer().state, TraceTimer::STOPPED);
    EXPECT_STREQ(traceText(), "-");
    advanceMs(20000);
    trace_Step();  // nothing runs: nothing changes, nobody is traced
    EXPECT_STREQ(traceText(), "-");
    EXPECT_EQ(gPlayer.mTraceCount, 0);
    // Unlike Stop, Reset ends in ENDED; here it acts on a freshly started timer with target 0.
    trace_Start(12000, 0);
    trace_Reset();
    EXPECT_EQ(traceTimer().state, TraceTimer::ENDED);
    EXPECT_STREQ(traceText(), "-");
}

TEST_F(TraceCommands, BounceRefusalsAndToggle) {
    // keyed.box is both spent and unhacked, twice.org only spent and alpha.net only unhacked. The
    // cases thus cover each refusal alone and both together, with the spent one printed first.
    hostRef("keyed.box").mBouncesLeft = 0;
    hostRef("twice.org").mBouncesLeft = 0;
    // The tip window after each line: only an added host shows the bounced-link tip.
    const std::string tip =
        "Tip:  Untuk mempelajari bounced links \nketik BOUNCEHELP dalam console.";
    struct Case {
        const char* line;
        std::string expected;
        std::string tipShown;
    } cases[] = {
        {"bounce",
         "\n Error. Anda harus menentukan hostname untuk ditambahkan/dihapus dari/untuk "
         "bounced link.\n Penggunaan: bounce server\n",
         ""},
        {"bounce nowhere.net", "\n Error. [nowhere.net] tidak ada.\n", ""},
        {"bounce alpha.net",
         std::string("\n\n Error: Semua layanan pada [alpha.net] harus di-hack, "
                     "agar dapat digunakan untuk bounced.") +
             HINT + "\n",
         ""},
        {"bounce twice.org", "\n\n Error: Anda tidak dapat bouncing melewati [twice.org] lagi\n",
         ""},
        {"bounce keyed.box",
         std::string("\n\n Error: Anda tidak dapat bouncing melewati [keyed.box] lagi"
                     "\n Error: Semua layanan pada [keyed.box] harus di-hack, agar dapat "
                     "digunakan untuk bounced.") +
             HINT + "\n",
         ""},
        {"bounce open.org", "\n Host ditambahkan ke bounced link: [open.org]\n", tip},
        {"bounce relay.id", "\n Host ditambahkan ke bounced link: [relay.id]\n",
         tip},  // unknown is fine
        {"bounce open.org", "\n Host dihapus dari bounced link: [open.org]\n", ""},
    };
    for (const Case& c : cases) {
        gTipWindow.clear();
        EXPECT_EQ(say(c.line), c.expected) << c.line;
        std::string shownTip;
        // Rows 0 through cursorRow are joined with newlines, so a cleared window with nothing
        // written gives an empty string.
        for (int r = 0; r <= gTipWindow.cursorRow; ++r)
            shownTip += std::string(r ? "\n" : "") + gTipWindow.row(r);
        EXPECT_EQ(shownTip, c.tipShown) << c.line;
    }
    // open.org was added and then removed again by the last line, leaving only relay.id.
    EXPECT_EQ(bouncedLink().hosts(), std::vector<int>{host("relay.id")});
    // Three ticks for eight lines: as many as the lines that changed the link, which were two adds
    // and one removal.
    EXPECT_EQ(std::count(soundsLoaded().begin(), soundsLoaded().end(),
                         std::string("zem-soundfx/qosfx-tick.wav")),
              3);
}

TEST_F(TraceCommands, MapClickUsesTheSameRuleWithItsOwnTexts) {
    // Map-click texts start with one newline where the console's start with two. The map refusal
    // ends with the hint and has no closing newline.
    const int open = host("open.org");
    EXPECT_EQ(bounce_MapToggle(open), BOUNCE_ADDED);
    EXPECT_EQ(shown(), "\n Host ditambahkan ke bounced link: [open.org]\n");
    gConsoleWindow.clear();
    EXPECT_EQ(bounce_MapToggle(open), BOUNCE_REMOVED);
    EXPECT_EQ(shown(), "\n Host dihapus dari bounced link: [open.org]\n");
    gConsoleWindow.clear();
    // With no bounces left and services unhacked, alpha.net gets both refusals in the same order
    // as keyed.box from the console, and the link stays empty.
    hostRef("alpha.net").mBouncesLeft = 0;
    EXPECT_EQ(bounce_MapToggle(host("alpha.net")), BOUNCE_REFUSED);
    EXPECT_EQ(shown(), std::string("\n Error: Anda tidak dapat bouncing melewati [alpha.net] lagi\n"
                                   "\n Error: Semua layanan pada [alpha.net] harus di-hack, agar "
                                   "dapat digunakan untuk bounced.") +
                           HINT);
    EXPECT_EQ(bouncedLink().length(), 0);
}

TEST_F(TraceCommands, BounceInfoListsTheLinkAndTheKnownUsableHosts) {
    // Host names are right-aligned in a 25-character field inside the brackets. Hosts that still
    // need hacking are offered with a note rather than left out.
    const char* usable =
        "\n === Server berikut ini dapat digunakan sebagai bounced link:"
        "\n     - [                alpha.net] - Tersisa 3 bounces (server harus di-hack terlebih "
        "dahulu)"
        "\n     - [                 open.org] - Tersisa 3 bounces"
        "\n     - [                keyed.box] - Tersisa 3 bounces (server harus di-hack terlebih "
        "dahulu)"
        "\n     - [                twice.org] - Tersisa 3 bounces\n";
    EXPECT_EQ(say("bounceinfo"), std::string("\n === Bounced link status:"
                                             "\n     - Bounced link sedang tidak digunakan") +
                                     usable);
    say("bounce relay.id");
    say("bounce open.org");
    // alpha.net is not in the link, so once it has no bounces left it must vanish from the whole
    // output.
    hostRef("alpha.net").mBouncesLeft = 0;  // spent hosts are not offered
    const std::string s = say("bounceinfo");
    EXPECT_EQ(s.substr(0, s.find("\n === Server")),
              "\n === Bounced link status:"
              "\n    2 host terdapat dalam bounced link"
              "\n     - [                 relay.id] - Tersisa 3 bounces"
              "\n     - [                 open.org] - Tersisa 3 bounces");
    EXPECT_EQ(s.find("alpha.net"), std::string::npos);
    // relay.id is listed under the link status but is not offered among the usable hosts; the
    // bounce command accepted it while it is unknown.
    EXPECT_EQ(s.find("relay.id", s.find("\n === Server")), std::string::npos);  // still unknown
}

TEST_F(TraceCommands, BounceHelpShowsItsFile) {
    // The expected text is read from the same file, relative to the working directory. The command
    // prints it after one newline.
    std::ifstream in("zem-content/bounce-help.txt", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    ASSERT_FALSE(text.str().empty());
    EXPECT_EQ(say("bouncehelp"), "\n" + text.str());
}

TEST_F(TraceCommands, KillTraceBuysTenPointsForFiveHundred) {
    EXPECT_EQ(say("killtrace"),
              "\n Tingkat pelacakan masih 0%.\n Killtrace tidak berguna saat ini. \n");
    // 499 is one short of the 500 price, so the trace stays at 30.
    gPlayer.mGlobalTrace = 30;
    gPlayer.mMoney = 499;
    EXPECT_EQ(say("killtrace"),
              "\n Anda tidak memiliki cukup uang untuk menurunkan tingkat jejak."
              "\n Anda membutuhkan setidaknya $500 untuk menurunkan jejak Anda sebesar 10%. \n");
    EXPECT_EQ(gPlayer.mGlobalTrace, 30);
    // A trace under 10 is lowered to 0, not below, yet the full 500 is still taken (800 to 300).
    gPlayer.mGlobalTrace = 4;
    gPlayer.mMoney = 800;
    EXPECT_EQ(say("killtrace"),
              "\n - melepaskan interface network...\n - meminta alamat IP baru..."
              "\n - alamat IP baru diterima...\n - restarting interface network...\n"
              "\n Jejak Anda telah diturunkan dari 4% menjadi 0%."
              "\n $500 telah dikurangkan dari akun Anda. \n");
    EXPECT_EQ(gPlayer.mGlobalTrace, 0);
    EXPECT_EQ(gPlayer.mMoney, 300);
    // Exactly the price is enough, and leaves nothing.
    gPlayer.mGlobalTrace = 25;
    gPlayer.mMoney = 500;
    EXPECT_EQ(say("killtrace"),
              "\n - melepaskan interface network...\n - meminta alamat IP baru..."
              "\n - alamat IP baru diterima...\n - restarting interface network...\n"
              "\n Jejak Anda telah diturunkan dari 25% menjadi 15%."
              "\n $500 telah dikurangkan dari akun Anda. \n");
    EXPECT_EQ(gPlayer.mGlobalTrace, 15);
    EXPECT_EQ(gPlayer.mMoney, 0);
}

TEST_F(TraceCommands, DeleteLogsRefusalsInOrder) {
    // The checks run in a fixed order. A 0% trace is refused first, even while connected to a host
    // with traces; then a dropped connection; then a host whose traces are already gone. None of
    // them changes the 20% trace.
    connectTo("alpha.net", 21);
    hostRef("alpha.net").mHasTraces = 1;
    EXPECT_EQ(say("deletelogs"),
              "\n Tingkat pelacakan anda masih 0%. Tidak ada jejak yang dapat dihapus\n");
    gPlayer.mGlobalTrace = 20;
    // Clearing mConnected directly drops the connection without any disconnect command.
    gLevel.mConnected = 0;
    EXPECT_EQ(say("deletelogs"),
              "\n Anda tidak sedang terhubung. Perintah tidak dapat dijalankan.");
    connectTo("alpha.net", 21);
    hostRef("alpha.net").mHasTraces = 0;
    EXPECT_EQ(say("deletelogs"),
              "\n Jejak pada server telah dihapus. Tidak ada yang bisa dilakukan.");
    EXPECT_EQ(gPlayer.mGlobalTrace, 20);
}

TEST_F(TraceCommands, DeleteLogsWipesOneToNinePointsOncePerHost) {
    connectTo("alpha.net", 21);
    hostRef("alpha.net").mHasTraces = 1;
    gPlayer.mGlobalTrace = 20;
    // Seeding the game's random generator right before the command pins the wipe amount.
    gameRandomSeed(99);
    const std::string first = say("deletelogs");
    // Seed 99 rolls a wipe of 1 point (pinned: a change to the roll shows here).
    EXPECT_EQ(first,
              "\n Berusaha menghapus jejak pada server. Menurunkan pelacakan sebesar 1%."
              "\n - menemukan dan menghapus catatan koneksi..."
              "\n - menemukan dan menghapus catatan sistem..."
              "\n - menemukan dan menghapus cache sistem..."
              "\n - mereset variabel sistem ke settingan awal...\n"
              "\n Jejak Anda telah diturunkan dari 20% menjadi 19%.\n");
    EXPECT_EQ(gPlayer.mGlobalTrace, 19);
    // The host's traces are cleared, so a second deletelogs on it is refused and the trace stays
    // at 19.
    EXPECT_EQ(hostRef("alpha.net").mHasTraces, 0);
    EXPECT_EQ(say("deletelogs"),
              "\n Jejak pada server telah dihapus. Tidak ada yang bisa dilakukan.");
    // The same seed gives the same wipe.
    hostRef("alpha.net").mHasTraces = 1;
    gPlayer.mGlobalTrace = 20;
    gameRandomSeed(99);
    EXPECT_EQ(say("deletelogs"), first);
}

TEST_F(TraceCommands, DeleteLogsAmountsRunOneToNineWithOneTwiceAsLikely) {
    connectTo("alpha.net", 21);
    // seen[k] counts the runs that wiped k points from 50. The generator is not reseeded, so the
    // 2000 runs draw varying amounts.
    std::vector<int> seen(10, 0);
    for (int i = 0; i < 2000; ++i) {
        hostRef("alpha.net").mHasTraces = 1;
        gPlayer.mGlobalTrace = 50;
        say("deletelogs");
        ++seen[static_cast<size_t>(50 - gPlayer.mGlobalTrace)];
    }
    // A wipe of zero never happens.
    EXPECT_EQ(seen[0], 0);
    // With 1 twice as likely, the expected counts are 400 for 1 and 200 for each of 2 to 9 (400 +
    // 8 x 200 = 2000). The bounds leave wide room for chance.
    for (int r = 2; r <= 9; ++r) {
        EXPECT_GT(seen[r], 120) << r;  // about 200 each
        EXPECT_LT(seen[r], 290) << r;
    }
    EXPECT_GT(seen[1], 320);   // about 400
    gPlayer.mGlobalTrace = 1;  // never below zero
    hostRef("alpha.net").mHasTraces = 1;
    // From 1, any wipe of 1 to 9 would reach or pass zero, so the result must stop at 0.
    say("deletelogs");
    EXPECT_EQ(gPlayer.mGlobalTrace, 0);
}
