/*
 * Runs the game headlessly from a text script. `load` turns each non-blank line not starting with
 * '#' into a ScriptCommand, with every key, character and number resolved up front. `start`
 * installs the headless platform and starts the game, `play` runs the commands in order, and
 * `finish` shuts everything down. RunnerGame wraps the headless platform's virtual clock: it
 * queues key, text and mouse events and runs frames, and it reads windows, the screen, images,
 * sounds, boxes, the log and the state for `expect` and `dump`. Every entry point points gOut at
 * the runner's stream before it writes.
 */
#include "shell/script_runner.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/trace.h"
#include "commands/world_access.h"
#include "config/colorcode.h"
#include "config/engine_state.h"
#include "config/log.h"
#include "config/options.h"
#include "config/random.h"
#include "config/story.h"
#include "console/window.h"
#include "platform/headless/audio.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "shell/engine.h"
#include "shell/input.h"
#include "shell/screen.h"
#include "world/level.h"

namespace {

// Where say writes; the runner's entry points repoint it at their own stream.
std::ostream* gOut = &std::cout;

void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats into a 4096-byte buffer, so longer text is cut off by vsnprintf; nothing is written when
// the result is empty or formatting fails.
void say(const char* fmt, ...) {
    char text[4096];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (n > 0) *gOut << text;
}

}  // namespace

