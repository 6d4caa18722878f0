// Reading the words and numbers of a command's parameter. Parameters come straight from the
// player's keyboard (or an alias or a script), so every word is cut to the caller's buffer and
// every number is held within 32 bits instead of overflowing.
#pragma once

#include <cctype>
#include <climits>
#include <cstddef>

// The host name the usage texts of crack, decrypt and connect show after "Contoh:".
inline constexpr const char* kExampleHost = "target.net";

// Copies the next blank-separated word into out (cut to size - 1 characters, the rest of a longer
// word skipped) and returns where reading goes on.
inline const char* paramWord(const char* p, char* out, size_t size) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    size_t n = 0;
    for (; *p && !std::isspace(static_cast<unsigned char>(*p)); ++p)
        if (n + 1 < size) out[n++] = *p;
    if (size > 0) out[n] = '\0';
    return p;
}

// Blank-separated words in text.
inline int paramWordCount(const char* p) {
    int count = 0;
    while (*p) {
        while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
        if (!*p) break;
        ++count;
        while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
    }
    return count;
}

// The integer at the start of text, read as the C library's atoi reads it (leading blanks, a sign,
// digits; 0 when there are none), but held at the 32-bit limits instead of overflowing.
inline int paramInt(const char* p) {
    while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
    bool negative = false;
    if (*p == '+' || *p == '-') negative = *p++ == '-';
    long long v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + (*p - '0');
        if (v > 1LL + INT_MAX) v = 1LL + INT_MAX;
    }
    if (negative) v = -v;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

// The words of a parameter are cut to this many characters less one.
inline constexpr size_t PARAM_WORD_SIZE = 1024;

// A host name and the port that follows it; 80 when only the host is named, the number as
// paramInt reads it otherwise (so a word that is no number is port 0).
struct HostPort {
    char name[PARAM_WORD_SIZE];
    int port;
};
inline HostPort paramHostPort(const char* param) {
    HostPort out;
    char portText[PARAM_WORD_SIZE];
    paramWord(paramWord(param, out.name, sizeof out.name), portText, sizeof portText);
    out.port = portText[0] ? paramInt(portText) : 80;
    return out;
}
