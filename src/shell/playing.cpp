#include "shell/playing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "audio/playlist.h"
#include "audio/sound.h"
#include "commands/engine.h"
#include "commands/info.h"
#include "commands/level_tick.h"
#include "commands/operations.h"
#include "commands/trace.h"
#include "commands/world_access.h"
#include "config/colorcode.h"
#include "config/language.h"
#include "config/log.h"
#include "config/options.h"
#include "config/saturate.h"
#include "player/player.h"
#include "render/font.h"
#include "render/lines.h"
#include "render/renderer.h"
#include "shell/input.h"
#include "shell/screens.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/gameclock.h"
#include "world/level.h"
#include "world/worldmap.h"

PlayingScreen gPlaying;
Screen& gPlayingScreen = gPlaying;

const char* overlayName(int overlay) {
    static const char* const kNames[] = {"OVERLAY_NONE",        "OVERLAY_QUICKHELP",
                                         "OVERLAY_OBJECTIVES",  "OVERLAY_OVERVIEW",
                                         "OVERLAY_QUITCONFIRM", "OVERLAY_PAUSED"};
    return overlay >= 0 && overlay <= OVERLAY_PAUSED ? kNames[overlay] : "OVERLAY_UNKNOWN";
}

// ------------------------------------------------------------------ overlays and icons

void toggleOverlay(zemGameWindow& overlay) {
    if (!overlay.modifier) return;
    overlay.modifier->reverse();
    overlay.modifier->start();
}

bool overlayAnimating(const zemGameWindow& overlay) {
    return overlay.modifier && overlay.modifier->active;
}

// The gap between the tip box and the map's scale on its right.
constexpr int kTipMarginToScale = 20;

PlayingLayout playingLayout() {
    const int W = screenWidth, H = screenHeight, D = W - layoutX;
    PlayingLayout l;
    l.console = {layoutX, H - 370, 710, 370};
    l.worldMap = {layoutX, 25, 710, 370};
    l.systemPanel = {D - 310, 25, 310, 370};
    l.messages = {D - 310, H - 370, 310, 370};
    // The tip rests low on the map's right, clear of the scale the map writes along its edges.
    const MapOrigin map = worldMapOrigin();
    const int tipRight =
        map.x + kTargetMapDx + TARGETMAP_WIDTH - kMapScaleRight - kTipMarginToScale;
    const int tipBottom = map.y + kTargetMapDy + TARGETMAP_HEIGHT - kMapScaleBottom - 4;
    l.tip = {tipRight - 260, tipBottom - 85, 260, 85};
    l.messagesBack = {D - 290, H - 28, 75, 15};
    l.highlightBar = {D - 300, H - 340, 290, 15};
    l.hardware = {D - 305, 205, 300, 120};
    l.cpu[0] = {D - 220, 210, 50, 50};
    l.cpu[1] = {D - 220, 270, 50, 50};
    l.memory[0] = {D - 285, 210, 30, 50};
    l.memory[1] = {D - 285, 270, 30, 50};
    l.modem = {D - 135, 250, 110, 30};
    l.firewall = {D - 135, 210, 110, 30};
    l.nnAdapter = {D - 105, 290, 80, 30};
    // The words stand one above the other in the middle of the drawing, each on its bar.
    const int qx = (W - 310) / 2, qy = (H - 160) / 2;
    for (int i = 0; i < 2; ++i) {
        l.quitBars[i] = {qx + 20, qy + 85 + 30 * i, 270, 20};
        l.quitWords[i] = {qx + 25, qy + 80 + 30 * i, 270, 20};
    }
    return l;
}

void HardwareIcons::load() {
    auto load = [](zemImage& image, const char* file, const ScreenRect& place) {
        image.LoadFromFile(skinPath(file).c_str(), place.w, place.h, 0);
    };
    const PlayingLayout l = playingLayout();
    for (int i = 0; i < HW_MODELS_PER_KIND; ++i) {
        for (int slot = 0; slot < 2; ++slot) {
            load(cpu[slot][i], HardwareCatalogue[HW_CPU][i].icon, l.cpu[slot]);
            load(memory[slot][i], HardwareCatalogue[HW_MEMORY][i].icon, l.memory[slot]);
        }
        load(modem[i], HardwareCatalogue[HW_MODEM][i].icon, l.modem);
        load(firewall[i], HardwareCatalogue[HW_FIREWALL][i].icon, l.firewall);
    }
    load(nnAdapter, NNADAPTER_ICON, l.nnAdapter);
}

