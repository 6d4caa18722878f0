// help, clear, scan (and its map variant), ls, cat, delete: looking at the world and managing
// files, with no timed work.
#include "commands/info.h"

#include <cstring>

#include "commands/commands.h"
#include "commands/engine.h"
#include "commands/param_words.h"
#include "commands/rules.h"
#include "commands/world_access.h"
#include "config/language.h"
#include "config/options.h"
#include "config/saturate.h"
#include "console/window.h"
#include "player/player.h"
#include "world/level.h"

namespace {

constexpr const char* CONSOLE_HELP_FILE = "zem-content/console-help.txt";
constexpr const char* CAT_USAGE = N_("\n Penggunaan: cat filename (contoh: cat connection.log)");

// Removes entry i of a file array; the later files move up one place.
void removeFile(HostFile* files, int& count, int i) {
    // Each later entry is copied one slot down, so the remaining files keep their order. The last
    // old slot still holds a copy that count no longer covers. Example: count 4, i 1: entries 2
    // and 3 move to 1 and 2, and count becomes 3. The caller must pass 0 <= i < count.
    for (int k = i; k + 1 < count; ++k) files[k] = files[k + 1];
    --count;
}

// Everything of `scan` after its refusals: the report, then the first-look bookkeeping.
void reportScan(qoHost& host, bool costsTrace) {
    // serviceCount gives the number shown as open ports, locked or not; the loop below then lists
    // each service of mServices.
    consolePrint(" memindai: %s, ports terbuka: %d. Rincian hasil pemindaian:", host.mName.c_str(),
                 host.serviceCount());
    for (const HostService& s : host.mServices) {
        // A locked port shows only the length of its stored password (strlen of its text), never
        // the characters.
        if (s.locked)
            consolePrint("\n * port %3d (proteksi password: %2d karakter), layanan: %s", s.port,
                         static_cast<int>(std::strlen(s.password.c_str())), s.mName.c_str());
        else
            consolePrint("\n * port %3d (tidak terproteksi), layanan: %s", s.port, s.mName.c_str());
    }
    // A key size of 0 means the host has no encryption. decrypt refuses such a host with the same
    // test.
    if (host.mKeyBits != 0)
        consolePrint("\n * enkripsi kunci: %d bit", host.mKeyBits);
    else
        consolePrint("\n * enkripsi kunci: tidak ada");
    consolePrint("\n * banyaknya lompatan yang dapat dilakukan melalui server ini: %d",
                 host.mBouncesLeft);
    consolePrint("\n * pemindaian selesai.");
    // The bookkeeping runs only on the first look. A host already known costs no trace when
    // scanned again, and its name does not enter the completion dictionary a second time.
    if (host.mKnown == 0) {
        // With dynamic difficulty the cost is the player's difficulty level instead of the fixed
        // TRACE_FOR_SCAN.
        if (costsTrace)
            addTo(gPlayer.mGlobalTrace,
                  gOptions.dynamic_difficulty ? gPlayer.difficultyLevel() : TRACE_FOR_SCAN);
        // From here on TAB completes this host's name for the rest of the level.
        gLevelState.hostNames.add(host.mName.c_str());
        host.mKnown = 1;
    }
}

// Shared by the console command and the world map. The refusals for an empty name, for localhost
// and for an unknown host come first, and each finishes its own line. Only a found host reaches
// reportScan.
void scanByName(const char* name, bool costsTrace) {
    consolePrint("\n");
    // A blank parameter lands here, and so does a null map name, since mapScan turns it into an
    // empty string.
    if (name[0] == '\0') {
        consolePrint(
            " Perintah salah. Anda tidak mencantumkan alamat host yang akan dipindai.\n "
            "Penggunaan: scan [server]");
        consolePrint("\n");
        return;
    }
    // An exact, case-sensitive match, so only the literal lower-case name is refused here.
    if (std::strcmp(name, "localhost") == 0) {
        consolePrint(" Error: Anda tidak dapat menggunakan perintah ini dalam localhost\n");
        return;
    }
    const int h = gLevel.findHost(name);
    if (h < 0) {
        consolePrint(" Server tidak ada: %s", name);
        consolePrint("\n");
        return;
    }
    // h was checked to be non-negative just above, so the cast to size_t indexes mHosts.
    reportScan(gLevel.mHosts[static_cast<size_t>(h)], costsTrace);
    consolePrint("\n");
}

}  // namespace

void command_Help(const CommandParam&) {
    consolePrint("\n");
    // Without a console nothing is shown; the blank line above already goes nowhere in that case.
    if (gCommandEngine.console) gCommandEngine.console->displayFile(CONSOLE_HELP_FILE, 0);
}

void command_Clear(const CommandParam&) {
    if (gCommandEngine.console) gCommandEngine.console->clear();
}

// A scan typed at the console always costs trace on a first look. mapScan passes false.
void command_Scan(const CommandParam& param) {
    scanByName(param.text(), true);
}

