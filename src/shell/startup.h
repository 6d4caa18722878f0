// The engine shell: start-up and shutdown of every subsystem, the per-frame function with its game
// modes, and the process-level steps (start, main loop) that the game and the scripted runner
// share.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "render/image.h"
#include "state/engine_state.h"

// The engine's own pictures: the menu and game backgrounds, the menu widgets and the cursor.
// Loaded once at start-up and kept for the whole run.
struct zemEngine {
    zemImage menuBackground, gameBackground;
    zemImage menuWindow, menuScanBar;
    zemImage arrow, returnButton;
    zemImage volumeBar, volumeSlider;
    zemImage checkOn, checkOff;
    zemImage highlightBars[6];
    zemImage cursor;
    // After a switch of the language: the pictures with words painted in are read again, from
    // the new language's edition; the others keep their textures and their animations.
    void reloadPicturesWithWords();
    void releaseImages();
};
extern zemEngine gEngine;

// The texts the engine logs and shows about itself.
extern const char* const kEngineVersionText;  // logged at process start
extern const char* const kEngineBuildText;    // caption line and the closing frame-rate line

// Takes the process from an open platform to a ready main menu. On failure quitRequested is set
// and only what had been started is shut down again.
void initGameEngine();
// Closes the renderer and the audio (whichever were started) and logs the average frame rate.
void shutdownEngine();

// Starts reading the pictures of the first frames on a thread of their own: call it before the
// platform opens its display, which takes far longer. The engine asks for them as it starts
// unless this has.
void prefetchStartImages();
// Reads the start pictures that no screen draws before a level starts: start-up leaves them
// until the first frame has been shown. Does nothing once they are read.
void loadLaterImages();

// One pass of the frame loop: frame statistics, the mode blocks, the cursor, the music playlist.
void runFrame(int elapsedMs);
// The caption line at the top of the menus and the playing screen: its text as of now, drawing a
// text taken earlier, and both at once.
std::string frameCaption();
void drawCaptionText(const std::string& caption);
void drawFrameCaption();

// The margins of the layout for a screen of w x h pixels (layoutX, layoutY, menuX, menuY).
void computeLayout(int w, int h);

// The process steps shared by the game and the scripted runner, over the installed platform:
// logs the engine version, detects the keyboard layout, starts the engine and fills the key table.
// False when start-up failed (the process then ends without a frame and without shutdownEngine).
bool startGame();
// One pass of the main loop, the same for the game and the scripted runner: one round of events
// from the installed platform's input, one frame given the length of the pass before (1 ms for the
// first, as nothing has been measured yet), then the clock at the frame's end. The caller says
// where its clock stands once the frame is done: the game reads the real clock, the runner moves
// its virtual clock on by the script's frame length first.
struct MainLoopStep {
    int64_t previous = 0;  // the clock at the end of the last pass
    int elapsed = 0;       // what the last pass lasted
    // Runs one pass; returns what it lasted.
    int run(const std::function<int64_t()>& clockAtFrameEnd);
};
// The main loop: MainLoopStep passes on the platform clock until quitRequested; then
// shutdownEngine. frameDone, when given, learns the length of every pass (the session recorder).
void runMainLoop(const std::function<void(int)>& frameDone = {});

// The one place where the whole game returns to the state before start-up: engine values, input,
// game clock, command engine, windows, story, player, level, audio. Tests and the runner start
// every game from here.
void resetGame();
// Closes what start-up opened and drops the engine's pictures (part of resetGame).
void resetEngineModules();
