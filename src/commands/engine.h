// The command engine: turns a line typed at the console into calls of command handlers. It owns
// what lives as long as the process: the command table, the alias rows, the command names TAB
// completes and the console it prints into. What a level holds (host and file names, the
// next-level request, the running operation, the trace timer and the bounced link) is the
// level's record, gLevelState (commands/level_state.h).
#pragma once

#include "commands/level_state.h"
#include "commands/param_words.h"

class zemGameWindow;
class qoGameLevel;

// A handler gets the parameter already split into words (at most qoCommandEngine::MAX_PARAM
// characters of it); every row of a word sees the same one.
using CommandHandler = void (*)(const CommandParam& param);

struct CommandEntry {
    char name[256];
    CommandHandler handler;
    CommandEntry* next;  // the next older row
};

class qoCommandEngine {
  public:
    static constexpr int MAX_PARAM = 1023;

    qoCommandEngine();
    ~qoCommandEngine();
    qoCommandEngine(const qoCommandEngine&) = delete;
    qoCommandEngine& operator=(const qoCommandEngine&) = delete;

    // Back to a freshly constructed engine: no rows, no command names, no console.
    void reset();

    // Engine start: the 25 built-in commands in their fixed order, the aliases of aliasPath (a
    // missing file means no aliases), then the hidden command.
    void initCommands(const char* aliasPath = "zem-data/command.alias");
    // Adds a row at the head of the table and the name to commandNames. A name may be registered
    // more than once; every row of a name runs.
    void registerCommand(const char* name, CommandHandler handler);
    // The newest row of that exact name, or nullptr.
    const CommandEntry* findCommand(const char* name) const;
    const CommandEntry* firstRow() const { return head_; }
    // One alias per line: "new-name existing-name"; ";" starts a comment line. The file itself,
    // then its edition in the game's language (config/paths.h), which adds words.
    void loadAliases(const char* path);
    void loadAliasFile(const char* path);

    // Runs every row named word with param (less its trailing blanks). 1 if a handler ran; else
    // the unknown-command lines go to the console and 0 is returned.
    int exec_Command(const char* word, const char* param);
    // Splits a submitted console line into word and parameter and dispatches it; an unknown word
    // also shows the HELP tip.
    void execCommand(const char* line);

    CompletionDictionary commandNames;
    zemGameWindow* console = nullptr;  // where every handler prints

  private:
    CommandEntry* head_ = nullptr;
};

extern qoCommandEngine gCommandEngine;

// Level start: the command line completes the names of the level's hosts known from the start,
// and no name of an earlier level.
void fillCompletionDictionaries(const qoGameLevel& level);

// Prints into the command engine's console window (nothing when none is attached). Handlers answer
// through this; text from files, hosts or the player goes in through "%s".
void consolePrint(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// One line of its own in the console for what happens between commands (an operation that ends,
// a trace that catches the player): it starts on a row of its own, in the live row's place, and
// ends with a line break.
void consoleNote(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
