// A new story to start from: the story file and its folder with one complete, playable level
// and a walkthrough script that finishes it.
#pragma once

#include <filesystem>
#include <string>

#include "config/language.h"

// True when name can be a story's name: 2 to 40 letters, digits, '-' or '_'. It becomes a file
// name and a folder name, so nothing that could leave the game folder is accepted.
bool isStoryName(const std::string& name);

// Writes NAME.mod, zem-stories/NAME/ and NAME-walkthrough.ngs into the current folder. Never
// overwrites: false with the reason in error when any of them exists or cannot be written.
bool scaffoldStory(const std::string& name, std::string& error);

// Writes text to path, making its folders first. False when it cannot be written.
bool writeText(const std::filesystem::path& path, const std::string& text);

// The game's untitled story-completed picture (zem-content/, in language's edition when it has
// one), copied to to as a stand-in until an author paints their own: a shipped story's own
// picture would name that story and its level count. True, and nothing copied, when the game
// folder has none.
bool copyFinalePicture(const std::filesystem::path& to,
                       ng::Language language = ng::Language::Indonesian);
