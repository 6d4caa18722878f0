// The console's text as the player reads it: rows that the window wrapped at its width are joined
// again with the blanks their break took away, so "one line" in a test means one line of text.
#pragma once

#include <string>

#include "console/window.h"

namespace testsupport {

inline std::string printedText(const zemGameWindow& w) {
    std::string out;
    for (int r = 0; r <= w.cursorRow; ++r) {
        out += w.row(r);
        if (r < w.cursorRow) {
            const int blanks = w.wrappedBlanks(r);
            out += blanks < 0 ? std::string("\n") : std::string(size_t(blanks), ' ');
        }
    }
    return out;
}

// Everything the console received since the last call; the console is emptied for the next.
inline std::string takeConsoleText() {
    std::string out = printedText(gConsoleWindow);
    gConsoleWindow.clear();
    return out;
}

}  // namespace testsupport
