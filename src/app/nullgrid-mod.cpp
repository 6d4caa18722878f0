// nullgrid-mod: the story author's tool. It checks a story with the game's own loaders, scrambles
// passwords, starts a new story from a playable template, proves stories with walkthrough scripts
// and generates whole proven stories from a seed.
//
//   nullgrid-mod check STORY.mod [--workdir DIR]
//   nullgrid-mod scramble WORD | unscramble WORD
//   nullgrid-mod new NAME [--workdir DIR]
//   nullgrid-mod prove STORY.mod SCRIPT... [--workdir DIR]
//   nullgrid-mod generate [--seed N] [--levels K] [--lang id|en] [--out DIR] [--progress] NAME
//                         [--workdir DIR]
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "config/about.h"
#include "config/language.h"
#include "config/paths.h"
#include "modtool/check.h"
#include "modtool/generate.h"
#include "modtool/prove.h"
#include "modtool/scaffold.h"
#include "modtool/scramble.h"

namespace {

// The usage text is shared by every usage error and by --help, so the two never differ.
const char* const kUsage =
    "Usage: nullgrid-mod check STORY.mod [--workdir DIR]\n"
    "       nullgrid-mod scramble WORD\n"
    "       nullgrid-mod unscramble WORD\n"
    "       nullgrid-mod new NAME [--workdir DIR]\n"
    "       nullgrid-mod prove STORY.mod SCRIPT... [--workdir DIR]\n"
    "       nullgrid-mod generate [--seed N] [--levels K] [--lang id|en] [--out DIR] [--progress]\n"
    "                             NAME [--workdir DIR]\n";

// Each argument error ends here: the reason, the usage text and a hint go to standard error, and
// the exit status is 2, apart from a failing verb's 1.
int usage(const std::string& why) {
    std::fprintf(stderr, "nullgrid-mod: %s\n%sTry 'nullgrid-mod --help' for more information.\n",
                 why.c_str(), kUsage);
    return 2;
}

void printHelp() {
    std::printf(
        "%s"
        "The story author's tool: checks a story with the game's own loaders, scrambles and\n"
        "unscrambles passwords, starts a new story from a playable template and proves stories\n"
        "with walkthrough scripts.\n"
        "\n"
        "      --workdir DIR  work in DIR (the folder holding the story files)\n"
        "      --data DIR     the game's data folder, when it is not the working directory\n"
        "      --help         display this help and exit\n"
        "      --version      output version information and exit\n",
        kUsage);
}

// The value of an option among the arguments after the verb, taken out ("" when absent).
bool takeOption(std::vector<std::string>& args, const char* name, std::string& value,
                std::string& error) {
    // Only the separate form "--name VALUE" is matched here, and only its first occurrence is
    // taken out; a later repeat stays among the verb's arguments.
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] != name) continue;
        if (i + 1 >= args.size()) return error = std::string("missing folder after ") + name, false;
        value = args[i + 1];
        // The name and its value both leave the list, so the verb counts only its own arguments.
        args.erase(args.begin() + long(i), args.begin() + long(i) + 2);
        return true;
    }
    // An absent option is not an error, and value keeps whatever it held.
    return true;
}

// --workdir is entered; --data names the game's data folder when it is not the working one (the
// game passes it when it starts the tool in the player's folder), so the content is found there.
bool takeFolders(std::vector<std::string>& args, std::string& error) {
    std::string workdir, data;
    // The options are taken out in this order, and the first failure stops it, so with both broken
    // only the --workdir error is reported.
    if (!takeOption(args, "--workdir", workdir, error) || !takeOption(args, "--data", data, error))
        return false;
    // The folder change comes before the verbs run, so the relative file names they are given are
    // opened inside DIR.
    if (!workdir.empty() && chdir(workdir.c_str()) != 0)
        return error = "cannot enter " + workdir, false;
    return data.empty() || useDataFolder(data, error);
}

// Scramble and unscramble share this path: the one word's result goes to standard output and exits
// 0, and a rejected word prints the reason and exits 1.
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

// Warnings alone still exit 0; only errors make the status 1, e.g. "a.mod: 1 error, 2 warnings"
// exits 1.
int checkVerb(const std::vector<std::string>& args) {
    if (args.size() != 1) return usage("one story file expected");
    const CheckReport report = checkStory(args[0]);
    for (const Diagnostic& d : report.items) std::printf("%s\n", formatDiagnostic(d).c_str());
    std::printf("%s: %d error%s, %d warning%s\n", args[0].c_str(), report.errors,
                report.errors == 1 ? "" : "s", report.warnings, report.warnings == 1 ? "" : "s");
    return report.errors == 0 ? 0 : 1;
}

