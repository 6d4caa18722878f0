#include "platform/platform.h"

namespace ng {

namespace {
Platform gPlatform;
}

Platform& platform() { return gPlatform; }
void setPlatform(const Platform& p) { gPlatform = p; }

}  // namespace ng