// ------------------------------------------------------------------ the screen

namespace {

int frameMs() {
    return static_cast<int>(std::lround(frameSeconds * 1000.0));
}

// The console's title bar: the bitmap font's advance, and where the machine's name
// ends and stands in it.
constexpr int kConsoleFontW = 7, kConsoleTitleRight = 14, kConsoleTitleY = 9;

// Text at a window offset in one of the skin's colours.
void textAt(zemGameWindow& w, int dx, int dy, const SkinColor& c, const char* text) {
    w.drawTextAt(dx, dy, c.r, c.g, c.b, "%s", text);
}

// The highlight bar of the messages window sweeps its 310 pixels again for every new message.
constexpr int kHighlightSweep = 310;

void dimScreen() {
    render_FillRect(0, 0, screenWidth, screenHeight, 64, 64, 64, 1);
}

}  // namespace

void PlayingScreen::reset() {
    beginLevel();
}

void PlayingScreen::beginLevel() {
    overlayState = OVERLAY_NONE;
    quitChoice = -1;
    quitKeyChoice = -1;
}

zemGameWindow* PlayingScreen::helpOverlay(int state) {
    switch (state) {
        case OVERLAY_QUICKHELP:
            return &quickHelp;
        case OVERLAY_OBJECTIVES:
            return &objectives;
        case OVERLAY_OVERVIEW:
            return &overview;
        default:
            return nullptr;
    }
}

// Every key applies at most one row, tested against the overlay state of the moment: an F-key
// over another help overlay switches to its own in one press, and the pause key never pauses and
// resumes in the same frame.
int PlayingScreen::specialKeys(int k, int& left, int& right) {
    if (overlayState == OVERLAY_PAUSED) {
        left = right = 0;
        if (k == KEY_ESCAPE) {
            overlayState = OVERLAY_NONE;
            toggleOverlay(paused);
            gPlaylist.Play();
            return 0;
        }
        if (k == KEY_PAUSE) {
            overlayState = OVERLAY_NONE;
            toggleOverlay(paused);
            gPlaylist.Play();
            playSound("zem-soundfx\\voice-system-activated.wav");
            return k;
        }
        return 0;
    }

    if (k == KEY_F11 || k == KEY_F12) {
        gPlaylist.ChangeVolume(k == KEY_F11 ? -1 : +1);
        return k;
    }
    if (k == KEY_F4) {
        gPlaylist.nextTrack();
        return k;
    }
    // The quit question is modal: no key gets past it to the command line.
    if (overlayState == OVERLAY_QUITCONFIRM) return quitKeys(k);

    // A help overlay closes first; its own key (and ESC) ends there, another F-key goes on to
    // open its overlay.
    struct HelpKey {
        int state, key;
    };
    static const HelpKey kHelp[] = {
        {OVERLAY_QUICKHELP, KEY_F1}, {OVERLAY_OBJECTIVES, KEY_F2}, {OVERLAY_OVERVIEW, KEY_F3}};
    if (k == KEY_ESCAPE || k == KEY_F1 || k == KEY_F2 || k == KEY_F3) {
        for (const HelpKey& h : kHelp) {
            if (overlayState != h.state) continue;
            overlayState = OVERLAY_NONE;
            toggleOverlay(*helpOverlay(h.state));
            if (k == KEY_ESCAPE || k == h.key) return 0;
        }
    }

    if (overlayState != OVERLAY_NONE) return k;
    for (const HelpKey& h : kHelp) {
        if (k != h.key) continue;
        overlayState = h.state;
        toggleOverlay(*helpOverlay(h.state));
        return 0;
    }
    if (k == KEY_ESCAPE) {
        overlayState = OVERLAY_QUITCONFIRM;
        toggleOverlay(quitQuestion);
        quitChoice = -1;
        quitKeyChoice = -1;
        playSound("zem-soundfx\\voice-please-confirm.wav");
        return 0;
    }
    if (k == KEY_PAUSE) {
        overlayState = OVERLAY_PAUSED;
        toggleOverlay(paused);
        gPlaylist.Pause();
        playSound("zem-soundfx\\voice-pleasehold.wav");
    }
    return k;
}

