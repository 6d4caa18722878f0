// Where the game's files live. Two folders, one rule: content (stories, skins, pictures, sounds,
// help texts, the default options) is read from the data folder, which may be read-only, and
// everything the game writes (profiles, the log, the lock, recordings, the options) goes into the
// player's folders. A relative content path is looked for in the player's data folder first, so a
// story or a skin dropped there is played as if it shipped, and wins over a shipped one of the same
// name. Paths stored in files (profiles, options) keep their relative form.
//
// Until setUpFolders runs, every folder is the working directory and the options file is
// "zem-data/engine.ini" in it: the layout of the checkout's data/ that tests and
// `nullgrid-run --workdir` use.
#pragma once

#include <string>
#include <vector>

#include "config/language.h"

struct DirEntry;

// The folder the running executable lives in ("" when the system does not tell).
std::string folderOfExecutable();

// The data folder: absolute, or "." for the working directory.
const std::string& dataFolder();
// The player's data folder (profiles, log, lock, recordings, the player's stories and skins). The
// game runs with it as its working directory, so files written by relative path land here.
const std::string& playerDataFolder();
// The player's configuration folder (the options file).
const std::string& playerConfigFolder();
// The options file the game writes, and reads when it is there (else the data folder's default).
std::string playerOptionsFile();

// The file or folder a relative content path names: the player's data folder's when it exists
// there, else the data folder's. Absolute paths and "" are returned as they are. The path is taken
// as spelled; backslashes are the caller's business (ng::hostPath turns them first).
std::string resolveContentPath(const std::string& path);

// Language editions. A file with words the player reads may have an edition in another language in
// a folder named by the language's code ("en") at the top of its own folder, mirroring the folder
// beside it: "zem-stories/latihan/en/level-01/levelintro-text-1" is the English of
// "zem-stories/latihan/level-01/levelintro-text-1", "zem-content/en/console-help.txt" that of
// "zem-content/console-help.txt". The folders with editions are the current story's (confine.h),
// each skin's ("zem-skins/terminal/en/window-console.png"), the folders of the game's help texts
// and aliases, and that of the menu pictures ("zem-graphics/en/mainmenu-return.png"). The resolver
// reads a file from the edition of the game's language when that edition is a plain file there,
// else from the original, so a translator copies only the files that hold words, and host names,
// files, numbers stay shared. Folders never resolve to an edition: a host's files are listed from
// the original.

// The edition of a relative content path (host spelling) in a language: the path itself for
// Indonesian, "" when the path lies in no folder that has editions (or is an edition already).
std::string editionPath(const std::string& path, ng::Language language);

// The content path a read of path takes now: its edition in the game's language when the resolver
// reads that, else path itself. What a report about the file names, so a translator is sent to the
// file they wrote.
std::string pathAsRead(const std::string& path);

// The original a path inside an edition folder stands for ("" when path is no edition file): the
// story tool's way back from an edition to the file it translates.
std::string originalOfEdition(const std::string& path, ng::Language language);

// While one lives, content paths resolve to their originals whatever the language: the size of a
// host's file (its copy times) and the story's structure are the same in every edition.
class OriginalsOnly {
  public:
    OriginalsOnly();
    ~OriginalsOnly();
    OriginalsOnly(const OriginalsOnly&) = delete;
    OriginalsOnly& operator=(const OriginalsOnly&) = delete;

  private:
    bool saved_;
};

// Every entry of a content folder in the player's data folder and in the data folder together,
// sorted by name; on a name found in both the player's entry wins.
std::vector<DirEntry> listContentFolders(const char* path);

// What the command line said about the folders.
struct FolderOptions {
    std::string data;  // --data DIR ("" = look for it)
    std::string user;  // --user DIR ("" = the XDG folders)
};

// The folders of an installed game: finds the data folder (--data, else "../share/nullgrid" beside
// the executable, else the checkout's data/ beside build/bin), creates the player's folders
// (--user DIR holds both in the checkout's layout; else $XDG_DATA_HOME/nullgrid and
// $XDG_CONFIG_HOME/nullgrid), makes sure they can be written and enters the player's data folder.
// False with error naming the path and the reason when any of that fails; nothing is written then.
// createdPlayerFolder tells whether the player's data folder was made by this call (first start).
bool setUpFolders(const FolderOptions& options, std::string& error, bool& createdPlayerFolder);

// A tool working in the player's data folder (the working directory) with the content of the data
// folder dir: what the game passes the story tool it starts. False with error when dir is no data
// folder.
bool useDataFolder(const std::string& dir, std::string& error);

// One folder that is the data folder and the player's folders at once (the working directory
// after `nullgrid-run --workdir`, tests' scratch folders). Resets what setUpFolders set.
void useOneFolder();

// First start after an update from a checkout: the profiles and the options an earlier game wrote
// into the data folder (a data folder with a "zem-savegames" folder is one it wrote into) are
// copied, never moved, into the player's folders when those hold none. What was copied is told by
// logFolderSetup. Returns how many files were copied.
int carryOverCheckoutFiles();

// Writes the folders in use, and what carryOverCheckoutFiles copied, to the application log. Says
// nothing in the one-folder layout.
void logFolderSetup();
