// The new-profile screen: the player types a nickname; an unused one of at least two characters
// starts the current story's first level, and the profile is written at once.
#include <cstdio>
#include <filesystem>
#include <string>

#include "audio/sound.h"
#include "config/language.h"
#include "config/story.h"
#include "config/textfile.h"
#include "player/player.h"
#include "player/profile.h"
#include "render/font.h"
#include "shell/input.h"
#include "shell/level_start.h"
#include "shell/menus.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/gameclock.h"

namespace {

constexpr int kNameMax = 15;
constexpr const char* kEnterHint = N_("Tekan enter untuk membuat profil baru...");
constexpr const char* kNameRule = N_("Nama: 2-15 huruf kecil, angka atau tanda -.");
constexpr const char* kRefusedSound = "zem-soundfx\\voice-access-denied.wav";

// Any entry in the profile's place takes the name: a folder there could not be written over.
bool profileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() !=
           std::filesystem::file_type::not_found;
}

class NewProfileScreen final : public Screen {
  public:
    void open() {
        name_.clear();
        message_.clear();
        gameMode = MODE_NEWPROFILE;
        playSound("zem-soundfx\\voice-piy.wav");
    }

    void frame() override {
        drawMenuFrame();
        const int k = popKey();
        if (k == KEY_ESCAPE)
            gameMode = MODE_MAINMENU;
        else if (k == KEY_ENTER || takeLeftClick())
            tryCreate();
        edit(k);
        draw();
        drawFrameCaption();
    }

    void reset() override {
        name_.clear();
        message_.clear();
    }

    void reportState(StateList& out) const override {
        setStateKey(out, "newname", name_);
        setStateKey(out, "newmessage", message_);
    }

  private:
    void tryCreate() {
        if (name_.size() < 2) {
            message_ = kEnterHint;
            return;
        }
        if (profileExists(profilePath(name_.c_str()))) {
            char taken[128];
            std::snprintf(taken, sizeof taken, ng::tr("Error! Profil sudah ada: [%s]."),
                          name_.c_str());
            message_ = taken;
            playSound(kRefusedSound);
            return;
        }
        playSound("zem-soundfx\\voice-accepted.wav");
        // The accepted voice plays out before the level screen takes over.
        waitSeconds(2);
        startCareer(name_.c_str());
    }

    void edit(int k) {
        if (k == KEY_BACKSPACE) {
            if (!name_.empty()) name_.pop_back();
            return;
        }
        if (k <= 0) return;  // special keys (Shift itself among them) are no characters
        // A shifted key means a capital or a sign the name cannot hold; taking its plain
        // character instead would change the name behind the player's back.
        if (!isNameChar(k) || gInput.shiftHeld || name_.size() >= kNameMax) {
            message_ = kNameRule;
            playSound(kRefusedSound);
            return;
        }
        name_ += static_cast<char>(k);
    }

    void draw() const {
        std::string typed = "> " + name_;
        if (gameClockMs() % 1000 > 500) typed += "|";  // the cursor blinks once a second
        render_DrawTitle(menuX + 10, menuY + 25, ng::tr("Pilih nama:"), kMenuText.r, kMenuText.g,
                         kMenuText.b, 0, 0);
        render_DrawTitle(menuX + 10, menuY + 75, typed.c_str(), kMenuText.r, kMenuText.g,
                         kMenuText.b, 0, 0);
        render_DrawText(menuX + 5, menuY + 110, ng::tr(kEnterHint), kMenuText.r, kMenuText.g,
                        kMenuText.b);
        render_DrawText(menuX + 5, menuY + 125, ng::tr(message_.c_str()), kMenuText.r, kMenuText.g,
                        kMenuText.b);
    }

    std::string name_;     // the nickname being typed, at most 15 name characters
    std::string message_;  // the line under it: why the name was refused
} gNewProfile;

}  // namespace

Screen& gNewProfileScreen = gNewProfile;

void enterNewProfile() {
    gNewProfile.open();
}
