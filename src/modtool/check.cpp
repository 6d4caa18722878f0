#include "modtool/check.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "config/confine.h"
#include "config/language.h"
#include "config/options.h"
#include "config/paths.h"
#include "config/story.h"
#include "config/textfile.h"
#include "console/window.h"
#include "platform/headless/headless.h"
#include "render/image.h"
#include "world/level.h"

namespace {

const char* const kWho = "nullgrid-mod check";

class CollectingSink final : public DiagnosticSink {
  public:
    explicit CollectingSink(CheckReport& report) : report_(report) {}
    void report(const Diagnostic& d) override {
        // Every edition is loaded whole, so what the editions share is reported once, not once
        // per language.
        for (const Diagnostic& seen : report_.items)
            if (seen.file == d.file && seen.line == d.line && seen.message == d.message) return;
        report_.items.push_back(d);
        (d.severity == Severity::Error ? report_.errors : report_.warnings)++;
    }

  private:
    CheckReport& report_;
};

// The files of a level that the level loader does not read itself (the screens do).
const char* const kScreenFiles[] = {"levelintro-text-1", "levelintro-text-2"};

// Texts that the game prints line by line into a window of fixed size. A line as wide as the
// window's row wraps there, and its line break then leaves an empty row (a longer one breaks at
// its last blank that fits), so a line must stay one character narrower; the intro's top window
// also reaches past the picture framing it. More lines than the window holds scroll the first ones
// away (a mail's run into its bottom bar). The first line of a mail follows "DARI: " on its row.
struct TextWindow {
    const char* window;
    int columns;
    int firstLineColumns;
    int lines;  // 0: any number
};
// The top one keeps a row for the difficulty line.
const TextWindow kIntroTop = {"the intro's top window", 70, 70, 9};
const TextWindow kIntroBottom = {"the intro's lower window", zemGameWindow::columnsFor(800) - 1,
                                 zemGameWindow::columnsFor(800) - 1, 0};
// Sender, subject and 15 rows of text above the window's bottom bar.
const TextWindow kMailWindow = {"the messages window", zemGameWindow::columnsFor(310) - 1,
                                zemGameWindow::columnsFor(310) - 1 - 6, 17};

void checkTextFits(const std::string& given, const TextWindow& window) {
    // Read as the game reads it: a text longer than the game shows is reported there.
    std::string text;
    if (!readShownText(given.c_str(), kWho, text)) return;  // reported where the file is read
    const std::string path = pathAsRead(given);
    std::string line;
    size_t at = 0;
    int n = 0;
    while (nextTextLine(text, at, line)) {
        ++n;
        const int columns = n == 1 ? window.firstLineColumns : window.columns;
        const int length = static_cast<int>(line.size());
        if (length > columns)
            diagnosef(Severity::Warning, path, n, kWho,
                      "line of %d characters runs past %s (%d fit)", length, window.window,
                      columns);
    }
    if (window.lines > 0 && n > window.lines)
        diagnosef(Severity::Warning, path, window.lines + 1, kWho,
                  "%d lines are more than %s shows (%d fit)", n, window.window, window.lines);
}

void checkLevelFolder() {
    for (const char* f : kScreenFiles)
        if (!fileReadable(levelPath(f).c_str()))
            diagnosef(Severity::Error, levelPath(f), 0, kWho, "file is missing or unreadable");
    checkTextFits(levelPath("levelintro-text-1"), kIntroTop);
    checkTextFits(levelPath("levelintro-text-2"), kIntroBottom);
    zemImage picture;
    picture.LoadFromFile(levelPath("introimage.bmp").c_str(), 240, 180, 0);
    gLevel.checkPicture(picture, 240, 180);
}

// What must be the same in every edition of a level: the objectives and the mails, by what they
// ask and when they come; only their words may differ.
struct LevelShape {
    std::string objectivesFile, messagesFile;
    std::vector<LevelObjective> objectives;
    std::vector<LevelMessage> messages;
};

// Loads every level of the current story in the game's language as the game shows it, checks the
// texts against their windows and returns the levels' shapes.
std::vector<LevelShape> checkEdition() {
    std::vector<LevelShape> shapes;
    for (int i = 0; i < gStory.levelCount; ++i) {
        gModLevelCurent = i;
        checkLevelFolder();
        gLevel.loadFromFile();
        for (const LevelMessage& m : gLevel.mMessages) checkTextFits(m.path, kMailWindow);
        LevelShape shape;
        shape.objectivesFile = pathAsRead(levelPath("level_objectives"));
        shape.messagesFile = pathAsRead(levelPath("data_messages/list_messages"));
        shape.objectives = gLevel.mObjectives;
        shape.messages = gLevel.mMessages;
        shapes.push_back(std::move(shape));
    }
    const std::string finale = modPath("mod-completed.png");
    if (!fileReadable(finale.c_str())) {
        diagnosef(Severity::Warning, finale, 0, kWho,
                  "no story-completed picture; the last screen shows only the background");
    } else {
        zemImage picture;
        picture.LoadFromFile(finale.c_str(), 800, 500, 0);
        gLevel.checkPicture(picture, 800, 500);
    }
    return shapes;
}

bool sameObjective(const LevelObjective& a, const LevelObjective& b) {
    return a.kind == b.kind && std::strcmp(a.param, b.param) == 0 &&
           std::strcmp(a.hostName, b.hostName) == 0;
}

bool sameMessage(const LevelMessage& a, const LevelMessage& b) {
    return a.kind == b.kind && a.minutes == b.minutes && a.seconds == b.seconds &&
           std::strcmp(a.fileName, b.fileName) == 0 && std::strcmp(a.hostName, b.hostName) == 0 &&
           std::strcmp(a.path, b.path) == 0;
}

// Reports where an edition's level asks for something else than the original's.
template <typename Item, typename Same>
void compareItems(const std::vector<Item>& original, const std::vector<Item>& edition,
                  const std::string& file, const std::string& originalFile, const char* what,
                  Same same) {
    if (edition.size() != original.size()) {
        diagnosef(Severity::Error, file, 1, kWho, "%d %s where %s has %d",
                  static_cast<int>(edition.size()), what, originalFile.c_str(),
                  static_cast<int>(original.size()));
        return;
    }
    for (size_t i = 0; i < edition.size(); ++i)
        if (!same(original[i], edition[i]))
            diagnosef(Severity::Error, file, edition[i].line, kWho,
                      "%s %d differs from line %d of %s; an edition changes only the words", what,
                      static_cast<int>(i + 1), original[i].line, originalFile.c_str());
}

void compareShapes(const std::vector<LevelShape>& original,
                   const std::vector<LevelShape>& edition) {
    for (size_t i = 0; i < original.size() && i < edition.size(); ++i) {
        const LevelShape& o = original[i];
        const LevelShape& e = edition[i];
        if (e.objectivesFile != o.objectivesFile)
            compareItems(o.objectives, e.objectives, e.objectivesFile, o.objectivesFile,
                         "objectives", sameObjective);
        if (e.messagesFile != o.messagesFile)
            compareItems(o.messages, e.messages, e.messagesFile, o.messagesFile, "messages",
                         sameMessage);
    }
}

// The languages a story may carry besides its Indonesian.
const ng::Language kOtherLanguages[] = {ng::Language::English};

// The folder of the current story's edition in a language, as the story names it.
std::string editionFolder(ng::Language language) {
    return storyFolderName() + "/" + ng::languageCode(language);
}

// An edition file that translates nothing is a name the translator got wrong: the game never
// reads it.
void checkEditionFilesHaveOriginals(ng::Language language) {
    namespace fs = std::filesystem;
    const std::string folder = editionFolder(language);
    std::error_code ec;
    std::vector<std::string> files;
    for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec)) files.push_back(it->path().string());
    std::sort(files.begin(), files.end());
    OriginalsOnly originals;
    for (const std::string& file : files) {
        const std::string original = originalOfEdition(file, language);
        if (!original.empty() && !fileReadable(original.c_str()))
            diagnosef(Severity::Error, file, 0, kWho,
                      "no original %s beside it; the game never reads this translation",
                      original.c_str());
    }
}

