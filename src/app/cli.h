// The command-line options the three programs share the form of: "--name VALUE" or
// "--name=VALUE", as GNU programs take them.
#pragma once

#include <string>

namespace cli {

// Whether argv[i] is the option name taking a value; the value is taken from "--name=VALUE" or from
// the next argument (i moves past it). A missing value sets missing and returns true.
inline bool valueOption(int argc, char** argv, int& i, const char* name, std::string& value,
                        bool& missing) {
    const std::string a = argv[i];
    const std::string n = name;
    if (a.compare(0, n.size() + 1, n + "=") == 0) {
        value = a.substr(n.size() + 1);
        return true;
    }
    if (a != n) return false;
    if (i + 1 >= argc) {
        missing = true;
        return true;
    }
    value = argv[++i];
    return true;
}

}  // namespace cli
