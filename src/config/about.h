// The game's name, version and the identity desktops know it by, and the version text the three
// programs print for --version.
#pragma once

// "1.0.0": the version the build was made as.
const char* gameVersion();
// The reverse-DNS id the desktop entry, the metainfo and the icons are named by.
const char* gameAppId();
// The --version text of a program ("nullgrid", "nullgrid-run" ...): its name and version, the
// copyright and the licence, in the player's language or the tools' English.
void printVersion(const char* program, bool indonesian);
