// nullgrid-run: the whole game on the headless platform, played by a script. Story authors prove
// with it that a level can be finished; the test suite plays its scenarios with it.
//
//   nullgrid-run [--workdir DIR] [--screen WxH] [--frame-ms N] [--lang id|en] [--dump-at-end]
//   SCRIPT|- nullgrid-run [--data DIR] [--user DIR] ... SCRIPT|-
//
// --workdir is one folder that holds the data and the player's files together (tests play in a
// scratch copy of data/); --data and --user set the two apart as the game does, with the player's
// XDG folders when --user is not given.
// --lang is the language the player reads; Indonesian unless it says otherwise, whatever the
// machine's locale and the options file say, so a script plays alike everywhere.
// --dump-at-end prints the state and the console once the script is done or the game quit, in the
// form a recorded session (nullgrid --record) ends with, so the two can be compared.
// Exit status: 0 script done (or the game quit), 1 an expectation failed, 2 script error, 3 the
// game did not start.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "app/cli.h"
#include "config/about.h"
#include "config/language.h"
#include "config/paths.h"
#include "runner/script_runner.h"
#include "runner/views.h"

namespace {

const char* const kUsage =
    "Usage: nullgrid-run [--workdir DIR | --data DIR [--user DIR]] [--screen WxH] [--frame-ms N]\n"
    "                    [--lang id|en] [--dump-at-end] SCRIPT|-\n";

int usage(const std::string& msg) {
    std::fprintf(stderr, "nullgrid-run: %s\n%sTry 'nullgrid-run --help' for more information.\n",
                 msg.c_str(), kUsage);
    return RUN_SCRIPT_ERROR;
}

void printHelp() {
    std::printf(
        "%s"
        "Plays the whole game headless (virtual clock, no window, no sound card) by a script.\n"
        "\n"
        "      --workdir DIR  one folder holding the game's data and the player's files\n"
        "      --data DIR     the data folder (content), as the game's --data\n"
        "      --user DIR     the player's folder, as the game's --user (default: XDG folders)\n"
        "      --screen WxH   the desktop size the renderer sees (default 1280x1024)\n"
        "      --frame-ms N   virtual milliseconds per frame (default 16)\n"
        "      --lang CODE    the language the player reads: id (default) or en\n"
        "      --dump-at-end  print the state and the console when the script is done\n"
        "      --help         display this help and exit\n"
        "      --version      output version information and exit\n"
        "\n"
        "Exit status: 0 done or the game quit, 1 an expectation failed, 2 a script error,\n"
        "3 start-up failed.\n",
        kUsage);
}

bool positive(const std::string& s, int& v) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    v = std::atoi(s.c_str());
    return v > 0;
}

}  // namespace

bool parseScreen(const std::string& s, ScriptRunner& runner) {
    size_t x = s.find('x');
    return x != std::string::npos && positive(s.substr(0, x), runner.desktopW) &&
           positive(s.substr(x + 1), runner.desktopH);
}

// A recorded session names the desktop it was played on in an "# args --screen WxH" line among its
// first lines (the scenarios' convention); the replay needs that size to lay the screens out alike.
void screenFromScript(const std::string& script, ScriptRunner& runner) {
    std::istringstream in(script);
    std::string line;
    for (int n = 0; n < 5 && std::getline(in, line); ++n) {
        const std::string tag = "# args --screen ";
        if (line.compare(0, tag.size(), tag) == 0) {
            parseScreen(line.substr(tag.size()), runner);
            return;
        }
    }
}

int main(int argc, char** argv) {
    std::string workdir, scriptPath, lang = "id";
    FolderOptions folders;
    bool dumpAtEnd = false, screenGiven = false;
    ScriptRunner runner(std::cout);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool takesValue = a == "--workdir" || a == "--screen" || a == "--frame-ms";
        bool missing = false;
        if (takesValue && i + 1 >= argc) return usage("missing value after " + a);
        if (a == "--help") {
            printHelp();
            return 0;
        } else if (a == "--version") {
            printVersion("nullgrid-run", false);
            return 0;
        } else if (cli::valueOption(argc, argv, i, "--data", folders.data, missing) ||
                   cli::valueOption(argc, argv, i, "--user", folders.user, missing) ||
                   cli::valueOption(argc, argv, i, "--lang", lang, missing)) {
            if (missing) return usage("missing value after " + a);
        } else if (a == "--workdir") {
            workdir = argv[++i];
        } else if (a == "--screen") {
            std::string s = argv[++i];
            if (!parseScreen(s, runner)) return usage("bad screen size: " + s);
            screenGiven = true;
        } else if (a == "--dump-at-end") {
            dumpAtEnd = true;
        } else if (a == "--frame-ms") {
            if (!positive(argv[++i], runner.frameMs)) return usage("bad frame length");
        } else if (scriptPath.empty() && (a == "-" || a[0] != '-')) {
            scriptPath = a;
        } else {
            return usage("unexpected argument: " + a);
        }
    }
    if (scriptPath.empty()) return usage("no script");
    ng::Language language;
    if (!ng::parseLanguageCode(lang, language)) return usage("no language " + lang + " (id or en)");
    ng::setGameLanguage(language);
    if (!workdir.empty() && !(folders.data.empty() && folders.user.empty()))
        return usage(
            "--workdir is the data and the player's folder at once; not with --data/--user");

    // Read before changing into the working directory, so a relative script path still works.
    std::ostringstream script;
    if (scriptPath == "-") {
        script << std::cin.rdbuf();
    } else {
        std::ifstream f(scriptPath, std::ios::binary);
        if (!f) return usage("cannot read script " + scriptPath);
        script << f.rdbuf();
    }
    if (!screenGiven) screenFromScript(script.str(), runner);
    int rc = runner.load(script.str());
    if (rc != RUN_OK) return rc;

    if (!workdir.empty() && chdir(workdir.c_str()) != 0) {
        std::fprintf(stderr, "nullgrid-run: cannot enter %s\n", workdir.c_str());
        return RUN_STARTUP_FAILED;
    }
    if (!folders.data.empty() || !folders.user.empty()) {
        std::string error;
        bool firstStart = false;
        if (!setUpFolders(folders, error, firstStart)) {
            std::fprintf(stderr, "nullgrid-run: %s\n", error.c_str());
            return RUN_STARTUP_FAILED;
        }
        if (firstStart) carryOverCheckoutFiles();
    }
    rc = runner.start();
    if (rc != RUN_OK) return rc;
    rc = runner.play();
    if (dumpAtEnd)
        for (const std::string& l : endOfSessionLines()) std::cout << l << '\n';
    runner.finish();
    std::cout.flush();
    return rc;
}
