// A fresh working directory for one test: the game reads and writes relative to its working
// directory, so each test runs inside its own temporary copy and leaves nothing behind.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "config/log.h"

namespace testsupport {

class Workdir {
  public:
    // Starts empty, or as a copy of the fixture folder named (relative to tests/fixtures).
    explicit Workdir(const char* fixture = nullptr) {
        namespace fs = std::filesystem;
        old_ = fs::current_path();
        std::string tmpl = (fs::temp_directory_path() / "ng-test-XXXXXX").string();
        char* made = mkdtemp(tmpl.data());
        if (!made) std::abort();
        dir_ = made;
        if (fixture)
            fs::copy(fs::path(NG_TEST_FIXTURES) / fixture, dir_, fs::copy_options::recursive);
        fs::current_path(dir_);
    }
    ~Workdir() {
        logClose();
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
        std::filesystem::remove_all(dir_, ec);
    }
    Workdir(const Workdir&) = delete;
    Workdir& operator=(const Workdir&) = delete;

    const std::filesystem::path& path() const { return dir_; }

    // Sends the application log into this directory, so a test can read what was logged.
    void openLog() { logOpen((dir_ / "application.log").string().c_str()); }
    std::string log() const {
        logFlush();
        return read("application.log");
    }

    static void write(const std::string& path, const std::string& text) {
        std::filesystem::path p(path);
        if (p.has_parent_path()) std::filesystem::create_directories(p.parent_path());
        std::ofstream(path, std::ios::binary) << text;
    }
    static std::string read(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

  private:
    std::filesystem::path old_, dir_;
};

}  // namespace testsupport
