// The lines of a nullgrid-run script, checked and taken apart before the game starts: one command
// per line, its arguments, the keys it presses and the characters it types. The command set is a
// contract for story authors' scripts; extend it only by adding.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct ScriptCommand {
    int line = 0;
    std::string verb;
    std::vector<std::string> args;  // split at single blanks
    std::string text;               // the rest of the line after the verb (or after WHAT / KEY)
    std::vector<int> keys;
    std::vector<std::pair<int, bool>> chars;  // {virtual key, with Shift} per typed character
    int n = 0, x = 0, y = 0;
    uint32_t seed = 0;
};

// The script's name of a virtual key ("enter", "a", "f1"); "vkNN" for a key without one.
std::string scriptKeyName(int vk);

// Checks and parses a whole script; blank lines and '#' comments are skipped. 0 when every line is
// good, otherwise the number of the first bad line with error saying what is wrong with it.
int parseScript(const std::string& script, std::vector<ScriptCommand>& commands,
                std::string& error);
