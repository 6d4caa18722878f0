// Connection and access: connect (with the service's greeting), logout, login and exec. The
// connection itself is three fields of the level (mConnected, mConnectedHost, mConnectedPort).
#include <cstdio>
#include <cstring>
#include <string>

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
#include "config/saturate.h"
#include "config/story.h"
#include "config/textfile.h"
#include "console/window.h"
#include "player/player.h"
#include "world/level.h"

namespace {

// Buffer size for one word read out of an exploit file; it caps the port number text before its
// digits are checked.
constexpr int WORD_SIZE = 1024;
constexpr const char* SOUND_ACCESS_DENIED = "zem-soundfx\\voice-access-denied.wav";

// The example host comes from kExampleHost and is printed on its own, so the usage reads "connect
// <host> 110".
void connectUsage() {
    consolePrint(" Penggunaan: connect [server] [port]\n Contoh: connect ");
    consolePrint("%s", kExampleHost);
    consolePrint(" 110\n");
}

// Closes the connection; transfers that need it (download, upload, money) are cancelled with it.
void logout(bool quiet) {
    // A quiet logout (from connect, or a logout given "inline") prints neither blank line nor the
    // "not connected" notice; the state changes below happen either way.
    if (!quiet) consolePrint("\n");
    if (gLevel.mConnected) {
        const int host = gLevel.mConnectedHost;
        // The stored host index is checked against the level's host list before its name is read;
        // an index out of range prints an empty name instead.
        const bool valid = host >= 0 && host < static_cast<int>(gLevel.mHosts.size());
        consolePrint("\n Memutus hubungan dari %s...", valid ? hostAt(host).mName.c_str() : "");
        gLevel.mConnected = 0;
        OperationState& op = ops();
        // A running download or upload is cancelled first. A money transfer is cancelled only when
        // no copy was running, so one logout announces at most one cancelled operation.
        bool cancelled = fileCopy_Cancel();
        if (!cancelled && op.kind == OP_TRANSFER) {
            consolePrint("\n Pengiriman uang batal");
            op.transfer.active = 0;
            cancelled = true;
        }
        // The disconnect sound and the switch to idle happen only when something was cancelled; a
        // plain logout stays silent.
        if (cancelled) {
            operations_SetIdle();
            playSound("zem-soundfx\\voice-disconnecting.wav");
        }
        // The trace stops on every logout from a live connection, whether or not anything was
        // cancelled.
        trace_Stop();
    } else if (!quiet) {
        consolePrint(" Anda tidak terhubung ke server apapun.");
    }
    if (!quiet) consolePrint("\n");
    // File-name completion is rebuilt from the player's local files on every call, even when
    // nothing was connected, so TAB no longer offers the remote host's files. The count is bounded
    // by both mLocalFileCount and PLAYER_MAX_LOCAL_FILES.
    gLevelState.fileNames.clear();
    for (int i = 0; i < gPlayer.mLocalFileCount && i < PLAYER_MAX_LOCAL_FILES; ++i)
        gLevelState.fileNames.add(gPlayer.mLocalFiles[i].mName.c_str());
}

// An exploit file starts with the port it attacks and the name of the service it fits.
bool readExploit(const char* path, int& port, char* service, size_t serviceSize) {
    FILE* f = openContentFile(path, "rb");
    if (!f) return false;
    char text[4096];
    // At most 4095 bytes are read, leaving room for the terminator; anything after that is never
    // looked at.
    const size_t n = std::fread(text, 1, sizeof text - 1, f);
    std::fclose(f);
    text[n] = '\0';
    char number[WORD_SIZE];
    const char* rest = paramWord(text, number, sizeof number);
    const char* p = number;
    // One leading sign is allowed, but at least one digit must follow it, and every remaining
    // character must be a digit.
    if (*p == '+' || *p == '-') ++p;
    if (!*p) return false;
    for (const char* q = p; *q; ++q)
        if (*q < '0' || *q > '9') return false;
    // More than ten digits is refused before strtoll, so the conversion cannot overflow; ten
    // digits can still exceed the int range, which the next check catches. For example,
    // "4294967296" passes here and fails there, while "+80 ftp" yields port 80 and service "ftp".
    if (std::strlen(p) > 10) return false;
    const long long v = std::strtoll(number, nullptr, 10);
    if (v > INT32_MAX || v < INT32_MIN) return false;
    paramWord(rest, service, serviceSize);
    // A file holding a port but no service word does not count as an exploit.
    if (!service[0]) return false;
    port = static_cast<int>(v);
    return true;
}

bool endsWith(const char* text, const char* tail) {
    // The n >= m test comes first so the pointer arithmetic never steps before the start of text;
    // an empty tail matches any text.
    const size_t n = std::strlen(text), m = std::strlen(tail);
    return n >= m && std::strcmp(text + n - m, tail) == 0;
}

}  // namespace

void command_Logout(const CommandParam& param) {
    logout(param.is("inline"));
}

