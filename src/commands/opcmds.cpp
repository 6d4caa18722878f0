// The five commands that start timed work: crack, decrypt, download, upload, transfer. Each checks
// its preconditions in a fixed order, answers in the console and, when everything holds, fills its
// block of the operation state; operations.cpp moves the work on from there.
#include <cstdio>
#include <cstring>

#include "audio/sound.h"
#include "commands/commands.h"
#include "commands/engine.h"
#include "commands/operations.h"
#include "commands/param_words.h"
#include "commands/rules.h"
#include "commands/trace.h"
#include "commands/world_access.h"
#include "config/language.h"
#include "config/log.h"
#include "player/player.h"
#include "world/level.h"

namespace {

// Crack and decrypt must not start while anything runs or while connected.
bool refuseBusyOrConnected() {
    // A busyMarker of -1 means nothing runs; any other value is shown in parentheses with the
    // refusal.
    if (ops().busyMarker != -1) {
        consolePrint(
            " Error: Perintah tidak dapat dilakukan. Perintah lain sedang dalam proses...(%d)",
            ops().busyMarker);
        consolePrint("\n");
        return true;
    }
    // Tested after the busy check, so when both hold only the busy refusal appears.
    if (gLevel.mConnected) {
        consolePrint(" Error: Perintah tidak dapat dilakukan. Mohon LOGOUT terlebih dahulu... ");
        consolePrint("\n");
        return true;
    }
    return false;
}

bool refuseBounced(int host) {
    // A negative index (an unknown name) is not refused here. The caller reports it as unreachable
    // after printing the bounce line.
    if (host < 0 || !bouncedLink().contains(host)) return false;
    consolePrint(
        " Tidak dapat menghubungi. Server termasuk dalam bounced link.\n Mohon putuskan server "
        "dari "
        "tautan, dengan cara mengkliknya.\n");
    return true;
}

}  // namespace

void command_Crack(const CommandParam& param) {
    consolePrint("\n");
    // The order of checks is: busy, connected, empty parameter, bounced, unknown host, no service,
    // unlocked. The first failing check answers alone.
    if (refuseBusyOrConnected()) return;
    if (param.empty()) {
        consolePrint(
            " Perintah salah. Sertakan alamat host dan port untuk di-crack.\n Penggunaan: crack "
            "[server] [port]. Default port bila tidak disertakan adalah 80\n Contoh: crack ");
        consolePrint("%s", kExampleHost);
        consolePrint(" 110\n");
        return;
    }
    // The port defaults to 80 when only a host is named.
    const HostPort target = paramHostPort(param);
    const char* name = target.name;
    const int port = target.port;

    const int host = gLevel.findHost(name);
    // The bounced test comes before the bounce line and before the unknown-host test.
    if (refuseBounced(host)) return;
    consolePrint(" Bounced link melewati %d host...\n", bouncedLink().length());
    gLog.print("\ncommand_Crack - initiating...");
    if (host < 0) {
        consolePrint(" Error: Server tidak terjangkau: [%s:%d]", name, port);
        consolePrint("\n");
        return;
    }
    // Even a crack that then fails for lack of a service or a lock makes an existing host known.
    markKnown(host);
    qoHost& h = hostAt(host);
    consolePrint(" Menembus pertahanan: %s [port : %d]", h.mName.c_str(), port);
    // findService looks the port up among the host's services and gives a negative value when none
    // listens there.
    const int service = h.findService(port);
    if (service < 0) {
        consolePrint("\n Crack layanan dalam port %d gagal. Tidak ada layanan pada port tersebut.",
                     port);
        consolePrint("\n Ketik: scan %s, untuk melihat semua layanan yang berjalan dalam server.",
                     h.mName.c_str());
        consolePrint("\n");
        return;
    }
    const HostService& s = h.mServices[static_cast<size_t>(service)];
    if (!s.locked) {
        consolePrint("\n Layanan tidak terproteksi. Anda tidak perlu untuk meng-crack-nya.");
        consolePrint("\n");
        return;
    }
    consolePrint("\n Perintah sedang dijalankan.");
    consolePrint("\n Untuk menghentikan proses cracking, ketikkan ABORT kapan saja.");
    CrackBlock& c = ops().crack;
    // Reset to defaults before filling, so nothing from an earlier crack remains in the block.
    c = CrackBlock{};
    c.host = host;
    c.service = service;
    // snprintf cuts a password longer than the buffer and always terminates what it writes.
    std::snprintf(c.password, sizeof c.password, "%s", s.password.c_str());
    // Integer division by the CPU factor. Example: a factor of 2 halves CRACK_MS_PER_CHAR per
    // character.
    c.msPerChar = CRACK_MS_PER_CHAR / gPlayer.cpuFactor();
    operations_Start(OP_CRACK);
    h.mHasTraces = 1;
    trace_StartAttack(host);
    consolePrint("\n");
}

