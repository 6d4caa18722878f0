// The two list screens: saved profiles (load one, or delete one with DEL) and stories (choose the
// one to play). Both hold up to five entries and the final entry back to the main menu.
#include <cstdio>
#include <string>

#include "audio/sound.h"
#include "config/engine_state.h"
#include "config/log.h"
#include "config/options.h"
#include "config/story.h"
#include "config/textfile.h"
#include "player/player.h"
#include "player/profile.h"
#include "render/font.h"
#include "shell/engine.h"
#include "shell/input.h"
#include "shell/level_start.h"
#include "shell/menus.h"
#include "shell/screens.h"

namespace {

bool isBackEntry(const MenuList& list, int i) {
    return i == list.count - 1;
}

// The entries' labels (the back entry left out), for the runner.
std::string listLabels(const MenuList& list) {
    std::string out;
    for (int i = 0; i + 1 < list.count; ++i)
        out += (out.empty() ? "" : " | ") + std::string(list.entries[i].label);
    return out.empty() ? "-" : out;
}

// A profile chosen from the list: checked once more (the file may have changed since the list was
// read), loaded, and its level started. Anything that fails leads back to the main menu.
void loadProfile(const char* path) {
    playSound("zem-soundfx\\voice-loading.wav");
    gameMode = MODE_LEVELINTRO;
    if (gPlayer.validateSaveGame(path) != 1) {
        gameMode = MODE_MAINMENU;
        return;
    }
    // A file that vanished since the check cannot be loaded; a level started from whatever the
    // last player left behind would not be this profile's game.
    if (!gPlayer.loadGame(path)) {
        gLog.print("\n[ERROR]loadProfile() - cannot read [%s]", path);
        gameMode = MODE_MAINMENU;
        return;
    }
    gPlayer.mLocalFileCount = 0;
    if (!setGameMod(gModPath)) return;  // the player has been told; the game ends
    initNewGame(0);
}

void deleteProfile(const char* path) {
    gLog.print("\n deleting profile [%s]", path);
    // A file already gone changes nothing; the menu returns all the same.
    std::remove(path);
    gameMode = MODE_MAINMENU;
}

class ProfileListScreen final : public Screen {
  public:
    void frame() override {
        drawMenuFrame();
        const MenuList& list = gProfileList;
        const int h = drawMenuList(list);
        // The click is taken wherever it fell, so a press beside the list cannot act later on an
        // entry the mouse is dragged to.
        const bool clicked = takeLeftClick() && h != -1;
        if (clicked) {
            if (isBackEntry(list, h))
                gameMode = MODE_MAINMENU;
            else
                loadProfile(list.entries[h].path);
        }
        const int k = popKey();
        if (!clicked) {
            if (k == KEY_ESCAPE)
                gameMode = MODE_MAINMENU;
            else if (k == KEY_DELETE && h != -1 && !isBackEntry(list, h))
                deleteProfile(list.entries[h].path);
        }
        render_DrawText(menuX + 10, menuY + 205,
                        "Klik untuk memuat profil, atau tekan DEL untuk menghapusnya.", kMenuText.r,
                        kMenuText.g, kMenuText.b);
        drawFrameCaption();
    }

    void reportState(StateList& out) const override {
        setStateKey(out, "profiles", listLabels(gProfileList));
    }
} gProfileListObject;

class StoryListScreen final : public Screen {
  public:
    void frame() override {
        drawMenuFrame();
        const MenuList& list = gModList;
        const int h = drawMenuList(list);
        if (takeLeftClick() && h != -1) {
            gameMode = MODE_MAINMENU;
            if (!isBackEntry(list, h)) chooseStory(list.entries[h].path);
        }
        if (popKey() == KEY_ESCAPE) gameMode = MODE_MAINMENU;
        drawFrameCaption();
    }

    void reportState(StateList& out) const override {
        setStateKey(out, "stories", listLabels(gModList));
    }

  private:
    // A story file removed since the list was read is not chosen: selecting a story that cannot be
    // read would end the game.
    static void chooseStory(const char* path) {
        if (storyLevelCount(path) < 0) {
            gLog.print("\n[ERROR]chooseStory() - story [%s] cannot be read; keeping [%s]", path,
                       gModPath);
            return;
        }
        copyText(gOptions.mod, sizeof gOptions.mod, path);
        setGameMod(gOptions.mod);
    }
} gStoryListObject;

}  // namespace

Screen& gProfileListScreen = gProfileListObject;
Screen& gStoryListScreen = gStoryListObject;

void enterProfileList() {
    listProfiles(profileIsValid);
    gameMode = MODE_LOADPROFILE;
}

void enterStoryList() {
    listMods();
    gameMode = MODE_SELECTMOD;
}
