// The scripted player behind nullgrid-run: the whole game on the headless platform, driven by a
// script of key presses, clicks and waits (script.h), frame by frame through the game's own main
// loop pass on a virtual clock, with expectations on what the game shows (views.h). The command
// set and its output are a contract for story authors' scripts; extend it only by adding.
#pragma once

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

enum RunnerExit { RUN_OK = 0, RUN_EXPECT_FAILED = 1, RUN_SCRIPT_ERROR = 2, RUN_STARTUP_FAILED = 3 };

struct ScriptCommand;
struct RunnerGame;
namespace ng::headless {
struct HeadlessPlatform;
}

class ScriptRunner {
  public:
    explicit ScriptRunner(std::ostream& out);
    ~ScriptRunner();
    ScriptRunner(const ScriptRunner&) = delete;
    ScriptRunner& operator=(const ScriptRunner&) = delete;

    int frameMs = 16;                      // virtual milliseconds per frame
    int desktopW = 1280, desktopH = 1024;  // the desktop the renderer sees

    // Checks the whole script before anything runs. RUN_OK, or RUN_SCRIPT_ERROR with the line
    // number and the fault written to the output.
    int load(const std::string& script);
    // Installs the headless platform in the current directory (the game's working directory),
    // opens the log and starts the game. RUN_OK or RUN_STARTUP_FAILED.
    int start();
    // Plays the loaded script: RUN_OK when it ran to its end or the game quit, RUN_EXPECT_FAILED
    // at the first failed expectation.
    int play();
    // Runs one more script line on the started game, for a driver that picks each step from what
    // the game shows (the monkey, the fuzzer): RUN_OK, RUN_SCRIPT_ERROR for a line that does not
    // parse (nothing runs), RUN_EXPECT_FAILED for a failed expectation.
    int step(const std::string& line);
    // Shuts the engine down (when it started) and closes the log.
    void finish();
    // The headless backend under the game once start() ran (its clock, draw list, boxes), else
    // nullptr.
    ng::headless::HeadlessPlatform* headless();

    // The text of a readable thing (window, screen, images, sounds, boxes, log, state), one row
    // per entry. False for a name the runner does not know.
    bool read(const std::string& what, std::vector<std::string>& lines);

  private:
    std::ostream& out_;
    std::vector<ScriptCommand>* commands_;  // owned
    std::unique_ptr<RunnerGame> game_;
    bool started_ = false;
};
