// What the command side of the game holds for one level only: the names TAB completes, the
// request to move on, the running operation, the trace timer with its text, the bounced link and
// the moment the countdown began. One record, so a level start clears it with one assignment and
// a field added here cannot be forgotten by the reset. The world's own share of the level (hosts,
// messages, connection, clock) is gLevel's record (world/level.h).
#pragma once

#include "commands/operation_state.h"
#include "commands/trace_state.h"
#include "console/completion.h"

struct CompletionDictionary : CompletionSource {
    static constexpr int SLOTS = 100;
    static constexpr int NAME_CHARS = 1024;
    // Adds at the end; when all slots are taken, logs "dictionary full" and drops the name.
    void add(const char* name);
    void clear() { count = 0; }
    // The n-th name (from 0) that begins with prefix, in the order added; the last match when
    // fewer than n + 1 match; nullptr when none matches or the prefix is empty.
    const char* lookup(const char* prefix, int n) const override;

    char names[SLOTS][NAME_CHARS];
    int count = 0;
};

struct LevelState {
    CompletionDictionary hostNames;  // the level's hosts the player knows
    CompletionDictionary fileNames;  // files seen on the level's hosts
    int nextLevelRequested = 0;
    OperationState op;
    TraceTimer traceTimer;
    char traceText[TRACE_TEXT_SIZE] = "-";
    BouncedLink bouncedLink;
    int levelDoneTime = 0;  // gameClockSeconds() when the level-completed countdown began
};

extern LevelState gLevelState;
