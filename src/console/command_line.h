// The console's live command line: the text being typed with its cursor, the last ten submitted
// lines for recall with the arrow keys, and word completion with TAB. The playing screen feeds it
// one key code a frame and prints its display line after the prompt; a finished line is taken,
// pushed onto the history and run.
#pragma once

#include <string>

#include "console/completion.h"

class zemGameWindow;

class CommandLine {
  public:
    static constexpr int TYPED_COLUMNS = 55;  // typing stops here; a completion may go further
    static constexpr int MAX_LINE = 1023;     // no line, typed, completed or recalled, is longer
    static constexpr int HISTORY_SIZE = 10;

    CommandLine();

    // Applies one key code (a printable character or a negative KEY_* code). The page keys scroll
    // console, and typing brings it back to the newest text. TAB completes from names.
    void key(int code, zemGameWindow& console, const CompletionSources& names);

    // The finished line after KEY_ENTER on a non-empty line, else nullptr.
    const char* takenLine() const { return entered_ ? line_.c_str() : nullptr; }
    // Appends the line to the history (the oldest of ten leaves), shows a fresh empty line and
    // points the history walk past the newest entry.
    void pushHistory();
    // The line with the cursor mark at the cursor: a blank in the first half of every game-clock
    // second and "|" in the second, so it blinks once a second. At most room characters: a longer
    // line (a long completion) shows the stretch that ends with the cursor mark, so that the live
    // row never wraps (a wrapped row would be left behind in the console every frame).
    std::string displayLine(int room = MAX_LINE + 1) const;
    // Level start: an empty line and no history. The text saved by the history walk stays.
    void reset();

    const std::string& line() const { return line_; }
    int cursor() const { return cursor_; }
    int historyCount() const { return historyCount_; }
    int historyPos() const { return historyPos_; }
    // Entry i of the history, 0 = the oldest held.
    const std::string& historyEntry(int i) const { return history_[i]; }
    int lastKey() const { return lastKey_; }

  private:
    void insertChar(char c);
    void erase(int at);
    void historyUp();
    void historyDown();
    void complete(const CompletionSources& names);
    void show(const std::string& text);

    std::string line_;
    int cursor_ = 0;
    int entered_ = 0;
    std::string history_[HISTORY_SIZE];
    int historyCount_ = 0;
    int historyPos_ = 0;
    std::string savedLine_;
    int lastKey_ = 0;

    // One chain of TAB presses: the prefix and lists of the first press, and where the text that
    // stands for the completion sits now (tabStart_ up to tabEnd_), so that the next press
    // replaces exactly that text. tabCursor_ is where the last press left the cursor.
    int tabIndex_ = 0;
    std::string tabPrefix_;
    bool tabChain_ = false;
    bool tabFirstWord_ = false;
    int tabStart_ = 0, tabEnd_ = 0, tabCursor_ = 0;
};