// The open connection goes only once the new one is sure to open: a typo in the host or the port
// must not cost the player the connection they have.
void command_Connect(const CommandParam& param) {
    consolePrint("\n");
    if (param.empty()) {
        consolePrint(" Perintah salah. Tentukan host yang akan dihubungkan.\n");
        connectUsage();
        return;
    }
    // paramHostPort supplies both the host name and the port from the parameter words.
    const HostPort target = paramHostPort(param);
    const char* name = target.name;
    const int port = target.port;

    // "localhost" is refused before any lookup, so it never reaches the host list.
    if (std::strcmp(name, "localhost") == 0) {
        consolePrint(" Error: Anda telah terhubung pada localhost.\n");
        return;
    }
    const int host = gLevel.findHost(name);
    if (host < 0) {
        consolePrint(" Server tidak terjangkau: [%s:%d]", name, port);
        consolePrint("\n");
        return;
    }
    qoHost& h = hostAt(host);
    // Hosts that still have key bits are refused before anything else about them is checked or
    // recorded.
    if (h.mKeyBits != 0) {
        playSound(SOUND_ACCESS_DENIED);
        consolePrint(" Tidak dapat menghubungkan. Server terlindungi oleh kunci yang terenkripsi");
        consolePrint(
            "\n Anda harus men-decrypt-kan kunci tersebut, menggunakan perintah DECRYPT\n");
        return;
    }
    // An active decrypt or crack blocks connecting, and the current connection stays as it is.
    if (ops().decrypt.active == 1) {
        consolePrint(" Tidak dapat menghubungkan selama pendekripsian kunci sedang berjalan.\n");
        return;
    }
    if (ops().crack.active == 1) {
        consolePrint(" Tidak dapat menghubungkan selama pemecahan password berjalan.\n");
        return;
    }
    // The host is marked known before the bounce-link and port checks, so it counts as known even
    // when those checks refuse the connection.
    markKnown(host);
    if (bouncedLink().contains(host)) {
        consolePrint(" Tidak dapat menghubungkan. Server terdapat dalam bounced link.");
        consolePrint("\n Mohon putuskan server dari bounced link, dengan cara mengkliknya.");
        consolePrint("\n");
        return;
    }
    consolePrint(" Bouncing link melewati %d host...\n", bouncedLink().length());
    consolePrint(" Menghubungkan komputer ke server: %s [%d]", h.mName.c_str(), port);
    const int service = h.findService(port);
    if (service < 0) {
        consolePrint(
            "\n Tidak dapat menghubungi dalam port %d. Tidak ada layanan yang berjalan dalam port "
            "tersebut.",
            port);
        consolePrint(
            "\n Ketik: scan %s, untuk melihat semua layanan dan port yang ada pada server.",
            h.mName.c_str());
        consolePrint("\n Tentukan host dan port yang akan dihubungkan.\n");
        connectUsage();
        consolePrint("\n");
        return;
    }
    if (h.mServices[static_cast<size_t>(service)].locked) {
        playSound(SOUND_ACCESS_DENIED);
        consolePrint(
            "\n Tidak dapat menghubungkan. Akses ke layanan ini dilindungi oleh password.");
        consolePrint("\n");
        return;
    }
    // Only here, after every check has passed, is the old connection dropped. The logout is quiet
    // because the connect messages already frame the output.
    logout(true);
    playSound("zem-soundfx\\voice-connecting.wav");
    consolePrint("\n * Sukses. Kini komputer telah terhubung.");
    consolePrint("\n");
    char motd[4096];
    // The greeting file is "<level path><host name>/motd/<port>"; for example, host alpha on port
    // 110 reads ".../alpha/motd/110". It is shown only when a console is attached.
    std::snprintf(motd, sizeof motd, "%s%s/motd/%d", levelPath("").c_str(), h.mName.c_str(), port);
    if (gCommandEngine.console) gCommandEngine.console->displayFile(motd, 0);
    // The connection fields are set after the greeting is shown and after the quiet logout has
    // rebuilt completion from local files. The host's file names are then added on top, but only
    // those that hasFileRule allows on this port.
    gLevel.mConnected = 1;
    gLevel.mConnectedHost = host;
    gLevel.mConnectedPort = port;
    for (const HostFile& f : h.mFiles)
        if (h.hasFileRule(f.mName.c_str(), port)) gLevelState.fileNames.add(f.mName.c_str());
    consolePrint("\n");
}

