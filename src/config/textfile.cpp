#include "config/textfile.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "config/confine.h"
#include "config/diagnostics.h"
#include "config/log.h"
#include "config/paths.h"
#include "platform/platform.h"

namespace {

// Content files are read a character at a time and each FILE here belongs to one reader, so the
// per-call stream lock of fgetc is pure cost (a level reads some megabytes).
inline int nextChar(FILE* f) {
    return getc_unlocked(f);
}

}  // namespace

std::string nativePath(const char* path) {
    return ng::hostSpelling(path);
}

namespace {

// The descriptor of a content file opened for reading (access O_RDONLY or O_RDWR), or -1; size
// (when asked for) gets its bytes as it was opened.
int openContentFd(const char* path, int access, long long* size = nullptr) {
    const std::string p = ng::hostPath(path);
    // Only plain files are content. A device or a pipe named by a hand-edited profile or a story
    // ("/dev/zero", a fifo) would block the open or never end a line, and hang the game; a
    // directory opens but yields nothing sensible. One open that cannot block (O_NONBLOCK) and
    // cannot take a terminal, then one fstat of what was opened: a level reads thousands of
    // files, and checking the path before opening it cost a second lookup each.
    bool inside = false;
    const int fd = openInFolder(p, access | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, inside);
    if (fd < 0) return -1;
    struct stat st;
    if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (!inside && !openedInsideFolder(fd, p))) {
        close(fd);
        return -1;
    }
    if (size) *size = static_cast<long long>(st.st_size);
    return fd;
}

// The blanks between words, as isspace has them in the "C" locale the game runs in, without a
// call per character: a level's files are some megabytes.
inline bool isBlank(int c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// One line of whatever next() reads from, as readTextLine describes.
template <class Next>
bool readLineFrom(Next next, char* out, size_t cap) {
    if (cap == 0) return false;
    out[0] = '\0';
    size_t n = 0;
    bool any = false;
    int c;
    while ((c = next()) != EOF) {
        any = true;
        if (c == '\n') break;
        if (n + 1 < cap) out[n++] = static_cast<char>(c);
    }
    out[n] = '\0';
    // The "\r" of a Windows line end sits before the "\n"; a line cut to its width may have lost
    // it already, which is fine.
    if (c == '\n' && n > 0 && out[n - 1] == '\r') out[--n] = '\0';
    return any;
}

}  // namespace

FILE* openContentFile(const char* path, const char* mode) {
    if (!path || !*path || !mode) return nullptr;
    if (mode[0] != 'r') return std::fopen(nativePath(path).c_str(), mode);
    const int fd = openContentFd(path, std::strchr(mode, '+') ? O_RDWR : O_RDONLY);
    if (fd < 0) return nullptr;
    FILE* f = fdopen(fd, mode);
    if (!f) close(fd);
    return f;
}

bool readTextLine(FILE* f, char* out, size_t cap) {
    if (cap > 0) out[0] = '\0';
    if (!f) return false;
    return readLineFrom([f] { return nextChar(f); }, out, cap);
}

bool nextTextLine(const std::string& text, size_t& at, std::string& line) {
    line.clear();
    if (at >= text.size()) return false;
    size_t end = text.find('\n', at);
    const bool broken = end != std::string::npos;
    if (!broken) end = text.size();
    line.assign(text, at, end - at);
    at = broken ? end + 1 : end;
    if (broken && !line.empty() && line.back() == '\r') line.pop_back();
    return true;
}

void stripLineEnd(char* text) {
    if (!text) return;
    size_t n = std::strlen(text);
    if (n > 0 && text[n - 1] == '\n') {
        text[--n] = '\0';
        if (n > 0 && text[n - 1] == '\r') text[--n] = '\0';
    }
}

