#include "config/language.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <unordered_map>

#include "config/log.h"
#include "config/paths.h"

namespace ng {

namespace {

// Indonesian is the language the code is written in: it needs no catalogue.
struct LanguageRow {
    Language language;
    const char* code;
    const char* name;
};
constexpr LanguageRow kLanguages[] = {
    {Language::Indonesian, "id", "Indonesia"},
    {Language::English, "en", "English"},
};
constexpr size_t kLanguageCount = sizeof kLanguages / sizeof kLanguages[0];

const LanguageRow& row(Language language) {
    for (const LanguageRow& r : kLanguages)
        if (r.language == language) return r;
    return kLanguages[0];
}

Language gLanguage = Language::Indonesian;
bool gFollowSetting = false;
std::string gCatalogueFolder;

// One language's texts from a compiled catalogue. It is read by the game itself rather than by
// the C library's gettext, which gives up on every catalogue while the process runs in the "C"
// locale: the only one many machines have, and the one the game may be started with.
struct Catalogue {
    bool tried = false;
    std::unordered_map<std::string, std::string> texts;
};

uint32_t word32(const std::string& data, size_t at, bool swap) {
    uint32_t v;
    std::memcpy(&v, data.data() + at, 4);
    return swap ? __builtin_bswap32(v) : v;
}

// The strings of a compiled catalogue: a header of seven words, then two tables of (length,
// offset) pairs, originals and translations in the same order. Anything that points outside the
// file makes the whole file unusable rather than half read.
bool readCatalogue(const std::string& data, std::unordered_map<std::string, std::string>& out) {
    if (data.size() < 28) return false;
    uint32_t magic;
    std::memcpy(&magic, data.data(), 4);
    bool swap;
    if (magic == 0x950412deu)
        swap = false;
    else if (magic == 0xde120495u)
        swap = true;
    else
        return false;
    const uint64_t count = word32(data, 8, swap);
    const uint64_t originals = word32(data, 12, swap);
    const uint64_t translations = word32(data, 16, swap);
    if (originals + count * 8 > data.size() || translations + count * 8 > data.size()) return false;
    auto text = [&](uint64_t table, uint64_t i, std::string& s) {
        const uint64_t length = word32(data, table + i * 8, swap);
        const uint64_t offset = word32(data, table + i * 8 + 4, swap);
        if (offset + length >= data.size()) return false;  // a NUL follows every string
        s.assign(data, offset, length);
        return true;
    };
    std::unordered_map<std::string, std::string> texts;
    for (uint64_t i = 0; i < count; ++i) {
        std::string original, translation;
        if (!text(originals, i, original) || !text(translations, i, translation)) return false;
        // The header (empty original) says nothing the game uses; a plural form keeps only its
        // singular, the game has none.
        if (original.empty()) continue;
        original.resize(std::strlen(original.c_str()));
        translation.resize(std::strlen(translation.c_str()));
        if (!translation.empty()) texts.emplace(std::move(original), std::move(translation));
    }
    out.swap(texts);
    return true;
}

Catalogue gCatalogues[kLanguageCount];

const Catalogue& catalogue(Language language) {
    Catalogue& c = gCatalogues[&row(language) - kLanguages];
    if (c.tried || language == Language::Indonesian) return c;
    c.tried = true;
    const std::string path =
        catalogueFolder() + "/" + languageCode(language) + "/LC_MESSAGES/nullgrid.mo";
    std::ifstream f(path, std::ios::binary);
    const std::string data((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (!f.is_open() || !readCatalogue(data, c.texts))
        gLog.print("\n[WARNING]language - no usable catalogue %s: the game's texts stay Indonesian",
                   path.c_str());
    else
        gLog.print("\n language - %zu texts from %s", c.texts.size(), path.c_str());
    return c;
}

// The game's language a locale name ("en", "en_GB.UTF-8", "en@x") stands for; false for one the
// game lacks.
bool localeLanguage(std::string_view locale, Language& out) {
    const size_t end = locale.find_first_of("_.@");
    return parseLanguageCode(locale.substr(0, end), out);
}

}  // namespace

Language gameLanguage() {
    return gLanguage;
}

void setGameLanguage(Language language) {
    gLanguage = language;
    catalogue(language);
}

const char* languageCode(Language language) {
    return row(language).code;
}

const char* languageName(Language language) {
    return row(language).name;
}

Language nextLanguage(Language language) {
    return kLanguages[(size_t(&row(language) - kLanguages) + 1) % kLanguageCount].language;
}

bool parseLanguageCode(std::string_view code, Language& out) {
    for (const LanguageRow& r : kLanguages)
        if (code == r.code) {
            out = r.language;
            return true;
        }
    return false;
}

Language languageFromEnvironment() {
    for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* v = std::getenv(variable);
        if (!v || !*v) continue;
        std::string_view value = v;
        Language l;
        if (std::strcmp(variable, "LANGUAGE") != 0)
            return localeLanguage(value, l) ? l : Language::Indonesian;
        // A list in order of preference: the first entry the game has a language for wins; a list
        // naming none leaves the choice to the locale.
        while (!value.empty()) {
            const size_t colon = value.find(':');
            if (localeLanguage(value.substr(0, colon), l)) return l;
            if (colon == std::string_view::npos) break;
            value.remove_prefix(colon + 1);
        }
    }
    return Language::Indonesian;
}

const char* tr(const char* msgid) {
    if (gLanguage == Language::Indonesian || !msgid || !*msgid) return msgid;
    const Catalogue& c = catalogue(gLanguage);
    const auto it = c.texts.find(msgid);
    return it == c.texts.end() ? msgid : it->second.c_str();
}

std::string formatted(const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    if (std::vsnprintf(text, sizeof text, fmt, args) < 0) text[0] = '\0';
    va_end(args);
    return text;
}

void followLanguageSetting(bool follow) {
    gFollowSetting = follow;
}

bool followsLanguageSetting() {
    return gFollowSetting;
}

void setCatalogueFolder(const std::string& folder) {
    gCatalogueFolder = folder;
    for (Catalogue& c : gCatalogues) c = Catalogue();
    catalogue(gLanguage);
}

const std::string& catalogueFolder() {
    if (gCatalogueFolder.empty()) {
        const std::string exe = folderOfExecutable();
        gCatalogueFolder = exe.empty() ? "share/locale" : exe + "/../share/locale";
    }
    return gCatalogueFolder;
}

}  // namespace ng
