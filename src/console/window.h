// Text windows: a framed panel with a long scrolling history of printed text. The console, the
// tip box, the message viewer and the overlays are all one of these. window.cpp holds the text
// side (buffer, printing, scrolling, file display), window_draw.cpp the drawing side (background
// picture, visible rows, free texts and lines at window offsets).
#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include "render/image.h"

class zemGameWindow {
  public:
    static constexpr int ROWS = 4096;       // the newest rows kept
    static constexpr int COLUMNS = 190;     // characters drawn per row before wrapping, at most
    static constexpr int ROW_HEIGHT = 14;   // pixels per text row
    static constexpr int MAX_PRINT = 1023;  // characters one print call can produce
    // Room for a row's leading colour code, which is not drawn and takes no column.
    static constexpr int CODE_CHARS = 24;
    // Storage per row: the text, its zero and one byte that tells how the row goes on.
    static constexpr int ROW_CHARS = COLUMNS + CODE_CHARS + 2;

    zemGameWindow();
    // Characters a row of a window this wide holds before it wraps.
    static int columnsFor(int width);
    zemGameWindow(const zemGameWindow&) = delete;
    zemGameWindow& operator=(const zemGameWindow&) = delete;

    // Stores the geometry and sets up the text area. picture (or nullptr) is the background file,
    // loaded at width x height (backgroundPath remembers it); a missing file leaves a window that
    // still shows its text.
    void create(int x, int y, int width, int height, const char* picture, bool titleBar);

    // printf-style; "\n" starts a row, "\r" wipes the current row. A row holds `columns` drawn
    // characters (a leading colour code takes no room) and breaks after the last blank that
    // fits; a word longer than the row breaks where the row ends.
    void print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Appends text as it is (no formatting), at most MAX_PRINT characters of it.
    void printText(const char* text);
    // The console's live row: the prompt with the line being typed. It stands on a row of its own
    // below everything printed, so an answer that ends without a line break stays in view, and
    // the next print takes its place (one leading line break of that print is absorbed by it),
    // so neither the blinking cursor nor a half-typed line is left behind in the history. text
    // must fit the row; it is stored as it is, without wrapping.
    void showLiveRow(const char* text);
    // The live row as it stands becomes part of the history, and printing continues after it.
    void keepLiveRow() { liveRow_ = false; }
    void clear();
    // Prints a text file line by line ("%s\n"), at most its first SHOWN_TEXT_LIMIT bytes (a longer
    // file is cut with a log line); logs and prints nothing when it cannot be opened.
    void displayFile(const char* path, int clearFirst);
    // One line of any length and its line break: a line longer than one print goes in pieces.
    void printLine(const std::string& line);
    // Every line of text (line ends "\n" or "\r\n") from `at` on, each with printLine.
    void printLines(const std::string& text, size_t at = 0);

    // Grows with every clear and every print: whoever fills a window once can tell whether anyone
    // wrote into it since, without comparing rows.
    unsigned changes() const { return changes_; }

    void scrollBackward();  // 5 rows towards older text, no further than the oldest
    void scrollForward();   // 5 rows towards the newest text
    void scrollToNewest();

    // Row r of the history, 0 = oldest kept row, ROWS - 1 = the last one. The text ends at its
    // first zero. Rows are addressed logically; how they sit in memory is the window's business.
    const char* row(int r) const;
    // How row r goes on: -1 when it ended with a line break (and for the row being written);
    // otherwise it was full and the next row continues it, after the given number of blanks that
    // the break took away (0 where a word longer than the row was cut).
    int wrappedBlanks(int r) const;
    // The row range the drawer shows: rows first..last (inclusive) given cursorRow, scrollBack and
    // visibleRows, clamped to the buffer.
    void visibleRange(int& first, int& last) const;

    // ---- drawing (window_draw.cpp); the screens call these every frame in their own order.

    // Gives the background an animation (the picture owns it from now on) in its reset state.
    // While it runs (active), drawText shows nothing: an opening window shows no text yet.
    void attachModifier(CAnimationModifier* m);
    // The background at (x, y), advancing its animation by one frame.
    void drawBackground();
    // The visible rows in colorText, 14 pixels apart from (textLeft, textTop); a row that starts
    // with a colour code is drawn in its own colour, and an empty row still takes its place.
    void drawText() const;
    // printf-style text (at most MAX_PRINT characters) at (x + dx, y + dy), outside the buffer.
    void drawTextAt(int dx, int dy, int r, int g, int b, const char* fmt, ...) const
        __attribute__((format(printf, 7, 8)));
    // A line from (x + x1, y + y1) to (x + x2, y + y2).
    void drawLineAt(int x1, int y1, int x2, int y2, int r, int g, int b) const;

    int x = 0, y = 0, width = 0, height = 0;
    int columns = COLUMNS;
    int visibleRows = 0;
    int cursorColumn = 0, cursorRow = 0;
    int textLeft = 0, textTop = 0;
    int scrollBack = 0;
    char backgroundPath[1024] = {};
    zemImage background;
    int hasBackground = 0;
    CAnimationModifier* modifier = nullptr;  // owned by background

  private:
    void loadBackground(const char* picture);
    char* rowPtr(int r) { return &text_[((firstRow_ + r) & (ROWS - 1)) * ROW_CHARS]; }
    void newRow();
    // Ends a full row: the next one continues it, after `blanks` blanks the break took away.
    void wrapTo(int blanks);
    // Where the current row is full: `columns` drawn characters after its colour code.
    int rowLimit(int wrapAt);
    // Starts the next row because the current one is full, taking along the last word that does
    // not fit when a blank before it leaves the row something to hold.
    void wrapRow(int wrapAt);
    struct FreeText {
        void operator()(char* p) const { std::free(p); }
    };
    // ROWS x ROW_CHARS, a ring starting at firstRow_. Allocated zeroed by the system: most windows
    // only ever hold a few rows, so pages never written stay untouched.
    std::unique_ptr<char[], FreeText> text_;
    int firstRow_ = 0;
    bool liveRow_ = false;  // the current row is the live row
    unsigned changes_ = 0;
};

// The game's windows that every module prints into.
extern zemGameWindow gConsoleWindow;
extern zemGameWindow gTipWindow;
// Game-clock second when the tip window was last filled.
extern int tipTime;

// Clears the tip window and shows "Tip: " and text in it.
void showTip(const char* text);
