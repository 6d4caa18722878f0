// One file of the simulated network, on a host or on the player's own machine.
#pragma once

constexpr int HOSTFILE_NAME_SIZE = 256;
constexpr int HOSTFILE_PATH_SIZE = 1024;

struct HostFile {
    char mName[HOSTFILE_NAME_SIZE] = "";  // the name the player types
    char path[HOSTFILE_PATH_SIZE] = "";   // content file on disk, shown by cat
    int size = 0;                         // Mbytes as the game sees it
};
