// libFuzzer over a whole level and what a player does in it: every input is a level folder and
// the lines a player plays there, run through the game's real start-up, menus, level start,
// playing screen and commands on the headless backend (the scripted runner, one line at a time).
//
// An input is a series of sections, each starting with a line "@@ NAME":
//   @@ levelinfo            the bytes up to the next "@@ " line are that file of the level folder
//   @@ gate/files/notes     (any path inside the level folder; "..", absolute paths and odd
//                            characters are skipped)
//   @@ play                 one runner line per line: cmd, type, key, click, frames, wait ...
// The level starts from a new profile through the main menu, as a player would start it. The
// level's pictures are the tutorial's unless the input brings its own.
//
// Built only with -DNG_FUZZ=ON and clang (see the README for the one-line command).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "runner/script_runner.h"
#include "state/engine_state.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLevelDir = "zem-stories/fuzz/level";
constexpr int kMaxFiles = 200;
// Frames of 250 ms: the timers of a level (operations, traces, mails) run through in few frames,
// and an input costs a fraction of a second even with the sanitizers.
constexpr int kFrameMs = 250;
constexpr int kMaxFramesPerInput = 250;
constexpr size_t kMaxLines = 300;

std::string gOptions;  // the options file as the start-up left it, written back before each input
fs::path gDir;         // the private copy of the game's folder
fs::path gHome;        // where the fuzzer was started: its corpus and findings live there

void removeDir() {
    std::error_code ec;
    fs::current_path(gHome, ec);
    fs::remove_all(gDir, ec);
}

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

void writeAll(const fs::path& p, const std::string& text) {
    std::error_code ec;
    if (p.has_parent_path()) fs::create_directories(p.parent_path(), ec);
    std::ofstream(p, std::ios::binary) << text;
}

// A path inside the level folder: words of letters, digits, '-', '_' and '.', never "." or "..",
// at most four deep.
bool safeLevelPath(const std::string& path) {
    if (path.empty() || path.size() > 200) return false;
    int depth = 0;
    std::string part;
    for (size_t i = 0; i <= path.size(); ++i) {
        if (i == path.size() || path[i] == '/') {
            if (part.empty() || part == "." || part == ".." || ++depth > 4) return false;
            part.clear();
            continue;
        }
        const char c = path[i];
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_' || c == '.';
        if (!ok) return false;
        part += c;
    }
    return true;
}

// "frames N", "wait N" and "frames-ms MS N" held to what one input may cost.
std::string bounded(const std::string& line) {
    std::istringstream in(line);
    std::string verb;
    long a = 0, b = 0;
    in >> verb;
    if (verb == "frames" && (in >> a)) return "frames " + std::to_string(std::min(a, 120L));
    if (verb == "wait" && (in >> a)) return "wait " + std::to_string(std::min(a, 30000L));
    if (verb == "frames-ms" && (in >> a >> b))
        return "frames-ms " + std::to_string(std::min(std::max(a, 1L), 1000L)) + " " +
               std::to_string(std::min(b, 120L));
    return line;
}

struct Input {
    std::vector<std::pair<std::string, std::string>> files;
    std::vector<std::string> play;
};

Input parse(const std::string& data) {
    Input in;
    std::string name, body;
    bool inSection = false;
    auto close = [&] {
        if (!inSection) return;
        if (name == "play") {
            std::istringstream lines(body);
            std::string l;
            while (std::getline(lines, l) && in.play.size() < kMaxLines) in.play.push_back(l);
        } else if (safeLevelPath(name) && int(in.files.size()) < kMaxFiles) {
            in.files.emplace_back(name, body);
        }
    };
    size_t pos = 0;
    while (pos < data.size()) {
        size_t end = data.find('\n', pos);
        const size_t next = end == std::string::npos ? data.size() : end + 1;
        const std::string line = data.substr(pos, next - pos);
        if (line.compare(0, 3, "@@ ") == 0) {
            close();
            name = line.substr(3);
            while (!name.empty() && (name.back() == '\n' || name.back() == '\r')) name.pop_back();
            body.clear();
            inSection = true;
        } else if (inSection) {
            body += line;
        }
        pos = next;
    }
    close();
    return in;
}

