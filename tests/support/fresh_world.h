// Puts every piece of world state back to a fresh game, so tests never see each other's levels,
// players, stories or options. The passwords and rolls that follow are those of a fixed seed.
#pragma once

#include "shell/world_reset.h"
#include "state/random.h"

namespace testsupport {

inline void freshWorld(uint32_t seed = 12345) {
    resetWorld();
    gameRandomSeed(seed);
}

}  // namespace testsupport
