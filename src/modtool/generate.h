// Whole stories from a seed: every level with its hosts, passwords, files, money, mails,
// objectives, intro texts and pictures, a difficulty that climbs from the tutorial's commands to
// the campaign's (an upgrade bought from the level's earnings, a bounced link, an exploit carried
// from one host to another, a global trace kept under a limit), and for each level the walkthrough
// that wins it. The walkthroughs are played through the real game before the story is kept; a
// level whose proof fails is made anew. The same seed gives the same story, byte for byte.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "config/language.h"

constexpr int GENERATE_MAX_LEVELS = 12;

struct GenerateOptions {
    uint32_t seed = 1;
    int levels = 8;  // 1..GENERATE_MAX_LEVELS
    // The story file NAME.mod and its folder zem-stories/NAME/ are written here; the current
    // directory must be the game folder, whose content the proof plays with.
    std::string outDir = ".";
    std::string name;
    bool prove = true;
    // The language of every word the player reads; names, numbers and layout are the seed's alone.
    ng::Language language = ng::Language::Indonesian;
};

// What one level asks of the player, as its walkthrough wins it.
struct LevelNeeds {
    int commands = 0;    // commands typed
    int moneySpent = 0;  // upgrades and killtraces, in dollars (at most)
    int cpuFactor = 1;   // hardware the level is won with
    int firewallFactor = 1;
    int relays = 0;         // hosts on the bounced link for the long work
    bool exploit = false;   // a service opened by an exploit carried from another host
    int traceRaised = 0;    // global trace the level's own steps add
    int peakTrace = 0;      // highest global trace on the way (at most)
    int traceLimit = 0;     // the global trace the level must end below
    int provenSeconds = 0;  // game time of the proof (0 when not proved)
};

struct GenerateReport {
    bool ok = false;
    std::string error;
    int regenerated = 0;  // levels made anew after a failed proof
    std::vector<LevelNeeds> levels;
    std::vector<std::string> log;  // one line per regenerated level
};

// Progress while it works: step of steps (each level made, then each level proved) and a short
// text of what is being done, in the player's language.
using GenerateProgress = std::function<void(int step, int steps, const std::string& what)>;

GenerateReport generateStory(const GenerateOptions& options,
                             const GenerateProgress& progress = GenerateProgress());

// The walkthrough of level index (from 0) beside a generated story: DIR/zem-stories/NAME/
// level-NN/walkthrough.ngs.
std::string generatedWalkthroughPath(const std::string& outDir, const std::string& name, int index);
