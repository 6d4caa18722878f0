// What the menu screens share: the frame every menu draws first, the list hover rule with its six
// highlight bars, the hand-overs from the main menu into the other menu screens, and the main
// menu's own state that the scripted runner and the tests look at.
#pragma once

#include <string>

#include "config/story.h"

// Entries and labels of every menu are drawn in this green; the lit entry in black on its bar.
struct MenuColour {
    int r, g, b;
};
constexpr MenuColour kMenuText = {37, 244, 0};
constexpr MenuColour kMenuLitText = {0, 0, 0};

// Where a menu's list and its lines sit, from the menu's corner (menuX, menuY). The lists draw
// with these numbers and the mouse is tested against them: entry i owns the band of one row from
// menuY + rowHeight * (i + 1), strictly between menuX and menuX + width, and its bar and text are
// drawn inside that band.
struct MenuListLayout {
    int width = 310;
    int rowHeight = 25;
    int barX = 5, barY = 29;       // entry 0's highlight bar
    int textX = 10;                // entries' texts and the lines under the list
    int labelY = 29, titleY = 25;  // entry 0's label (the lists) or title (the main menu)
    int hintY = 205;               // the line under the list
};
inline constexpr MenuListLayout kMenuList{};

// Background, scan bar and window, drawn first by every menu screen.
void drawMenuFrame();

// The list entry under the mouse ((mouseY - menuY) / rowHeight - 1); meaningful only while
// mouseOverMenuList() holds. Entries below or above the list give indices outside it.
bool mouseOverMenuList();
int menuEntryUnderMouse();

// Lights entry j's bar (fading the lit one out with a tick) unless it is lit already.
void lightMenuEntry(int j);
// The entry whose bar is lit, -1 for none.
int litMenuEntry();
// Draws the highlight bar of entry i (0..5) at its place in the menu's list.
void drawMenuBar(int i);

// text as it is when it is at most width pixels wide in the small menu font, else its longest
// beginning that fits with "..." after it.
std::string fitMenuLabel(const char* text, int width);

// The profile and story lists: every bar, every label but the hovered one's, and the hovered one
// lit in black. The entry under the mouse when it is one of the list's entries, else -1.
// followMouse false leaves the lit bar where the keys put it, wherever the pointer rests.
int drawMenuList(const MenuList& list, bool followMouse = true);

// The hand-overs from the main menu: each prepares its screen and switches to its mode.
void enterNewProfile();
void enterProfileList();
void enterStoryList();
void enterOptions();
// From a finished story: the story list with the story after it lit, where choosing a story starts
// it for nickname as a new career.
void enterNextStoryList(const char* nickname);

// The main menu's state (exposed for the tests; the screens own it).
struct MainMenuState {
    int menuSelection = -1;      // entry under the cursor; outside 0..5 selects nothing
    int keyboardNavigation = 0;  // 1 while the arrow keys drive the selection
    int keyboardMouseX = 0;      // where the mouse stood when the arrow keys took over
    int keyboardMouseY = 0;
};
extern MainMenuState gMainMenu;
