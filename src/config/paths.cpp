#include "config/paths.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

#include "config/confine.h"
#include "config/log.h"
#include "config/textfile.h"
#include "platform/platform.h"

namespace {

// The file every data folder holds: the console's font, without which nothing can be read.
constexpr const char* kDataMarker = "zem-graphics/qofont-1.bmp";
// The folder of the game's own under the XDG base folders.
constexpr const char* kAppFolder = "nullgrid";
constexpr const char* kOptionsName = "engine.ini";
constexpr const char* kProfileFolder = "zem-savegames";

struct Folders {
    std::string data = ".";
    std::string playerData = ".";
    std::string playerConfig = "zem-data";
    bool oneFolder = true;
    std::string carriedFrom;  // the data folder files were carried over from
    int carriedProfiles = 0;
    bool carriedOptions = false;
};
Folders gFolders;

bool isDirectory(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
}

std::string absolute(const std::string& path) {
    if (path.empty() || path[0] == '/') return path;
    char cwd[PATH_MAX];
    if (!getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// The canonical form of an existing folder ("" when it is none).
std::string canonicalFolder(const std::string& path) {
    char real[PATH_MAX];
    if (!realpath(path.c_str(), real) || !isDirectory(real)) return "";
    return real;
}

bool isDataFolder(const std::string& dir) {
    return !dir.empty() && exists(dir + "/" + kDataMarker);
}

bool findDataFolder(const std::string& given, std::string& data, std::string& error) {
    if (!given.empty()) {
        data = canonicalFolder(given);
        if (data.empty()) {
            error =
                ng::formatted(ng::tr("folder data %s: %s"), given.c_str(), std::strerror(ENOENT));
            return false;
        }
        if (!isDataFolder(data)) {
            error =
                ng::formatted(ng::tr("folder data %s: tidak memuat %s"), data.c_str(), kDataMarker);
            return false;
        }
        return true;
    }
    // Installed, the data sits in share/ beside bin/ wherever the tree was put; in a checkout the
    // executables are built into build/bin and the data is the checkout's data/.
    const std::string exeDir = folderOfExecutable();
    const std::string candidates[] = {exeDir + "/../share/" + kAppFolder, exeDir + "/../../data"};
    for (const std::string& c : candidates) {
        if (exeDir.empty() || !isDataFolder(c)) continue;
        data = canonicalFolder(c);
        return !data.empty();
    }
    error = ng::formatted(ng::tr("folder data tidak ditemukan (dicari: %s, %s)"),
                          candidates[0].c_str(), candidates[1].c_str());
    return false;
}

// An XDG base folder: the variable when it holds an absolute path (relative ones are to be
// ignored), else the fallback below the home folder.
bool baseFolder(const char* variable, const char* fallback, std::string& out, std::string& error) {
    const char* v = std::getenv(variable);
    if (v && v[0] == '/') {
        out = v;
        return true;
    }
    const char* home = std::getenv("HOME");
    if (!home || home[0] != '/') {
        const passwd* pw = getpwuid(getuid());
        home = pw ? pw->pw_dir : nullptr;
    }
    if (!home || home[0] != '/') {
        error = ng::formatted(ng::tr("folder pemain: $%s dan $HOME tidak ditentukan"), variable);
        return false;
    }
    out = std::string(home) + "/" + fallback;
    return true;
}

std::string playerFolderError(const std::string& path, int error) {
    return ng::formatted(ng::tr("folder pemain %s: %s"), path.c_str(), std::strerror(error));
}

// mkdir -p; the folders made are the player's own (0700, as the base folders want).
bool makeFolders(const std::string& path, std::string& error) {
    for (size_t at = 1; at <= path.size(); ++at) {
        if (at < path.size() && path[at] != '/') continue;
        const std::string part = path.substr(0, at);
        if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = playerFolderError(part, errno);
            return false;
        }
    }
    if (!isDirectory(path)) {
        error = playerFolderError(path, ENOTDIR);
        return false;
    }
    if (access(path.c_str(), W_OK | X_OK) != 0) {
        error = playerFolderError(path, errno);
        return false;
    }
    return true;
}

// Where a relative content path is found: the player's folder first, then the data folder.
std::string place(const std::string& path) {
    if (gFolders.oneFolder || path.empty() || path[0] == '/') return path;
    // The working directory is the player's data folder.
    if (exists(path)) return path;
    return gFolders.data + "/" + path;
}

// The game's own folders that carry editions (help texts, aliases, the menu pictures with words
// painted in); a story's folder and a skin's are the other kind.
const char* const kTextFolders[] = {"zem-content", "zem-data", "zem-graphics"};
constexpr const char* kSkinsFolder = "zem-skins";
bool gOriginalsOnly = false;

bool underFolder(const std::string& path, const std::string& folder) {
    return !folder.empty() && path.size() > folder.size() + 1 &&
           path.compare(0, folder.size(), folder) == 0 && path[folder.size()] == '/';
}

// The folder whose editions path belongs to ("" none).
std::string editionRoot(const std::string& path) {
    if (underFolder(path, storyFolderName())) return storyFolderName();
    for (const char* f : kTextFolders)
        if (underFolder(path, f)) return f;
    // A skin's window titles are painted into its pictures, so a skin carries its editions in
    // its own folder: other people's skins stay one folder, kept together by the confinement.
    const std::string skin = confiningFolder(path);
    if (underFolder(skin, kSkinsFolder)) return skin;
    return "";
}

bool isRegularFile(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The edition of path that is read in the game's language ("" none: the original is read).
std::string editionRead(const std::string& path) {
    const ng::Language language = ng::gameLanguage();
    if (gOriginalsOnly || language == ng::Language::Indonesian) return "";
    const std::string edition = editionPath(path, language);
    // A link that leads out of the story is still the edition: the opener refuses it and says
    // why, rather than quietly showing the original.
    if (edition.empty() || !isRegularFile(place(edition))) return "";
    return edition;
}

std::string resolve(const std::string& path) {
    const std::string edition = editionRead(path);
    return place(edition.empty() ? path : edition);
}

// Installed before main: tests and tools that never choose folders find editions as well.
[[maybe_unused]] const bool kResolverInstalled = (ng::setContentResolver(resolve), true);

bool isProfileFile(const DirEntry& e) {
    const std::string ext = ".profile";
    return e.isRegular && e.name.size() > ext.size() &&
           e.name.compare(e.name.size() - ext.size(), ext.size(), ext) == 0;
}

bool hasProfiles(const std::string& folder) {
    const std::vector<DirEntry> entries = listDirectory((folder + "/" + kProfileFolder).c_str());
    return std::any_of(entries.begin(), entries.end(), isProfileFile);
}

bool copyFile(const std::string& from, const std::string& to) {
    std::ifstream in(from, std::ios::binary);
    if (!in) return false;
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return writeFileAtomic(to.c_str(), text);
}

}  // namespace

std::string folderOfExecutable() {
    char exe[PATH_MAX];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n <= 0) return "";
    exe[n] = '\0';
    std::string s = exe;
    const size_t slash = s.find_last_of('/');
    return slash == std::string::npos ? std::string() : s.substr(0, slash);
}

const std::string& dataFolder() {
    return gFolders.data;
}

const std::string& playerDataFolder() {
    return gFolders.playerData;
}

const std::string& playerConfigFolder() {
    return gFolders.playerConfig;
}

std::string playerOptionsFile() {
    return gFolders.playerConfig + "/" + kOptionsName;
}

std::string resolveContentPath(const std::string& path) {
    return resolve(path);
}

std::string editionPath(const std::string& path, ng::Language language) {
    if (language == ng::Language::Indonesian) return path;
    const std::string root = editionRoot(path);
    if (root.empty()) return "";
    const std::string code = ng::languageCode(language);
    const std::string rest = path.substr(root.size() + 1);
    if (rest.compare(0, code.size() + 1, code + "/") == 0) return "";
    return root + "/" + code + "/" + rest;
}

std::string pathAsRead(const std::string& path) {
    const std::string edition = editionRead(ng::hostSpelling(path.c_str()));
    return edition.empty() ? path : edition;
}

std::string originalOfEdition(const std::string& path, ng::Language language) {
    if (language == ng::Language::Indonesian) return "";
    const std::string root = editionRoot(path);
    if (root.empty()) return "";
    const std::string code = ng::languageCode(language);
    const std::string rest = path.substr(root.size() + 1);
    if (rest.size() <= code.size() + 1 || rest.compare(0, code.size() + 1, code + "/") != 0)
        return "";
    return root + "/" + rest.substr(code.size() + 1);
}

OriginalsOnly::OriginalsOnly() : saved_(gOriginalsOnly) {
    gOriginalsOnly = true;
}

OriginalsOnly::~OriginalsOnly() {
    gOriginalsOnly = saved_;
}

std::vector<DirEntry> listContentFolders(const char* path) {
    const std::string rel = ng::hostSpelling(path);
    if (gFolders.oneFolder || rel.empty() || rel[0] == '/') return listDirectory(rel.c_str());
    std::vector<DirEntry> all = listDirectory((gFolders.playerData + "/" + rel).c_str());
    for (DirEntry& e : listDirectory((gFolders.data + "/" + rel).c_str())) {
        const bool clash = std::any_of(all.begin(), all.end(),
                                       [&](const DirEntry& mine) { return mine.name == e.name; });
        if (!clash) all.push_back(std::move(e));
    }
    std::sort(all.begin(), all.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return all;
}

// Two distinct folders get the resolver that looks in the player's first; one folder for both
// roles (tests, a checkout played in place) is the layout of old, where every path stays
// relative, as the game has always spelled it.
static void adoptFolders(Folders f) {
    if (f.playerData.empty() || f.playerData == f.data) {
        useOneFolder();
        return;
    }
    f.oneFolder = false;
    gFolders = f;
    ng::setContentResolver(resolve);
}

bool setUpFolders(const FolderOptions& options, std::string& error, bool& createdPlayerFolder) {
    createdPlayerFolder = false;
    Folders f;
    if (!findDataFolder(options.data, f.data, error)) return false;
    if (!options.user.empty()) {
        f.playerData = absolute(options.user);
        f.playerConfig = f.playerData + "/zem-data";
    } else {
        std::string dataHome, configHome;
        if (!baseFolder("XDG_DATA_HOME", ".local/share", dataHome, error) ||
            !baseFolder("XDG_CONFIG_HOME", ".config", configHome, error))
            return false;
        f.playerData = dataHome + "/" + kAppFolder;
        f.playerConfig = configHome + "/" + kAppFolder;
    }
    createdPlayerFolder = !exists(f.playerData);
    if (!makeFolders(f.playerData, error) ||
        !makeFolders(f.playerData + "/" + kProfileFolder, error) ||
        !makeFolders(f.playerConfig, error))
        return false;
    f.playerData = canonicalFolder(f.playerData);
    if (chdir(f.playerData.c_str()) != 0) {
        error = playerFolderError(f.playerData, errno);
        return false;
    }
    adoptFolders(f);
    return true;
}

bool useDataFolder(const std::string& dir, std::string& error) {
    Folders f;
    if (!findDataFolder(dir, f.data, error)) return false;
    f.playerData = canonicalFolder(".");
    adoptFolders(f);
    return true;
}

void useOneFolder() {
    gFolders = Folders();
    // Still a resolver: the language editions are found in one folder too.
    ng::setContentResolver(resolve);
}

int carryOverCheckoutFiles() {
    Folders& f = gFolders;
    // Only a data folder the game once wrote into has a profile folder; an installed one has none.
    if (f.oneFolder || !isDirectory(f.data + "/" + kProfileFolder)) return 0;
    int copied = 0;
    if (!hasProfiles(f.playerData) && hasProfiles(f.data)) {
        const std::string from = f.data + "/" + kProfileFolder;
        for (const DirEntry& e : listDirectory(from.c_str())) {
            if (!isProfileFile(e)) continue;
            if (copyFile(from + "/" + e.name, std::string(kProfileFolder) + "/" + e.name)) {
                ++f.carriedProfiles;
                ++copied;
            }
        }
    }
    const std::string options = f.data + "/zem-data/" + kOptionsName;
    if (!exists(playerOptionsFile()) && exists(options) && copyFile(options, playerOptionsFile())) {
        f.carriedOptions = true;
        ++copied;
    }
    if (copied > 0) f.carriedFrom = f.data;
    return copied;
}

void logFolderSetup() {
    const Folders& f = gFolders;
    if (f.oneFolder) return;
    gLog.print("\nFolders - data [%s], player [%s], options [%s]", f.data.c_str(),
               f.playerData.c_str(), f.playerConfig.c_str());
    if (!f.carriedFrom.empty())
        gLog.print("\nFolders - carried over %d profile(s)%s from [%s] (the files there stay)",
                   f.carriedProfiles, f.carriedOptions ? " and the options" : "",
                   f.carriedFrom.c_str());
}
