/*
 * Checks scrambleWord and unscrambleWord on a table of known pairs, and on input they must refuse,
 * together with the exact error text each refusal leaves.
 */
#include "modtool/scramble.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Scramble, WordsRoundTripThroughTheXecForm) {
    struct Case {
        const char* plain;
        const char* scrambled;
    } cases[] = {
        {"s3cret", "XEC,l<-:+"},
        {"a", "XEC>"},
        {"~!", "XEC!~"},  // the printable range maps onto itself
    };
    // Each pair is checked both ways through the same out string, so unscrambleWord must replace
    // its output rather than add to it.
    for (const Case& c : cases) {
        std::string out, error;
        ASSERT_TRUE(scrambleWord(c.plain, out, error)) << error;
        EXPECT_EQ(out, c.scrambled);
        ASSERT_TRUE(unscrambleWord(c.scrambled, out, error)) << error;
        EXPECT_EQ(out, c.plain);
    }
}

TEST(Scramble, RefusesWhatAServicesFileCouldNotHold) {
    struct Case {
        bool scramble;
        const char* word;
        const char* error;
    } cases[] = {
        {true, "two words", "a password is one word of printable characters without blanks"},
        {true, "", "a password is one word of printable characters without blanks"},
        {false, "plain", "a scrambled password starts with XEC"},
        // 159 - 'z' is 37 ('%'), but 159 - 200 wraps to an unprintable byte
        {false, "XEC\xc8", "XEC word unscrambles to text that is not one printable word"},
        {false, "XEC", "XEC word unscrambles to text that is not one printable word"},
    };
    // The bare prefix and a byte that maps outside the printable range both fail on what they
    // unscramble to, not on their form.
    for (const Case& c : cases) {
        std::string out, error;
        EXPECT_FALSE(c.scramble ? scrambleWord(c.word, out, error)
                                : unscrambleWord(c.word, out, error))
            << c.word;
        EXPECT_EQ(error, c.error) << c.word;
    }
}

}  // namespace
