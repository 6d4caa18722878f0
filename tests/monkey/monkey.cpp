// nullgrid-monkey: a seeded random player on the real screens. It plays the whole game on the
// headless backend through the scripted runner (the game's own main-loop pass, one script line at
// a time): keys of every kind, words from the command list, the level's names and garbage, clicks
// anywhere and on whatever the last frame drew, lost focus, display resets and a new desktop size
// for every session; now and then it follows a shipped walkthrough so levels get won and stories
// finished, with random input mixed in.
//
//   nullgrid-monkey [--seed N] [--frames N] [--menu-share F] [--stuck-frames N] [--data DIR]
//                   [--walkthroughs DIR] [--keep]
//
// It fails (exit 1) on a screen it cannot leave within --stuck-frames frames of its way out (ESC,
// ENTER or the quit question's "ya"), on a profile the game wrote that no longer passes the load
// check, on a start-up that fails on a desktop the game takes, and on anything the sanitizers
// report (they end the process). The seed comes from --seed, else NG_MONKEY_SEED, else the clock;
// it is printed first, so every failure replays with the same command line.
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "commands/engine.h"
#include "config/story.h"
#include "config/textfile.h"
#include "platform/headless/gfx.h"
#include "platform/headless/headless.h"
#include "player/profile.h"
#include "render/renderer.h"
#include "runner/script_runner.h"
#include "shell/playing.h"
#include "state/engine_state.h"
#include "world/level.h"

#if defined(__SANITIZE_ADDRESS__)
#define NG_MONKEY_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NG_MONKEY_SANITIZED 1
#endif
#endif
#ifdef NG_MONKEY_SANITIZED
#include <sanitizer/common_interface_defs.h>
#endif

namespace fs = std::filesystem;

namespace {

struct Settings {
    uint64_t seed = 0;
    long frames = 50000;
    double menuShare = 0.5;  // the part of all frames to spend outside levels
    int stuckFrames = 600;
    std::string data = NG_SOURCE_DIR "/data";
    std::string walkthroughs = NG_SOURCE_DIR "/tests/walkthroughs";
    bool keep = false;  // keep the working directory (to look at the profiles and the log)
};

// The desktops a session starts on; those lower than 768 pixels must refuse to start.
struct Desktop {
    int w, h;
};
const Desktop kDesktops[] = {{1280, 1024}, {1024, 768}, {1280, 800}, {1920, 1080}, {1366, 768},
                             {1600, 1200}, {1280, 720}, {800, 600},  {1152, 864}};

// Frame lengths in virtual milliseconds: mostly the display's pace, sometimes a stutter.
const int kFrameMs[] = {16, 16, 16, 16, 16, 16, 33, 5, 100, 250};

// Characters the script's `type` can press, the garbage alphabet.
const char kTypeable[] = "abcdefghijklmnopqrstuvwxyz0123456789 -_.,/;=[]\\'`";

const char* const kNames[] = {"monyet", "ab", "x-1", "pemain", "a", "panjang-sekali-namanya",
                              "Kera99", "-",  "zz"};

bool isLevelMode(int mode) {
    return mode == MODE_LEVELINTRO || mode == MODE_INGAME || mode == MODE_LEVELCOMPLETED ||
           mode == MODE_LEVELCOMPLETED_WAIT || mode == MODE_GAMEOVER || mode == MODE_MODCOMPLETED;
}

// The last lines played, for the failure report (and for the sanitizers' death callback).
std::deque<std::string> gRecent;
uint64_t gSeed = 0;
long gFramesAtFailure = 0;

void printRecent() {
    std::fprintf(stderr, "monkey: the last lines it played (oldest first):\n");
    for (const std::string& l : gRecent) std::fprintf(stderr, "  %s\n", l.c_str());
    std::fprintf(stderr, "monkey: replay with --seed %llu\n", (unsigned long long)gSeed);
}

class Monkey {
  public:
    explicit Monkey(const Settings& s) : s_(s), rng_(s.seed) { loadWalkthroughs(); }

