#include "config/confine.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

#include "config/diagnostics.h"
#include "platform/platform.h"

namespace {

constexpr const char* SKIN_ROOT = "zem-skins";
const char* const kWho = "content folder";

std::string gStoryFolder;      // native separators, no trailing '/'
std::string gStoryFolderName;  // the same as named, not resolved
int gSettled = 0;              // SettledFolders alive
unsigned gSettling = 0;        // counts the times folders became settled

std::string withoutTrailingSlashes(std::string s) {
    while (s.size() > 1 && s.back() == '/') s.pop_back();
    return s;
}

bool startsWithFolder(const std::string& path, const std::string& folder) {
    if (folder.empty() || path.compare(0, folder.size(), folder) != 0) return false;
    return path.size() == folder.size() || path[folder.size()] == '/';
}

// Why the part of a path below its folder cannot be taken as written. ".." climbs out; an empty
// part is what an absolute name leaves behind when it is appended ("story//etc"). A path may end
// in '/' (a folder).
const char* componentProblem(const std::string& rest) {
    size_t at = 0;
    while (at < rest.size()) {
        size_t end = rest.find('/', at);
        if (end == std::string::npos) end = rest.size();
        if (end == at) return at == 0 ? "is an absolute path" : "holds an empty part ('//')";
        if (rest.compare(at, end - at, "..") == 0) return "climbs out with '..'";
        at = end + 1;
    }
    return nullptr;
}

std::string realPathOf(const std::string& path) {
    char buf[PATH_MAX];
    return realpath(path.c_str(), buf) ? std::string(buf) : std::string();
}

// The real path of a confining folder, asked for at every content file a level opens. Resolving
// it walks each of its parts (a readlink apiece); the answer holds while the folder named and the
// path found are one and the same folder, which a stat of each tells (the path found must still
// be no link). A folder moved, or swapped for a link or for another folder, is resolved again.
// While folders are settled (SettledFolders), an answer confirmed since they were is kept
// without the stats.
const std::string& folderRealPath(const std::string& folder) {
    static std::string lastFolder, lastReal;
    static unsigned confirmedIn = 0;  // the settling the answer was last confirmed in
    const bool settled = gSettled > 0 && confirmedIn == gSettling;
    struct stat named, found;
    if (folder == lastFolder && !lastReal.empty() &&
        (settled || (stat(folder.c_str(), &named) == 0 && lstat(lastReal.c_str(), &found) == 0 &&
                     named.st_dev == found.st_dev && named.st_ino == found.st_ino))) {
        confirmedIn = gSettling;
        return lastReal;
    }
    lastFolder = folder;
    lastReal = realPathOf(folder);
    confirmedIn = gSettling;
    return lastReal;
}

// The descriptor of a confining folder held while folders are settled: a level opens thousands
// of files in it, and a lookup beneath it that the kernel keeps inside the folder needs no
// resolving of each file's real path afterwards. Opened on the folder's name once in a settling,
// as folderRealPath resolves that name once in it, so both stand for the same folder (a folder
// that cannot be opened is not asked again in that settling); closed when the settling ends.
struct HeldFolder {
    std::string folder;
    int fd = -1;
    unsigned settling = 0;
    bool unsupported = false;  // the kernel has no beneath-lookup (before Linux 5.6)
    void release() {
        if (fd >= 0) close(fd);
        fd = -1;
        folder.clear();
    }
};
HeldFolder gHeld;

int heldFolderFd(const std::string& folder) {
    if (gSettled == 0 || gHeld.unsupported) return -1;
    if (gHeld.settling == gSettling && gHeld.folder == folder) return gHeld.fd;
    gHeld.release();
    gHeld.fd = open(folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    gHeld.folder = folder;
    gHeld.settling = gSettling;
    return gHeld.fd;
}

void refuse(const std::string& path, const char* reason) {
    diagnosef(Severity::Error, path, 0, kWho, "refused %s: it %s", path.c_str(), reason);
}

}  // namespace

void setStoryFolder(const char* folder) {
    gStoryFolderName = folder && *folder ? withoutTrailingSlashes(ng::hostSpelling(folder)) : "";
    gStoryFolder = folder && *folder ? withoutTrailingSlashes(ng::hostPath(folder)) : "";
}

const std::string& storyFolder() {
    return gStoryFolder;
}

const std::string& storyFolderName() {
    return gStoryFolderName;
}

const char* storyNameProblem(const char* name) {
    if (!name) return nullptr;
    return componentProblem(ng::hostSpelling(name));
}

const char* storyFileProblem(const char* name) {
    if (!name || !*name) return "is empty";
    const std::string n = name;
    if (n.find_first_of("/\\") != std::string::npos) return "is not in the game folder";
    const std::string ext = ".mod";
    if (n.size() <= ext.size() || n.compare(n.size() - ext.size(), ext.size(), ext) != 0)
        return "is not a story file (NAME.mod)";
    for (char c : n)
        if (c == ' ' || c == '\t' || c == '\n' || c == '\r') return "holds a blank";
    return nullptr;
}

std::string confiningFolder(const std::string& path) {
    if (startsWithFolder(path, gStoryFolder)) return gStoryFolder;
    if (!startsWithFolder(path, SKIN_ROOT)) return std::string();
    // One skin's files stay in that skin's folder; a skin named "." or ".." is no skin folder,
    // and the whole skins folder confines it (where its ".." is refused).
    const size_t from = std::strlen(SKIN_ROOT) + 1;
    const size_t end = path.find('/', from);
    if (end == std::string::npos) return SKIN_ROOT;
    const std::string skin = path.substr(from, end - from);
    if (skin.empty() || skin == "." || skin == "..") return SKIN_ROOT;
    return path.substr(0, end);
}

SettledFolders::SettledFolders() {
    if (gSettled++ == 0) ++gSettling;
}

SettledFolders::~SettledFolders() {
    if (--gSettled == 0) gHeld.release();
}

bool resolvedInside(const std::string& real, const std::string& folderReal) {
    if (folderReal.empty() || real.empty()) return false;
    if (folderReal == "/") return true;
    return startsWithFolder(real, folderReal);
}

bool openedInsideFolder(int fd, const std::string& path) {
    const std::string folder = confiningFolder(path);
    if (folder.empty()) return true;
    const std::string rest = path.size() > folder.size() ? path.substr(folder.size() + 1) : "";
    if (const char* why = componentProblem(rest)) {
        refuse(path, why);
        return false;
    }
    // The kernel knows where the open file really is, links and all: one call, no walk.
    char real[PATH_MAX];
    const std::string link = "/proc/self/fd/" + std::to_string(fd);
    const ssize_t n = readlink(link.c_str(), real, sizeof real - 1);
    std::string resolved;
    if (n > 0) {
        real[n] = '\0';
        resolved = real;
    } else {
        resolved = realPathOf(path);
    }
    const std::string& folderReal = folderRealPath(folder);
    if (resolvedInside(resolved, folderReal)) return true;
    const std::string why = "leads outside " + folder + " (to " + resolved + ")";
    refuse(path, why.c_str());
    return false;
}

int openInFolder(const std::string& path, int flags, bool& inside) {
    const std::string folder = confiningFolder(path);
    inside = folder.empty();
    if (!inside && path.size() > folder.size() + 1) {
        const std::string rest = path.substr(folder.size() + 1);
        const int at = componentProblem(rest) ? -1 : heldFolderFd(folder);
        if (at >= 0) {
            // Beneath the folder, and no magic link of /proc can jump out of it. A path that
            // climbs out, names an absolute link (even one back into the folder) or finds no
            // file fails here and is opened as before, so every refusal is reported as it was.
            struct open_how how {};
            how.flags = static_cast<__u64>(flags);
            how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
            const int fd =
                static_cast<int>(syscall(SYS_openat2, at, rest.c_str(), &how, sizeof how));
            if (fd >= 0) {
                inside = true;
                return fd;
            }
            if (errno == ENOSYS) gHeld.unsupported = true;
        }
    }
    return open(path.c_str(), flags);
}

bool pathInsideFolder(const std::string& path) {
    if (confiningFolder(path).empty()) return true;
    const int fd = open(path.c_str(), O_PATH | O_CLOEXEC);
    if (fd < 0) {
        // Missing anyway; a ".." in its name is still worth a word to the author.
        const std::string folder = confiningFolder(path);
        const std::string rest = path.size() > folder.size() ? path.substr(folder.size() + 1) : "";
        if (const char* why = componentProblem(rest)) {
            refuse(path, why);
            return false;
        }
        return true;
    }
    const bool inside = openedInsideFolder(fd, path);
    close(fd);
    return inside;
}
