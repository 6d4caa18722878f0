/*
 * Advances whichever background operation is running by one frame of the game clock and applies
 * its completion effects. operations_Tick clears the panel and then calls each per-kind tick in a
 * fixed order. Each tick returns at once unless its block's active is 1, so only a started block
 * moves. A finished block clears its active flag and goes idle before its effects run, so its
 * completion happens in one frame only. Start, Abort, StopAll and LevelReset change the same ops()
 * state and the level's status text from outside the tick.
 */
#include "commands/operations.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "audio/sound.h"
#include "commands/commands.h"
#include "commands/engine.h"
#include "commands/rules.h"
#include "commands/trace.h"
#include "commands/world_access.h"
#include "config/language.h"
#include "config/saturate.h"
#include "config/textfile.h"
#include "player/player.h"
#include "state/gameclock.h"
#include "state/random.h"
#include "world/level.h"

namespace {

constexpr const char* SOUND_COMPLETE = "zem-soundfx\\voice-complete.wav";
constexpr const char* SOUND_TICK = "zem-soundfx/qosfx-tick.wav";

void setStatus(const char* text) {
    // The text goes through "%s", so it is never read as a format, and it is cut to the status
    // buffer.
    std::snprintf(gLevel.mStatusText, sizeof gLevel.mStatusText, "%s", text);
}

// Game milliseconds since a block started; never negative, so a clock reset cannot run a bar
// backwards.
int64_t elapsedSince(int startMs) {
    // Widened before subtracting, so a start time near the int limits cannot overflow the
    // difference.
    int64_t e = int64_t(gameClockMs()) - startMs;
    return e < 0 ? 0 : e;
}

// Percent of `total` moved at `speed` units per second since startMs. 64-bit throughout: a large
// transfer multiplies many milliseconds by a large speed.
int copyPercent(int total, int startMs, int speed) {
    if (total <= 0) return 100;
    // Example: total 100 Mbytes at speed 20 after 2500 ms moves 2500 * 20 / 1000 = 50, so 50
    // remain and the result is 50 percent. Past the end, remaining is held at 0, so the result
    // never exceeds 100.
    int64_t remaining = int64_t(total) - elapsedSince(startMs) * speed / 1000;
    if (remaining < 0) remaining = 0;
    return static_cast<int>((int64_t(total) - remaining) * 100 / total);
}

void showBar(int percent, const char* label) {
    OperationPanel& p = ops().panel;
    p.shown = 1;
    p.percent = percent;
    // Two columns per percent: 50 percent gives 100 columns, and 0 percent leaves no bar at all.
    p.barColumns = percent > 0 ? 2 * percent : 0;
    std::snprintf(p.text, sizeof p.text, "%s: %d%%", ng::tr(label), percent);
}

void showText(const char* text) {
    OperationPanel& p = ops().panel;
    p.shown = 1;
    p.percent = 0;
    p.barColumns = 0;
    std::snprintf(p.text, sizeof p.text, "%s", text);
}

void finish() {
    ops().kind = OP_NONE;
    ops().busyMarker = -1;
    setStatus("idle");
}

// Where a finished copy puts its file. Each end was checked for room when the copy started;
// these only guard the arrays, and say so when the room went meanwhile.
void storeDownload(const FileCopyBlock& b) {
    // The count is checked at both ends before it is used as an index.
    if (gPlayer.mLocalFileCount >= 0 && gPlayer.mLocalFileCount < PLAYER_MAX_LOCAL_FILES) {
        gPlayer.mLocalFiles[gPlayer.mLocalFileCount++] = b.file;
        consoleNote(" * Unduhan selesai: %s kini ada di localhost.", b.file.mName.c_str());
    } else {
        consoleNote(" * Unduhan gagal: localhost penuh, %s tidak tersimpan.", b.file.mName.c_str());
    }
}

void storeUpload(const FileCopyBlock& b) {
    qoHost* h = levelHost(b.host);
    if (h && h->fileCount() < HOST_MAX_FILES && h->fileRuleCount() < HOST_MAX_FILE_RULES) {
        h->mFiles.push_back(b.file);
        // Each upload also adds a file rule that pairs the connection's port with the file name,
        // cut to the service-name size.
        h->mFileRules.push_back({b.port, cutText(b.file.mName.c_str(), HOST_SERVICE_NAME_SIZE)});
        consoleNote(" * Unggahan selesai: %s kini ada di %s.", b.file.mName.c_str(),
                    h->mName.c_str());
    } else {
        consoleNote(" * Unggahan gagal: host tujuan penuh, %s tidak tersimpan.",
                    b.file.mName.c_str());
    }
}

struct FileCopyTick {
    // A member pointer picks the block, so the one tickFileCopy serves both download and upload.
    FileCopyBlock OperationState::*block;
    const char* label;   // beside the bar
    const char* status;  // the level's status text while it runs
    void (*store)(const FileCopyBlock&);
};

constexpr FileCopyTick kDownloadTick = {&OperationState::download, N_("Mengunduh"), "-dl-",
                                        storeDownload};
constexpr FileCopyTick kUploadTick = {&OperationState::upload, N_("Mengunggah"), "-ul-",
                                      storeUpload};

void tickFileCopy(const FileCopyTick& t) {
    FileCopyBlock& b = ops().*t.block;
    if (b.active != 1) return;
    b.percent = copyPercent(b.file.sizeMb(), b.startMs, b.speed);
    showBar(b.percent, t.label);
    setStatus(t.status);
    // The block goes inactive and idle before the store, so the file is stored in one frame only,
    // even when the store fails.
    if (b.percent < 100) return;
    b.active = 0;
    finish();
    t.store(b);
    playSound(SOUND_COMPLETE);
}

// Six letters that flicker while a password falls: the bracketed one wanders once a second, the
// letters come from a range that narrows as fewer characters are left.
void buildCrackAnimation(CrackBlock& c, int left) {
    const int spread = left <= 2 ? 2 : left;
    // The position is held to 0..3, so the bracket, its letter and the closing bracket always fit
    // in the six slots.
    const int pos = c.bracketPos >= 0 && c.bracketPos <= 3 ? c.bracketPos : 0;
    for (int i = 0; i < 6; ++i) {
        if (i == pos)
            c.animation[i] = '[';
        else if (i == pos + 1)
            c.animation[i] = char('a' + gameRandom(spread));
        else if (i == pos + 2)
            c.animation[i] = ']';
        else
            c.animation[i] = char('a' + gameRandom(spread / 2));
    }
    c.animation[6] = '\0';
}

void tickCrack() {
    CrackBlock& c = ops().crack;
    if (c.active != 1) return;
    // A zero or negative speed is treated as 1 ms per letter, so the division below is always
    // defined.
    const int msPerChar = c.msPerChar > 0 ? c.msPerChar : 1;
    // Example: at 2900 ms per letter, 6000 ms elapsed reveals 2 letters; with an 8-letter
    // password, 6 remain.
    const int64_t revealed = elapsedSince(c.startMs) / msPerChar;
    const int length = static_cast<int>(std::strlen(c.password));
    c.revealed = revealed > length ? length : static_cast<int>(revealed);
    // An empty password has length 0 and completes in the first tick.
    if (c.revealed >= length) {
        c.active = 0;
        finish();
        // The service is unlocked only when the host and the service index are valid. Score,
        // global trace and hack count are added either way.
        if (qoHost* h = levelHost(c.host))
            if (c.service >= 0 && c.service < static_cast<int>(h->mServices.size())) {
                HostService& s = h->mServices[static_cast<size_t>(c.service)];
                s.locked = 0;
                consoleNote(" * Crack selesai: port %d pada %s kini terbuka.", s.port,
                            h->mName.c_str());
            }
        addTo(gPlayer.mScore, 10);
        addTo(gPlayer.mGlobalTrace, TRACE_FOR_CRACK);
        addTo(gPlayer.mHackCount, 1);
        trace_End(N_("Pelacakan gagal"));
        playSound(SOUND_COMPLETE);
        return;
    }
    const int left = length - c.revealed;
    // The bracket moves one slot each game second and cycles through 0..3; a negative remainder is
    // held at 0.
    int pos = gameClockSeconds() % 4;
    if (pos < 0) pos = 0;
    c.bracketPos = pos;
    buildCrackAnimation(c, left);
    // The tick sound plays only in the frame where the bracket has moved.
    if (c.bracketPos != c.prevBracketPos) {
        c.prevBracketPos = c.bracketPos;
        playSound(SOUND_TICK);
    }
    char text[64];
    std::snprintf(text, sizeof text, ng::tr("%s-[%3d sisa karakter]"), c.animation, left);
    showText(text);
    setStatus("crack");
}

void tickDecrypt() {
    DecryptBlock& d = ops().decrypt;
    if (d.active != 1) return;
    qoHost* h = levelHost(d.host);
    // A missing host counts as a zero-bit key, so the decrypt completes in the next tick.
    const int keyBits = h ? h->mKeyBits : 0;
    const int64_t elapsed = elapsedSince(d.startMs);
    const int per128 = d.msPer128Bits > 0 ? d.msPer128Bits : 1;
    // Floating point, so a key shorter than 128 bits still takes its share of the time.
    const double bits = std::floor(double(elapsed) * 128.0 / per128);
    // Example: at 11900 ms per 128 bits, 5950 ms elapsed gives 64 bits. The value is held at
    // INT32_MAX so a long run cannot overflow the int.
    d.bitsDone = bits > double(INT32_MAX) ? INT32_MAX : static_cast<int>(bits);
    if (d.bitsDone >= keyBits) {
        d.active = 0;
        finish();
        if (h) {
            // A key of zero bits is the broken state.
            h->mKeyBits = 0;
            consoleNote(" * Dekripsi selesai: kunci %s terpecahkan.", h->mName.c_str());
        }
        addTo(gPlayer.mScore, 10);
        addTo(gPlayer.mGlobalTrace, TRACE_FOR_DECRYPT);
        addTo(gPlayer.mHackCount, 1);
        trace_End(N_("Pelacakan gagal"));
        playSound(SOUND_COMPLETE);
        return;
    }
    // There is at most one tick sound per frame, so after a slow frame the sounds catch up over
    // the following frames, one per 100 ms elapsed.
    if (d.tickCount < elapsed / 100) {
        ++d.tickCount;
        playSound(SOUND_TICK);
    }
    setStatus("decr");
    char text[64];
    std::snprintf(text, sizeof text, ng::tr("mendekripsi (%4d-.-%d)"), keyBits - d.bitsDone,
                  d.bitsDone);
    showText(text);
}

void tickTransfer() {
    TransferBlock& t = ops().transfer;
    if (t.active != 1) return;
    t.percent = copyPercent(t.amount, t.startMs, t.speed);
    showBar(t.percent, N_("Mengirimkan"));
    setStatus("xfer");
    // copyPercent never exceeds 100, so this is the frame the transfer completes.
    if (t.percent != 100) return;
    addTo(gPlayer.mMoney, t.amount);
    consoleNote(" * Pengiriman selesai: $%d masuk ke akun Anda.", t.amount);
    t.active = 0;
    ops().kind = OP_NONE;
    // The amount is negated in 64 bits, so an amount of INT_MIN still negates correctly.
    if (qoHost* h = levelHost(t.host)) addTo(h->mMoney, -int64_t(t.amount));
    // Example: a transfer of 2500 dollars adds 2500 / 100 + 5 = 30 points.
    addTo(gPlayer.mScore, t.amount / 100 + 5);
    ops().busyMarker = -1;
    setStatus("idle");
    trace_End(N_("Pelacakan gagal"));
    playSound(SOUND_COMPLETE);
    addTo(gPlayer.mGlobalTrace, TRACE_FOR_TRANSFER);
}

void deactivateAll() {
    OperationState& op = ops();
    op.download.active = 0;
    op.upload.active = 0;
    op.crack.active = 0;
    op.decrypt.active = 0;
    op.transfer.active = 0;
}

}  // namespace