    // Plays sessions until the frames are done. 0, or 1 after a finding (already reported).
    int play() {
        while (frames_ < s_.frames) {
            if (!session()) return 1;
            if (!checkProfiles()) return 1;
        }
        return 0;
    }

    void summary(double seconds) const {
        std::printf(
            "monkey: %ld frames (%ld in menus, %ld in levels) in %.1f s, %d sessions, %d levels "
            "started, %d won, %d stories finished, %d games lost, %d profiles checked (%d on a "
            "deleted contract)\n",
            frames_, menuFrames_, frames_ - menuFrames_, seconds, sessions_, levelsStarted_,
            levelsWon_, storiesDone_, gamesLost_, profilesChecked_, profilesOnDeletedContracts_);
    }

  private:
    const Settings& s_;
    std::mt19937_64 rng_;
    std::ostream quiet_{nullptr};  // the runner's dumps and expectations go nowhere
    ScriptRunner* runner_ = nullptr;
    ng::headless::HeadlessPlatform* hp_ = nullptr;
    long frames_ = 0, menuFrames_ = 0;
    int sessions_ = 0, levelsStarted_ = 0, levelsWon_ = 0, storiesDone_ = 0, gamesLost_ = 0;
    int profilesChecked_ = 0;
    int profilesOnDeletedContracts_ = 0;
    bool failed_ = false;
    std::map<std::string, std::vector<std::string>> walkthroughs_;  // "latihan-1" -> lines
    std::vector<std::string> following_;                            // the walkthrough being played
    size_t followAt_ = 0;
    int frameMs_ = 16;  // the session's frame length

    int pick(int n) { return n > 0 ? static_cast<int>(rng_() % static_cast<uint64_t>(n)) : 0; }
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    template <class T, size_t N>
    const T& any(const T (&a)[N]) {
        return a[pick(N)];
    }

    bool fail(const std::string& why) {
        std::fprintf(stderr, "monkey: FAILED after %ld frames: %s\n", frames_, why.c_str());
        printRecent();
        failed_ = true;
        return false;
    }

    // ------------------------------------------------------------------ one script line
    bool act(const std::string& line) {
        gRecent.push_back(line);
        if (gRecent.size() > 60) gRecent.pop_front();
        const int before = hp_->gfx->frames;
        const int mode = gameMode;
        const int rc = runner_->step(line);
        if (rc == RUN_SCRIPT_ERROR)
            return fail("the monkey wrote a line the runner refuses: " + line);
        const int ran = hp_->gfx->frames - before;
        frames_ += ran;
        gFramesAtFailure = frames_;
        if (!isLevelMode(mode)) menuFrames_ += ran;
        noteMode(mode);
        return rc != RUN_EXPECT_FAILED || abandonWalkthrough();
    }

    // Counts what the game reached, and starts a walkthrough now and then when a level begins.
    void noteMode(int before) {
        if (gameMode == before) return;
        if (gameMode == MODE_LEVELINTRO) {
            ++levelsStarted_;
            maybeFollowWalkthrough();
        }
        if (gameMode == MODE_LEVELCOMPLETED) ++levelsWon_;
        if (gameMode == MODE_MODCOMPLETED) ++storiesDone_;
        if (gameMode == MODE_GAMEOVER) ++gamesLost_;
        if (!isLevelMode(gameMode)) following_.clear();
    }

    // ------------------------------------------------------------------ a session
    bool session() {
        ++sessions_;
        const Desktop d = any(kDesktops);
        ScriptRunner runner(quiet_);
        runner.desktopW = d.w;
        runner.desktopH = d.h;
        runner.frameMs = any(kFrameMs);
        frameMs_ = runner.frameMs;
        const int rc = runner.start();
        const bool tooLow = d.h < 768;
        char what[96];
        std::snprintf(what, sizeof what, "session %d on %dx%d, %d ms frames", sessions_, d.w, d.h,
                      runner.frameMs);
        gRecent.push_back(std::string("# ") + what);
        if (rc != RUN_OK) {
            runner.finish();
            if (tooLow) return true;
            return fail(std::string("the game did not start: ") + what);
        }
        if (tooLow) return fail(std::string("the game started on a desktop too low: ") + what);
        runner_ = &runner;
        hp_ = runner.headless();
        act("seed " + std::to_string(rng_() % 1000000));
        // A session lasts until the game quits or for a stretch of frames, then the next one
        // starts on the files this one left.
        const long end = frames_ + 2000 + pick(30000);
        bool ok = true;
        while (ok && !quitRequested && (frames_ < end || followAt_ < following_.size()) &&
               frames_ < s_.frames)
            ok = move();
        if (ok && !quitRequested && chance(0.5)) ok = goHome();
        runner.finish();
        runner_ = nullptr;
        hp_ = nullptr;
        following_.clear();
        return ok && !failed_;
    }

