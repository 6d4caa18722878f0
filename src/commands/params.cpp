#include "commands/params.h"

namespace {
bool isSeparator(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
}  // namespace

void paramFirstWord(const char* param, char* out, size_t cap) {
    // A zero capacity writes nothing, since there is no room even for the terminator.
    if (cap == 0) return;
    size_t n = 0;
    if (param) {
        while (*param && isSeparator(*param)) ++param;
        while (*param && !isSeparator(*param) && n + 1 < cap) out[n++] = *param++;
    }
    out[n] = '\0';
}