void operations_Tick() {
    // The panel is cleared every frame, so shown stays 0 unless an active block writes to it.
    ops().panel = OperationPanel{};
    tickFileCopy(kDownloadTick);
    tickFileCopy(kUploadTick);
    tickCrack();
    tickDecrypt();
    // The trace timer steps after decrypt and before transfer.
    trace_Step();
    tickTransfer();
}

void operations_SetIdle() {
    ops().kind = OP_NONE;
    ops().busyMarker = -1;
    setStatus("idle");
}

void operations_Start(int kind) {
    OperationState& op = ops();
    const int now = gameClockMs();
    // The command has already filled the block's own values; only the flag, the start time and the
    // progress are set here.
    op.busyMarker = 1;
    op.kind = kind;
    switch (kind) {
        case OP_DOWNLOAD:
            op.download.active = 1, op.download.startMs = now, op.download.percent = 0;
            break;
        case OP_UPLOAD:
            op.upload.active = 1, op.upload.startMs = now, op.upload.percent = 0;
            break;
        case OP_CRACK:
            op.crack.active = 1, op.crack.startMs = now, op.crack.revealed = 0;
            break;
        case OP_DECRYPT:
            op.decrypt.active = 1, op.decrypt.startMs = now, op.decrypt.bitsDone = 0;
            break;
        case OP_TRANSFER:
            op.transfer.active = 1, op.transfer.startMs = now, op.transfer.percent = 0;
            break;
        default:
            // An unknown kind leaves no block active and undoes the busy marker set above.
            operations_SetIdle();
            break;
    }
}

