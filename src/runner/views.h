// What a script can read of the running game (`expect`, `dump`): the windows the screens show,
// the state view built from the game's records and from what every installed screen reports, and
// the headless platform's records of drawing, sound and message boxes.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "shell/screen.h"

class zemGameWindow;
namespace ng::headless {
struct HeadlessPlatform;
}

// True for a WHAT that `expect` and `dump` can read.
bool isReadable(const std::string& what);

// The state view: the documented keys in their order, the runner's own extras, then every
// installed screen's keys.
StateList gameState();
// The state view as key=value lines.
std::vector<std::string> stateLines();
// The non-empty rows of a window's text, oldest first, a leading colour code removed.
std::vector<std::string> windowRows(const zemGameWindow& w);

// What a session left behind, for comparing a recorded session with its replay: "--- state", the
// state lines, "--- end", "--- console", the console's rows, "--- end".
std::vector<std::string> endOfSessionLines();

// The readings of a game on the headless platform.
class GameViews {
  public:
    explicit GameViews(ng::headless::HeadlessPlatform& hp) : hp_(hp) {}
    // The text of what, one row per line; false for an unknown what. Reading the sounds with
    // consumeSounds shows each sound once (what `dump sounds` does).
    bool read(const std::string& what, std::vector<std::string>& lines, bool consumeSounds);
    // The message boxes shown so far: "title | text".
    std::vector<std::string> boxLines() const;

  private:
    ng::headless::HeadlessPlatform& hp_;
    size_t soundsShown_ = 0;
};
