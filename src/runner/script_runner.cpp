/*
 * Drives the game from parsed script commands: load parses the whole script into the owned command
 * list, start builds a RunnerGame on the headless platform and starts the game, and play or step
 * hands each command to run. run queues input events on the headless input and advances main loop
 * passes on the virtual clock, checking expectations against the views. All output goes through
 * say to gOut, which every public method that writes repoints at its runner's stream first. The
 * global quitRequested flag stops both frames and the command loop, and finish shuts the engine
 * down only when start succeeded.
 */
#include "runner/script_runner.h"

#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "config/log.h"
#include "config/paths.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "runner/script.h"
#include "runner/views.h"
#include "shell/contract.h"
#include "shell/input.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/random.h"

namespace {

// Shared by say; until load, start, play or step repoints it, text goes to standard output.
std::ostream* gOut = &std::cout;

void say(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
// Formats into a fixed 4096-byte buffer, so longer text is cut short; nothing is written when
// formatting fails or yields an empty string.
void say(const char* fmt, ...) {
    char text[4096];
    va_list args;
    va_start(args, fmt);
    int n = std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (n > 0) *gOut << text;
}

}  // namespace

// ------------------------------------------------------------------ the game under the script
struct RunnerGame {
    ng::headless::HeadlessPlatform hp;
    GameViews views{hp};
    MainLoopStep loop;
    int frameMs = 16;

