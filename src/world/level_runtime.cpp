// The level while it runs: its clock, the incoming messages and the objectives.
#include <climits>
#include <cstdint>
#include <cstdio>
#include <string>

#include "audio/sound.h"
#include "config/language.h"
#include "config/log.h"
#include "config/textfile.h"
#include "world/level.h"

namespace {

// Played once for each message that arrives.
constexpr const char* SOUND_INCOMING = "zem-soundfx/voice-incoming-transmission.wav";

// What a trigger or a test looks at. `host` is null when the named host does not exist.
struct WorldView {
    const qoGameLevel& level;
    const qoPlayerInfo& player;
    const qoHost* host;
};

// Message triggers, one row per kind. Rows that name a host are false without it.
struct MessageTrigger {
    int kind;
    bool namesHost;
    // holds is called with a non-null host whenever namesHost is set; UpdateMessages skips the
    // message otherwise.
    bool (*holds)(const WorldView& w, const LevelMessage& m);
};

// Rows are found by their kind field through rowOfKind, not by position. Kind 1 is due strictly
// after minutes * 60 + seconds: minutes 1, seconds 30 arrives once levelSeconds reaches 91. Kind 4
// reads the minutes field as the money the player must hold; kinds 2, 3, 6 and 7 read the host
// already found.
const MessageTrigger kMessageTriggers[] = {
    {1, false,
     [](const WorldView& w, const LevelMessage& m) {
         // Wide arithmetic: an author's huge minute count must not wrap into "due at once".
         return static_cast<int64_t>(w.level.levelSeconds()) >
                static_cast<int64_t>(m.minutes) * 60 + m.seconds;
     }},
    {2, true, [](const WorldView& w, const LevelMessage&) { return w.host->isHacked() != 0; }},
    {3, true, [](const WorldView& w, const LevelMessage&) { return w.host->mKnown == 1; }},
    {4, false,
     [](const WorldView& w, const LevelMessage& m) { return w.player.mMoney >= m.minutes; }},
    {5, false,
     [](const WorldView& w, const LevelMessage& m) {
         // Kind 5 arrives once the player's own machine holds a file of that name.
         return w.player.findLocalFile(m.fileName) >= 0;
     }},
    {6, true,
     [](const WorldView& w, const LevelMessage& m) { return w.host->findFile(m.fileName) >= 0; }},
    {7, true,
     [](const WorldView& w, const LevelMessage& m) { return w.host->findFile(m.fileName) < 0; }},
};

// Objective tests, one row per kind. `canUndo`: a failing test takes the mark back.
struct ObjectiveTest {
    int kind;
    bool namesHost;
    bool canUndo;
    bool (*done)(const WorldView& w, const LevelObjective& o);
};

// Kinds 2 and 6 read their limit from param with parseNumber and are the only ones a failing test
// undoes, so money spent or a trace that rises takes the mark away until the level is settled;
// every other kind stays done once reached.
const ObjectiveTest kObjectiveTests[] = {
    {1, false, false,
     [](const WorldView& w, const LevelObjective& o) {
         return w.player.findLocalFile(o.param) >= 0;
     }},
    {2, false, true,
     [](const WorldView& w, const LevelObjective& o) {
         return w.player.mMoney >= parseNumber(o.param);
     }},
    {3, true, false,
     [](const WorldView& w, const LevelObjective&) { return w.host->isHacked() != 0; }},
    {4, true, false,
     [](const WorldView& w, const LevelObjective& o) { return w.host->findFile(o.param) >= 0; }},
    {5, true, false, [](const WorldView& w, const LevelObjective&) { return w.host->mKnown == 1; }},
    {6, false, true,
     [](const WorldView& w, const LevelObjective& o) {
         // Strictly below: a param of 50 is met while mGlobalTrace is 49 or less.
         return w.player.mGlobalTrace < parseNumber(o.param);
     }},
    {7, true, false,
     [](const WorldView& w, const LevelObjective& o) { return w.host->findFile(o.param) < 0; }},
};

// The parameter type fixes the table at seven rows; a kind no row holds gives null, which both
// callers treat as never.
template <class Row>
const Row* rowOfKind(const Row (&table)[7], int kind) {
    for (const Row& r : table)
        if (r.kind == kind) return &r;
    return nullptr;
}

// Null when the name is not in the hostlist, which the callers treat as not met.
const qoHost* hostNamed(const qoGameLevel& level, const char* name) {
    const int i = level.findHost(name);
    return i >= 0 ? &level.mHosts[static_cast<size_t>(i)] : nullptr;
}

}  // namespace