namespace {

// ------------------------------------------------------------------ key names
struct KeyName {
    const char* name;
    int vk;
};

// Built once on first use. It holds the named keys, then a–z as 'A'+i, the digits, kp0–kp9 as
// NUMPAD0+i and f1–f12. Both lookups scan it in order, so for a code listed twice the first name
// is the one reported.
const std::vector<KeyName>& keyNames() {
    static std::vector<KeyName> names = [] {
        std::vector<KeyName> n = {
            {"space", vkey::SPACE},      {"minus", vkey::OEM_MINUS}, {"period", vkey::OEM_PERIOD},
            {"comma", vkey::OEM_COMMA},  {"slash", vkey::OEM_2},     {"semicolon", vkey::OEM_1},
            {"equals", vkey::OEM_PLUS},  {"lbracket", vkey::OEM_4},  {"rbracket", vkey::OEM_6},
            {"backslash", vkey::OEM_5},  {"quote", vkey::OEM_7},     {"backquote", vkey::OEM_3},
            {"enter", vkey::RETURN},     {"escape", vkey::ESCAPE},   {"tab", vkey::TAB},
            {"backspace", vkey::BACK},   {"delete", vkey::DELETE},   {"insert", vkey::INSERT},
            {"home", vkey::HOME},        {"end", vkey::END},         {"pageup", vkey::PRIOR},
            {"pagedown", vkey::NEXT},    {"up", vkey::UP},           {"down", vkey::DOWN},
            {"left", vkey::LEFT},        {"right", vkey::RIGHT},     {"pause", vkey::PAUSE},
            {"capslock", vkey::CAPITAL}, {"shift", vkey::SHIFT},     {"control", vkey::CONTROL},
            {"kpminus", vkey::SUBTRACT}, {"kpplus", vkey::ADD},
        };
        static const char* letters[26] = {"a", "b", "c", "d", "e", "f", "g", "h", "i",
                                          "j", "k", "l", "m", "n", "o", "p", "q", "r",
                                          "s", "t", "u", "v", "w", "x", "y", "z"};
        static const char* digits[10] = {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9"};
        static const char* pad[10] = {"kp0", "kp1", "kp2", "kp3", "kp4",
                                      "kp5", "kp6", "kp7", "kp8", "kp9"};
        static const char* fkeys[12] = {"f1", "f2", "f3", "f4",  "f5",  "f6",
                                        "f7", "f8", "f9", "f10", "f11", "f12"};
        for (int i = 0; i < 26; ++i) n.push_back({letters[i], 'A' + i});
        for (int i = 0; i < 10; ++i) n.push_back({digits[i], '0' + i});
        for (int i = 0; i < 10; ++i) n.push_back({pad[i], vkey::NUMPAD0 + i});
        for (int i = 0; i < 12; ++i) n.push_back({fkeys[i], vkey::F1 + i});
        return n;
    }();
    return names;
}

// An exact table name wins. Otherwise "vk" plus one to three digits is read as a code from 1 to
// 255: "vk65" gives 65, while "vk0", "vk256" and a bare "vk" give -1.
int keyByName(const std::string& name) {
    for (const KeyName& k : keyNames())
        if (name == k.name) return k.vk;
    // A key without a name of its own, by its virtual-key code (recorded sessions write these).
    if (name.size() > 2 && name.compare(0, 2, "vk") == 0 &&
        name.find_first_not_of("0123456789", 2) == std::string::npos && name.size() <= 5) {
        int vk = std::atoi(name.c_str() + 2);
        if (vk > 0 && vk < 256) return vk;
    }
    return -1;
}

// The key that types character c: {vk, needs Shift}. vk -1 when no key gives it.
std::pair<int, bool> keyForChar(char c) {
    // Lower and upper case map to the same letter key without Shift.
    if (c >= 'a' && c <= 'z') return {'A' + (c - 'a'), false};
    if (c >= 'A' && c <= 'Z') return {c, false};  // the game only knows lower case
    if (c >= '0' && c <= '9') return {c, false};
    switch (c) {
        case ' ':
            return {vkey::SPACE, false};
        case '\n':
            return {vkey::RETURN, false};
        case '-':
            return {vkey::OEM_MINUS, false};
        case '_':
            // The only character typed with Shift; other shifted symbols fall through to -1, and
            // parseLine rejects them.
            return {vkey::OEM_MINUS, true};
        case '.':
            return {vkey::OEM_PERIOD, false};
        case ',':
            return {vkey::OEM_COMMA, false};
        case '/':
            return {vkey::OEM_2, false};
        case ';':
            return {vkey::OEM_1, false};
        case '=':
            return {vkey::OEM_PLUS, false};
        case '[':
            return {vkey::OEM_4, false};
        case ']':
            return {vkey::OEM_6, false};
        case '\\':
            return {vkey::OEM_5, false};
        case '\'':
            return {vkey::OEM_7, false};
        case '`':
            return {vkey::OEM_3, false};
    }
    return {-1, false};
}

// "\n" in a script's TEXT stands for a line break.
std::string unescape(const std::string& s) {
    // Only a backslash followed by 'n' is replaced. Any other backslash, including a trailing lone
    // one, is kept, so "a\nb" becomes three characters.
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

// Accepts plain decimal digits only, with no sign and at most nine of them, so atoi cannot
// overflow an int. v is set even when it falls below min: "0" with min 1 returns false.
bool parseInt(const std::string& s, int& v, int min = 0) {
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    v = std::atoi(s.c_str());
    return v >= min;
}

// Splits at spaces only, so runs of spaces give no empty words and tabs stay inside words.
std::vector<std::string> splitBlank(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == ' ') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

}  // namespace

// ------------------------------------------------------------------ the game under the script
struct RunnerGame {
    // The headless platform whose clock, input queue, graphics, audio and dialogs the runner
    // drives and reads.
    ng::headless::HeadlessPlatform hp;
    // Virtual length of one plain frame in ms; start copies it from the runner.
    int frameMs = 16;
    // Clock reading at the end of the last frame. It starts at 0, so the first measured length is
    // whatever the clock reads then.
    int64_t previous = 0;
    // Length of the last frame, handed to the next runFrame.
    int elapsed = 0;
    // How many played sounds a consuming read has already reported.
    size_t soundsShown = 0;

    // One pass of the main loop on the virtual clock.
    void frame() {
        // runFrame receives the previous frame's length, never less than 1 ms, so the very first
        // frame gets 1. The clock is moved on by frameMs only after the frame has run.
        if (quitRequested) return;
        pumpInputEvents(hp.input);
        runFrame(elapsed > 0 ? elapsed : 1);
        hp.clock.advance(frameMs);
        elapsed = int(hp.clock.now - previous);
        previous = hp.clock.now;
    }
    // One pass that ends ms after the previous one ended, as a recorded frame did. A blocking wait
    // inside the frame already moved the clock on; the frame then ends where the clock stands.
    void frameLasting(int ms) {
        if (quitRequested) return;
        pumpInputEvents(hp.input);
        runFrame(elapsed > 0 ? elapsed : 1);
        // The clock only moves forward. With previous 1000 and ms 100, a frame that waited until
        // 1050 ends at 1100; one that waited until 1200 stays at 1200, and elapsed becomes 200.
        if (hp.clock.now < previous + ms) hp.clock.now = previous + ms;
        elapsed = int(hp.clock.now - previous);
        previous = hp.clock.now;
    }
    // Only key downs, quits and left or right button events count. Moves, key ups and focus loss
    // never add frames.
    bool pressesPending() const {
        for (const ng::Event& e : hp.input.queue) {
            if (e.type == ng::EventType::KeyDown || e.type == ng::EventType::Quit) return true;
            if ((e.type == ng::EventType::MouseDown || e.type == ng::EventType::MouseUp) &&
                (e.button == ng::MOUSE_LEFT || e.button == ng::MOUSE_RIGHT))
                return true;
        }
        return false;
    }
    // One frame, and more while presses still wait: every press gets a frame of its own.
    void framesForInput() {
        frame();
        while (!quitRequested && pressesPending()) frame();
    }
    // Only queues the event; the next frame's pumpInputEvents delivers it.
    void push(ng::EventType t, int vk = 0, int x = 0, int y = 0, int button = 0) {
        ng::Event e;
        e.type = t;
        e.vk = vk;
        e.x = x;
        e.y = y;
        e.button = button;
        hp.input.push(e);
    }
    // Down and up go in together, and frames then run until the press is taken.
    void pressKey(int vk) {
        push(ng::EventType::KeyDown, vk);
        push(ng::EventType::KeyUp, vk);
        framesForInput();
    }
    void typeChar(std::pair<int, bool> k) {
        // Shift is queued down before the key and up after it, so the game sees Shift held during
        // the key down.
        if (k.second) push(ng::EventType::KeyDown, vkey::SHIFT);
        push(ng::EventType::KeyDown, k.first);
        push(ng::EventType::KeyUp, k.first);
        if (k.second) push(ng::EventType::KeyUp, vkey::SHIFT);
        framesForInput();
    }
    // The move and the press are delivered in one frame and the release in the next, so the button
    // is seen held for one frame.
    void click(int x, int y, int button) {
        push(ng::EventType::MouseMove, 0, x, y);
        push(ng::EventType::MouseDown, 0, x, y, button);
        frame();
        push(ng::EventType::MouseUp, 0, x, y, button);
        frame();
    }

    // -------------------------------------------------------------- what a script can read
    static std::vector<std::string> windowRows(const zemGameWindow& w) {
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
    static const zemGameWindow* windowByName(const std::string& name) {
        for (const Screen* screen : installedScreens())
            if (const zemGameWindow* w = screen->window(name)) return w;
        // The console and the tip box outlive the playing screen: commands print into them.
        if (name == "console") return &gConsoleWindow;
        if (name == "tip") return &gTipWindow;
        return nullptr;  // a window no screen shows reads as empty
    }
    // The names a script may read as windows; a listed name that no screen shows reads as no rows.
    static bool isWindowName(const std::string& name) {
        static const char* names[] = {"console",  "messages", "panel", "objectives", "quickhelp",
                                      "overview", "tip",      "intro", "results"};
        for (const char* n : names)
            if (name == n) return true;
        return false;
    }
    static std::vector<std::string> splitLines(const std::string& text) {
        std::vector<std::string> out;
        std::istringstream in(text);
        std::string line;
        while (std::getline(in, line)) out.push_back(line);
        return out;
    }
    std::vector<std::string> screenLines() const { return splitLines(hp.gfx->dumpScreen()); }
    std::vector<std::string> imageLines() const { return splitLines(hp.gfx->dumpImages()); }
    // Returns the sounds played since the last consuming read. Only `dump` consumes, so repeated
    // `expect sounds` keep seeing the same sounds.
    std::vector<std::string> soundLines(bool consume) {
        std::vector<std::string> out(hp.audio->played.begin() + long(soundsShown),
                                     hp.audio->played.end());
        if (consume) soundsShown = hp.audio->played.size();
        return out;
    }
    std::vector<std::string> boxLines() const {
        std::vector<std::string> out;
        // Every dialog box shown so far, as "title | text".
        for (const auto& b : hp.dialogs.boxes) out.push_back(b.title + " | " + b.text);
        return out;
    }
    static std::vector<std::string> logLines() {
        std::vector<std::string> out;
        // The log that start opens in the working directory.
        std::ifstream f("application.log", std::ios::binary);
        std::string line;
        while (std::getline(f, line)) out.push_back(line);
        return out;
    }
    // Keys come in a fixed order. Installed screens add theirs last through reportState, so a
    // screen can replace a listed key in place or append new ones.
    static StateList state() {
        StateList s;
        auto add = [&](const char* k, const std::string& v) { s.push_back({k, v}); };
        auto num = [&](const char* k, int v) { add(k, std::to_string(v)); };
        auto list = [](const std::vector<std::string>& names) {
            std::string out;
            for (const std::string& n : names) out += (out.empty() ? "" : ",") + n;
            // An empty list reads as "-".
            return out.empty() ? std::string("-") : out;
        };
        const qoPlayerInfo& p = gPlayer;
        add("mode", gameModeName(gameMode));
        // An empty placeholder that holds the key's place until the playing screen fills it.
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
        num("busy", gCommandEngine.op.busyMarker);
        // Indexed by the operation kind; anything outside it is no operation.
        static const char* const kOpNames[] = {"none",    "download", "crack",
                                               "decrypt", "transfer", "upload"};
        const int kind = gCommandEngine.op.kind;
        // Kind 0 and any kind beyond the table read as "none".
        add("op", kind > 0 && kind < int(std::size(kOpNames)) ? kOpNames[kind] : "none");
        num("tracetimer", traceTimer().state);
        add("tracetext", traceText());
        std::vector<std::string> names;
        for (int h : bouncedLink().hosts())
            if (const qoHost* host = levelHost(h)) names.push_back(host->mName);
        add("bounce", list(names));
        names.clear();
        // Bounded by PLAYER_MAX_LOCAL_FILES even if the count is larger.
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
        // One character per objective in order, 'X' for done and '-' for open; three objectives
        // with only the first done give "X--".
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
        add("screen", std::to_string(layoutX) + "," + std::to_string(layoutY) + "," +
                          std::to_string(menuX) + "," + std::to_string(menuY));
        num("levellayoutx", gLevel.mLayoutX);
        for (const Screen* screen : installedScreens()) screen->reportState(s);
        return s;
    }
    static std::vector<std::string> stateLines() {
        std::vector<std::string> out;
        for (auto& kv : state()) out.push_back(kv.first + "=" + kv.second);
        return out;
    }
    // The text of WHAT, one row per line; false for an unknown WHAT.
    bool read(const std::string& what, std::vector<std::string>& lines, bool consumeSounds) {
        // Window names are checked first. The result is false only for an unknown WHAT, and
        // consumeSounds matters only for "sounds".
        if (isWindowName(what)) {
            const zemGameWindow* w = windowByName(what);
            lines = w ? windowRows(*w) : std::vector<std::string>{};
        } else if (what == "screen") {
            lines = screenLines();
        } else if (what == "images") {
            lines = imageLines();
        } else if (what == "sounds") {
            lines = soundLines(consumeSounds);
        } else if (what == "boxes") {
            lines = boxLines();
        } else if (what == "log") {
            lines = logLines();
        } else if (what == "state") {
            lines = stateLines();
        } else {
            return false;
        }
        return true;
    }
};

// The state and the console, each framed by "--- name" and "--- end", the same shape as `dump`
// output.
std::vector<std::string> endOfSessionLines() {
    std::vector<std::string> out{"--- state"};
    for (const std::string& l : RunnerGame::stateLines()) out.push_back(l);
    out.push_back("--- end");
    out.push_back("--- console");
    for (const std::string& l : RunnerGame::windowRows(gConsoleWindow)) out.push_back(l);
    out.push_back("--- end");
    return out;
}

namespace {

// What `expect` and `dump` accept. It is checked at load time, so the read in run cannot meet an
// unknown WHAT.
bool isReadable(const std::string& what) {
    static const char* names[] = {"screen", "images", "sounds", "boxes", "log", "state"};
    if (RunnerGame::isWindowName(what)) return true;
    for (const char* n : names)
        if (what == n) return true;
    return false;
}

// Rows joined with '\n' and no trailing break, so an `expect` TEXT containing "\n" can match
// across rows.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
    return s;
}

}  // namespace

// ------------------------------------------------------------------ the script
struct ScriptCommand {
    // Script line number, used in failure messages.
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // split at single blanks
    std::string text;               // the rest of the line after the verb (or after WHAT / KEY)
    // Virtual-key codes resolved at load time.
    std::vector<int> keys;
    std::vector<std::pair<int, bool>> chars;
    // n is a count, a button or a wait length; x and y are a position. For `frames-ms`, x holds
    // the frame length.
    int n = 0, x = 0, y = 0;
    uint32_t seed = 0;
};

namespace {

// Splits "verb rest" at the first blank.
void splitFirst(const std::string& s, std::string& first, std::string& rest) {
    // Splits at the first blank only, so rest keeps any later blanks. With no blank, rest is
    // empty.
    size_t sp = s.find(' ');
    first = s.substr(0, sp);
    rest = sp == std::string::npos ? "" : s.substr(sp + 1);
}

// Checks one line against its verb and resolves everything `run` will need. It stops at the first
// problem, sets error and returns false.
bool parseLine(const std::string& raw, int lineNo, ScriptCommand& c, std::string& error) {
    c.line = lineNo;
    std::string rest;
    splitFirst(raw, c.verb, rest);
    c.args = splitBlank(rest);
    const std::string& v = c.verb;
    auto need = [&](size_t n) {
        if (c.args.size() == n) return true;
        error = "'" + v + "' takes " + std::to_string(n) + " argument(s)";
        return false;
    };
    // A frame count or a wait in ms, zero or more.
    if (v == "frames" || v == "wait") {
        if (!need(1)) return false;
        if (!parseInt(c.args[0], c.n)) return error = "not a count: " + c.args[0], false;
        return true;
    }
    if (v == "key" || v == "keydown" || v == "keyup") {
        // `key` takes one or more names and presses them in order; `keydown` and `keyup` take
        // exactly one.
        if (c.args.empty() || (v != "key" && c.args.size() != 1))
            return error = "'" + v + "' needs key name(s)", false;
        for (const std::string& name : c.args) {
            int vk = keyByName(name);
            if (vk < 0) return error = "unknown key: " + name, false;
            c.keys.push_back(vk);
        }
        return true;
    }
    if (v == "type" || v == "cmd") {
        // The text is the whole unsplit rest, so inner and repeated spaces are typed. An empty
        // `cmd` just presses Enter; "cmd ls -l" types l, s, space, -, l and then Enter.
        c.text = unescape(rest);
        if (c.text.empty() && v == "type") return error = "'type' needs text", false;
        for (char ch : c.text) {
            auto k = keyForChar(ch);
            if (k.first < 0) return error = std::string("no key types '") + ch + "'", false;
            c.chars.push_back(k);
        }
        return true;
    }
    if (v == "move" || v == "click" || v == "rclick") {
        if (!need(2)) return false;
        // Positions are non-negative.
        if (!parseInt(c.args[0], c.x) || !parseInt(c.args[1], c.y))
            return error = "not a position: " + rest, false;
        return true;
    }
    if (v == "focus-lost" || v == "quit" || v == "lose-focus") return need(0);
    if (v == "seed") {
        if (!need(1)) return false;
        // At most ten digits, which fit in unsigned long long, then range-checked against
        // UINT32_MAX.
        if (c.args[0].size() > 10 ||
            c.args[0].find_first_not_of("0123456789") != std::string::npos ||
            std::strtoull(c.args[0].c_str(), nullptr, 10) > UINT32_MAX)
            return error = "not a seed: " + c.args[0], false;
        c.seed = uint32_t(std::strtoull(c.args[0].c_str(), nullptr, 10));
        return true;
    }
    if (v == "frames-ms") {
        if (!need(2)) return false;
        // Frame length at least 1 ms, count zero or more.
        if (!parseInt(c.args[0], c.x, 1) || !parseInt(c.args[1], c.n))
            return error = "not a length and a count: " + rest, false;
        return true;
    }
    if (v == "mousemove" || v == "mousedown" || v == "mouseup") {
        bool button = v != "mousemove";
        if (!need(button ? 3 : 2)) return false;
        size_t at = button ? 1 : 0;
        // The button comes first and must be 1 to 5; the position follows.
        if ((button && (!parseInt(c.args[0], c.n, 1) || c.n > 5)) || !parseInt(c.args[at], c.x) ||
            !parseInt(c.args[at + 1], c.y))
            return error = "not a button and a position: " + rest, false;
        return true;
    }
    if (v == "expect" || v == "expect-not") {
        std::string what;
        // WHAT is the first word and TEXT the rest with its blanks kept; both must be present.
        splitFirst(rest, what, c.text);
        if (what.empty() || c.text.empty()) return error = "'" + v + "' needs WHAT and TEXT", false;
        if (!isReadable(what)) return error = "nothing called " + what + " can be read", false;
        c.args = {what};
        c.text = unescape(c.text);
        return true;
    }
    if (v == "expect-state") {
        std::string key;
        splitFirst(rest, key, c.text);
        // The key is not checked until the command runs, and an empty VALUE is allowed.
        if (key.empty()) return error = "'expect-state' needs KEY and VALUE", false;
        c.args = {key};
        c.text = unescape(c.text);
        return true;
    }
    if (v == "dump") {
        if (!need(1)) return false;
        if (!isReadable(c.args[0]))
            return error = "nothing called " + c.args[0] + " can be read", false;
        return true;
    }
    error = "unknown command: " + v;
    return false;
}

// Each line gets the prefix; empty text still prints the prefix once, so an empty result is
// visible.
void printLines(const char* prefix, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        say("%s%s\n", prefix, line.c_str());
        any = true;
    }
    if (!any) say("%s\n", prefix);
}

// Runs one command; returns an exit code, or -1 to go on.
int run(RunnerGame& r, const ScriptCommand& c) {
    // `keydown`, `keyup`, `mousemove`, `mousedown`, `mouseup` and `lose-focus` only queue events;
    // the next command that runs frames delivers them.
    const std::string& v = c.verb;
    if (v == "frames") {
        for (int i = 0; i < c.n && !quitRequested; ++i) r.frame();
    } else if (v == "wait") {
        // Runs whole frames until the clock reaches the target, so it can overshoot: with 16 ms
        // frames, `wait 40` runs three frames and moves the clock 48 ms.
        int64_t until = r.hp.clock.now + c.n;
        while (!quitRequested && r.hp.clock.now < until) r.frame();
    } else if (v == "key") {
        for (int vk : c.keys) r.pressKey(vk);
    } else if (v == "keydown") {
        r.push(ng::EventType::KeyDown, c.keys[0]);
    } else if (v == "keyup") {
        r.push(ng::EventType::KeyUp, c.keys[0]);
    } else if (v == "type" || v == "cmd") {
        for (auto k : c.chars) r.typeChar(k);
        if (v == "cmd") {
            r.pressKey(vkey::RETURN);
            // One more frame after Enter, for whatever the entered line sets going.
            r.frame();
        }
    } else if (v == "move") {
        r.push(ng::EventType::MouseMove, 0, c.x, c.y);
        r.frame();
    } else if (v == "click" || v == "rclick") {
        r.click(c.x, c.y, v == "click" ? ng::MOUSE_LEFT : ng::MOUSE_RIGHT);
    } else if (v == "seed") {
        // Reseeds the game's random numbers at this point of the script.
        gameRandomSeed(c.seed);
    } else if (v == "frames-ms") {
        for (int i = 0; i < c.n && !quitRequested; ++i) r.frameLasting(c.x);
    } else if (v == "mousemove") {
        r.push(ng::EventType::MouseMove, 0, c.x, c.y);
    } else if (v == "mousedown" || v == "mouseup") {
        r.push(v == "mousedown" ? ng::EventType::MouseDown : ng::EventType::MouseUp, 0, c.x, c.y,
               c.n);
    } else if (v == "lose-focus") {
        r.push(ng::EventType::FocusLost);
    } else if (v == "focus-lost") {
        r.push(ng::EventType::FocusLost);
        r.frame();
    } else if (v == "quit") {
        r.push(ng::EventType::Quit);
        r.frame();
    } else if (v == "expect" || v == "expect-not") {
        std::vector<std::string> lines;
        // Does not consume sounds.
        r.read(c.args[0], lines, false);
        std::string text = joined(lines);
        // A plain substring search over the joined rows.
        bool found = text.find(c.text) != std::string::npos;
        // Fails when presence disagrees with the verb: found for `expect-not`, or missing for
        // `expect`.
        if (found != (v == "expect")) {
            say("line %d: %s %s failed\n", c.line, v.c_str(), c.args[0].c_str());
            say(v == "expect" ? "expected to find:\n" : "expected not to find:\n");
            printLines("  > ", c.text);
            say("in the text of %s:\n", c.args[0].c_str());
            printLines("  | ", text);
            return RUN_EXPECT_FAILED;
        }
    } else if (v == "expect-state") {
        std::string have;
        bool known = false;
        for (auto& kv : RunnerGame::state())
            if (kv.first == c.args[0]) have = kv.second, known = true;
        // A key that is not in the state fails even when VALUE is empty.
        if (!known || have != c.text) {
            say("line %d: expect-state %s failed\n", c.line, c.args[0].c_str());
            say("expected: %s=%s\n", c.args[0].c_str(), c.text.c_str());
            if (known)
                say("found:    %s=%s\n", c.args[0].c_str(), have.c_str());
            else
                say("found:    no state key %s\n", c.args[0].c_str());
            return RUN_EXPECT_FAILED;
        }
    } else if (v == "dump") {
        std::vector<std::string> lines;
        // Consumes sounds, so the next `dump sounds` shows only newer ones.
        r.read(c.args[0], lines, true);
        say("--- %s\n", c.args[0].c_str());
        for (const std::string& l : lines) say("%s\n", l.c_str());
        say("--- end\n");
    }
    // Flushed after each command, so output so far survives an early exit.
    gOut->flush();
    return -1;
}

}  // namespace

// Gives the table name, or "vkN", which keyByName reads back for N from 1 to 255.
std::string scriptKeyName(int vk) {
    for (const KeyName& k : keyNames())
        if (k.vk == vk) return k.name;
    return "vk" + std::to_string(vk);
}

// The runner owns the heap vector of commands and deletes it in the destructor.
ScriptRunner::ScriptRunner(std::ostream& out)
    : out_(out), commands_(new std::vector<ScriptCommand>) {}

// Finishes first, so the engine is shut down and the game reset before the commands are freed.
ScriptRunner::~ScriptRunner() {
    finish();
    delete commands_;
}

int ScriptRunner::load(const std::string& script) {
    // Drops any earlier commands. It stops at the first bad line, and the commands parsed before
    // it remain in the list.
    gOut = &out_;
    commands_->clear();
    std::istringstream in(script);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Removes a trailing '\r' so scripts with CRLF line ends parse.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line of nothing but blanks is as empty as an empty one.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        ScriptCommand c;
        std::string error;
        if (!parseLine(line, lineNo, c, error)) {
            say("line %d: script error: %s\n", lineNo, error.c_str());
            return RUN_SCRIPT_ERROR;
        }
        commands_->push_back(c);
    }
    return RUN_OK;
}

