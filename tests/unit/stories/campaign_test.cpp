// The campaign is played from a new profile through all its levels, each by its walkthrough, with
// money, hardware and the global trace carried from level to level as the game carries them.
#include "unit/stories/story_play.h"
#include "unit/stories/walkthroughs.h"

namespace stories {
namespace {

class Campaign : public StoryPlay {
  protected:
    // Plays the campaign's first `count` levels by their walkthroughs.
    void playLevels(int count) {
        newGame("jaringan-pertama.mod");
        for (int i = 0; i < count; ++i) {
            winLevel(i, campaignWalkthroughs()[static_cast<size_t>(i)]);
            if (HasFatalFailure() || HasNonfatalFailure()) return;
        }
    }
};

TEST_F(Campaign, EveryLevelIsWonByItsWalkthrough) {
    newGame("jaringan-pertama.mod");
    ASSERT_EQ(static_cast<size_t>(gStory.levelCount), campaignWalkthroughs().size());
    playLevels(gStory.levelCount);
    for (const std::string& line : levelReport) std::printf("  %s\n", line.c_str());
}

// The money of the walkthrough really pays for what it buys: the CPU codes succeed above, and
// here the third level's key is shown to be out of reach without the second CPU.
TEST_F(Campaign, TheVaultKeyIsTracedWithoutTheSecondCpu) {
    playLevels(2);
    ASSERT_FALSE(HasFailure());
    startLevel(2);
    const int traced = gPlayer.mTraceCount;
    play({{"decrypt lentera-kas", "Perintah sedang dijalankan"}, {"@done", nullptr}});
    EXPECT_EQ(gPlayer.mTraceCount, traced + 1);
}

// The security server cannot be taken head-on: without the bounced link (or a better firewall)
// the trace runs out during the decrypt and again during a crack, and the game is lost.
TEST_F(Campaign, TheSecurityServerIsLostWithoutBouncedLink) {
    playLevels(3);
    ASSERT_FALSE(HasFailure());
    startLevel(3);
    ASSERT_EQ(gPlayer.firewallFactor(), 1);
    play({{"decrypt mk-satpam", "Bounce link melewati 0 host"},
          {"@done", nullptr},
          {"crack mk-satpam 22", "Bounced link melewati 0 host"},
          {"@done", nullptr}});
    EXPECT_TRUE(lost()) << "global trace " << gPlayer.mGlobalTrace;
}

// The other way out is the firewall: a class 1 firewall doubles the trace time, enough for all
// three long operations without a single relay.
TEST_F(Campaign, TheSecurityServerFallsToAFirewallInstead) {
    playLevels(3);
    ASSERT_FALSE(HasFailure());
    startLevel(3);
    const int traced = gPlayer.mTraceCount;
    play({{"upgrade fwl1", "Selesai!"},
          {"decrypt mk-satpam", "Perintah sedang dijalankan"},
          {"@done", nullptr},
          {"crack mk-satpam 22", "Perintah sedang dijalankan"},
          {"@done", nullptr},
          {"crack mk-satpam 8443", "Perintah sedang dijalankan"},
          {"@done", nullptr}});
    EXPECT_FALSE(lost());
    EXPECT_EQ(gPlayer.mTraceCount, traced);
    EXPECT_EQ(gLevel.mHosts[static_cast<size_t>(gLevel.findHost("mk-satpam"))].isHacked(), 1);
}

// A player who skipped the treasurer's bonus reaches the finale with two CPUs of the first kind
// and the $2500 the fifth level makes them keep: two relays alone do not outlast the 1024-bit key,
// a class 1 firewall bought with that money does.
TEST_F(Campaign, TheFinaleNeedsTheFirewallWithoutTheFasterCpu) {
    for (const bool firewall : {false, true}) {
        SCOPED_TRACE(firewall ? "with firewall" : "relays only");
        newGame("jaringan-pertama.mod");
        gPlayer.cpu2 = 0;
        gPlayer.mMoney = 2500;
        gPlayer.mGlobalTrace = 29;
        startLevel(5);
        if (firewall) play({{"upgrade fwl1", "Selesai!"}});
        play({{"login kamera-kota lensa-kota-5", "Sukses! Password diterima!"},
              {"bounce tiang-bts", "Host ditambahkan"},
              {"bounce kamera-kota", "Host ditambahkan"},
              {"decrypt lentera-pusat", "Bounce link melewati 2 host"},
              {"@done", nullptr}});
        EXPECT_EQ(gPlayer.mTraceCount, firewall ? 0 : 1);
    }
}

}  // namespace
}  // namespace stories
