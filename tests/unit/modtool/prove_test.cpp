/*
 * Checks proveStory against a story just made by scaffoldStory in a copy of the shipped data. The
 * GameFolder fixture builds that folder, and each test runs walkthrough scripts, then reads the
 * returned LevelProof list and the text written to the stream. The cases are a walkthrough that
 * finishes its level, one that stops early, and a faulty script that halts the whole proof.
 */
#include "modtool/prove.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "modtool/scaffold.h"
#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Workdir;

// A game folder with the shipped data and a new story beside the shipped ones.
struct GameFolder : ::testing::Test {
    Workdir dir;
    void SetUp() override {
        // The recursive copy brings the nested story folders along, and the scaffold below is
        // written on top of this copy.
        fs::copy(fs::path(NG_SOURCE_DIR) / "data", dir.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
        std::string error;
        ASSERT_TRUE(scaffoldStory("kisahku", error)) << error;
    }
};

TEST_F(GameFolder, TheNewStoryIsProvedByTheWalkthroughWrittenBesideIt) {
    std::ostringstream out;
    const std::vector<LevelProof> proofs =
        proveStory("kisahku.mod", {"kisahku-walkthrough.ngs"}, out);
    ASSERT_EQ(proofs.size(), 1u) << out.str();
    EXPECT_TRUE(proofs[0].finished) << proofs[0].outcome << "\n" << out.str();
    EXPECT_EQ(proofs[0].name, "level-01");
    EXPECT_GT(proofs[0].seconds, 10);  // the download alone takes longer
    EXPECT_LT(proofs[0].seconds, 120);
}

TEST_F(GameFolder, AWalkthroughThatStopsShortIsReportedUnfinished) {
    Workdir::write("pendek.ngs", "key enter\ncmd connect gerbang\nwait 5000\n");
    std::ostringstream out;
    const std::vector<LevelProof> proofs = proveStory("kisahku.mod", {"pendek.ngs"}, out);
    ASSERT_EQ(proofs.size(), 1u) << out.str();
    EXPECT_FALSE(proofs[0].finished);
    EXPECT_EQ(proofs[0].outcome, "the script ended in MODE_INGAME");
    EXPECT_GE(proofs[0].seconds, 4);  // the five seconds of the script, less the intro
    EXPECT_LE(proofs[0].seconds, 5);
}

TEST_F(GameFolder, AScriptWithAnErrorStopsTheProofBeforeItStarts) {
    Workdir::write("salah.ngs", "key enter\nterbang 3\n");
    std::ostringstream out;
    // Every script is checked before any of them runs, so the valid walkthrough in the first slot
    // still yields no proof once the second script fails.
    EXPECT_TRUE(proveStory("kisahku.mod", {"kisahku-walkthrough.ngs", "salah.ngs"}, out).empty());
    EXPECT_NE(out.str().find("line 2: script error"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("in salah.ngs"), std::string::npos) << out.str();
}

}  // namespace