    // ------------------------------------------------------------------ choosing a move
    bool move() {
        // Keep the share of frames in menus near the goal: leave a level when the menus are
        // behind, head for a level when they are ahead.
        const double share = frames_ ? double(menuFrames_) / double(frames_) : 1.0;
        const bool menusBehind = share < s_.menuShare - 0.02;
        const bool menusAhead = share > s_.menuShare + 0.02;
        if (followAt_ < following_.size()) {
            if (chance(0.005)) return randomMove();
            return act(following_[followAt_++]);
        }
        following_.clear();
        if (isLevelMode(gameMode) && menusBehind && chance(0.5)) return goHome();
        if (!isLevelMode(gameMode) && menusAhead && chance(0.3)) return towardsLevel();
        if (chance(0.003)) return goHome();
        return randomMove();
    }

    bool randomMove() {
        const bool inLevel = gameMode == MODE_INGAME || gameMode == MODE_LEVELCOMPLETED_WAIT;
        switch (pick(inLevel ? 14 : 11)) {
            case 0:
            case 1:
                return act("key " + keyName());
            case 2:
                return rawKey();
            case 3:
                return act("type " + word());
            case 4:
                return clickAnywhere();
            case 5:
                return clickOnText();
            case 6:
                return act("move " + std::to_string(pick(screenWidth + 64)) + " " +
                           std::to_string(pick(screenHeight + 64)));
            case 7:
                return act("frames " + std::to_string(1 + pick(chance(0.1) ? 1500 : 40)));
            case 8:
                return displayEvent();
            case 9:
                return act(chance(0.5) ? "key escape" : "key enter");
            case 10:
                return chance(0.98) ? act("key " + keyName()) : act("quit");
            default:  // in a level: commands, and time for what they started
                if (chance(0.3)) return act("frames " + std::to_string(30 + pick(1000)));
                return act("cmd " + command());
        }
    }

    std::string keyName() {
        static const char* const keys[] = {
            "escape", "enter",    "tab",   "backspace", "delete",  "insert",   "home",  "end",
            "pageup", "pagedown", "up",    "down",      "left",    "right",    "pause", "capslock",
            "shift",  "control",  "space", "minus",     "period",  "slash",    "f1",    "f2",
            "f3",     "f4",       "f5",    "f6",        "f7",      "f8",       "f9",    "f10",
            "f11",    "f12",      "kp0",   "kp5",       "kpminus", "kpplus",   "a",     "y",
            "n",      "z",        "1",     "6",         "quote",   "backquote"};
        return any(keys);
    }

    // A key the game has no name for, held down across frames now and then.
    bool rawKey() {
        const std::string vk = "vk" + std::to_string(1 + pick(255));
        if (!act("keydown " + vk)) return false;
        if (chance(0.3) && !act("frames " + std::to_string(1 + pick(5)))) return false;
        return act("keyup " + vk) && act("frames 1");
    }

    std::string garbage() {
        std::string s;
        const int n = chance(0.05) ? 60 + pick(200) : 1 + pick(12);
        for (int i = 0; i < n; ++i) s += kTypeable[pick(sizeof kTypeable - 1)];
        if (s[0] == ' ') s[0] = 'x';  // a script's TEXT keeps no leading blank
        return s;
    }

    std::string fromDictionary(const CompletionDictionary& d) {
        if (d.count <= 0) return garbage();
        std::string s = d.names[pick(d.count)];
        for (char c : s)
            if (std::string(kTypeable).find(c) == std::string::npos) return garbage();
        return s.empty() ? garbage() : s;
    }