void command_Decrypt(const CommandParam& param) {
    consolePrint("\n");
    if (refuseBusyOrConnected()) return;
    if (param.empty()) {
        consolePrint(
            " Perintah salah. Tentukan host mana yang akan di-decrypt.\n Penggunaan: decrypt "
            "[server]\n Contoh: decrypt ");
        consolePrint("%s", kExampleHost);
        consolePrint("\n");
        return;
    }
    // Only the first word names the host, and no port is read.
    const char* name = param.word(0);
    const int host = gLevel.findHost(name);
    if (refuseBounced(host)) return;
    consolePrint(" Bounce link melewati %d host...\n", bouncedLink().length());
    if (host < 0) {
        consolePrint(" Error: Server tidak terjangkau: [%s]", name);
        consolePrint("\n");
        return;
    }
    markKnown(host);
    qoHost& h = hostAt(host);
    consolePrint(" Mendekripsi kunci: %s", h.mName.c_str());
    // The same key test as scan: 0 bits means there is nothing to decrypt.
    if (h.mKeyBits == 0) {
        consolePrint("\n Server tidak memiliki kunci enkripsi. Anda tidak perlu mendekripsinya.");
        consolePrint("\n");
        return;
    }
    consolePrint("\n Perintah sedang dijalankan.");
    consolePrint("\n Untuk menghentikan proses pendekripsian, ketikkan ABORT kapan saja.");
    DecryptBlock& d = ops().decrypt;
    d = DecryptBlock{};
    d.host = host;
    // The time per 128 key bits shrinks with the CPU factor, as the crack time does.
    d.msPer128Bits = DECRYPT_MS_PER_128_BITS / gPlayer.cpuFactor();
    operations_Start(OP_DECRYPT);
    h.mHasTraces = 1;
    trace_StartAttack(host);
    consolePrint("\n");
}

