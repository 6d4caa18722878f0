#include "modtool/check.h"

#include <cstdio>
#include <cstring>

#include "config/options.h"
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

void checkTextFits(const std::string& path, const TextWindow& window) {
    // Read as the game reads it: a text longer than the game shows is reported there.
    std::string text;
    if (!readShownText(path.c_str(), kWho, text)) return;  // reported where the file is read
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

    // A story that cannot be read is reported here, not by ending the program.
    setStoryFatalHandler([] {});
    if (!setGameMod(storyFile.c_str())) {
        diagnosef(Severity::Error, storyFile, 0, kWho, "story file is missing or unreadable");
    } else {
        if (gStory.levelCount == 0)
            diagnosef(Severity::Error, std::string(gStory.directory) + "/level-list", 0, kWho,
                      "the story has no levels");
        for (int i = 0; i < gStory.levelCount; ++i) {
            gModLevelCurent = i;
            checkLevelFolder();
            gLevel.loadFromFile();
            for (const LevelMessage& m : gLevel.mMessages) checkTextFits(m.path, kMailWindow);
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
        gLevel.reset();
    }
    setDiagnosticSink(nullptr);
    setStoryFatalHandler(nullptr);
    return report;
}
