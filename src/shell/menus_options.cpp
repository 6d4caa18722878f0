// The options screen: the skin (cycled by a click, shown at once with its preview), the music and
// effect volumes as bars, the two switches and the language. Leaving the screen writes the options
// file. Leaving the screen writes the options file.
#include <string>
#include <utility>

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

// Where the options screen's button, rows and volume bars sit, from the menu's corner. The screen
// draws them there and a click is tested against the same rectangles. A row's label starts at its
// left edge; a switch's label comes after the box; a volume's caption stands above its bar.
struct OptionsLayout {
    ScreenRect back, skin, language, musicBar, effectsBar, autosubmit, dynamic;
    ScreenRect preview;  // where the skin's preview stands unless the labels reach past it
};
OptionsLayout optionsLayout() {
    auto at = [](int x, int y, int w, int h) { return ScreenRect{menuX + x, menuY + y, w, h}; };
    OptionsLayout l;
    l.back = at(10, 170, 80, 20);
    l.skin = at(12, 24, 300, 20);
    l.language = at(12, 44, 300, 20);
    l.musicBar = at(12, 155, 303, 10);
    l.effectsBar = at(12, 125, 303, 10);
    l.autosubmit = at(12, 65, 300, 20);
    l.dynamic = at(12, 85, 300, 20);
    l.preview = at(360, 34, 240, 144);
    return l;
}
constexpr int kCaptionAboveBar = 20;
constexpr int kSwitchLabelDx = 30;  // from the box to its label

// The percentage a click on a volume bar stands for: three pixels per percent from the bar's left
// end (0 %) to its right end (100 %).
int barPercent(const ScreenRect& bar) {
    return (mouseX() - bar.x) / 3;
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
        const OptionsLayout l = optionsLayout();
        drawMenuFrame();
        gEngine.returnButton.Draw(l.back.x, l.back.y);
        drawVolume(ng::tr("Volume musik:"), musicVolume, l.musicBar);
        drawVolume(ng::tr("Volume efek suara:"), effectsVolume, l.effectsBar);
        // Every line ends inside the menu's window; a long skin name is cut.
        const std::string skinLine = fitMenuLabel(
            (std::string(ng::tr("Tampilan (klik ganti):")) + " " + gOptions.skin).c_str(),
            kLineWidth);
        label(l.skin.x, l.skin.y, skinLine.c_str());
        label(l.language.x, l.language.y, languageLine().c_str());
        drawSwitch(gOptions.autosubmit, l.autosubmit, kAutosubmitText);
        drawSwitch(gOptions.dynamic_difficulty, l.dynamic, kDynamicText);
        preview_.Draw(previewX(l, skinLine), l.preview.y);

        if (takeLeftClick()) {
            const ClickRow rows[] = {
                {l.back, &OptionsScreen::clickReturn},
                {l.skin, &OptionsScreen::nextSkin},
                {l.language, &OptionsScreen::nextLanguage},
                {l.musicBar, &OptionsScreen::setMusicVolume},
                {l.effectsBar, &OptionsScreen::setEffectsVolume},
                {l.autosubmit, &OptionsScreen::flipAutosubmit},
                {l.dynamic, &OptionsScreen::flipDynamicDifficulty},
            };
            // Every row the click lies in acts, in this order.
            for (const ClickRow& row : rows)
                if (row.place.underMouse()) (this->*row.act)();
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
        ScreenRect place;
        void (OptionsScreen::*act)();
    };

    static constexpr const char* kAutosubmitText = N_("Kirim nilai tertinggi tiap level");
    static constexpr const char* kDynamicText = N_("Kesulitan permainan dinamis");
    // From the line's start (menuX + 12) to the window's right edge (menuX + 339), less a margin.
    static constexpr int kLineWidth = 320;

    // The preview stands right of the window; when the installed face draws the labels wider
    // than the window, it moves on past their end instead of covering them.
    static int previewX(const OptionsLayout& l, const std::string& skinLine) {
        int end = l.skin.x + labelFont.Width(skinLine.c_str());
        for (const auto& [row, text] :
             {std::pair{l.autosubmit, kAutosubmitText}, std::pair{l.dynamic, kDynamicText}}) {
            const int e = row.x + kSwitchLabelDx + labelFont.Width(ng::tr(text));
            if (e > end) end = e;
        }
        return end + 16 > l.preview.x ? end + 16 : l.preview.x;
    }

    static void label(int x, int y, const char* text) {
        render_DrawLabel(x, y, text, kMenuText.r, kMenuText.g, kMenuText.b, 0);
    }

    // The caption above the bar and the slider on it.
    static void drawVolume(const char* caption, int volume, const ScreenRect& bar) {
        const int percent = volumeToPercent(volume, 100);
        const std::string text = std::string(caption) + " " + std::to_string(percent) + " %";
        label(bar.x, bar.y - kCaptionAboveBar, text.c_str());
        gEngine.volumeBar.Draw(bar.x, bar.y);
        const int along = percent < 97 ? percent : 97;
        gEngine.volumeSlider.Draw(bar.x - 12 + (along + 4) * 3, bar.y + 1);
    }

    static void drawSwitch(int on, const ScreenRect& row, const char* text) {
        (on ? gEngine.checkOn : gEngine.checkOff).Draw(row.x, row.y);
        label(row.x + kSwitchLabelDx, row.y, ng::tr(text));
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
        const ScreenRect at = optionsLayout().preview;
        preview_.LoadFromFile(skinPath("preview.png").c_str(), at.w, at.h, 0);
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
        musicVolume = percentToVolume(barPercent(optionsLayout().musicBar), 100);
        gPlaylist.SetVolume(musicVolume);
    }
    void setEffectsVolume() {
        effectsVolume = percentToVolume(barPercent(optionsLayout().effectsBar), 100);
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

OptionsScreen gOptionsObject;

}  // namespace

Screen& gOptionsScreen = gOptionsObject;

void enterOptions() {
    gOptionsObject.open();
}
