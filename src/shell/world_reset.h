// Putting the game's state back to a fresh start, in one place. A new game, a new level and every
// test that needs a clean slate go through these, so nothing is forgotten by one of them.
#pragma once

// Everything a game holds below the screens and the platform back to how the process starts:
// engine values, options, story, game clock, the source of chance (unseeded again, so the next
// roll seeds from the clock), player, level, the command engine with its operations, trace timer
// and bounced link, the console and tip windows, the playlist and the sound device.
void resetWorld();

// What a level start clears before it loads the next level: the level's hosts, messages and
// connection, the per-level completion dictionaries (host and file names), a pending next-level
// request, the background operations, the trace timer and its text, and the bounced link. The
// player, the command table and the chance sequence go on.
void resetLevelState();
