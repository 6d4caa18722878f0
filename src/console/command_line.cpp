#include "console/command_line.h"

#include <algorithm>
#include <cstring>

#include "config/keys.h"
#include "config/log.h"
#include "console/window.h"
#include "state/gameclock.h"

namespace {
// Characters a key may type: no control codes, which would break or wipe the console row.
bool typable(int code) {
    return code >= ' ' && code <= 255 && code != 127;
}
}  // namespace

CommandLine::CommandLine() = default;

void CommandLine::key(int code, zemGameWindow& console, const CompletionSources& names) {
    switch (code) {
        case KEY_BACKSPACE:
            if (cursor_ > 0) erase(--cursor_);
            break;
        case KEY_DELETE:
            if (cursor_ < int(line_.size())) erase(cursor_);
            break;
        case KEY_LEFT:
            if (cursor_ > 0) --cursor_;
            break;
        case KEY_RIGHT:
            if (cursor_ < int(line_.size())) ++cursor_;
            break;
        case KEY_HOME:
            cursor_ = 0;
            break;
        case KEY_END:
            cursor_ = int(line_.size());
            break;
        case KEY_ENTER:
            if (!line_.empty()) entered_ = 1;
            break;
        case KEY_PAGEUP:
            console.scrollBackward();
            break;
        case KEY_PAGEDOWN:
            console.scrollForward();
            break;
        case KEY_UP:
            historyUp();
            break;
        case KEY_DOWN:
            historyDown();
            break;
        case KEY_TAB:
            complete(names);
            break;
        default:
            if (typable(code) && cursor_ < TYPED_COLUMNS) {
                console.scrollToNewest();
                insertChar(char(code));
            }
            break;
    }
    lastKey_ = code;
}

// A line at the typing limit keeps its length: the new character pushes the line's last one off.
// A completion may have made the line longer than the limit; the same rule keeps the whole of it
// consistent instead of dropping a character from its middle.
void CommandLine::insertChar(char c) {
    if (int(line_.size()) >= TYPED_COLUMNS) line_.pop_back();
    line_.insert(line_.begin() + cursor_, c);
    ++cursor_;
}

void CommandLine::erase(int at) {
    line_.erase(line_.begin() + at);
}

void CommandLine::show(const std::string& text) {
    line_.assign(text, 0, MAX_LINE);
    cursor_ = int(line_.size());
}

void CommandLine::historyUp() {
    if (historyPos_ == historyCount_ && historyCount_ != 0) savedLine_ = line_;
    if (historyPos_ >= 1) --historyPos_;
    gLog.print("\nKEY_UP : %d", historyPos_);
    if (historyCount_ > 0) show(history_[historyPos_]);
}

void CommandLine::historyDown() {
    if (historyPos_ < historyCount_ - 1) {
        ++historyPos_;
        gLog.print("\nKEY_DOWN : %d", historyPos_);
        show(history_[historyPos_]);
    } else if (historyPos_ < historyCount_) {
        // Leaving the newest entry brings back what was being typed; from then on the typed line
        // is what is shown, so a further KEY_DOWN has nothing newer to go to and leaves it alone.
        show(savedLine_);
        historyPos_ = historyCount_;
        gLog.print("\nrestore original command line [%s]", line_.c_str());
    }
}

void CommandLine::pushHistory() {
    if (historyCount_ == HISTORY_SIZE) {
        for (int i = 1; i < HISTORY_SIZE; ++i) history_[i - 1].swap(history_[i]);
        --historyCount_;
    }
    history_[historyCount_++] = line_;
    historyPos_ = historyCount_;
    cursor_ = 0;
    entered_ = 0;
    line_.clear();
    tabChain_ = false;
}

std::string CommandLine::displayLine(int room) const {
    const int msOfSecond = (gameClockMs() % 1000 + 1000) % 1000;
    std::string out = line_.substr(0, cursor_);
    out += msOfSecond < 500 ? ' ' : '|';
    out += line_.substr(cursor_);
    if (room < 1) room = 1;
    if (int(out.size()) > room) out = out.substr(std::max(0, cursor_ + 1 - room), size_t(room));
    return out;
}

void CommandLine::reset() {
    line_.clear();
    cursor_ = 0;
    entered_ = 0;
    historyCount_ = 0;
    historyPos_ = 0;
    // The last level's TAB chain points into a line that is gone.
    tabChain_ = false;
}

void CommandLine::complete(const CompletionSources& names) {
    const bool repeat =
        lastKey_ == KEY_TAB && tabChain_ && cursor_ == tabCursor_ && tabEnd_ <= int(line_.size());
    if (repeat) {
        ++tabIndex_;
    } else {
        tabChain_ = false;
        const int c = cursor_;
        // Only a word that ends at the cursor is completed, never the inside of one.
        if (c == 0 || (c < int(line_.size()) && line_[c] != ' ')) return;
        int start = c, walk = c - 1;
        if (line_[c - 1] != ' ') {
            while (walk > 0 && line_[walk] != ' ') --walk;
            start = line_[walk] == ' ' ? walk + 1 : 0;
        }
        tabPrefix_.assign(line_, start, c - start);
        tabIndex_ = 0;
        tabFirstWord_ = walk == 0;
        tabStart_ = start;
        tabEnd_ = c;
        tabCursor_ = c;
        tabChain_ = true;
    }

    // Every press of one chain asks the same lists in the same order as its first press did.
    const CompletionSource* order[3] = {names.hosts, names.files, nullptr};
    if (tabFirstWord_) order[0] = names.commands, order[1] = names.hosts, order[2] = names.files;
    const char* name = nullptr;
    for (const CompletionSource* source : order)
        if (source && (name = source->lookup(tabPrefix_.c_str(), tabIndex_))) break;
    gLog.print("\nTAB : [%s][%d]->[%s]", tabPrefix_.c_str(), tabIndex_, name ? name : "");
    if (!name) return;

    // The name replaces the text that stands for the completion so far: the typed prefix on the
    // first press, the previous name (and the blank added with it) on every later one.
    const std::string rest = line_.substr(tabEnd_);
    std::string inserted = name;
    if (rest.empty() || rest[0] != ' ') inserted += ' ';
    std::string next = line_.substr(0, tabStart_) + inserted + rest;
    if (int(next.size()) > MAX_LINE) return;  // only a name far beyond any real one gets here
    line_.swap(next);
    tabEnd_ = tabStart_ + int(inserted.size());
    cursor_ = tabStart_ + int(std::strlen(name)) + 1;
    tabCursor_ = cursor_;
}
