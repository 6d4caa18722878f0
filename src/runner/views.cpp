/*
 * Turns the running game into text the runner can read and compare: windows as their visible rows,
 * the headless renderer's screen and image dumps, sounds played since the last consuming read,
 * message boxes, the log file and a flat key and value list of game state. GameViews::read chooses
 * by name, window names first, then the fixed names. gameState reads globals in a fixed order and
 * lets each installed screen append its own entries; stateLines and endOfSessionLines format that
 * list, the latter as the block the session recorder writes when a session closes.
 */
#include "runner/views.h"

#include <fstream>
#include <iterator>
#include <sstream>

#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/trace.h"
#include "commands/world_access.h"
#include "config/colorcode.h"
#include "config/log.h"
#include "config/options.h"
#include "config/story.h"
#include "console/window.h"
#include "platform/headless/audio.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "shell/input.h"
#include "state/engine_state.h"
#include "world/level.h"

namespace {

// Installed screens are searched in order and the first that has a window of that name wins.
const zemGameWindow* windowByName(const std::string& name) {
    for (const Screen* screen : installedScreens())
        if (const zemGameWindow* w = screen->window(name)) return w;
    // The console and the tip box outlive the playing screen: commands print into them.
    if (name == "console") return &gConsoleWindow;
    if (name == "tip") return &gTipWindow;
    return nullptr;  // a window no screen shows reads as empty
}

// A name in this list always counts as readable, even when no screen shows that window; unknown
// names make read return false.
bool isWindowName(const std::string& name) {
    static const char* names[] = {"console",  "messages", "panel", "objectives", "quickhelp",
                                  "overview", "tip",      "intro", "results"};
    for (const char* n : names)
        if (name == n) return true;
    return false;
}

// A trailing newline adds no empty row: "a\nb\n" gives two rows, an empty text none.
std::vector<std::string> splitLines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) out.push_back(line);
    return out;
}

// Pending log text is flushed first so the file holds everything logged so far; a missing file
// gives no rows.
std::vector<std::string> logLines() {
    std::vector<std::string> out;
    logFlush();
    std::ifstream f("application.log", std::ios::binary);
    std::string line;
    while (std::getline(f, line)) out.push_back(line);
    return out;
}

}  // namespace

// Empty rows and rows whose colour code leaves no visible text are dropped, so rows keep their
// order but not their positions.
std::vector<std::string> windowRows(const zemGameWindow& w) {
    std::vector<std::string> rows;
    for (int r = 0; r < zemGameWindow::ROWS; ++r) {
        const char* t = w.row(r);
        if (!t || !t[0]) continue;
        ColorCode code;
        if (parseColorCode(t, code)) t = code.visible;
        if (t && t[0]) rows.push_back(t);
    }
    return rows;
}