    // One pass of the main loop; the virtual clock moves on by the frame length when it is done.
    void frame() {
        // Once the game has asked to quit, no further pass runs, so loops that call frame must
        // also test quitRequested or they would spin.
        if (quitRequested) return;
        loop.run([this] {
            hp.clock.advance(frameMs);
            return hp.clock.now;
        });
    }
    // One pass that ends ms after the previous one ended, as a recorded frame did. A blocking wait
    // inside the frame already moved the clock on; the frame then ends where the clock stands.
    void frameLasting(int ms) {
        if (quitRequested) return;
        loop.run([this, ms] {
            // With the previous pass ending at 1000 and ms 16, a clock at 1005 is set to 1016,
            // while a clock already at 1040 from a blocking wait stays there and the frame lasts
            // 40 ms.
            if (hp.clock.now < loop.previous + ms) hp.clock.now = loop.previous + ms;
            return hp.clock.now;
        });
    }
    // Only key presses, quit and left or right button events count; key releases, moves and focus
    // events never cause extra frames.
    bool pressesPending() const {
        for (const ng::Event& e : hp.input.queue) {
            if (e.type == ng::EventType::KeyDown || e.type == ng::EventType::Quit) return true;
            if ((e.type == ng::EventType::MouseDown || e.type == ng::EventType::MouseUp) &&
                (e.button == ng::MOUSE_LEFT || e.button == ng::MOUSE_RIGHT))
                return true;
        }
        return false;
    }
    // One frame, and more while presses still wait: every press gets a frame of its own.
    void framesForInput() {
        frame();
        while (!quitRequested && pressesPending()) frame();
    }
    // Queues one event and runs no frame, so several pushes reach the game together in the next
    // pass.
    void push(ng::EventType t, int vk = 0, int x = 0, int y = 0, int button = 0) {
        ng::Event e;
        e.type = t;
        e.vk = vk;
        e.x = x;
        e.y = y;
        e.button = button;
        hp.input.push(e);
    }
    // Down and up are queued together, so both reach the game in the same frame.
    void pressKey(int vk) {
        push(ng::EventType::KeyDown, vk);
        push(ng::EventType::KeyUp, vk);
        framesForInput();
    }
    void typeChar(std::pair<int, bool> k) {
        // Shift goes down before the key and up after it, so the game sees it held for the whole
        // character within one frame.
        if (k.second) push(ng::EventType::KeyDown, vkey::SHIFT);
        push(ng::EventType::KeyDown, k.first);
        push(ng::EventType::KeyUp, k.first);
        if (k.second) push(ng::EventType::KeyUp, vkey::SHIFT);
        framesForInput();
    }
    // The move and the press share one frame and the release comes in the next, so the button is
    // held for one full frame.
    void click(int x, int y, int button) {
        push(ng::EventType::MouseMove, 0, x, y);
        push(ng::EventType::MouseDown, 0, x, y, button);
        frame();
        push(ng::EventType::MouseUp, 0, x, y, button);
        frame();
    }
};

namespace {

// Rows are joined by newlines with none after the last, so an expected text can span several rows.
std::string joined(const std::vector<std::string>& lines) {
    std::string s;
    for (size_t i = 0; i < lines.size(); ++i) s += (i ? "\n" : "") + lines[i];
    return s;
}

// An empty text still prints the prefix once, so an empty window shows as a bare prefix line.
void printLines(const char* prefix, const std::string& text) {
    std::istringstream in(text);
    std::string line;
    bool any = false;
    while (std::getline(in, line)) {
        say("%s%s\n", prefix, line.c_str());
        any = true;
    }
    if (!any) say("%s\n", prefix);
}

// Runs one command; returns an exit code, or -1 to go on.
int run(RunnerGame& r, const ScriptCommand& c) {
    // keydown, keyup, mousemove, mousedown, mouseup and lose-focus only queue events; the game
    // sees them in the next command that runs a frame.
    const std::string& v = c.verb;
    if (v == "frames") {
        for (int i = 0; i < c.n && !quitRequested; ++i) r.frame();
    } else if (v == "wait") {
        // With 16 ms frames and no other clock movement, wait 40 runs three frames and leaves the
        // clock 8 ms past the target.
        int64_t until = r.hp.clock.now + c.n;
        while (!quitRequested && r.hp.clock.now < until) r.frame();
    } else if (v == "key") {
        for (int vk : c.keys) r.pressKey(vk);
    } else if (v == "keydown") {
        r.push(ng::EventType::KeyDown, c.keys[0]);
    } else if (v == "keyup") {
        r.push(ng::EventType::KeyUp, c.keys[0]);
    } else if (v == "type" || v == "cmd") {
        // Each character gets its own frames; cmd then presses Enter and runs one more frame after
        // Enter's own.
        for (auto k : c.chars) r.typeChar(k);
        if (v == "cmd") {
            r.pressKey(vkey::RETURN);
            r.frame();
        }
    } else if (v == "move") {
        r.push(ng::EventType::MouseMove, 0, c.x, c.y);
        r.frame();
    } else if (v == "click" || v == "rclick") {
        r.click(c.x, c.y, v == "click" ? ng::MOUSE_LEFT : ng::MOUSE_RIGHT);
    } else if (v == "seed") {
        gameRandomSeed(c.seed);
    } else if (v == "frames-ms") {
        // c.n passes, each ending c.x ms after the previous one ended, repeating recorded frame
        // lengths.
        for (int i = 0; i < c.n && !quitRequested; ++i) r.frameLasting(c.x);
    } else if (v == "mousemove") {
        r.push(ng::EventType::MouseMove, 0, c.x, c.y);
    } else if (v == "mousedown" || v == "mouseup") {
        // The button number comes from c.n, the position from c.x and c.y.
        r.push(v == "mousedown" ? ng::EventType::MouseDown : ng::EventType::MouseUp, 0, c.x, c.y,
               c.n);
    } else if (v == "lose-focus") {
        // lose-focus only queues the event, as a recorded session replays it; focus-lost below
        // also runs a frame.
        r.push(ng::EventType::FocusLost);
    } else if (v == "focus-lost") {
        r.push(ng::EventType::FocusLost);
        r.frame();
    } else if (v == "quit") {
        r.push(ng::EventType::Quit);
        r.frame();
    } else if (v == "expect" || v == "expect-not") {
        std::vector<std::string> lines;
        // Passing false leaves the sounds cursor where it is, so an expectation never hides sounds
        // from a later dump.
        r.views.read(c.args[0], lines, false);
        std::string text = joined(lines);
        bool found = text.find(c.text) != std::string::npos;
        // expect fails when the text is absent, expect-not when it is present; a failure stops
        // play with RUN_EXPECT_FAILED.
        if (found != (v == "expect")) {
            say("line %d: %s %s failed\n", c.line, v.c_str(), c.args[0].c_str());
            say(v == "expect" ? "expected to find:\n" : "expected not to find:\n");
            printLines("  > ", c.text);
            say("in the text of %s:\n", c.args[0].c_str());
            printLines("  | ", text);
            return RUN_EXPECT_FAILED;
        }
    } else if (v == "expect-state") {
        std::string have;
        bool known = false;
        // Every entry is scanned, so when a key appears more than once the last entry wins.
        for (auto& kv : gameState())
            if (kv.first == c.args[0]) have = kv.second, known = true;
        // The value must match exactly; a key the game does not report fails even when the
        // expected value is empty.
        if (!known || have != c.text) {
            say("line %d: expect-state %s failed\n", c.line, c.args[0].c_str());
            say("expected: %s=%s\n", c.args[0].c_str(), c.text.c_str());
            if (known)
                say("found:    %s=%s\n", c.args[0].c_str(), have.c_str());
            else
                say("found:    no state key %s\n", c.args[0].c_str());
            return RUN_EXPECT_FAILED;
        }
    } else if (v == "dump") {
        std::vector<std::string> lines;
        // A dump consumes sounds, so each played sound is listed by only one dump.
        r.views.read(c.args[0], lines, true);
        say("--- %s\n", c.args[0].c_str());
        for (const std::string& l : lines) say("%s\n", l.c_str());
        say("--- end\n");
    }
    // Each command's output reaches the stream before the next command runs; -1 tells the caller
    // to go on.
    gOut->flush();
    return -1;
}

}  // namespace

// commands_ is a raw pointer owned here and deleted in the destructor.
ScriptRunner::ScriptRunner(std::ostream& out)
    : out_(out), commands_(new std::vector<ScriptCommand>) {}

ScriptRunner::~ScriptRunner() {
    finish();
    delete commands_;
}

int ScriptRunner::load(const std::string& script) {
    gOut = &out_;
    std::string error;
    // parseScript returns the first bad line's number, or 0 when all lines are good.
    if (int bad = parseScript(script, *commands_, error)) {
        say("line %d: script error: %s\n", bad, error.c_str());
        return RUN_SCRIPT_ERROR;
    }
    return RUN_OK;
}

int ScriptRunner::start() {
    gOut = &out_;
    game_.reset(new RunnerGame);
    // These settings are copied once, so changing them after start has no effect on the running
    // game.
    game_->frameMs = frameMs;
    game_->hp.gfx->desktopW = desktopW;
    game_->hp.gfx->desktopH = desktopH;
    game_->hp.install();
    // Game globals are reset before start-up here and again in finish, so one runner after another
    // starts from the same state.
    resetGame();
    // A new contract's helper runs on the real clock; the script waits for each of its steps.
    setContractWaits(true);
    logOpen("application.log");
    logFolderSetup();
    started_ = startGame();
    if (!started_) {
        say("start-up failed\n");
        // Lists any message boxes the headless dialogs collected during the failed start-up.
        for (const std::string& b : game_->views.boxLines()) say("box: %s\n", b.c_str());
        // The log is closed here because finish closes it only when started_ is set.
        logClose();
        return RUN_STARTUP_FAILED;
    }
    return RUN_OK;
}

int ScriptRunner::play() {
    gOut = &out_;
    // Without a successful start there is no game to drive.
    if (!started_) return RUN_STARTUP_FAILED;
    for (const ScriptCommand& c : *commands_) {
        if (quitRequested) break;
        int rc = run(*game_, c);
        if (rc >= 0) return rc;
    }
    return RUN_OK;
}

int ScriptRunner::step(const std::string& line) {
    gOut = &out_;
    if (!started_) return RUN_STARTUP_FAILED;
    // The line is parsed into its own list, leaving the loaded script untouched; all of it is
    // parsed before any command runs.
    std::vector<ScriptCommand> one;
    std::string error;
    if (parseScript(line, one, error)) {
        say("script error: %s\n", error.c_str());
        return RUN_SCRIPT_ERROR;
    }
    for (const ScriptCommand& c : one) {
        if (quitRequested) break;
        int rc = run(*game_, c);
        if (rc >= 0) return rc;
    }
    return RUN_OK;
}

ng::headless::HeadlessPlatform* ScriptRunner::headless() {
    // nullptr before start and after finish.
    return game_ ? &game_->hp : nullptr;
}

void ScriptRunner::finish() {
    // shutdownEngine runs only after a successful start; a failed start already closed the log.
    if (started_) {
        shutdownEngine();
        logClose();
        started_ = false;
    }
    if (game_) {
        resetGame();
        game_.reset();
    }
}

bool ScriptRunner::read(const std::string& what, std::vector<std::string>& lines) {
    // Never consumes sounds, so it does not disturb what a script's dump lists.
    if (!game_) return false;
    return game_->views.read(what, lines, false);
}
