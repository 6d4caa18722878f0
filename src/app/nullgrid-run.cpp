// nullgrid-run: the whole game on the headless platform, played by a script. Story authors prove
// with it that a level can be finished; the test suite plays its scenarios with it.
//
//   nullgrid-run [--workdir DIR] [--screen WxH] [--frame-ms N] SCRIPT|-
//
// Exit status: 0 script done (or the game quit), 1 an expectation failed, 2 script error, 3 the
// game did not start.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "shell/script_runner.h"

namespace {

int usage(const std::string& msg) {
    std::fprintf(stderr,
                 "nullgrid-run: %s\nusage: nullgrid-run [--workdir DIR] [--screen WxH] "
                 "[--frame-ms N] SCRIPT|-\n",
                 msg.c_str());
    return RUN_SCRIPT_ERROR;
}

bool positive(const std::string& s, int& v) {
    if (s.empty() || s.size() > 6 || s.find_first_not_of("0123456789") != std::string::npos)
        return false;
    v = std::atoi(s.c_str());
    return v > 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::string workdir, scriptPath;
    ScriptRunner runner(std::cout);
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool takesValue = a == "--workdir" || a == "--screen" || a == "--frame-ms";
        if (takesValue && i + 1 >= argc) return usage("missing value after " + a);
        if (a == "--workdir") {
            workdir = argv[++i];
        } else if (a == "--screen") {
            std::string s = argv[++i];
            size_t x = s.find('x');
            if (x == std::string::npos || !positive(s.substr(0, x), runner.desktopW) ||
                !positive(s.substr(x + 1), runner.desktopH))
                return usage("bad screen size: " + s);
        } else if (a == "--frame-ms") {
            if (!positive(argv[++i], runner.frameMs)) return usage("bad frame length");
        } else if (scriptPath.empty() && (a == "-" || a[0] != '-')) {
            scriptPath = a;
        } else {
            return usage("unexpected argument: " + a);
        }
    }
    if (scriptPath.empty()) return usage("no script");

    // Read before changing into the working directory, so a relative script path still works.
    std::ostringstream script;
    if (scriptPath == "-") {
        script << std::cin.rdbuf();
    } else {
        std::ifstream f(scriptPath, std::ios::binary);
        if (!f) return usage("cannot read script " + scriptPath);
        script << f.rdbuf();
    }
    int rc = runner.load(script.str());
    if (rc != RUN_OK) return rc;

    if (!workdir.empty() && chdir(workdir.c_str()) != 0) {
        std::fprintf(stderr, "nullgrid-run: cannot enter %s\n", workdir.c_str());
        return RUN_STARTUP_FAILED;
    }
    rc = runner.start();
    if (rc != RUN_OK) return rc;
    rc = runner.play();
    runner.finish();
    std::cout.flush();
    return rc;
}
