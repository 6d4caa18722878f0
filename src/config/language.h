// The language the player reads. Indonesian is the game's own: every player text in the code is
// Indonesian and doubles as the key of its translation in the catalogue of the game's texts
// (po/en.po, compiled to share/locale/en/LC_MESSAGES/nullgrid.mo). The log is never translated.
#pragma once

#include <string>
#include <string_view>

namespace ng {

// A new language is a value here, a row in the table of language.cpp and its po/<code>.po.
enum class Language { Indonesian, English };

// The language the player reads now.
Language gameLanguage();
// Also switches the catalogue of the game's texts (each read the first time its language is
// chosen).
void setGameLanguage(Language);
// "id", "en": the codes of the options file, --lang, the locale and the folders of the editions.
const char* languageCode(Language);
bool parseLanguageCode(std::string_view code, Language& out);
// The language's name in itself ("Indonesia", "English"): what the options row shows, so a player
// finds their own language whichever one is on screen.
const char* languageName(Language);
// The language after this one in the options row's round.
Language nextLanguage(Language);
// The locale's choice: the first of LANGUAGE, LC_ALL, LC_MESSAGES, LANG that is set and not empty
// decides (LANGUAGE being a list, its first entry that names a language of the game): the
// language whose code the locale's name starts with ("en_GB.UTF-8" is English), else Indonesian.
Language languageFromEnvironment();
// A player text: the Indonesian msgid itself, or its translation when another language is chosen
// and its catalogue has one. The pointer stays valid for the whole run.
const char* tr(const char* msgid);
// A format filled in, for texts built before anything draws them (errors of the start-up, the
// command line's answers): formatted(tr("folder data %s: %s"), path, why).
std::string formatted(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

// Whether the running language follows the player's setting (the options file, and the locale
// before there is one): the game does; tools and tests keep the language they were given, so
// their output does not depend on the machine's locale.
void followLanguageSetting(bool follow);
bool followsLanguageSetting();

// The folder holding <code>/LC_MESSAGES/nullgrid.mo: "../share/locale" beside the executable,
// which is where both an installed game and a build tree keep it. Tests may name another; the
// catalogues are read again from there, and texts tr() gave before are gone.
void setCatalogueFolder(const std::string& folder);
const std::string& catalogueFolder();

}  // namespace ng

// Marks a player text that is translated where it is shown, not where it is written (tables,
// texts kept for later): the catalogue's tools find it by this name.
#define N_(text) text
