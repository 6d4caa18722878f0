/*
 * Reads a line-based input script into ScriptCommand records. Each line that is neither blank nor
 * starting with '#' is split into a verb and its arguments, then checked by rules specific to that
 * verb. Key names become virtual-key codes through one shared table, and text becomes a sequence
 * of key presses, each with a Shift flag. parseScript returns 0 on success, or the number of the
 * first bad line with the reason in error. scriptKeyName turns a code back into a name that
 * keyByName reads.
 */
#include "runner/script.h"

#include <cstdlib>
#include <sstream>

#include "runner/views.h"
#include "shell/input.h"

namespace {

// ------------------------------------------------------------------ key names
struct KeyName {
    // A lower-case name as it is written in scripts.
    const char* name;
    int vk;
};

// The table is built once, on the first call. Named keys come first, then letters, digits, keypad
// digits and function keys. Lookups take the first match, so this order decides which name
// scriptKeyName gives for a code.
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
        // Letter codes equal the upper-case character, so "a" maps to 65. Digits likewise map to
        // '0' to '9'.
        for (int i = 0; i < 26; ++i) n.push_back({letters[i], 'A' + i});
        for (int i = 0; i < 10; ++i) n.push_back({digits[i], '0' + i});
        for (int i = 0; i < 10; ++i) n.push_back({pad[i], vkey::NUMPAD0 + i});
        for (int i = 0; i < 12; ++i) n.push_back({fkeys[i], vkey::F1 + i});
        return n;
    }();
    return names;
}

// The search is linear and case-sensitive, so "Space" is not found.
int keyByName(const std::string& name) {
    for (const KeyName& k : keyNames())
        if (name == k.name) return k.vk;
    // A key without a name of its own, by its virtual-key code (recorded sessions write these).
    if (name.size() > 2 && name.compare(0, 2, "vk") == 0 &&
        name.find_first_not_of("0123456789", 2) == std::string::npos && name.size() <= 5) {
        // The name is "vk" followed by one to three digits. "vk13" gives 13, while "vk0", "vk256"
        // and a bare "vk" all yield -1.
        int vk = std::atoi(name.c_str() + 2);
        if (vk > 0 && vk < 256) return vk;
    }
    return -1;
}

