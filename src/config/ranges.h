// The ranges numbers from stories and profiles are held to. Inside them every sum the game forms
// (map offsets, marker arms, tooltip placement, trace lines, money and score) stays far from the
// 32-bit limits; a value outside is held at the nearest end, and the story tool warns about it.
// The README's section for story authors lists the same table.
#pragma once

#include <climits>

struct ValueRange {
    const char* what;  // for the report: "map x"
    int lo, hi;
};

// Host "info" and "levelinfo" positions, as written (the map picture covers 0..680 x 0..290).
constexpr ValueRange RANGE_MAP_X = {"map x", -10000, 10000};
constexpr ValueRange RANGE_MAP_Y = {"map y", -10000, 10000};
// A host's money in dollars.
constexpr ValueRange RANGE_HOST_MONEY = {"money", 0, 1000000000};
// A host's key length in bits.
constexpr ValueRange RANGE_KEY_BITS = {"key length", 0, 1000000};
// A profile's money, score and statistics: the game only ever adds to them, held at the top.
constexpr ValueRange RANGE_COUNTER = {"counter", 0, INT_MAX};

constexpr int holdIn(int v, const ValueRange& r) {
    return v < r.lo ? r.lo : v > r.hi ? r.hi : v;
}
