// The game's key codes. A printable key arrives as its character's code; every special key has a
// negative code of its own, and 0 means "no key". The screens, the command line editor and the
// name entry all speak these codes, so they live at the bottom of the game where all can see them.
#pragma once

enum GameKey {
    KEY_NONE = 0,
    KEY_F1 = -1,
    KEY_F2 = -2,
    KEY_F3 = -3,
    KEY_F4 = -4,
    KEY_F5 = -5,
    KEY_F6 = -6,
    KEY_F7 = -7,
    KEY_BACKSPACE = -8,
    KEY_HOME = -9,
    KEY_TAB = -10,
    KEY_PAGEUP = -11,
    KEY_CAPSLOCK = -12,
    KEY_ENTER = -13,
    KEY_PAGEDOWN = -14,
    KEY_SHIFT = -15,
    KEY_UP = -16,
    KEY_END = -17,
    KEY_CONTROL = -18,
    KEY_LEFT = -19,
    KEY_DOWN = -20,
    KEY_RIGHT = -21,
    KEY_PAUSE = -22,
    KEY_INSERT = -23,
    KEY_DELETE = -24,
    KEY_ESCAPE = -25,
    KEY_F11 = -26,
    KEY_F12 = -27,
    KEY_F10 = -28,
};

// Characters a typed name (nickname, profile file name) may hold.
inline int isNameChar(int c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
}
