#include "config/story.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "config/confine.h"
#include "config/diagnostics.h"
#include "config/language.h"
#include "config/log.h"
#include "config/paths.h"
#include "config/textfile.h"
#include "platform/platform.h"
#include "state/engine_state.h"

char gModPath[STORY_TEXT_SIZE] = "";
int gModLevelCurent = 0;
StoryInfo gStory;
MenuList gModList;
MenuList gProfileList;

namespace {

// Without a handler of its own the game is asked to quit before its next frame; the start-up
// (or the menu) then closes what it opened.
void askToQuit() {
    quitRequested = 1;
}
StoryFatalHandler gFatal = askToQuit;

bool endsWith(const std::string& s, const char* tail) {
    std::string t = tail;
    return s.size() > t.size() && s.compare(s.size() - t.size(), t.size(), t) == 0;
}

// "story/" names the same folder as "story"; the level paths add their own separators.
void stripTrailingSeparators(char* name) {
    for (size_t n = std::strlen(name); n > 1 && (name[n - 1] == '/' || name[n - 1] == '\\');)
        name[--n] = '\0';
}

// A story file's lines after the third give its title and description in other languages, one
// "title-CODE TEXT" or "description-CODE TEXT" a line; games that know only the three lines never
// read them. The game's language replaces the title and the description; the folder stays.
void readOtherLanguages(FILE* f, const char* storyFile, StoryInfo& story) {
    char line[STORY_TEXT_SIZE];
    for (int n = 4; readTextLine(f, line, sizeof line); ++n) {
        if (!line[0]) continue;
        const std::string text = line;
        const size_t blank = text.find(' ');
        const std::string key = text.substr(0, blank);
        const std::string value = blank == std::string::npos ? "" : text.substr(blank + 1);
        struct Field {
            const char* prefix;
            char* into;
        };
        const Field fields[] = {{"title-", story.title}, {"description-", story.description}};
        const Field* field = nullptr;
        ng::Language language;
        for (const Field& candidate : fields) {
            const size_t len = std::strlen(candidate.prefix);
            if (key.compare(0, len, candidate.prefix) == 0 &&
                ng::parseLanguageCode(std::string_view(key).substr(len), language))
                field = &candidate;
        }
        if (!field) {
            diagnosef(Severity::Warning, storyFile, n, "setGameMod()",
                      "'%s' is no title-LANG or description-LANG line; it is ignored", key.c_str());
            continue;
        }
        if (value.empty()) {
            diagnosef(Severity::Warning, storyFile, n, "setGameMod()", "'%s' gives no text",
                      key.c_str());
            continue;
        }
        // The first three lines are the Indonesian; a "title-id" line does not replace them.
        if (language == ng::gameLanguage() && language != ng::Language::Indonesian)
            copyText(field->into, STORY_TEXT_SIZE, value.c_str());
    }
}

// Reads the three lines of a story file, and its lines in other languages.
bool readStoryFile(const char* storyFile, StoryInfo& story) {
    FILE* f = openContentFile(storyFile, "rb");
    if (!f) return false;
    static const char* const kLines[] = {"title", "story folder", "description"};
    char* const fields[] = {story.title, story.directory, story.description};
    for (int i = 0; i < 3; ++i)
        if (!readTextLine(f, fields[i], STORY_TEXT_SIZE) || !fields[i][0])
            diagnosef(Severity::Error, storyFile, i + 1, "setGameMod()",
                      "line %d of a story file is its %s, and it is empty", i + 1, kLines[i]);
    readOtherLanguages(f, storyFile, story);
    std::fclose(f);
    stripTrailingSeparators(story.directory);
    // Without a folder every story path would start at the root of the disk.
    if (!story.directory[0]) return false;
    // The story folder is where all of the story's files must stay (confine.h); it is named the
    // way every other story name is, inside the game folder.
    if (const char* why = storyNameProblem(story.directory)) {
        diagnosef(Severity::Error, storyFile, 2, "setGameMod()",
                  "the story folder %s %s; the story is not played", story.directory, why);
        return false;
    }
    return true;
}

// Reads the level list of story.directory; with logIt the story selection's log lines go out.
void readLevelList(StoryInfo& story, bool logIt) {
    std::string path = std::string(story.directory) + "/level-list";
    StoryFolderScope confined(story.directory);
    TextReader in(path.c_str(), "setGameMod()");
    int announced = in.number();
    if (announced < 0) announced = 0;
    if (announced > STORY_MAX_LEVELS) {
        diagnosef(Severity::Error, path, in.lineOfLast(), "setGameMod()",
                  "%d levels announced, only %d are used", announced, STORY_MAX_LEVELS);
        announced = STORY_MAX_LEVELS;
    }
    story.levelCount = 0;
    for (int i = 0; i < announced; ++i) {
        char* name = story.levelNames[i];
        if (!in.word(name, sizeof story.levelNames[i])) break;
        story.levelCount = i + 1;
        stripTrailingSeparators(name);
        // Kept in its place, so the later levels keep their numbers; its files are refused
        // where they are opened, and the level plays as missing.
        if (const char* why = storyNameProblem(name))
            diagnosef(Severity::Error, path, in.lineOfLast(), "setGameMod()",
                      "level '%s' %s; its files are treated as missing", name, why);
    }
    if (announced < STORY_MAX_LEVELS && in.hasMore())
        diagnosef(Severity::Warning, path, in.lineOfLast(), "setGameMod()",
                  "more level names follow than the %d announced; they are not played", announced);
    if (logIt) {
        gLog.print("%d levels", story.levelCount);
        for (int i = 0; i < story.levelCount; ++i) gLog.print("\n -[%s]", story.levelNames[i]);
    }
}

void addBackEntry(MenuList& list) {
    MenuEntry& e = list.entries[list.count++];
    copyText(e.label, sizeof e.label, MENU_BACK_LABEL);
    e.path[0] = '\0';
}

void clearList(MenuList& list) {
    for (MenuEntry& e : list.entries) e = MenuEntry();
    list.count = 0;
}

}  // namespace

