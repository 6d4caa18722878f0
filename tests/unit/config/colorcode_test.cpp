/*
 * Checks parseColorCode on rows that begin with the exact, case-sensitive "/color" followed by
 * three numbers. It stores the low eight bits of each number as red, green and blue, and points
 * visible at whatever follows the fourth blank, which is empty when there is none. Any other row
 * is refused as ordinary text.
 */
#include "config/colorcode.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(ColorCode, RowsThatStartWithTheCode) {
    struct Case {
        const char* text;
        int r, g, b;
        const char* visible;
    } cases[] = {
        {"/color 255 0 0 word", 255, 0, 0, "word"},
        {"/color 0 255 0 OK", 0, 255, 0, "OK"},
        {"/color 10 20 30 kamu@lokal:> ls -a", 10, 20, 30, "kamu@lokal:> ls -a"},
        {"/color 300 -1 256 x", 44, 255, 0, "x"},  // only the low eight bits count
        {"/color 1 2 3 ", 1, 2, 3, ""},            // nothing after the code: nothing drawn
        {"/color 1 2 3", 1, 2, 3, ""},             // fewer than four blanks: nothing drawn
        {"/color 1 2 3  two", 1, 2, 3, " two"},    // every blank counts
    };
    // The low-bit case: 300 & 255 is 44, -1 keeps its low byte 255, and 256 drops to 0.
    for (const Case& c : cases) {
        ColorCode code;
        ASSERT_TRUE(parseColorCode(c.text, code)) << c.text;
        EXPECT_EQ(code.red, c.r) << c.text;
        EXPECT_EQ(code.green, c.g) << c.text;
        EXPECT_EQ(code.blue, c.b) << c.text;
        EXPECT_STREQ(code.visible, c.visible) << c.text;
    }
}

TEST(ColorCode, AnythingElseIsOrdinaryText) {
    for (const char* text : {"", "hello", "say /color 1 2 3 x", "/colour 1 2 3 x",
                             "/colorx 1 2 3 x", "/Color 1 2 3 x"}) {
        ColorCode code;
        EXPECT_FALSE(parseColorCode(text, code)) << text;
    }
}

}  // namespace