    std::string word() {
        switch (pick(4)) {
            case 0:
                return fromDictionary(gCommandEngine.commandNames);
            case 1:
                return fromDictionary(gLevelState.hostNames);
            case 2:
                return any(kNames);
            default:
                return garbage();
        }
    }

    // A command word with arguments made of the level's hosts, ports, files and passwords, numbers
    // and garbage.
    std::string command() {
        std::string line = chance(0.9) ? fromDictionary(gCommandEngine.commandNames) : garbage();
        const int args = pick(4);
        const qoHost* host =
            gLevel.mHosts.empty() ? nullptr : &gLevel.mHosts[pick(int(gLevel.mHosts.size()))];
        for (int i = 0; i < args; ++i) {
            std::string a;
            switch (pick(7)) {
                case 0:
                case 1:
                    a = host ? host->mName : garbage();
                    break;
                case 2:
                    a = host && !host->mServices.empty()
                            ? std::to_string(host->mServices[pick(host->serviceCount())].port)
                            : "21";
                    break;
                case 3:
                    a = host && !host->mServices.empty()
                            ? host->mServices[pick(host->serviceCount())].password
                            : garbage();
                    break;
                case 4:
                    a = fromDictionary(gLevelState.fileNames);
                    break;
                case 5:
                    a = std::to_string(static_cast<int>(rng_() % 4000) - 1000);
                    break;
                default:
                    a = garbage();
            }
            bool typeable = !a.empty();
            for (char c : a)
                if (std::string(kTypeable).find(c) == std::string::npos) typeable = false;
            line += " " + (typeable ? a : garbage());
        }
        return line;
    }

    bool clickAnywhere() {
        return act(std::string(chance(0.7) ? "click " : "rclick ") +
                   std::to_string(pick(screenWidth + 64)) + " " +
                   std::to_string(pick(screenHeight + 64)));
    }

    // The texts of the last frame: menu entries, list labels, buttons, the quit question's words.
    std::vector<const ng::headless::DrawItem*> texts(const char* containing = nullptr) const {
        std::vector<const ng::headless::DrawItem*> out;
        for (const ng::headless::DrawItem& d : hp_->gfx->lastFrame)
            if (d.kind == ng::headless::DrawItem::Text && d.font != 0 && !d.text.empty() &&
                (!containing || d.text.find(containing) != std::string::npos))
                out.push_back(&d);
        return out;
    }

    bool clickText(const ng::headless::DrawItem& d) {
        const int x = d.x + 2 + pick(std::max(1, std::min(int(d.text.size()) * 6, 200)));
        const int y = d.y + 2 + pick(12);
        return act("click " + std::to_string(std::max(0, x)) + " " +
                   std::to_string(std::max(0, y)));
    }

    bool clickOnText(const char* containing = nullptr) {
        auto t = texts(containing);
        if (t.empty()) return clickAnywhere();
        return clickText(*t[pick(int(t.size()))]);
    }

    // Focus lost, a display reset (what a change of the window's size costs the renderer) and a
    // close request from the window manager.
    bool displayEvent() {
        switch (pick(3)) {
            case 0:
                return act("focus-lost");
            case 1:
                hp_->gfx->deviceReset = true;
                hp_->input.push(ng::Event{ng::EventType::DeviceReset, 0, 0, 0, 0});
                return act("frames 1");
            default:
                hp_->input.push(ng::Event{ng::EventType::CloseRequest, 0, 0, 0, 0});
                return act("frames 1");
        }
    }

    // Heads for a level: a new profile or a saved one from the main menu, through the intro.
    bool towardsLevel() {
        switch (gameMode) {
            case MODE_MAINMENU:
                if (chance(0.15)) return clickOnText("Ganti Cerita");
                return clickOnText(chance(0.5) ? "Permainan Baru" : "Muat dan Simpan Profil");
            case MODE_NEWPROFILE:
                return act("type " + std::string(any(kNames))) && act("key enter");
            case MODE_LOADPROFILE:
            case MODE_SELECTMOD:
                return clickOnText();
            default:
                return chance(0.5) ? act("key escape") : randomMove();
        }
    }

