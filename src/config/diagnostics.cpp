/*
 * Routes every Diagnostic to one replaceable sink, by default a log sink that writes a single line
 * marked [ERROR] or [WARNING]. diagnosef formats a message into a Diagnostic and passes it to
 * diagnose.
 */
#include "config/diagnostics.h"

#include <cstdarg>
#include <cstdio>

#include "config/log.h"

namespace {

// The game's sink: one log line per report, errors marked the way every other log error is.
class LogSink final : public DiagnosticSink {
  public:
    void report(const Diagnostic& d) override {
        const char* mark = d.severity == Severity::Error ? "[ERROR]" : "[WARNING]";
        // The line number never reaches the log; the file appears only when logNamesFile is set.
        if (d.logNamesFile)
            gLog.print("\n%s%s - %s (%s)", mark, d.who.c_str(), d.message.c_str(), d.file.c_str());
        else
            gLog.print("\n%s%s - %s", mark, d.who.c_str(), d.message.c_str());
    }
} gLogSink;

DiagnosticSink* gSink = &gLogSink;

}  // namespace

void setDiagnosticSink(DiagnosticSink* sink) {
    // Null restores the log sink, so gSink is never null.
    gSink = sink ? sink : &gLogSink;
}

void diagnose(const Diagnostic& d) {
    gSink->report(d);
}

void diagnosef(Severity severity, const std::string& file, int line, const char* who,
               const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    // A message longer than 1023 characters is cut.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    Diagnostic d;
    d.severity = severity;
    d.file = file;
    d.line = line;
    d.who = who ? who : "";
    d.message = text;
    diagnose(d);
}
