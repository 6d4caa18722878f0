// Small helpers every reader of the game's text files shares: one way to read a line, a word or a
// number, one way to turn a content path into a path this system can open, one sorted directory
// listing and one safe way to replace a file. Content comes from story authors and from players'
// hands, so every reader here survives empty, short, binary and absurd input.
#pragma once

#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "config/diagnostics.h"
#include "config/ranges.h"

// Content paths may use '\' as a separator; this system opens them with '/'. The path stays where
// it is: this is the spelling of a file the game writes (the player's folder is the working one).
std::string nativePath(const char* path);

// Opens a content file (path as written by content, see nativePath). Read modes find it where the
// folder model says (the player's folder first, then the data folder, config/paths.h); write modes
// open it in the working directory. nullptr when it cannot, and for reading also when the path is
// no plain file (a directory, a device, a pipe) or lies outside its
// story's or skin's folder (confine.h).
FILE* openContentFile(const char* path, const char* mode);

// Reads one whole line into out (cut to cap - 1 characters; the rest of a longer line is skipped).
// A trailing "\n" and one "\r" right before it are removed, nothing else: a last line without a
// line break keeps every character. False at end of file when nothing was read.
bool readTextLine(FILE* f, char* out, size_t cap);

// The same over a text held in memory: the line starting at `at`, which moves past its line break.
bool nextTextLine(const std::string& text, size_t& at, std::string& line);

// Removes a trailing "\n" and a "\r" before it.
void stripLineEnd(char* text);

// One entry of a directory listing.
struct DirEntry {
    std::string name;
    bool isDirectory = false;
    bool isRegular = false;
};

// Every entry of a directory except "." and "..", sorted by name (byte order). Empty when the
// directory is missing or unreadable. Links count as what they point at. A relative path is found
// as a content path is (the player's folder first, then the data folder). Inside a story's or a
// skin's folder (confine.h) a link that leads out of it is left out, and a folder that does is read
// as missing.
std::vector<DirEntry> listDirectory(const char* path);

// Bytes of the regular file a content path names (links followed); 0 for anything else, and for a
// file that lies outside its story's or skin's folder. Always the original's size, never that of a
// language edition (paths.h).
long long regularFileSize(const char* path);

// Writes text to a temporary file beside path (path + ".tmp" + the process id), syncs it, renames
// it into place and syncs the directory, so a crash or a full disk never leaves half a file and a
// power cut cannot undo a write that returned true. False (and the old file untouched) when
// anything fails.
bool writeFileAtomic(const char* path, const std::string& text);

// Flushes a directory's entries (a rename in it) to disk. False when it cannot be opened or synced.
bool syncDirectory(const char* dir);

// Removes the temporary files that writes killed half-way left in dir: regular files named
// NAME + suffix + ".tmp" + digits. Only safe while no other process writes there (the game holds
// its folder lock). Returns how many were removed.
int removeWriteLeftovers(const char* dir, const char* suffix);

// The most of a text file that a window shows (a mail, an intro, a greeting, a help text, a file
// the player reads with cat): more than a window can scroll through, and a story's 10 MB line
// cannot stall a frame.
constexpr size_t SHOWN_TEXT_LIMIT = 64 * 1024;

// Reads a text file to be shown in a window, at most SHOWN_TEXT_LIMIT bytes; a longer file is cut
// there and reported (a warning naming who and the file). False (out empty) when it cannot be
// opened. Read once when the text is needed; the windows keep what they were given.
bool readShownText(const char* path, const char* who, std::string& out);

// True when path names a regular file that can be opened for reading.
bool fileReadable(const char* path);

// True when a content path names a directory (links followed).
bool directoryExists(const char* path);

// Reads whitespace-separated words, decimal numbers and whole lines from one content file.
// Missing values read as zero (or an empty word); the first read past the end writes one log line
// naming the routine and the file, so a short file is noticed once, not once per value.
class TextReader {
  public:
    // who: the routine named in the log line ("qoHost::loadFromFile()").
    TextReader(const char* path, const char* who);
    ~TextReader();
    TextReader(const TextReader&) = delete;
    TextReader& operator=(const TextReader&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // True once a read found nothing left.
    bool ended() const { return ended_; }

    // Next word, cut to cap - 1 characters (the rest of a longer word is skipped). False (and an
    // empty word) at end of file.
    bool word(char* out, size_t cap);
    // Next word as a decimal integer; values beyond 32 bits are held at the nearest limit, and a
    // word that is not a number reads as 0. 0 at end of file.
    int number();
    // The same, false (and out 0) at end of file: for the first value of a list entry.
    bool number(int& out);
    // Next number held in r (ranges.h); a value outside is reported at its line.
    int numberIn(const ValueRange& r);
    // Next whole line (see readTextLine). False (and an empty line) at end of file.
    bool line(char* out, size_t cap);
    // Skips the rest of the current line, including its line break.
    void skipLine();
    // True when another word follows (blanks and line breaks are passed over, nothing is read);
    // lineOfLast() then names its line.
    bool hasMore();
    // The length a list announces as its next number, held to 0..limit; a longer list is reported
    // (naming owner, the host it belongs to, when given) and cut to limit.
    int listLength(int limit, const char* what, const char* owner = nullptr);
    // Words left after a list of `announced` entries are entries the game never reads: reported.
    void reportUnread(int announced, const char* what);
    // The line (1-based) of the last word or line read: where a report about it points.
    int lineOfLast() const { return tokenLine_; }
    const std::string& path() const { return path_; }
    const std::string& who() const { return who_; }

  private:
    void report(Severity severity, int line, const char* message);
    // Passes blanks and line breaks (counting lines); the first other character, or EOF.
    int skipBlanks();
    void noteEnd();
    // The next character, or EOF; unget() gives back the one just read.
    int get() { return at_ < got_ ? static_cast<unsigned char>(buffer_[at_++]) : refill(); }
    void unget() { --at_; }
    int refill();
    int line_ = 1;
    int tokenLine_ = 1;
    // The file is read through a buffer of the reader's own: a level reads thousands of small
    // files, and a stdio stream asked the system twice more about each and took a buffer from
    // the heap.
    int fd_ = -1;
    size_t at_ = 0, got_ = 0;
    long long size_ = 0;  // bytes of the file as it was opened
    long long read_ = 0;  // bytes read so far
    bool atEnd_ = false;
    char buffer_[4096];
    std::string path_;
    std::string who_;
    bool ended_ = false;
};

// True when text is a decimal integer and nothing else (an optional sign, then digits).
bool isWholeNumber(const char* text);

// Leading decimal integer of text, held at the 32-bit limits; 0 when text starts with no number.
int parseNumber(const char* text);

// Bounded copy: always terminated, cut to cap - 1 characters.
void copyText(char* dst, size_t cap, const char* src);
// The same cut for a text held as a string: at most cap - 1 characters of src (nullptr = empty).
std::string cutText(const char* src, size_t cap);

// True when text is one word of the settings and profile files: not empty, no blank or line break.
// A name with a blank would be written as two words and misread by every later start.
bool isSingleWord(const std::string& text);