    // ------------------------------------------------------------------ walkthroughs
    void loadWalkthroughs() {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(s_.walkthroughs, ec)) {
            if (e.path().extension() != ".ngs") continue;
            std::ifstream in(e.path());
            std::string line;
            bool inLevel = false;
            std::vector<std::string> lines;
            while (std::getline(in, line)) {
                if (line == "# play") inLevel = true;
                if (!inLevel || line.empty() || line[0] == '#' || line.compare(0, 4, "dump") == 0)
                    continue;
                lines.push_back(line);
            }
            if (inLevel) walkthroughs_[e.path().stem().string()] = lines;
        }
    }

    // A level of a shipped story has its walkthrough "STORY-N"; the monkey plays it now and then,
    // so levels get won and stories finished.
    void maybeFollowWalkthrough() {
        // A walkthrough holds the monkey in its level for thousands of frames: only when the
        // menus have had their share.
        const double share = frames_ ? double(menuFrames_) / double(frames_) : 1.0;
        // Its waits are game time: on very short frames they would take tens of thousands.
        if (share < s_.menuShare || frameMs_ < 16 || !chance(0.6)) return;
        std::string story = gModPath;
        if (story.size() > 4 && story.compare(story.size() - 4, 4, ".mod") == 0)
            story.resize(story.size() - 4);
        auto w = walkthroughs_.find(story + "-" + std::to_string(gModLevelCurent + 1));
        if (w == walkthroughs_.end()) return;
        following_ = w->second;
        followAt_ = 0;
    }

    // An expectation of a walkthrough failed: the random moves led it astray. Not a finding.
    bool abandonWalkthrough() {
        following_.clear();
        return true;
    }

    // ------------------------------------------------------------------ the ways out
    // Leaves screen after screen by its way out until the main menu shows. A screen that neither
    // changes its mode nor its overlay within stuckFrames frames of its way out is a finding.
    bool goHome() {
        following_.clear();
        for (int steps = 0; gameMode != MODE_MAINMENU && !quitRequested; ++steps) {
            if (steps > 40) return fail("no way back to the main menu");
            const int mode = gameMode, overlay = gPlaying.overlayState;
            int waited = 0;
            while (gameMode == mode && gPlaying.overlayState == overlay && !quitRequested) {
                if (waited >= s_.stuckFrames)
                    return fail(std::string(gameModeName(mode)) + " (overlay " +
                                std::to_string(overlay) + ") did not change within " +
                                std::to_string(s_.stuckFrames) + " frames of its way out");
                const int before = hp_->gfx->frames;
                if (!act(wayOut(mode, overlay))) return false;
                // Give the screen's animation time to end before the way out is taken again.
                for (int i = 0; i < 20 && gameMode == mode && gPlaying.overlayState == overlay &&
                                !quitRequested;
                     ++i)
                    if (!act("frames 1")) return false;
                waited += hp_->gfx->frames - before;
            }
        }
        return true;
    }

    std::string wayOut(int mode, int overlay) {
        switch (mode) {
            case MODE_INGAME:
            case MODE_LEVELCOMPLETED_WAIT:
                if (overlay == OVERLAY_QUITCONFIRM) {
                    // "ya", the first of the two answers in the middle of the screen
                    const int qx = (screenWidth - 310) / 2, qy = (screenHeight - 160) / 2;
                    return "click " + std::to_string(qx + 60) + " " + std::to_string(qy + 90);
                }
                return "key escape";
            case MODE_LEVELINTRO:
            case MODE_LEVELCOMPLETED:
            case MODE_MODCOMPLETED:
            case MODE_GAMEOVER:
                return "key enter";
            case MODE_INTRO:
            case MODE_MENU_START:
                return "frames 1";
            default:
                return "key escape";
        }
    }

