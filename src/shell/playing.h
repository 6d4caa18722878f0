// The playing screen: the block that runs every frame of MODE_INGAME and of the level-completed
// countdown (MODE_LEVELCOMPLETED_WAIT). It draws the four framed windows (console, world map,
// system panel, messages), the hardware icons, the tip and the five overlays, reads all in-level
// input (special keys, the console line, clicks on the map and the messages window). The level's
// rules run in the level tick (commands/level_tick.h), called at fixed points of the frame.
#pragma once

#include <string>

#include "console/command_line.h"
#include "console/window.h"
#include "render/image.h"
#include "shell/input.h"
#include "shell/screen.h"

enum OverlayState {
    OVERLAY_NONE = 0,
    OVERLAY_QUICKHELP = 1,
    OVERLAY_OBJECTIVES = 2,
    OVERLAY_OVERVIEW = 3,
    OVERLAY_QUITCONFIRM = 4,
    OVERLAY_PAUSED = 5,
};
// The OVERLAY_* name of a value ("OVERLAY_UNKNOWN" for anything else).
const char* overlayName(int overlay);

// Overlays keep their opening animation on their picture, so a closed overlay draws nothing.
// Opens a closed overlay or closes an open one.
void toggleOverlay(zemGameWindow& overlay);
// True while an overlay's opening or closing animation runs.
bool overlayAnimating(const zemGameWindow& overlay);

// Where the playing screen's windows, icons and buttons sit for the present drawing size and
// margin. The level start creates the windows from it, and the screen draws and tests clicks and
// hovering against the same rectangles, so every place is written once.
struct PlayingLayout {
    ScreenRect console, worldMap, systemPanel, messages;
    ScreenRect tip;           // the tip box, at the world map's bottom right
    ScreenRect messagesBack;  // the arrow at the bottom left of the messages window
    ScreenRect highlightBar;  // the bar that sweeps over a newly arrived message
    ScreenRect hardware;      // the panel's hardware area: hovering it tells how to upgrade
    ScreenRect cpu[2], memory[2], modem, firewall, nnAdapter;
    ScreenRect quitBars[2];  // behind the quit question's "ya" and "tidak"
    ScreenRect quitWords[2];
};
PlayingLayout playingLayout();

// The hardware icons of the system panel, one picture per catalogue model.
struct HardwareIcons {
    zemImage cpu[2][4];
    zemImage memory[2][4];
    zemImage modem[4];
    zemImage firewall[4];
    zemImage nnAdapter;
    void load();
};

class PlayingScreen final : public Screen {
  public:
    void frame() override;
    void reset() override;
    void reportState(StateList& out) const override;
    const zemGameWindow* window(const std::string& name) const override;

    // Level start: back to no overlay, no quit choice.
    void beginLevel();

    // The level's windows and pictures; the level start creates and loads them in its fixed order.
    // The console and the tip are gConsoleWindow and gTipWindow: commands print into them.
    zemGameWindow worldMap, systemPanel, messages;
    zemGameWindow quickHelp, objectives, overview, quitQuestion, paused;
    CommandLine commandLine;
    zemImage choiceBars[2];
    zemImage scanLine;
    zemImage hostTooltip;
    zemImage highlightBar;
    HardwareIcons icons;

    int overlayState = OVERLAY_NONE;
    int quitChoice = -1;  // the lit answer: -1 none, 0 "ya", 1 "tidak"

  private:
    // The quit question: the word under the mouse (or -1), the word the keys lit (kept while the
    // question is open), the keys while it is open, and its answer.
    int hoveredQuitChoice() const;
    int quitKeys(int k);
    void answerQuitQuestion(int choice);
    int quitKeyChoice = -1;

    int specialKeys(int k, int& left, int& right);
    void applyDeactivation(int elapsedMs);
    void consoleLine(int k);
    void worldMapFrame(int left, int right);
    void messagesFrame();
    void messageClicks(int left);
    void traceLine();
    void operationPanel();
    void tipWindow();
    void hardwareIcons();
    void panelText();
    void levelEnd();
    void consoleTitle();
    void overlays(int left);
    void quitQuestionFrame(int left);
    zemGameWindow* helpOverlay(int state);
};

extern PlayingScreen gPlaying;
