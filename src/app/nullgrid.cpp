// nullgrid: the game in a real full-screen window with sound, run with the game's data folder as
// the working directory.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <memory>
#include <random>
#include <string>

#include "audio/playlist.h"
#include "config/engine_state.h"
#include "config/log.h"
#include "config/random.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "player/profile.h"
#include "runner/session_record.h"
#include "shell/engine.h"

namespace {

// One copy of the game per working directory: the second one finds the lock taken and leaves at
// once. The lock is the kernel's, so it goes away with the process however that ends.
bool anotherCopyRuns() {
    int fd = open("nullgrid.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;  // nowhere to keep a lock (read-only folder): just run
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return false;  // kept open until the process ends
    close(fd);
    return true;
}

int usage(const char* msg) {
    std::fprintf(stderr, "nullgrid: %s\nusage: nullgrid [--windowed] [--record FILE]\n", msg);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    bool windowed = false;
    std::string recordPath;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--windowed") {
            windowed = true;
        } else if (a == "--record") {
            if (i + 1 >= argc) return usage("--record needs a file");
            recordPath = argv[++i];
        } else {
            return usage(("unexpected argument: " + a).c_str());
        }
    }
    if (anotherCopyRuns()) return 0;
    logOpen("application.log");
    // Holding the lock, this copy is the only writer: saves killed half-way leave their
    // temporary files, and nothing else can be writing one now.
    removeSaveLeftovers();

    ng::SdlPlatform sdl;
    if (!sdl.init(windowed)) {
        std::fprintf(stderr, "nullgrid: no window: %s\n", sdl.lastError().c_str());
        logClose();
        return 0;
    }
    ng::SdlAudio audio;
    sdl.install(&audio);

    // The recorder sits between the window's events and the game, so it sees exactly what the
    // input model takes, frame by frame.
    std::unique_ptr<SessionRecorder> recorder;
    if (!recordPath.empty()) {
        recorder.reset(new SessionRecorder(sdl.input(), recordPath));
        if (recorder->ok()) {
            ng::Platform p = ng::platform();
            p.input = recorder.get();
            ng::setPlatform(p);
        } else {
            std::fprintf(stderr, "nullgrid: cannot write %s; playing without recording\n",
                         recordPath.c_str());
            recorder.reset();
        }
    }

    // SIGINT and SIGTERM reach the game as a quit event, so they end the loop like "Keluar" does.
    if (startGame()) {
        if (recorder) {
            // The rolls of chance follow the seed, so the replay rolls what the player saw.
            uint32_t seed = uint32_t(std::random_device{}());
            gameRandomSeed(seed);
            recorder->seed(seed);
        }
        if (recorder)
            runMainLoop([&recorder](int ms) { recorder->frameDone(ms); });
        else
            runMainLoop();
    }
    if (recorder) recorder->close();

    gPlaylist.shutdown();  // done already unless start-up failed; its line belongs in the log
    logClose();
    sdl.shutdown();
    return 0;
}
