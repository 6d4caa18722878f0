// The tutorial is played from a new profile to its end, exactly as its e-mails tell a newcomer.
#include "unit/stories/story_play.h"
#include "unit/stories/walkthroughs.h"

namespace stories {
namespace {

class Latihan : public StoryPlay {};

TEST_F(Latihan, EveryLevelIsWonTheWayItsMailsTeach) {
    newGame("latihan.mod");
    ASSERT_EQ(gStory.levelCount, 2);
    const auto& levels = latihanWalkthroughs();
    ASSERT_EQ(levels.size(), 2u);
    for (int i = 0; i < 2; ++i) {
        winLevel(i, levels[static_cast<size_t>(i)]);
        if (HasFatalFailure()) return;
    }
    for (const std::string& line : levelReport) std::printf("  %s\n", line.c_str());
}

// A newcomer who lets the abort lesson's big download finish must not be stuck: the file and
// everything else the level asks to download still fit the first machine's memory.
TEST_F(Latihan, LettingTheBigDownloadFinishStillWinsTheSecondLevel) {
    newGame("latihan.mod");
    // The lesson's short wait and its abort (with what abort answers) become a wait for the end.
    Walkthrough patient;
    bool afterAbort = false;
    for (const Step& s : latihanWalkthroughs()[1]) {
        if (std::strcmp(s.line, "@ms 3000") == 0) continue;
        if (afterAbort && std::strcmp(s.line, "@check") == 0) continue;
        afterAbort = std::strcmp(s.line, "abort") == 0;
        patient.push_back(afterAbort ? Step{"@done", nullptr} : s);
    }
    ASSERT_LT(patient.size(), latihanWalkthroughs()[1].size()) << "the abort lesson moved";
    winLevel(0, latihanWalkthroughs()[0]);
    ASSERT_FALSE(HasFailure());
    winLevel(1, patient);
    EXPECT_GE(gPlayer.findLocalFile("rekaman-sinyal.log"), 0);
}

}  // namespace
}  // namespace stories
