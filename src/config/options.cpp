#include "config/options.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "config/log.h"
#include "config/paths.h"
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
    // Values are taken by position: each line is a key word (ignored) and its value. A short file
    // keeps the earlier values of the settings it does not reach.
    char key[64];
    char word[OPTIONS_TEXT_SIZE];
    auto text = [&](char* dst) {
        if (in.word(key, sizeof key) && in.word(word, sizeof word))
            copyText(dst, OPTIONS_TEXT_SIZE, word);
    };
    auto number = [&](int& dst) {
        if (in.word(key, sizeof key) && in.word(word, sizeof word)) dst = parseNumber(word);
    };
    text(gOptions.skin);
    number(gOptions.volume);
    number(gOptions.fxvolume);
    text(gOptions.mod);
    number(gOptions.autosubmit);
    number(gOptions.dynamic_difficulty);
    number(gOptions.windowed);
    gLog.print("\n loadGameOptions() - loading skin colors...");
    loadSkinColors();
    gLog.print("\n done.");
    return true;
}

bool writeGameOptions() {
    // The window as the player left it, Alt+Enter included.
    if (ng::Gfx* gfx = ng::platform().gfx) gOptions.windowed = gfx->windowed() ? 1 : 0;
    char buf[3 * OPTIONS_TEXT_SIZE];
    std::snprintf(buf, sizeof buf,
                  "skin %s\nvolume %d\nfxvolume %d\nmod %s\nautosubmit %d\ndynamic_difficulty "
                  "%d\nwindowed %d\n",
                  gOptions.skin, gOptions.volume, gOptions.fxvolume, gOptions.mod,
                  gOptions.autosubmit, gOptions.dynamic_difficulty, gOptions.windowed);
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
