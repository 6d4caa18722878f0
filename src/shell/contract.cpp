/*
 * Runs the nullgrid-mod helper as a child process that generates and proves a new story, and keeps
 * its progress in one shared record. startContract picks a free seed and name, builds the helper's
 * arguments and starts it. pollContract, called repeatedly, parses the helper's "progress" lines
 * into that record; once the process ends, it judges success by the exit code and by the story
 * file being readable. finish logs the outcome, removes a failed story and drops the process, and
 * cancelContract ends a running helper through the same path.
 */
#include "shell/contract.h"

#include <cstdio>
#include <memory>
#include <sstream>
#include <vector>

#include "config/language.h"
#include "config/log.h"
#include "config/paths.h"
#include "config/story.h"
#include "config/textfile.h"
#include "platform/process.h"
#include "state/random.h"

namespace {

// The running helper. It is null whenever none runs, and pollContract then has nothing to read.
std::unique_ptr<ng::ChildProcess> gChild;
ContractProgress gProgress;
bool gWait = false;

// nullgrid-mod beside the game's program, else the one on PATH.
std::string helperPath() {
    const std::string folder = ng::programFolder();
    const std::string beside = folder + "/nullgrid-mod";
    if (!folder.empty() && fileReadable(beside.c_str())) return beside;
    return "nullgrid-mod";
}

// A seed whose story name is still free in the player's folder.
uint32_t freshSeed(std::string& name) {
    // Tries seeds until neither the story file nor a story folder with a level-list exists. Seed
    // 4711 checks "<folder><prefix>4711.mod" and "<folder>zem-stories/<prefix>4711/level-list".
    for (;;) {
        const uint32_t seed = uint32_t(gameRandom(1000000)) + 1;
        name = std::string(GENERATED_STORY_PREFIX) + std::to_string(seed);
        const std::string file = playerStoriesFolder() + name + ".mod";
        const std::string folder = playerStoriesFolder() + "zem-stories/" + name;
        if (!fileReadable(file.c_str()) && !fileReadable((folder + "/level-list").c_str()))
            return seed;
    }
}

void finish(ContractState state) {
    gProgress.state = state;
    if (state == ContractState::Failed) {
        gLog.print("\n[ERROR]contract - [%s] could not be made: %s", gProgress.storyFile.c_str(),
                   gProgress.text.c_str());
        deleteGeneratedStory(gProgress.storyFile.c_str());
    } else {
        gLog.print("\n contract - [%s] made and proved", gProgress.storyFile.c_str());
    }
    gChild.reset();
}

}  // namespace

bool startContract() {
    // Cancelling first stops any helper still running and deletes its half-made story before the
    // new one starts.
    cancelContract();
    std::string name;
    const uint32_t seed = freshSeed(name);
    gProgress = ContractProgress();
    gProgress.storyFile = playerStoriesFolder() + name + ".mod";
    std::vector<std::string> argv = {helperPath(), "generate",
                                     "--seed",     std::to_string(seed),
                                     "--levels",   std::to_string(CONTRACT_LEVELS),
                                     "--lang",     ng::languageCode(ng::gameLanguage()),
                                     "--progress"};
    if (!playerStoriesFolder().empty()) {
        argv.push_back("--out");
        argv.push_back(playerStoriesFolder());
    }
    // The tool works in the player's folder; the content its proof plays with is the data
    // folder's when that is another one.
    if (dataFolder() != ".") {
        argv.push_back("--data");
        argv.push_back(dataFolder());
    }
    argv.push_back(name);
    gChild = std::make_unique<ng::ChildProcess>();
    if (!gChild->start(argv)) {
        gLog.print("\n[ERROR]contract - cannot start [%s]", argv[0].c_str());
        // The progress record was already reset above, so on this path the state stays Idle.
        gChild.reset();
        return false;
    }
    gLog.print("\n contract - making [%s] with seed %u", gProgress.storyFile.c_str(), seed);
    gProgress.state = ContractState::Working;
    // Until the first progress line arrives, the bar assumes two steps per level, which is 16 for
    // eight levels.
    gProgress.steps = CONTRACT_LEVELS * 2;
    gProgress.text = N_("Menyiapkan kontrak");
    return true;
}

// Done and Failed are cleared at the start of the next call, which is how callers see them only
// once.
const ContractProgress& pollContract() {
    if (gProgress.state == ContractState::Done || gProgress.state == ContractState::Failed)
        gProgress.state = ContractState::Idle;
    if (gProgress.state != ContractState::Working || !gChild) return gProgress;
    std::string line;
    // Without waiting every line that has arrived is taken; waiting, exactly one.
    while (gChild->readLine(line, gWait)) {
        std::istringstream in(line);
        std::string word;
        int step = 0, steps = 0;
        // The line "progress 3 16 Proving level 2" gives step 3, steps 16 and text "Proving level
        // 2". A line that does not parse as word, number, number, or whose word is not "progress",
        // is ignored.
        if (in >> word >> step >> steps && word == "progress") {
            gProgress.step = step;
            gProgress.steps = steps;
            std::getline(in >> std::ws, gProgress.text);
        }
        if (gWait) return gProgress;
    }
    // Reached only after readLine returns false. In waiting mode, an ended helper is therefore
    // noticed on a later poll than its last line.
    if (gChild->finished()) {
        // An exit code of 0 is not enough: the story file must also be readable.
        const bool ok = gChild->exitCode() == 0 && fileReadable(gProgress.storyFile.c_str());
        if (!ok) gProgress.text = "nullgrid-mod ended with " + std::to_string(gChild->exitCode());
        finish(ok ? ContractState::Done : ContractState::Failed);
    }
    return gProgress;
}

const ContractProgress& contractProgress() {
    return gProgress;
}

void cancelContract() {
    if (gProgress.state != ContractState::Working) return;
    if (gChild) gChild->stop();
    gProgress.text = "cancelled";  // only the log reads it: English
    finish(ContractState::Failed);
    // Setting Idle after finish means pollContract never reports a cancelled contract as Failed.
    gProgress.state = ContractState::Idle;
}

void setContractWaits(bool wait) {
    gWait = wait;
}