// Keys come in a fixed order with the screens' entries last, so a screen can report a key already
// listed, such as overlay.
StateList gameState() {
    StateList s;
    auto add = [&](const char* k, const std::string& v) { s.push_back({k, v}); };
    auto num = [&](const char* k, int v) { add(k, std::to_string(v)); };
    // A list with no names reads as "-", never as an empty value.
    auto list = [](const std::vector<std::string>& names) {
        std::string out;
        for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
        return out.empty() ? std::string("-") : out;
    };
    const qoPlayerInfo& p = gPlayer;
    add("mode", gameModeName(gameMode));
    // Placeholder that the playing screen's own later entry replaces for expect-state, which takes
    // the last match.
    add("overlay", "");  // the playing screen names its overlay
    num("level", gModLevelCurent);
    add("levelname", currentLevelName());
    add("nickname", p.Nickname);
    num("money", p.mMoney);
    num("score", p.mScore);
    num("trace", p.mGlobalTrace);
    num("hacks", p.mHackCount);
    num("traces", p.mTraceCount);
    num("lost", p.mLostCount);
    num("minutes", p.mMinuteCount);
    num("levelms", gLevel.mLevelTimeMs);
    const qoHost* connected = levelHost(connectedHostIndex());
    add("connected", connected ? connected->mName.c_str() : "-");
    num("port", gLevel.mConnectedPort);
    num("busy", gLevelState.op.busyMarker);
    // Indexed by the operation kind; anything outside it is no operation.
    static const char* const kOpNames[] = {"none",    "download", "crack",
                                           "decrypt", "transfer", "upload"};
    const int kind = gLevelState.op.kind;
    // Kind 3 reads "decrypt", while 0, negative kinds and kinds of 6 or more read "none".
    add("op", kind > 0 && kind < int(std::size(kOpNames)) ? kOpNames[kind] : "none");
    num("tracetimer", traceTimer().state);
    add("tracetext", traceText());
    std::vector<std::string> names;
    for (int h : bouncedLink().hosts())
        if (const qoHost* host = levelHost(h)) names.push_back(host->mName);
    add("bounce", list(names));
    names.clear();
    // Bounded by the array size as well as the stored count.
    for (int i = 0; i < p.mLocalFileCount && i < PLAYER_MAX_LOCAL_FILES; ++i)
        names.push_back(p.mLocalFiles[i].mName);
    add("localfiles", list(names));
    names.clear();
    for (const qoHost& h : gLevel.mHosts)
        if (h.mKnown) names.push_back(h.mName);
    add("known", list(names));
    num("inbox", gLevel.inboxCount());
    num("selected", gLevel.mInboxSelected);
    std::string objectives;
    // One character per objective, X done and - open: "X-" means the first is done and the second
    // is not; no objectives gives an empty value.
    for (const LevelObjective& o : gLevel.mObjectives) objectives += o.done ? 'X' : '-';
    add("objectives", objectives);
    num("cpu1", p.cpu1);
    num("cpu2", p.cpu2);
    num("mem1", p.mem1);
    num("mem2", p.mem2);
    num("modem", p.modem);
    num("firewall", p.firewall);
    num("nnadapter", p.nnadapter);
    add("story", gModPath);
    add("skin", gOptions.skin);
    num("volume", musicVolume);
    num("fxvolume", effectsVolume);
    num("dynamic_difficulty", gOptions.dynamic_difficulty);
    num("autosubmit", gOptions.autosubmit);
    // The runner's own extras.
    num("quit", quitRequested);
    num("deactivated", appDeactivated);
    num("frames", frameCount);
    add("clockms", std::to_string(ng::platform().clock->nowMs()));
    add("mouse", std::to_string(mouseX()) + "," + std::to_string(mouseY()));
    num("pendingkeys", gInput.keyCount);
    num("azerty", gInput.azertyKeyboard);
    // Four numbers: the layout position followed by the menu position.
    add("screen", std::to_string(layoutX) + "," + std::to_string(layoutY) + "," +
                      std::to_string(menuX) + "," + std::to_string(menuY));
    num("levellayoutx", gLevel.mLayoutX);
    for (const Screen* screen : installedScreens()) screen->reportState(s);
    return s;
}

std::vector<std::string> stateLines() {
    std::vector<std::string> out;
    for (auto& kv : gameState()) out.push_back(kv.first + "=" + kv.second);
    return out;
}

std::vector<std::string> endOfSessionLines() {
    // Two blocks, the state and the console rows, each framed by "---" lines so a replay's dump
    // can be compared line by line.
    std::vector<std::string> out{"--- state"};
    for (const std::string& l : stateLines()) out.push_back(l);
    out.push_back("--- end");
    out.push_back("--- console");
    for (const std::string& l : windowRows(gConsoleWindow)) out.push_back(l);
    out.push_back("--- end");
    return out;
}

bool isReadable(const std::string& what) {
    static const char* names[] = {"screen", "images", "sounds", "boxes", "log", "state"};
    if (isWindowName(what)) return true;
    for (const char* n : names)
        if (what == n) return true;
    return false;
}

std::vector<std::string> GameViews::boxLines() const {
    std::vector<std::string> out;
    for (const auto& b : hp_.dialogs.boxes) out.push_back(b.title + " | " + b.text);
    return out;
}

bool GameViews::read(const std::string& what, std::vector<std::string>& lines, bool consumeSounds) {
    if (isWindowName(what)) {
        const zemGameWindow* w = windowByName(what);
        // A window no screen shows still reads successfully, as no rows.
        lines = w ? windowRows(*w) : std::vector<std::string>{};
    } else if (what == "screen") {
        lines = splitLines(hp_.gfx->dumpScreen());
    } else if (what == "images") {
        lines = splitLines(hp_.gfx->dumpImages());
    } else if (what == "sounds") {
        const auto& played = hp_.audio->played;
        // Only sounds after the cursor are listed: with 5 played and 3 already shown, the last 2
        // appear, and a consuming read moves the cursor to 5.
        lines.assign(played.begin() + long(soundsShown_), played.end());
        if (consumeSounds) soundsShown_ = played.size();
    } else if (what == "boxes") {
        lines = boxLines();
    } else if (what == "log") {
        lines = logLines();
    } else if (what == "state") {
        lines = stateLines();
    } else {
        // An unknown name leaves lines as they were.
        return false;
    }
    return true;
}
