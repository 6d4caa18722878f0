// nullgrid: the game in a real full-screen window with sound, run with the game's data folder as
// the working directory.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdio>

#include "audio/playlist.h"
#include "config/engine_state.h"
#include "config/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "player/profile.h"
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

}  // namespace

int main() {
    if (anotherCopyRuns()) return 0;
    logOpen("application.log");
    // Holding the lock, this copy is the only writer: saves killed half-way leave their
    // temporary files, and nothing else can be writing one now.
    removeSaveLeftovers();

    ng::SdlPlatform sdl;
    if (!sdl.init()) {
        std::fprintf(stderr, "nullgrid: no window: %s\n", sdl.lastError().c_str());
        logClose();
        return 0;
    }
    ng::SdlAudio audio;
    sdl.install(&audio);

    // SIGINT and SIGTERM reach the game as a quit event, so they end the loop like "Keluar" does.
    if (startGame()) runMainLoop();

    gPlaylist.shutdown();  // done already unless start-up failed; its line belongs in the log
    logClose();
    sdl.shutdown();
    return 0;
}
