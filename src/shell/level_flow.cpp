/*
 * Runs the screens around a level: the typed intro, the results after a level, the story-completed
 * picture and game over. They share gLevelIntro's frames, picture and two text windows, so the
 * results and game-over screens expose the intro's windows. Control passes by setting gameMode.
 * Confirming the intro starts play, and confirming the results opens the next level's intro or,
 * after the last level, the story-completed screen. That screen and game over lead back to the
 * main menu.
 */
#include "shell/level_flow.h"

#include <cstdio>

#include "audio/playlist.h"
#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/level_tick.h"
#include "commands/operations.h"
#include "config/language.h"
#include "config/log.h"
#include "config/options.h"
#include "config/saturate.h"
#include "config/story.h"
#include "config/textfile.h"
#include "player/player.h"
#include "player/profile.h"
#include "render/font.h"
#include "render/renderer.h"
#include "shell/input.h"
#include "shell/level_start.h"
#include "shell/menus.h"
#include "shell/playing.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "world/level.h"

// Declared here because the screen classes below call it before its definition at the end of the
// file.
void backToMenu();

namespace {

// The story-completed picture, loaded when the last level is left.
zemImage gModCompletedPicture;

// Frame and level picture sit at the same place on all three level screens.
int frameX() {
    // At screen width 1024, the frame sits at x 112 and the picture at 142. The picture always
    // lies 30 pixels right of and 40 below the frame.
    return 240 - (1280 - screenWidth) / 2;
}
int frameY() {
    return layoutY + 134;
}
int pictureX() {
    return 270 - (1280 - screenWidth) / 2;
}
int pictureY() {
    return layoutY + 174;
}

// The common backdrop: game background, one of the frames, the level picture.
void drawBackdrop(zemImage& frame) {
    gEngine.gameBackground.Draw(0, 0);
    frame.Draw(frameX(), frameY());
    gLevelIntro.levelPicture.Draw(pictureX(), pictureY());
}

void drawBothWindows() {
    gLevelIntro.introText.drawText();
    gLevelIntro.introResults.drawText();
}

// ENTER, or else a left click: the way every level screen is left.
bool confirmPressed() {
    // The click is only taken when the popped key is not ENTER, so an ENTER press leaves a pending
    // click in place.
    return popKey() == KEY_ENTER || takeLeftClick();
}

// Minutes, ":" and two-digit seconds.
void printMinutes(zemGameWindow& w, const char* label, int seconds) {
    // 125 seconds prints as "2:05".
    w.print("%s%d:%02d", ng::tr(label), seconds / 60, seconds % 60);
}

// ------------------------------------------------------------------ intro
class LevelIntroScreen final : public Screen {
  public:
    void frame() override {
        drawBackdrop(gLevelIntro.introFrame);
        typeOneCharacter();
        drawBothWindows();
        if (confirmPressed()) {
            gameMode = MODE_INGAME;
            // Resetting the started flag makes the next intro read its texts again instead of
            // resuming the old story.
            closeTyping();
            typingStarted_ = false;
            appDeactivated = 0;
            playSound("zem-soundfx\\voice-all-systems-operational.wav");
        }
    }
    void reset() override {
        closeTyping();
        typingStarted_ = false;
    }
    const zemGameWindow* window(const std::string& name) const override {
        if (name == "intro") return &gLevelIntro.introText;
        if (name == "results") return &gLevelIntro.introResults;
        return nullptr;
    }
    void reportState(StateList& out) const override {
        setStateKey(out, "introtyping", typing_ ? "1" : "0");
    }

