#include "world/host.h"

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "config/log.h"
#include "config/options.h"
#include "config/random.h"
#include "config/story.h"
#include "config/textfile.h"
#include "player/player.h"

namespace {

struct RandomForm {
    const char* word;
    int length;
};
const RandomForm kRandomForms[] = {{"rn04", 4},  {"rn08", 8},  {"rn12", 12},
                                   {"rn16", 16}, {"rn32", 32}, {"rn64", 64}};

int clampFileSize(long long bytes) {
    if (bytes < HOST_MIN_FILE_SIZE) return HOST_MIN_FILE_SIZE;
    if (bytes > HOST_MAX_FILE_SIZE) return HOST_MAX_FILE_SIZE;
    return static_cast<int>(bytes);
}

// Announced list length, held to 0..limit; a longer list is noted once in the log.
int boundedCount(int announced, int limit, const char* what, const char* host) {
    if (announced < 0) return 0;
    if (announced > limit) {
        gLog.print(
            "\n[ERROR]Module::qoHost::loadFromFile() - [%s] announces %d %s, only %d are used",
            host, announced, what, limit);
        return limit;
    }
    return announced;
}

}  // namespace

void randomPassword(char* out, int length) {
    if (length < 0) length = 0;
    for (int i = 0; i < length; ++i) out[i] = static_cast<char>('a' + gameRandom(20));
    out[length] = '\0';
}

void unscramblePassword(char* text) {
    if (!text || std::strncmp(text, "XEC", 3) != 0) return;
    size_t n = 0;
    for (const char* p = text + 3; *p; ++p) {
        unsigned char c = static_cast<unsigned char>(*p);
        text[n++] = static_cast<char>((PASSWORD_SCRAMBLE_K - c) & 0xFF);
    }
    text[n] = '\0';
}

qoHost& qoHost::loadFromFile(const char* name) {
    const char* who = "Module::qoHost::loadFromFile()";
    gLog.print("\nModule::qoHost::loadFromFile() - loading : [%s]", name ? name : "");
    mName = cutText(name, HOST_NAME_SIZE);
    const std::string base = levelPath("") + mName + "/";

    gLog.print("\nModule::qoHost::loadFromFile() - loading host info");
    std::string path = base + "info";
    gLog.print("(%s)", path.c_str());
    {
        TextReader in(path.c_str(), who);
        mMapX = in.number();
        mMapY = in.number();
        mMoney = in.number();
        mKeyBits = in.number();
    }
    gLog.print("\nModule::qoHost::loadFromFile() - encryption key : %d bits", mKeyBits);
    // Map positions are small; holding them keeps the offsets from overflowing.
    mMapX = static_cast<int>(static_cast<int64_t>(mMapX) + 10 > INT_MAX ? INT_MAX : mMapX + 10LL);
    mMapY = static_cast<int>(static_cast<int64_t>(mMapY) + 30 > INT_MAX ? INT_MAX : mMapY + 30LL);
    if (mKeyBits < 0) mKeyBits = 0;
    if (gOptions.dynamic_difficulty == 1) {
        int64_t k = static_cast<int64_t>(mKeyBits) * gPlayer.difficultyLevel();
        mKeyBits = k > INT_MAX ? INT_MAX : static_cast<int>(k);
    }

    gLog.print("\nModule::qoHost::loadFromFile() - loading services");
    mServices.clear();
    {
        TextReader in((base + "services").c_str(), who);
        int n = boundedCount(in.number(), HOST_MAX_SERVICES, "services", mName.c_str());
        char word[HOST_NAME_SIZE];
        for (int i = 0; i < n; ++i) {
            HostService s;
            if (!in.number(s.port)) break;
            in.word(word, HOST_SERVICE_NAME_SIZE);
            s.mName = word;
            in.word(word, sizeof word);
            s.locked = std::strcmp(word, "none") != 0 ? 1 : 0;
            for (const RandomForm& f : kRandomForms)
                if (std::strcmp(word, f.word) == 0) randomPassword(word, f.length);
            unscramblePassword(word);
            s.password = cutText(word, HOST_PASSWORD_MAX + 1);
            gLog.print("\nModule::qoHost::loadFromFile() - service:[%d][%s][%d]", s.port,
                       s.mName.c_str(), s.locked);
            mServices.push_back(std::move(s));
        }
    }

    mFiles.clear();
    gLog.print("\nModule::qoHost::loadFromFile() - loading file list");
    const std::vector<DirEntry> entries = listDirectory((base + "files").c_str());
    if (entries.size() > static_cast<size_t>(HOST_MAX_FILES))
        gLog.print(
            "\n[ERROR]Module::qoHost::loadFromFile() - [%s] holds %d files, only %d are used",
            mName.c_str(), static_cast<int>(entries.size()), HOST_MAX_FILES);
    mFiles.reserve(entries.size() < HOST_MAX_FILES ? entries.size() : HOST_MAX_FILES);
    for (const DirEntry& e : entries) {
        if (fileCount() >= HOST_MAX_FILES) break;
        HostFile f;
        f.mName = cutText(e.name.c_str(), HOSTFILE_NAME_SIZE);
        f.path = cutText((base + "files/" + e.name).c_str(), HOSTFILE_PATH_SIZE);
        // Anything but a regular file (a directory, a link to nowhere) counts as empty.
        f.size = clampFileSize(e.isRegular ? e.size : 0);
        mFiles.push_back(std::move(f));
    }

    gLog.print("\nModule::qoHost::loadFromFile() - loading file rules");
    mFileRules.clear();
    {
        TextReader in((base + "filerules").c_str(), who);
        int m = boundedCount(in.number(), HOST_MAX_FILE_RULES, "file rules", mName.c_str());
        char word[HOST_SERVICE_NAME_SIZE];
        for (int i = 0; i < m; ++i) {
            HostFileRule r;
            if (!in.number(r.port)) break;
            in.word(word, sizeof word);
            r.fileName = word;
            gLog.print("\nrule : [%d] [%s]", r.port, r.fileName.c_str());
            mFileRules.push_back(std::move(r));
        }
    }

    mBouncesLeft = 3;
    mHasTraces = 0;
    return *this;
}

int qoHost::findService(int port) const {
    for (int i = serviceCount() - 1; i >= 0; --i)
        if (mServices[i].port == port) return i;
    return -1;
}

int qoHost::findFile(const char* fileName) const {
    if (!fileName) return -1;
    for (int i = fileCount() - 1; i >= 0; --i)
        if (mFiles[i].mName == fileName) return i;
    return -1;
}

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
    return openServiceCount() == serviceCount() && mKeyBits == 0;
}
