/*
 * Turns platform events into the global input model and hands its contents to the screens.
 * pumpInputEvents pushes virtual-key codes onto a stack and records the mouse. popKey translates a
 * code through the table that fillKeyTable builds, applying the shift and AZERTY rules at pop
 * time. The click takers clear their flag, so each click is seen once, and the free functions
 * forward to gInput.
 */
#include "shell/input.h"

#include <cstring>
#include <string>

#include "config/log.h"
#include "state/engine_state.h"

InputModel gInput;

void InputModel::fillKeyTable() {
    // Codes not listed below stay 0, which popKey returns just as it does for an empty stack.
    std::memset(keyTable, 0, sizeof keyTable);
    struct Row {
        int vk, code;
    };
    static const Row rows[] = {
        {vkey::BACK, KEY_BACKSPACE},
        {vkey::TAB, KEY_TAB},
        {vkey::RETURN, KEY_ENTER},
        {vkey::SHIFT, KEY_SHIFT},
        {vkey::CONTROL, KEY_CONTROL},
        {vkey::PAUSE, KEY_PAUSE},
        {vkey::CAPITAL, KEY_CAPSLOCK},
        {vkey::ESCAPE, KEY_ESCAPE},
        {vkey::SPACE, ' '},
        {vkey::PRIOR, KEY_PAGEUP},
        {vkey::NEXT, KEY_PAGEDOWN},
        {vkey::END, KEY_END},
        {vkey::HOME, KEY_HOME},
        {vkey::LEFT, KEY_LEFT},
        {vkey::UP, KEY_UP},
        {vkey::RIGHT, KEY_RIGHT},
        {vkey::DOWN, KEY_DOWN},
        {vkey::INSERT, KEY_INSERT},
        {vkey::DELETE, KEY_DELETE},
        {vkey::SUBTRACT, '-'},
        {0x79, KEY_F10},
        {0x7A, KEY_F11},
        {0x7B, KEY_F12},
        {vkey::OEM_1, ';'},
        {vkey::OEM_PLUS, '='},
        {vkey::OEM_COMMA, ','},
        {vkey::OEM_MINUS, '-'},
        {vkey::OEM_PERIOD, '.'},
        {vkey::OEM_2, '/'},
        {vkey::OEM_3, '`'},
        {vkey::OEM_4, '['},
        {vkey::OEM_5, '\\'},
        {vkey::OEM_6, ']'},
        {vkey::OEM_7, '\''},
    };
    for (const Row& r : rows) keyTable[r.vk] = r.code;
    for (int i = 0; i < 10; ++i) {
        keyTable['0' + i] = '0' + i;
        keyTable[vkey::NUMPAD0 + i] = '0' + i;
    }
    // Letter keys map to lower case: 'A' becomes 'a'.
    for (int i = 0; i < 26; ++i) keyTable['A' + i] = 'a' + i;
    for (int i = 0; i < 7; ++i) keyTable[vkey::F1 + i] = KEY_F1 - i;
}

void InputModel::reset() {
    keyCount = 0;
    mouseX = mouseY = 0;
    leftButton = rightButton = 0;
    shiftHeld = 0;
}

void InputModel::keyDown(int vk) {
    // Shift is pushed as a key like any other; besides that, it only sets the flag.
    if (vk == vkey::SHIFT) shiftHeld = 1;
    // A full stack drops the new key: the frame loop takes a key every frame, so the stack only
    // fills when frames stall for a long time, and the oldest keys are the ones typed on purpose.
    if (keyCount < kStackSize) keyStack[keyCount++] = vk;
}

void InputModel::keyUp(int vk) {
    if (vk == vkey::SHIFT) shiftHeld = 0;
}

void InputModel::mouse(int x, int y, int button, bool down) {
    mouseX = uint16_t(x);
    mouseY = uint16_t(y);
    if (button == ng::MOUSE_LEFT) leftButton = down ? 1 : 0;
    if (button == ng::MOUSE_RIGHT) rightButton = down ? 1 : 0;
}

int InputModel::popKey() {
    if (keyCount == 0) return 0;
    // Takes the most recently pushed key. Typed order is still kept because pumpInputEvents lets
    // at most one key-down in per frame, as long as each frame pops it.
    int vk = keyStack[--keyCount];
    if (shiftHeld) {
        gLog.print("\nSHIFT modifier ");
        // With shift held, only the minus key changes, to '_'; every other key maps as unshifted.
        // The log line is written on every pop while shift is down.
        if (vk == vkey::OEM_MINUS) return '_';
    }
    // Checked before the table so that AZERTY's top-row 6 gives '-' instead of '6'.
    if (azertyKeyboard && vk == '6') return '-';
    // Codes outside 0..255 would index past the table, so they give 0.
    return (vk >= 0 && vk < 256) ? keyTable[vk] : 0;
}

int InputModel::takeLeftClick() {
    if (!leftButton) return 0;
    // Clearing the flag makes one click answer one taker; a second call before the next press gets
    // 0.
    leftButton = 0;
    return 1;
}

int InputModel::takeRightClick() {
    if (!rightButton) return 0;
    rightButton = 0;
    return 1;
}

int popKey() {
    return gInput.popKey();
}
int takeLeftClick() {
    return gInput.takeLeftClick();
}
int takeRightClick() {
    return gInput.takeRightClick();
}
int mouseX() {
    return gInput.mouseX;
}
int mouseY() {
    return gInput.mouseY;
}

int pointInRect(int x, int y, int left, int top, int width, int height) {
    // With left 10 and width 20, x from 11 to 29 passes; 10 and 30 lie on the edges and fail.
    return (x > left && x < left + width && y > top && y < top + height) ? 1 : 0;
}

bool ScreenRect::underMouse() const {
    return pointInRect(mouseX(), mouseY(), x, y, w, h) != 0;
}

void pumpInputEvents(ng::Input& in) {
    ng::Event e;
    while (in.poll(e)) {
        switch (e.type) {
            case ng::EventType::KeyDown:
                gInput.keyDown(e.vk);
                return;
            case ng::EventType::KeyUp:
                gInput.keyUp(e.vk);
                break;
            case ng::EventType::MouseMove:
                gInput.mouse(e.x, e.y);
                break;
            case ng::EventType::MouseDown:
            case ng::EventType::MouseUp:
                gInput.mouse(e.x, e.y, e.button, e.type == ng::EventType::MouseDown);
                // Middle or other buttons do not end this frame's pumping; only left and right
                // button changes do.
                if (e.button == ng::MOUSE_LEFT || e.button == ng::MOUSE_RIGHT) return;
                break;
            case ng::EventType::FocusLost:
                // This function only sets the flag and never clears it.
                appDeactivated = 1;
                gLog.print("\nWndProc() - app minimized");
                break;
            case ng::EventType::CloseRequest:
                // The game ends only through its own menu; a close request from outside is ignored.
                break;
            case ng::EventType::Quit:
                quitRequested = 1;
                return;
            case ng::EventType::DeviceReset:
                break;
        }
    }
}

void detectKeyboardLayout(ng::Input& in) {
    std::string name = in.keyboardLayoutName();
    // An empty layout name leaves the AZERTY rule as it was.
    if (name.empty()) {
        gLog.print("\nFailed to detect keyboard: [%s]", "qo-unknown");
        return;
    }
    gLog.print("\nDetecting keyboard: [%s]", name.c_str());
    if (name == kAzertyLayoutName) {
        gLog.print("\nEnabling AZERTY keyboard support...");
        gInput.azertyKeyboard = 1;
    }
}
