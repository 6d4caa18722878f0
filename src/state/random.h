// The game's one source of chance: the letters that flicker while a password is cracked and the
// amount a log wipe takes off the global trace both draw from it. Keeping a single seeded
// generator means a test (or a recorded play-through) fixes the seed once and every roll that
// follows is the same on every machine.
#pragma once

#include <cstdint>

// Starts the sequence anew from a seed. The same seed always gives the same rolls. Without a call,
// the first roll seeds from the game clock, so real games differ while runs on a virtual clock
// repeat exactly.
void gameRandomSeed(uint32_t seed);

// A uniform whole number from 0 to n - 1; 0 when n is 1 or less (a roll over nothing).
int gameRandom(int n);

// Forgets any seed, so the next roll seeds from the game clock again, as at program start: a fresh
// game must not continue the rolls of the one before it.
void gameRandomReset();
