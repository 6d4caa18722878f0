// The game's counters (score, money, trace, statistics) are 32-bit, and a profile with a valid
// checksum may hold any value in them. Every change to one goes through here, so a counter at the
// top of its range stays there instead of wrapping (or being undefined behaviour).
#pragma once

#include <cstdint>

constexpr int saturatingAdd(int value, int64_t delta) {
    const int64_t sum = int64_t(value) + delta;
    return sum > INT32_MAX ? INT32_MAX : sum < INT32_MIN ? INT32_MIN : static_cast<int>(sum);
}

// counter += delta, held at the 32-bit limits.
inline void addTo(int& counter, int64_t delta) {
    counter = saturatingAdd(counter, delta);
}