void resetStory() {
    setStoryFolder("");
    gModPath[0] = '\0';
    gModLevelCurent = 0;
    gStory = StoryInfo();
    clearList(gModList);
    clearList(gProfileList);
}

bool readStory(const char* storyFile, StoryInfo& story) {
    story = StoryInfo();
    if (!readStoryFile(storyFile, story)) return false;
    readLevelList(story, false);
    return true;
}

int storyLevelCount(const char* storyFile) {
    auto story = std::make_unique<StoryInfo>();
    if (!readStory(storyFile, *story)) return -1;
    return story->levelCount;
}

void setStoryFatalHandler(StoryFatalHandler handler) {
    gFatal = handler ? handler : askToQuit;
}

bool setGameMod(const char* storyFile) {
    // The caller may pass gModPath itself.
    std::string file = storyFile ? storyFile : "";
    gLog.print("\n setGameMod() - [%s]", file.c_str());
    copyText(gModPath, sizeof gModPath, file.c_str());
    auto story = std::make_unique<StoryInfo>();
    if (!readStoryFile(file.c_str(), *story)) {
        if (ng::Dialogs* d = ng::platform().dialogs)
            d->messageBox("ERROR", "Game mod cannot be found. Application is exiting");
        gLog.print("\nERROR: game mod cannot be found. Application is exiting");
        gFatal();
        return false;
    }
    gLog.print("\n setGameMod() - loading level list - ");
    readLevelList(*story, true);
    gStory = *story;
    setStoryFolder(gStory.directory);
    gLog.print("\n setGameMod() - done.");
    return true;
}

std::string modPath(const char* fileName) {
    return std::string(gStory.directory) + "/" + (fileName ? fileName : "");
}

const char* currentLevelName() {
    if (gModLevelCurent < 0 || gModLevelCurent >= gStory.levelCount) return "";
    return gStory.levelNames[gModLevelCurent];
}

bool storyFinished() {
    return gStory.levelCount > 0 && gModLevelCurent == gStory.levelCount;
}

const char* profilePlaceName() {
    return storyFinished() ? "selesai" : currentLevelName();
}

std::string levelPath(const char* fileName) {
    return std::string(gStory.directory) + "/" + currentLevelName() + "/" +
           (fileName ? fileName : "");
}

namespace {
int gStoriesLeftOut = 0;

// A story name as the game makes them: letters, digits, '-' and '_', so a path built from it stays
// in its folder.
bool isPlainName(const std::string& s) {
    if (s.empty()) return false;
    for (char c : s)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '-' && c != '_') return false;
    return true;
}
}  // namespace

