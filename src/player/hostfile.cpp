/*
 * Builds a file's content path from its shared folder and name, and reads its game size on first
 * request.
 */
#include "player/hostfile.h"

#include "config/textfile.h"

int clampFileSize(long long bytes) {
    if (bytes < HOST_MIN_FILE_SIZE) return HOST_MIN_FILE_SIZE;
    if (bytes > HOST_MAX_FILE_SIZE) return HOST_MAX_FILE_SIZE;
    return static_cast<int>(bytes);
}

std::string HostFile::path() const {
    if (!folder) return std::string();
    return cutText((*folder + mName).c_str(), HOSTFILE_PATH_SIZE);
}

int HostFile::sizeMb() const {
    // The clamped size stays in the mutable field, so only the first call touches the disk.
    if (size == HOSTFILE_SIZE_UNREAD) size = clampFileSize(regularFileSize(path().c_str()));
    return size;
}
