#include "render/renderer.h"

#include "config/language.h"
#include "config/log.h"
#include "platform/platform.h"
#include "render/font.h"
#include "state/engine_state.h"

int screenWidth = 0;
int screenHeight = 0;

namespace {
bool gOpen = false;

// The layout is made for 1024 to 1280 pixels of width and at least 768 of height. The display is
// never switched to another mode: the platform scales the chosen size to the desktop, letterboxed.
enum class SizeChoice { Fits, TooLow };
SizeChoice chooseScreenSize(int desktopW, int desktopH, int& w, int& h) {
    w = desktopW;
    h = desktopH;
    if (desktopH < 768) return SizeChoice::TooLow;
    if (desktopW > 1280) {
        w = 1280;
        h = 768;
    } else if (desktopW < 1024) {
        // Narrower desktops get the smallest layout, scaled down to fit.
        w = 1024;
        h = 768;
    }
    return SizeChoice::Fits;
}
}  // namespace

int render_Init() {
    gLog.print("\nModule::render_Init()...");
    gLog.print("\nEnumerating display modes...");
    ng::Gfx* gfx = ng::platform().gfx;
    if (!gfx) {
        gLog.print("\n[ERROR]moduleRender::Direct3DCreate8(D3D_SDK_VERSION) failed");
        return -1;
    }
    // Any size can be drawn (the platform scales), so the size the desktop calls for is the one
    // found; the log names it before anything else happens, as a mode list would.
    int dw = 0, dh = 0, w = 0, h = 0;
    const bool desktopKnown = gfx->desktopSize(dw, dh);
    const bool fits = desktopKnown && chooseScreenSize(dw, dh, w, h) == SizeChoice::Fits;
    if (fits)
        gLog.print("\nFound suitable display resolution : %dx%d", w, h);
    else
        gLog.print("\nERROR : Unable to find a suitable display resolution");

    if (!desktopKnown) {
        gLog.print("\n[ERROR]moduleRender::GetAdapterDisplayMode) failed");
        return -1;
    }
    gLog.print("\nmoduleRender::render_Init() - DX display is : %dx%d", dw, dh);

    if (!fits) {
        screenWidth = dw;
        screenHeight = dh;
        if (ng::platform().dialogs)
            ng::platform().dialogs->messageBox(
                "Grey Lattice",
                ng::tr("Peringatan!\nResolusi layar Anda minimal 1024x768.\nMohon atur tampilan "
                       "layar Anda terlebih dahulu."));
        quitRequested = 1;
        return -1;
    }
    if (dw > 1280)
        gLog.print(
            "\n[ERROR]moduleRender::render_Init() - Unsupported resolution. Switching to : %dx%d",
            w, h);
    screenWidth = w;
    screenHeight = h;

    if (gfx->openDisplay(w, h) != 0) {
        gLog.print("\n[ERROR]moduleRender::CreateDevice() failed at %dx%d", w, h);
        return -1;
    }
    gOpen = true;
    render_SetState();
    return 0;
}

void render_SetState() {
    gLog.print("\nModule::render_SetState()...");
    ng::Gfx* gfx = ng::platform().gfx;
    if (!gfx || !gOpen) {
        gLog.print("\nModule::render_SetState() - no device?");
        return;
    }
    gLog.print("\nModule::render_SetState() - check caps");
    int mw = 0, mh = 0;
    gfx->maxTextureSize(mw, mh);
    gLog.print("\nmoduleRender::CreateDevice() max. texture size is : %dx%d", mw, mh);

    labelFont.Release();
    titleFont.Release();
    labelFont.Create("Trebuchet MS", 18, false);
    titleFont.Create("Trebuchet MS", 25, true);
    bitmapFont.LoadFromFile(kBitmapFontFile);
}

void render_BeginFrame(int clear) {
    if (ng::Gfx* gfx = ng::platform().gfx) gfx->beginFrame(clear == 1);
}

void render_EndFrame() {
    ng::Gfx* gfx = ng::platform().gfx;
    if (!gfx) return;
    gfx->endFrame();
    if (!gfx->takeDeviceReset()) return;
    // The display dropped its resources. The backend has restored the picture textures already;
    // the fonts and the bitmap font are the renderer's own and are made anew.
    gLog.print("\nrender_EndFrame() - device lost.");
    labelFont.Release();
    titleFont.Release();
    gLog.print("\nrender_EndFrame() - restoring state.");
    render_SetState();
    gLog.print("\nrender_EndFrame() - done.");
}

void render_Close() {
    ng::Gfx* gfx = ng::platform().gfx;
    labelFont.Release();
    titleFont.Release();
    bitmapFont.Release();
    if (gfx && gOpen) gfx->closeDisplay();
    gOpen = false;
    gLog.print("\nModule::render_Close()...");
}

bool render_IsOpen() {
    return gOpen;
}
