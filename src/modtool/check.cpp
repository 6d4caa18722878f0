#include "modtool/check.h"

#include "config/options.h"
#include "config/story.h"
#include "config/textfile.h"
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

void checkLevelFolder() {
    for (const char* f : kScreenFiles)
        if (!fileReadable(levelPath(f).c_str()))
            diagnosef(Severity::Error, levelPath(f), 0, kWho, "file is missing or unreadable");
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
