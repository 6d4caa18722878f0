/*
 * Runs console commands typed by the player. Each command is a row in a singly linked list, with
 * the newest registration at the head, and its name is also kept in a completion dictionary in
 * registration order. initCommands fills the list in a fixed order: built-ins first, then alias
 * files (which can only point at names already registered), then the easter egg. execCommand
 * splits a typed line into a word and a parameter, and exec_Command runs every row with that name
 * against the attached console window. consolePrint and consoleNote translate the format, then
 * print into that same window, so a console must be attached before any command output appears.
 */
#include "commands/engine.h"

#include <cctype>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "commands/commands.h"
#include "commands/param_words.h"
#include "config/language.h"
#include "config/log.h"
#include "config/paths.h"
#include "config/textfile.h"
#include "console/window.h"
#include "platform/platform.h"
#include "world/level.h"

qoCommandEngine gCommandEngine;
LevelState gLevelState;

void CompletionDictionary::add(const char* name) {
    // A null name is stored as an empty one. Once all SLOTS are used, further names are logged and
    // dropped, and longer names are truncated to NAME_CHARS-1 characters.
    if (!name) name = "";
    if (count >= SLOTS) {
        gLog.print("\nERROR : Command dictionary full (%s)", name);
        return;
    }
    std::snprintf(names[count], NAME_CHARS, "%s", name);
    ++count;
}

// Returns the n-th name (counting from 0, in add order) that starts with prefix. With fewer
// matches than that, it returns the last match. For example, with "scan", "set" and "sort", prefix
// "s" gives "set" for n=1 and "sort" for n=5.
const char* CompletionDictionary::lookup(const char* prefix, int n) const {
    if (!prefix || !*prefix) return nullptr;
    const size_t len = std::strlen(prefix);
    const char* found = nullptr;
    int seen = 0;
    for (int i = 0; i < count; ++i) {
        if (std::strncmp(names[i], prefix, len) != 0) continue;
        found = names[i];
        if (seen++ == n) break;
    }
    return found;
}

qoCommandEngine::qoCommandEngine() = default;

qoCommandEngine::~qoCommandEngine() {
    reset();
}

// Deletes every row and detaches the console, so commands after a reset print the critical error
// until a window is attached again.
void qoCommandEngine::reset() {
    while (head_) {
        CommandEntry* next = head_->next;
        delete head_;
        head_ = next;
    }
    commandNames.clear();
    console = nullptr;
}

void qoCommandEngine::registerCommand(const char* name, CommandHandler handler) {
    CommandEntry* row = new CommandEntry;
    std::snprintf(row->name, sizeof row->name, "%s", name ? name : "");
    row->handler = handler;
    // Rows are prepended, so findCommand returns the latest registration of a name. A duplicate
    // name keeps both rows, and exec_Command runs both, newest first.
    row->next = head_;
    head_ = row;
    commandNames.add(row->name);
}

const CommandEntry* qoCommandEngine::findCommand(const char* name) const {
    if (!name) return nullptr;
    for (const CommandEntry* row = head_; row; row = row->next)
        if (std::strcmp(row->name, name) == 0) return row;
    return nullptr;
}

void qoCommandEngine::initCommands(const char* aliasPath) {
    for (const BuiltinCommand& c : kBuiltinCommands)
        if (c.handler) registerCommand(c.name, c.handler);
    loadAliases(aliasPath);
    // Registered without a look at the table: an alias file that takes this name makes the word
    // run both handlers.
    registerCommand("plomrix", command_Plomrix);
}

void qoCommandEngine::loadAliases(const char* path) {
    gLog.print("\n initGameEngine() - loading command aliases");
    if (!path) return;
    // The Indonesian words stay commands in every language (a player's hands keep their habits);
    // an edition of the file only adds its own words on top.
    {
        // The base alias file is loaded while an OriginalsOnly object is alive; that scope ends
        // before the edition file is read.
        OriginalsOnly originals;
        loadAliasFile(path);
    }
    const ng::Language language = ng::gameLanguage();
    if (language == ng::Language::Indonesian) return;
    const std::string edition = editionPath(ng::hostSpelling(path), language);
    if (!edition.empty()) loadAliasFile(edition.c_str());
}

