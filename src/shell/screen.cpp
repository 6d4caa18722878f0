#include "shell/screen.h"

#include <algorithm>
#include <iterator>

#include "shell/input.h"
#include "shell/screens.h"
#include "state/engine_state.h"

void setStateKey(StateList& out, const std::string& key, const std::string& value) {
    for (auto& kv : out)
        if (kv.first == key) {
            kv.second = value;
            return;
        }
    out.emplace_back(key, value);
}

namespace {

// Stand-in for a mode whose screen is not built: reads its input the way a screen does, one key
// and one click per frame, so nothing piles up.
class PendingScreen final : public Screen {
  public:
    void frame() override {
        popKey();
        takeLeftClick();
    }
} gPending;

struct ScreenRow {
    GameMode mode;  // a mode of the enum, so below MODE_COUNT
    Screen* screen;
};

// The game's screens. The playing screen's row is MODE_INGAME; the frame loop also runs it for
// MODE_LEVELCOMPLETED_WAIT.
const ScreenRow kGameScreens[] = {
    {MODE_INTRO, &gIntroScreen},
    {MODE_MENU_START, &gMenuStartScreen},
    {MODE_MAINMENU, &gMainMenuScreen},
    {MODE_NEWPROFILE, &gNewProfileScreen},
    {MODE_LOADPROFILE, &gProfileListScreen},
    {MODE_SELECTMOD, &gStoryListScreen},
    {MODE_OPTIONS, &gOptionsScreen},
    {MODE_CREDITS, &gCreditsScreen},
    {MODE_INGAME, &gPlayingScreen},
    {MODE_LEVELINTRO, &gLevelIntroScreen},
    {MODE_LEVELCOMPLETED, &gLevelCompletedScreen},
    {MODE_MODCOMPLETED, &gModCompletedScreen},
    {MODE_GAMEOVER, &gGameOverScreen},
};

constexpr int kModeSlots = MODE_COUNT;
Screen* gInstalled[kModeSlots];

void installGameTable() {
    std::fill(std::begin(gInstalled), std::end(gInstalled), &gPending);
    for (const ScreenRow& row : kGameScreens) gInstalled[row.mode] = row.screen;
}

struct InitTable {
    InitTable() { installGameTable(); }
} gInitTable;

}  // namespace

Screen* screenOf(int mode) {
    return (mode >= 0 && mode < kModeSlots) ? gInstalled[mode] : nullptr;
}

void installScreen(int mode, Screen* screen) {
    if (mode >= 0 && mode < kModeSlots) gInstalled[mode] = screen ? screen : &gPending;
}

std::vector<Screen*> installedScreens() {
    std::vector<Screen*> out;
    for (Screen* s : gInstalled)
        if (s != &gPending && std::find(out.begin(), out.end(), s) == out.end()) out.push_back(s);
    return out;
}

void resetScreens() {
    installGameTable();
    for (Screen* s : installedScreens()) s->reset();
}