void operations_Abort(bool quiet) {
    OperationState& op = ops();
    if (!quiet) consolePrint("\n");
    // Only the block of the current kind is cleared. Quiet mode still prints the ABORT line of a
    // running kind; it leaves out only the leading line break and the nothing-to-cancel line.
    switch (op.kind) {
        case OP_TRANSFER:
            consolePrint(" Perintah ABORT diterima. Pengiriman uang dibatalkan...\n");
            op.transfer.active = 0;
            break;
        case OP_DOWNLOAD:
            consolePrint(" Perintah ABORT diterima. Pengunduhan file dibatalkan...\n");
            op.download.active = 0;
            break;
        case OP_UPLOAD:
            consolePrint(" Perintah ABORT diterima. Pengunggahan file dibatalkan...\n");
            op.upload.active = 0;
            break;
        case OP_CRACK:
            consolePrint(" Perintah ABORT diterima. Crack password dibatalkan...\n");
            op.crack.active = 0;
            break;
        case OP_DECRYPT:
            consolePrint(" Perintah ABORT diterima. Pendeskripsian kunci dibatalkan...\n");
            op.decrypt.active = 0;
            break;
        default:
            if (!quiet)
                consolePrint(
                    " Perintah ABORT diterima. Tidak ada perintah yang dapat dibatalkan...\n");
            break;
    }
    trace_Stop();
    operations_SetIdle();
}

void operations_LevelReset() {
    OperationState& op = ops();
    // The fresh state already has every block inactive. SetIdle is still needed because the status
    // text lives in the level, not in ops().
    op = OperationState{};
    deactivateAll();
    operations_SetIdle();
    trace_Reset();
}

void operations_StopAll() {
    deactivateAll();
    trace_Stop();
    // Idle too, so the commands typed during the level-completed countdown are not refused as busy.
    operations_SetIdle();
}

void command_Abort(const CommandParam& param) {
    // Quiet only when the whole parameter is exactly "inline".
    operations_Abort(param.is("inline"));
}
