/*
 * Runs the countdown that can trace the player during an operation, keeps the list of hosts the
 * player bounces through, and provides the console commands that edit that list and lower the
 * global trace. The timer, its text line and the link all live in gLevelState and are reached
 * through three accessors. An operation starts with trace_StartAttack, which sizes the countdown
 * from the link length and the firewall factor and then spends a bounce on each linked host.
 * trace_Step is then polled until trace_End, trace_Stop or trace_Reset sets a final state. The
 * bounce command and the map click share bounce_Toggle and differ only in their message texts.
 */
#include "commands/trace.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

#include "audio/sound.h"
#include "commands/commands.h"
#include "commands/engine.h"
#include "commands/rules.h"
#include "config/language.h"
#include "config/saturate.h"
#include "console/window.h"
#include "player/player.h"
#include "state/gameclock.h"
#include "state/random.h"
#include "world/level.h"

namespace {
// The "%s" format copies the text as data, so a stray % in a translation is never read as a
// conversion, and snprintf truncates to the buffer while always terminating it.
void setTraceText(const char* text) {
    std::snprintf(gLevelState.traceText, sizeof gLevelState.traceText, "%s", text);
}
}  // namespace

TraceTimer& traceTimer() {
    return gLevelState.traceTimer;
}
const char* traceText() {
    return gLevelState.traceText;
}
BouncedLink& bouncedLink() {
    return gLevelState.bouncedLink;
}

// Elapsed share of the countdown: with startMs 1000, durationMs 4000 and nowMs 3000 this gives
// 2000 * 100 / 4000 = 50. A zero or negative duration counts as already complete.
int TraceTimer::percent(int nowMs) const {
    if (durationMs <= 0) return 100;
    // 64-bit so that long timers (many bounces, strong firewall) cannot overflow the product.
    return static_cast<int>((int64_t(nowMs) - startMs) * 100 / durationMs);
}

bool BouncedLink::contains(int host) const {
    return std::find(mHosts.begin(), mHosts.end(), host) != mHosts.end();
}

// Adding a host that is already present does nothing, so each host appears at most once on the
// link.
void BouncedLink::add(int host) {
    if (!contains(host)) mHosts.push_back(host);
}

void BouncedLink::remove(int host) {
    // Erase-remove drops every copy of the host while keeping the rest in order.
    mHosts.erase(std::remove(mHosts.begin(), mHosts.end(), host), mHosts.end());
}

// ---------------------------------------------------------------- the countdown

namespace {
// Played only when a host is actually added or removed, never when a toggle is refused.
constexpr const char* TICK_SOUND = "zem-soundfx/qosfx-tick.wav";

// Returns nullptr for an index outside the level's hosts, which callers treat as a host that is
// gone.
qoHost* levelHost(int h) {
    if (h < 0 || h >= static_cast<int>(gLevel.mHosts.size())) return nullptr;
    return &gLevel.mHosts[static_cast<size_t>(h)];
}
}  // namespace

int trace_BaseMs() {
    // One hop for the direct line plus one for each linked host. With two hosts on the link this
    // is 3 * TRACE_MS_PER_HOP.
    return (bouncedLink().length() + 1) * TRACE_MS_PER_HOP;
}

void trace_Start(int baseMs, int targetHost) {
    TraceTimer& t = traceTimer();
    t.state = TraceTimer::RUNNING;
    t.startMs = gameClockMs();
    t.target = targetHost;
    // The product is formed in 64 bits and then capped at INT32_MAX, so a large factor cannot wrap
    // to a negative duration when it is narrowed to int.
    const int64_t duration = int64_t(baseMs) * gPlayer.firewallFactor();
    t.durationMs = static_cast<int>(std::min<int64_t>(duration, INT32_MAX));
}

void trace_ChargeBouncedLink() {
    BouncedLink& link = bouncedLink();
    // A copy is taken because link.remove rewrites the vector that the loop would otherwise be
    // walking.
    const std::vector<int> hops = link.hosts();  // hosts may leave while we walk
    for (int h : hops) {
        qoHost* host = levelHost(h);
        if (!host) {
            link.remove(h);
            continue;
        }
        // A host already at zero is not decremented further; it simply drops off below.
        if (host->mBouncesLeft > 0) --host->mBouncesLeft;
        if (host->mBouncesLeft <= 0) link.remove(h);
    }
}

void trace_StartAttack(int targetHost) {
    // This must run before the charge: trace_BaseMs counts the current link length, and charging
    // first would remove hosts that are spending their last bounce before they earned their
    // 12-second hop.
    trace_Start(trace_BaseMs(), targetHost);
    trace_ChargeBouncedLink();
}

void trace_End(const char* text) {
    traceTimer().state = TraceTimer::ENDED;
    // A null text shows "-"; any other text is translated before it is stored.
    setTraceText(text ? ng::tr(text) : "-");
}

void trace_Stop() {
    traceTimer().state = TraceTimer::STOPPED;
    setTraceText("-");
}