void command_Login(const CommandParam& param) {
    static const char* const kUsage =
        N_(" Perintah salah\n Penggunaan: login [server] [password]\n");
    consolePrint("\n");
    if (param.count() == 0) {
        consolePrint("%s", ng::tr(kUsage));
        return;
    }
    const char* name = param.word(0);
    const char* password = param.word(1);
    // "@" has always stood for a password left out, so it is refused like none at all.
    if (!password[0] || std::strcmp(password, "@") == 0) {
        consolePrint(
            " Perintah salah: Anda harus memasukkan suatu password.\n Penggunaan: login [server] "
            "[password]\n");
        return;
    }
    const int host = gLevel.findHost(name);
    if (host < 0) {
        consolePrint(" * Error: server: [%s] tidak ada.\n", name);
        return;
    }
    consolePrint(" Mencoba login dengan password ... [%s]\n", password);
    qoHost& h = hostAt(host);
    // One row per service: two results on one row read as one answer about two ports.
    bool first = true;
    // Each service is tried with the same password. A correct password unlocks every locked
    // service that shares it, and an unlocked service always reports failure.
    for (HostService& s : h.mServices) {
        if (!first) consolePrint("\n");
        first = false;
        consolePrint(" Login pada port: %3d, service: %5s", s.port, s.mName.c_str());
        if (!s.locked) {
            consolePrint(" * Gagal. Port tidak dilindungi dengan password.");
        } else if (std::strcmp(password, s.password.c_str()) == 0) {
            consolePrint(" * Sukses! Password diterima!");
            s.locked = 0;
        } else {
            consolePrint(" * Gagal.");
        }
    }
    // The trace penalty, mKnown and mHasTraces are applied after every attempt, successful or not.
    // Logging in needs no connection.
    addTo(gPlayer.mGlobalTrace, TRACE_FOR_LOGIN);
    h.mKnown = 1;
    h.mHasTraces = 1;
    consolePrint("\n");
}

void command_Exec(const CommandParam& param) {
    consolePrint("\n");
    // Exploits run only while disconnected, so this check comes before the parameters are even
    // read.
    if (gLevel.mConnected) {
        consolePrint(" Error. Jalankan LOGOUT sebelum mengeksekusi suatu exploit.\n");
        return;
    }
    // Exactly two words are required: the exploit file name and the server.
    if (param.count() != 2) {
        consolePrint(" Perintah salah\n Penggunaan: exploit [filename.exploit] [server]\n");
        return;
    }
    gLog.print("qoCommandEngine::command_Exec() - extracting parameters...");
    const char* file = param.word(0);
    const char* server = param.word(1);
    consolePrint(" Menjalankan exploit [%s] pada server [%s]", file, server);
    // The name must end in ".exploit" and must also be among the player's local files; its content
    // is read only after the host is found.
    if (!endsWith(file, ".exploit")) {
        consolePrint("\n * Error: [%s] bukan file exploit yang sebenarnya.\n", file);
        return;
    }
    const int local = gPlayer.findLocalFile(file);
    if (local < 0) {
        consolePrint("\n * Error. File exploit tidak terdapat dalam localhost Anda: [%s]\n", file);
        return;
    }
    if (std::strcmp(server, "localhost") == 0) {
        consolePrint("\n * Error. Tidak dapat menjalankan exploits dalam localhost\n");
        return;
    }
    const int host = gLevel.findHost(server);
    if (host < 0) {
        consolePrint("\n Error. Server unreachable : [%s]\n", server);
        return;
    }
    static const char* const kFailed = N_(
        "\n\n Gagal untuk mengeksekusi exploit.\n Exploit tidak bekerja dalam host/layanan ini\n");
    int port = 0;
    char service[HOST_SERVICE_NAME_SIZE];
    // An exploit whose content cannot be read, or does not start with a port and a service,
    // simply does not work.
    if (!readExploit(gPlayer.mLocalFiles[local].path().c_str(), port, service, sizeof service)) {
        gLog.print("\n[ERROR]command_Exec() - unreadable exploit : %s",
                   gPlayer.mLocalFiles[local].path().c_str());
        consolePrint("%s", ng::tr(kFailed));
        return;
    }
    consolePrint("\n * Exploit dimuat (%s/%d)", service, port);
    consolePrint("\n * Menjalankan exploit pada [%s], port: %d", server, port);
    qoHost& h = hostAt(host);
    // The port comes from the exploit file, not from the player. The service running there must
    // carry exactly the name the file gives, or the exploit fails with the same message as an
    // unreadable file.
    const int s = h.findService(port);
    if (s < 0) {
        consolePrint("\n * Error. Port %d ditutup pada [%s]\n", port, server);
        return;
    }
    HostService& target = h.mServices[static_cast<size_t>(s)];
    if (std::strcmp(target.mName.c_str(), service) != 0) {
        consolePrint("%s", ng::tr(kFailed));
        return;
    }
    // Success only removes the service's password lock; the player still has to connect to that
    // port separately.
    target.locked = 0;
    consolePrint("\n * Eksploit dijalankan. Harap tunggu.");
    consolePrint("\n * Sukses! Password service telah dinonaktifkan.");
    consolePrint("\n * Anda sekarang dapat terhubung ke %s pada port %d", server, port);
    consolePrint("\n");
    addTo(gPlayer.mHackCount, 1);
    addTo(gPlayer.mScore, 5);
    addTo(gPlayer.mGlobalTrace, TRACE_FOR_EXPLOIT);
}
