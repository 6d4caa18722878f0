// What every command group reaches for: the running operation, hosts by index, the connection.
#pragma once

#include "commands/engine.h"
#include "world/level.h"

inline OperationState& ops() {
    return gLevelState.op;
}

// The host at index, or nullptr when the index points nowhere (a stale link, block or
// connection after a level change).
inline qoHost* levelHost(int index) {
    if (index < 0 || index >= static_cast<int>(gLevel.mHosts.size())) return nullptr;
    return &gLevel.mHosts[static_cast<size_t>(index)];
}

// For indices that a lookup has just returned, so they are known to be valid.
inline qoHost& hostAt(int index) {
    return gLevel.mHosts[static_cast<size_t>(index)];
}

// The connected host's index, or -1 when the connection is gone or points nowhere.
inline int connectedHostIndex() {
    if (!gLevel.mConnected) return -1;
    return levelHost(gLevel.mConnectedHost) ? gLevel.mConnectedHost : -1;
}

// A host the player attacks or reaches becomes known, and with it a name that TAB completes.
inline void markKnown(int host) {
    qoHost& h = hostAt(host);
    if (h.mKnown == 0) gLevelState.hostNames.add(h.mName.c_str());
    h.mKnown = 1;
}
