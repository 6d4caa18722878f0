/*
 * Plays walkthrough scripts through the running game to check that a story can be won. proveStory
 * reads every script, loads each into the ScriptRunner as a check, starts the runner and selects
 * the story. Then, level by level, enterLevel sets the game at that level's intro and the level's
 * script is loaded again and played. A LevelProof is built from the game state the play leaves
 * behind and handed to onLevel before the next level starts.
 */
#include "modtool/prove.h"

#include <ostream>
#include <sstream>

#include "commands/level_tick.h"
#include "config/story.h"
#include "config/textfile.h"
#include "player/player.h"
#include "runner/script_runner.h"
#include "shell/level_start.h"
#include "state/engine_state.h"
#include "world/level.h"

namespace {

// The player a proof starts with: a new profile, as "Permainan Baru" makes one.
const char* const kProver = "penguji";

// Puts the game at the intro of level index, the way the results screen moves on.
void enterLevel(int index) {
    gModLevelCurent = index;
    // Only level 0 names the prover and passes 1 to initNewGame. Later levels pass 0, so the
    // player who finished level i-1 goes on into level i.
    if (index == 0) copyText(gPlayer.Nickname, sizeof gPlayer.Nickname, kProver);
    initNewGame(index == 0 ? 1 : 0);
    gPlayer.setIdentity(gPlayer.Nickname, "localhost");
    gPlayer.mLocalFileCount = 0;
    gameMode = MODE_LEVELINTRO;
}

std::string readWhole(const std::string& path, bool& ok) {
    FILE* f = openContentFile(path.c_str(), "rb");
    ok = f != nullptr;
    std::string text;
    if (!f) return text;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) text.append(buf, n);
    std::fclose(f);
    return text;
}

}  // namespace

std::vector<LevelProof> proveStory(const std::string& storyFile,
                                   const std::vector<std::string>& scripts, std::ostream& out,
                                   const std::function<void(const LevelProof&)>& onLevel) {
    std::vector<std::string> texts;
    for (const std::string& path : scripts) {
        bool ok = false;
        texts.push_back(readWhole(path, ok));
        if (!ok) {
            out << "cannot read script " << path << "\n";
            return {};
        }
    }
    ScriptRunner runner(out);
    // Every script is checked before the game starts, so a typo costs no play time.
    for (size_t i = 0; i < texts.size(); ++i)
        if (runner.load(texts[i]) != RUN_OK) {
            out << "in " << scripts[i] << "\n";
            return {};
        }
    if (runner.start() != RUN_OK) return {};
    std::vector<LevelProof> proofs;
    if (!setGameMod(storyFile.c_str())) {
        out << "the game cannot select " << storyFile << "\n";
        runner.finish();
        return {};
    }
    // Scripts beyond the story's level count are never played.
    for (size_t i = 0; i < texts.size() && int(i) < gStory.levelCount; ++i) {
        LevelProof p;
        p.level = int(i);
        p.name = gStory.levelNames[i];
        enterLevel(int(i));
        runner.load(texts[i]);
        const int rc = runner.play();
        // A level counts as finished when play ended on a results mode or the game has already
        // moved past it. Seconds then come from the level result; otherwise they come from the
        // running level clock, so 59999 ms gives 59.
        p.finished = gameMode == MODE_LEVELCOMPLETED || gameMode == MODE_MODCOMPLETED ||
                     gModLevelCurent > int(i);
        p.seconds = p.finished ? gLevelResult.lastLevelSeconds : gLevel.mLevelTimeMs / 1000;
        // A failed expectation is reported even when the level finished.
        if (rc == RUN_EXPECT_FAILED)
            p.outcome = "an expectation of " + scripts[i] + " failed";
        else if (!p.finished)
            p.outcome = std::string("the script ended in ") + gameModeName(gameMode);
        proofs.push_back(p);
        if (onLevel) onLevel(p);
        if (quitRequested) break;
    }
    runner.finish();
    return proofs;
}