// A story with an edition names itself in that language in its story file, else the story list
// shows the Indonesian title to a player who reads the other language.
void checkStoryLines(const std::string& storyFile, ng::Language language) {
    auto original = std::make_unique<StoryInfo>();
    auto edition = std::make_unique<StoryInfo>();
    ng::setGameLanguage(ng::Language::Indonesian);
    readStory(storyFile.c_str(), *original);
    ng::setGameLanguage(language);
    readStory(storyFile.c_str(), *edition);
    const std::string code = ng::languageCode(language);
    if (std::strcmp(original->title, edition->title) == 0)
        diagnosef(Severity::Warning, storyFile, 0, kWho,
                  "the story has an edition in %s/ but no title-%s line", code.c_str(),
                  code.c_str());
    if (std::strcmp(original->description, edition->description) == 0)
        diagnosef(Severity::Warning, storyFile, 0, kWho,
                  "the story has an edition in %s/ but no description-%s line", code.c_str(),
                  code.c_str());
}

}  // namespace

std::string formatDiagnostic(const Diagnostic& d) {
    std::string out = d.file;
    if (d.line > 0) out += ":" + std::to_string(d.line);
    out += d.severity == Severity::Error ? ": error: " : ": warning: ";
    return out + d.message;
}

CheckReport checkStory(const std::string& storyFile) {
    CheckReport report;
    CollectingSink sink(report);
    setDiagnosticSink(&sink);
    // Pictures are read through the same loader the game draws with, on the headless backend.
    ng::headless::HeadlessPlatform platform;
    platform.install();
    // Keys as written: the difficulty switch would multiply them.
    gOptions.dynamic_difficulty = 0;
    const ng::Language saved = ng::gameLanguage();

    // A story that cannot be read is reported here, not by ending the program.
    setStoryFatalHandler([] {});
    ng::setGameLanguage(ng::Language::Indonesian);
    if (!setGameMod(storyFile.c_str())) {
        diagnosef(Severity::Error, storyFile, 0, kWho, "story file is missing or unreadable");
    } else {
        if (gStory.levelCount == 0)
            diagnosef(Severity::Error, std::string(gStory.directory) + "/level-list", 0, kWho,
                      "the story has no levels");
        const std::vector<LevelShape> original = checkEdition();
        for (ng::Language language : kOtherLanguages) {
            if (!directoryExists(editionFolder(language).c_str())) continue;
            ng::setGameLanguage(language);
            checkStoryLines(storyFile, language);
            compareShapes(original, checkEdition());
            checkEditionFilesHaveOriginals(language);
        }
        gLevel.reset();
    }
    ng::setGameLanguage(saved);
    setDiagnosticSink(nullptr);
    setStoryFatalHandler(nullptr);
    return report;
}
