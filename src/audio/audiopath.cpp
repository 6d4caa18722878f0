/*
 * Copies a sound path, null as empty, turning backslashes into slashes.
 */
#include "audio/audiopath.h"

std::string audioPath(const char* path) {
    std::string p = path ? path : "";
    for (char& c : p) {
        if (c == '\\') c = '/';
    }
    return p;
}