void PlayingScreen::applyDeactivation(int elapsedMs) {
    if (appDeactivated && overlayState == OVERLAY_PAUSED) {
        appDeactivated = 0;
    } else if (appDeactivated) {
        // Switching away closes whatever is open at once, without its animation.
        if (overlayState == OVERLAY_QUITCONFIRM)
            quitQuestion.modifier->reset(310, 160);
        else if (zemGameWindow* help = helpOverlay(overlayState))
            help->modifier->reset(710, 370);
        appDeactivated = 0;
        overlayState = OVERLAY_PAUSED;
        toggleOverlay(paused);
        gPlaylist.Pause();
    }
    if (overlayState == OVERLAY_PAUSED) addPausedTime(elapsedMs);
}

void PlayingScreen::consoleLine(int k) {
    if (k == 0) {
        // The live row must fit its row; only what is drawn of the prompt takes room.
        const char* prompt = gPlayer.promptText();
        ColorCode code;
        const char* shown = parseColorCode(prompt, code) ? code.visible : prompt;
        const int room = gConsoleWindow.columns - 1 - int(std::strlen(shown));
        const std::string live = prompt + commandLine.displayLine(room);
        gConsoleWindow.showLiveRow(live.c_str());
        return;
    }
    CompletionSources names;
    names.commands = &gCommandEngine.commandNames;
    names.hosts = &gLevelState.hostNames;
    names.files = &gLevelState.fileNames;
    commandLine.key(k, gConsoleWindow, names);
    if (const char* taken = commandLine.takenLine()) {
        const std::string line = taken;
        commandLine.pushHistory();
        // The echo starts on the live row's own row and stays in the history, however long.
        gConsoleWindow.showLiveRow("");
        gConsoleWindow.print("%s%s", gPlayer.promptText(), line.c_str());
        gCommandEngine.execCommand(line.c_str());
    }
}

void PlayingScreen::worldMapFrame(int left, int right) {
    const MapOrigin o = worldMapOrigin();
    drawTargetMap(o);
    drawHosts(o);
    const int mx = mouseX() - layoutX, my = mouseY();
    const int h = hostAt(mx, my);
    if (right && h != -1) mapScan(gLevel.mHosts[static_cast<size_t>(h)].mName.c_str());
    if (left && h != -1 && gLevel.mConnected != 1) bounce_MapToggle(h);
    const std::vector<int>& chain = bouncedLink().hosts();
    drawLinks(o, static_cast<int>(chain.size()), chain.data());
    drawHostTooltip(mx, my);
}

void PlayingScreen::traceLine() {
    const TraceTimer& t = traceTimer();
    if (!t.running()) return;
    // The frame that runs the timer out still shows the whole line, never one beyond it.
    const int percent = std::max(0, std::min(100, t.percent(gameClockMs())));
    drawTraceLine(percent, t.target, worldMapOrigin(), bouncedLink().last());
}

void PlayingScreen::messagesFrame() {
    char counter[64];
    if (gLevel.inboxCount() > 0) {
        gLevel.DisplayMessage(messages, gLevel.mInboxSelected);
        std::snprintf(counter, sizeof counter, ng::tr("  [%d dari %d]"), gLevel.mInboxSelected + 1,
                      gLevel.inboxCount());
    } else {
        std::snprintf(counter, sizeof counter, "%s", ng::tr("Email kosong"));
    }
    textAt(messages, 200, 342, colorMain, counter);
}

// Any click in the window ticks; the arrow at the bottom left goes back, anywhere else forward.
void PlayingScreen::messageClicks(int left) {
    const PlayingLayout l = playingLayout();
    if (!left || !l.messages.underMouse()) return;
    playSound("zem-soundfx/qosfx-tick.wav");
    if (l.messagesBack.underMouse())
        gLevel.selectPreviousMessage();
    else
        gLevel.selectNextMessage();
}

void PlayingScreen::operationPanel() {
    const OperationPanel& p = gLevelState.op.panel;
    if (!p.shown) return;
    // The bar is one vertical line per column from kOpBarX on; every tenth is a pixel shorter at
    // both ends, which gives the bar its tick marks. The text sits over the bar.
    constexpr int kOpBarX = 91, kOpBarTop = 330, kOpBarBottom = 349;
    constexpr int kOpTextX = 95, kOpTextY = 332;
    zemGameWindow& w = systemPanel;
    const SkinColor fill = progressBarFill(colorMain);
    for (int k = 0; k < p.barColumns; ++k) {
        const int inset = k % 10 == 0 ? 1 : 0;
        w.drawLineAt(kOpBarX + k, kOpBarTop + inset, kOpBarX + k, kOpBarBottom - inset, fill.r,
                     fill.g, fill.b);
    }
    textAt(w, kOpTextX, kOpTextY, colorProgress, p.text);
}

