// What the content readers meet in a story, reported through one sink: the game writes each report
// into its log, the story tool prints it as "file:line: error|warning: message". One reader, two
// audiences, so a story that the tool passes is a story the game reads the same way.
#pragma once

#include <string>

enum class Severity { Warning, Error };

struct Diagnostic {
    Severity severity = Severity::Error;
    std::string file;  // the content file, as the game named it
    int line = 0;      // 1-based; 0 when the report is about the file as a whole
    std::string who;   // the routine, for the log line
    std::string message;
    // The log line names the file after the message: "who - message (file)".
    bool logNamesFile = false;
};

class DiagnosticSink {
  public:
    virtual ~DiagnosticSink() = default;
    virtual void report(const Diagnostic& d) = 0;
};

// The sink that reports go to; nullptr puts the game's own back (the application log).
void setDiagnosticSink(DiagnosticSink* sink);

// Reports through the current sink.
void diagnose(const Diagnostic& d);
// The same, with a printf-style message.
void diagnosef(Severity severity, const std::string& file, int line, const char* who,
               const char* fmt, ...) __attribute__((format(printf, 5, 6)));
