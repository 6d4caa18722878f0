#include "console/window.h"

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <new>

#include "config/colorcode.h"
#include "config/language.h"
#include "config/log.h"
#include "config/textfile.h"
#include "render/font.h"
#include "state/gameclock.h"

zemGameWindow gConsoleWindow;
zemGameWindow gTipWindow;
int tipTime = 0;

zemGameWindow::zemGameWindow()
    : text_(static_cast<char*>(std::calloc(size_t(ROWS) * ROW_CHARS, 1))) {
    if (!text_) throw std::bad_alloc();
}

// Rows wrap where the window's frame ends (15 pixels of margin on the left, 8 on the right), so
// a long line, such as `login` reporting every service of a host on one line, stays inside its
// window instead of running over its neighbours; never more than the rows hold.
int zemGameWindow::columnsFor(int width) {
    return std::clamp((width - 15 - 8) / FONT_ADVANCE, 1, COLUMNS);
}

void zemGameWindow::create(int x_, int y_, int width_, int height_, const char* picture,
                           bool titleBar) {
    x = x_;
    y = y_;
    width = width_;
    height = height_;
    std::snprintf(backgroundPath, sizeof backgroundPath, "%s", picture ? picture : "");
    loadBackground(picture);
    textLeft = x + 15;
    textTop = y + (titleBar ? 35 : 15);
    columns = columnsFor(width);
    visibleRows = height / ROW_HEIGHT - 2;
    gLog.print("\nzemGameWindow::create() - text area : %d x %d", columns, visibleRows);
}

void zemGameWindow::clear() {
    ++changes_;
    // Until the ring first turns, only rows 0..cursorRow were ever written: screens clear their
    // windows every frame, and a whole ring is 800 KB.
    const size_t used = firstRow_ == 0 ? size_t(cursorRow) + 1 : size_t(ROWS);
    std::memset(text_.get(), 0, used * ROW_CHARS);
    firstRow_ = 0;
    cursorColumn = 0;
    cursorRow = 0;
    scrollBack = 0;
    liveRow_ = false;
}

// The cursor never rests past the last row: the moment it would, the oldest row leaves the ring
// (its storage becomes the new, empty last row), so every later write stays inside the buffer.
void zemGameWindow::newRow() {
    cursorColumn = 0;
    if (cursorRow < ROWS - 1) {
        ++cursorRow;
        return;
    }
    std::memset(rowPtr(0), 0, ROW_CHARS);
    firstRow_ = (firstRow_ + 1) & (ROWS - 1);
}

int zemGameWindow::rowLimit(int wrapAt) {
    char* row = rowPtr(cursorRow);
    row[cursorColumn] = '\0';
    ColorCode code;
    if (!parseColorCode(row, code)) return wrapAt;
    const int codeChars = static_cast<int>(code.visible - row);
    return codeChars <= CODE_CHARS ? wrapAt + codeChars : wrapAt;
}

void zemGameWindow::wrapTo(int blanks) {
    rowPtr(cursorRow)[ROW_CHARS - 1] = static_cast<char>(1 + std::min(blanks, 254));
    newRow();
}

int zemGameWindow::wrappedBlanks(int r) const {
    if (r < 0 || r >= cursorRow) return -1;
    const unsigned char mark = static_cast<unsigned char>(row(r)[ROW_CHARS - 1]);
    return mark == 0 ? -1 : mark - 1;
}

void zemGameWindow::wrapRow(int wrapAt) {
    char* row = rowPtr(cursorRow);
    const int start = rowLimit(wrapAt) - wrapAt;  // the colour code stays where it is
    int blank = cursorColumn - 1;
    while (blank > start && row[blank] != ' ') --blank;
    int keep = blank;
    while (keep > start && row[keep - 1] == ' ') --keep;
    if (blank <= start || keep <= start) {
        // One word fills the row: it breaks where the row ends.
        wrapTo(0);
        return;
    }
    char word[ROW_CHARS];
    const int length = cursorColumn - blank - 1;
    std::memcpy(word, row + blank + 1, size_t(length));
    std::memset(row + keep, 0, size_t(cursorColumn - keep));
    wrapTo(blank - keep + 1);
    std::memcpy(rowPtr(cursorRow), word, size_t(length));
    cursorColumn = length;
}

