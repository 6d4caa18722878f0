#include "config/options.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/confine.h"
#include "config/language.h"
#include "config/log.h"
#include "config/paths.h"
#include "config/story.h"
#include "config/textfile.h"
#include "platform/platform.h"

SkinColor colorHostHacked, colorHost, colorMain, colorProgress, colorLink, colorPrompt, colorText;
GameOptions gOptions;
SkinList gSkinList;

namespace {
SkinColor* const kSkinColors[7] = {&colorHostHacked, &colorHost,   &colorMain, &colorProgress,
                                   &colorLink,       &colorPrompt, &colorText};
}

void resetGameOptions() {
    gOptions = GameOptions();
    for (SkinColor* c : kSkinColors) *c = SkinColor();
    gSkinList = SkinList();
}

std::string skinPath(const char* fileName) {
    return std::string("zem-skins/") + gOptions.skin + "/" + (fileName ? fileName : "");
}

namespace {

// The player's file is not thrown away: it stays beside the game's as "engine.ini.bad".
void keepOptionsAside(const char* why) {
    const std::string bad = std::string(OPTIONS_FILE) + ".bad";
    const bool kept =
        std::rename(nativePath(OPTIONS_FILE).c_str(), nativePath(bad.c_str()).c_str()) == 0;
    gLog.print("\n[WARNING]loadGameOptions() - %s %s; %s %s", OPTIONS_FILE, why,
               kept ? "the file is kept as" : "it could not be kept as", bad.c_str());
}

struct OptionLine {
    const char* key;
    char* text;   // a word value, or
    int* number;  // a number value
    // Lines added in later versions: a file that ends before one is an older game's, not cut.
    bool added = false;
};

// The language of a file that names none, and of one that names a language the game lacks.
void languageFromLocale() {
    const ng::Language l =
        ng::followsLanguageSetting() ? ng::languageFromEnvironment() : ng::gameLanguage();
    copyText(gOptions.language, sizeof gOptions.language, ng::languageCode(l));
}

}  // namespace

bool loadGameOptions() {
    // The player's own options, or the defaults the data folder ships until the first write.
    const std::string own = playerOptionsFile();
    TextReader in(fileReadable(own.c_str()) ? own.c_str() : OPTIONS_FILE, "loadGameOptions()");
    if (!in.isOpen()) {
        gLog.print("\n loadGameOptions() - loading game options... failed");
        gLog.print("\n loadGameOptions() - Game options is missing");
        return false;
    }
    gLog.print("\n loadGameOptions() - loading game options... done");
    // One line per setting, a key word and its value, in the order the game writes them. A file
    // that says anything else (empty, another program's, damaged) would only mislead: the game
    // starts with the defaults. A file that ends early keeps what it reached.
    const OptionLine kLines[] = {{"skin", gOptions.skin, nullptr},
                                 {"volume", nullptr, &gOptions.volume},
                                 {"fxvolume", nullptr, &gOptions.fxvolume},
                                 {"mod", gOptions.mod, nullptr},
                                 {"autosubmit", nullptr, &gOptions.autosubmit},
                                 {"dynamic_difficulty", nullptr, &gOptions.dynamic_difficulty},
                                 {"windowed", nullptr, &gOptions.windowed, true},
                                 {"language", gOptions.language, nullptr, true}};
    languageFromLocale();
    char key[64];
    char word[OPTIONS_TEXT_SIZE];
    const char* garbled = nullptr;
    bool ended = false;
    for (const OptionLine& o : kLines) {
        if (!in.hasMore()) {
            ended = !o.added;
            if (&o == &kLines[0]) garbled = "is empty";
            break;
        }
        in.word(key, sizeof key);
        if (std::strcmp(key, o.key) != 0) {
            garbled = "is not an options file";
            break;
        }
        if (!in.hasMore()) {
            ended = true;
            break;
        }
        in.word(word, sizeof word);
        if (o.text) {
            copyText(o.text, OPTIONS_TEXT_SIZE, word);
        } else if (isWholeNumber(word)) {
            *o.number = parseNumber(word);
        } else {
            garbled = "holds a value that is no number";
            break;
        }
    }
    ng::Language named;
    if (!garbled && !ng::parseLanguageCode(gOptions.language, named)) {
        gLog.print("\n[WARNING]loadGameOptions() - no language [%s]: the locale's is taken",
                   gOptions.language);
        languageFromLocale();
    }
    if (garbled) {
        gOptions = GameOptions();
        languageFromLocale();
        keepOptionsAside((std::string(garbled) + ": starting with the defaults").c_str());
        return false;
    }
    if (ended) keepOptionsAside("ends early: the settings it lacks keep their defaults");
    gLog.print("\n loadGameOptions() - loading skin colors...");
    loadSkinColors();
    gLog.print("\n done.");
    return true;
}

