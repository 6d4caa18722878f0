#include "platform/platform.h"

namespace ng {

namespace {
Platform gPlatform;
ContentResolver gResolver = nullptr;
}  // namespace

void setContentResolver(ContentResolver resolver) {
    gResolver = resolver;
}

std::string hostPath(const char* path) {
    std::string s = hostSpelling(path);
    return gResolver ? gResolver(s) : s;
}

Platform& platform() {
    return gPlatform;
}
void setPlatform(const Platform& p) {
    gPlatform = p;
}

}  // namespace ng