void PlayingScreen::tipWindow() {
    const int age = gameClockSeconds() - tipTime;
    CAnimationModifier* fade = gTipWindow.background.modifier;
    // The tip stands on the world map: it makes way while the mouse is over the map.
    if (playingLayout().worldMap.underMouse() || age > 30) {
        if (fade) fade->direction = -1, fade->active = 1;
        gTipWindow.drawBackground();
    } else if (age > 29) {
        gTipWindow.drawBackground();
    } else {
        if (fade) fade->direction = 1, fade->active = 1;
        gTipWindow.drawBackground();
        gTipWindow.drawText();
    }
}

void PlayingScreen::hardwareIcons() {
    const PlayingLayout l = playingLayout();
    const qoPlayerInfo& p = gPlayer;
    auto name = [](HardwareKind kind, int index) {
        const HardwareModel* m = hardwareModel(kind, index);
        return m ? m->name : "";
    };
    auto icon = [](zemImage* set, int index) -> zemImage* {
        return index >= 0 && index < HW_MODELS_PER_KIND ? &set[index] : nullptr;
    };

    auto draw = [](zemImage* image, const ScreenRect& place) {
        if (image) image->Draw(place.x, place.y);
    };

    char hover[256] = "";
    if (l.hardware.underMouse())
        std::snprintf(hover, sizeof hover, "%s", ng::tr("Ketik UPGRADE, untuk upgrade hardware"));

    draw(icon(icons.cpu[0], p.cpu1), l.cpu[0]);
    if (l.cpu[0].underMouse())
        std::snprintf(hover, sizeof hover, ng::tr("CPU1: %s [%dx lebih cepat]"),
                      name(HW_CPU, p.cpu1), p.cpuFactor());
    if (p.cpu2 >= 0) draw(icon(icons.cpu[1], p.cpu2), l.cpu[1]);
    if (l.cpu[1].underMouse()) {
        if (p.cpu2 == -1)
            std::snprintf(hover, sizeof hover, "%s", ng::tr("CPU2: Tidak ada"));
        else
            std::snprintf(hover, sizeof hover, ng::tr("CPU2: %s [%dx lebih cepat]"),
                          name(HW_CPU, p.cpu2), p.cpuFactor());
    }
    draw(icon(icons.memory[0], p.mem1), l.memory[0]);
    if (l.memory[0].underMouse())
        std::snprintf(hover, sizeof hover, "MEM1: %s", name(HW_MEMORY, p.mem1));
    if (p.mem2 >= 0) draw(icon(icons.memory[1], p.mem2), l.memory[1]);
    if (l.memory[1].underMouse()) {
        if (p.mem2 == -1)
            std::snprintf(hover, sizeof hover, "%s", ng::tr("MEM2: Tidak ada"));
        else
            std::snprintf(hover, sizeof hover, "MEM2: %s", name(HW_MEMORY, p.mem2));
    }
    draw(icon(icons.modem, p.modem), l.modem);
    if (l.modem.underMouse())
        std::snprintf(hover, sizeof hover, ng::tr("%s [%dx cepat mengirim]"),
                      name(HW_MODEM, p.modem), p.modemFactor());
    draw(icon(icons.firewall, p.firewall), l.firewall);
    if (l.firewall.underMouse()) {
        if (p.firewall == 0)
            std::snprintf(hover, sizeof hover, "%s", ng::tr("Tidak ada firewall terinstall."));
        else
            std::snprintf(hover, sizeof hover, ng::tr("%s [%dx lambat terlacak]"),
                          name(HW_FIREWALL, p.firewall), p.firewallFactor());
    }
    if (p.nnadapter == 0) draw(&icons.nnAdapter, l.nnAdapter);
    if (l.nnAdapter.underMouse())
        std::snprintf(hover, sizeof hover, "%s",
                      p.nnadapter == 0 ? ng::tr("Neural Network Adapter: 2x lebih cepat.")
                                       : ng::tr("Neural Network Adapter: Tidak terpasang."));

    if (overlayState == OVERLAY_NONE && hover[0]) textAt(systemPanel, 15, 302, colorMain, hover);
}

