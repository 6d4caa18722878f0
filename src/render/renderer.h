// The renderer: chooses the screen size, opens the display through the platform's gfx, keeps the
// per-display resources (the two TrueType fonts and the bitmap font) and brackets every frame.
// Everything the game draws goes through here or through image.h, font.h and lines.h.
#pragma once

// The size the whole game lays itself out on; set by render_Init and constant afterwards.
extern int screenWidth;
extern int screenHeight;

// Chooses the screen size from the desktop and opens the display. 0 on success, -1 on failure (a
// desktop lower than 768 pixels also shows the warning box and sets quitRequested).
int render_Init();
// Creates the fonts and loads the bitmap font; called by render_Init and after a device reset.
void render_SetState();
// Opens a frame; clear = 1 clears the screen to opaque black first.
void render_BeginFrame(int clear);
// Presents the frame and restores the renderer's resources when the display was reset.
void render_EndFrame();
// Releases everything the renderer owns and closes the display.
void render_Close();
// True between a successful render_Init and render_Close.
bool render_IsOpen();