void qoGameLevel::addLevelTime(int ms) {
    // Zero or negative steps are ignored, so the clock never runs backwards. Example: at INT_MAX -
    // 5 ms, adding 10 gives INT_MAX.
    if (ms <= 0) return;
    // A level left running for weeks holds its clock rather than wrap to a negative time.
    mLevelTimeMs = ms > INT_MAX - mLevelTimeMs ? INT_MAX : mLevelTimeMs + ms;
}

int qoGameLevel::levelSeconds() const {
    return mLevelTimeMs / 1000;
}

std::string qoGameLevel::formatLevelTime() const {
    const int t = mLevelTimeMs;
    // Example: 3,725,000 ms gives s 3725, h 1, m 2, c 5, shown as "1:02:05.0"; 75,000 ms gives
    // "01:15.0".
    const int s = t / 1000, h = s / 3600, m = (s - h * 3600) / 60, c = s % 60, f = (t % 100) / 20;
    char out[48];
    int n = 0;
    if (h > 0) n += std::snprintf(out + n, sizeof out - n, "%d:", h);
    if (h > 0 && m > 9)
        n += std::snprintf(out + n, sizeof out - n, "%d:", m);
    else if (m > 0)
        n += std::snprintf(out + n, sizeof out - n, "%02d:", m);
    std::snprintf(out + n, sizeof out - n, "%02d.%d", c, f);
    return out;
}

// Unsent messages are tested in list order on each call; each that holds is sent once, copied into
// the inbox and selected, so when several arrive together the last of them stays selected and the
// sound plays for each. Unknown kinds are skipped silently, having been reported at load.
int qoGameLevel::UpdateMessages() {
    const qoPlayerInfo& p = player();
    int arrived = 0;
    for (size_t i = 0; i < mMessages.size(); ++i) {
        LevelMessage& m = mMessages[i];
        if (m.sent != 0) continue;
        const MessageTrigger* trigger = rowOfKind(kMessageTriggers, m.kind);
        if (!trigger) continue;  // unknown kinds never arrive
        const qoHost* host = trigger->namesHost ? hostNamed(*this, m.hostName) : nullptr;
        if (trigger->namesHost && !host) {
            // Logged on the first try only; the message stays unsent.
            if (!m.missingHostLogged)
                gLog.print("\nqoGameLevel::UpdateMessages() - ERROR (no such host : %s)",
                           m.hostName);
            m.missingHostLogged = true;
            continue;
        }
        if (!trigger->holds(WorldView{*this, p, host}, m)) continue;

        gLog.print("\nqoGameLevel::UpdateMessages() - Sending message [%d]", static_cast<int>(i));
        m.sent = 1;
        // The inbox gets a copy taken after sent was set.
        mInbox.push_back(m);
        mInboxSelected = inboxCount() - 1;
        playSound(SOUND_INCOMING);
        ++arrived;
    }
    return arrived;
}

