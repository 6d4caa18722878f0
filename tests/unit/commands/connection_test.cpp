// connect (with the greeting of the port), logout and its quiet form, login and exec.
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <functional>

#include "ops_game.h"

namespace {

// Reuses the OpsGame fixture and adds only a reader of the completion file names and the folder of
// exploit fixtures.
class Connection : public OpsGame {
  protected:
    // Copies the TAB completion list of file names in stored order, so a test can compare the
    // whole list against one vector.
    std::vector<std::string> fileNames() {
        std::vector<std::string> v;
        for (int i = 0; i < gLevelState.fileNames.count; ++i)
            v.push_back(gLevelState.fileNames.names[i]);
        return v;
    }
    // The exploits the player's files hold, each in the file of its name.
    static constexpr const char* kExploits = NG_TEST_FIXTURES "/ops-exploits";
};

// Each runCases entry gives a case name, an optional preparation, the typed line and the exact
// console text expected. Renaming relay-7 to localhost is refused like localhost itself, so that
// check goes by the typed name.
TEST_F(Connection, ConnectRefusesInOrderAndLeavesThePlayerWhereTheyWere) {
    runCases({
        {"empty", nullptr, "connect",
         "\n Perintah salah. Tentukan host yang akan dihubungkan.\n Penggunaan: connect [server] "
         "[port]\n Contoh: connect target.net 110\n"},
        {"localhost", nullptr, "connect localhost",
         "\n Error: Anda telah terhubung pada localhost.\n"},
        {"a level host named localhost", [&] { H("relay-7").mName = "localhost"; },
         "connect localhost", "\n Error: Anda telah terhubung pada localhost.\n"},
        {"no host", nullptr, "connect nowhere", "\n Server tidak terjangkau: [nowhere:80]\n"},
        {"key", nullptr, "connect vault-9 22",
         "\n Tidak dapat menghubungkan. Server terlindungi oleh kunci yang terenkripsi\n Anda "
         "harus men-decrypt-kan kunci tersebut, menggunakan perintah DECRYPT\n"},
        {"decrypt running", [&] { type("decrypt mini-vault"); }, "connect pay-node",
         "\n Tidak dapat menghubungkan selama pendekripsian kunci sedang berjalan.\n"},
        {"crack running", [&] { type("crack pay-node 110"); }, "connect relay-7",
         "\n Tidak dapat menghubungkan selama pemecahan password berjalan.\n"},
        {"bounced", [&] { bouncedLink().add(host("relay-7")); }, "connect relay-7",
         "\n Tidak dapat menghubungkan. Server terdapat dalam bounced link.\n Mohon putuskan "
         "server dari bounced link, dengan cara mengkliknya.\n"},
        {"password", nullptr, "connect pay-node 110",
         "\n Bouncing link melewati 0 host...\n Menghubungkan komputer ke server: pay-node [110]\n "
         "Tidak dapat menghubungkan. Akses ke layanan ini dilindungi oleh password.\n"},
        {"no service", nullptr, "connect pay-node 21",
         "\n Bouncing link melewati 0 host...\n Menghubungkan komputer ke server: pay-node [21]\n "
         "Tidak dapat menghubungi dalam port 21. Tidak ada layanan yang berjalan dalam port "
         "tersebut.\n Ketik: scan pay-node, untuk melihat semua layanan dan port yang ada pada "
         "server.\n Tentukan host dan port yang akan dihubungkan.\n Penggunaan: connect [server] "
         "[port]\n Contoh: connect target.net 110\n\n"},
    });
    // The world the cases leave behind holds no connection, and no access-denied voice has sounded
    // in it.
    EXPECT_EQ(gLevel.mConnected, 0);
    EXPECT_EQ(sounds("zem-soundfx\\voice-access-denied.wav"), 0);
    // On a fresh world, the key refusal and the password refusal each play the access-denied voice
    // once, which gives the count of 2.
    SetUp();
    type("connect vault-9 22");
    type("connect pay-node 110");
    EXPECT_EQ(sounds("zem-soundfx\\voice-access-denied.wav"), 2);

    // A connect that fails its checks keeps the open connection, and what runs over it.
    const char* const failing[] = {"connect",
                                   "connect localhost",
                                   "connect nowhere 8",
                                   "connect vault-9 22",
                                   "connect pay-node 21",
                                   "connect pay-node 110"};
    // Each failing line runs on a fresh world already connected to pay-node on the default port
    // 80, with a download running. Host, port and operation must all survive, so every refusal
    // comes before the old connection is dropped.
    for (const char* line : failing) {
        SetUp();
        connectTo("connect pay-node");
        type("download report.dat");
        type(line);
        EXPECT_EQ(gLevel.mConnected, 1) << line;
        EXPECT_EQ(gLevel.mConnectedHost, host("pay-node")) << line;
        EXPECT_EQ(gLevel.mConnectedPort, 80) << line;
        EXPECT_EQ(op().kind, OP_DOWNLOAD) << line;
    }
}

TEST_F(Connection, ConnectShowsTheGreetingOfThePortAndOffersItsFiles) {
    addLocalFile("mine.txt", "nowhere", 1);
    H("relay-7").mKnown = 0;
    fillCompletionDictionaries(gLevel);
    const CompletionDictionary& names = gLevelState.hostNames;
    auto offered = [&](const char* name) {
        return std::count(names.names, names.names + names.count, std::string(name));
    };
    // relay-7 is made unknown and the dictionaries are rebuilt, so it starts absent from TAB.
    // offered counts a name's occurrences in the host list, so 0 now and 1 later show it was added
    // exactly once.
    ASSERT_EQ(offered("relay-7"), 0);
    EXPECT_EQ(type("connect pay-node"),
              "\n Bouncing link melewati 0 host...\n Menghubungkan komputer ke server: pay-node "
              "[80]\n * Sukses. Kini komputer telah terhubung.\nSelamat datang di pay-node.\nHarap "
              "tertib, 100% diawasi.\n\n");
    EXPECT_EQ(gLevel.mConnected, 1);
    EXPECT_EQ(gLevel.mConnectedHost, host("pay-node"));
    EXPECT_EQ(gLevel.mConnectedPort, 80);
    EXPECT_EQ(sounds("zem-soundfx\\voice-connecting.wav"), 1);
    // Own files first (the quiet logout), then what this port shows.
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"mine.txt", "report.dat"}));
    // A plain connect starts no trace timer.
    EXPECT_FALSE(traceTimer().running());
    // No greeting for the port: nothing shown; the host becomes known on the way.
    bouncedLink().add(host("pay-node"));
    // With pay-node in the bounced link, the bounce count reads 1 and pay-node is disconnected
    // before the success line. relay-7 has no greeting for port 80, so the reply ends there.
    EXPECT_EQ(type("connect relay-7 80"),
              "\n Bouncing link melewati 1 host...\n Menghubungkan komputer ke server: relay-7 "
              "[80]\n Memutus hubungan dari pay-node...\n * Sukses. Kini komputer telah "
              "terhubung.\n\n");
    EXPECT_EQ(H("relay-7").mKnown, 1);
    // ... and is offered by TAB from now on.
    EXPECT_EQ(offered("relay-7"), 1);
    // Changing host rebuilds the file names: pay-node's report.dat drops out and only the player's
    // own file remains.
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"mine.txt"}));
    // Connecting does not use up the link.
    EXPECT_EQ(H("pay-node").mBouncesLeft, 3);
}