void listMods() {
    clearList(gModList);
    std::vector<std::string> files;
    for (const DirEntry& e : listContentFolders(".")) {
        if (!e.isRegular || !endsWith(e.name, ".mod")) continue;
        // The chosen story is stored as one word in the options file and in profiles; a name with
        // a blank would be read back cut, and the next start would find no story.
        if (!isSingleWord(e.name)) {
            gLog.print("\n listMods() - skipping [%s]: a story file name holds no blanks",
                       e.name.c_str());
            continue;
        }
        files.push_back(e.name);
    }
    // Contracts come after the stories an author wrote, so a pile of them never hides those.
    std::stable_partition(files.begin(), files.end(),
                          [](const std::string& f) { return !isGeneratedStoryFile(f.c_str()); });
    gStoriesLeftOut = 0;
    for (const std::string& name : files) {
        if (gModList.count >= STORY_LIST_MAX) {
            ++gStoriesLeftOut;
            continue;
        }
        auto story = std::make_unique<StoryInfo>();
        if (!readStoryFile(name.c_str(), *story)) continue;
        MenuEntry& m = gModList.entries[gModList.count++];
        copyText(m.path, sizeof m.path, name.c_str());
        copyText(m.label, sizeof m.label, story->description);
    }
    if (gStoriesLeftOut > 0)
        gLog.print("\n listMods() - more than %d stories, %d are left out", STORY_LIST_MAX,
                   gStoriesLeftOut);
    MenuEntry& contract = gModList.entries[gModList.count++];
    copyText(contract.label, sizeof contract.label, NEW_CONTRACT_LABEL);
    contract.newContract = true;
    addBackEntry(gModList);
}

int storiesLeftOut() {
    return gStoriesLeftOut;
}

bool isGeneratedStoryFile(const char* storyFile) {
    const std::string f = storyFile ? storyFile : "";
    const std::string prefix = GENERATED_STORY_PREFIX;
    const size_t slash = f.rfind('/');
    const std::string base = slash == std::string::npos ? f : f.substr(slash + 1);
    if (base.size() <= prefix.size() + 4 || base.compare(0, prefix.size(), prefix) != 0 ||
        !endsWith(base, ".mod"))
        return false;
    return isPlainName(base.substr(0, base.size() - 4));
}

std::string playerStoriesFolder() {
    return "";
}

bool deleteGeneratedStory(const char* storyFile) {
    if (!isGeneratedStoryFile(storyFile)) return false;
    const std::string f = storyFile;
    const size_t slash = f.rfind('/');
    const std::string folder = slash == std::string::npos ? "" : f.substr(0, slash + 1);
    const std::string base = slash == std::string::npos ? f : f.substr(slash + 1);
    const std::string storyFolder = folder + "zem-stories/" + base.substr(0, base.size() - 4);
    std::error_code ec;
    const bool file = std::filesystem::remove(f, ec);
    const bool dir = std::filesystem::remove_all(storyFolder, ec) > 0;
    gLog.print("\n deleteGeneratedStory() - [%s] and [%s]", f.c_str(), storyFolder.c_str());
    return file || dir;
}

void listProfiles(ProfileCheck valid) {
    clearList(gProfileList);
    for (const DirEntry& e : listDirectory("zem-savegames")) {
        if (!e.isRegular || !endsWith(e.name, ".profile")) continue;
        std::string path = "zem-savegames/" + e.name;
        if (!valid) continue;
        // A profile that fails its checks (a disk error, a hand edit) is offered as its last good
        // save, and the player is told.
        bool fromBackup = false;
        if (!valid(path.c_str())) {
            const std::string backup = path + PROFILE_BACKUP_SUFFIX;
            if (!fileReadable(backup.c_str()) || !valid(backup.c_str())) continue;
            gLog.print("\n listProfiles() - [%s] fails its checks; offering its backup",
                       path.c_str());
            path = backup;
            fromBackup = true;
        }
        char label[STORY_TEXT_SIZE];
        FILE* f = openContentFile(path.c_str(), "rb");
        if (!f) continue;
        readTextLine(f, label, sizeof label);
        std::fclose(f);
        if (gProfileList.count >= MENU_LIST_MAX) {
            gLog.print("\n listProfiles() - more than %d profiles, the rest are left out",
                       MENU_LIST_MAX);
            break;
        }
        MenuEntry& m = gProfileList.entries[gProfileList.count++];
        copyText(m.path, sizeof m.path, path.c_str());
        if (!fromBackup) {
            copyText(m.label, sizeof m.label, label);
            continue;
        }
        copyText(m.label, sizeof m.label, (std::string("* ") + label).c_str());
        const std::string nick = e.name.substr(0, e.name.size() - std::strlen(".profile"));
        std::snprintf(m.note, sizeof m.note,
                      ng::tr("* Profil %s rusak; yang ditawarkan adalah simpanan terakhirnya."),
                      nick.c_str());
    }
    addBackEntry(gProfileList);
}
