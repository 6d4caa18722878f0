// A helper program run beside the game: the game goes on drawing frames while it works and reads
// what it reports, line by line, from its standard output. Used to make a new contract with
// nullgrid-mod, whose proof plays the game itself and so cannot share the game's own process.
#pragma once

#include <string>
#include <vector>

namespace ng {

class ChildProcess {
  public:
    ChildProcess() = default;
    ~ChildProcess();  // a child still running is ended and waited for
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Starts argv[0] (a path, or a name looked up on PATH) with the arguments, standard output to
    // us, standard error discarded. False when it cannot be started.
    bool start(const std::vector<std::string>& argv);
    bool running() const { return pid_ > 0; }

    // The next whole line of its output, without the line break. With wait false it returns at
    // once (false when no whole line has arrived); with wait true it blocks until a line arrives
    // or the output ends. False at the end of the output too: see finished().
    bool readLine(std::string& line, bool wait);
    // True once the output has ended and the child has been waited for; exitCode() then holds its
    // exit status (-1 when it was killed or did not exit normally).
    bool finished();
    int exitCode() const { return exitCode_; }

    // Ends a running child at once and waits for it.
    void stop();

  private:
    bool fill(bool wait);
    int pid_ = -1;
    int fd_ = -1;
    bool eof_ = false;
    int exitCode_ = -1;
    std::string buffer_;
};

// The folder of the running program (for helpers installed beside it); empty when unknown.
std::string programFolder();

}  // namespace ng
