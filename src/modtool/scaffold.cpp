/*
 * Creates a new story in the current folder from built-in text: the story file, one level's files
 * from a table, two grid pictures, the finale picture and a walkthrough script. scaffoldStory
 * checks the name with isStoryName and refuses when any of the three targets already exists. It
 * then writes each piece in turn through writeText, writeGridPicture and copyFinalePicture.
 * writeText and copyFinalePicture are declared for use outside this file too.
 */
#include "modtool/scaffold.h"

#include <filesystem>
#include <fstream>

#include "config/paths.h"
#include "config/textfile.h"
#include "render/bmp_writer.h"

namespace fs = std::filesystem;

namespace {

// One file of the template: its path is joined to the story folder, and its text is written
// exactly as it stands.
struct ScaffoldFile {
    const char* path;  // below the story folder
    const char* text;
};

// One small level that shows every file a level needs: a known gateway with an open web service
// and a password-protected ftp service whose password lies readable on the web service, a hidden
// archive host to discover, two e-mails and two objectives.
const ScaffoldFile kLevelFiles[] = {
    {"level-list", "1\nlevel-01\n"},
    {"level-01/levelinfo", "40 150\n"},
    {"level-01/hostlist", "2\ngerbang 1\narsip 0\n"},
    {"level-01/levelintro-text-1",
     "Level pertama cerita Anda.\nUbah teks ini di levelintro-text-1.\n"},
    {"level-01/levelintro-text-2",
     "Sebuah server bernama gerbang menyimpan data penting di layanan ftp-nya.\n"
     "Cari kata sandinya, unduh datanya, lalu temukan server arsip.\n"},
    {"level-01/data_messages/list_messages",
     "2\n1 0 0 none none pesan-01\n5 0 0 data-penting.txt none pesan-02\n"},
    {"level-01/data_messages/pesan-01",
     "Operator\nTugas pertama\nServer gerbang punya layanan web yang\nterbuka untuk umum.\n"
     "Mulailah dengan: connect gerbang\n"},
    {"level-01/data_messages/pesan-02",
     "Operator\nKerja bagus\nData sudah kami terima. Masih ada satu\nserver lagi: arsip.\n"
     "Coba: scan arsip\n"},
    {"level-01/level_objectives",
     "2\ndata-penting.txt none 1\nUnduh data-penting.txt\n"
     "File data-penting.txt harus ada di mesin Anda.\n"
     "none arsip 5\nTemukan server arsip\nServer arsip harus Anda kenal.\n"},
    {"level-01/gerbang/info", "300 100 2500 0\n"},
    {"level-01/gerbang/services", "2\n80 http none\n21 ftp kunci-rahasia\n"},
    {"level-01/gerbang/filerules", "2\n80 catatan.txt\n21 data-penting.txt\n"},
    {"level-01/gerbang/files/catatan.txt",
     "Pengingat untuk admin: kata sandi ftp adalah kunci-rahasia\n"},
    {"level-01/gerbang/files/data-penting.txt", "Isi data penting cerita Anda.\n"},
    {"level-01/gerbang/motd/80", "Selamat datang di server gerbang.\n"},
    {"level-01/arsip/info", "520 200 0 0\n"},
    {"level-01/arsip/services", "1\n22 ssh rn08\n"},
    {"level-01/arsip/filerules", "0\n"},
};

// Plays the level from a new profile to its results, the way prove runs it.
const char* const kWalkthrough =
    "# Finishes level-01 of the new story: read the ftp password on the web service, log in,\n"
    "# download the data, discover the archive host, then move on.\n"
    "key enter\n"
    "cmd connect gerbang\n"
    "cmd cat catatan.txt\n"
    "cmd logout\n"
    "cmd login gerbang kunci-rahasia\n"
    "cmd connect gerbang 21\n"
    "cmd download data-penting.txt\n"
    "wait 60000\n"
    "cmd logout\n"
    "cmd scan arsip\n"
    "cmd nextlevel\n"
    "wait 20000\n"
    "expect-state mode MODE_LEVELCOMPLETED\n";

// A plain dark map with a grid, so the level shows something until the author draws a real one.
bool writeGridPicture(const fs::path& path, int w, int h) {
    return writeBmp24(path.string(), w, h, [](int x, int y) -> uint32_t {
        // Grid lines fall every 46 pixels across and every 40 pixels down. On the 690 by 320 map
        // that gives 15 vertical lines (x = 0 to 644) and 8 horizontal ones (y = 0 to 280). Every
        // other pixel gets the dark fill.
        if (x % 46 == 0 || y % 40 == 0) return 0x1E3A28;
        return 0x08140C;
    });
}

}  // namespace

bool writeText(const fs::path& path, const std::string& text) {
    std::error_code ec;
    // A failure to create the folders is not reported here; it shows up when the file cannot be
    // opened.
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary);
    out << text;
    // False when the file did not open or the write failed.
    return bool(out);
}

bool copyFinalePicture(const fs::path& to, ng::Language language) {
    std::error_code ec;
    const std::string original = "zem-content/mod-completed.png";
    // The language's edition is tried before the plain file, and an empty candidate is skipped.
    // The first regular file found is copied over anything already at to, and that copy's result
    // is returned.
    for (const std::string& name : {editionPath(original, language), original}) {
        const fs::path p = resolveContentPath(name);
        if (!name.empty() && fs::is_regular_file(p, ec))
            return fs::copy_file(p, to, fs::copy_options::overwrite_existing, ec);
    }
    // Neither candidate exists: nothing is copied, and this still counts as success.
    return true;
}

bool isStoryName(const std::string& name) {
    // ASCII letters and digits only. For example, my_story-2 passes, while x (too short) and ../x
    // (dots and a slash) fail.
    if (name.size() < 2 || name.size() > 40) return false;
    for (char c : name) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                        (c >= '0' && c <= '9') || c == '-' || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool scaffoldStory(const std::string& name, std::string& error) {
    if (!isStoryName(name)) {
        error = "a story name is 2 to 40 letters, digits, '-' or '_': " + name;
        return false;
    }
    const fs::path storyFile = name + ".mod";
    const fs::path folder = fs::path("zem-stories") / name;
    const fs::path script = name + "-walkthrough.ngs";
    // All three targets are checked before anything is written. symlink_status makes a dangling
    // link count as present too.
    for (const fs::path& p : {storyFile, folder, script}) {
        std::error_code ec;
        if (fs::exists(fs::symlink_status(p, ec))) {
            error = p.string() + " already exists; nothing was written";
            return false;
        }
    }
    // The story file holds three lines: the name, the story folder below the game folder, and a
    // placeholder description.
    bool ok = writeText(storyFile, name + "\nzem-stories/" + name + "\n" + name +
                                       " - cerita baru, tulis deskripsinya di sini\n");
    // Each write runs only while ok is still true, so the first failure skips every later write.
    for (const ScaffoldFile& f : kLevelFiles) ok = ok && writeText(folder / f.path, f.text);
    ok = ok && writeGridPicture(folder / "level-01" / "targetmap.bmp", 690, 320);
    ok = ok && writeGridPicture(folder / "level-01" / "introimage.bmp", 240, 180);
    // The finale picture is taken in the default language.
    ok = ok && copyFinalePicture(folder / "mod-completed.png");
    ok = ok && writeText(script, kWalkthrough);
    if (!ok) error = "could not write the new story into " + fs::current_path().string();
    return ok;
}
