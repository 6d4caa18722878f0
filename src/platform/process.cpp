/*
 * Runs a helper with its standard output on a pipe, gathers that output into a buffer and hands it
 * back line by line, then reaps the child. start must come before readLine. fill adds one chunk
 * per call, readLine splits whole lines off the buffer, and finished waits for the child only once
 * the pipe has ended and no whole line remains. stop and the destructor end a live child with
 * SIGTERM and wait for it.
 */
#include "platform/process.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <climits>

namespace ng {

ChildProcess::~ChildProcess() {
    stop();
}

bool ChildProcess::start(const std::vector<std::string>& argv) {
    stop();
    if (argv.empty()) return false;
    int pipeFds[2];
    // O_CLOEXEC keeps both pipe ends out of the executed program; only the dup2 copy on stdout
    // survives exec, so the read end sees its end once the child closes stdout.
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    std::vector<char*> args;
    // Pointers are built before fork, since nothing may allocate between fork and exec.
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    const pid_t pid = fork();
    if (pid < 0) {
        close(pipeFds[0]);
        close(pipeFds[1]);
        return false;
    }
    if (pid == 0) {
        // Only async-signal-safe calls between fork and exec.
        dup2(pipeFds[1], STDOUT_FILENO);
        const int null = open("/dev/null", O_WRONLY);
        if (null >= 0) dup2(null, STDERR_FILENO);
        execvp(args[0], args.data());
        // A failed exec exits with 127, which finished then reports as the exit code.
        _exit(127);
    }
    close(pipeFds[1]);
    pid_ = pid;
    fd_ = pipeFds[0];
    eof_ = false;
    exitCode_ = -1;
    buffer_.clear();
    return true;
}

bool ChildProcess::fill(bool wait) {
    if (fd_ < 0 || eof_) return false;
    pollfd p{fd_, POLLIN, 0};
    const int ready = poll(&p, 1, wait ? -1 : 0);
    // An interrupted poll counts as progress, so readLine loops and tries again.
    if (ready < 0 && errno == EINTR) return true;
    if (ready < 0) eof_ = true;  // nothing more can be read
    if (ready <= 0) return false;
    char buf[4096];
    const ssize_t n = read(fd_, buf, sizeof buf);
    if (n > 0) {
        buffer_.append(buf, size_t(n));
        return true;
    }
    if (n < 0 && errno == EINTR) return true;
    // A read of 0 bytes, or a read error other than EINTR, marks the end of output.
    eof_ = true;
    return false;
}

bool ChildProcess::readLine(std::string& line, bool wait) {
    for (;;) {
        const size_t nl = buffer_.find('\n');
        if (nl != std::string::npos) {
            line = buffer_.substr(0, nl);
            buffer_.erase(0, nl + 1);
            return true;
        }
        // With wait false, the loop keeps reading while data is ready and returns false at the
        // first empty poll.
        if (!fill(wait) && (!wait || eof_ || fd_ < 0)) return false;
    }
}

bool ChildProcess::finished() {
    if (pid_ <= 0) return fd_ < 0;
    // Waiting only after the end of output and once every whole line has been taken means no line
    // is lost.
    if (!eof_ || buffer_.find('\n') != std::string::npos) return false;
    int status = 0;
    if (waitpid(pid_, &status, 0) != pid_) return false;
    // A child ended by a signal gives -1.
    exitCode_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    pid_ = -1;
    close(fd_);
    fd_ = -1;
    return true;
}

void ChildProcess::stop() {
    if (pid_ > 0) {
        kill(pid_, SIGTERM);
        int status = 0;
        waitpid(pid_, &status, 0);
        pid_ = -1;
        exitCode_ = -1;
    }
    if (fd_ >= 0) close(fd_);
    fd_ = -1;
    eof_ = false;
    buffer_.clear();
}

std::string programFolder() {
    char path[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return "";
    std::string s(path, size_t(n));
    const size_t slash = s.rfind('/');
    // For example, "/opt/game/bin/ng" gives "/opt/game/bin", with no trailing slash.
    return slash == std::string::npos ? "" : s.substr(0, slash);
}

}  // namespace ng