TEST_F(Connection, ConnectWhileDownloadingCancelsTheDownload) {
    connectTo("connect pay-node");
    type("download report.dat");
    playUntil(2000);
    // After 2000 of download, connecting elsewhere reports the cancel between the disconnect and
    // success rows. It clears every trace of the operation back to idle and plays the disconnect
    // voice once. Playing on to 20000 shows the cancelled file never reaches the player.
    EXPECT_EQ(type("connect relay-7"),
              "\n Bouncing link melewati 0 host...\n Menghubungkan komputer ke server: relay-7 "
              "[80]\n Memutus hubungan dari pay-node...\n Pengunduhan (report.dat) dibatalkan.\n "
              "* Sukses. Kini komputer telah terhubung.\n\n");
    EXPECT_EQ(op().busyMarker, -1);
    EXPECT_EQ(op().kind, OP_NONE);
    EXPECT_EQ(op().download.active, 0);
    EXPECT_STREQ(gLevel.mStatusText, "idle");
    EXPECT_EQ(sounds("zem-soundfx\\voice-disconnecting.wav"), 1);
    playUntil(20000);
    EXPECT_EQ(gPlayer.mLocalFileCount, 0);
}

TEST_F(Connection, LogoutCancelsWhatNeedsTheConnection) {
    struct Case {
        const char* start;
        const char* cancelLine;
        int disconnectVoice;  // times "voice-disconnecting.wav" sounds: only for a cancel
    } cases[] = {
        {nullptr, "", 0},
        {"upload tool.bin", "\n Penguggahan (tool.bin) dibatalkan.", 1},
        {"transfer 500", "\n Pengiriman uang batal", 1},
    };
    for (const Case& c : cases) {
        SetUp();
        addLocalFile("tool.bin", "nowhere", 40);
        // Only the transfer case starts with 't', and it needs cash-box. The idle and upload cases
        // connect to relay-7.
        connectTo(c.start && c.start[0] == 't' ? "connect cash-box" : "connect relay-7");
        if (c.start) type(c.start);
        frame(100);
        // The host name is read back from the live connection, so the expected text matches
        // whichever host the case chose.
        const std::string host = gLevel.mHosts[static_cast<size_t>(gLevel.mConnectedHost)].mName;
        EXPECT_EQ(type("logout"),
                  "\n\n Memutus hubungan dari " + host + "..." + c.cancelLine + "\n");
        EXPECT_EQ(gLevel.mConnected, 0);
        EXPECT_EQ(op().busyMarker, -1);
        EXPECT_EQ(sounds("zem-soundfx\\voice-disconnecting.wav"), c.disconnectVoice)
            << (c.start ? c.start : "nothing running");
        EXPECT_STREQ(traceText(), "-");
        EXPECT_FALSE(traceTimer().running());
        // Playing on to 30000 after logout must neither pay the transfer nor place tool.bin on
        // relay-7, so the cancelled work never resumes.
        playUntil(30000, 250);
        EXPECT_EQ(gPlayer.mMoney, 0);
        EXPECT_EQ(H("relay-7").findFile("tool.bin"), -1);
    }
}

