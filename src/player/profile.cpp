#include "player/profile.h"

#include <sys/stat.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/confine.h"
#include "config/log.h"
#include "config/options.h"
#include "config/ranges.h"
#include "config/story.h"
#include "config/textfile.h"

// Distinct small primes: a hand edit of any single number changes the sum, and swapping two
// numbers between lines changes it too.
const int PROFILE_CHECKSUM_WEIGHTS[16] = {3,  5,  7,  11, 13, 17, 19, 23,
                                          29, 31, 37, 41, 43, 47, 53, 59};

int profileChecksum(const int values[16]) {
    // Unsigned arithmetic wraps the same way on every side without undefined behaviour.
    uint32_t sum = 0;
    for (int i = 0; i < 16; ++i)
        sum +=
            static_cast<uint32_t>(values[i]) * static_cast<uint32_t>(PROFILE_CHECKSUM_WEIGHTS[i]);
    return static_cast<int32_t>(sum);
}

bool isValidNickname(const char* name) {
    if (!name) return false;
    size_t n = std::strlen(name);
    if (n < 2 || n > 15) return false;
    for (size_t i = 0; i < n; ++i) {
        char c = name[i];
        bool ok =
            (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
        if (!ok) return false;
    }
    return true;
}

std::string profilePath(const char* nickname) {
    return std::string(PROFILE_DIR) + "/" + (nickname ? nickname : "") + ".profile";
}

namespace {

// Everything a profile file holds, read without touching the player.
struct ProfileData {
    char nickname[PLAYER_NICKNAME_SIZE] = "";
    char label[PLAYER_NICKNAME_SIZE] = "";
    char modPath[STORY_TEXT_SIZE] = "";
    int values[16] = {};  // lines 3 to 18, file order
    int stored = 0;       // line 19
};

enum {
    V_LEVEL,
    V_CPU1,
    V_CPU2,
    V_MEM1,
    V_MEM2,
    V_MODEM,
    V_FIREWALL,
    V_SCORE,
    V_MONEY,
    V_HACKS,
    V_TRACES,
    V_MINUTES,
    V_LEVELS,
    V_NNADAPTER,
    V_GLOBALTRACE,
    V_LOST
};

const char* const kValueLogFormats[17] = {"\n -gModLevelCurent : %d",
                                          "\n -cpu1 : %d",
                                          "\n -cpu2 : %d",
                                          "\n -mem1 : %d",
                                          "\n -mem2 : %d",
                                          "\n -modem : %d",
                                          "\n -firewall : %d",
                                          "\n -mScore : %d",
                                          "\n -mMoney : %d",
                                          "\n -mHackCount : %d",
                                          "\n -mTraceCount : %d",
                                          "\n -mMinuteCount : %d",
                                          "\n -mLevelCount : %d",
                                          "\n -nnadapter : %d",
                                          "\n -mGlobalTrace : %d",
                                          "\n -mLostCount : %d",
                                          "\n -mChecksum : %d"};

// Reads a profile; with logValues the loader's log lines are written as the values come in. who
// names the routine in the log line of a missing or short file.
bool readProfile(const char* path, ProfileData& p, bool logValues, const char* who) {
    TextReader in(path, who);
    if (!in.isOpen()) return false;
    in.line(p.label, sizeof p.label);
    // The nickname is the first word of line 1; the rest is for the menu only.
    size_t i = 0;
    while (p.label[i] == ' ' || p.label[i] == '\t') ++i;
    size_t n = 0;
    while (p.label[i] && p.label[i] != ' ' && p.label[i] != '\t' && n + 1 < sizeof p.nickname)
        p.nickname[n++] = p.label[i++];
    p.nickname[n] = '\0';
    if (logValues) gLog.print("\n -Nickname : %s", p.nickname);
    in.word(p.modPath, sizeof p.modPath);
    if (logValues) gLog.print("\n -gModPath : %s", p.modPath);
    for (int k = 0; k < 17; ++k) {
        int v = in.number();
        if (k < 16)
            p.values[k] = v;
        else
            p.stored = v;
        if (logValues) gLog.print(kValueLogFormats[k], v);
    }
    return true;
}

bool cutEnding(std::string& p, const std::string& ext) {
    if (p.size() < ext.size() || p.compare(p.size() - ext.size(), ext.size(), ext) != 0)
        return false;
    p.resize(p.size() - ext.size());
    return true;
}

// File name without its directory and without ".profile" (or a backup's ".profile.bak").
std::string profileNameOf(const char* path) {
    std::string p = nativePath(path);
    size_t slash = p.find_last_of('/');
    if (slash != std::string::npos) p = p.substr(slash + 1);
    cutEnding(p, PROFILE_BACKUP_SUFFIX);
    cutEnding(p, ".profile");
    return p;
}

// The counters a profile carries; the game only ever adds to them, so a negative one was written
// by hand and is held at 0 (ranges.h).
const int kCounters[] = {V_SCORE,   V_MONEY,  V_HACKS,       V_TRACES,
                         V_MINUTES, V_LEVELS, V_GLOBALTRACE, V_LOST};

bool inRange(int v, int lo, int hi) {
    return v >= lo && v <= hi;
}

// Why a profile cannot be used (nullptr when it can), apart from its checksum. A profile names the
// file the game later writes and the story it selects, and its indices reach into fixed tables, so
// none of these may be taken on trust.
const char* profileProblem(const char* path, const ProfileData& p) {
    if (!isValidNickname(p.nickname)) return "nickname";
    if (profileNameOf(path) != p.nickname) return "nickname differs from file name";
    const int* v = p.values;
    if (!inRange(v[V_CPU1], 0, 3) || !inRange(v[V_MEM1], 0, 3) || !inRange(v[V_MODEM], 0, 3) ||
        !inRange(v[V_FIREWALL], 0, 3) || !inRange(v[V_CPU2], -1, 3) || !inRange(v[V_MEM2], -1, 3) ||
        !inRange(v[V_NNADAPTER], -1, 0))
        return "hardware index";
    // Only a story the game lists: a profile must not lead to a story elsewhere on the disk.
    if (storyFileProblem(p.modPath)) return "story is not one of the game's stories";
    int levels = storyLevelCount(p.modPath);
    if (levels < 0) return "story cannot be read";
    // One past the last level: the story was played to its end.
    if (!inRange(v[V_LEVEL], 0, levels)) return "level index";
    return nullptr;
}

bool readWholeFile(const char* path, std::string& out) {
    FILE* f = openContentFile(path, "rb");
    if (!f) return false;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) out.append(buf, n);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    return ok;
}

// The profile about to be replaced becomes the backup beside it, when it is a good one: a save
// that a disk error or a hand later spoils still leaves the last good game to go back to.
void keepBackup(const char* path) {
    ProfileData old;
    if (!path || !fileReadable(path)) return;  // the first save: nothing to keep
    if (!readProfile(path, old, false, "qoPlayerInfo::saveGame()")) return;
    if (profileProblem(path, old) || profileChecksum(old.values) != old.stored) return;
    std::string text;
    if (!readWholeFile(path, text)) return;
    const std::string backup = std::string(path) + PROFILE_BACKUP_SUFFIX;
    if (!writeFileAtomic(backup.c_str(), text))
        gLog.print("\n[ERROR]qoPlayerInfo::saveGame() - cannot keep the backup (%s)",
                   backup.c_str());
}

}  // namespace

