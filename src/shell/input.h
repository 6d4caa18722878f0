// The input model every screen reads: pending keys as game key codes (config/keys.h), the mouse
// position and one-shot left and right clicks. The platform's events feed it; the frame loop and
// the screens consume it.
#pragma once

#include <cstdint>

#include "config/keys.h"
#include "platform/platform.h"

// Windows-style virtual-key codes the input model cares about by name.
namespace vkey {
enum : int {
    BACK = 0x08,
    TAB = 0x09,
    RETURN = 0x0D,
    SHIFT = 0x10,
    CONTROL = 0x11,
    PAUSE = 0x13,
    CAPITAL = 0x14,
    ESCAPE = 0x1B,
    SPACE = 0x20,
    PRIOR = 0x21,
    NEXT = 0x22,
    END = 0x23,
    HOME = 0x24,
    LEFT = 0x25,
    UP = 0x26,
    RIGHT = 0x27,
    DOWN = 0x28,
    INSERT = 0x2D,
    DELETE = 0x2E,
    NUMPAD0 = 0x60,
    MULTIPLY = 0x6A,
    ADD = 0x6B,
    SUBTRACT = 0x6D,
    DECIMAL = 0x6E,
    DIVIDE = 0x6F,
    F1 = 0x70,
    OEM_1 = 0xBA,       // ;
    OEM_PLUS = 0xBB,    // =
    OEM_COMMA = 0xBC,   // ,
    OEM_MINUS = 0xBD,   // -
    OEM_PERIOD = 0xBE,  // .
    OEM_2 = 0xBF,       // /
    OEM_3 = 0xC0,       // `
    OEM_4 = 0xDB,       // [
    OEM_5 = 0xDC,       // backslash
    OEM_6 = 0xDD,       // ]
    OEM_7 = 0xDE,       // apostrophe
};
}  // namespace vkey

// The layout id whose top-row 6 key carries the minus sign.
constexpr const char* kAzertyLayoutName = "0000040C";

class InputModel {
  public:
    static constexpr int kStackSize = 300;

    // Virtual-key code -> key code, filled by fillKeyTable() before the first frame.
    int keyTable[256] = {};
    int keyStack[kStackSize] = {};
    int keyCount = 0;
    uint16_t mouseX = 0, mouseY = 0;
    int leftButton = 0, rightButton = 0;
    int shiftHeld = 0;
    int azertyKeyboard = 0;

    void fillKeyTable();
    void reset();  // empty stack, flags and position; keeps keyTable and azertyKeyboard

    void keyDown(int vk);
    void keyUp(int vk);
    // Any mouse event: stores the position; button 1 (left) and 3 (right) set or clear their flag.
    void mouse(int x, int y, int button = 0, bool down = false);

    int popKey();
    int takeLeftClick();
    int takeRightClick();
};

extern InputModel gInput;

// The frame loop's view of the global input model.
int popKey();
int takeLeftClick();
int takeRightClick();
int mouseX();
int mouseY();
// 1 when the point lies strictly inside the rectangle (a point on an edge is outside).
int pointInRect(int x, int y, int left, int top, int width, int height);

// A rectangle of the drawing. Each screen keeps the rectangles it draws and tests in one layout
// table of these, so a place is written once for the picture and for the mouse.
struct ScreenRect {
    int x = 0, y = 0, w = 0, h = 0;
    // True when the mouse is strictly inside (pointInRect's rule: an edge is outside).
    bool underMouse() const;
};

// Feeds the pending platform events of one frame into the input model: events are taken in order
// until one key-down or one left/right button change has been handled; mouse motion on the way
// only moves the position. The rest waits for the next frames, so every press reaches a frame of
// its own and keys typed in a burst come out in the order they were typed. Loss of activation sets
// appDeactivated, a quit signal sets quitRequested, close requests are ignored.
void pumpInputEvents(ng::Input& in);

// Step of the process entry: ask the platform for the keyboard layout, log it and switch the
// AZERTY rule on for the French (France) layout.
void detectKeyboardLayout(ng::Input& in);