// The machine the console's commands go to, at the right of its title bar.
void PlayingScreen::consoleTitle() {
    const char* host = gPlayer.mHostName;
    const int x =
        playingLayout().console.w - kConsoleTitleRight - kConsoleFontW * int(std::strlen(host));
    textAt(gConsoleWindow, x, kConsoleTitleY, colorMain, host);
}

void PlayingScreen::panelText() {
    zemGameWindow& w = systemPanel;
    const qoPlayerInfo& p = gPlayer;
    w.clear();
    w.print("Nilai: %d", p.mScore);
    if (p.mGlobalTrace < 70 || gameClockMs() % 1000 > 500)
        w.print("\nPelacakan: %d %%", p.mGlobalTrace);
    else
        w.print("\nPelacakan: ");
    w.print("\nTingkat kesulitan dinamis: %d", p.difficultyLevel());
    w.print("\n");
    w.print("\nUang        : $%d", p.mMoney);
    w.print("\nTotal hack  :  %d", p.mHackCount);
    w.print("\nTotal jejak :  %d", p.mTraceCount);
    const int n = bouncedLink().length();
    if (n == 0)
        w.print("\n\nBounced link : (tidak digunakan)");
    else if (n == 1)
        w.print("\n\nBounced link : melewati %d host", n);
    else
        w.print("\n\nBounced link : melewati %d hosts", n);
    if (traceTimer().running()) w.print("\n   %s", traceText());
}

void PlayingScreen::levelEnd() {
    const LevelTickEnd end = levelTickEnd(objectives);
    // The countdown blinks on the system panel, half a second on, half off.
    if (end.countdownLeft >= 0 && gameClockMs() % 1000 < 500)
        render_DrawTextF(systemPanel.x + 95, systemPanel.y + 332, colorMain.r, colorMain.g,
                         colorMain.b, ng::tr("Pindah level dalam: %2ds."), end.countdownLeft);
    if (end.levelEnded)
        overlayState = OVERLAY_NONE;
    else if (overlayState != OVERLAY_NONE)
        dimScreen();
}

int PlayingScreen::hoveredQuitChoice() const {
    const PlayingLayout l = playingLayout();
    int hovered = -1;
    for (int i = 0; i < 2; ++i)
        if (l.quitWords[i].underMouse()) hovered = i;
    return hovered;
}

// The words stand one above the other: left, up and Y light "ya", right, down and N "tidak".
int PlayingScreen::quitKeys(int k) {
    struct ChoiceKey {
        int key, choice;
    };
    static const ChoiceKey kChoiceKeys[] = {{KEY_LEFT, 0},  {KEY_UP, 0},   {'y', 0}, {'Y', 0},
                                            {KEY_RIGHT, 1}, {KEY_DOWN, 1}, {'n', 1}, {'N', 1}};
    for (const ChoiceKey& c : kChoiceKeys)
        if (k == c.key) quitKeyChoice = c.choice;
    if (k == KEY_ESCAPE) answerQuitQuestion(1);
    if (k == KEY_ENTER) {
        // ENTER answers what is lit, and with nothing lit it stays in the level.
        const int hovered = hoveredQuitChoice();
        answerQuitQuestion(hovered >= 0 ? hovered : quitKeyChoice == 0 ? 0 : 1);
    }
    return 0;
}

void PlayingScreen::answerQuitQuestion(int choice) {
    overlayState = OVERLAY_NONE;
    toggleOverlay(quitQuestion);
    if (choice != 0) return;
    playSound("zem-soundfx\\voice-closing.wav");
    gameMode = MODE_MAINMENU;
    // The level is given up: nothing it started may run on into the next one.
    operations_StopAll();
    gPlaylist.loadPlayList(PLAYLIST_MENU);
    gPlaylist.Play();
}

