// The main menu, the credits, and the pieces every menu screen shares.
#include "shell/menus.h"

#include <string>

#include "audio/sound.h"
#include "config/language.h"
#include "config/log.h"
#include "config/options.h"
#include "render/font.h"
#include "render/renderer.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "state/engine_state.h"

MainMenuState gMainMenu;

namespace {

constexpr int kBarCount = 6;
int gLitEntry = -1;

CAnimationModifier* barFade(int i) {
    return i >= 0 && i < kBarCount ? gEngine.highlightBars[i].modifier : nullptr;
}

}  // namespace

void drawMenuFrame() {
    // The scan bar and the window are placed for a 1280-wide screen and slide left on narrower
    // ones, as far as the menu's own column does.
    const double shift = (1280 - screenWidth) * 0.5;
    gEngine.menuBackground.Draw(0, 0);
    gEngine.menuScanBar.Draw(static_cast<int>(315 - shift), layoutY + 130);
    gEngine.menuWindow.Draw(static_cast<int>(350 - shift), layoutY + 200);
}

bool mouseOverMenuList() {
    return menuX < mouseX() && mouseX() < menuX + kMenuList.width;
}

int menuEntryUnderMouse() {
    return (mouseY() - menuY) / kMenuList.rowHeight - 1;
}

void lightMenuEntry(int j) {
    if (j == gLitEntry) return;
    if (gLitEntry != -1) {
        if (CAnimationModifier* old = barFade(gLitEntry)) {
            old->start();
            old->reverse();
        }
        playSound("zem-soundfx/qosfx-tick.wav");
    }
    gLitEntry = j;
    if (CAnimationModifier* lit = barFade(j)) lit->start();
}

int litMenuEntry() {
    return gLitEntry;
}

void drawMenuBar(int i) {
    if (i >= 0 && i < kBarCount)
        gEngine.highlightBars[i].Draw(menuX + kMenuList.barX,
                                      menuY + kMenuList.barY + kMenuList.rowHeight * i);
}

std::string fitMenuLabel(const char* text, int width) {
    std::string s = text ? text : "";
    if (labelFont.Width(s.c_str()) <= width) return s;
    // The longest beginning that still fits with the ellipsis after it.
    size_t lo = 0, hi = s.size();
    while (lo < hi) {
        const size_t mid = (lo + hi + 1) / 2;
        if (labelFont.Width((s.substr(0, mid) + "...").c_str()) <= width)
            lo = mid;
        else
            hi = mid - 1;
    }
    return s.substr(0, lo) + "...";
}

int drawMenuList(const MenuList& list, bool followMouse) {
    const int n = list.count;
    int hovered = followMouse && mouseOverMenuList() ? menuEntryUnderMouse() : -1;
    if (hovered < 0 || hovered >= n) hovered = -1;
    // Labels end with their bar: a lit label running past it would be black on the dark window.
    constexpr int kLabelWidth = kMenuList.width - kMenuList.textX;
    if (hovered != -1) lightMenuEntry(hovered);
    // The lit bar's label is dark, also when the pointer has left the list and the bar stays.
    for (int i = 0; i < n; ++i) {
        drawMenuBar(i);
        const MenuColour c = i == litMenuEntry() ? kMenuLitText : kMenuText;
        render_DrawLabel(
            menuX + kMenuList.textX, menuY + kMenuList.labelY + kMenuList.rowHeight * i,
            fitMenuLabel(ng::tr(list.entries[i].label), kLabelWidth).c_str(), c.r, c.g, c.b, 0);
    }
    return hovered;
}