// The key that types character c: {vk, needs Shift}. vk -1 when no key gives it.
std::pair<int, bool> keyForChar(char c) {
    // Only '_' needs Shift. Characters outside these cases, such as '!', return -1 and are
    // rejected by parseLine.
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
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        // Only backslash-n is translated. A backslash followed by anything else, or a final
        // backslash, is copied as it is.
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

bool parseInt(const std::string& s, int& v, int min = 0) {
    // Nine digits at most keep atoi within int. No sign is accepted, so negative numbers fail. V
    // is written even when the value falls below min.
    if (s.empty() || s.size() > 9) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    v = std::atoi(s.c_str());
    return v >= min;
}

std::vector<std::string> splitBlank(const std::string& s) {
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        // Only spaces separate tokens. Runs of spaces give no empty tokens, and tabs stay inside
        // tokens.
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

// Splits "verb rest" at the first blank.
void splitFirst(const std::string& s, std::string& first, std::string& rest) {
    size_t sp = s.find(' ');
    first = s.substr(0, sp);
    // Without a blank, the whole string is the verb and rest is empty. A leading blank makes the
    // verb empty, which ends as "unknown command".
    rest = sp == std::string::npos ? "" : s.substr(sp + 1);
}

bool parseLine(const std::string& raw, int lineNo, ScriptCommand& c, std::string& error) {
    c.line = lineNo;
    std::string rest;
    splitFirst(raw, c.verb, rest);
    // Args always holds the blank-split words. The verbs that take text use rest unsplit, keeping
    // its spacing.
    c.args = splitBlank(rest);
    const std::string& v = c.verb;
    auto need = [&](size_t n) {
        if (c.args.size() == n) return true;
        error = "'" + v + "' takes " + std::to_string(n) + " argument(s)";
        return false;
    };
    if (v == "frames" || v == "wait") {
        if (!need(1)) return false;
        // A count of 0 is accepted.
        if (!parseInt(c.args[0], c.n)) return error = "not a count: " + c.args[0], false;
        return true;
    }
    if (v == "key" || v == "keydown" || v == "keyup") {
        // "key" accepts several names, while keydown and keyup take exactly one.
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
        // "cmd" may be empty, but "type" may not. Each character, including a line break from
        // backslash-n, must map to a key, or the whole line fails.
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
        // Positions must be non-negative.
        if (!parseInt(c.args[0], c.x) || !parseInt(c.args[1], c.y))
            return error = "not a position: " + rest, false;
        return true;
    }
    if (v == "focus-lost" || v == "quit" || v == "lose-focus") return need(0);
    if (v == "seed") {
        if (!need(1)) return false;
        // Ten digits can still exceed 4294967295, which is why the value is checked after the
        // digit test. "4294967296" is rejected.
        if (c.args[0].size() > 10 ||
            c.args[0].find_first_not_of("0123456789") != std::string::npos ||
            std::strtoull(c.args[0].c_str(), nullptr, 10) > UINT32_MAX)
            return error = "not a seed: " + c.args[0], false;
        c.seed = uint32_t(std::strtoull(c.args[0].c_str(), nullptr, 10));
        return true;
    }
    if (v == "frames-ms") {
        if (!need(2)) return false;
        // The frame length is stored in x and must be at least 1. The count is stored in n and may
        // be 0.
        if (!parseInt(c.args[0], c.x, 1) || !parseInt(c.args[1], c.n))
            return error = "not a length and a count: " + rest, false;
        return true;
    }
    if (v == "mousemove" || v == "mousedown" || v == "mouseup") {
        bool button = v != "mousemove";
        if (!need(button ? 3 : 2)) return false;
        size_t at = button ? 1 : 0;
        // For mousedown and mouseup, the button comes first and must be 1 to 5, and the position
        // follows it.
        if ((button && (!parseInt(c.args[0], c.n, 1) || c.n > 5)) || !parseInt(c.args[at], c.x) ||
            !parseInt(c.args[at + 1], c.y))
            return error = "not a button and a position: " + rest, false;
        return true;
    }
    if (v == "expect" || v == "expect-not") {
        std::string what;
        // WHAT is the first word, and TEXT is everything after its blank, spaces included.
        splitFirst(rest, what, c.text);
        if (what.empty() || c.text.empty()) return error = "'" + v + "' needs WHAT and TEXT", false;
        if (!isReadable(what)) return error = "nothing called " + what + " can be read", false;
        // Args is replaced, so only WHAT remains as an argument.
        c.args = {what};
        c.text = unescape(c.text);
        return true;
    }
    if (v == "expect-state") {
        std::string key;
        splitFirst(rest, key, c.text);
        // Unlike expect, the expected value may be empty.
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

}  // namespace

// Codes without a name come back as "vk" plus the number, which keyByName reads again for 1 to
// 255.
std::string scriptKeyName(int vk) {
    for (const KeyName& k : keyNames())
        if (k.vk == vk) return k.name;
    return "vk" + std::to_string(vk);
}

int parseScript(const std::string& script, std::vector<ScriptCommand>& commands,
                std::string& error) {
    // On failure, commands keeps the lines parsed before the bad one. Error is untouched on
    // success.
    commands.clear();
    std::istringstream in(script);
    std::string line;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        // Removing a trailing carriage return lets files with CRLF line ends parse the same way.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        // A line of nothing but blanks is as empty as an empty one.
        if (line.find_first_not_of(" \t") == std::string::npos || line[0] == '#') continue;
        ScriptCommand c;
        if (!parseLine(line, lineNo, c, error)) return lineNo;
        commands.push_back(c);
    }
    return 0;
}