namespace {

// What tells a download from an upload around the checks of its own: the refusal without a
// connection, the start texts, the operation it runs as and its sound.
struct FileCopyCommand {
    const char* notConnected;
    const char* starting;  // the file's name and size in Mbytes
    const char* abortHint;
    OperationKind kind;
    // A member pointer chooses which block of OperationState the copy fills. This lets
    // startFileCopy and fileCopy_Cancel serve both directions.
    FileCopyBlock OperationState::*block;
    const char* sound;      // nullptr for none
    const char* cancelled;  // the file's name; a logout cuts the copy's connection
};

// The download plays a voice sound at its start; the upload below has none.
constexpr FileCopyCommand kDownload = {
    N_(" Error: Anda tidak terhubung dengan server.\n Anda harus terhubung dengan server untuk "
       "mengunduh file."),
    N_("\n Mengunduh %s (%d Mbytes)... mohon menunggu."),
    N_("\n Untuk menghentikan proses download, ketikkan ABORT kapan saja."),
    OP_DOWNLOAD,
    &OperationState::download,
    "zem-soundfx\\voice-downloading.wav",
    N_("\n Pengunduhan (%s) dibatalkan."),
};

constexpr FileCopyCommand kUpload = {
    N_(" Error: Anda tidak terhubung dengan server.\n Anda harus terhubung dengan server untuk "
       "mengunggah file."),
    N_("\n Mengunggah %s (%d Mbytes)... mohon tunggu."),
    N_("\n Untuk menghentikan proses unggahan, ketikkan ABORT kapan saja."),
    OP_UPLOAD,
    &OperationState::upload,
    nullptr,
    N_("\n Penguggahan (%s) dibatalkan."),
};

// fileCopy_Cancel walks this table to find which copy, if any, is the running operation.
constexpr const FileCopyCommand* kFileCopies[] = {&kDownload, &kUpload};

// The start of either copy: a new copy ends whatever ran, and there is none without a
// connection. The connected host, or -1 after the refusal.
int beginFileCopy(const FileCopyCommand& c) {
    consolePrint("\n");
    // The abort runs before any check, so a copy refused below (no connection, wrong name, full
    // storage) has already ended the running operation.
    operations_Abort(true);
    const int host = connectedHostIndex();
    if (host < 0) {
        consolePrint("%s", ng::tr(c.notConnected));
        consolePrint("\n");
    }
    return host;
}

void startFileCopy(const FileCopyCommand& c, const HostFile& file, int host) {
    // The start text itself is the format, filled with the file's name and its size in Mbytes.
    consolePrint(c.starting, file.mName.c_str(), file.sizeMb());
    consolePrint("%s", ng::tr(c.abortHint));
    // ops().*c.block picks the download or the upload block, which is reset before it is filled.
    FileCopyBlock& b = ops().*c.block;
    b = FileCopyBlock{};
    b.file = file;
    b.host = host;
    // The port is taken at the start, together with the host.
    b.port = gLevel.mConnectedPort;
    // The speed scales with the modem. Example: a modemFactor of 2 doubles COPY_MBYTES_PER_S.
    b.speed = gPlayer.modemFactor() * COPY_MBYTES_PER_S;
    operations_Start(c.kind);
    if (c.sound) playSound(c.sound);
    consolePrint("\n");
}

}  // namespace

// Only the block of the running kind is touched: it prints that copy's cancel text and clears its
// active flag. False means neither copy was the running operation.
bool fileCopy_Cancel() {
    OperationState& op = ops();
    for (const FileCopyCommand* c : kFileCopies) {
        if (op.kind != c->kind) continue;
        FileCopyBlock& b = op.*c->block;
        consolePrint(c->cancelled, b.file.mName.c_str());
        b.active = 0;
        return true;
    }
    return false;
}

void command_Download(const CommandParam& param) {
    const int host = beginFileCopy(kDownload);
    if (host < 0) return;
    const char* name = param.word(0);
    qoHost& h = hostAt(host);
    // A negative index means the connected host has no file of that name.
    const int file = h.findFile(name);
    if (file < 0) {
        consolePrint(" Error: File tidak ada: %s", name);
        consolePrint("\n");
        return;
    }
    const int port = gLevel.mConnectedPort;
    // The port rule is checked against the connected port, with the same refusal text as cat.
    if (!h.hasFileRule(name, port)) {
        consolePrint(" Akses ke [%s] dibatasi pada port %d", name, port);
        consolePrint("\n Mohon menghubungkan pada port %d, untuk mengakses file.", port);
        consolePrint("\n");
        return;
    }
    // A file already held at home is refused, so a completed download never duplicates a local
    // name.
    if (gPlayer.findLocalFile(name) >= 0) {
        consolePrint(" Error: file sudah ada dalam localhost\n");
        return;
    }
    const HostFile& f = h.mFiles[file];
    // Example: 64 Mb of memory with 60 Mb used refuses a 5 Mb file and accepts a 4 Mb one.
    if (f.sizeMb() > gPlayer.memorySize() - gPlayer.usedStorage()) {
        consolePrint(" Error: Ruang penyimpanan tidak cukup untuk menyimpan file.");
        consolePrint(
            "\n Mohon upgrade memory Anda atau hapus file yang tidak penting dari localhost.\n");
        return;
    }
    // The machine keeps at most this many files; a copy that could not be stored is refused now
    // rather than lost when it completes.
    if (gPlayer.mLocalFileCount >= PLAYER_MAX_LOCAL_FILES) {
        consolePrint(" Error: Localhost sudah menyimpan %d file. Hapus file yang tidak penting.\n",
                     PLAYER_MAX_LOCAL_FILES);
        return;
    }
    startFileCopy(kDownload, f, host);
}