TEST_F(Connection, LogoutWhenNotConnectedStillRebuildsTheFileNames) {
    addLocalFile("a.txt", "nowhere", 1);
    addLocalFile("b.txt", "nowhere", 1);
    // A stale name is planted so the test can see logout replace the whole list with the player's
    // files, even with no connection to close.
    gLevelState.fileNames.add("stale");
    EXPECT_EQ(type("logout"), "\n Anda tidak terhubung ke server apapun.\n");
    EXPECT_EQ(fileNames(), (std::vector<std::string>{"a.txt", "b.txt"}));
    // Quiet mode prints nothing at all when there is nothing to close.
    EXPECT_EQ(type("logout inline"), "");
}

TEST_F(Connection, LoginRefusesInOrder) {
    runCases({
        {"empty", nullptr, "login", "\n Perintah salah\n Penggunaan: login [server] [password]\n"},
        {"no password", nullptr, "login mail-hub",
         "\n Perintah salah: Anda harus memasukkan suatu password.\n Penggunaan: login [server] "
         "[password]\n"},
        {"the placeholder as password", nullptr, "login mail-hub @",
         "\n Perintah salah: Anda harus memasukkan suatu password.\n Penggunaan: login [server] "
         "[password]\n"},
        {"no host", nullptr, "login nowhere pw", "\n * Error: server: [nowhere] tidak ada.\n"},
    });
    // None of these refusals raises the global trace, which a real login attempt does.
    EXPECT_EQ(gPlayer.mGlobalTrace, 0);
}

TEST_F(Connection, LoginTriesEveryServiceOnARowOfItsOwn) {
    qoHost& h = H("mail-hub");
    h.mKnown = 0;
    const int known = gLevelState.hostNames.count;
    type("crack pay-node 110");  // login works while an operation runs
    // Login starts while a crack runs and leaves it running. Each service gets its own row, with
    // the port right-aligned to three places and the service name to five.
    EXPECT_EQ(
        type("login mail-hub bravo2"),
        "\n Mencoba login dengan password ... [bravo2]\n Login pada port:  21, service:   ftp "
        "* Gagal.\n Login pada port:  25, service:  smtp * Gagal. Port tidak dilindungi dengan "
        "password.\n Login pada port: 110, service:  pop3 * Sukses! Password diterima!\n");
    // services[0] stays locked and services[2] opens, matching the failed first row and the
    // accepted third.
    EXPECT_EQ(h.mServices[0].locked, 1);
    EXPECT_EQ(h.mServices[2].locked, 0);
    // The single attempt adds exactly one to the global trace and marks the host both known and
    // traced.
    EXPECT_EQ(gPlayer.mGlobalTrace, 1);
    EXPECT_EQ(h.mKnown, 1);
    EXPECT_EQ(h.mHasTraces, 1);
    EXPECT_EQ(gLevelState.hostNames.count, known);  // known, but not offered by TAB
    EXPECT_EQ(op().kind, OP_CRACK);
    // Passwords compare exactly.
    EXPECT_NE(type("login mail-hub ALPHA1").find("ftp * Gagal."), std::string::npos);
    EXPECT_EQ(h.mServices[0].locked, 1);
}

