// Stories: the story file ("*.mod") with its title, directory and description, the level list of
// the current story, the path helpers for story and level files, and the two menu lists built from
// the file system (stories and saved profiles).
#pragma once

#include <string>

#include "config/language.h"

constexpr int STORY_TEXT_SIZE = 1024;
constexpr int STORY_MAX_LEVELS = 100;

// The story file as given to setGameMod (also kept in the options and in profiles).
extern char gModPath[STORY_TEXT_SIZE];
// Index of the current level in the story's level list, from 0.
extern int gModLevelCurent;

// The current story.
struct StoryInfo {
    // Title and description in the game's language: lines 1 and 3 of the story file, or its
    // "title-CODE" and "description-CODE" lines further down for another language.
    char title[STORY_TEXT_SIZE] = "";        // line 1 of the story file
    char directory[STORY_TEXT_SIZE] = "";    // line 2: the story's directory
    char description[STORY_TEXT_SIZE] = "";  // line 3: label in the story menu
    int levelCount = 0;
    char levelNames[STORY_MAX_LEVELS][STORY_TEXT_SIZE] = {};
};
extern StoryInfo gStory;

// Story back to "none chosen" (empty paths, no levels, level index 0).
void resetStory();

// Reads a story file and its level list into story without touching the current story. False when
// the story file cannot be read (a missing level list only leaves the story without levels).
bool readStory(const char* storyFile, StoryInfo& story);

// Number of levels of a story file without touching the current story; -1 when the story file
// cannot be read.
int storyLevelCount(const char* storyFile);

// Makes a story current. When its file cannot be read the player is told ("Game mod cannot be
// found. Application is exiting"), the failure is logged, the story fatal handler runs and false
// is returned; gModPath names the file asked for, while the title, folder and levels of the story
// in use stay as they were.
bool setGameMod(const char* storyFile);
using StoryFatalHandler = void (*)();
// The default handler sets quitRequested, so the start-up (or the menu) closes the renderer and
// the audio and the main loop ends before another frame. nullptr restores the default.
void setStoryFatalHandler(StoryFatalHandler handler);

// "<story directory>/<fileName>".
std::string modPath(const char* fileName);
// "<story directory>/<current level>/<fileName>"; ends in '/' for an empty name.
std::string levelPath(const char* fileName);
// Name of the current level's directory ("" when the index is outside the list).
const char* currentLevelName();
// The level index of a story played to its end: one past its last level. A profile saved then
// keeps the whole career and opens on the story-completed picture.
bool storyFinished();
// What a profile's first line names as the place in the story: the level's directory, or
// "selesai" once the story is finished.
const char* profilePlaceName();

// One menu list (stories or profiles): up to five entries and the final "back" entry.
constexpr int MENU_LIST_MAX = 5;
constexpr const char* MENU_BACK_LABEL = N_("... kembali ke Menu utama");
struct MenuEntry {
    char label[STORY_TEXT_SIZE] = "";
    char path[STORY_TEXT_SIZE] = "";  // empty for the final entry and the new contract
    bool newContract = false;         // the story list's "Kontrak baru"
    // A line the list shows under its entries about this one ("" none): a profile offered from
    // its backup says so.
    char note[STORY_TEXT_SIZE] = "";
};
struct MenuList {
    MenuEntry entries[MENU_LIST_MAX + 1];
    int count = 0;  // counts the final entry
};
extern MenuList gModList;
extern MenuList gProfileList;

// Story files ("*.mod" in the player's data folder and in the data folder, the player's winning on
// a name clash), labelled by their description: the stories by name with the generated contracts
// after the others, at most STORY_LIST_MAX of them, then the entry that makes a new contract and
// the back entry.
constexpr int STORY_LIST_MAX = MENU_LIST_MAX - 1;
constexpr const char* NEW_CONTRACT_LABEL = N_("Kontrak baru");
void listMods();
// Stories found beyond STORY_LIST_MAX by the last listMods.
int storiesLeftOut();

// Generated stories ("contracts") are named with this prefix; only they can be deleted in the
// game.
constexpr const char* GENERATED_STORY_PREFIX = "kontrak-";
bool isGeneratedStoryFile(const char* storyFile);
// The folder new contracts are written into, with a trailing '/', or "" for the working
// directory: the player's data folder, where the player's own stories are read from first
// (config/paths.h).
std::string playerStoriesFolder();
// Deletes a generated story: its story file and its folder zem-stories/NAME/ beside it, where NAME
// is the story file's name without ".mod" (never a folder the story file names, which could lie
// anywhere). False when the file is no generated story or nothing could be deleted.
bool deleteGeneratedStory(const char* storyFile);
// Whether a profile file may be offered; the profile code knows (settings sit below it).
using ProfileCheck = bool (*)(const char* path);
// Each save keeps the profile it replaces beside it as "NAME.profile" + this.
constexpr const char* PROFILE_BACKUP_SUFFIX = ".bak";
// Profiles in "zem-savegames/" that pass valid, sorted by name, labelled by their first line. A
// profile that fails while its backup passes is offered from the backup, marked, with a note.
void listProfiles(ProfileCheck valid);