void trace_Reset() {
    // A default TraceTimer is ENDED with target -1, so trace_Step does nothing until the next
    // start.
    traceTimer() = TraceTimer();
    setTraceText("-");
    bouncedLink().clear();
}

void trace_Step() {
    TraceTimer& t = traceTimer();
    // Only a running timer is advanced. Once the timer ends here, later calls return at once, so
    // the penalty is applied a single time.
    if (!t.running()) return;
    const int now = gameClockMs();
    const int remaining = t.remainingMs(now);
    if (remaining > 0) {
        // Read as a clock: minutes, two-digit seconds and the tenth after a decimal comma.
        const int tenths = remaining / 100, seconds = tenths / 10;
        // For example, 83450 ms left gives tenths 834 and seconds 83, which prints as 1:23,4.
        std::snprintf(gLevelState.traceText, sizeof gLevelState.traceText,
                      ng::tr("Waktu terlacak: %d:%02d,%d"), seconds / 60, seconds % 60,
                      tenths % 10);
        return;
    }
    // Traced. The operation itself runs on and reports "Pelacakan gagal" when it completes.
    addTo(gPlayer.mGlobalTrace, TRACED_PENALTY);
    addTo(gPlayer.mTraceCount, 1);
    setTraceText(ng::tr("Anda telah terlacak!"));
    consoleNote(" * Anda telah terlacak! Pelacakan global naik %d%%.", TRACED_PENALTY);
    t.state = TraceTimer::ENDED;
}

// ---------------------------------------------------------------- the bounced link

namespace {
constexpr const char* BOUNCEHELP_HINT =
    N_("\n Ketik: BOUNCEHELP dalam console untuk mempelajari lebih lanjut mengenai bounced "
       "links.\n");
constexpr const char* BOUNCE_HELP_FILE = "zem-content/bounce-help.txt";

// The fields follow BounceTexts in order: removed, added, noBounces, notHacked.
const BounceTexts kCommandTexts = {
    N_(" Host dihapus dari bounced link: [%s]"),
    N_(" Host ditambahkan ke bounced link: [%s]"),
    N_("\n Error: Anda tidak dapat bouncing melewati [%s] lagi"),
    N_("\n Error: Semua layanan pada [%s] harus di-hack, agar dapat digunakan untuk bounced."),
};
// These are the same messages as kCommandTexts, wrapped in extra newlines for display from the
// map.
const BounceTexts kMapTexts = {
    N_("\n Host dihapus dari bounced link: [%s]\n"),
    N_("\n Host ditambahkan ke bounced link: [%s]\n"),
    N_("\n Error: Anda tidak dapat bouncing melewati [%s] lagi\n"),
    N_("\n Error: Semua layanan pada [%s] harus di-hack, agar dapat digunakan untuk bounced."),
};

// The texts are our own constant formats with exactly one %s; the host's name goes through it.
void printWithName(const char* format, const char* name) {
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    consolePrint(format, name);
#pragma GCC diagnostic pop
}
}  // namespace

BounceToggleResult bounce_Toggle(int h, const BounceTexts& texts) {
    qoHost* host = levelHost(h);
    // A stale index is refused silently, with no sound and no message.
    if (!host) return BOUNCE_REFUSED;
    BouncedLink& link = bouncedLink();
    // Removal is always allowed, whatever the host's bounces or hack state.
    if (link.contains(h)) {
        link.remove(h);
        playSound(TICK_SOUND);
        printWithName(texts.removed, host->mName.c_str());
        return BOUNCE_REMOVED;
    }
    BounceToggleResult result = BOUNCE_REFUSED;
    if (host->isHacked() && host->mBouncesLeft > 0) {
        link.add(h);
        playSound(TICK_SOUND);
        printWithName(texts.added, host->mName.c_str());
        showTip(" Untuk mempelajari bounced links \nketik BOUNCEHELP dalam console.");
        result = BOUNCE_ADDED;
    }
    // This check is independent of the add above. An unhacked host with zero bounces prints both
    // refusal messages.
    if (host->mBouncesLeft == 0) printWithName(texts.noBounces, host->mName.c_str());
    if (!host->isHacked()) {
        printWithName(texts.notHacked, host->mName.c_str());
        consolePrint("%s", ng::tr(BOUNCEHELP_HINT));
    }
    return result;
}

BounceToggleResult bounce_MapToggle(int host) {
    return bounce_Toggle(host, kMapTexts);
}

void command_Bounce(const CommandParam& param) {
    consolePrint("\n");
    if (param.empty()) {
        consolePrint(
            " Error. Anda harus menentukan hostname untuk ditambahkan/dihapus dari/untuk bounced "
            "link.");
        consolePrint("\n Penggunaan: bounce server");
        consolePrint("\n");
        return;
    }
    // A negative index means no host by that name exists in the level.
    const int h = gLevel.findHost(param.text());
    if (h < 0) {
        consolePrint(" Error. [%s] tidak ada.", param.text());
        consolePrint("\n");
        return;
    }
    bounce_Toggle(h, kCommandTexts);
    consolePrint("\n");
}