void PlayingScreen::quitQuestionFrame(int left) {
    const PlayingLayout l = playingLayout();
    for (int i = 0; i < 2; ++i) choiceBars[i].Draw(l.quitBars[i].x, l.quitBars[i].y);
    // The word under the mouse is lit, else the one the keys chose.
    const int hovered = hoveredQuitChoice();
    quitChoice = hovered >= 0 ? hovered : quitKeyChoice;
    if (quitChoice >= 0) {
        CAnimationModifier* lit = choiceBars[quitChoice].modifier;
        CAnimationModifier* other = choiceBars[1 - quitChoice].modifier;
        if (lit) lit->start();
        if (other) {
            other->start();
            other->reverse();
        }
    }
    static const char* const kWords[2] = {N_("ya"), N_("tidak")};
    for (int i = 0; i < 2; ++i) {
        const int shade = quitChoice == i ? 32 : 255;
        render_DrawTitle(l.quitWords[i].x, l.quitWords[i].y, ng::tr(kWords[i]), shade, shade, shade,
                         0, 0);
    }
    // A click answers the word under the mouse; a click beside both does nothing.
    if (left && hovered >= 0) answerQuitQuestion(hovered);
}

void PlayingScreen::overlays(int left) {
    zemGameWindow* const help[] = {&quickHelp, &objectives, &overview};
    for (int i = 0; i < 3; ++i) {
        help[i]->drawBackground();
        if (overlayState == OVERLAY_QUICKHELP + i) help[i]->drawText();
    }
    quitQuestion.drawBackground();
    if (overlayState == OVERLAY_PAUSED) {
        dimScreen();
        paused.drawBackground();
    }
    if (overlayState == OVERLAY_QUITCONFIRM && !overlayAnimating(quitQuestion))
        quitQuestionFrame(left);
}

void PlayingScreen::frame() {
    const int elapsedMs = frameMs();
    const PlayingLayout l = playingLayout();

    // 1-2: the level clock and the messages due; the highlight bar sweeps over a new one.
    if (levelTickBegin(elapsedMs, overlayState == OVERLAY_PAUSED) > 0 && highlightBar.modifier) {
        highlightBar.modifier->reset(0, kHighlightSweep);
        highlightBar.modifier->start();
    }

    // 3: background and caption. The caption is taken now but drawn once the window frames are
    // down: it overlaps none of them, and the background and the frames then come first in the
    // frame, where the SDL backend can draw them as one picture.
    gEngine.gameBackground.Draw(0, 0);
    const std::string caption = frameCaption();

    // 4-6: input, special keys, the pause.
    int k = popKey();
    int left = takeLeftClick();
    int right = takeRightClick();
    k = specialKeys(k, left, right);
    applyDeactivation(elapsedMs);

    // 7: the console line; a key (not a frame without one) brings the prompt up to date.
    consoleLine(k);
    if (k != 0) levelTickPrompt();

    // 8: the four windows.
    gConsoleWindow.drawBackground();
    worldMap.drawBackground();
    systemPanel.drawBackground();
    messages.drawBackground();
    if (highlightBar.modifier && highlightBar.modifier->active)
        highlightBar.Draw(l.highlightBar.x, l.highlightBar.y);
    drawCaptionText(caption);

    // 9: the world map and its clicks.
    worldMapFrame(left, right);

    // 10: the level clock.
    textAt(systemPanel, 232, 34, colorMain, gLevel.formatLevelTime().c_str());

    // 11: the selected message and the counter.
    messagesFrame();

    // 12: window texts and the status word.
    gConsoleWindow.drawText();
    consoleTitle();
    messages.drawText();
    systemPanel.drawText();
    textAt(systemPanel, 18, 332, colorMain, gLevel.mStatusText);

    // 13: the running operation and the trace it started.
    levelTickOperations();
    operationPanel();
    traceLine();

    // 14: the trace line of text and the map's scan line.
    render_DrawText(layoutX + 15, 357, traceText(), colorLink.r, colorLink.g, colorLink.b);
    scanLine.Draw(layoutX + 5, 375);

    // 15-16: the tip, clicks in the messages window.
    tipWindow();
    messageClicks(left);

    // 17-18: hardware, the panel's text.
    hardwareIcons();
    panelText();

    // 19-21: a newly reached objective, won or lost, then the overlays.
    levelEnd();
    overlays(left);
}

void PlayingScreen::reportState(StateList& out) const {
    setStateKey(out, "overlay", overlayName(overlayState));
    setStateKey(out, "quitchoice", std::to_string(quitChoice));
}

const zemGameWindow* PlayingScreen::window(const std::string& name) const {
    if (name == "messages") return &messages;
    if (name == "panel") return &systemPanel;
    if (name == "quickhelp") return &quickHelp;
    if (name == "objectives") return &objectives;
    if (name == "overview") return &overview;
    return nullptr;
}