// Frame length and desktop size go onto the platform before install. The game is reset before
// starting, and the log is opened before startGame so start-up is logged.
int ScriptRunner::start() {
    gOut = &out_;
    game_.reset(new RunnerGame);
    game_->frameMs = frameMs;
    game_->hp.gfx->desktopW = desktopW;
    game_->hp.gfx->desktopH = desktopH;
    game_->hp.install();
    resetGame();
    logOpen("application.log");
    started_ = startGame();
    if (!started_) {
        say("start-up failed\n");
        // On failure the dialog boxes shown so far are printed, and the log is closed again.
        for (const std::string& b : game_->boxLines()) say("box: %s\n", b.c_str());
        logClose();
        return RUN_STARTUP_FAILED;
    }
    return RUN_OK;
}

// Stops at the first command that returns an exit code and returns that code; it ends early once
// the game has asked to quit.
int ScriptRunner::play() {
    gOut = &out_;
    if (!started_) return RUN_STARTUP_FAILED;
    for (const ScriptCommand& c : *commands_) {
        if (quitRequested) break;
        int rc = run(*game_, c);
        if (rc >= 0) return rc;
    }
    return RUN_OK;
}

// A second call does nothing, because started_ and game_ are cleared on the first.
void ScriptRunner::finish() {
    if (started_) {
        shutdownEngine();
        logClose();
        started_ = false;
    }
    if (game_) {
        resetGame();
        game_.reset();
    }
}

// False before start or after finish; it never consumes sounds.
bool ScriptRunner::read(const std::string& what, std::vector<std::string>& lines) {
    if (!game_) return false;
    return game_->read(what, lines, false);
}
