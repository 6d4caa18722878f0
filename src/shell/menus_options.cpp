// The options screen: the skin (cycled by a click, shown at once with its preview), the music and
// effect volumes as bars, the two switches and the language. Leaving the screen writes the options
// file. Leaving the screen writes the options file.
#include <string>

#include "audio/playlist.h"
#include "audio/sound.h"
#include "config/language.h"
#include "config/log.h"
#include "config/options.h"
#include "config/textfile.h"
#include "render/font.h"
#include "render/image.h"
#include "shell/input.h"
#include "shell/menus.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "state/engine_state.h"

namespace {

constexpr const char* kTick = "zem-soundfx/qosfx-tick.wav";

// The percentage a click on a volume bar stands for: three pixels per percent from the bar's left
// end (0 %) to its right end (100 %).
int barPercent() {
    return (mouseX() - menuX - 12) / 3;
}

class OptionsScreen final : public Screen {
  public:
    void open() {
        listSkins();
        // The listed skin of the current name; with none the index stays where it was.
        for (int i = 0; i < gSkinList.count; ++i)
            if (gOptions.skin == std::string(gSkinList.names[i])) skinIndex_ = i;
        applySkin();
        gameMode = MODE_OPTIONS;
    }

    void frame() override {
        drawMenuFrame();
        gEngine.returnButton.Draw(menuX + 10, menuY + 170);
        drawVolume(ng::tr("Volume musik:"), musicVolume, 135);
        drawVolume(ng::tr("Volume efek suara:"), effectsVolume, 105);
        // Every line ends inside the menu's window; a long skin name is cut.
        const std::string skinLine = fitMenuLabel(
            (std::string(ng::tr("Tampilan (klik ganti):")) + " " + gOptions.skin).c_str(),
            kLineWidth);
        label(12, 24, skinLine.c_str());
        label(12, 44, languageLine().c_str());
        drawSwitch(gOptions.autosubmit, 65, kAutosubmitText);
        drawSwitch(gOptions.dynamic_difficulty, 85, kDynamicText);
        preview_.Draw(previewX(skinLine), menuY + 34);

        if (takeLeftClick()) {
            // Every row the click lies in acts, in this order.
            for (const ClickRow& row : kClickRows)
                if (pointInRect(mouseX(), mouseY(), menuX + row.left, menuY + row.top, row.width,
                                row.height))
                    (this->*row.act)();
        }
        const int k = popKey();
        if (k == KEY_ESCAPE || k == KEY_ENTER) leave();
        drawFrameCaption();
    }

    void reset() override {
        skinIndex_ = 0;
        preview_.ReleaseTexture();
    }

    void reportState(StateList& out) const override {
        setStateKey(out, "skinindex", std::to_string(skinIndex_));
        std::string names;
        for (int i = 0; i < gSkinList.count; ++i)
            names += (i ? "," : "") + std::string(gSkinList.names[i]);
        setStateKey(out, "skins", names.empty() ? "-" : names);
    }

  private:
    struct ClickRow {
        int left, top, width, height;  // from menuX, menuY
        void (OptionsScreen::*act)();
    };
    static const ClickRow kClickRows[7];

    static constexpr const char* kAutosubmitText = N_("Kirim nilai tertinggi tiap level");
    static constexpr const char* kDynamicText = N_("Kesulitan permainan dinamis");
    // From the line's start (menuX + 12) to the window's right edge (menuX + 339), less a margin.
    static constexpr int kLineWidth = 320;

    // The preview stands right of the window; when the installed face draws the labels wider
    // than the window, it moves on past their end instead of covering them.
    static int previewX(const std::string& skinLine) {
        int end = menuX + 12 + labelFont.Width(skinLine.c_str());
        for (const char* text : {kAutosubmitText, kDynamicText}) {
            const int e = menuX + 42 + labelFont.Width(ng::tr(text));
            if (e > end) end = e;
        }
        const int x = menuX + 360;
        return end + 16 > x ? end + 16 : x;
    }

    static void label(int x, int y, const char* text) {
        render_DrawLabel(menuX + x, menuY + y, text, kMenuText.r, kMenuText.g, kMenuText.b, 0);
    }

