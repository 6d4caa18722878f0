// Reading the words and numbers of a command's parameter. Parameters come straight from the
// player's keyboard (or an alias or a script), so every word is cut to the caller's buffer and
// every number is held within 32 bits instead of overflowing.
#pragma once

#include <cctype>
#include <climits>
#include <cstddef>
#include <string>
#include <vector>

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

// A command's parameter, split into its blank-separated words once by the engine. Most handlers
// read words; the few that take the parameter whole (a name to look up as typed, a fixed keyword)
// read text().
class CommandParam {
  public:
    explicit CommandParam(const char* text = "") : text_(text ? text : "") {
        for (const char* p = text_.c_str(); *p;) {
            while (*p && std::isspace(static_cast<unsigned char>(*p))) ++p;
            const char* start = p;
            while (*p && !std::isspace(static_cast<unsigned char>(*p))) ++p;
            if (p > start) words_.emplace_back(start, p);
        }
    }
    // The parameter as typed, without its trailing blanks.
    const char* text() const { return text_.c_str(); }
    bool empty() const { return text_.empty(); }
    bool is(const char* whole) const { return text_ == whole; }
    int count() const { return static_cast<int>(words_.size()); }
    // Word i (from 0), "" past the last one.
    const char* word(int i) const {
        return i >= 0 && i < count() ? words_[static_cast<size_t>(i)].c_str() : "";
    }
    int number(int i) const { return paramInt(word(i)); }

  private:
    std::string text_;
    std::vector<std::string> words_;
};

// A host name and the port that follows it; 80 when only the host is named, the number as
// paramInt reads it otherwise (so a word that is no number is port 0).
struct HostPort {
    const char* name;  // inside the parameter it was read from
    int port;
};
inline HostPort paramHostPort(const CommandParam& param) {
    return {param.word(0), param.count() > 1 ? param.number(1) : 80};
}
