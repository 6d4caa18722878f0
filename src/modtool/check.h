// Checks a story the way the game reads it: the story file, its level list and every level are
// loaded by the game's own loaders, and everything they report is collected, not just the first
// problem. Run with the game folder as the current directory. A story with a language edition
// (an "en/" folder in its own) is loaded once more in that language: its texts are held to the
// same windows, its objectives and mails must ask the same as the original's, and every file in it
// must translate a file that exists.
#pragma once

#include <string>
#include <vector>

#include "config/diagnostics.h"

struct CheckReport {
    std::vector<Diagnostic> items;  // in the order they were met
    int errors = 0, warnings = 0;
};

CheckReport checkStory(const std::string& storyFile);

// "file:line: error|warning: message" (without ":line" for reports about a whole file).
std::string formatDiagnostic(const Diagnostic& d);
