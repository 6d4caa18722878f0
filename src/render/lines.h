// Untextured primitives: lines, rectangle outlines and filled rectangles. All colours are opaque.
#pragma once

void render_DrawLine(int x1, int y1, int x2, int y2, int r, int g, int b);
// Outline with the corners (x, y) and (x + w, y + h), drawn as four lines.
void render_DrawRect(int x, int y, int w, int h, int r, int g, int b);
// modulate = 1 multiplies the screen below by twice the colour (grey 128 leaves it unchanged,
// darker greys dim it); any other value fills opaque.
void render_FillRect(int x, int y, int w, int h, int r, int g, int b, int modulate);