int proveVerb(const std::vector<std::string>& args) {
    if (args.size() < 2) return usage("a story file and at least one script expected");
    const std::vector<std::string> scripts(args.begin() + 1, args.end());
    // The game's own script output (dumps, failed expectations) goes to standard error, so the
    // report stays readable on standard output.
    const std::vector<LevelProof> proofs = proveStory(args[0], scripts, std::cerr);
    // No proofs at all counts as a failure, with nothing printed here.
    if (proofs.empty()) return 1;
    int finished = 0;
    for (const LevelProof& p : proofs) {
        if (p.finished) {
            ++finished;
            // Levels are counted from zero inside the proof, hence the +1; 125 seconds prints as
            // "2:05".
            std::printf("level %d (%s): finished in %d:%02d game time\n", p.level + 1,
                        p.name.c_str(), p.seconds / 60, p.seconds % 60);
        } else {
            std::printf("level %d (%s): not finished after %d:%02d: %s\n", p.level + 1,
                        p.name.c_str(), p.seconds / 60, p.seconds % 60, p.outcome.c_str());
        }
    }
    std::printf("%s: %d of %d level%s finished\n", args[0].c_str(), finished, int(proofs.size()),
                proofs.size() == 1 ? "" : "s");
    // The status is 0 only when every proved level finished.
    return finished == int(proofs.size()) ? 0 : 1;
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

// Digits only, so signs and blanks are refused, and at most 10 of them, so stoll cannot overflow.
// "4294967296" passes the digit test but fails the limit.
bool wholeNumber(const std::string& s, long long limit, long long& v) {
    if (s.empty() || s.size() > 10 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    v = std::stoll(s);
    return v <= limit;
}

// --progress writes "progress STEP STEPS TEXT" lines to standard output as the work goes on, for
// the game, which shows them while a new contract is made.
int generateVerb(const std::vector<std::string>& args) {
    GenerateOptions options;
    bool progress = false;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // This is judged before i moves on, so an option given last with no value is a usage
        // error.
        const bool hasValue = i + 1 < args.size();
        long long v = 0;
        if (a == "--seed") {
            // The limit 4294967295 is the largest uint32_t, so the cast keeps the value.
            if (!hasValue || !wholeNumber(args[++i], 4294967295LL, v))
                return usage("--seed takes a whole number below 2^32");
            options.seed = uint32_t(v);
        } else if (a == "--levels") {
            // A value of 0 passes wholeNumber but is refused by v < 1.
            if (!hasValue || !wholeNumber(args[++i], GENERATE_MAX_LEVELS, v) || v < 1)
                return usage("--levels takes a number from 1 to " +
                             std::to_string(GENERATE_MAX_LEVELS));
            options.levels = int(v);
        } else if (a == "--lang") {
            if (!hasValue || !ng::parseLanguageCode(args[++i], options.language))
                return usage("--lang takes id or en");
        } else if (a == "--out") {
            if (!hasValue) return usage("--out takes a folder");
            options.outDir = args[++i];
        } else if (a == "--progress") {
            progress = true;
        } else if (a == "--no-proof") {
            // The proof step of generation is turned off.
            options.prove = false;
        } else if (!a.empty() && a[0] == '-') {
            return usage("unknown option " + a);
        } else {
            rest.push_back(a);
        }
    }
    if (rest.size() != 1) return usage("one story name expected");
    options.name = rest[0];
    const GenerateReport report =
        generateStory(options, [&](int step, int steps, const std::string& what) {
            if (!progress) return;
            std::printf("progress %d %d %s\n", step, steps, what.c_str());
            // Each line is flushed at once, so a program reading the pipe sees the step as it
            // happens and not when the buffer fills.
            std::fflush(stdout);
        });
    // The generator's log lines are shown on standard error whether or not it succeeded.
    for (const std::string& line : report.log)
        std::fprintf(stderr, "nullgrid-mod: %s\n", line.c_str());
    if (!report.ok) {
        std::fprintf(stderr, "nullgrid-mod: %s\n", report.error.c_str());
        return 1;
    }
    // The seed is printed with %u because it is the uint32_t taken from --seed.
    std::printf("created %s.mod and zem-stories/%s/ (seed %u, %d level%s, %d regenerated)\n",
                options.name.c_str(), options.name.c_str(), options.seed, options.levels,
                options.levels == 1 ? "" : "s", report.regenerated);
    for (size_t i = 0; i < report.levels.size(); ++i) {
        const LevelNeeds& n = report.levels[i];
        std::printf(
            "level %d: %d commands, $%d spent, cpu %dx, firewall %dx, %d relay%s%s, trace raised "
            "%d, up to %d%% (below %d%% at the end)",
            int(i) + 1, n.commands, n.moneySpent, n.cpuFactor, n.firewallFactor, n.relays,
            n.relays == 1 ? "" : "s", n.exploit ? ", exploit" : "", n.traceRaised, n.peakTrace,
            n.traceLimit);
        // The proof time is printed only when it is positive.
        if (n.provenSeconds > 0)
            std::printf(", proved in %d:%02d game time", n.provenSeconds / 60,
                        n.provenSeconds % 60);
        std::printf("\n");
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    // The verb must be the first argument; --help and --version count only there.
    if (argc < 2) return usage("no command");
    const std::string verb = argv[1];
    if (verb == "--help") return printHelp(), 0;
    if (verb == "--version") return printVersion("nullgrid-mod", false), 0;
    std::vector<std::string> args(argv + 2, argv + argc);
    std::string error;
    // Scramble and unscramble are handled before the folder options are taken, so --workdir or
    // --data given to them counts as an extra word and is refused.
    if (verb == "scramble" || verb == "unscramble") return scrambleVerb(args, verb == "scramble");
    // A folder error is reported before the verb is checked, even for an unknown verb.
    if (!takeFolders(args, error)) return usage(error);
    if (verb == "new") return newVerb(args);
    if (verb == "check") return checkVerb(args);
    if (verb == "prove") return proveVerb(args);
    if (verb == "generate") return generateVerb(args);
    return usage("unknown command: " + verb);
}