void applyOptionsLanguage() {
    ng::Language l;
    if (ng::followsLanguageSetting() && ng::parseLanguageCode(gOptions.language, l))
        ng::setGameLanguage(l);
}

void settleStartStory() {
    const char* why = storyFileProblem(gOptions.mod);
    if (!why && storyLevelCount(gOptions.mod) < 0) why = "cannot be read";
    if (!why) return;
    // Settings that name no playable story must not lock the player out: the first story the
    // game lists takes its place, and the file the player had is kept.
    const std::string named = gOptions.mod;
    if (fileReadable(OPTIONS_FILE))
        keepOptionsAside(("names the story [" + named + "], which " + why).c_str());
    listMods();
    const MenuEntry* first = nullptr;
    for (int i = 0; i < gModList.count && !first; ++i)
        if (gModList.entries[i].path[0]) first = &gModList.entries[i];
    if (!first) {
        gLog.print("\n[ERROR]settleStartStory() - no story to play");
        return;
    }
    copyText(gOptions.mod, sizeof gOptions.mod, first->path);
    gLog.print("\n settleStartStory() - the story [%s] %s; starting with [%s]", named.c_str(), why,
               gOptions.mod);
}

bool writeGameOptions() {
    // The window as the player left it, Alt+Enter included.
    if (ng::Gfx* gfx = ng::platform().gfx) gOptions.windowed = gfx->windowed() ? 1 : 0;
    char buf[3 * OPTIONS_TEXT_SIZE];
    std::snprintf(buf, sizeof buf,
                  "skin %s\nvolume %d\nfxvolume %d\nmod %s\nautosubmit %d\ndynamic_difficulty "
                  "%d\nwindowed %d\nlanguage %s\n",
                  gOptions.skin, gOptions.volume, gOptions.fxvolume, gOptions.mod,
                  gOptions.autosubmit, gOptions.dynamic_difficulty, gOptions.windowed,
                  gOptions.language);
    const std::string file = playerOptionsFile();
    bool ok = writeFileAtomic(file.c_str(), buf);
    if (!ok) gLog.print("\n[ERROR]writeGameOptions() - cannot write %s", file.c_str());
    return ok;
}

bool loadSkinColors() {
    std::string path = skinPath("colors.txt");
    FILE* f = openContentFile(path.c_str(), "rb");
    if (!f) {
        ng::Dialogs* d = ng::platform().dialogs;
        if (d) d->messageBox("ERROR", "Game skin cannot be found.");
        return false;
    }
    char line[2048];
    for (SkinColor* c : kSkinColors) {
        if (!readTextLine(f, line, sizeof line)) {
            gLog.print("\n[ERROR]loadSkinColors() - file ends early (%s)", path.c_str());
            break;
        }
        // A line with fewer numbers keeps the missing components as they were. A component
        // outside 0..255 keeps its low 8 bits (300 is 44, -1 is 255), as a colour byte would;
        // like every number the game reads, it is first held at the 32-bit limits.
        int v[3] = {c->r, c->g, c->b};
        const char* p = line;
        for (int i = 0; i < 3; ++i) {
            char* end = nullptr;
            std::strtoll(p, &end, 10);
            if (end == p) break;
            v[i] = static_cast<int>(static_cast<unsigned>(parseNumber(p)) & 255u);
            p = end;
        }
        c->r = v[0], c->g = v[1], c->b = v[2];
    }
    std::fclose(f);
    return true;
}

void listSkins() {
    gSkinList.count = 0;
    // Only directories with a colour file are skins: anything else could be chosen on the options
    // screen and would then fail to load its colours every frame.
    for (const DirEntry& e : listContentFolders("zem-skins")) {
        if (!e.isDirectory) continue;
        // The chosen skin is stored as one word in the options file; a name with a blank would
        // shift every later setting there, the story among them, and the next start would fail.
        if (!isSingleWord(e.name)) {
            gLog.print("\n listSkins() - skipping [%s]: a skin name holds no blanks",
                       e.name.c_str());
            continue;
        }
        std::string colors = "zem-skins/" + e.name + "/colors.txt";
        if (!fileReadable(colors.c_str())) continue;
        if (gSkinList.count >= SKIN_LIST_MAX) {
            gLog.print("\n listSkins() - more than %d skins, the rest are left out", SKIN_LIST_MAX);
            break;
        }
        copyText(gSkinList.names[gSkinList.count], OPTIONS_TEXT_SIZE, e.name.c_str());
        ++gSkinList.count;
        gLog.print("\n enumerating skin : [%s]", e.name.c_str());
    }
}