void qoCommandEngine::loadAliasFile(const char* path) {
    // Only a plain file counts: a pipe or device in its place must not hold up the start.
    FILE* f = openContentFile(path, "rb");
    if (!f) return;
    char line[1024];
    while (std::fgets(line, sizeof line, f)) {
        // Lines starting with ';' are skipped. A line longer than 1023 characters is split by
        // fgets, and each piece is parsed as a line of its own.
        if (line[0] == ';') continue;
        char alias[256], target[256];
        const char* p = paramWord(line, alias, sizeof alias);
        paramWord(p, target, sizeof target);
        if (!alias[0] || !target[0]) continue;
        // The target must already be registered, so an alias can point at an alias defined earlier
        // in the same file. An alias that is already a command name is silently ignored.
        const CommandEntry* existing = findCommand(target);
        if (!existing) {
            gLog.print("\nError (alias): Perintah [%s] tidak ada", target);
        } else if (!findCommand(alias)) {
            registerCommand(alias, existing->handler);
            gLog.print("Tambahan alias: [%s] -> [%s]", alias, target);
        }
    }
    std::fclose(f);
}

namespace {
std::string withoutTrailingBlanks(const char* text) {
    std::string s = text ? text : "";
    // When the text is all blanks, find_last_not_of gives npos, and npos+1 wraps to 0, so the
    // whole string is erased. For example, "ls   " becomes "ls" and "   " becomes "".
    s.erase(s.find_last_not_of(' ') + 1);
    return s;
}
}  // namespace

int qoCommandEngine::exec_Command(const char* word, const char* rawParam) {
    if (!console) {
        gLog.print("\n[CRITICAL ERROR] exec_Command() - no display window attached.");
        return 0;
    }
    if (!word) word = "";
    const std::string param = withoutTrailingBlanks(rawParam);
    // The parameter is cut to MAX_PARAM characters before it is split into words.
    const CommandParam words(param.substr(0, MAX_PARAM).c_str());
    int ran = 0;
    for (const CommandEntry* row = head_; row; row = row->next) {
        if (std::strcmp(row->name, word) != 0) continue;
        row->handler(words);
        ran = 1;
    }
    if (ran) return 1;
    console->print("\n Perintah tidak diketahui: [%s](param: %s)", word, param.c_str());
    console->print("\n Ketik HELP, untuk melihat daftar perintah yang tersedia\n");
    return 0;
}

void qoCommandEngine::execCommand(const char* line) {
    // Leading blanks are skipped, and the word runs to the first blank, truncated to MAX_PARAM.
    // For example, "connect  alpha 110 " gives the word "connect" and the parameter " alpha 110",
    // whose leading blank is kept.
    if (!line) line = "";
    while (*line == ' ') ++line;
    const size_t n = std::strcspn(line, " ");
    char word[MAX_PARAM + 1];
    std::snprintf(word, sizeof word, "%.*s", static_cast<int>(n), line);
    // The parameter is everything after the one blank that ends the word, blanks included.
    char cut[MAX_PARAM + 1];
    std::snprintf(cut, sizeof cut, "%s", line[n] == ' ' ? line + n + 1 : "");
    const std::string param = withoutTrailingBlanks(cut);

    // The HELP tip appears only when no row ran. The line is logged either way.
    if (exec_Command(word, param.c_str()) == 0)
        showTip("\n Ketik HELP,\nuntuk mengetahui semua perintah.");
    gLog.print("\nexecCommand : [%s][%s]", word, param.c_str());
}

namespace {
void vprintToConsole(bool ownRow, const char* fmt, va_list args) {
    zemGameWindow* w = gCommandEngine.console;
    if (!w || !fmt) return;
    char text[zemGameWindow::MAX_PRINT + 1];
    // The format is translated first, and the arguments are applied to the translated text. Output
    // is cut at MAX_PRINT characters, and a formatting error prints nothing.
    if (std::vsnprintf(text, sizeof text, ng::tr(fmt), args) < 0) text[0] = '\0';
    // A note first clears the live row, then ends its text with a newline so it stands on a row of
    // its own.
    if (ownRow) w->showLiveRow("");
    w->printText(text);
    if (ownRow) w->printText("\n");
}
}  // namespace

void consolePrint(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vprintToConsole(false, fmt, args);
    va_end(args);
}

void consoleNote(const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    vprintToConsole(true, fmt, args);
    va_end(args);
}

void command_NextLevel(const CommandParam&) {
    // A request still standing means the countdown runs already: say so rather than nothing.
    if (gLevelState.nextLevelRequested) {
        consolePrint("\n Hitung mundur ke level berikutnya sudah berjalan.\n");
        return;
    }
    // The flag is only raised here; nothing in this function starts or clears the countdown.
    gLevelState.nextLevelRequested = 1;
}

void command_Plomrix(const CommandParam&) {
    consolePrint("\n Selamat anda berhasil menemukan EASTER EGG!\n Game ini murni freeware :-)\n");
}

void fillCompletionDictionaries(const qoGameLevel& level) {
    // Host completion is rebuilt from scratch and offers only hosts whose mKnown is exactly 1.
    gLevelState.hostNames.clear();
    for (const qoHost& h : level.mHosts)
        if (h.mKnown == 1) gLevelState.hostNames.add(h.mName.c_str());
}
