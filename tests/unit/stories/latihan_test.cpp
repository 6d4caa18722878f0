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
    Walkthrough patient;
    for (const Step& s : latihanWalkthroughs()[1]) {
        if (std::strcmp(s.line, "@sec 3") == 0) continue;
        if (std::strcmp(s.line, "abort") == 0)
            patient.push_back({"@done", nullptr});
        else
            patient.push_back(s);
    }
    winLevel(0, latihanWalkthroughs()[0]);
    ASSERT_FALSE(HasFailure());
    winLevel(1, patient);
    EXPECT_GE(gPlayer.findLocalFile("rekaman-sinyal.log"), 0);
}

}  // namespace
}  // namespace stories
