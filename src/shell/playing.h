// The playing screen: the block that runs every frame of MODE_INGAME and of the level-completed
// countdown (MODE_LEVELCOMPLETED_WAIT). It draws the four framed windows (console, world map,
// system panel, messages), the hardware icons, the tip and the five overlays, reads all in-level
// input (special keys, the console line, clicks on the map and the messages window) and ends the
// level when it is won or lost.
#pragma once

#include <string>

#include "console/command_line.h"
#include "console/window.h"
#include "render/image.h"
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

// A window of the level with its skin picture. Overlays keep their opening animation on the
// picture, so a closed overlay draws nothing.
struct FramedWindow {
    zemGameWindow text;  // the picture is text.background, its animation text.modifier
    // Places the window and loads its picture from the skin at the window's size.
    void create(int x, int y, int w, int h, const char* skinFile, bool titleBar);
    // An overlay: the picture gets an opening animation that starts closed.
    void makeOverlay();
    // Opens a closed overlay or closes an open one.
    void toggle();
    // True while the opening or closing animation runs.
    bool animating() const;
    void drawBackground() { text.drawBackground(); }
    // The visible rows; nothing while the picture's animation runs.
    void drawText() const { text.drawText(); }
};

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
    // The console itself is gConsoleWindow (commands print there), with its own picture.
    FramedWindow worldMap, systemPanel, messages;
    FramedWindow tip;  // text side unused: the tip is gTipWindow (commands show tips there)
    FramedWindow quickHelp, objectives, overview, quitQuestion, paused;
    zemImage choiceBars[2];
    zemImage scanLine;
    zemImage hostTooltip;
    zemImage highlightBar;
    HardwareIcons icons;

    CommandLine commandLine;  // the console's live line
    int overlayState = OVERLAY_NONE;
    int quitChoice = -1;  // -1 none, 0 "ya", 1 "tidak"

  private:
    int specialKeys(int k, int& left, int& right);
    void applyDeactivation(int elapsedMs);
    void consoleLine(int k);
    void worldMapFrame(int left, int right);
    void messagesFrame(int left);
    void operationPanel();
    void tipWindow();
    void hardwareIcons();
    void panelText();
    void endChecks();
    void overlays(int left);
    void quitQuestionFrame(int left);
    FramedWindow* helpOverlay(int state);
};

extern PlayingScreen gPlaying;