    // Caption at textY, the bar 20 pixels below it and the slider on the bar.
    static void drawVolume(const char* caption, int volume, int textY) {
        const int percent = volumeToPercent(volume, 100);
        const std::string text = std::string(caption) + " " + std::to_string(percent) + " %";
        label(12, textY, text.c_str());
        gEngine.volumeBar.Draw(menuX + 12, menuY + textY + 20);
        const int along = percent < 97 ? percent : 97;
        gEngine.volumeSlider.Draw(menuX + (along + 4) * 3, menuY + textY + 21);
    }

    static void drawSwitch(int on, int y, const char* text) {
        (on ? gEngine.checkOn : gEngine.checkOff).Draw(menuX + 12, menuY + y);
        label(42, y, ng::tr(text));
    }

    // The row is named in both languages and each language by its own name, so a player who
    // cannot read the one on screen still finds the way back.
    static std::string languageLine() {
        return std::string("Bahasa / Language: ") + ng::languageName(ng::gameLanguage());
    }

    // Makes the skin at the index current: its colours and its preview. A skin whose colours
    // cannot be read leaves the one in use in place.
    void applySkin() {
        if (gSkinList.count == 0) return;
        if (skinIndex_ < 0 || skinIndex_ >= gSkinList.count) skinIndex_ = 0;
        const std::string previous = gOptions.skin;
        copyText(gOptions.skin, sizeof gOptions.skin, gSkinList.names[skinIndex_]);
        if (!loadSkinColors()) {
            gLog.print("\n[ERROR]options - skin [%s] cannot be loaded; keeping [%s]", gOptions.skin,
                       previous.c_str());
            copyText(gOptions.skin, sizeof gOptions.skin, previous.c_str());
            return;
        }
        preview_.LoadFromFile(skinPath("preview.png").c_str(), 240, 144, 0);
    }

    void leave() {
        writeGameOptions();
        gameMode = MODE_MAINMENU;
    }
    void clickReturn() {
        playSound(kTick);
        leave();
    }
    void nextSkin() {
        if (gSkinList.count > 0) skinIndex_ = (skinIndex_ + 1) % gSkinList.count;
        applySkin();
        playSound(kTick);
    }
    void setMusicVolume() {
        musicVolume = percentToVolume(barPercent(), 100);
        gPlaylist.SetVolume(musicVolume);
    }
    void setEffectsVolume() {
        effectsVolume = percentToVolume(barPercent(), 100);
        playSound("zem-soundfx/voice-secure.wav");  // a sample at the new level
    }
    void flipAutosubmit() {
        playSound(kTick);
        gOptions.autosubmit = gOptions.autosubmit ? 0 : 1;
    }
    void flipDynamicDifficulty() {
        playSound(kTick);
        gOptions.dynamic_difficulty = gOptions.dynamic_difficulty ? 0 : 1;
    }
    // The menus speak the new language from the next frame on; a level reads it at its next
    // start. The choice is kept with the other options, also when --lang chose for this run.
    void nextLanguage() {
        playSound(kTick);
        const ng::Language next = ng::nextLanguage(ng::gameLanguage());
        ng::setGameLanguage(next);
        copyText(gOptions.language, sizeof gOptions.language, ng::languageCode(next));
        gEngine.reloadPicturesWithWords();
    }

    int skinIndex_ = 0;
    zemImage preview_;
};

const OptionsScreen::ClickRow OptionsScreen::kClickRows[7] = {
    {10, 170, 80, 20, &OptionsScreen::clickReturn},
    {12, 24, 300, 20, &OptionsScreen::nextSkin},
    {12, 44, 300, 20, &OptionsScreen::nextLanguage},
    {12, 155, 303, 10, &OptionsScreen::setMusicVolume},
    {12, 125, 303, 10, &OptionsScreen::setEffectsVolume},
    {12, 65, 300, 20, &OptionsScreen::flipAutosubmit},
    {12, 85, 300, 20, &OptionsScreen::flipDynamicDifficulty},
};

OptionsScreen gOptionsObject;

}  // namespace

Screen& gOptionsScreen = gOptionsObject;

void enterOptions() {
    gOptionsObject.open();
}
