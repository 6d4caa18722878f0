// The two list screens: saved profiles (load one, or delete one with DEL) and stories (choose the
// one to play, make a new contract, or delete a contract with DEL). Both hold up to five entries
// and the final entry back to the main menu.
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "audio/sound.h"
#include "config/language.h"
#include "config/log.h"
#include "config/options.h"
#include "config/story.h"
#include "config/textfile.h"
#include "player/player.h"
#include "player/profile.h"
#include "render/font.h"
#include "render/lines.h"
#include "shell/contract.h"
#include "shell/input.h"
#include "shell/level_flow.h"
#include "shell/level_start.h"
#include "shell/menus.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "state/engine_state.h"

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
    if (storyFinished()) {
        showStoryCompleted();
        return;
    }
    initNewGame(0);
}

void deleteProfile(const char* path) {
    gLog.print("\n deleting profile [%s]", path);
    // A file already gone changes nothing; the menu returns all the same. The profile goes with
    // its backup (the entry may be either), so no old game comes back under the same name.
    std::string profile = path;
    const std::string backupEnd = PROFILE_BACKUP_SUFFIX;
    if (profile.size() > backupEnd.size() &&
        profile.compare(profile.size() - backupEnd.size(), backupEnd.size(), backupEnd) == 0)
        profile.resize(profile.size() - backupEnd.size());
    std::remove(profile.c_str());
    std::remove((profile + backupEnd).c_str());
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
        render_DrawText(menuX + kMenuList.textX, menuY + kMenuList.hintY,
                        ng::tr("Klik untuk memuat profil, atau tekan DEL untuk menghapusnya."),
                        kMenuText.r, kMenuText.g, kMenuText.b);
        // Under the list, a line for each profile offered from its backup.
        int noteY = menuY + kMenuList.hintY + 15;
        for (int i = 0; i < list.count; ++i) {
            if (!list.entries[i].note[0]) continue;
            render_DrawText(menuX + kMenuList.textX, noteY, list.entries[i].note, kMenuText.r,
                            kMenuText.g, kMenuText.b);
            noteY += 15;
        }
        drawFrameCaption();
    }

    void reportState(StateList& out) const override {
        setStateKey(out, "profiles", listLabels(gProfileList));
    }
} gProfileListObject;

// The line under the story list: what the last contract or delete did.
std::string gStoryListMessage;

// A story file removed since the list was read is not chosen: selecting a story that cannot be
// read would end the game.
bool chooseStory(const char* path) {
    if (storyLevelCount(path) < 0) {
        gLog.print("\n[ERROR]chooseStory() - story [%s] cannot be read; keeping [%s]", path,
                   gModPath);
        return false;
    }
    copyText(gOptions.mod, sizeof gOptions.mod, path);
    setGameMod(gOptions.mod);
    return true;
}

class StoryListScreen final : public Screen {
  public:
    void frame() override {
        drawMenuFrame();
        if (contractProgress().state == ContractState::Working) {
            contractFrame();
            drawFrameCaption();
            return;
        }
        const MenuList& list = gModList;
        const int k = popKey();
        steer(list, k);
        const int h = drawMenuList(list, !keyboard_);
        const bool clicked = takeLeftClick() && h != -1;
        const int lit = litMenuEntry();
        if (clicked)
            choose(list, h);
        else if (k == KEY_ENTER && lit >= 0 && lit < list.count)
            choose(list, lit);
        else if (k == KEY_ESCAPE)
            leave();
        else if (k == KEY_DELETE && h != -1 && isGeneratedStoryFile(list.entries[h].path))
            deleteContract(list.entries[h].path);
        drawHint();
        drawFrameCaption();
    }

    void reset() override {
        cancelContract();
        gStoryListMessage.clear();
        career_.clear();
        keyboard_ = false;
    }

    void reportState(StateList& out) const override {
        setStateKey(out, "stories", listLabels(gModList));
        const ContractProgress& p = contractProgress();
        setStateKey(out, "contract",
                    p.state == ContractState::Working
                        ? std::to_string(p.step) + "/" + std::to_string(p.steps) + " " + p.text
                        : "-");
        setStateKey(out, "storymessage", gStoryListMessage.empty() ? "-" : gStoryListMessage);
        setStateKey(out, "storycareer", career_.empty() ? "-" : career_);
    }

    void open(const char* careerName) {
        gStoryListMessage.clear();
        career_ = careerName ? careerName : "";
        keyboard_ = false;
        listMods();
        gameMode = MODE_SELECTMOD;
    }

    // The keys own the lit bar from now on, until the pointer moves.
    void lightByKeys(int entry) {
        keyboard_ = true;
        keyMouseX_ = mouseX();
        keyMouseY_ = mouseY();
        lightMenuEntry(entry);
    }

  private:
    // UP and DOWN move the lit bar round the list; moving the mouse hands it back to the pointer.
    void steer(const MenuList& list, int k) {
        if (keyboard_ && (mouseX() != keyMouseX_ || mouseY() != keyMouseY_)) keyboard_ = false;
        if ((k != KEY_UP && k != KEY_DOWN) || list.count <= 0) return;
        const int lit = litMenuEntry();
        int next = 0;
        if (lit >= 0 && lit < list.count)
            next = (lit + (k == KEY_DOWN ? 1 : list.count - 1)) % list.count;
        lightByKeys(next);
    }