    // ------------------------------------------------------------------ the profiles
    // True when the profile's story (its second line) is a contract that is no longer there.
    static bool onDeletedContract(const fs::path& profile) {
        std::ifstream in(profile);
        std::string nickname, story;
        if (!std::getline(in, nickname) || !std::getline(in, story)) return false;
        if (!story.empty() && story.back() == '\r') story.pop_back();
        return story.rfind(GENERATED_STORY_PREFIX, 0) == 0 &&
               story.find('/') == std::string::npos &&
               !fileReadable((playerStoriesFolder() + story).c_str());
    }

    // Every profile the game wrote must pass the check the profile list applies.
    bool checkProfiles() {
        std::error_code ec;
        for (const fs::directory_entry& e : fs::directory_iterator(PROFILE_DIR, ec)) {
            if (e.path().extension() != ".profile") continue;
            ++profilesChecked_;
            if (profileIsValid(e.path().string().c_str())) continue;
            // DEL in the story list deletes a contract with the careers on it, by the player's
            // choice: such a profile is counted apart, not as one the game broke.
            if (onDeletedContract(e.path())) {
                ++profilesOnDeletedContracts_;
                continue;
            }
            return fail("the profile " + e.path().string() + " no longer loads");
        }
        return true;
    }
};

#ifdef NG_MONKEY_SANITIZED
void onSanitizerReport() {
    std::fprintf(stderr, "monkey: a sanitizer reported after %ld frames\n", gFramesAtFailure);
    printRecent();
}
#endif

int usage(const char* why) {
    std::fprintf(stderr,
                 "nullgrid-monkey: %s\nusage: nullgrid-monkey [--seed N] [--frames N] "
                 "[--menu-share F] [--stuck-frames N] [--data DIR] [--walkthroughs DIR] [--keep]\n",
                 why);
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    Settings s;
    bool seeded = false;
    if (const char* env = std::getenv("NG_MONKEY_SEED"); env && *env) {
        s.seed = std::strtoull(env, nullptr, 10);
        seeded = true;
    }
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--keep") {
            s.keep = true;
            continue;
        }
        if (i + 1 >= argc) return usage(("missing value after " + a).c_str());
        const char* v = argv[++i];
        if (a == "--seed") {
            s.seed = std::strtoull(v, nullptr, 10);
            seeded = true;
        } else if (a == "--frames") {
            s.frames = std::atol(v);
        } else if (a == "--menu-share") {
            s.menuShare = std::atof(v);
        } else if (a == "--stuck-frames") {
            s.stuckFrames = std::atoi(v);
        } else if (a == "--data") {
            s.data = v;
        } else if (a == "--walkthroughs") {
            s.walkthroughs = v;
        } else {
            return usage(("unknown option " + a).c_str());
        }
    }
    if (!seeded)
        s.seed = uint64_t(std::chrono::steady_clock::now().time_since_epoch().count()) % 1000000000;
    gSeed = s.seed;
    std::printf(
        "monkey: seed %llu, %ld frames (replay: nullgrid-monkey --seed %llu --frames %ld)\n",
        (unsigned long long)s.seed, s.frames, (unsigned long long)s.seed, s.frames);
    std::fflush(stdout);
#ifdef NG_MONKEY_SANITIZED
    __sanitizer_set_death_callback(onSanitizerReport);
#endif

    // A fresh copy of the game's folder: the monkey writes options and profiles there.
    std::string tmpl = (fs::temp_directory_path() / "ng-monkey-XXXXXX").string();
    if (!mkdtemp(tmpl.data())) return usage("cannot make a working directory");
    const fs::path dir = tmpl;
    std::error_code ec;
    fs::copy(s.data, dir, fs::copy_options::recursive, ec);
    if (ec) return usage(("cannot copy " + s.data + ": " + ec.message()).c_str());
    const fs::path old = fs::current_path();
    fs::current_path(dir);

    const auto t0 = std::chrono::steady_clock::now();
    Monkey monkey(s);
    const int rc = monkey.play();
    monkey.summary(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());

    fs::current_path(old);
    if (s.keep || rc)
        std::printf("monkey: the working directory stays at %s\n", dir.c_str());
    else
        fs::remove_all(dir, ec);
    return rc;
}