std::vector<DirEntry> listDirectory(const char* path) {
    std::vector<DirEntry> out;
    const std::string folder = path ? ng::hostPath(path) : std::string();
    bool inside = false;
    const int fd = path ? openInFolder(folder, O_RDONLY | O_DIRECTORY | O_CLOEXEC, inside) : -1;
    if (fd < 0) return out;
    if (!inside && !openedInsideFolder(fd, folder)) {
        close(fd);
        return out;
    }
    // Inside a story's or a skin's folder a link is what it points at only while that stays in
    // the folder; one that leads out is left out, as if it were not there.
    const bool confined = !confiningFolder(folder).empty();
    // The entries are read straight into a buffer on the stack: opendir takes a fresh 32 KB
    // buffer from the heap for every folder, and a level lists two folders per host.
    alignas(dirent64) char buffer[16384];
    ssize_t got;
    while ((got = getdents64(fd, buffer, sizeof buffer)) > 0) {
        // Room at once for every entry of the first piece (an entry takes 24 bytes at the least):
        // a small folder's list then never moves its names while growing.
        if (out.empty()) out.reserve(static_cast<size_t>(got) / 24);
        for (ssize_t at = 0; at < got;) {
            const dirent64* d = reinterpret_cast<const dirent64*>(buffer + at);
            at += d->d_reclen;
            if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
            DirEntry e;
            e.name = d->d_name;
            // The entry's type comes with the listing; only what the listing cannot tell (a link,
            // an unknown type) costs a lookup, relative to the open folder. A level lists
            // thousands of files, so no size is read here (see regularFileSize). Links are
            // followed: a link to a file is that file.
            if (d->d_type == DT_DIR) {
                e.isDirectory = true;
            } else if (d->d_type == DT_REG) {
                e.isRegular = true;
            } else if (d->d_type == DT_LNK || d->d_type == DT_UNKNOWN) {
                if (confined && !pathInsideFolder(folder + "/" + e.name)) continue;
                struct stat st;
                if (fstatat(fd, d->d_name, &st, 0) == 0) {
                    e.isDirectory = S_ISDIR(st.st_mode);
                    e.isRegular = S_ISREG(st.st_mode);
                }
            }
            out.push_back(std::move(e));
        }
    }
    close(fd);
    std::sort(out.begin(), out.end(),
              [](const DirEntry& a, const DirEntry& b) { return a.name < b.name; });
    return out;
}