bool qoPlayerInfo::saveGame(const char* path) {
    gLog.print("\n qoPlayerInfo::saveGame(%s)", path ? path : "");
    const int values[16] = {gModLevelCurent, cpu1,         cpu2,        mem1,      mem2,
                            modem,           firewall,     mScore,      mMoney,    mHackCount,
                            mTraceCount,     mMinuteCount, mLevelCount, nnadapter, mGlobalTrace,
                            mLostCount};
    std::string text;
    char line[3 * STORY_TEXT_SIZE + 64];
    std::snprintf(line, sizeof line, "%s - (%s-%s)\n%s\n", Nickname, gStory.title,
                  profilePlaceName(), gModPath);
    text += line;
    for (int v : values) {
        std::snprintf(line, sizeof line, "%d\n", v);
        text += line;
    }
    std::snprintf(line, sizeof line, "%d\n", profileChecksum(values));
    text += line;
    keepBackup(path);
    if (!writeFileAtomic(path, text)) {
        gLog.print("\n[ERROR]qoPlayerInfo::saveGame() - cannot write (%s)", path ? path : "");
        return false;
    }
    gLog.print(" ...done");
    return true;
}

bool qoPlayerInfo::loadGame(const char* path) {
    gLog.print("\n qoPlayerInfo::loadGame(%s)", path ? path : "");
    ProfileData p;
    if (!readProfile(path, p, true, "qoPlayerInfo::loadGame()")) return false;
    if (const char* why = profileProblem(path, p)) {
        gLog.print("\n[ERROR]qoPlayerInfo::loadGame() - profile is not valid (%s)", why);
        return false;
    }
    copyText(Nickname, sizeof Nickname, p.nickname);
    copyText(gModPath, sizeof gModPath, p.modPath);
    int v[16];
    std::memcpy(v, p.values, sizeof v);
    for (int k : kCounters) {
        v[k] = holdIn(p.values[k], RANGE_COUNTER);
        if (v[k] != p.values[k])
            gLog.print("\n[WARNING]qoPlayerInfo::loadGame() - line %d holds %d; taken as %d", k + 3,
                       p.values[k], v[k]);
    }
    gModLevelCurent = v[V_LEVEL];
    cpu1 = v[V_CPU1];
    cpu2 = v[V_CPU2];
    mem1 = v[V_MEM1];
    mem2 = v[V_MEM2];
    modem = v[V_MODEM];
    firewall = v[V_FIREWALL];
    mScore = v[V_SCORE];
    mMoney = v[V_MONEY];
    mHackCount = v[V_HACKS];
    mTraceCount = v[V_TRACES];
    mMinuteCount = v[V_MINUTES];
    mLevelCount = v[V_LEVELS];
    nnadapter = v[V_NNADAPTER];
    mGlobalTrace = v[V_GLOBALTRACE];
    mLostCount = v[V_LOST];
    mLocalFileCount = 0;
    setIdentity(Nickname, "localhost");
    if (profileChecksum(p.values) != p.stored) {
        gLog.print("\n ERROR : savegame was changed outside the game...");
        mScore = 0;
    }
    gLog.print(" ...done");
    return true;
}