void zemGameWindow::printText(const char* text) {
    ++changes_;
    if (!text) text = "";
    // columns is open for the drawing side to read; never let it push a write past a row.
    const int wrapAt = columns > 0 && columns <= COLUMNS ? columns : COLUMNS;
    const char* const end = text + strnlen(text, MAX_PRINT);
    const char* p = text;
    if (liveRow_) {
        // The text takes the live row's place, and that row already stands below the last one.
        liveRow_ = false;
        std::memset(rowPtr(cursorRow), 0, ROW_CHARS);
        cursorColumn = 0;
        if (p < end && *p == '\n') ++p;
    }
    // Character by character this is: wrap when the row is full, then break, wipe or store. A run
    // of plain characters only ever stores, so each run is copied into its row in one piece, up to
    // the next break or wipe or the end of the row, whichever comes first.
    while (p < end) {
        int limit = rowLimit(wrapAt);
        if (cursorColumn >= limit) {
            if (*p == ' ') {
                // The row ends at a word's end: the blanks there are the break.
                const char* const blanks = p;
                while (p < end && *p == ' ') ++p;
                wrapTo(static_cast<int>(p - blanks));
                continue;
            }
            if (*p == '\n' || *p == '\r')
                wrapTo(0);
            else
                wrapRow(wrapAt);
            limit = rowLimit(wrapAt);
        }
        if (*p == '\n') {
            newRow();
            ++p;
        } else if (*p == '\r') {
            std::memset(rowPtr(cursorRow), 0, ROW_CHARS);
            cursorColumn = 0;
            ++p;
        } else {
            size_t n = size_t(std::min<ptrdiff_t>(end - p, limit - cursorColumn));
            if (const void* at = std::memchr(p, '\n', n))
                n = size_t(static_cast<const char*>(at) - p);
            if (const void* at = std::memchr(p, '\r', n))
                n = size_t(static_cast<const char*>(at) - p);
            std::memcpy(rowPtr(cursorRow) + cursorColumn, p, n);
            cursorColumn += int(n);
            p += n;
        }
    }
    rowPtr(cursorRow)[cursorColumn] = '\0';
}

void zemGameWindow::showLiveRow(const char* text) {
    if (!liveRow_) {
        // Whatever the last print left on its row stays there.
        if (cursorColumn > 0) {
            rowPtr(cursorRow)[cursorColumn] = '\0';
            newRow();
        }
        liveRow_ = true;
    }
    char* row = rowPtr(cursorRow);
    std::memset(row, 0, ROW_CHARS);
    const size_t n = text ? strnlen(text, ROW_CHARS - 2) : 0;
    std::memcpy(row, text, n);
    cursorColumn = int(n);
}

void zemGameWindow::print(const char* fmt, ...) {
    char text[MAX_PRINT + 1];
    text[0] = '\0';
    if (fmt) {
        va_list args;
        va_start(args, fmt);
        if (std::vsnprintf(text, sizeof text, ng::tr(fmt), args) < 0) text[0] = '\0';
        va_end(args);
    }
    printText(text);
}

void zemGameWindow::displayFile(const char* path, int clearFirst) {
    if (clearFirst == 1) clear();
    // Content names its files with either separator (a host's greeting, the help texts).
    std::string text;
    if (!path || !readShownText(path, "zemGameWindow::displayFile()", text)) {
        gLog.print("\nzemGameWindow::displayFile() - failed to open : %s", path ? path : "");
        return;
    }
    printLines(text);
}

void zemGameWindow::printLine(const std::string& line) {
    for (size_t at = 0; at < line.size(); at += MAX_PRINT)
        printText(line.substr(at, MAX_PRINT).c_str());
    printText("\n");
}

void zemGameWindow::printLines(const std::string& text, size_t at) {
    std::string line;
    while (nextTextLine(text, at, line)) printLine(line);
}

void zemGameWindow::scrollBackward() {
    scrollBack += 5;
    const int limit = cursorRow + 2 - visibleRows;
    if (scrollBack > limit) scrollBack = limit;
    if (scrollBack < 0) scrollBack = 0;
}

void zemGameWindow::scrollForward() {
    scrollBack -= 5;
    if (scrollBack < 0) scrollBack = 0;
}

void zemGameWindow::scrollToNewest() {
    scrollBack = 0;
}

const char* zemGameWindow::row(int r) const {
    if (r < 0 || r >= ROWS) return "";
    return &text_[((firstRow_ + r) & (ROWS - 1)) * ROW_CHARS];
}

void zemGameWindow::visibleRange(int& first, int& last) const {
    last = cursorRow - scrollBack;
    first = last - visibleRows + 2;
    if (first < 0) {
        first = 0;
        last = visibleRows - 2;
    }
    if (last > ROWS - 1) last = ROWS - 1;
}

void showTip(const char* text) {
    gTipWindow.clear();
    gTipWindow.print("%s%s", "Tip: ", text ? ng::tr(text) : "");
    tipTime = gameClockSeconds();
}
