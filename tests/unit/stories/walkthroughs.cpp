#include "unit/stories/walkthroughs.h"

#include <deque>
#include <fstream>
#include <string>

namespace stories {

namespace {

// The texts of the steps live as long as the test program: Step points into them.
const char* keep(const std::string& text) {
    static std::deque<std::string> texts;
    texts.push_back(text);
    return texts.back().c_str();
}

bool startsWith(const std::string& line, const char* head) {
    return line.rfind(head, 0) == 0;
}

}  // namespace

// The lines a player types and waits between, from the level's walkthrough script: menus, the
// intro and dumps are the runner's business, the level begins where the script sees the playing
// screen. Console expectations are kept; so is every wait for an operation to end.
Walkthrough scriptWalkthrough(const std::string& name) {
    const std::string path = std::string(NG_SOURCE_DIR) + "/tests/walkthroughs/" + name + ".ngs";
    std::ifstream in(path);
    Walkthrough steps;
    bool playing = false;
    std::string line;
    while (std::getline(in, line)) {
        if (!playing) {
            playing = line == "expect-state mode MODE_INGAME";
            continue;
        }
        if (startsWith(line, "cmd "))
            steps.push_back({keep(line.substr(4)), nullptr});
        else if (startsWith(line, "wait "))
            steps.push_back({keep("@ms " + line.substr(5)), nullptr});
        else if (startsWith(line, "expect console "))
            steps.push_back({"@check", keep(line.substr(15))});
        else if (line == "expect-state busy -1")
            steps.push_back({"@idle", nullptr});
    }
    return steps;
}

const std::vector<Walkthrough>& latihanWalkthroughs() {
    static const std::vector<Walkthrough> levels = {scriptWalkthrough("latihan-1"),
                                                    scriptWalkthrough("latihan-2")};
    return levels;
}

const std::vector<Walkthrough>& campaignWalkthroughs() {
    static const std::vector<Walkthrough> levels = [] {
        std::vector<Walkthrough> out;
        for (int i = 1; i <= 6; ++i)
            out.push_back(scriptWalkthrough("jaringan-pertama-" + std::to_string(i)));
        return out;
    }();
    return levels;
}

}  // namespace stories
