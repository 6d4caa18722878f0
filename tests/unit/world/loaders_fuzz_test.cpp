// Every loader of content and settings files fed random bytes and random token soup. Nothing may
// crash, overflow or hang; the sanitizer build turns any stray write into a failure.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "config/options.h"
#include "config/story.h"
#include "platform/headless/headless.h"
#include "player/profile.h"
#include "support/fresh_world.h"
#include "support/workdir.h"
#include "world/host.h"
#include "world/level.h"

namespace {

using testsupport::Workdir;

// Picks one of six lengths, empty through 6000, and fills every byte from the generator; the cast
// keeps each draw's low byte.
std::string randomBytes(std::mt19937& rng) {
    static const int sizes[] = {0, 1, 7, 64, 600, 6000};
    std::string s(sizes[rng() % 6], '\0');
    for (char& c : s) c = static_cast<char>(rng());
    return s;
}

// Plausible-looking tokens with absurd values: what a broken editor or a hostile file holds.
std::string tokenSoup(std::mt19937& rng) {
    // Boundary integers, a number past 64 bits, path-climbing names, format directives, stray
    // control bytes and bare line breaks.
    static const char* tokens[] = {"0",      "1",          "-1",          "3",
                                   "100",    "2147483647", "-2147483648", "99999999999999999999",
                                   "none",   "rn08",       "XEC",         "XEC\x01\xff",
                                   "h0",     "h1",         "..",          "\\..\\x",
                                   "\r\n",   "\n",         " ",           "\t",
                                   "%s%n%d", "rn64",       "-999999"};
    std::string s;
    int n = static_cast<int>(rng() % 200);
    for (int i = 0; i < n; ++i) {
        // About one token in 40 becomes a 5000-letter word, far longer than any ordinary token.
        if (rng() % 40 == 0)
            s += std::string(5000, static_cast<char>('a' + rng() % 26));
        else
            s += tokens[rng() % (sizeof tokens / sizeof *tokens)];
        // One separator in three is a newline, so records break at random places.
        s += (rng() % 3 == 0) ? "\n" : " ";
    }
    return s;
}

TEST(Loaders, SurviveRandomContent) {
    ng::headless::HeadlessPlatform hp;
    hp.install();
    Workdir wd;
    // A fixed seed makes every run write the same content, so a failure replays.
    std::mt19937 rng(20261212);
    const char* levelFiles[] = {"levelinfo", "hostlist", "data_messages/list_messages",
                                "level_objectives"};
    const char* hostFiles[] = {"info", "services", "filerules"};
    for (int round = 0; round < 60; ++round) {
        // Each round starts from a fresh world, so nothing loaded in an earlier round props up a
        // later one.
        testsupport::freshWorld();
        auto content = [&]() { return rng() % 2 ? randomBytes(rng) : tokenSoup(rng); };
        Workdir::write("zem-data/engine.ini", content());
        Workdir::write("zem-skins/terminal/colors.txt", content());
        // Three times in four the mod file and level list are well formed and point at st/lv, so
        // the loads reach the level and host files below; otherwise they are random too.
        Workdir::write("s.mod", rng() % 4 ? "Story\nst\ndesc\n" : content());
        Workdir::write("st/level-list", rng() % 4 ? "1 lv\n" : content());
        for (const char* f : levelFiles) Workdir::write(std::string("st/lv/") + f, content());
        // "h0" and "h1" are among the soup's tokens, so a random host list can name these
        // directories.
        for (const char* h : {"h0", "h1"})
            for (const char* f : hostFiles)
                Workdir::write(std::string("st/lv/") + h + "/" + f, content());
        Workdir::write("zem-savegames/mira.profile", content());

        loadGameOptions();
        gOptions.dynamic_difficulty = static_cast<int>(rng() % 2);
        listSkins();
        listMods();
        setGameMod("s.mod");
        gModLevelCurent = 0;
        gLevel.loadFromFile();
        // Whatever was read, the tables stay within their limits and the service count matches the
        // vector it reports on.
        for (const qoHost& h : gLevel.mHosts) {
            ASSERT_LE(h.fileCount(), HOST_MAX_FILES);
            ASSERT_LE(h.fileRuleCount(), HOST_MAX_FILE_RULES);
            ASSERT_EQ(h.serviceCount(), static_cast<int>(h.mServices.size()));
            ASSERT_GE(h.mKeyBits, 0);
        }
        ASSERT_LE(gLevel.messageCount(), LEVEL_MAX_MESSAGES);
        ASSERT_LE(gLevel.objectiveCount(), LEVEL_MAX_OBJECTIVES);
        ASSERT_LE(gStory.levelCount, STORY_MAX_LEVELS);
        // The profile loaders read the random profile too; their results are ignored, and only a
        // crash or a sanitizer report fails the round.
        listProfiles(profileIsValid);
        gPlayer.validateSaveGame("zem-savegames/mira.profile");
        gPlayer.loadGame("zem-savegames/mira.profile");
    }
}

}  // namespace