void command_Upload(const CommandParam& param) {
    const int host = beginFileCopy(kUpload);
    if (host < 0) return;
    const char* name = param.word(0);
    // The upload's source is the player's machine, so the name is looked up locally first.
    const int local = gPlayer.findLocalFile(name);
    if (local < 0) {
        consolePrint(" Error: File tidak ada: %s", name);
        consolePrint("\n");
        return;
    }
    qoHost& h = hostAt(host);
    // The host may not already hold a file of that name.
    if (h.findFile(name) >= 0) {
        consolePrint(" Error: file sudah terdapat dalam host tujuan. Tidak dapat mengunggah.");
        consolePrint("\n");
        return;
    }
    // A host holds at most 100 files and 100 rules; refused now rather than lost on completion.
    if (h.fileCount() >= HOST_MAX_FILES || h.fileRuleCount() >= HOST_MAX_FILE_RULES) {
        consolePrint(" Error: Host tujuan sudah penuh. Tidak dapat mengunggah.");
        consolePrint("\n");
        return;
    }
    startFileCopy(kUpload, gPlayer.mLocalFiles[local], host);
}

void command_Transfer(const CommandParam& param) {
    consolePrint("\n");
    operations_Abort(true);
    // The amount is the first word read as a number.
    const int amount = param.number(0);
    // The amount is echoed before any check, even when it is 0 or negative.
    consolePrint(" Mencoba untuk mengirim $%d", amount);
    bool allowed = false;
    const int host = connectedHostIndex();
    if (host < 0) {
        consolePrint("\n Error: Anda harus terhubung ke server untuk mengirim uang.");
    } else {
        const qoHost& h = hostAt(host);
        // Every service of the host must be open, which is checked by comparing the open count
        // with the total count.
        if (h.openServiceCount() != h.serviceCount()) {
            consolePrint(
                "\n Error: Semua layanan dalam server harus di-hack sebelum dapat mengirimkan "
                "uang.");
        } else if (h.mMoney < amount) {
            // An empty host gets its own message instead of a maximum of $0.
            if (h.mMoney != 0)
                consolePrint("\n Error: Uang maksimum yang dapat dikirim $%d.", h.mMoney);
            else
                consolePrint("\n Error: Tidak ada uang di server.");
        } else {
            allowed = true;
        }
    }
    // A negative amount would run the money the other way; it is refused like no amount at all.
    if (amount <= 0) {
        // The host errors print first, and this line may follow them. Because this test comes
        // before allowed, a transfer of 0 never starts.
        consolePrint("\n Error: Mohon masukkan besaran uang yang akan dikirim.");
    } else if (allowed) {
        consolePrint("\n Untuk menghentikan pengiriman, ketikkan ABORT kapan saja.");
        TransferBlock& t = ops().transfer;
        t = TransferBlock{};
        t.amount = amount;
        t.host = host;
        // The transfer speed scales with the modem factor, as the file copies do.
        t.speed = gPlayer.modemFactor() * TRANSFER_DOLLARS_PER_S;
        operations_Start(OP_TRANSFER);
        // Unlike the file copies, a transfer starts the trace attack on the host.
        trace_StartAttack(host);
    }
    consolePrint("\n");
}
