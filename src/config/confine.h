// Content stays in its folder. Stories are shared between strangers, so nothing a story names may
// reach a file outside the story's own folder: not by "..", not by an absolute path, not by a
// symbolic link. The same holds for a skin and its folder under "zem-skins/". Every opener of
// content files (textfile.h, the picture loader) asks here; a refused file reads as missing, and
// the refusal is reported (log line, or "file:line" in the story tool) with the path and why.
#pragma once

#include <string>

// The folder the current story's files must stay in (as the story file names it); "" for none.
// setGameMod sets it.
void setStoryFolder(const char* folder);
const std::string& storyFolder();
// The same folder as the story file names it (relative, native separators, no trailing '/'),
// before the folder model finds it: what content paths built from the story start with.
const std::string& storyFolderName();

// Confines to another story's folder while it lives (reading a story that is not the current one).
class StoryFolderScope {
  public:
    explicit StoryFolderScope(const char* folder) : saved_(storyFolder()) {
        setStoryFolder(folder);
    }
    ~StoryFolderScope() { setStoryFolder(saved_.c_str()); }
    StoryFolderScope(const StoryFolderScope&) = delete;
    StoryFolderScope& operator=(const StoryFolderScope&) = delete;

  private:
    std::string saved_;
};

// Why a name that a story file gives (a level, a host, a message file, the story folder) cannot
// stand for a place inside the story's folder: "is an absolute path" or "climbs out with '..'".
// nullptr when it can.
const char* storyNameProblem(const char* name);

// Why a story file name (the options' and a profile's story) is not one of the stories the game
// lists: a plain "NAME.mod" in the game folder. nullptr when it is one.
const char* storyFileProblem(const char* name);

// The confined folder a path (native separators) lies in by its name: the current story's folder
// or a skin's folder; "" when it lies in neither.
std::string confiningFolder(const std::string& path);

// For a file or folder just opened as fd under the name path (native separators): true when it is
// no confined content or stays inside its folder, symbolic links resolved. Otherwise reports why
// and returns false; the caller treats the file as missing.
bool openedInsideFolder(int fd, const std::string& path);

// Opens a path (native separators) as open(2) would with flags. While folders are settled
// (SettledFolders) a confined path without "..", empty parts or a link that leaves its folder is
// opened beneath a held descriptor of that folder, and `inside` comes back true: the kernel has
// kept the whole lookup in the folder, links and all. Otherwise (and for a path in no confined
// folder) it is a plain open, and `inside` is true only for a path in no confined folder; the
// caller then asks openedInsideFolder, which reports a refusal as before. -1 when it cannot open.
int openInFolder(const std::string& path, int flags, bool& inside);

// The same for a path not opened yet (a picture the platform opens itself, a listed entry): opens
// it without reading, checks, closes. A path that does not exist passes (it is missing anyway).
bool pathInsideFolder(const std::string& path);

// While one lives, a confining folder's real path, once resolved, is taken as it stands instead of
// being confirmed again at every file: a level reads thousands of files in one go, and each
// confirmation cost two lookups. Every file is still resolved and held to that path; only a
// folder swapped for another in the middle of the load would go unnoticed, and then its files
// are held to the folder the load began with.
class SettledFolders {
  public:
    SettledFolders();
    ~SettledFolders();
    SettledFolders(const SettledFolders&) = delete;
    SettledFolders& operator=(const SettledFolders&) = delete;
};

// True when the resolved path `real` lies in the resolved folder `folderReal` (or is it).
bool resolvedInside(const std::string& real, const std::string& folderReal);
