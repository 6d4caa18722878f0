// The player: the own machine ("localhost") with its hardware and files, money, score and career
// statistics, and the identity shown in the prompt. One instance lives for the whole run (gPlayer).
#pragma once

#include "player/hostfile.h"

constexpr int PLAYER_MAX_LOCAL_FILES = 1024;
constexpr int PLAYER_NICKNAME_SIZE = 1024;
constexpr int PLAYER_IDENTITY_SIZE = 256;
constexpr int PLAYER_PROMPT_SIZE = 640;

// ---------------------------------------------------------------- hardware catalogue
enum HardwareKind { HW_CPU = 0, HW_MODEM = 1, HW_FIREWALL = 2, HW_MEMORY = 3 };
constexpr int HW_KIND_COUNT = 4;
constexpr int HW_MODELS_PER_KIND = 4;

struct HardwareModel {
    const char* name;
    const char* icon;  // a skin picture
    int price;         // dollars
    int factor;        // CPU speed, modem transfer, firewall trace factor, or memory in Mbytes
};

// The whole catalogue: HardwareCatalogue[kind][index].
extern const HardwareModel HardwareCatalogue[HW_KIND_COUNT][HW_MODELS_PER_KIND];
constexpr int NNADAPTER_PRICE = 50000;
constexpr const char* NNADAPTER_ICON = "icon-nnadapter.png";

// The model at kind/index, or nullptr when the index is not 0..3 (an empty slot).
const HardwareModel* hardwareModel(HardwareKind kind, int index);

// Smallest n >= 1 with 2^n >= x.
int ceilLog2(int x);

// ---------------------------------------------------------------- the player
class qoPlayerInfo {
  public:
    qoPlayerInfo();

    HostFile mLocalFiles[PLAYER_MAX_LOCAL_FILES];
    int mLocalFileCount = 0;
    int cpu1 = 0;
    int cpu2 = -1;
    int mem1 = 0;
    int mem2 = -1;
    int modem = 0;
    int firewall = 0;
    int nnadapter = -1;  // -1 not installed, 0 installed
    int mScore = 0;
    int mGlobalTrace = 0;
    int mMoney = 0;
    int mHackCount = 0;
    int mTraceCount = 0;
    int mLevelCount = 0;
    int mMinuteCount = 0;  // seconds of completed levels
    int mLostCount = 0;
    char Nickname[PLAYER_NICKNAME_SIZE] = "";
    char mUserName[PLAYER_IDENTITY_SIZE] = "root";
    char mHostName[PLAYER_IDENTITY_SIZE] = "localhost";
    char mPrompt[PLAYER_PROMPT_SIZE] = "";

    // 1..32: both CPU slots, doubled by the adapter.
    int cpuFactor() const;
    // 1..16
    int modemFactor() const;
    // 1..8
    int firewallFactor() const;
    // Mbytes of both memory slots.
    int memorySize() const;
    // Sum of the local files' sizes.
    int usedStorage() const;
    // Index of the last local file with exactly this name, or -1.
    int findLocalFile(const char* name) const;
    // 1..5, from the CPU and firewall factors.
    int difficultyLevel() const;

    void setIdentity(const char* userName, const char* hostName);
    // "/color R G B user@host:> " with the skin's prompt colour.
    const char* promptText();

    // A new player's hardware, money, score and statistics; no local files. Nickname untouched.
    void resetProgress();
    // The state right after construction (nickname empty, identity root@localhost).
    void resetAll();

    // The profile file (profile.cpp).
    bool saveGame(const char* path);
    bool loadGame(const char* path);
    int validateSaveGame(const char* path);
};

extern qoPlayerInfo gPlayer;
