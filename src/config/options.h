// The player's settings ("zem-data/engine.ini") and the skin: its colours ("colors.txt") and the
// path helper every interface picture is loaded through.
#pragma once

#include <string>

// One skin colour; components 0..255, drawn opaque.
struct SkinColor {
    int r = 0, g = 0, b = 0;
};

// The seven colours of the current skin, in the order of "colors.txt".
extern SkinColor colorHostHacked;  // hacked hosts on the world map
extern SkinColor colorHost;        // other hosts on the map, host tooltip
extern SkinColor colorMain;        // markers, own machine, links, trace line, system panel
extern SkinColor colorProgress;    // progress texts of background operations
extern SkinColor colorLink;        // inactive links, trace status text
extern SkinColor colorPrompt;      // console prompt
extern SkinColor colorText;        // text windows and the caption line

// The filled part of an operation's progress bar: a deep shade of colorMain, so that the
// operation's text in colorProgress stays readable over the bar as well as beside it.
inline SkinColor progressBarFill(const SkinColor& main) {
    return {main.r / 4, main.g / 4, main.b / 4};
}

constexpr int OPTIONS_TEXT_SIZE = 1024;
constexpr int SKIN_LIST_MAX = 5;
// The options file as a content path: the data folder's defaults. The player's own file is
// playerOptionsFile() (config/paths.h), this same path in the one-folder layout.
constexpr const char* OPTIONS_FILE = "zem-data/engine.ini";

// The settings, in the order of the options file.
struct GameOptions {
    char skin[OPTIONS_TEXT_SIZE] = "terminal";
    // Hundredths of a dB of attenuation; 1 = never set. The sound code reaches these two as
    // musicVolume and effectsVolume: they are the only copies.
    int volume = 1;
    int fxvolume = 1;  // same scale
    char mod[OPTIONS_TEXT_SIZE] = "";
    int autosubmit = 0;
    int dynamic_difficulty = 0;
    // 1: the game showed in a window when the options were last written (--windowed or
    // Alt+Enter), and starts in one again. A file of six lines leaves it 0.
    int windowed = 0;
    // The language the player chose ("id" or "en"; the options screen's "Bahasa / Language"). A
    // file without the line (written before the game spoke English, or the data folder's
    // defaults on a first start) leaves the locale's choice (ng::languageFromEnvironment).
    char language[8] = "id";
};
extern GameOptions gOptions;

// Settings back to their values without an options file, and colours to black.
void resetGameOptions();

// Reads the options file, then the skin colours. False when the options file is missing, empty or
// not an options file: the settings are then the defaults, and a file that was there is kept as
// "engine.ini.bad" with a log line saying why (so is one that ends early, after its values are
// taken).
bool loadGameOptions();
// Start-up, after loadGameOptions: when the options name no story the game lists and can read
// (none, one that is gone, one outside the game folder), the first listed story is chosen instead
// (and a file naming it is kept as "engine.ini.bad"). Nothing changes when there is no story.
void settleStartStory();
// The game's start-up, after loadGameOptions: the language of the options becomes the one the
// player reads, unless this run was given a language of its own (ng::followsLanguageSetting).
void applyOptionsLanguage();
// Writes the options file (atomically). False when it could not be written.
bool writeGameOptions();
// Reads "colors.txt" of the current skin; without it shows "Game skin cannot be found." and
// keeps the colours. False then.
bool loadSkinColors();

// "zem-skins/<skin>/<fileName>".
std::string skinPath(const char* fileName);

// Skins found under "zem-skins/": directories holding "colors.txt", sorted by name, at most five.
struct SkinList {
    char names[SKIN_LIST_MAX][OPTIONS_TEXT_SIZE] = {};
    int count = 0;
};
extern SkinList gSkinList;
void listSkins();
