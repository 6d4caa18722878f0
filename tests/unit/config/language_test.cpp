/*
 * Tests how the game picks and shows its language. languageFromEnvironment reads four locale
 * variables, languageCode and parseLanguageCode convert a language to a code and back, and tr
 * looks each message up in a compiled catalogue. The catalogue's folder comes from
 * setCatalogueFolder and its use from setGameLanguage. Both are process-wide settings, so each
 * test that changes them puts back Indonesian and the empty folder. The catalogue builder writes
 * the binary layout byte by byte, so a test can cut or corrupt it at a known offset.
 */
#include "config/language.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <utility>
#include <vector>

#include "support/workdir.h"

namespace {

using ng::Language;
using testsupport::Workdir;

// Highest priority first; values[i] in the loop below pairs with index i, so this order must match
// the Case fields.
const char* const kLocaleVariables[] = {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"};

// The locale of the test run is put back afterwards, whatever a case set.
struct SavedLocale {
    // Only variables that were set at the start are kept.
    std::vector<std::pair<std::string, std::string>> saved;
    SavedLocale() {
        for (const char* v : kLocaleVariables)
            if (const char* value = std::getenv(v)) saved.emplace_back(v, value);
    }
    ~SavedLocale() {
        // Unsetting all four first also removes any variable that a case set but the run did not
        // have.
        for (const char* v : kLocaleVariables) unsetenv(v);
        for (const auto& s : saved) setenv(s.first.c_str(), s.second.c_str(), 1);
    }
};

// Going by the expected values, a LANGUAGE list that names neither language leaves the choice to
// the later variables, so "fr:de" with LANG en_US gives English.
TEST(Language, TheLocaleChoosesEnglishOnlyForEnglish) {
    SavedLocale keep;
    struct Case {
        const char* language;
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        Language expected;
    } cases[] = {
        {nullptr, nullptr, nullptr, nullptr, Language::Indonesian},
        {nullptr, nullptr, nullptr, "en_US.UTF-8", Language::English},
        {nullptr, nullptr, nullptr, "en", Language::English},
        {nullptr, nullptr, nullptr, "C.UTF-8", Language::Indonesian},
        {nullptr, nullptr, nullptr, "id_ID.UTF-8", Language::Indonesian},
        {nullptr, nullptr, nullptr, "de_DE.UTF-8", Language::Indonesian},
        {nullptr, nullptr, nullptr, "eo.UTF-8", Language::Indonesian},  // "e" alone is no English
        {nullptr, nullptr, "en_GB.UTF-8", "id_ID.UTF-8", Language::English},
        {nullptr, "id_ID.UTF-8", "en_GB.UTF-8", "en_US.UTF-8", Language::Indonesian},
        {nullptr, "", nullptr, "en_US.UTF-8", Language::English},  // empty counts as unset
        {"en_GB:id", "C", nullptr, nullptr, Language::English},
        {"id:en", nullptr, nullptr, "en_US.UTF-8", Language::Indonesian},
        {"fr:en", nullptr, nullptr, nullptr, Language::English},
        {"fr:de", nullptr, nullptr, "en_US.UTF-8", Language::English},
        {"fr:de", nullptr, nullptr, "fr_FR.UTF-8", Language::Indonesian},
    };
    for (const Case& c : cases) {
        const char* values[] = {c.language, c.lcAll, c.lcMessages, c.lang};
        std::string trace;
        for (int i = 0; i < 4; ++i) {
            if (values[i]) {
                setenv(kLocaleVariables[i], values[i], 1);
                trace += std::string(kLocaleVariables[i]) + "=" + values[i] + " ";
            } else {
                // Unset rather than skipped, so that a value from the previous case cannot decide
                // this one.
                unsetenv(kLocaleVariables[i]);
            }
        }
        SCOPED_TRACE(trace);
        EXPECT_EQ(ng::languageFromEnvironment(), c.expected);
    }
}

TEST(Language, CodesReadBackAndNothingElseIsALanguage) {
    for (Language l : {Language::Indonesian, Language::English}) {
        // Starts as the other language, so a parse that returns true without writing anything
        // fails the check below.
        Language read = l == Language::English ? Language::Indonesian : Language::English;
        ASSERT_TRUE(ng::parseLanguageCode(ng::languageCode(l), read));
        EXPECT_EQ(read, l);
    }
    for (const char* bad : {"", "EN", "en_US", "eng", "i", "fr", "id "}) {
        // A rejected code must leave the output as it was.
        Language read = Language::English;
        EXPECT_FALSE(ng::parseLanguageCode(bad, read)) << bad;
        EXPECT_EQ(read, Language::English) << bad;
    }
}

// A compiled catalogue as msgfmt writes it: header, the originals' table, the translations'
// table, then the strings, each followed by a NUL. Originals must come sorted.
std::string catalogue(const std::vector<std::pair<std::string, std::string>>& entries,
                      bool bigEndian = false) {
    std::string out;
    // Each 32-bit value goes out as four bytes: low byte first for little-endian (shifts 0, 8, 16,
    // 24), high byte first for big-endian.
    auto word = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) {
            const int shift = bigEndian ? 24 - 8 * i : 8 * i;
            out += char((v >> shift) & 0xff);
        }
    };
    const uint32_t n = uint32_t(entries.size());
    // The header is seven words, 28 bytes, and each table entry is a length and an offset, 8
    // bytes. With two entries, translations start at 44 and strings at 60.
    const uint32_t originals = 28, translations = originals + 8 * n;
    uint32_t at = translations + 8 * n;
    // The reader can tell the byte order from how this value comes out.
    word(0x950412deu);
    word(0);
    word(n);
    word(originals);
    word(translations);
    // No hash table: size and offset are both zero.
    word(0);
    word(0);
    std::string strings;
    std::vector<std::pair<uint32_t, uint32_t>> firsts, seconds;
    for (const auto& e : entries) {
        // The length leaves out the trailing NUL, and the offset counts from the start of the
        // file.
        firsts.emplace_back(uint32_t(e.first.size()), at + uint32_t(strings.size()));
        strings += e.first + '\0';
    }
    for (const auto& e : entries) {
        seconds.emplace_back(uint32_t(e.second.size()), at + uint32_t(strings.size()));
        strings += e.second + '\0';
    }
    for (const auto& p : firsts) word(p.first), word(p.second);
    for (const auto& p : seconds) word(p.first), word(p.second);
    return out + strings;
}