void command_BounceInfo(const CommandParam&) {
    consolePrint("\n === Bounced link status:");
    const BouncedLink& link = bouncedLink();
    if (link.length() == 0) {
        consolePrint("\n     - Bounced link sedang tidak digunakan");
    } else {
        consolePrint("\n    %d host terdapat dalam bounced link", link.length());
        // Stale indices are skipped here, but the count printed above still includes them.
        for (int h : link.hosts()) {
            if (const qoHost* host = levelHost(h))
                consolePrint("\n     - [%25s] - Tersisa %d bounces", host->mName.c_str(),
                             host->mBouncesLeft);
        }
    }
    consolePrint("\n === Server berikut ini dapat digunakan sebagai bounced link:");
    for (const qoHost& host : gLevel.mHosts) {
        // Lists every known host with bounces left, including those already on the link.
        if (host.mKnown != 1 || host.mBouncesLeft <= 0) continue;
        if (host.isHacked())
            consolePrint("\n     - [%25s] - Tersisa %d bounces", host.mName.c_str(),
                         host.mBouncesLeft);
        else
            consolePrint(
                "\n     - [%25s] - Tersisa %d bounces (server harus di-hack terlebih dahulu)",
                host.mName.c_str(), host.mBouncesLeft);
    }
    consolePrint("\n");
}

void command_BounceHelp(const CommandParam&) {
    consolePrint("\n");
    // Prints nothing further when no console is attached.
    if (gCommandEngine.console) gCommandEngine.console->displayFile(BOUNCE_HELP_FILE, 0);
}

// ---------------------------------------------------------------- lowering the global trace

namespace {}  // namespace

void command_KillTrace(const CommandParam&) {
    if (gPlayer.mGlobalTrace <= 0) {
        // The translated line is passed as an argument, so its literal % is printed as it stands
        // rather than being read as a format.
        consolePrint("%s", ng::tr("\n Tingkat pelacakan masih 0%."));
        consolePrint("\n Killtrace tidak berguna saat ini. \n");
        return;
    }
    if (gPlayer.mMoney < KILLTRACE_PRICE) {
        consolePrint("\n Anda tidak memiliki cukup uang untuk menurunkan tingkat jejak.");
        consolePrint(
            "\n Anda membutuhkan setidaknya $%d untuk menurunkan jejak Anda sebesar 10%%. \n",
            KILLTRACE_PRICE);
        return;
    }
    const int old = gPlayer.mGlobalTrace;
    // The result is clamped at 0: a trace below KILLTRACE_POINTS ends at 0, and the full price is
    // still charged.
    const int now = std::max(old - KILLTRACE_POINTS, 0);
    consolePrint("\n - melepaskan interface network...");
    consolePrint("\n - meminta alamat IP baru...");
    consolePrint("\n - alamat IP baru diterima...");
    consolePrint("\n - restarting interface network...\n");
    consolePrint("\n Jejak Anda telah diturunkan dari %d%% menjadi %d%%.", old, now);
    consolePrint("\n $%d telah dikurangkan dari akun Anda. ", KILLTRACE_PRICE);
    addTo(gPlayer.mMoney, -KILLTRACE_PRICE);
    gPlayer.mGlobalTrace = now;
    consolePrint("\n");
}

void command_DeleteLogs(const CommandParam&) {
    if (gPlayer.mGlobalTrace <= 0) {
        consolePrint("\n Tingkat pelacakan anda masih 0%%. Tidak ada jejak yang dapat dihapus");
        consolePrint("\n");
        return;
    }
    // This requires a live connection whose index still names a host in the level.
    qoHost* host = gLevel.mConnected ? levelHost(gLevel.mConnectedHost) : nullptr;
    if (!host) {
        consolePrint("\n Anda tidak sedang terhubung. Perintah tidak dapat dijalankan.");
        return;
    }
    if (host->mHasTraces == 0) {
        consolePrint("\n Jejak pada server telah dihapus. Tidak ada yang bisa dilakukan.");
        return;
    }
    // 1 to 9, with 1 twice as likely: a roll of 0 still wipes something.
    int r = gameRandom(10);
    if (r == 0) r = 1;
    const int old = gPlayer.mGlobalTrace;
    const int now = std::max(old - r, 0);
    consolePrint("\n Berusaha menghapus jejak pada server. Menurunkan pelacakan sebesar %d%%.", r);
    consolePrint("\n - menemukan dan menghapus catatan koneksi...");
    consolePrint("\n - menemukan dan menghapus catatan sistem...");
    consolePrint("\n - menemukan dan menghapus cache sistem...");
    consolePrint("\n - mereset variabel sistem ke settingan awal...\n");
    consolePrint("\n Jejak Anda telah diturunkan dari %d%% menjadi %d%%.", old, now);
    gPlayer.mGlobalTrace = now;
    // Clearing the flag means a second run on the same host is refused by the check above.
    host->mHasTraces = 0;
    consolePrint("\n");
}