// A null host name from the map gets the same usage refusal as an empty one.
void mapScan(const char* hostName) {
    scanByName(hostName ? hostName : "", false);
}

void command_Ls(const CommandParam&) {
    consolePrint("\n");
    consolePrint(" .");
    consolePrint("\n ..");
    int listed = 0;
    // When levelHost gives no host, the player's own files are listed instead.
    if (qoHost* host = levelHost(connectedHostIndex())) {
        for (int i = 0; i < host->fileCount(); ++i) {
            const HostFile& f = host->mFiles[i];
            // Files whose rule does not allow the connected port are neither listed nor counted,
            // so Total shows what the player can reach, not fileCount.
            if (!host->hasFileRule(f.mName.c_str(), gLevel.mConnectedPort)) continue;
            consolePrint("\n %-40s | %d Mbytes", f.mName.c_str(), f.sizeMb());
            ++listed;
        }
    } else {
        for (int i = 0; i < gPlayer.mLocalFileCount; ++i) {
            const HostFile& f = gPlayer.mLocalFiles[i];
            consolePrint("\n %-40s | %d Mbytes", f.mName.c_str(), f.sizeMb());
            ++listed;
        }
    }
    consolePrint("\n\n Total: %d file(s)", listed);
    // The storage line describes the player's machine, so it appears only while not connected.
    if (!gLevel.mConnected) {
        const int memory = gPlayer.memorySize(), used = gPlayer.usedStorage();
        consolePrint("\n Ruang penyimpanan: %d Mb (Tergunakan: %d Mb | Sisa: %d Mb)", memory, used,
                     memory - used);
    }
    consolePrint("\n");
}

void command_Cat(const CommandParam& param) {
    consolePrint("\n");
    // The whole parameter names the file, blanks and all, as the player typed it.
    const char* name = param.text();
    // An empty parameter gets the usage text and nothing is looked up.
    if (param.empty()) {
        consolePrint(" Error: Tidak ada nama file yang ditentukan");
        consolePrint("%s", ng::tr(CAT_USAGE));
        consolePrint("\n");
        return;
    }
    const HostFile* shown = nullptr;
    if (gLevel.mConnected) {
        qoHost* host = levelHost(connectedHostIndex());
        // If levelHost gives null, i becomes -1 and the player sees the missing-file refusal.
        const int i = host ? host->findFile(name) : -1;
        if (i < 0) {
            consolePrint(" Error. Tidak ada file: [%s]", name);
            consolePrint("%s", ng::tr(CAT_USAGE));
        } else if (host->hasFileRule(name, gLevel.mConnectedPort)) {
            shown = &host->mFiles[i];
        } else {
            consolePrint(" Akses ke [%s] dibatasi pada port %d", name, gLevel.mConnectedPort);
            consolePrint("\n Mohon menghubungkan pada port %d, untuk mengakses file.",
                         gLevel.mConnectedPort);
        }
    } else {
        const int i = gPlayer.findLocalFile(name);
        if (i < 0) {
            consolePrint(" Error. Tidak ada file: [%s]", name);
            consolePrint("%s", ng::tr(CAT_USAGE));
        } else {
            shown = &gPlayer.mLocalFiles[i];
        }
    }
    // Only a found and permitted file is shown. The console reads it from shown->path(), not from
    // the name the player typed.
    if (shown) {
        consolePrint("\n");
        if (gCommandEngine.console) gCommandEngine.console->displayFile(shown->path().c_str(), 0);
    }
    consolePrint("\n");
}

void command_Delete(const CommandParam& param) {
    consolePrint("\n");
    // Only the first word names the file, unlike cat, which takes the whole parameter. A typed
    // name with blanks is cut at its first blank.
    const char* name = param.word(0);
    if (gLevel.mConnected) {
        qoHost* host = levelHost(connectedHostIndex());
        const int i = host ? host->findFile(name) : -1;
        if (i < 0) {
            consolePrint(" Error. File %s tidak ditemukan", name);
        } else if (!host->hasFileRule(name, gLevel.mConnectedPort)) {
            consolePrint(" Error. File %s tidak ditemukan", name);
            consolePrint(" File ini tidak dapat diakses pada port saat ini: %d",
                         gLevel.mConnectedPort);
        } else {
            // Erasing from the host's vector keeps the order of the other files, as removeFile
            // does for the fixed local array.
            host->mFiles.erase(host->mFiles.begin() + i);
            consolePrint(" File %s telah dihapus", name);
        }
    } else {
        const int i = gPlayer.findLocalFile(name);
        if (i < 0) {
            consolePrint(" Error. File %s tidak ditemukan", name);
        } else {
            // Local files live in a fixed array with a separate count, so they are removed through
            // removeFile.
            removeFile(gPlayer.mLocalFiles, gPlayer.mLocalFileCount, i);
            consolePrint(" File %s telah dihapus", name);
        }
    }
    consolePrint("\n");
}
