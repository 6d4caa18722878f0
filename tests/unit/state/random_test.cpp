/*
 * Checks that gameRandom repeats its rolls for the same seed, differs for another seed, and stays
 * in [0, n), giving 0 whenever n is 1 or less.
 */
#include "state/random.h"

#include <gtest/gtest.h>

#include <vector>

TEST(GameRandom, SameSeedSameRollsAndAlwaysInRange) {
    auto rolls = [](uint32_t seed) {
        gameRandomSeed(seed);
        std::vector<int> v;
        for (int i = 0; i < 200; ++i) v.push_back(gameRandom(10));
        return v;
    };
    const std::vector<int> a = rolls(42), b = rolls(42), c = rolls(43);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    std::vector<int> seen(10, 0);
    for (int r : a) {
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 10);
        ++seen[static_cast<size_t>(r)];
    }
    for (int n : seen) EXPECT_GT(n, 0);  // 200 rolls over 10 faces reach every face
}

TEST(GameRandom, DegenerateRangesRollZero) {
    for (int n : {1, 0, -5}) EXPECT_EQ(gameRandom(n), 0) << n;
}