TEST_F(Connection, ExecPaths) {
    // files adds seven local files from the exploit fixtures: six named .exploit plus notes.txt.
    // Each case that calls it differs only in the typed line.
    auto files = [&] {
        addLocalFile("ftp21.exploit", kExploits, 1);
        addLocalFile("telnet21.exploit", kExploits, 1);
        addLocalFile("ftp2121.exploit", kExploits, 1);
        addLocalFile("junk.exploit", kExploits, 1);
        addLocalFile("portonly.exploit", kExploits, 1);
        addLocalFile("lost.exploit", kExploits, 1);
        addLocalFile("notes.txt", kExploits, 1);
    };
    const char* failed =
        "\n\n Gagal untuk mengeksekusi exploit.\n Exploit tidak bekerja dalam host/layanan ini\n";
    // unreadable is what follows the run row when content yields no usable port and service: the
    // failure text with no load or run rows between.
    const std::string unreadable = std::string(" pada server [mail-hub]") + failed;
    // The cases move from command-level refusals (open connection, word count) through file checks
    // (not an exploit, not local) to target checks (localhost by name, unknown host, closed port,
    // wrong service).
    runCases({
        {"connected",
         [&] {
             files();
             connectTo("connect relay-7");
         },
         "exec ftp21.exploit mail-hub",
         "\n Error. Jalankan LOGOUT sebelum mengeksekusi suatu exploit.\n"},
        {"one word", files, "exec ftp21.exploit",
         "\n Perintah salah\n Penggunaan: exploit [filename.exploit] [server]\n"},
        {"three words", files, "exec ftp21.exploit mail-hub 21",
         "\n Perintah salah\n Penggunaan: exploit [filename.exploit] [server]\n"},
        {"not an exploit", files, "exec notes.txt mail-hub",
         "\n Menjalankan exploit [notes.txt] pada server [mail-hub]\n * Error: [notes.txt] bukan "
         "file exploit yang sebenarnya.\n"},
        {"not on localhost", files, "exec ghost.exploit mail-hub",
         "\n Menjalankan exploit [ghost.exploit] pada server [mail-hub]\n * Error. File exploit "
         "tidak terdapat dalam localhost Anda: [ghost.exploit]\n"},
        {"against localhost", files, "exec ftp21.exploit localhost",
         "\n Menjalankan exploit [ftp21.exploit] pada server [localhost]\n * Error. Tidak dapat "
         "menjalankan exploits dalam localhost\n"},
        {"against a level host named localhost",
         [&] {
             files();
             H("mail-hub").mName = "localhost";
         },
         "exec ftp21.exploit localhost",
         "\n Menjalankan exploit [ftp21.exploit] pada server [localhost]\n * Error. Tidak dapat "
         "menjalankan exploits dalam localhost\n"},
        {"no host", files, "exec ftp21.exploit nowhere",
         "\n Menjalankan exploit [ftp21.exploit] pada server [nowhere]\n Error. Server "
         "unreachable : [nowhere]\n"},
        {"port closed", files, "exec ftp2121.exploit mail-hub",
         "\n Menjalankan exploit [ftp2121.exploit] pada server [mail-hub]\n * Exploit dimuat "
         "(ftp/2121)\n * Menjalankan exploit pada [mail-hub], port: 2121\n * Error. Port 2121 "
         "ditutup pada [mail-hub]\n"},
        {"other service", files, "exec telnet21.exploit mail-hub",
         (std::string("\n Menjalankan exploit [telnet21.exploit] pada server [mail-hub]\n * "
                      "Exploit dimuat (telnet/21)\n * Menjalankan exploit pada [mail-hub], port: "
                      "21") +
          failed)
             .c_str()},
    });
    // Content that cannot serve as an exploit: no file, no port first, a port without a service.
    for (const char* name : {"lost.exploit", "junk.exploit", "portonly.exploit"}) {
        SetUp();
        files();
        const std::string line = std::string("exec ") + name + " mail-hub";
        // The output names the file, then goes straight to the failure, with no 'Exploit dimuat'
        // row.
        EXPECT_EQ(type(line.c_str()),
                  std::string("\n Menjalankan exploit [") + name + "]" + unreadable)
            << name;
        EXPECT_EQ(H("mail-hub").mServices[0].locked, 1);
    }
    // No path above counts a hack; the next test shows a successful exec does.
    EXPECT_EQ(gPlayer.mHackCount, 0);
}

