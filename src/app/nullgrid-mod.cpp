// nullgrid-mod: the story author's tool. It checks a story with the game's own loaders, scrambles
// passwords, starts a new story from a playable template and proves stories with walkthrough
// scripts.
//
//   nullgrid-mod check STORY.mod [--workdir DIR]
//   nullgrid-mod scramble WORD | unscramble WORD
//   nullgrid-mod new NAME [--workdir DIR]
//   nullgrid-mod prove STORY.mod SCRIPT... [--workdir DIR]
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "modtool/scaffold.h"
#include "modtool/scramble.h"

namespace {

const char* const kUsage =
    "usage: nullgrid-mod check STORY.mod [--workdir DIR]\n"
    "       nullgrid-mod scramble WORD\n"
    "       nullgrid-mod unscramble WORD\n"
    "       nullgrid-mod new NAME [--workdir DIR]\n"
    "       nullgrid-mod prove STORY.mod SCRIPT... [--workdir DIR]\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "nullgrid-mod: %s\n%s", why.c_str(), kUsage);
    return 2;
}

// The arguments after the verb, with --workdir taken out and applied.
bool takeWorkdir(std::vector<std::string>& args, std::string& error) {
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--workdir") continue;
        if (i + 1 >= args.size()) return error = "missing folder after --workdir", false;
        const std::string dir = args[i + 1];
        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        if (chdir(dir.c_str()) != 0) return error = "cannot enter " + dir, false;
        return true;
    }
    return true;
}

int scrambleVerb(const std::vector<std::string>& args, bool scramble) {
    if (args.size() != 1) return usage("one word expected");
    std::string out, error;
    if (!(scramble ? scrambleWord(args[0], out, error) : unscrambleWord(args[0], out, error))) {
        std::fprintf(stderr, "nullgrid-mod: %s\n", error.c_str());
        return 1;
    }
    std::printf("%s\n", out.c_str());
    return 0;
}

int newVerb(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage("one story name expected");
    std::string error;
    if (!scaffoldStory(args[0], error)) {
        std::fprintf(stderr, "nullgrid-mod: %s\n", error.c_str());
        return 1;
    }
    std::printf(
        "created %s.mod, zem-stories/%s/ and %s-walkthrough.ngs\n"
        "next: nullgrid-mod check %s.mod, then nullgrid-mod prove %s.mod %s-walkthrough.ngs\n",
        args[0].c_str(), args[0].c_str(), args[0].c_str(), args[0].c_str(), args[0].c_str(),
        args[0].c_str());
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) return usage("no command");
    const std::string verb = argv[1];
    std::vector<std::string> args(argv + 2, argv + argc);
    std::string error;
    if (verb == "scramble" || verb == "unscramble") return scrambleVerb(args, verb == "scramble");
    if (!takeWorkdir(args, error)) return usage(error);
    if (verb == "new") return newVerb(args);
    return usage("unknown command: " + verb);
}
