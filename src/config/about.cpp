/*
 * Supplies the game's version and desktop id from build-time macros, with fallbacks when the build
 * defines neither. It also prints the --version text in English or Indonesian.
 */
#include "config/about.h"

#include <cstdio>

// The build gives the version and the id (one constant for the desktop files and the program).
#ifndef NG_VERSION
#define NG_VERSION "0.0.0"
#endif
#ifndef NG_APP_ID
#define NG_APP_ID "org.nullgrid.NullGrid"
#endif

const char* gameVersion() {
    return NG_VERSION;
}

const char* gameAppId() {
    return NG_APP_ID;
}

void printVersion(const char* program, bool indonesian) {
    // Index 0 holds the English text and index 1 the Indonesian text, chosen by the flag below.
    static const char* const kText[2] = {
        "Copyright (C) 2026 the NullGrid developers\n"
        "License GPLv3+: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
        "The stories, pictures, sounds and music: CC BY-SA 4.0.\n"
        "This is free software: you are free to change and redistribute it.\n"
        "There is NO WARRANTY, to the extent permitted by law.\n",
        "Hak cipta (C) 2026 para pengembang NullGrid\n"
        "Lisensi GPLv3+: GNU GPL versi 3 atau lebih baru <https://gnu.org/licenses/gpl.html>.\n"
        "Cerita, gambar, suara dan musik: CC BY-SA 4.0.\n"
        "Ini adalah perangkat lunak bebas: Anda bebas mengubah dan menyebarluaskannya.\n"
        "TIDAK ADA GARANSI, sejauh diizinkan oleh hukum.\n"};
    // The first line is the program name and the version, followed by the licence text. For
    // example, printVersion("nullgrid", false) prints "nullgrid 0.0.0" when the build gives no
    // version.
    std::printf("%s %s\n%s", program, NG_VERSION, kText[indonesian ? 1 : 0]);
}
