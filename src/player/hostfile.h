// One file of the simulated network, on a host or on the player's own machine.
#pragma once

#include <string>

// Widths of the two texts: longer names and paths are cut to one less than these.
constexpr int HOSTFILE_NAME_SIZE = 256;
constexpr int HOSTFILE_PATH_SIZE = 1024;

struct HostFile {
    std::string mName;  // the name the player types
    std::string path;   // content file on disk, shown by cat
    int size = 0;       // Mbytes as the game sees it
};
