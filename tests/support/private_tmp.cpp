// Test programs run side by side (ctest -j2 runs two at once, each test in a process of its own):
// without this, two of them would write, read back and remove the same file by the same name in
// the shared temporary folder, and a picture read again later could be gone. Each program gets a
// folder of its own instead, which testing::TempDir() returns, and removes it when it ends.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <system_error>

namespace {

struct PrivateTempFolder {
    std::string path;
    pid_t owner = 0;
    PrivateTempFolder() {
        // A folder handed down (a death test's child run again from the start) is kept.
        const char* given = std::getenv("TEST_TMPDIR");
        if (given && *given) return;
        const char* base = std::getenv("TMPDIR");
        std::string name = std::string(base && *base ? base : "/tmp") + "/ng-tmp-XXXXXX";
        if (!mkdtemp(name.data())) return;
        path = name;
        owner = getpid();
        setenv("TEST_TMPDIR", path.c_str(), 1);
    }
    ~PrivateTempFolder() {
        // Only the program that made it removes it, not a forked child that exits early.
        if (path.empty() || getpid() != owner) return;
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
} gPrivateTempFolder;

}  // namespace
