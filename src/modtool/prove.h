// Proves a story with walkthrough scripts: a fresh player starts the story's first level, script i
// plays level i (money, hardware and score carry on from level to level, as in the game), and each
// level is reported finished or not, with the game time it took.
#pragma once

#include <functional>
#include <iosfwd>
#include <string>
#include <vector>

struct LevelProof {
    int level = 0;  // index in the level list
    std::string name;
    bool finished = false;
    int seconds = 0;      // playing time of the level
    std::string outcome;  // why not finished: the script's fault or the mode it ended in
};

// Runs in the current directory (the game folder). Script text and messages go to out. Returns
// the proofs of the levels the scripts played; an empty list when the game or a script could not
// start (the reason is written to out).
// onLevel, when given, hears of each level as soon as its script has been played.
std::vector<LevelProof> proveStory(const std::string& storyFile,
                                   const std::vector<std::string>& scripts, std::ostream& out,
                                   const std::function<void(const LevelProof&)>& onLevel = {});
