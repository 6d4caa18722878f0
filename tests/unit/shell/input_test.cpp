/*
 * Tests for the input model that every screen reads through globals. The key table turns virtual
 * key codes into game codes. Shift and the AZERTY flag are applied when a key is popped, not when
 * it is pressed. Keys and clicks are latched until a frame takes them. The event pump feeds at
 * most one key-down or button change into each frame. Each fixture resets the engine state and
 * gInput before refilling the key table, so no key, click or flag carries over between tests.
 */
#include "shell/input.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "config/log.h"
#include "platform/headless/headless.h"
#include "state/engine_state.h"

namespace {

// A default-constructed InputModel replaces gInput, so the stack, the latched clicks and
// azertyKeyboard all start empty; the key table then has to be refilled.
struct FreshInput : ::testing::Test {
    void SetUp() override {
        resetEngineState();
        gInput = InputModel();
        gInput.fillKeyTable();
    }
    // Pops after the key-up, so a release never removes a key that was already pushed; a key that
    // maps to nothing gives 0.
    int press(int vk) {
        gInput.keyDown(vk);
        gInput.keyUp(vk);
        return gInput.popKey();
    }
};

TEST_F(FreshInput, KeyTableMapsEveryListedKeyAndNothingElse) {
    struct Case {
        int vk, code;
    } cases[] = {
        {0x08, KEY_BACKSPACE},
        {0x09, KEY_TAB},
        {0x0D, KEY_ENTER},
        {0x10, KEY_SHIFT},
        {0x11, KEY_CONTROL},
        {0x13, KEY_PAUSE},
        {0x14, KEY_CAPSLOCK},
        {0x1B, KEY_ESCAPE},
        {0x20, ' '},
        {0x21, KEY_PAGEUP},
        {0x22, KEY_PAGEDOWN},
        {0x23, KEY_END},
        {0x24, KEY_HOME},
        {0x25, KEY_LEFT},
        {0x26, KEY_UP},
        {0x27, KEY_RIGHT},
        {0x28, KEY_DOWN},
        {0x2D, KEY_INSERT},
        {0x2E, KEY_DELETE},
        {0x30, '0'},
        {0x35, '5'},
        {0x39, '9'},
        {0x41, 'a'},
        {0x4D, 'm'},
        {0x5A, 'z'},
        {0x60, '0'},
        {0x69, '9'},
        {0x6D, '-'},
        {0x70, KEY_F1},
        {0x73, KEY_F4},
        {0x76, KEY_F7},
        {0x79, KEY_F10},
        {0x7A, KEY_F11},
        {0x7B, KEY_F12},
        {0xBA, ';'},
        {0xBB, '='},
        {0xBC, ','},
        {0xBD, '-'},
        {0xBE, '.'},
        {0xBF, '/'},
        {0xC0, '`'},
        {0xDB, '['},
        {0xDC, '\\'},
        {0xDD, ']'},
        {0xDE, '\''},
        // not in the table: F8, F9, numeric pad * + . /, and codes nobody uses
        {0x77, 0},
        {0x78, 0},
        {0x6A, 0},
        {0x6B, 0},
        {0x6E, 0},
        {0x6F, 0},
        {0x00, 0},
        {0xFF, 0},
        {0x5B, 0},
        {0x2F, 0},
    };
    // Each code is checked twice: the raw table entry, and what a full press followed by a pop
    // yields.
    for (const Case& c : cases) {
        EXPECT_EQ(gInput.keyTable[c.vk], c.code) << "vk " << std::hex << c.vk;
        EXPECT_EQ(press(c.vk), c.code) << "vk " << std::hex << c.vk;
    }
    // 18 named keys, space, 10 digits, 26 letters, 10 pad digits, pad minus, F1-F7, F10-F12 and
    // the 11 punctuation keys: every other entry must stay 0.
    int nonZero = 0;
    // The sum is 87 non-zero entries out of 256; any other mapped code would change the count.
    for (int v = 0; v < 256; ++v) nonZero += gInput.keyTable[v] != 0;
    EXPECT_EQ(nonZero, 18 + 1 + 10 + 26 + 10 + 1 + 7 + 3 + 11);
}

TEST_F(FreshInput, ShiftTurnsOnlyMinusIntoUnderscore) {
    // Shift is itself pushed as KEY_SHIFT, so it has to be popped before the cases.
    gInput.keyDown(vkey::SHIFT);
    EXPECT_EQ(gInput.popKey(), KEY_SHIFT);  // Shift itself is a key too
    struct Case {
        int vk, code;
    } cases[] = {{vkey::OEM_MINUS, '_'}, {'A', 'a'}, {'7', '7'}, {vkey::SUBTRACT, '-'}};
    // Only OEM_MINUS changes with Shift held; letters stay lower case and the pad's subtract key
    // stays '-'.
    for (const Case& c : cases) EXPECT_EQ(press(c.vk), c.code) << c.vk;
    gInput.keyUp(vkey::SHIFT);
    EXPECT_EQ(press(vkey::OEM_MINUS), '-');
}

TEST_F(FreshInput, ShiftIsJudgedWhenTheKeyIsTakenNotWhenPressed) {
    // Minus is pushed first and Shift second. Shift pops first (newest first), and minus still
    // comes out as '_' because Shift is down when it is popped.
    gInput.keyDown(vkey::OEM_MINUS);
    gInput.keyDown(vkey::SHIFT);
    EXPECT_EQ(gInput.popKey(), KEY_SHIFT);
    EXPECT_EQ(gInput.popKey(), '_');
}

TEST_F(FreshInput, AzertySixGivesMinusWithOrWithoutShift) {
    EXPECT_EQ(press('6'), '6');
    // With the flag set, the main-row '6' yields '-' with or without Shift, while NUMPAD0 + 6
    // still yields '6'.
    gInput.azertyKeyboard = 1;
    EXPECT_EQ(press('6'), '-');
    gInput.keyDown(vkey::SHIFT);
    EXPECT_EQ(press('6'), '-');
    EXPECT_EQ(press(vkey::NUMPAD0 + 6), '6');  // the numeric pad keeps its digit
}

TEST_F(FreshInput, KeyboardLayoutSwitchesAzertyOnlyForFrenchFrance) {
    struct Case {
        const char* layout;
        int azerty;
        const char* log;
    } cases[] = {
        {"0000040C", 1, "\nDetecting keyboard: [0000040C]\nEnabling AZERTY keyboard support..."},
        {"0000080C", 0, "\nDetecting keyboard: [0000080C]"},
        {"00000409", 0, "\nDetecting keyboard: [00000409]"},
        {"0000040c", 0, "\nDetecting keyboard: [0000040c]"},
        {"", 0, "\nFailed to detect keyboard: [qo-unknown]"},
    };
    // The path includes the process id, so parallel test runs do not share a log file.
    std::string path = ::testing::TempDir() + "layout-" + std::to_string(getpid()) + ".log";
    for (const Case& c : cases) {
        ng::headless::ScriptedInput in;
        in.layout = c.layout;
        // Reset before each case, so a 1 left by an earlier case cannot make a later case pass.
        gInput.azertyKeyboard = 0;
        // The log is opened and closed around each detection, so the file holds exactly the open
        // line, the detection lines and the close line. The layout match is case-sensitive:
        // "0000040c" leaves AZERTY off.
        ASSERT_TRUE(logOpen(path.c_str()));
        detectKeyboardLayout(in);
        logClose();
        EXPECT_EQ(gInput.azertyKeyboard, c.azerty) << c.layout;
        std::ifstream f(path);
        std::string log((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
        std::string opened = "zemLog::zemLog() - log file opened.";
        std::string closed = "\nzemLog::~zemLog() - log file closed..";
        EXPECT_EQ(log, opened + c.log + closed) << c.layout;
    }
    // Removes the temporary log so reruns start clean.
    std::remove(path.c_str());
}

TEST_F(FreshInput, KeysComeOutNewestFirstAndEmptyGivesZero) {
    // 'B' was pushed last and pops first; an empty stack gives 0.
    gInput.keyDown('A');
    gInput.keyDown('B');
    EXPECT_EQ(gInput.popKey(), 'b');
    EXPECT_EQ(gInput.popKey(), 'a');
    EXPECT_EQ(gInput.popKey(), 0);
}

TEST_F(FreshInput, FullKeyStackKeepsTheOldestKeys) {
    // Fills the stack to kStackSize with 'A'. The extra 'B' is dropped, so the count stays at the
    // limit and the top is still 'a'.
    for (int i = 0; i < InputModel::kStackSize; ++i) gInput.keyDown('A');
    gInput.keyDown('B');
    EXPECT_EQ(gInput.keyCount, InputModel::kStackSize);
    EXPECT_EQ(gInput.popKey(), 'a');
}

TEST_F(FreshInput, ClickIsTakenOnceAndLostWhenReleasedBeforeAFrame) {
    gInput.mouse(10, 20, ng::MOUSE_LEFT, true);
    EXPECT_EQ(takeRightClick(), 0);
    EXPECT_EQ(takeLeftClick(), 1);
    EXPECT_EQ(takeLeftClick(), 0);

    gInput.mouse(10, 20, ng::MOUSE_LEFT, true);
    // A press and release made directly, with no take in between, leaves nothing latched. The pump
    // case at 416 behaves differently.
    gInput.mouse(10, 20, ng::MOUSE_LEFT, false);
    EXPECT_EQ(takeLeftClick(), 0);

    gInput.mouse(5, 6, ng::MOUSE_RIGHT, true);
    EXPECT_EQ(takeRightClick(), 1);
    EXPECT_EQ(takeRightClick(), 0);
    // Button value 2 is neither left nor right: it updates the position but latches no click.
    gInput.mouse(7, 8, 2, true);  // the middle button only moves the pointer
    EXPECT_EQ(takeLeftClick() + takeRightClick(), 0);
    EXPECT_EQ(mouseX(), 7);
    EXPECT_EQ(mouseY(), 8);
}

TEST(PointInRect, EdgesAreOutside) {
    struct Case {
        int x, y, in;
    } cases[] = {{11, 21, 1}, {59, 49, 1}, {10, 30, 0}, {60, 30, 0}, {30, 20, 0},
                 {30, 50, 0}, {10, 20, 0}, {9, 30, 0},  {30, 51, 0}};
    // The rectangle spans x 10 to 60 and y 20 to 50, and all four edges are outside: (59,49) is
    // inside, while (60,30) and (30,20) are not.
    for (const Case& c : cases)
        EXPECT_EQ(pointInRect(c.x, c.y, 10, 20, 50, 30), c.in) << c.x << "," << c.y;
    // Zero width.
    EXPECT_EQ(pointInRect(5, 5, 0, 0, 0, 10), 0);  // an empty rectangle holds nothing
}

struct Pump : FreshInput {
    ng::headless::ScriptedInput in;
    void key(int vk) {
        in.push({ng::EventType::KeyDown, vk});
        in.push({ng::EventType::KeyUp, vk});
    }
    void button(int b, bool down, int x = 0, int y = 0) {
        in.push({down ? ng::EventType::MouseDown : ng::EventType::MouseUp, 0, x, y, b});
    }
    // What a frame that reads one key sees, frame after frame, until the events are used up.
    std::string framesOfKeys() {
        std::string typed;
        // Pumps once per loop and pops at most one key each time, as a frame reading one key
        // would; k > 0 skips the frames that found nothing.
        while (!in.queue.empty()) {
            pumpInputEvents(in);
            int k = popKey();
            if (k > 0) typed += char(k);
        }
        return typed;
    }
};

TEST_F(Pump, FastTypingArrivesInOrder) {
    // Upper-case virtual codes come out lower case; the Shift held around OEM_MINUS gives '_', so
    // the result is "connect _9".
    for (char c : std::string("CONNECT")) key(c);
    key(vkey::SPACE);
    in.push({ng::EventType::KeyDown, vkey::SHIFT});
    key(vkey::OEM_MINUS);
    in.push({ng::EventType::KeyUp, vkey::SHIFT});
    key('9');
    EXPECT_EQ(framesOfKeys(), "connect _9");
}

TEST_F(Pump, StopsAtOneKeyDownOrButtonChangeAndMergesMotion) {
    // The 50 moves are merged into one position, the last one: (49, 98).
    for (int i = 0; i < 50; ++i) in.push({ng::EventType::MouseMove, 0, i, 2 * i});
    key('A');
    button(ng::MOUSE_LEFT, true, 100, 200);
    button(ng::MOUSE_LEFT, false, 101, 201);
    key('B');

    pumpInputEvents(in);  // all the motion, then the key-down
    EXPECT_EQ(mouseX(), 49);
    EXPECT_EQ(mouseY(), 98);
    EXPECT_EQ(gInput.keyCount, 1);
    EXPECT_EQ(takeLeftClick(), 0);

    // Stops after the button-down, so the click is latched for this frame.
    pumpInputEvents(in);  // key-up, then the button-down: the click survives into this frame
    EXPECT_EQ(takeLeftClick(), 1);
    EXPECT_EQ(mouseX(), 100);

    pumpInputEvents(in);  // the button-up
    EXPECT_EQ(mouseX(), 101);
    EXPECT_EQ(gInput.keyCount, 1);
    // This pump reaches B's key-down and stops there.
    pumpInputEvents(in);
    EXPECT_EQ(gInput.keyCount, 2);
    EXPECT_TRUE(in.queue.size() == 1);  // B's key-up waits
}

TEST_F(Pump, ClickReleasedInTheSameBurstStillReachesAFrame) {
    button(ng::MOUSE_LEFT, true);
    button(ng::MOUSE_LEFT, false);
    pumpInputEvents(in);
    EXPECT_EQ(takeLeftClick(), 1);
}

TEST_F(Pump, WindowEvents) {
    in.push({ng::EventType::CloseRequest});
    in.push({ng::EventType::FocusLost});
    pumpInputEvents(in);
    EXPECT_EQ(quitRequested, 0);
    EXPECT_EQ(appDeactivated, 1);
    // Quit sets quitRequested, and the key queued after it is not counted in this pump.
    in.push({ng::EventType::Quit});
    key('A');
    pumpInputEvents(in);
    EXPECT_EQ(quitRequested, 1);
    EXPECT_EQ(gInput.keyCount, 0);
}

}  // namespace
