// One file of the simulated network, on a host or on the player's own machine.
#pragma once

#include <memory>
#include <string>

// Widths of the two texts: longer names and paths are cut to one less than these.
constexpr int HOSTFILE_NAME_SIZE = 256;
constexpr int HOSTFILE_PATH_SIZE = 1024;
// A file's size in the game is its content's bytes read as Mbytes, held to these limits.
constexpr int HOST_MIN_FILE_SIZE = 1;
constexpr int HOST_MAX_FILE_SIZE = 5000;
// A size not read yet: a level lists thousands of files and the player looks at a few, so the
// loader leaves this and the first look reads the content file.
constexpr int HOSTFILE_SIZE_UNREAD = -1;

struct HostFile {
    std::string mName;  // the name the player types, and the content file's name in `folder`
    // The folder of the content file (with its '/'), one text shared by every file listed there:
    // a level lists a hundred thousand files, and a whole path apiece was most of its memory.
    // None for a file without content.
    std::shared_ptr<const std::string> folder;
    // Mbytes as the game sees it, or HOSTFILE_SIZE_UNREAD; read it through sizeMb().
    mutable int size = 0;

    // The content file on disk, shown by cat: folder and name, cut to HOSTFILE_PATH_SIZE - 1.
    std::string path() const;
    // The size in Mbytes, reading the content file the first time it is asked.
    int sizeMb() const;
};

// Bytes of a content file as a game size: HOST_MIN_FILE_SIZE..HOST_MAX_FILE_SIZE.
int clampFileSize(long long bytes);