namespace {

void quitGame() {
    quitRequested = 1;
    writeGameOptions();
}

struct MainMenuEntry {
    const char* label;
    void (*choose)();
};

const MainMenuEntry kMainMenu[kBarCount] = {
    {N_("Permainan Baru"), enterNewProfile},
    {N_("Muat dan Simpan Profil"), enterProfileList},
    {N_("Ganti Cerita"), enterStoryList},
    {N_("Pengaturan"), enterOptions},
    {N_("Pembuat"), [] { gameMode = MODE_CREDITS; }},
    {N_("Keluar"), quitGame},
};

class MainMenuScreen final : public Screen {
  public:
    void frame() override {
        MainMenuState& m = gMainMenu;
        drawMenuFrame();
        // Any mouse movement hands the choice back to the mouse, before a click in this frame
        // is read: the click goes where the pointer is. The mouse chooses only while the keys do
        // not; an entry stays chosen when the mouse leaves the list.
        if (m.keyboardNavigation &&
            (mouseX() != m.keyboardMouseX || mouseY() != m.keyboardMouseY)) {
            gLog.print("\nKEYBOARD OFF");
            m.keyboardNavigation = 0;
        }
        if (!m.keyboardNavigation && mouseOverMenuList()) m.menuSelection = menuEntryUnderMouse();
        const int k = popKey();
        steer(m, k);

        const bool chosen = m.menuSelection >= 0 && m.menuSelection < kBarCount;
        if (chosen) lightMenuEntry(m.menuSelection);
        // A lit bar keeps a dark label, also when the pointer has left the entries.
        for (int i = 0; i < kBarCount; ++i) {
            drawMenuBar(i);
            drawEntry(i, i == litMenuEntry() ? kMenuLitText : kMenuText);
        }
        render_DrawTextF(menuX + kMenuList.textX, menuY + kMenuList.hintY, kMenuText.r, kMenuText.g,
                         kMenuText.b, "%s: %s", ng::tr("Cerita permainan:"), gStory.title);

        if (chosen && (takeLeftClick() || k == KEY_ENTER)) kMainMenu[m.menuSelection].choose();
        drawFrameCaption();
    }

    void reset() override {
        gMainMenu = MainMenuState();
        gLitEntry = -1;
    }

    void reportState(StateList& out) const override {
        setStateKey(out, "menuselection", std::to_string(gMainMenu.menuSelection));
        setStateKey(out, "menuhighlight", std::to_string(gLitEntry));
        setStateKey(out, "keyboardnav", std::to_string(gMainMenu.keyboardNavigation));
    }

  private:
    static void drawEntry(int i, MenuColour c) {
        render_DrawTitle(menuX + kMenuList.textX,
                         menuY + kMenuList.titleY + kMenuList.rowHeight * i,
                         ng::tr(kMainMenu[i].label), c.r, c.g, c.b, 0, 0);
    }

    // The arrow keys: the first press only hands the selection to the keyboard, on the first
    // entry; later presses move it round the six entries.
    static void steer(MainMenuState& m, int k) {
        if (!m.keyboardNavigation) {
            if (k != KEY_UP && k != KEY_DOWN) return;
            m.menuSelection = 0;
            m.keyboardMouseX = mouseX();
            m.keyboardMouseY = mouseY();
            m.keyboardNavigation = 1;
            return;
        }
        if (k == KEY_UP)
            m.menuSelection = m.menuSelection <= 0 ? kBarCount - 1 : m.menuSelection - 1;
        if (k == KEY_DOWN)
            m.menuSelection = m.menuSelection >= kBarCount - 1 ? 0 : m.menuSelection + 1;
    }
} gMainMenuObject;

// Who made the game. Seven lines at fixed heights below the menu's top.
struct CreditLine {
    int y;
    const char* text;
};
const CreditLine kCredits[] = {
    {30, "Null Grid"},
    {60, N_("Desain dan pemrograman: tim NullGrid")},
    {75, N_("Gambar dan tampilan: tim NullGrid")},
    {105, N_("Musik dan efek suara: tim NullGrid")},
    {120, N_("Cerita dan misi: tim NullGrid")},
    {150, N_("Dibuat sepenuh hati: tim NullGrid")},
    {165, N_("Hak cipta (c) tim NullGrid.")},
};

class CreditsScreen final : public Screen {
  public:
    void frame() override {
        drawMenuFrame();
        for (const CreditLine& line : kCredits)
            render_DrawLabel(menuX + 10, menuY + line.y, ng::tr(line.text), kMenuText.r,
                             kMenuText.g, kMenuText.b, 0);
        const int k = popKey();
        if (k == KEY_ESCAPE || k == KEY_ENTER || takeLeftClick()) gameMode = MODE_MAINMENU;
        drawFrameCaption();
    }
} gCreditsObject;

}  // namespace

Screen& gMainMenuScreen = gMainMenuObject;
Screen& gCreditsScreen = gCreditsObject;
