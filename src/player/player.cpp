/*
 * Holds the hardware catalogue and the one player, and derives game figures from the player's slot
 * indices. A slot holds a catalogue index, or -1 when empty. slotFactor turns the index into a
 * factor, the factor methods floor the result at 1 and double it while nnadapter is 0, and
 * difficultyLevel combines the CPU and firewall factors. A reset puts the hardware back to model
 * 0, with the second slots empty.
 */
#include "player/player.h"

#include <cstdio>
#include <cstring>

#include "config/options.h"
#include "config/textfile.h"

const HardwareModel HardwareCatalogue[HW_KIND_COUNT][HW_MODELS_PER_KIND] = {
    // HW_CPU: speed factor
    {{"1 Ghz CPU", "icon-cpu1.png", 2000, 1},
     {"2 Ghz CPU", "icon-cpu2.png", 4000, 2},
     {"4 Ghz CPU", "icon-cpu3.png", 8000, 4},
     {"8 Ghz CPU", "icon-cpu4.png", 16000, 8}},
    // HW_MODEM: transfer factor
    {{"1 Mbps Modem", "icon-modem1.png", 1000, 1},
     {"2 Mbps Modem", "icon-modem2.png", 2000, 2},
     {"4 Mbps Modem", "icon-modem3.png", 3000, 4},
     {"8 Mbps Modem", "icon-modem4.png", 4000, 8}},
    // HW_FIREWALL: trace factor
    {{"(none)", "icon-firewall1.png", 1000, 1},
     {"class 1 firewall", "icon-firewall2.png", 2000, 2},
     {"class 2 firewall", "icon-firewall3.png", 3000, 3},
     {"class 3 firewall", "icon-firewall4.png", 5000, 4}},
    // HW_MEMORY: Mbytes
    {{"1 Gb QRam", "icon-mem1.png", 2000, 1024},
     {"2 Gb QRam", "icon-mem2.png", 3000, 2048},
     {"4 Gb QRam", "icon-mem3.png", 4000, 4096},
     {"8 Gb QRam", "icon-mem4.png", 5000, 8192}},
};

qoPlayerInfo gPlayer;

const HardwareModel* hardwareModel(HardwareKind kind, int index) {
    if (kind < 0 || kind >= HW_KIND_COUNT || index < 0 || index >= HW_MODELS_PER_KIND)
        return nullptr;
    return &HardwareCatalogue[kind][index];
}

int ceilLog2(int x) {
    // Starting at 1 means an x of 2 or less gives 1, and the cap at 31 keeps the shift in range; x
    // = 6 gives 3, since 8 is the first power reaching 6.
    int n = 1;
    while (n < 31 && (1 << n) < x) ++n;
    return n;
}

namespace {
// Factor of the model in a slot; an empty slot (or an index a hand-edited profile put out of
// range) contributes nothing.
int slotFactor(HardwareKind kind, int index) {
    const HardwareModel* m = hardwareModel(kind, index);
    return m ? m->factor : 0;
}
}  // namespace

qoPlayerInfo::qoPlayerInfo() {
    resetProgress();
}

int qoPlayerInfo::cpuFactor() const {
    int f = slotFactor(HW_CPU, cpu1) + slotFactor(HW_CPU, cpu2);
    if (f <= 0) f = 1;
    // With cpu1 at model 0 and cpu2 empty the sum is 1, or 2 with the adapter installed.
    return nnadapter == 0 ? f * 2 : f;
}

int qoPlayerInfo::modemFactor() const {
    int f = slotFactor(HW_MODEM, modem);
    if (f <= 0) f = 1;
    return nnadapter == 0 ? f * 2 : f;
}

int qoPlayerInfo::firewallFactor() const {
    int f = slotFactor(HW_FIREWALL, firewall);
    if (f <= 0) f = 1;
    return nnadapter == 0 ? f * 2 : f;
}

int qoPlayerInfo::memorySize() const {
    return slotFactor(HW_MEMORY, mem1) + slotFactor(HW_MEMORY, mem2);
}

int qoPlayerInfo::usedStorage() const {
    int sum = 0;
    // The count is held in 0..PLAYER_MAX_LOCAL_FILES so the loop stays inside mLocalFiles; each
    // sizeMb may read a content file the first time.
    int n = mLocalFileCount < 0                        ? 0
            : mLocalFileCount > PLAYER_MAX_LOCAL_FILES ? PLAYER_MAX_LOCAL_FILES
                                                       : mLocalFileCount;
    for (int i = 0; i < n; ++i) sum += mLocalFiles[i].sizeMb();
    return sum;
}

int qoPlayerInfo::findLocalFile(const char* name) const {
    if (!name) return -1;
    int n = mLocalFileCount > PLAYER_MAX_LOCAL_FILES ? PLAYER_MAX_LOCAL_FILES : mLocalFileCount;
    // Searching from the end makes the last of several same-named files win; a negative count
    // leaves the loop empty.
    for (int i = n - 1; i >= 0; --i)
        if (std::strcmp(mLocalFiles[i].mName.c_str(), name) == 0) return i;
    return -1;
}

int qoPlayerInfo::difficultyLevel() const {
    // Factors 4 and 2 give 8, ceilLog2 gives 3, and the halving below turns it into 1; the
    // starting hardware gives 1 x 1, so 1.
    int d = ceilLog2(cpuFactor() * firewallFactor());
    if (d > 2) d = d / 2;
    if (d > 5) d = 5;
    return d;
}

void qoPlayerInfo::setIdentity(const char* userName, const char* hostName) {
    copyText(mUserName, sizeof mUserName, userName);
    copyText(mHostName, sizeof mHostName, hostName);
}

const char* qoPlayerInfo::promptText() {
    std::snprintf(mPrompt, sizeof mPrompt, "/color %d %d %d %s@%s:> ", colorPrompt.r, colorPrompt.g,
                  colorPrompt.b, mUserName, mHostName);
    return mPrompt;
}

void qoPlayerInfo::resetProgress() {
    mLocalFileCount = 0;
    cpu1 = 0;
    cpu2 = -1;
    mem1 = 0;
    mem2 = -1;
    modem = 0;
    firewall = 0;
    nnadapter = -1;
    mScore = mGlobalTrace = mMoney = mHackCount = mTraceCount = mLevelCount = mMinuteCount =
        mLostCount = 0;
}

void qoPlayerInfo::resetAll() {
    // Unlike resetProgress, which only zeroes the count, this clears every file slot.
    for (HostFile& f : mLocalFiles) f = HostFile();
    Nickname[0] = '\0';
    mPrompt[0] = '\0';
    setIdentity("root", "localhost");
    resetProgress();
}
