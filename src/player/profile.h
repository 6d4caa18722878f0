// Profiles: one file per player in "zem-savegames/", guarded by a weighted checksum over its
// numbers. The operations themselves are members of qoPlayerInfo (saveGame, loadGame,
// validateSaveGame); this header holds what lives around them.
#pragma once

#include <string>

#include "player/player.h"

constexpr const char* PROFILE_DIR = "zem-savegames";

// The sixteen weights of the checksum, one per number of lines 3 to 18, in file order.
extern const int PROFILE_CHECKSUM_WEIGHTS[16];

// Weighted sum (wrapping in 32 bits) of the sixteen numbers of lines 3 to 18, in file order.
int profileChecksum(const int values[16]);

// A nickname names the profile file: 2..15 characters, each a digit, a letter or '-'.
bool isValidNickname(const char* name);

// "zem-savegames/<nickname>.profile".
std::string profilePath(const char* nickname);

// saveGame on the current player's profile file. False when the nickname is not valid or the file
// could not be written.
bool saveCurrentProfile();

// Start-up, under the game's folder lock: removes the temporary files of saves that were killed
// half-way: profiles and their backups ("NAME.profile.tmpPID", "NAME.profile.bak.tmpPID" in
// zem-savegames/) and the options ("engine.ini.tmpPID" in zem-data/). Returns how many.
int removeSaveLeftovers();

// True when the profile file passes every check of a load (checksum, nickname, story, hardware):
// the profile list offers only these.
bool profileIsValid(const char* path);
