#include "state/random.h"

#include <random>

#include "state/gameclock.h"

namespace {

bool gSeeded = false;

// mt19937 is fully specified by the standard, so a seed means the same rolls with every compiler;
// the distribution below is ours for the same reason (the library's are not portable).
std::mt19937& generator() {
    static std::mt19937 gen(1u);
    if (!gSeeded) {
        gSeeded = true;
        gen.seed(static_cast<uint32_t>(gameClockMs()));
    }
    return gen;
}

}  // namespace

void gameRandomSeed(uint32_t seed) {
    gSeeded = true;
    generator().seed(seed);
}

void gameRandomReset() {
    gSeeded = false;
}

int gameRandom(int n) {
    if (n <= 1) return 0;
    const uint32_t range = static_cast<uint32_t>(n);
    // Throw away the top sliver of the 32-bit range that would favour the small results.
    const uint32_t limit = UINT32_MAX - (UINT32_MAX % range + 1) % range;
    uint32_t v;
    do {
        v = static_cast<uint32_t>(generator()());
    } while (v > limit);
    return static_cast<int>(v % range);
}
