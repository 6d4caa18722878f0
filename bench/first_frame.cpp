// Start-up to the first frame on screen, for the game and for a bare SDL program that opens the
// same full-screen window and renderer and presents one cleared frame (or, as "bare default", the
// renderer SDL itself would pick). Each run is a fresh process
// (start-up is what is measured); bench/first_frame.sh runs both in turns and prints the medians.
//
//   first_frame bare [default]  -> prints the wall clock (ns) after its one present
//   first_frame game DATA_DIR   -> the same after the game's first frame, started as nullgrid does
#include <SDL.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>

#include "config/log.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "shell/input.h"
#include "shell/startup.h"

namespace {

// Nanoseconds since the epoch, the clock `date +%s%N` in first_frame.sh reads at the start.
long long wallNs() {
    using namespace std::chrono;
    return duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
}

int bare(bool defaultRenderer) {
    SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0) return 1;
    SDL_DisplayMode m;
    int w = 1024, h = 768;
    if (SDL_GetDesktopDisplayMode(0, &m) == 0) w = m.w, h = m.h;
    SDL_Window* window =
        SDL_CreateWindow("NullGrid", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h,
                         SDL_WINDOW_FULLSCREEN_DESKTOP);
    if (!window) return 1;
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    // The renderer the game would choose here, or SDL's default one ("bare default").
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    const bool software = !defaultRenderer && ng::preferSoftwareRenderer(ng::displayClues());
    SDL_Renderer* r = SDL_CreateRenderer(
        window, -1,
        software ? SDL_RENDERER_SOFTWARE : SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
    if (!r) return 1;
    SDL_RenderSetLogicalSize(r, w, h);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    SDL_RenderPresent(r);
    std::printf("%lld\n", wallNs());
    std::fflush(stdout);
    SDL_DestroyRenderer(r);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}

int game(const char* dir) {
    if (chdir(dir) != 0) return 1;
    logOpen("application.log");
    ng::SdlPlatform sdl;
    ng::SdlAudio audio;
    sdl.install(&audio);
    prefetchStartImages();
    if (!sdl.init()) return 1;
    if (!startGame()) return 1;
    pumpInputEvents(sdl.input());
    runFrame(1);  // ends with the present
    std::printf("%lld\n", wallNs());
    std::fflush(stdout);
    shutdownEngine();
    logClose();
    sdl.shutdown();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 2 && std::strcmp(argv[1], "bare") == 0) return bare(false);
    if (argc == 3 && std::strcmp(argv[1], "bare") == 0 && std::strcmp(argv[2], "default") == 0)
        return bare(true);
    if (argc == 3 && std::strcmp(argv[1], "game") == 0) return game(argv[2]);
    std::fprintf(stderr, "usage: first_frame bare [default] | first_frame game DATA_DIR\n");
    return 2;
}