  private:
    // The texts are read once, when the intro opens; then one character of the story text per
    // frame, with a tick. A carriage return is skipped, since it would wipe the row typed so far.
    void typeOneCharacter() {
        if (!typingStarted_) {
            typingStarted_ = true;
            gLevelIntro.introText.displayFile(levelPath("levelintro-text-1").c_str(), 1);
            if (gOptions.dynamic_difficulty)
                gLevelIntro.introText.print("\nTingkat kesulitan permainan meningkat: %d",
                                            gPlayer.difficultyLevel());
            // When readShownText returns false, nothing is typed, and the results window stays
            // cleared.
            typing_ = readShownText(levelPath("levelintro-text-2").c_str(), "levelIntro", story_);
            typed_ = 0;
            gLevelIntro.introResults.clear();
        }
        if (!typing_) return;
        while (typed_ < story_.size() && story_[typed_] == '\r') ++typed_;
        if (typed_ >= story_.size()) {
            closeTyping();
            return;
        }
        // One character is typed per frame: a 600-character story takes 600 frames once its
        // carriage returns are skipped.
        gLevelIntro.introResults.print("%c", story_[typed_++]);
        playSound("zem-soundfx/qosfx-tick.wav");
    }
    void closeTyping() {
        typing_ = false;
        story_.clear();
        typed_ = 0;
    }
    std::string story_;
    size_t typed_ = 0;
    bool typing_ = false;
    bool typingStarted_ = false;
} gIntro;

// ------------------------------------------------------------------ results
const char* const kYesNo[2][4] = {
    {N_("\nLevel terselesaikan dengan 0%% jejak global   : tidak"),
     N_("\nMenemukan semua server dalam level           : tidak"),
     N_("\nKesulitan permainan dinamis                  : tidak"),
     N_("\nLevel selesai dibawah 30 menit               : tidak")},
    {N_("\nLevel terselesaikan dengan 0%% jejak global   : ya (+500 score points)"),
     N_("\nMenemukan semua server dalam level           : ya (+500 score points)"),
     N_("\nKesulitan permainan dinamis                  : ya (+%d score points)"),
     N_("\nLevel selesai dibawah 30 menit               : ya (+%d score points)")},
};

// Both windows are cleared and refilled on every frame the results show, so the figures always
// match the current player and level result.
void printResults() {
    const qoPlayerInfo& p = gPlayer;
    const LevelResult& r = gLevelResult;
    gLevelIntro.introText.clear();
    gLevelIntro.introResults.clear();
    gLevelIntro.introText.print("\nSelamat!");
    gLevelIntro.introText.print("\n\nSukses menyelesaikan level!");
    zemGameWindow& w = gLevelIntro.introResults;
    w.print("\nNilai            :  %d", p.mScore);
    w.print("\nUang             : $%d", p.mMoney);
    w.print("\nHack sukses      :  %d", p.mHackCount);
    w.print("\nPelacakan        :  %d", p.mTraceCount);
    w.print("\nMenghilang       :  %d", p.mLostCount);
    w.print("\n");
    printMinutes(w, N_("\nLevel time       :  "), r.lastLevelSeconds);
    printMinutes(w, N_("\nWaktu total      :  "), p.mMinuteCount);
    w.print("\n\n-Hasil yang berhasil diraih: ");
    // Row 0 of kYesNo holds the "no" texts and row 1 the "yes" texts, with one column per
    // achievement.
    w.print(kYesNo[r.zeroTraceBonusGiven ? 1 : 0][0]);
    w.print(kYesNo[r.allHostsBonusGiven ? 1 : 0][1]);
    if (gOptions.dynamic_difficulty)
        w.print(kYesNo[1][2], (p.difficultyLevel() - 1) * LEVEL_BONUS_POINTS);
    else
        w.print(kYesNo[0][2]);
    // A time bonus below 1 counts as not achieved.
    if (r.timeBonus < 1)
        w.print(kYesNo[0][3]);
    else
        w.print(kYesNo[1][3], r.timeBonus);
    w.print("\n\nTekan [ENTER] untuk lanjut ke level berikutnya...");
}

class LevelCompletedScreen final : public Screen {
  public:
    void frame() override {
        drawBackdrop(gLevelIntro.resultsFrame);
        printResults();
        drawBothWindows();
        if (!confirmPressed()) return;
        // Levels count from 0: with eight levels, levels 0 to 6 lead on to the next intro, and
        // level 7 ends the story.
        if (gModLevelCurent < gStory.levelCount - 1) {
            gModLevelCurent++;
            gameMode = MODE_LEVELINTRO;
            // Saved after the increment, so the profile records the level about to be played.
            saveCurrentProfile();
            initNewGame(0);
            gPlayer.setIdentity(gPlayer.Nickname, "localhost");
            gPlayer.mLocalFileCount = 0;
        } else {
            // The finished career is kept: loading the profile shows this picture again.
            gModLevelCurent = gStory.levelCount;
            saveCurrentProfile();
            showStoryCompleted();
        }
    }
    const zemGameWindow* window(const std::string& name) const override {
        // The results screen uses the intro's windows, so window names resolve exactly as they do
        // on the intro.
        return gIntro.window(name);
    }
} gCompleted;

// ------------------------------------------------------------------ story completed
class ModCompletedScreen final : public Screen {
  public:
    void frame() override {
        gEngine.gameBackground.Draw(0, 0);
        gModCompletedPicture.Draw(frameX(), frameY());
        // One key is popped per frame, and ESC wins. The click is only taken when the key is
        // neither ESC nor ENTER.
        const int k = popKey();
        if (k == KEY_ESCAPE) {
            backToMenu();
        } else if (k == KEY_ENTER || takeLeftClick()) {
            // The career goes on under the same name: the stories to play next, the following
            // one lit.
            backToMenu();
            enterNextStoryList(gPlayer.Nickname);
        }
    }
} gModCompleted;

// ------------------------------------------------------------------ game over
class GameOverScreen final : public Screen {
  public:
    void frame() override {
        drawBackdrop(gLevelIntro.resultsFrame);
        // Rebuilt every frame like the results, because the windows are shared with them.
        gLevelIntro.introText.clear();
        gLevelIntro.introResults.clear();
        gLevelIntro.introText.print("\n\nPermainan gagal!");
        gLevelIntro.introText.print(
            "\nTingkat pelacakan telah mencapai 100%%. Anda telah terlacak.");
        gLevelIntro.introText.print("\nMohon ulangi lagi.");
        drawBothWindows();
        if (confirmPressed()) backToMenu();
    }
    const zemGameWindow* window(const std::string& name) const override {
        return gIntro.window(name);
    }
} gGameOver;

}  // namespace

Screen& gLevelIntroScreen = gIntro;
Screen& gLevelCompletedScreen = gCompleted;
Screen& gModCompletedScreen = gModCompleted;
Screen& gGameOverScreen = gGameOver;

void showStoryCompleted() {
    gameMode = MODE_MODCOMPLETED;
    // Loaded on entry to the story-completed mode, each time the last level is left.
    gModCompletedPicture.LoadFromFile(modPath("mod-completed.png").c_str(), 800, 500, 0);
}

void backToMenu() {
    // The menu playlist is loaded and played again on every return to the main menu.
    gameMode = MODE_MAINMENU;
    gPlaylist.loadPlayList(PLAYLIST_MENU);
    gPlaylist.Play();
}
