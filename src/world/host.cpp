/*
 * Loads one host of the level from its folder and answers lookups on it. loadFromFile reads, in
 * this order, the info file (position, money, key width), the services list with their passwords,
 * the files/ listing, the file rules and the motd/ greetings. Rules and greetings are checked
 * against the services already loaded, and rule file names against the files/ listing. A password
 * may be a literal word, "none" for an open service, an rnNN form that deals NN random letters, or
 * an "XEC" scrambled text undone in place. Problems go to diagnosef and the log, and the host is
 * still filled with what could be read.
 */
#include "world/host.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "config/diagnostics.h"
#include "config/log.h"
#include "config/options.h"
#include "config/ranges.h"
#include "config/saturate.h"
#include "config/story.h"
#include "config/textfile.h"
#include "player/player.h"
#include "state/random.h"

namespace {

// Password words that stand for random letters: the word is replaced by that many letters from
// randomPassword, so "rn12" becomes a 12-letter password.
struct RandomForm {
    const char* word;
    int length;
};
const RandomForm kRandomForms[] = {{"rn04", 4},  {"rn08", 8},  {"rn12", 12},
                                   {"rn16", 16}, {"rn32", 32}, {"rn64", 64}};

// Caller name handed to every reader and diagnostic of the host loader.
const char* const kWho = "Module::qoHost::loadFromFile()";

// The two overloads let the single generic comparator of the rule lookup compare a HostFile and a
// searched name in either order.
const std::string& nameOf(const HostFile& f) {
    return f.mName;
}
const std::string& nameOf(const std::string& name) {
    return name;
}

// The log's line of a file rule, "\nrule : [PORT] [NAME]", put together by hand rather than
// through printf: a large level logs a hundred thousand of them.
void logRule(const HostFileRule& r) {
    // The rule's fileName comes from a word buffer of HOST_SERVICE_NAME_SIZE bytes, so it holds at
    // most HOST_SERVICE_NAME_SIZE - 1 characters; the 32 spare bytes cover the 13 fixed characters
    // and the at most 11 characters of an int port.
    char line[32 + HOST_SERVICE_NAME_SIZE];
    char* at = line;
    const auto put = [&at](const char* text, size_t n) {
        std::memcpy(at, text, n);
        at += n;
    };
    put("\nrule : [", 9);
    // to_chars returns the end of the digits it wrote. The line is never NUL-terminated, which is
    // why write is given an explicit length.
    at = std::to_chars(at, at + 16, r.port).ptr;
    put("] [", 3);
    put(r.fileName.data(), r.fileName.size());
    put("]", 1);
    gLog.write(line, static_cast<size_t>(at - line));
}

// True when every byte lies in '!'..'~', printable ASCII without the space; an empty text passes.
// Bytes are read unsigned, so a byte above 127 fails instead of comparing as negative.
bool isPrintablePassword(const char* text) {
    for (const unsigned char* p = reinterpret_cast<const unsigned char*>(text); *p; ++p)
        if (*p < '!' || *p > '~') return false;
    return true;
}

}  // namespace

// A negative length gives an empty text. The caller must supply length + 1 bytes; the loader's
// 1024-byte word holds even the largest form, rn64.
void randomPassword(char* out, int length) {
    if (length < 0) length = 0;
    for (int i = 0; i < length; ++i) out[i] = static_cast<char>('a' + gameRandom(20));
    out[length] = '\0';
}

// Null and texts not starting with "XEC" are left as they are. Writing at n while reading three
// bytes ahead lets the plain text overwrite the prefix in place. Example: 'a' (97) becomes 159 -
// 97 = 62, '>'; bytes above 159 wrap through & 0xFF, so 200 becomes 215.
void unscramblePassword(char* text) {
    if (!text || std::strncmp(text, "XEC", 3) != 0) return;
    size_t n = 0;
    for (const char* p = text + 3; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        text[n++] = static_cast<char>((PASSWORD_SCRAMBLE_K - c) & 0xFF);
    }
    text[n] = '\0';
}

bool qoHost::folderExists(const char* name) {
    // Cuts the name exactly as loadFromFile does, so both build the same folder path.
    return directoryExists((levelPath("") + cutText(name, HOST_NAME_SIZE)).c_str());
}

qoHost& qoHost::loadFromFile(const char* name) {
    // Asks for the folder itself; the level loader calls the two-argument form because it has
    // already asked and reported.
    return loadFromFile(name, folderExists(name));
}

