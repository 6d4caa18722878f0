// The application log: one plain English text file for the developers, written by every module.
// Any number of zemLog objects may exist; they hold no state and all write to the one file that
// logOpen() opened. Without an open file (never opened, or it could not be created) printing is a
// harmless no-op, so the game runs on without a log.
#pragma once

#include <cstddef>

class zemLog {
  public:
    // Formats printf-style (cut to 1023 characters) and appends exactly that text. It reaches the
    // file at the next logFlush (the main loop's, once a frame), at logClose, at exit and when the
    // game crashes on a signal, so the file still holds the last message of a game that stops
    // abruptly. No line break is added: every message carries its own leading "\n".
    void print(const char* fmt, ...) __attribute__((format(printf, 2, 3)));
    // Appends length bytes of text as they are, uncut: a line its writer put together itself
    // (a level's file rules, too many to format each through printf).
    void write(const char* text, size_t length);
};

// Creates the log file anew (an old one is emptied) and writes its opening line. Returns false
// when the file cannot be created; the game then runs without a log. Opening again closes the
// previous file first (without its closing line).
bool logOpen(const char* path = "application.log");
// Writes what is waiting to the file (once a frame, and before anyone reads the file).
void logFlush();
// Writes the closing line and closes the file. Harmless when no file is open.
void logClose();
bool logIsOpen();

extern zemLog gLog;
