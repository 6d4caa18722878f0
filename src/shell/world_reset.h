// Putting the game's state back to a fresh start, in one place. A new game, a new level and every
// test that needs a clean slate go through these, so nothing is forgotten by one of them. State is
// kept in records by how long it lives: the level's (gLevel's LevelRecord, gLevelState), the
// game's (gPlayer, gLevelResult, the story) and the process's (engine values, options, the
// command table); each record is reset by assigning a fresh one or by its own reset.
#pragma once

// Everything a game holds below the screens and the platform back to how the process starts:
// engine values, options, story, game clock, the source of chance (unseeded again, so the next
// roll seeds from the clock), player, the last level's result, the command engine, the level (as
// resetLevelState), the console and tip windows, the playlist and the sound device.
void resetWorld();

// What a level start clears before it loads the next level: both records of the level, gLevel's
// (hosts, messages, connection, clock) and gLevelState (host and file names, a pending
// next-level request, the running operation, the trace timer and its text, the bounced link, the
// countdown's start), each by one assignment. The player, the command table and the chance
// sequence go on.
void resetLevelState();