long long regularFileSize(const char* path) {
    if (!path) return 0;
    // A translated text is not a bigger file: copying it takes as long in every language.
    OriginalsOnly originals;
    const std::string p = ng::hostPath(path);
    struct stat st;
    if (confiningFolder(p).empty()) {
        if (stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
        return static_cast<long long>(st.st_size);
    }
    bool inside = false;
    const int fd = openInFolder(p, O_PATH | O_CLOEXEC, inside);
    if (fd < 0) return 0;
    const bool ok =
        fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && (inside || openedInsideFolder(fd, p));
    close(fd);
    return ok ? static_cast<long long>(st.st_size) : 0;
}

bool writeFileAtomic(const char* path, const std::string& text) {
    std::string target = nativePath(path);
    if (target.empty()) return false;
    std::string temp = target + ".tmp" + std::to_string(static_cast<long>(getpid()));
    FILE* f = std::fopen(temp.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(text.data(), 1, text.size(), f) == text.size();
    ok = (std::fflush(f) == 0) && ok;
    ok = (fsync(fileno(f)) == 0) && ok;
    ok = (std::fclose(f) == 0) && ok;
    if (ok) ok = std::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) {
        std::remove(temp.c_str());
        return false;
    }
    // The rename lives in the directory: until the directory is on disk too, a power cut can
    // bring the old file back after the save was reported done.
    const size_t slash = target.find_last_of('/');
    const std::string dir = slash == std::string::npos ? "." : target.substr(0, slash + 1);
    return syncDirectory(dir.c_str());
}

bool syncDirectory(const char* dir) {
    int fd = dir ? open(nativePath(dir).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC) : -1;
    if (fd < 0) return false;
    // Some file systems cannot sync a directory at all (EINVAL); there is nothing more to do.
    bool ok = fsync(fd) == 0 || errno == EINVAL;
    close(fd);
    return ok;
}

int removeWriteLeftovers(const char* dir, const char* suffix) {
    const std::string folder = nativePath(dir);
    const std::string tail = std::string(suffix ? suffix : "") + ".tmp";
    int removed = 0;
    for (const DirEntry& e : listDirectory(folder.c_str())) {
        // NAME<suffix>.tmp<digits>: what writeFileAtomic leaves when it is killed mid-write.
        const size_t at = e.name.rfind(tail);
        if (!e.isRegular || at == std::string::npos) continue;
        const std::string pid = e.name.substr(at + tail.size());
        if (pid.empty() || pid.find_first_not_of("0123456789") != std::string::npos) continue;
        if (std::remove((folder + "/" + e.name).c_str()) == 0) ++removed;
    }
    return removed;
}

bool readShownText(const char* path, const char* who, std::string& out) {
    out.clear();
    FILE* f = openContentFile(path, "rb");
    if (!f) return false;
    out.resize(SHOWN_TEXT_LIMIT + 1);
    out.resize(std::fread(&out[0], 1, out.size(), f));
    std::fclose(f);
    if (out.size() > SHOWN_TEXT_LIMIT) {
        out.resize(SHOWN_TEXT_LIMIT);
        const std::string read = pathAsRead(path);
        diagnosef(Severity::Warning, read, 0, who,
                  "%s is longer than %d KB; only its first %d KB are shown", read.c_str(),
                  static_cast<int>(SHOWN_TEXT_LIMIT / 1024),
                  static_cast<int>(SHOWN_TEXT_LIMIT / 1024));
    }
    return true;
}

bool fileReadable(const char* path) {
    FILE* f = openContentFile(path, "rb");
    if (!f) return false;
    std::fclose(f);
    return true;
}

bool directoryExists(const char* path) {
    struct stat st;
    return path && stat(nativePath(path).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::string cutText(const char* src, size_t cap) {
    if (cap == 0 || !src) return std::string();
    size_t n = std::strlen(src);
    return std::string(src, n > cap - 1 ? cap - 1 : n);
}

void copyText(char* dst, size_t cap, const char* src) {
    if (cap == 0) return;
    if (!src) src = "";
    size_t n = std::strlen(src);
    if (n > cap - 1) n = cap - 1;
    std::memcpy(dst, src, n);
    dst[n] = '\0';
}

bool isSingleWord(const std::string& text) {
    if (text.empty()) return false;
    for (char c : text)
        if (std::isspace(static_cast<unsigned char>(c))) return false;
    return true;
}

// ---------------------------------------------------------------- TextReader

TextReader::TextReader(const char* path, const char* who)
    : path_(path ? pathAsRead(path) : ""), who_(who ? who : "") {
    if (path && *path) fd_ = openContentFd(path, O_RDONLY, &size_);
    if (fd_ < 0) {
        ended_ = true;
        report(Severity::Error, 0, "cannot open");
    }
}

TextReader::~TextReader() {
    if (fd_ >= 0) close(fd_);
}

int TextReader::refill() {
    at_ = got_ = 0;
    // Once at its end, a file stays there (as a stdio stream does).
    if (fd_ < 0 || atEnd_) return EOF;
    ssize_t n;
    do n = ::read(fd_, buffer_, sizeof buffer_);
    while (n < 0 && errno == EINTR);
    if (n <= 0) {
        atEnd_ = true;
        return EOF;
    }
    got_ = static_cast<size_t>(n);
    // A short read that brings the file to the size it had when opened is its end: one read of
    // each small file instead of a second one to learn that nothing follows. A file that says it
    // is empty and still reads (one the system makes up as it is read) is read to its end.
    read_ += n;
    if (size_ > 0 && got_ < sizeof buffer_ && read_ >= size_) atEnd_ = true;
    return static_cast<unsigned char>(buffer_[at_++]);
}

void TextReader::report(Severity severity, int line, const char* message) {
    Diagnostic d;
    d.severity = severity;
    d.file = path_;
    d.line = line;
    d.who = who_;
    d.message = message;
    d.logNamesFile = true;
    diagnose(d);
}

int TextReader::listLength(int limit, const char* what, const char* owner) {
    const int announced = number();
    if (announced < 0) return 0;
    if (announced <= limit) return announced;
    if (owner)
        diagnosef(Severity::Error, path_, tokenLine_, who_.c_str(),
                  "[%s] announces %d %s, only %d are used", owner, announced, what, limit);
    else
        diagnosef(Severity::Error, path_, tokenLine_, who_.c_str(),
                  "%d %s announced, only %d are used", announced, what, limit);
    return limit;
}

void TextReader::reportUnread(int announced, const char* what) {
    if (hasMore())
        diagnosef(Severity::Warning, path_, tokenLine_, who_.c_str(),
                  "more %s follow than the %d announced; the rest are not read", what, announced);
}

void TextReader::noteEnd() {
    if (ended_) return;
    ended_ = true;
    report(Severity::Error, tokenLine_, "file ends early");
}

int TextReader::skipBlanks() {
    int c;
    do {
        c = get();
        if (c == '\n') line_++;
    } while (c != EOF && isBlank(c));
    return c;
}

bool TextReader::hasMore() {
    if (fd_ < 0) return false;
    const int c = skipBlanks();
    if (c == EOF) return false;
    unget();
    tokenLine_ = line_;
    return true;
}

bool TextReader::word(char* out, size_t cap) {
    if (cap > 0) out[0] = '\0';
    if (fd_ < 0) return false;
    int c = skipBlanks();
    if (c == EOF) {
        noteEnd();
        return false;
    }
    tokenLine_ = line_;
    size_t n = 0;
    while (c != EOF && !isBlank(c)) {
        if (n + 1 < cap) out[n++] = static_cast<char>(c);
        c = get();
    }
    // The whitespace that ended the word stays in the stream, so a following line read sees the
    // rest of this line, as with the usual word-then-line reading.
    if (c != EOF) unget();
    if (cap > 0) out[n] = '\0';
    return true;
}

bool isWholeNumber(const char* text) {
    if (!text || !*text) return false;
    if (*text == '-' || *text == '+') ++text;
    if (!*text) return false;
    for (; *text; ++text)
        if (*text < '0' || *text > '9') return false;
    return true;
}

int parseNumber(const char* text) {
    if (!text) return 0;
    char* end = nullptr;
    long long v = std::strtoll(text, &end, 10);
    if (end == text) return 0;
    if (v > INT_MAX) return INT_MAX;
    if (v < INT_MIN) return INT_MIN;
    return static_cast<int>(v);
}

int TextReader::number() {
    int v = 0;
    number(v);
    return v;
}

bool TextReader::number(int& out) {
    char w[64];
    out = 0;
    if (!word(w, sizeof w)) return false;
    out = parseNumber(w);
    if (!isWholeNumber(w)) {
        char message[128];
        std::snprintf(message, sizeof message, "expected a number, found '%s' (read as %d)", w,
                      out);
        report(Severity::Error, tokenLine_, message);
    }
    return true;
}

int TextReader::numberIn(const ValueRange& r) {
    const int v = number();
    const int held = holdIn(v, r);
    if (held != v) {
        char message[160];
        std::snprintf(message, sizeof message, "%s %d is outside %d..%d; the game uses %d", r.what,
                      v, r.lo, r.hi, held);
        report(Severity::Warning, tokenLine_, message);
    }
    return held;
}

bool TextReader::line(char* out, size_t cap) {
    if (cap > 0) out[0] = '\0';
    if (fd_ < 0) return false;
    tokenLine_ = line_;
    if (!readLineFrom([this] { return get(); }, out, cap)) {
        noteEnd();
        return false;
    }
    line_++;
    return true;
}

void TextReader::skipLine() {
    if (fd_ < 0) return;
    int c;
    while ((c = get()) != EOF && c != '\n') {
    }
    if (c == '\n') line_++;
}