void play(const Input& in) {
    std::error_code ec;
    fs::current_path(gDir);
    fs::remove_all(kLevelDir, ec);
    fs::remove_all("zem-savegames", ec);
    fs::create_directories("zem-savegames", ec);
    writeAll("zem-data/engine.ini", gOptions);
    fs::create_directories(kLevelDir, ec);
    for (const char* picture : {"targetmap.bmp", "introimage.bmp"})
        fs::copy_file(fs::path("zem-stories/latihan/level-01") / picture,
                      fs::path(kLevelDir) / picture, fs::copy_options::overwrite_existing, ec);
    for (const auto& f : in.files) writeAll(fs::path(kLevelDir) / f.first, f.second);

    // NG_FUZZ_VERBOSE=1 shows what the runner says (failed expectations, refused lines) when
    // an input is replayed by hand.
    static const bool verbose = std::getenv("NG_FUZZ_VERBOSE") != nullptr;
    std::ostream quiet(nullptr);
    ScriptRunner runner(verbose ? std::cerr : quiet);
    runner.frameMs = kFrameMs;
    if (runner.start() != RUN_OK) return;
    ng::headless::HeadlessPlatform* hp = runner.headless();
    // The main menu's "Permainan Baru", a nickname, and the level's intro.
    for (const char* line : {"frames 1", "click 400 365", "type fuzz", "key enter"})
        runner.step(line);
    for (const std::string& line : in.play) {
        if (quitRequested || hp->gfx->frames > kMaxFramesPerInput) break;
        runner.step(bounded(line));
    }
    if (verbose)
        std::fprintf(stderr, "level_fuzz: %d files, %zu lines, %d frames, mode %s\n",
                     int(in.files.size()), in.play.size(), hp->gfx->frames, gameModeName(gameMode));
    runner.finish();
    fs::current_path(gHome);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    // The game works in its folder, the fuzzer in the one it was started in: each input moves
    // into a private copy of the game's folder and back. A finding is written while the game's
    // folder is current, so it goes where the fuzzer was started unless told otherwise.
    gHome = fs::current_path();
    bool prefixed = false;
    for (int i = 1; i < *argc; ++i)
        prefixed = prefixed || std::string((*argv)[i]).compare(0, 17, "-artifact_prefix=") == 0;
    if (!prefixed) {
        static std::string prefix = "-artifact_prefix=" + gHome.string() + "/";
        static std::vector<char*> args((*argv), (*argv) + *argc);
        args.insert(args.begin() + 1, prefix.data());
        args.push_back(nullptr);
        *argv = args.data();
        ++*argc;
    }
    // A private copy of the game's folder with a story of one level, "fuzz", chosen in the
    // options.
    std::string tmpl = (fs::temp_directory_path() / "ng-fuzz-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) std::abort();
    fs::copy(NG_SOURCE_DIR "/data", tmpl, fs::copy_options::recursive);
    gDir = tmpl;
    std::atexit(removeDir);
    fs::current_path(gDir);
    writeAll("fuzz.mod", "Fuzz\nzem-stories/fuzz\nsatu level dari fuzzer\n");
    writeAll("zem-stories/fuzz/level-list", "1\nlevel\n");
    // The options file is read in its order: the story's line is replaced where it stands.
    std::istringstream lines(readAll("zem-data/engine.ini"));
    for (std::string l; std::getline(lines, l);)
        gOptions += (l.compare(0, 4, "mod ") == 0 ? "mod fuzz.mod" : l) + "\n";
    fs::current_path(gHome);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    play(parse(std::string(reinterpret_cast<const char*>(data), size)));
    return 0;
}