int qoPlayerInfo::validateSaveGame(const char* path) {
    gLog.print("\n qoPlayerInfo::validateSaveGame(%s)", path ? path : "");
    ProfileData p;
    // A file that cannot be opened passes; loading it then fails on its own.
    if (!readProfile(path, p, false, "qoPlayerInfo::validateSaveGame()")) return 1;
    if (const char* why = profileProblem(path, p)) {
        gLog.print(" - failed (%s)", why);
        return 0;
    }
    int computed = profileChecksum(p.values);
    if (computed != p.stored) {
        gLog.print(" - failed (%d-%d)", p.stored, computed);
        return 0;
    }
    gLog.print(" - ok");
    return 1;
}

bool saveCurrentProfile() {
    if (!isValidNickname(gPlayer.Nickname)) {
        gLog.print("\n[ERROR]saveCurrentProfile() - not a valid nickname [%s]", gPlayer.Nickname);
        return false;
    }
    ::mkdir(PROFILE_DIR, 0755);  // a fresh installation may not have the directory yet
    return gPlayer.saveGame(profilePath(gPlayer.Nickname).c_str());
}

int removeSaveLeftovers() {
    // Every file the game saves, by folder and name ending: each leaves "NAME.tmpPID" when a
    // write is killed half-way.
    const std::string options = OPTIONS_FILE;
    const std::string optionsDir = options.substr(0, options.find_last_of('/'));
    const struct {
        std::string dir;
        std::string ending;
    } kSaved[] = {{PROFILE_DIR, ".profile"},
                  {PROFILE_DIR, std::string(".profile") + PROFILE_BACKUP_SUFFIX},
                  {optionsDir, options.substr(options.find_last_of('.'))}};
    int n = 0;
    for (const auto& saved : kSaved)
        n += removeWriteLeftovers(saved.dir.c_str(), saved.ending.c_str());
    if (n > 0) gLog.print("\nremoveSaveLeftovers() - removed %d unfinished save(s)", n);
    return n;
}

bool profileIsValid(const char* path) {
    return gPlayer.validateSaveGame(path) == 1;
}
