// The colour code that a text row may start with: "/color R G B text". It lives down here, below
// both the console and the renderer, because the console writes such rows and the text drawer
// honours them.
#pragma once

struct ColorCode {
    int red = 0, green = 0, blue = 0;  // low eight bits of the written numbers
    const char* visible = nullptr;     // the text after the code (may be empty: draw nothing)
};

// True when text begins with the code: the word "/color" and three numbers, each followed by one
// blank. code.visible then points just past the fourth blank. False (code untouched) for any text
// that does not start so; such a text is drawn whole, "/color" included.
bool parseColorCode(const char* text, ColorCode& code);
