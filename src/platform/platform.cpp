/*
 * Keeps the installed backend, the content resolver and the before-wait hook as process-wide
 * globals.
 */
#include "platform/platform.h"

#include "platform/before_wait.h"

namespace ng {

namespace {
Platform gPlatform;
ContentResolver gResolver = nullptr;
BeforeWaitHook gBeforeWait = nullptr;
}  // namespace

void setBeforeWaitHook(BeforeWaitHook hook) {
    gBeforeWait = hook;
}

void beforeWait() {
    if (gBeforeWait) gBeforeWait();
}

void setContentResolver(ContentResolver resolver) {
    gResolver = resolver;
}

std::string hostPath(const char* path) {
    std::string s = hostSpelling(path);
    // Separators become '/' first; without a resolver that spelling is returned as it is.
    return gResolver ? gResolver(s) : s;
}

Platform& platform() {
    return gPlatform;
}
void setPlatform(const Platform& p) {
    gPlatform = p;
}

}  // namespace ng