    void choose(const MenuList& list, int i) {
        const MenuEntry& e = list.entries[i];
        if (e.newContract) {
            startNewContract();
            return;
        }
        if (isBackEntry(list, i)) {
            leave();
            return;
        }
        const bool chosen = chooseStory(e.path);
        const std::string career = career_;
        leave();
        if (chosen && !career.empty()) startCareer(career.c_str());
    }

    void leave() {
        gameMode = MODE_MAINMENU;
        career_.clear();
        keyboard_ = false;
    }

  private:
    void drawHint() const {
        std::string hint = gStoryListMessage;
        if (hint.empty() && !career_.empty()) {
            char next[256];
            std::snprintf(next, sizeof next,
                          ng::tr("Cerita berikutnya untuk %s: pilih, lalu ENTER."),
                          career_.c_str());
            hint = next;
        }
        if (hint.empty()) {
            hint = ng::tr("Klik untuk memilih cerita. DEL menghapus kontrak buatan.");
            if (storiesLeftOut() > 0) {
                char left[256];
                std::snprintf(
                    left, sizeof left,
                    ng::tr("%d kontrak lain tidak muat di daftar: hapus yang lama dengan DEL."),
                    storiesLeftOut());
                hint = left;
            }
        }
        render_DrawText(menuX + kMenuList.textX, menuY + kMenuList.hintY, ng::tr(hint.c_str()),
                        kMenuText.r, kMenuText.g, kMenuText.b);
    }

    void startNewContract() {
        playSound("zem-soundfx/qosfx-tick.wav");
        gStoryListMessage.clear();
        if (!startContract())
            gStoryListMessage = N_("Kontrak baru tidak dapat dibuat: nullgrid-mod tidak ada.");
    }

    // The progress while a contract is made: the bar fills as levels are made, then proved.
    void contractFrame() {
        const ContractProgress& p = pollContract();
        render_DrawLabel(menuX + 10, menuY + 29, ng::tr("Menyusun kontrak baru..."), kMenuText.r,
                         kMenuText.g, kMenuText.b, 0);
        constexpr int kBarX = 10, kBarY = 70, kBarW = 300, kBarH = 14;
        render_DrawRect(menuX + kBarX, menuY + kBarY, kBarW, kBarH, kMenuText.r, kMenuText.g,
                        kMenuText.b);
        const int filled = p.steps > 0 ? (kBarW - 4) * std::min(p.step, p.steps) / p.steps : 0;
        if (filled > 0)
            render_FillRect(menuX + kBarX + 2, menuY + kBarY + 2, filled, kBarH - 4, kMenuText.r,
                            kMenuText.g, kMenuText.b, 0);
        render_DrawText(menuX + 10, menuY + 95,
                        (ng::tr(p.text.c_str()) + std::string("...")).c_str(), kMenuText.r,
                        kMenuText.g, kMenuText.b);
        render_DrawText(menuX + kMenuList.textX, menuY + kMenuList.hintY,
                        ng::tr("Setiap misi dimainkan dulu sampai menang sebelum diberikan."),
                        kMenuText.r, kMenuText.g, kMenuText.b);
        if (popKey() == KEY_ESCAPE) {
            cancelContract();
            gStoryListMessage = N_("Kontrak baru dibatalkan.");
            listMods();
            return;
        }
        if (p.state == ContractState::Done) {
            // The new story is played next: chosen, and back to the main menu, which names it.
            listMods();
            if (chooseStory(p.storyFile.c_str())) {
                playSound("zem-soundfx/voice-complete.wav");
                gameMode = MODE_MAINMENU;
            } else {
                gStoryListMessage = N_("Kontrak baru tidak dapat dibaca.");
            }
        } else if (p.state == ContractState::Failed) {
            listMods();
            gStoryListMessage = N_("Kontrak baru gagal dibuat; coba sekali lagi.");
        }
    }

    void deleteContract(const char* path) {
        const std::string file = path;
        const bool current = file == gOptions.mod;
        deleteGeneratedStory(file.c_str());
        listMods();
        gStoryListMessage = N_("Kontrak dihapus.");
        // The deleted story cannot stay the one to play: the first story listed takes its place.
        if (current && gModList.count > 2) chooseStory(gModList.entries[0].path);
    }

    std::string career_;  // the nickname a chosen story starts for, empty for a plain choice
    bool keyboard_ = false;
    int keyMouseX_ = 0, keyMouseY_ = 0;
} gStoryListObject;

}  // namespace

Screen& gProfileListScreen = gProfileListObject;
Screen& gStoryListScreen = gStoryListObject;

void enterProfileList() {
    listProfiles(profileIsValid);
    gameMode = MODE_LOADPROFILE;
}

void enterStoryList() {
    gStoryListObject.open(nullptr);
}

void enterNextStoryList(const char* nickname) {
    const std::string finished = gModPath;
    gStoryListObject.open(nickname);
    // The story after the finished one in the list's order, round to the first; contracts count.
    std::vector<int> stories;
    int at = -1;
    for (int i = 0; i < gModList.count; ++i) {
        const MenuEntry& e = gModList.entries[i];
        if (!e.path[0] || e.newContract) continue;
        if (finished == e.path) at = static_cast<int>(stories.size());
        stories.push_back(i);
    }
    if (stories.empty()) return;
    const size_t next = at < 0 ? 0 : (static_cast<size_t>(at) + 1) % stories.size();
    gStoryListObject.lightByKeys(stories[next]);
}