void qoGameLevel::DisplayMessage(zemGameWindow& window, int index) {
    // Read once, shown once: reading a 2 MB mail sixty times a second stalled play.
    ShownMessage& shown = mShownMessage;
    // Nothing is redrawn when this entry was last drawn into this same window and nothing has
    // written into it since.
    const bool sameEntry = index == shown.index;
    if (sameEntry && &window == shown.window && window.changes() == shown.windowChanges) return;
    // Another entry resets the cache and reads its file; an index outside the inbox leaves
    // readable false, so the window is only cleared.
    if (!sameEntry) {
        shown = ShownMessage();
        shown.index = index;
        if (index >= 0 && index < inboxCount()) {
            LevelMessage& m = mInbox[static_cast<size_t>(index)];
            shown.readable = readShownText(m.path, "qoGameLevel::DisplayMessage()", shown.text);
            if (!shown.readable && !m.openFailureLogged)
                gLog.print("\nqoGameLevel::DisplayMessage - failed to open : %s", m.path);
            // The failure is logged the first time only, and the flag stays set even if a later
            // read succeeds.
            m.openFailureLogged = !shown.readable || m.openFailureLogged;
        }
    }
    window.clear();
    if (shown.readable) {
        size_t at = 0;
        std::string line;
        // The first line is the sender, the second the subject; printLines shows the rest from
        // where nextTextLine stopped.
        nextTextLine(shown.text, at, line);
        window.print("%s ", ng::tr("DARI:"));
        window.printLine(line);
        window.print("\n");
        nextTextLine(shown.text, at, line);
        window.print("SUBJECT:\n");
        window.printLine(line);
        window.print("\n\n");
        window.printLines(shown.text, at);
    }
    // Remembering the window and its change count lets the next frame's call return early.
    shown.window = &window;
    shown.windowChanges = window.changes();
}

void qoGameLevel::selectNextMessage() {
    if (mInbox.empty()) return;
    // Example: with three entries, 2 goes to 0; from -1, nothing selected, the next is 0.
    mInboxSelected = mInboxSelected + 1 >= inboxCount() ? 0 : mInboxSelected + 1;
}

void qoGameLevel::selectPreviousMessage() {
    if (mInbox.empty()) return;
    // From 0, or from -1, the previous is the last entry.
    mInboxSelected = mInboxSelected - 1 < 0 ? inboxCount() - 1 : mInboxSelected - 1;
}

int qoGameLevel::evaluateObjectives(zemGameWindow& window, bool settled) {
    window.clear();
    const qoPlayerInfo& p = player();
    // Starts at 1, so a level without objectives counts as complete; any objective not done makes
    // it 0.
    int result = 1;
    for (size_t i = 0; i < mObjectives.size(); ++i) {
        LevelObjective& o = mObjectives[i];
        // An objective of unknown kind is never tested, stays not done and keeps the level from
        // completing.
        if (const ObjectiveTest* test = rowOfKind(kObjectiveTests, o.kind)) {
            const qoHost* host = test->namesHost ? hostNamed(*this, o.hostName) : nullptr;
            // A test that names a host fails when the host is missing, and its function is not
            // called then.
            const bool done =
                (!test->namesHost || host) && test->done(WorldView{*this, p, host}, o);
            if (done) {
                o.done = 1;
                // Only an objective not yet announced waits for its tip: one announced before
                // must not hide an earlier one that is reached later. One met before the player
                // did anything (a trace still below its limit) is no news: it gets no tip.
                if (i < static_cast<size_t>(LEVEL_MAX_OBJECTIVES) && !mObjectivesEvaluated)
                    mObjectiveAnnounced[i] = 1;
                // While an objective stays reached and unannounced it becomes pending again on
                // every call, and the last such in list order wins.
                if (i < static_cast<size_t>(LEVEL_MAX_OBJECTIVES) && !mObjectiveAnnounced[i])
                    mPendingObjective = static_cast<int>(i);
            } else if (test->canUndo && !settled) {
                o.done = 0;
            }
        }
        window.print("%s", o.done == 1 ? "\n[X] - " : "\n[ ] - ");
        window.print("%s", o.title);
        window.print("\n%s\n", o.description);
        if (o.done == 0) result = 0;
    }
    // From here on, objectives reached count as news and get a tip.
    mObjectivesEvaluated = true;
    return result;
}

int qoGameLevel::takeNewlyDoneObjective() {
    // An out-of-range pending index is dropped.
    if (mPendingObjective < 0 || mPendingObjective >= LEVEL_MAX_OBJECTIVES) {
        mPendingObjective = -1;
        return -1;
    }
    const int i = mPendingObjective;
    mPendingObjective = -1;
    // Each objective is handed out at most once: its announced flag is set as it is returned.
    if (mObjectiveAnnounced[i] == 1) return -1;
    mObjectiveAnnounced[i] = 1;
    return i;
}
