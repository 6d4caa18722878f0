#include "config/colorcode.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace {
// Reads one decimal integer the way a formatted read does: white space skipped, 0 when absent.
const char* readInt(const char* p, int& value) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    char* end = nullptr;
    long v = std::strtol(p, &end, 10);
    if (end == p) {
        value = 0;
        return p;
    }
    value = static_cast<int>(v);
    return end;
}
}  // namespace

bool parseColorCode(const char* text, ColorCode& code) {
    if (!text) return false;
    const char* p = text;
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    const char* word = p;
    while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    if (p - word != 6 || std::strncmp(word, "/color", 6) != 0) return false;

    int rgb[3];
    for (int& v : rgb) p = readInt(p, v);
    code.red = rgb[0] & 255;
    code.green = rgb[1] & 255;
    code.blue = rgb[2] & 255;

    // The visible part begins after the fourth blank counted from the start of the text; with
    // fewer blanks there is nothing to show.
    const char* q = text;
    for (int blanks = 0; blanks < 4; ++q) {
        if (*q == '\0') {
            code.visible = q;
            return true;
        }
        if (*q == ' ') ++blanks;
    }
    code.visible = q;
    return true;
}