TEST_F(Connection, ExecOpensTheServiceAtOnce) {
    addLocalFile("ftp21.exploit", kExploits, 1);
    type("decrypt vault-9");  // no busy check
    // exec does not wait for the running decrypt. It unlocks the service within the same command
    // and reports each stage on its own row.
    EXPECT_EQ(type("exec ftp21.exploit mail-hub"),
              "\n Menjalankan exploit [ftp21.exploit] pada server [mail-hub]\n * Exploit dimuat "
              "(ftp/21)\n * Menjalankan exploit pada [mail-hub], port: 21\n * Eksploit "
              "dijalankan. Harap tunggu.\n * Sukses! Password service telah dinonaktifkan.\n * "
              "Anda sekarang dapat terhubung ke mail-hub pada port 21\n");
    EXPECT_EQ(H("mail-hub").mServices[0].locked, 0);
    // A successful exploit adds one hack and 5 to both score and global trace. Unlike login, it
    // leaves mHasTraces at 0 on mail-hub.
    EXPECT_EQ(gPlayer.mHackCount, 1);
    EXPECT_EQ(gPlayer.mScore, 5);
    EXPECT_EQ(gPlayer.mGlobalTrace, 5);
    EXPECT_EQ(H("mail-hub").mHasTraces, 0);
    EXPECT_EQ(traceTimer().target, host("vault-9"));  // the decrypt's timer, untouched
    EXPECT_EQ(op().kind, OP_DECRYPT);
}

}  // namespace

namespace {

// Exploit files are content a player may have edited: absurd numbers, printf conversions and
// endless lines must neither crash nor be read as formats.
TEST_F(Connection, ExploitContentIsReadSafely) {
    namespace fs = std::filesystem;
    // The exploit file lives in a folder of its own, created here and removed at the end. It is
    // rewritten for each case.
    std::string tmpl = (fs::temp_directory_path() / "ng-exploit-XXXXXX").string();
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    const fs::path dir = tmpl;
    // mark is made of printf conversions. The expected text shows it verbatim as the service name,
    // so content is printed as data and never used as a format.
    const std::string mark = "ZZ%s%n%d%x%99999dZZ";
    const char* failed =
        "\n\n Gagal untuk mengeksekusi exploit.\n Exploit tidak bekerja dalam host/layanan ini\n";
    // An empty file, numbers beyond int such as 2147483648, a port followed only by blanks, or
    // digits with no service all end like an unreadable exploit. A negative port is read and
    // reported closed. A 3000-letter name is cut to HOST_SERVICE_NAME_SIZE − 1 letters.
    struct Case {
        std::string content;
        std::string tail;  // what follows " pada server [mail-hub]"
    } cases[] = {
        {"", failed},
        {"99999999999999999999 ftp", failed},
        {"2147483648 ftp", failed},
        {"21" + std::string(5000, ' '), failed},
        {std::string(5000, '7') + " ftp", failed},
        {"21 " + mark, "\n * Exploit dimuat (" + mark +
                           "/21)\n * Menjalankan exploit pada [mail-hub], port: 21" + failed},
        {"-21 ftp",
         "\n * Exploit dimuat (ftp/-21)\n * Menjalankan exploit pada [mail-hub], port: -21\n * "
         "Error. Port -21 ditutup pada [mail-hub]\n"},
        {"21 " + std::string(3000, 'f'),
         "\n * Exploit dimuat (" + std::string(HOST_SERVICE_NAME_SIZE - 1, 'f') +
             "/21)\n * Menjalankan exploit pada [mail-hub], port: 21" + failed},
    };
    for (const Case& c : cases) {
        SetUp();
        const fs::path file = dir / "x.exploit";
        FILE* f = std::fopen(file.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fwrite(c.content.data(), 1, c.content.size(), f);
        std::fclose(f);
        // addLocalFile takes the file from this folder, so exec reads the content just written.
        addLocalFile("x.exploit", dir.c_str(), 1);
        std::string out = type("exec x.exploit mail-hub");
        // The console wraps long rows; compare the text without its row breaks.
        auto flat = [](std::string s) {
            s.erase(std::remove(s.begin(), s.end(), '\n'), s.end());
            return s;
        };
        // Comparing flattened text ignores where the console wrapped long rows. The substr keeps a
        // failure message to the first 30 characters of content.
        EXPECT_EQ(flat(out),
                  flat("\n Menjalankan exploit [x.exploit] pada server [mail-hub]" + c.tail))
            << c.content.substr(0, 30);
        // No content, however odd, opens services[0] on mail-hub.
        EXPECT_EQ(H("mail-hub").mServices[0].locked, 1);
    }
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
