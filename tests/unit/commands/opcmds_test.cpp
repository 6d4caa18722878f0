// crack, decrypt, download, upload and transfer: every refusal in its order with its exact text,
// the success texts, and what a start records (speeds, trace timer, bounced link).
#include <functional>

#include "ops_game.h"

namespace {

// Fixture for the command tests that adds a helper to fill the player's machine with files.
class OpCommands : public OpsGame {
  protected:
    // Refusals here must never leave an operation behind.
    void runCases(const std::vector<Case>& cases) { OpsGame::runCases(cases, true); }
    // Adds n local files named f0000, f0001 and so on, each from "nowhere" with the given size.
    // The zero padding keeps the names distinct for any n below 10000.
    void fillLocalFiles(int n, int size) {
        for (int i = 0; i < n; ++i) {
            char name[32];
            std::snprintf(name, sizeof name, "f%04d", i);
            addLocalFile(name, "nowhere", size);
        }
    }
};

// Each case types its line on a fresh game after its setup. The list order follows the order the
// command checks its refusals: busy before connected, before empty input, before bounced, before
// host, before service.
TEST_F(OpCommands, CrackRefusesInOrder) {
    runCases({
        {"busy", [&] { type("decrypt vault-9"); }, "crack pay-node 110",
         "\n Error: Perintah tidak dapat dilakukan. Perintah lain sedang dalam proses...(1)\n"},
        {"connected", [&] { connectTo("connect relay-7"); }, "crack pay-node 110",
         "\n Error: Perintah tidak dapat dilakukan. Mohon LOGOUT terlebih dahulu... \n"},
        {"empty", nullptr, "crack",
         "\n Perintah salah. Sertakan alamat host dan port untuk di-crack.\n Penggunaan: crack "
         "[server] [port]. Default port bila tidak disertakan adalah 80\n Contoh: crack "
         "target.net 110\n"},
        {"bounced", [&] { bouncedLink().add(host("relay-7")); }, "crack relay-7",
         "\n Tidak dapat menghubungi. Server termasuk dalam bounced link.\n Mohon putuskan server "
         "dari tautan, dengan cara mengkliknya.\n"},
        {"no host", nullptr, "crack nowhere 21",
         "\n Bounced link melewati 0 host...\n Error: Server tidak terjangkau: [nowhere:21]\n"},
        {"no service", nullptr, "crack pay-node 21",
         "\n Bounced link melewati 0 host...\n Menembus pertahanan: pay-node [port : 21]\n Crack "
         "layanan dalam port 21 gagal. Tidak ada layanan pada port tersebut.\n Ketik: scan "
         "pay-node, untuk melihat semua layanan yang berjalan dalam server.\n"},
        {"open service on the default port", nullptr, "crack pay-node",
         "\n Bounced link melewati 0 host...\n Menembus pertahanan: pay-node [port : 80]\n Layanan "
         "tidak terproteksi. Anda tidak perlu untuk meng-crack-nya.\n"},
        {"port that is no number", nullptr, "crack pay-node http",
         "\n Bounced link melewati 0 host...\n Menembus pertahanan: pay-node [port : 0]\n Crack "
         "layanan dalam port 0 gagal. Tidak ada layanan pada port tersebut.\n Ketik: scan "
         "pay-node, untuk melihat semua layanan yang berjalan dalam server.\n"},
    });
}

// A crack through a one-hop link: the start must record the operation, mark the target as traced
// and known, start the trace, and charge the relay.
TEST_F(OpCommands, CrackStartsChargesTheLinkAndMakesTheHostKnown) {
    qoHost& relay = H("relay-7");
    bouncedLink().add(host("relay-7"));
    relay.mBouncesLeft = 1;
    gPlayer.firewall = 1;  // factor 2
    H("pay-node").mKnown = 0;
    EXPECT_EQ(type("crack pay-node 110"),
              "\n Bounced link melewati 1 host...\n Menembus pertahanan: pay-node [port : 110]\n "
              "Perintah sedang dijalankan.\n Untuk menghentikan proses cracking, ketikkan ABORT "
              "kapan saja.\n");
    EXPECT_EQ(op().busyMarker, 1);
    EXPECT_EQ(op().kind, OP_CRACK);
    // The crack's password is whatever pay-node's level data gives port 110's service. Eight
    // letters also drive the timings in the operation tests.
    EXPECT_STREQ(op().crack.password, "ledgerok");
    EXPECT_EQ(op().crack.host, host("pay-node"));
    // Port 110 is service index 1 on pay-node; the operation tests check mServices[1] for the same
    // port.
    EXPECT_EQ(op().crack.service, 1);
    EXPECT_EQ(H("pay-node").mHasTraces, 1);
    EXPECT_EQ(H("pay-node").mKnown, 1);
    // mKnown was cleared above, so starting the crack appends pay-node to the end of the
    // completion list.
    EXPECT_STREQ(gLevelState.hostNames.names[gLevelState.hostNames.count - 1], "pay-node");
    // The timer counted the host before the charge took its last bounce.
    EXPECT_TRUE(traceTimer().running());
    // One hop plus the target gives 2 units of 12000 ms, doubled by the firewall factor: 2 * 12000
    // * 2 = 48000 ms.
    EXPECT_EQ(traceTimer().durationMs, 2 * 12000 * 2);
    EXPECT_EQ(traceTimer().target, host("pay-node"));
    // The relay had one bounce left and paid it, so it drops out of the link. This leaves the link
    // empty.
    EXPECT_EQ(relay.mBouncesLeft, 0);
    EXPECT_EQ(bouncedLink().length(), 0);
}

// Decrypt shares crack's refusal order. Its texts say "Bounce link" where crack's say "Bounced
// link", so the expected strings differ.
TEST_F(OpCommands, DecryptRefusesInOrderAndStarts) {
    runCases({
        {"busy", [&] { type("crack pay-node 110"); }, "decrypt vault-9",
         "\n Error: Perintah tidak dapat dilakukan. Perintah lain sedang dalam proses...(1)\n"},
        {"connected", [&] { connectTo("connect relay-7"); }, "decrypt vault-9",
         "\n Error: Perintah tidak dapat dilakukan. Mohon LOGOUT terlebih dahulu... \n"},
        {"empty", nullptr, "decrypt",
         "\n Perintah salah. Tentukan host mana yang akan di-decrypt.\n Penggunaan: decrypt "
         "[server]\n Contoh: decrypt target.net\n"},
        {"bounced", [&] { bouncedLink().add(host("relay-7")); }, "decrypt relay-7",
         "\n Tidak dapat menghubungi. Server termasuk dalam bounced link.\n Mohon putuskan server "
         "dari tautan, dengan cara mengkliknya.\n"},
        {"no host", nullptr, "decrypt nowhere extra",
         "\n Bounce link melewati 0 host...\n Error: Server tidak terjangkau: [nowhere]\n"},
        {"no key", nullptr, "decrypt pay-node",
         "\n Bounce link melewati 0 host...\n Mendekripsi kunci: pay-node\n Server tidak memiliki "
         "kunci enkripsi. Anda tidak perlu mendekripsinya.\n"},
    });
    // A start costs what a crack's does: the timer counts every hop of the link first, then each
    // hop pays one bounce and a hop left with none leaves the link.
    struct Start {
        // Label streamed into each failure message to tell the rows apart.
        const char* what;
        std::vector<const char*> link;  // the bounced link before, in order
        int relayBounces;               // relay-7's bounces before
        // Expected trace length: (hops + 1) * 12000 ms, so 12000 ms with no link and 36000 ms with
        // two hops.
        int durationMs;
        // Hosts expected to remain in the link after the charge, in order.
        std::vector<const char*> linkAfter;
        std::vector<int> bouncesAfter;  // of the hosts of link, in its order
    } starts[] = {
        {"no link", {}, 3, 12000, {}, {}},
        {"two hops, the first on its last bounce",
         {"relay-7", "cash-box"},
         1,
         3 * 12000,
         {"cash-box"},
         {0, 2}},
    };
    // Each row starts from a fresh game. SetUp is called by hand because the fixture runs it only
    // once per test.
    for (const Start& s : starts) {
        SetUp();
        H("relay-7").mBouncesLeft = s.relayBounces;
        for (const char* h : s.link) bouncedLink().add(host(h));
        // The count is taken after the link is built, so the check below sees only vault-9's
        // addition.
        const int known = gLevelState.hostNames.count;
        gPlayer.cpu1 = 2;  // factor 4
        // The hop count in the text is the link's size before the charge: the second row says 2
        // even though only cash-box remains afterwards.
        EXPECT_EQ(type("decrypt vault-9"),
                  "\n Bounce link melewati " + std::to_string(s.link.size()) +
                      " host...\n Mendekripsi kunci: vault-9\n Perintah sedang dijalankan.\n "
                      "Untuk menghentikan proses pendekripsian, ketikkan ABORT kapan saja.\n")
            << s.what;
        EXPECT_EQ(op().kind, OP_DECRYPT) << s.what;
        // With cpu1 at 2 the factor is 4, so 11900 / 4 = 2975 ms per 128 bits.
        EXPECT_EQ(op().decrypt.msPer128Bits, 11900 / 4) << s.what;
        EXPECT_EQ(H("vault-9").mHasTraces, 1) << s.what;
        // vault-9 was not known at load: it joins the completion list now.
        ASSERT_EQ(gLevelState.hostNames.count, known + 1) << s.what;
        EXPECT_STREQ(gLevelState.hostNames.names[known], "vault-9") << s.what;
        EXPECT_EQ(traceTimer().durationMs, s.durationMs) << s.what;
        EXPECT_EQ(traceTimer().target, host("vault-9")) << s.what;
        std::vector<int> after;
        for (const char* h : s.linkAfter) after.push_back(host(h));
        EXPECT_EQ(bouncedLink().hosts(), after) << s.what;
        // Bounces are checked for every host of the original link, including the one that left it.
        for (size_t i = 0; i < s.link.size(); ++i)
            EXPECT_EQ(H(s.link[i]).mBouncesLeft, s.bouncesAfter[i]) << s.what << " " << s.link[i];
    }
}

// Download checks, in order: the connection, the file on the host, the port, a local copy, storage
// room, then the file count.
TEST_F(OpCommands, DownloadRefusesInOrder) {
    auto connect80 = [&] { connectTo("connect pay-node"); };
    runCases({
        {"not connected", nullptr, "download report.dat",
         "\n Error: Anda tidak terhubung dengan server.\n Anda harus terhubung dengan server untuk "
         "mengunduh file.\n"},
        {"no such file", connect80, "download nope.txt", "\n Error: File tidak ada: nope.txt\n"},
        {"other port", connect80, "download accounts.txt",
         "\n Akses ke [accounts.txt] dibatasi pada port 80\n Mohon menghubungkan pada port 80, "
         "untuk mengakses file.\n"},
        {"already local",
         [&] {
             addLocalFile("report.dat", "nowhere", 1);
             connect80();
         },
         "download report.dat", "\n Error: file sudah ada dalam localhost\n"},
        {"no room",
         [&] {
             addLocalFile("big.iso", "nowhere", 1000);
             connect80();
         },
         "download report.dat",
         "\n Error: Ruang penyimpanan tidak cukup untuk menyimpan file.\n Mohon upgrade memory "
         "Anda atau hapus file yang tidak penting dari localhost.\n"},
        {"one Mbyte more than is free",  // report.dat is 100 Mbytes
         [&] {
             // Leaves 99 Mbytes free on an otherwise empty machine, one short of report.dat's 100.
             addLocalFile("big.iso", "nowhere", gPlayer.memorySize() - 99);
             connect80();
         },
         "download report.dat",
         "\n Error: Ruang penyimpanan tidak cukup untuk menyimpan file.\n Mohon upgrade memory "
         "Anda atau hapus file yang tidak penting dari localhost.\n"},
        {"machine holds 1024 files",
         [&] {
             // Zero-size files reach the count limit without using storage, so the room check
             // passes and the count check is the one that refuses.
             fillLocalFiles(PLAYER_MAX_LOCAL_FILES, 0);
             connect80();
         },
         "download report.dat",
         "\n Error: Localhost sudah menyimpan 1024 file. Hapus file yang tidak penting.\n"},
    });
    // The last case's setup is still in place after runCases, and the refused download added no
    // file past the limit.
    EXPECT_EQ(gPlayer.mLocalFileCount, PLAYER_MAX_LOCAL_FILES);
}

TEST_F(OpCommands, DownloadStartsAndCancelsWhatRanBefore) {
    // A crack runs only while the player is on localhost.
    type("crack pay-node 110");
    // Crack needs the player disconnected, so a download typed meanwhile stops it and then finds
    // no connection.
    EXPECT_EQ(type("download report.dat"),
              "\n Perintah ABORT diterima. Crack password dibatalkan...\n Error: Anda tidak "
              "terhubung dengan server.\n Anda harus terhubung dengan server untuk mengunduh "
              "file.\n");
    // -1 is the idle marker, and "-" shows the trace was cleared along with the crack.
    EXPECT_EQ(op().busyMarker, -1);
    EXPECT_STREQ(traceText(), "-");
    connectTo("connect pay-node");
    EXPECT_EQ(type("download report.dat"),
              "\n\n Mengunduh report.dat (100 Mbytes)... mohon menunggu.\n Untuk menghentikan "
              "proses download, ketikkan ABORT kapan saja.\n");
    EXPECT_EQ(op().kind, OP_DOWNLOAD);
    EXPECT_EQ(sounds("zem-soundfx\\voice-downloading.wav"), 1);
    // A download starts no trace timer, unlike crack and decrypt.
    EXPECT_FALSE(traceTimer().running());
    // The modem is read when a download starts, so the new factor shows only on the download typed
    // next: base speed 20 times 4 gives 80.
    gPlayer.modem = 2;  // factor 4, for the next start
    // rfind at position 0 tests a prefix: the abort text comes first, followed by the new start's
    // text.
    EXPECT_EQ(type("download report.dat")
                  .rfind("\n Perintah ABORT diterima. Pengunduhan file dibatalkan...\n", 0),
              0u);
    EXPECT_EQ(op().download.speed, 80);
    // Busy commands name the marker.
    EXPECT_NE(type("crack pay-node 110").find("sedang dalam proses...(1)"), std::string::npos);
}

// Upload checks, in order: the connection, the local file, a copy already on the host, then the
// host's file and rule limits.
TEST_F(OpCommands, UploadRefusesInOrderAndStarts) {
    auto withTool = [&] {
        addLocalFile("tool.bin", "nowhere", 40);
        addLocalFile("report.dat", "nowhere", 5);
        connectTo("connect pay-node");
    };
    runCases({
        {"not connected", [&] { addLocalFile("tool.bin", "nowhere", 40); }, "upload tool.bin",
         "\n Error: Anda tidak terhubung dengan server.\n Anda harus terhubung dengan server untuk "
         "mengunggah file.\n"},
        {"not local", [&] { connectTo("connect pay-node"); }, "upload tool.bin",
         "\n Error: File tidak ada: tool.bin\n"},
        {"already on host", withTool, "upload report.dat",
         "\n Error: file sudah terdapat dalam host tujuan. Tidak dapat mengunggah.\n"},
        {"host holds 100 files",
         [&] {
             withTool();
             qoHost& h = H("pay-node");
             // Pads the host to exactly HOST_MAX_FILES whatever it started with.
             for (int i = h.fileCount(); i < HOST_MAX_FILES; ++i)
                 h.mFiles.push_back({"pad" + std::to_string(i), nullptr, 1});
         },
         "upload tool.bin", "\n Error: Host tujuan sudah penuh. Tidak dapat mengunggah.\n"},
        {"host holds 100 rules",
         [&] {
             withTool();
             // Full rules give the same refusal text as full files.
             H("pay-node").mFileRules.resize(HOST_MAX_FILE_RULES);
         },
         "upload tool.bin", "\n Error: Host tujuan sudah penuh. Tidak dapat mengunggah.\n"},
    });
    // The last case's padded rule list survives runCases.
    EXPECT_EQ(H("pay-node").fileRuleCount(), HOST_MAX_FILE_RULES);
    // A fresh game for the success path, since the state of the refused cases would otherwise
    // remain.
    SetUp();
    withTool();
    EXPECT_EQ(type("upload tool.bin"),
              "\n\n Mengunggah tool.bin (40 Mbytes)... mohon tunggu.\n Untuk menghentikan proses "
              "unggahan, ketikkan ABORT kapan saja.\n");
    EXPECT_EQ(op().kind, OP_UPLOAD);
    // At 20 Mbytes per second, the 40 Mbyte tool.bin takes 2000 ms.
    EXPECT_EQ(op().upload.speed, 20);
    // Uploads, like downloads, start no trace.
    EXPECT_FALSE(traceTimer().running());
}

// The amount is echoed before any check, with an empty or non-numeric amount shown as $0. Checks
// run for the connection, hacked services, the host's money, the 3000000 maximum and then the
// amount itself.
TEST_F(OpCommands, TransferRefusesInOrder) {
    auto cash = [&] { connectTo("connect cash-box"); };
    runCases({
        {"not connected", nullptr, "transfer 100",
         "\n Mencoba untuk mengirim $100\n Error: Anda harus terhubung ke server untuk mengirim "
         "uang.\n"},
        {"not hacked", [&] { connectTo("connect pay-node"); }, "transfer 100",
         "\n Mencoba untuk mengirim $100\n Error: Semua layanan dalam server harus di-hack "
         "sebelum dapat mengirimkan uang.\n"},
        {"no money", [&] { connectTo("connect relay-7"); }, "transfer 5",
         "\n Mencoba untuk mengirim $5\n Error: Tidak ada uang di server.\n"},
        {"one dollar too many", cash, "transfer 3000001",
         "\n Mencoba untuk mengirim $3000001\n Error: Uang maksimum yang dapat dikirim "
         "$3000000.\n"},
        {"empty", cash, "transfer",
         "\n Mencoba untuk mengirim $0\n Error: Mohon masukkan besaran uang yang akan dikirim.\n"},
        {"empty and not connected", nullptr, "transfer",
         "\n Mencoba untuk mengirim $0\n Error: Anda harus terhubung ke server untuk mengirim "
         "uang.\n Error: Mohon masukkan besaran uang yang akan dikirim.\n"},
        {"not a number", cash, "transfer lots",
         "\n Mencoba untuk mengirim $0\n Error: Mohon masukkan besaran uang yang akan dikirim.\n"},
        {"negative", cash, "transfer -500",
         "\n Mencoba untuk mengirim $-500\n Error: Mohon masukkan besaran uang yang akan "
         "dikirim.\n"},
    });
    // The negative amount moved nothing either way.
    playUntil(60000, 500);
    // Sixty seconds later neither balance has moved: the player still has 0 and cash-box its
    // 3000000.
    EXPECT_EQ(gPlayer.mMoney, 0);
    EXPECT_EQ(H("cash-box").mMoney, 3000000);
}

// Asking for exactly the maximum, which is all of cash-box's money, passes every check.
TEST_F(OpCommands, TransferOfAllTheHostsMoneyStarts) {
    connectTo("connect cash-box");
    bouncedLink().add(host("relay-7"));
    EXPECT_EQ(type("transfer 3000000"),
              "\n Mencoba untuk mengirim $3000000\n Untuk menghentikan pengiriman, ketikkan ABORT "
              "kapan saja.\n");
    EXPECT_EQ(op().kind, OP_TRANSFER);
    EXPECT_EQ(op().transfer.amount, 3000000);
    EXPECT_TRUE(traceTimer().running());
    // One hop plus the target gives 2 * 12000 = 24000 ms.
    EXPECT_EQ(traceTimer().durationMs, 24000);
    EXPECT_EQ(traceTimer().target, host("cash-box"));
    // relay-7 paid one bounce and keeps 2, so it stays in the link.
    EXPECT_EQ(H("relay-7").mBouncesLeft, 2);
}

}  // namespace
