// Whether the display draws on a GPU, found out without loading OpenGL: loading it is the very
// cost the software renderer saves.
#include <SDL.h>
#include <glob.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

#include "platform/sdl/sdl_platform.h"

namespace ng {

bool preferSoftwareRenderer(const DisplayClues& clues) {
    if (clues.driverNamed) return false;
    if (clues.softwareGlAsked || !clues.renderNode) return true;
    return clues.x11 && !clues.directRendering;
}

namespace {

bool anyRenderNode() {
    // NVIDIA's own driver may come without render nodes, with a device of its own.
    if (access("/dev/nvidiactl", R_OK | W_OK) == 0) return true;
    glob_t found{};
    bool any = false;
    if (glob("/dev/dri/renderD*", 0, nullptr, &found) == 0)
        for (size_t i = 0; i < found.gl_pathc && !any; ++i)
            any = access(found.gl_pathv[i], R_OK | W_OK) == 0;
    globfree(&found);
    return any;
}

// Asks the X server named by DISPLAY, the one SDL has opened, over a connection of our own made
// through the library SDL itself loaded, so the game needs no X headers or link of its own.
bool xServerOffersDirectRendering() {
    void* x11 = SDL_LoadObject("libX11.so.6");
    if (!x11) return false;
    using OpenDisplay = void* (*)(const char*);
    using QueryExtension = int (*)(void*, const char*, int*, int*, int*);
    using CloseDisplay = int (*)(void*);
    auto open = reinterpret_cast<OpenDisplay>(SDL_LoadFunction(x11, "XOpenDisplay"));
    auto query = reinterpret_cast<QueryExtension>(SDL_LoadFunction(x11, "XQueryExtension"));
    auto close = reinterpret_cast<CloseDisplay>(SDL_LoadFunction(x11, "XCloseDisplay"));
    bool offers = false;
    if (open && query && close) {
        if (void* display = open(nullptr)) {
            // NVIDIA's own driver offers neither DRI, but its GLX of its own.
            int opcode = 0, event = 0, error = 0;
            for (const char* extension : {"DRI3", "DRI2", "NV-GLX"})
                offers = offers || query(display, extension, &opcode, &event, &error) != 0;
            close(display);
        }
    }
    SDL_UnloadObject(x11);
    return offers;
}

}  // namespace

DisplayClues displayClues() {
    DisplayClues clues;
    const char* named = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    clues.driverNamed = named && *named;
    const char* soft = std::getenv("LIBGL_ALWAYS_SOFTWARE");
    clues.softwareGlAsked =
        soft && *soft && std::strcmp(soft, "0") != 0 && std::strcmp(soft, "false") != 0;
    const char* video = SDL_GetCurrentVideoDriver();
    clues.x11 = video && std::strcmp(video, "x11") == 0;
    clues.renderNode = anyRenderNode();
    if (clues.x11 && clues.renderNode) clues.directRendering = xServerOffersDirectRendering();
    return clues;
}

}  // namespace ng
