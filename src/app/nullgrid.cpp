// nullgrid: the game in a real full-screen window with sound. It reads its content from the data
// folder and writes into the player's folders (config/paths.h); the player's data folder is its
// working directory.
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <random>
#include <string>

#include "app/cli.h"
#include "audio/playlist.h"
#include "config/about.h"
#include "config/language.h"
#include "config/log.h"
#include "config/paths.h"
#include "platform/sdl/sdl_audio.h"
#include "platform/sdl/sdl_platform.h"
#include "player/profile.h"
#include "runner/session_record.h"
#include "shell/startup.h"
#include "state/engine_state.h"
#include "state/random.h"

namespace {

// One copy of the game per player folder: the second one finds the lock taken and leaves at
// once. The lock is the kernel's, so it goes away with the process however that ends.
bool anotherCopyRuns() {
    int fd = open("nullgrid.lock", O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (fd < 0) return false;  // nowhere to keep a lock (read-only folder): just run
    if (flock(fd, LOCK_EX | LOCK_NB) == 0) return false;  // kept open until the process ends
    close(fd);
    return true;
}

const char* const kUsageLine = N_("Pemakaian: nullgrid [OPSI]...\n");

int usage(const std::string& msg) {
    std::fprintf(stderr,
                 ng::tr("nullgrid: %s\n%sCoba 'nullgrid --help' untuk informasi lebih lanjut.\n"),
                 msg.c_str(), ng::tr(kUsageLine));
    return 2;
}

// The language of the words before the game starts: the run's --lang wherever it stands on the
// command line (so "--help --lang en" is English too), else the locale. The player's setting
// lives in a folder that is not known yet.
ng::Language commandLineLanguage(int argc, char** argv) {
    ng::Language language = ng::languageFromEnvironment();
    for (int i = 1; i < argc; ++i) {
        std::string code;
        bool missing = false;
        ng::Language named;
        if (cli::valueOption(argc, argv, i, "--lang", code, missing) && !missing &&
            ng::parseLanguageCode(code, named))
            language = named;
    }
    return language;
}

void printHelp() {
    std::printf(
        ng::tr(
            "%s"
            "Permainan peretasan di terminal layar. Tanpa opsi permainan dibuka layar penuh.\n"
            "\n"
            "      --windowed     buka di jendela, bukan layar penuh (Alt+Enter beralih)\n"
            "      --record FILE  rekam sesi ke FILE untuk laporan kesalahan; nama tanpa folder\n"
            "                     disimpan di folder data pemain\n"
            "      --data DIR     baca isi permainan (cerita, skin, gambar, suara) dari DIR\n"
            "      --user DIR     simpan profil, opsi, log dan rekaman di DIR saja\n"
            "      --lang KODE    bahasa untuk sesi ini saja: id (Indonesia) atau en (Inggris);\n"
            "                     tanpa opsi ini berlaku pilihan di layar Opsi\n"
            "      --help         tampilkan bantuan ini lalu keluar\n"
            "      --version      tampilkan versi lalu keluar\n"
            "\n"
            "Profil, log, rekaman serta cerita dan skin milik pemain ada di\n"
            "$XDG_DATA_HOME/nullgrid (biasanya ~/.local/share/nullgrid), opsi di\n"
            "$XDG_CONFIG_HOME/nullgrid (biasanya ~/.config/nullgrid).\n"),
        ng::tr(kUsageLine));
}

// The game cannot start: the player hears why in a box (the game's only window yet) and on
// standard error, with the path and the reason.
int cannotStart(ng::SdlPlatform& sdl, const std::string& why) {
    std::fprintf(stderr, "nullgrid: %s\n", why.c_str());
    const std::string text = ng::tr("Permainan tidak dapat dimulai.\n\n") + why;
    sdl.dialogs().messageBox("NullGrid", text.c_str());
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    ng::setGameLanguage(commandLineLanguage(argc, argv));
    bool windowed = false;
    std::string recordPath, lang;
    FolderOptions folders;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        bool missing = false;
        if (a == "--help") {
            printHelp();
            return 0;
        } else if (a == "--version") {
            printVersion("nullgrid", ng::gameLanguage() == ng::Language::Indonesian);
            return 0;
        } else if (a == "--windowed") {
            windowed = true;
        } else if (cli::valueOption(argc, argv, i, "--record", recordPath, missing) ||
                   cli::valueOption(argc, argv, i, "--data", folders.data, missing) ||
                   cli::valueOption(argc, argv, i, "--user", folders.user, missing) ||
                   cli::valueOption(argc, argv, i, "--lang", lang, missing)) {
            if (missing)
                return usage(ng::formatted(ng::tr("opsi '%s' memerlukan argumen"), a.c_str()));
        } else {
            return usage(ng::formatted(ng::tr("opsi tidak dikenal '%s'"), a.c_str()));
        }
    }

    // The player's setting decides the language unless this run names one; until the options
    // are read, the locale speaks (a data folder that cannot be found is told in its language).
    ng::Language language = ng::gameLanguage();
    if (!lang.empty() && !ng::parseLanguageCode(lang, language))
        return usage(ng::formatted(ng::tr("bahasa tidak dikenal '%s' (id atau en)"), lang.c_str()));
    ng::followLanguageSetting(lang.empty());
    ng::setGameLanguage(language);

    ng::SdlPlatform sdl;
    std::string error;
    bool firstStart = false;
    if (!setUpFolders(folders, error, firstStart)) return cannotStart(sdl, error);
    if (anotherCopyRuns()) return 0;
    if (firstStart) carryOverCheckoutFiles();
    logOpen("application.log");
    logFolderSetup();
    // Holding the lock, this copy is the only writer: saves killed half-way leave their
    // temporary files, and nothing else can be writing one now.
    removeSaveLeftovers();

    // The window's class is the desktop entry's id, so a desktop puts the window under the
    // entry's name and icon (X11 and Wayland alike; the player's own setting wins).
    setenv("SDL_VIDEO_X11_WMCLASS", gameAppId(), 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", gameAppId(), 0);
    ng::SdlAudio audio;
    sdl.install(&audio);
    prefetchStartImages();
    if (!sdl.init(windowed)) {
        std::fprintf(stderr, "nullgrid: no window: %s\n", sdl.lastError().c_str());
        logClose();
        return 0;
    }

    // The recorder sits between the window's events and the game, so it sees exactly what the
    // input model takes, frame by frame.
    // A relative recording is the player's file like the log: it lands in the player's folder,
    // the working directory now, and the player is told where.
    std::unique_ptr<SessionRecorder> recorder;
    if (!recordPath.empty()) {
        recorder.reset(new SessionRecorder(sdl.input(), recordPath));
        if (recorder->ok()) {
            if (recordPath[0] != '/')
                std::fprintf(stderr, ng::tr("nullgrid: sesi direkam ke %s/%s\n"),
                             playerDataFolder().c_str(), recordPath.c_str());
            ng::Platform p = ng::platform();
            p.input = recorder.get();
            ng::setPlatform(p);
        } else {
            std::fprintf(stderr, "nullgrid: cannot write %s; playing without recording\n",
                         recordPath.c_str());
            recorder.reset();
        }
    }

    // SIGINT and SIGTERM reach the game as a quit event, so they end the loop like "Keluar" does.
    if (startGame()) {
        if (recorder) {
            // The rolls of chance follow the seed, so the replay rolls what the player saw.
            uint32_t seed = uint32_t(std::random_device{}());
            gameRandomSeed(seed);
            recorder->seed(seed);
        }
        if (recorder)
            runMainLoop([&recorder](int ms) { recorder->frameDone(ms); });
        else
            runMainLoop();
    }
    if (recorder) recorder->close();

    gPlaylist.shutdown();  // done already unless start-up failed; its line belongs in the log
    logClose();
    sdl.shutdown();
    return 0;
}
