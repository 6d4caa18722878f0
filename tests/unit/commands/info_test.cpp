// help, clear, scan and the map scan, ls, cat, delete played against the small test level.
#include "commands/info.h"

#include <fstream>
#include <memory>
#include <sstream>

#include "cmds_world.h"

namespace {

// Reads the whole file in binary mode. A missing file gives an empty string, which the help test
// guards against with ASSERT_FALSE.
std::string fileText(const char* path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A file on the player's machine, its content in the story's open.org/files/ under its name.
void addLocalFile(const char* name, int size) {
    // Appends at index mLocalFileCount and raises the count. The shared folder points into the
    // test story, which is where cat finds the content.
    HostFile& f = gPlayer.mLocalFiles[gPlayer.mLocalFileCount++];
    f.mName = name;
    f.folder = std::make_shared<const std::string>("info-story/level-info/open.org/files/");
    f.size = size;
}

std::string localNames() {
    std::string s;
    // Every name is followed by ';', so both the order and the count show in one string.
    for (int i = 0; i < gPlayer.mLocalFileCount; ++i) s += gPlayer.mLocalFiles[i].mName + ";";
    return s;
}

}  // namespace

using InfoCommands = CommandWorld;

TEST_F(InfoCommands, HelpShowsTheConsoleHelpFileBelowTheCommandLine) {
    const std::string help = fileText("zem-content/console-help.txt");
    ASSERT_FALSE(help.empty());
    // help prints a newline, then the help file verbatim.
    EXPECT_EQ(say("help"), "\n" + help);
}

TEST_F(InfoCommands, ClearEmptiesTheConsoleAndPrintsNothing) {
    // Output printed before the clear must not survive it.
    gConsoleWindow.print("earlier output\nmore");
    gCommandEngine.execCommand("clear");
    EXPECT_EQ(shown(), "");
}

TEST_F(InfoCommands, ScanRefusalsInOrder) {
    struct Case {
        const char* line;
        const char* expected;
    } cases[] = {
        {"scan",
         "\n Perintah salah. Anda tidak mencantumkan alamat host yang akan dipindai.\n "
         "Penggunaan: scan [server]\n"},
        {"scan    ",
         "\n Perintah salah. Anda tidak mencantumkan alamat host yang akan dipindai.\n "
         "Penggunaan: scan [server]\n"},
        {"scan localhost", "\n Error: Anda tidak dapat menggunakan perintah ini dalam localhost\n"},
        {"scan nowhere.net", "\n Server tidak ada: nowhere.net\n"},
        // The blanks after the first one belong to the parameter; only trailing ones are cut.
        {"scan   alpha.net  ", "\n Server tidak ada:   alpha.net\n"},
        {"scan ALPHA.NET", "\n Server tidak ada: ALPHA.NET\n"},
    };
    // A level host of that name changes nothing: localhost is always the player's machine.
    gLevel.mHosts[0].mName = "localhost";
    // No refusal case is allowed to raise the trace; the check after the loop confirms this.
    for (const Case& c : cases) EXPECT_EQ(say(c.line), c.expected) << c.line;
    EXPECT_EQ(gPlayer.mGlobalTrace, 0);
}

TEST_F(InfoCommands, ScanReportsServicesPasswordLengthsKeyAndBounces) {
    EXPECT_EQ(say("scan alpha.net"),
              "\n memindai: alpha.net, ports terbuka: 3. Rincian hasil pemindaian:"
              "\n * port  21 (tidak terproteksi), layanan: ftp"
              "\n * port  80 (proteksi password:  8 karakter), layanan: http"
              "\n * port 110 (proteksi password:  3 karakter), layanan: pop3"
              "\n * enkripsi kunci: 256 bit"
              "\n * banyaknya lompatan yang dapat dilakukan melalui server ini: 3"
              "\n * pemindaian selesai.\n");
    // Setting the count to 1 shows that the bounce line reads the host's value rather than a
    // constant.
    hostRef("keyed.box").mBouncesLeft = 1;
    EXPECT_EQ(say("scan keyed.box"),
              "\n memindai: keyed.box, ports terbuka: 0. Rincian hasil pemindaian:"
              "\n * enkripsi kunci: 128 bit"
              "\n * banyaknya lompatan yang dapat dilakukan melalui server ini: 1"
              "\n * pemindaian selesai.\n");
    EXPECT_EQ(say("scan bare.box"),
              "\n memindai: bare.box, ports terbuka: 0. Rincian hasil pemindaian:"
              "\n * enkripsi kunci: tidak ada"
              "\n * banyaknya lompatan yang dapat dilakukan melalui server ini: 3"
              "\n * pemindaian selesai.\n");
}

TEST_F(InfoCommands, ScanHeaderCountsEveryServiceOpenOrNot) {
    // Two of alpha.net's three services get opened: the header still counts three.
    hostRef("alpha.net").mServices[1].locked = 0;
    EXPECT_NE(say("scan alpha.net").find("ports terbuka: 3."), std::string::npos);
}

TEST_F(InfoCommands, FirstScanOfAnUnknownHostRaisesTheTraceOnce) {
    // Only the first scan of an unknown host costs 1 trace, marks it known and adds it to
    // hostNames for completion. Rescanning it, or scanning alpha.net, which is already known, adds
    // nothing.
    ASSERT_EQ(hostRef("relay.id").mKnown, 0);
    say("scan relay.id");
    EXPECT_EQ(gPlayer.mGlobalTrace, 1);
    EXPECT_EQ(hostRef("relay.id").mKnown, 1);
    EXPECT_STREQ(gLevelState.hostNames.lookup("relay", 0), "relay.id");
    say("scan relay.id");
    say("scan alpha.net");  // known from the host list: free
    EXPECT_EQ(gPlayer.mGlobalTrace, 1);
}

TEST_F(InfoCommands, DynamicDifficultyChargesTheDifficultyLevel) {
    gOptions.dynamic_difficulty = 1;
    // These factors make difficultyLevel() 2. With dynamic difficulty on, the first scan of an
    // unknown host adds that amount to the trace instead of 1.
    gPlayer.cpu1 = 1;      // CPU factor 2
    gPlayer.firewall = 1;  // firewall factor 2 -> difficulty 2
    ASSERT_EQ(gPlayer.difficultyLevel(), 2);
    say("scan relay.id");
    EXPECT_EQ(gPlayer.mGlobalTrace, 2);
}

TEST_F(InfoCommands, MapScanShowsTheSameReportButCostsNoTrace) {
    const std::string typed = say("scan bare.box");
    // Undoes everything the typed scan changed (known flag, trace, completion names, console), so
    // the map scan's own effects are measured from scratch.
    hostRef("bare.box").mKnown = 0;
    gPlayer.mGlobalTrace = 0;
    gLevelState.hostNames.clear();
    gConsoleWindow.clear();
    mapScan("bare.box");
    EXPECT_EQ(shown(), typed);
    EXPECT_EQ(gPlayer.mGlobalTrace, 0);
    EXPECT_EQ(hostRef("bare.box").mKnown, 1);
    EXPECT_STREQ(gLevelState.hostNames.lookup("bare", 0), "bare.box");
}

TEST_F(InfoCommands, LsOnLocalhostListsEveryLocalFileAndTheStorage) {
    EXPECT_EQ(say("ls"),
              "\n .\n ..\n\n Total: 0 file(s)"
              "\n Ruang penyimpanan: 1024 Mb (Tergunakan: 0 Mb | Sisa: 1024 Mb)\n");
    addLocalFile("tools.zip", 300);
    addLocalFile("%s%n.txt", 20);
    // Names are padded to a fixed column and printed literally. Usage is 300 + 20 = 320 Mb,
    // leaving 1024 - 320 = 704 Mb.
    EXPECT_EQ(say("ls"),
              "\n .\n .."
              "\n tools.zip                                | 300 Mbytes"
              "\n %s%n.txt                                 | 20 Mbytes"
              "\n\n Total: 2 file(s)"
              "\n Ruang penyimpanan: 1024 Mb (Tergunakan: 320 Mb | Sisa: 704 Mb)\n");
}

TEST_F(InfoCommands, LsWhileConnectedListsOnlyFilesOfTheConnectedPort) {
    // Only files on the connected port are listed. Port 443 has none, and connected listings omit
    // the storage line.
    connectTo("alpha.net", 21);
    EXPECT_EQ(say("ls"),
              "\n .\n .."
              "\n notes.txt                                | 8 Mbytes"
              "\n readme.txt                               | 57 Mbytes"
              "\n\n Total: 2 file(s)\n");
    connectTo("alpha.net", 110);
    EXPECT_EQ(say("ls"),
              "\n .\n .."
              "\n pct%s%n.txt                              | 7 Mbytes"
              "\n\n Total: 1 file(s)\n");
    connectTo("alpha.net", 443);
    EXPECT_EQ(say("ls"), "\n .\n ..\n\n Total: 0 file(s)\n");
}

TEST_F(InfoCommands, CatRefusalsInOrder) {
    const char* usage = "\n Penggunaan: cat filename (contoh: cat connection.log)";
    // Checks run in order: a missing name, then a file not found here, then a file that sits on
    // another port of the connected host.
    EXPECT_EQ(say("cat"),
              std::string("\n Error: Tidak ada nama file yang ditentukan") + usage + "\n");
    EXPECT_EQ(say("cat readme.txt"),
              std::string("\n Error. Tidak ada file: [readme.txt]") + usage + "\n");
    connectTo("alpha.net", 21);
    EXPECT_EQ(say("cat nothing.txt"),
              std::string("\n Error. Tidak ada file: [nothing.txt]") + usage + "\n");
    EXPECT_EQ(say("cat secret.dat"),
              "\n Akses ke [secret.dat] dibatasi pada port 21"
              "\n Mohon menghubungkan pada port 21, untuk mengakses file.\n");
}

TEST_F(InfoCommands, CatShowsTheFileTextUnchangedPercentSignsIncluded) {
    connectTo("alpha.net", 21);
    // The text is framed by blank lines and passed through unchanged, '%' included.
    EXPECT_EQ(say("cat readme.txt"),
              "\n\nSelamat datang di alpha.net\nbaris dengan %s%n tetap utuh\n\n");
    gLevel.mConnected = 0;
    addLocalFile("a.txt", 1);
    EXPECT_EQ(say("cat a.txt"), "\n\ndata\n\n");
}

TEST_F(InfoCommands, DeleteLocalFilesKeepsTheRestInOrder) {
    addLocalFile("a.txt", 1);
    addLocalFile("b.txt", 1);
    addLocalFile("c.txt", 1);
    // Deleting the last file leaves the others in place.
    EXPECT_EQ(say("delete c.txt"), "\n File c.txt telah dihapus\n");
    EXPECT_EQ(localNames(), "a.txt;b.txt;");
    addLocalFile("c.txt", 1);
    // Leading blanks are skipped and only the first word names the file. Removing a.txt moves the
    // later files up one place.
    EXPECT_EQ(say("delete   a.txt and more words"), "\n File a.txt telah dihapus\n");
    EXPECT_EQ(localNames(), "b.txt;c.txt;");
    EXPECT_EQ(say("delete a.txt"), "\n Error. File a.txt tidak ditemukan\n");
    // An empty parameter gives a "not found" message with an empty name, hence the double blank.
    EXPECT_EQ(say("delete"), "\n Error. File  tidak ditemukan\n");
    EXPECT_EQ(localNames(), "b.txt;c.txt;");
}

TEST_F(InfoCommands, DeleteOnTheConnectedHostNeedsTheFilesPort) {
    connectTo("alpha.net", 21);
    qoHost& alpha = hostRef("alpha.net");
    // A file on another port is reported as not found, with the current port appended.
    EXPECT_EQ(say("delete secret.dat"),
              "\n Error. File secret.dat tidak ditemukan File ini tidak dapat diakses pada port "
              "saat ini: 21\n");
    EXPECT_EQ(say("delete gone.txt"), "\n Error. File gone.txt tidak ditemukan\n");
    ASSERT_EQ(alpha.fileCount(), 4);
    EXPECT_EQ(say("delete notes.txt"), "\n File notes.txt telah dihapus\n");
    // Deleting on the host removes the file and shifts the rest up. The rule count and the
    // player's local files stay unchanged.
    EXPECT_EQ(alpha.fileCount(), 3);
    EXPECT_EQ(alpha.findFile("notes.txt"), -1);
    EXPECT_EQ(alpha.mFiles[0].mName, "pct%s%n.txt");  // the later files moved up
    EXPECT_EQ(alpha.fileRuleCount(), 4);              // rules stay as they were
    EXPECT_EQ(gPlayer.mLocalFileCount, 0);
}