struct Catalogues : ::testing::Test {
    Workdir wd;
    void TearDown() override {
        ng::setGameLanguage(Language::Indonesian);
        ng::setCatalogueFolder("");
    }
    void install(const std::string& mo) {
        Workdir::write("locale/en/LC_MESSAGES/nullgrid.mo", mo);
        ng::setCatalogueFolder((wd.path() / "locale").string());
    }
};

TEST_F(Catalogues, EnglishComesFromTheCatalogueAndIndonesianIsTheMessageItself) {
    for (bool bigEndian : {false, true}) {
        SCOPED_TRACE(bigEndian ? "big-endian" : "little-endian");
        // The empty original is the header entry, and it sorts first, as the builder requires.
        install(catalogue({{"", "Content-Type: text/plain; charset=UTF-8\n"},
                           {"Keluar", "Quit"},
                           {"Opsi", ""},  // left untranslated
                           {"Sisa %d detik", "%d seconds left"}},
                          bigEndian));
        ng::setGameLanguage(Language::Indonesian);
        EXPECT_STREQ(ng::tr("Keluar"), "Keluar");
        ng::setGameLanguage(Language::English);
        EXPECT_EQ(ng::gameLanguage(), Language::English);
        EXPECT_STREQ(ng::tr("Keluar"), "Quit");
        EXPECT_STREQ(ng::tr("Sisa %d detik"), "%d seconds left");
        // An empty translation falls back to the message itself.
        EXPECT_STREQ(ng::tr("Opsi"), "Opsi");
        EXPECT_STREQ(ng::tr("Tidak ada di katalog"), "Tidak ada di katalog");
        EXPECT_STREQ(ng::tr(""), "");  // never the catalogue's header
        EXPECT_EQ(ng::tr(nullptr), nullptr);
    }
}

// A catalogue that is missing, not one, cut short or pointing outside itself leaves every text
// Indonesian, and says so in the log, rather than showing half a language or reading past the file.
TEST_F(Catalogues, AnUnusableCatalogueLeavesTheTextsIndonesian) {
    const std::string good = catalogue({{"Keluar", "Quit"}, {"Opsi", "Options"}});
    std::string outside = good;
    // The second translation's offset word is at 28+16+12 = 56. In little-endian order that is its
    // low byte, so offset 77 becomes 127, past the 85-byte file.
    outside[28 + 8 * 2 + 12] = char(0x7f);  // the second translation's offset, far past the end
    struct Case {
        const char* what;
        std::string mo;
    } cases[] = {
        {"empty", ""},
        {"no catalogue", "msgid \"Keluar\"\nmsgstr \"Quit\"\n"},
        {"cut short", good.substr(0, good.size() - 10)},
        {"pointing outside", outside},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        wd.openLog();
        install(c.mo);
        // English is asked for, yet each case expects the original text back.
        ng::setGameLanguage(Language::English);
        EXPECT_STREQ(ng::tr("Keluar"), "Keluar");
        EXPECT_STREQ(ng::tr("Opsi"), "Opsi");
        EXPECT_NE(wd.log().find("[WARNING]language - no usable catalogue"), std::string::npos);
    }
    // A folder with no catalogue in it at all also leaves the text Indonesian.
    ng::setCatalogueFolder((wd.path() / "nowhere").string());
    EXPECT_STREQ(ng::tr("Keluar"), "Keluar");
}

// The build puts the game's own catalogue where the programs of the build tree look for it.
TEST(Language, TheBuiltCatalogueIsFoundBesideThePrograms) {
    // The empty folder is the same setting the fixture's TearDown restores, and the test name says
    // the lookup then goes beside the programs.
    ng::setCatalogueFolder("");
    ng::setGameLanguage(Language::English);
    EXPECT_STREQ(ng::tr("Keluar"), "Quit");
    ng::setGameLanguage(Language::Indonesian);
    EXPECT_STREQ(ng::tr("Keluar"), "Keluar");
}

}  // namespace
