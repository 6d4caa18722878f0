#include "config/log.h"

#include <cstdarg>
#include <cstdio>

zemLog gLog;

namespace {
FILE* gLogFile = nullptr;
}

bool logOpen(const char* path) {
    if (gLogFile) std::fclose(gLogFile);
    gLogFile = path ? std::fopen(path, "w") : nullptr;
    if (!gLogFile) return false;
    gLog.print("zemLog::zemLog() - log file opened.");
    return true;
}

void logClose() {
    if (!gLogFile) return;
    gLog.print("\nzemLog::~zemLog() - log file closed..");
    std::fclose(gLogFile);
    gLogFile = nullptr;
}

bool logIsOpen() {
    return gLogFile != nullptr;
}

void zemLog::print(const char* fmt, ...) {
    if (!gLogFile || !fmt) return;
    char text[1024];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (n < 0) return;
    std::fputs(text, gLogFile);
    std::fflush(gLogFile);
}
