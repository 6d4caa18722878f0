// Screens: one object per game mode. A screen runs its mode's block each frame (draws, reads its
// input, may switch gameMode), owns its windows and state, resets itself for a fresh game, and
// tells the scripted runner what it holds. The frame loop, resetGame and the runner reach every
// screen through the one table in screen.cpp; none of them lists screen state by hand.
#pragma once

#include <string>
#include <utility>
#include <vector>

class zemGameWindow;

// key=value pairs for the runner's `dump state`, in the order they are shown.
using StateList = std::vector<std::pair<std::string, std::string>>;

// Sets key to value: replaces the value when key is already listed (so a screen refines a key the
// runner lists in its documented place), appends it otherwise.
void setStateKey(StateList& out, const std::string& key, const std::string& value);

class Screen {
  public:
    virtual ~Screen() = default;
    // The mode's block: draws the screen, reads this mode's input and may switch gameMode.
    virtual void frame() = 0;
    // Back to the state before start-up: a fresh game starts every screen from here.
    virtual void reset() {}
    // Adds this screen's keys to the runner's state view.
    virtual void reportState(StateList& out) const { (void)out; }
    // The window this screen shows under name ("console", "messages", "intro" ...), or nullptr.
    virtual const zemGameWindow* window(const std::string& name) const {
        (void)name;
        return nullptr;
    }
};

// The screen whose block runs for mode (never nullptr for a mode of the frame loop: a mode
// without a screen of its own gets a stand-in that takes one key and one click per frame, so its
// input does not pile up). nullptr for values that are no mode.
Screen* screenOf(int mode);
// Puts screen in mode's place (nullptr: the stand-in). Tests use it to plant their own blocks;
// resetScreens puts the game's table back.
void installScreen(int mode, Screen* screen);
// The game's own screens back in their places, each reset.
void resetScreens();
// Every distinct screen now installed, in the frame loop's block order.
std::vector<Screen*> installedScreens();
