// A machine of the simulated network, loaded from its host directory inside the level directory:
// map position, money, key, services with passwords, files, which file shows through which port.
#pragma once

#include <string>
#include <vector>

#include "player/hostfile.h"

// Widths of the host's texts: longer names are cut to one less than these, as authors expect of
// every text field of the content files.
constexpr int HOST_NAME_SIZE = 1024;
constexpr int HOST_SERVICE_NAME_SIZE = 512;
constexpr int HOST_PASSWORD_MAX = 64;
constexpr int HOST_MAX_FILES = 100;
constexpr int HOST_MAX_FILE_RULES = 100;
// Bounced links a host carries per level.
constexpr int HOST_BOUNCES = 3;
// A services list longer than this is an authoring accident; the guard keeps one host from
// taking all memory.
constexpr int HOST_MAX_SERVICES = 65536;

// The byte constant of scrambled passwords: each character c becomes (K - c) mod 256.
constexpr int PASSWORD_SCRAMBLE_K = 159;

struct HostService {
    int port = 0;
    std::string mName;     // cut to HOST_SERVICE_NAME_SIZE - 1
    int locked = 0;        // 1 until cracked or logged in; 0 for "none"
    std::string password;  // at most HOST_PASSWORD_MAX characters
};

struct HostFileRule {
    int port = 0;
    std::string fileName;  // cut to HOST_SERVICE_NAME_SIZE - 1
};

// A host holds only what its directory gives it: the lists grow with their content, and every
// count is the size of the list it counts.
class qoHost {
  public:
    std::string mName;  // cut to HOST_NAME_SIZE - 1
    int mMapX = 0, mMapY = 0;
    std::vector<HostService> mServices;
    std::vector<HostFile> mFiles;          // at most HOST_MAX_FILES
    std::vector<HostFileRule> mFileRules;  // at most HOST_MAX_FILE_RULES
    int mMoney = 0;
    int mKeyBits = 0;  // 0 = no key, or decrypted
    int mKnown = 0;    // set by the level's host list after loading, and by commands
    int mBouncesLeft = HOST_BOUNCES;
    unsigned char mHasTraces = 0;

    int serviceCount() const { return static_cast<int>(mServices.size()); }
    int fileCount() const { return static_cast<int>(mFiles.size()); }
    int fileRuleCount() const { return static_cast<int>(mFileRules.size()); }

    // Fills the record from "<level path><name>/". Leaves mKnown as it is.
    qoHost& loadFromFile(const char* name);
    // The same when the caller has already asked whether that folder exists.
    qoHost& loadFromFile(const char* name, bool hasFolder);
    // Whether the level has the folder "<level path><name>/" for a host of this name.
    static bool folderExists(const char* name);

    // Index of the last service with this port, or -1.
    int findService(int port) const;
    // Index of the last file with exactly this name, or -1.
    int findFile(const char* fileName) const;
    // 1 when a rule with exactly this port and file name exists.
    int hasFileRule(const char* fileName, int port) const;
    int openServiceCount() const;
    // 1 when every service is open and there is no key.
    int isHacked() const;
};

// Fills out (length + 1 bytes) with length letters 'a'..'t', drawn from the game's one source of
// chance (state/random.h), so a seeded game deals the same passwords every time.
void randomPassword(char* out, int length);
// "XEC" + scrambled characters becomes the plain password in place; other texts stay unchanged.
void unscramblePassword(char* text);
