#include "config/log.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "platform/before_wait.h"

zemLog gLog;

namespace {

// Lines wait here and reach the file once a frame: loading a large level logs a line per file
// rule, and a write per line cost more than the loading itself. Plain write() on a fixed buffer,
// so the crash handler can empty it with async-signal-safe calls alone.
constexpr size_t kBufferSize = 64 * 1024;
char gBuffer[kBufferSize];
volatile size_t gUsed = 0;
volatile int gFd = -1;
// Lines come from the main thread; the lock only keeps a stray one from another thread whole.
std::mutex gMutex;

void writeAll(int fd, const char* p, size_t n) {
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0) {
            if (errno == EINTR) continue;
            return;
        }
        p += w;
        n -= size_t(w);
    }
}

void flushBuffer() {
    const int fd = gFd;
    const size_t used = gUsed;
    gUsed = 0;
    if (fd >= 0 && used > 0) writeAll(fd, gBuffer, used);
}

// A game that crashes still leaves every line it wrote: the handler writes out what waits and
// lets the signal take its course (the handler is reset before it runs, so raising again ends
// the process as the signal would have).
constexpr int kCrashSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

void onCrash(int sig) {
    flushBuffer();
    ::raise(sig);
}

void installCrashHandlers() {
    static bool installed = false;
    if (installed) return;
    installed = true;
    for (int sig : kCrashSignals) {
        struct sigaction old {};
        if (sigaction(sig, nullptr, &old) != 0 || old.sa_handler != SIG_DFL) continue;
        struct sigaction sa {};
        sa.sa_handler = onCrash;
        sigemptyset(&sa.sa_mask);
        sa.sa_flags = SA_RESETHAND | SA_NODEFER;
        sigaction(sig, &sa, nullptr);
    }
    // exit() from anywhere, without logClose, keeps the lines too.
    std::atexit(flushBuffer);
}

}  // namespace

bool logOpen(const char* path) {
    if (gFd >= 0) {
        flushBuffer();
        ::close(gFd);
        gFd = -1;
    }
    gUsed = 0;
    if (!path) return false;
    gFd = ::open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (gFd < 0) return false;
    installCrashHandlers();
    // A message box may be the last thing the player sees of this run.
    ng::setBeforeWaitHook(logFlush);
    gLog.print("zemLog::zemLog() - log file opened.");
    logFlush();  // the old run's file is visibly replaced from the first moment
    return true;
}

void logFlush() {
    std::lock_guard<std::mutex> lock(gMutex);
    flushBuffer();
}

void logClose() {
    if (gFd < 0) return;
    gLog.print("\nzemLog::~zemLog() - log file closed..");
    std::lock_guard<std::mutex> lock(gMutex);
    flushBuffer();
    ::close(gFd);
    gFd = -1;
}

bool logIsOpen() {
    return gFd >= 0;
}

void zemLog::print(const char* fmt, ...) {
    if (gFd < 0 || !fmt) return;
    // Formatted straight into the buffer, emptied first when what is left of it might not hold a
    // whole message: no copy on the side for each of the thousands of lines a level logs.
    constexpr size_t kMessageMax = 1024;
    std::lock_guard<std::mutex> lock(gMutex);
    if (gUsed + kMessageMax > kBufferSize) flushBuffer();
    char* const at = gBuffer + gUsed;
    va_list args;
    va_start(args, fmt);
    const int n = std::vsnprintf(at, kMessageMax, fmt, args);
    va_end(args);
    if (n < 0) return;
    // Cut as the message was cut, and at a NUL an argument carried, as it always was.
    gUsed = gUsed + std::strlen(at);
}

void zemLog::write(const char* text, size_t length) {
    if (gFd < 0 || !text || length == 0) return;
    std::lock_guard<std::mutex> lock(gMutex);
    if (gUsed + length > kBufferSize) flushBuffer();
    if (length > kBufferSize) {
        writeAll(gFd, text, length);
        return;
    }
    std::memcpy(gBuffer + gUsed, text, length);
    gUsed = gUsed + length;
}
