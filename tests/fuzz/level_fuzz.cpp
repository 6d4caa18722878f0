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
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "config/engine_state.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "runner/script_runner.h"

namespace fs = std::filesystem;

namespace {

constexpr const char* kLevelDir = "zem-stories/fuzz/level";
constexpr int kMaxFiles = 200;
constexpr int kMaxFramesPerInput = 6000;
constexpr size_t kMaxLines = 300;

std::string gOptions;  // the options file as the start-up left it, written back before each input
fs::path gDir;         // the private copy of the game's folder

void removeDir() {
    std::error_code ec;
    fs::current_path(fs::temp_directory_path(), ec);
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
    if (verb == "frames" && (in >> a)) return "frames " + std::to_string(std::min(a, 2000L));
    if (verb == "wait" && (in >> a)) return "wait " + std::to_string(std::min(a, 30000L));
    if (verb == "frames-ms" && (in >> a >> b))
        return "frames-ms " + std::to_string(std::min(std::max(a, 1L), 1000L)) + " " +
               std::to_string(std::min(b, 2000L));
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
    fs::remove_all(kLevelDir, ec);
    fs::remove_all("zem-savegames", ec);
    fs::create_directories("zem-savegames", ec);
    writeAll("zem-data/engine.ini", gOptions);
    fs::create_directories(kLevelDir, ec);
    for (const char* picture : {"targetmap.bmp", "introimage.bmp"})
        fs::copy_file(fs::path("zem-stories/latihan/level-01") / picture,
                      fs::path(kLevelDir) / picture, fs::copy_options::overwrite_existing, ec);
    for (const auto& f : in.files) writeAll(fs::path(kLevelDir) / f.first, f.second);

    std::ostream quiet(nullptr);
    ScriptRunner runner(quiet);
    if (runner.start() != RUN_OK) return;
    ng::headless::HeadlessPlatform* hp = runner.headless();
    // The main menu's "Permainan Baru", a nickname, and the level's intro.
    for (const char* line : {"frames 1", "click 400 365", "type fuzz", "key enter"})
        runner.step(line);
    for (const std::string& line : in.play) {
        if (quitRequested || hp->gfx->frames > kMaxFramesPerInput) break;
        runner.step(bounded(line));
    }
    runner.finish();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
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
    std::string options = readAll("zem-data/engine.ini"), kept;
    std::istringstream lines(options);
    for (std::string l; std::getline(lines, l);)
        if (l.compare(0, 4, "mod ") != 0) kept += l + "\n";
    gOptions = kept + "mod fuzz.mod\n";
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    play(parse(std::string(reinterpret_cast<const char*>(data), size)));
    return 0;
}