qoHost& qoHost::loadFromFile(const char* name, bool hasFolder) {
    const char* who = kWho;
    gLog.print("\nModule::qoHost::loadFromFile() - loading : [%s]", name ? name : "");
    mName = cutText(name, HOST_NAME_SIZE);
    const std::string base = levelPath("") + mName + "/";
    // A host without its folder is reported once, by the level where the hostlist names it; here
    // it simply has nothing: no position of its own, no services, files or rules.
    if (!hasFolder) gLog.print("\nModule::qoHost::loadFromFile() - no folder : %s", base.c_str());

    gLog.print("\nModule::qoHost::loadFromFile() - loading host info");
    std::string path = base + "info";
    gLog.print("(%s)", path.c_str());
    // Reset first, so a host without a folder keeps nothing from an earlier load.
    mMapX = mMapY = mMoney = mKeyBits = 0;
    if (hasFolder) {
        TextReader in(path.c_str(), who);
        mMapX = in.numberIn(RANGE_MAP_X);
        mMapY = in.numberIn(RANGE_MAP_Y);
        mMoney = in.numberIn(RANGE_HOST_MONEY);
        mKeyBits = in.numberIn(RANGE_KEY_BITS);
    }
    gLog.print("\nModule::qoHost::loadFromFile() - encryption key : %d bits", mKeyBits);
    // The offset is added even without a folder, so such a host sits at (10, 30); the level's own
    // position gets the same offset.
    mMapX += 10;
    mMapY += 30;
    // With dynamic difficulty the key width is multiplied by the player's difficulty level, in 64
    // bits so the product itself cannot overflow int.
    if (gOptions.dynamic_difficulty == 1)
        mKeyBits = saturatingAdd(0, int64_t(mKeyBits) * gPlayer.difficultyLevel());

    gLog.print("\nModule::qoHost::loadFromFile() - loading services");
    mServices.clear();
    if (hasFolder) {
        TextReader in((base + "services").c_str(), who);
        int n = in.listLength(HOST_MAX_SERVICES, "services", mName.c_str());
        // The service name is read with at most HOST_SERVICE_NAME_SIZE bytes, the password word
        // with the whole buffer; a port that cannot be read ends the list early.
        char word[HOST_NAME_SIZE];
        for (int i = 0; i < n; ++i) {
            HostService s;
            if (!in.number(s.port)) break;
            in.word(word, HOST_SERVICE_NAME_SIZE);
            s.mName = word;
            in.word(word, sizeof word);
            // Locked is decided on the word as written, before any random or scrambled form
            // becomes a password, so only the literal "none" opens a service; its password text
            // stays "none".
            s.locked = std::strcmp(word, "none") != 0 ? 1 : 0;
            for (const RandomForm& f : kRandomForms)
                if (std::strcmp(word, f.word) == 0) randomPassword(word, f.length);
            // Asked before unscrambling, since unscramblePassword removes the XEC prefix and the
            // result could no longer be recognised.
            const bool scrambled = std::strncmp(word, "XEC", 3) == 0;
            unscramblePassword(word);
            if (scrambled && !isPrintablePassword(word))
                diagnosef(Severity::Error, in.path(), in.lineOfLast(), who,
                          "the XEC password of port %d unscrambles to text no one can type",
                          s.port);
            // Cut to HOST_PASSWORD_MAX + 1 bytes, leaving at most HOST_PASSWORD_MAX characters.
            s.password = cutText(word, HOST_PASSWORD_MAX + 1);
            gLog.print("\nModule::qoHost::loadFromFile() - service:[%d][%s][%d]", s.port,
                       s.mName.c_str(), s.locked);
            mServices.push_back(std::move(s));
        }
        in.reportUnread(n, "services");
    }

    mFiles.clear();
    gLog.print("\nModule::qoHost::loadFromFile() - loading file list");
    // The listing is asked for whether or not the folder exists; entries past HOST_MAX_FILES are
    // reported once and dropped by the loop below.
    const std::vector<DirEntry> entries = listDirectory((base + "files").c_str());
    if (entries.size() > static_cast<size_t>(HOST_MAX_FILES))
        diagnosef(Severity::Error, base + "files", 0, who, "[%s] holds %d files, only %d are used",
                  mName.c_str(), static_cast<int>(entries.size()), HOST_MAX_FILES);
    mFiles.reserve(entries.size() < HOST_MAX_FILES ? entries.size() : HOST_MAX_FILES);
    // All files share this one folder string rather than each holding the whole path.
    const auto folder = std::make_shared<const std::string>(base + "files/");
    for (const DirEntry& e : entries) {
        if (fileCount() >= HOST_MAX_FILES) break;
        HostFile f;
        f.mName = cutText(e.name.c_str(), HOSTFILE_NAME_SIZE);
        f.folder = folder;
        // Anything but a regular file (a directory, a link to nowhere) counts as empty. A regular
        // file's size is read when the game first shows or copies it, unless its path (or its
        // name) was cut and no longer names it.
        const bool whole = f.mName.size() == e.name.size() &&
                           folder->size() + e.name.size() < size_t(HOSTFILE_PATH_SIZE);
        if (!e.isRegular)
            f.size = clampFileSize(0);
        else if (whole)
            f.size = HOSTFILE_SIZE_UNREAD;
        else
            f.size = clampFileSize(regularFileSize((*folder + e.name).c_str()));
        mFiles.push_back(std::move(f));
    }

    gLog.print("\nModule::qoHost::loadFromFile() - loading file rules");
    mFileRules.clear();
    if (hasFolder) {
        TextReader in((base + "filerules").c_str(), who);
        // Rules are kept even when their port has no service or their file is not listed; both
        // cases only warn.
        int m = in.listLength(HOST_MAX_FILE_RULES, "file rules", mName.c_str());
        mFileRules.reserve(static_cast<size_t>(m));
        char word[HOST_SERVICE_NAME_SIZE];
        size_t next = 0;  // the file after the one the last rule named
        for (int i = 0; i < m; ++i) {
            HostFileRule r;
            if (!in.number(r.port)) break;
            in.word(word, sizeof word);
            r.fileName = word;
            logRule(r);
            if (findService(r.port) < 0)
                diagnosef(Severity::Warning, in.path(), in.lineOfLast(), who,
                          "rule for port %d, which has no service", r.port);
            // The files are still in the listing's name order here. Rules mostly name them in
            // that order too, so the file after the last one named is asked first.
            const auto found = next < mFiles.size() && mFiles[next].mName == r.fileName
                                   ? mFiles.begin() + static_cast<std::ptrdiff_t>(next)
                                   : std::lower_bound(mFiles.begin(), mFiles.end(), r.fileName,
                                                      [](const auto& a, const auto& b) {
                                                          // lower_bound passes the file first and the searched
                                                          // name second; nameOf gives both as the same kind of
                                                          // string.
                                                          return nameOf(a) < nameOf(b);
                                                      });
            // Example: files a, b, c and rules b, c. For b, mFiles[0] is "a", so lower_bound finds
            // index 1 and next becomes 2; for c, mFiles[2] matches at once. lower_bound relies on
            // mFiles being sorted by name.
            const bool listed = found != mFiles.end() && found->mName == r.fileName;
            if (listed) next = static_cast<size_t>(found - mFiles.begin()) + 1;
            if (!listed)
                diagnosef(Severity::Warning, in.path(), in.lineOfLast(), who,
                          "rule names file '%s', which is not in files/", word);
            mFileRules.push_back(std::move(r));
        }
        in.reportUnread(m, "file rules");
    }

    // A greeting whose port has no service can never be shown.
    for (const DirEntry& e : listDirectory((base + "motd").c_str()))
        if (!isWholeNumber(e.name.c_str()) || findService(parseNumber(e.name.c_str())) < 0)
            diagnosef(Severity::Warning, base + "motd/" + e.name, 0, who,
                      "greeting for port '%s', which has no service", e.name.c_str());

    // Bounces and traces start fresh with each load; mKnown is left for the level's host list to
    // set.
    mBouncesLeft = HOST_BOUNCES;
    mHasTraces = 0;
    return *this;
}

// Searches from the end, so with duplicate ports the last listed service is found; an empty list
// gives -1.
int qoHost::findService(int port) const {
    for (int i = serviceCount() - 1; i >= 0; --i)
        if (mServices[i].port == port) return i;
    return -1;
}

int qoHost::findFile(const char* fileName) const {
    // A null name matches no file.
    if (!fileName) return -1;
    for (int i = fileCount() - 1; i >= 0; --i)
        if (mFiles[i].mName == fileName) return i;
    return -1;
}

// Port and name must both match one rule; duplicate rules do not change the answer.
int qoHost::hasFileRule(const char* fileName, int port) const {
    if (!fileName) return 0;
    for (const HostFileRule& r : mFileRules)
        if (r.port == port && r.fileName == fileName) return 1;
    return 0;
}

int qoHost::openServiceCount() const {
    int n = 0;
    for (const HostService& s : mServices)
        if (s.locked == 0) ++n;
    return n;
}

int qoHost::isHacked() const {
    // A host with no services and no key counts as hacked, since 0 open of 0 services is every
    // service.
    return openServiceCount() == serviceCount() && mKeyBits == 0;
}
