#include "modtool/generate.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <sstream>

#include "commands/rules.h"
#include "config/language.h"
#include "config/paths.h"
#include "modtool/prove.h"
#include "modtool/scaffold.h"
#include "modtool/scramble.h"
#include "player/player.h"
#include "render/bmp_writer.h"

namespace fs = std::filesystem;

namespace {

// ---------------------------------------------------------------- chance
// Our own generator and our own draws: the standard distributions differ between libraries, and a
// seed must give the same story everywhere.
class Rng {
  public:
    explicit Rng(uint64_t seed) : s_(seed) {}
    uint64_t next() {
        uint64_t z = (s_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
    int range(int lo, int hi) { return lo + below(hi - lo + 1); }
    template <typename T, size_t N>
    const T& pick(const T (&a)[N]) {
        return a[below(int(N))];
    }
    template <typename T>
    void shuffle(std::vector<T>& v) {
        for (size_t i = v.size(); i > 1; --i) std::swap(v[i - 1], v[size_t(below(int(i)))]);
    }

  private:
    uint64_t s_;
};

uint64_t mix(uint64_t a, uint64_t b) {
    Rng r(a * 0x100000001B3ull ^ (b + 0x632BE59BD9B4E019ull));
    return r.next();
}

// ---------------------------------------------------------------- words
// Everything the player reads, in the game's voice and in the language the story is made in. Each
// table offers enough choices that two levels of one story rarely read alike. Every text has its
// English beside it, so a draw of chance picks the same row in either language: a seed makes the
// same story, only its words differ.
ng::Language gStoryLanguage = ng::Language::Indonesian;

const char* say(const char* indonesian, const char* english) {
    return gStoryLanguage == ng::Language::English ? english : indonesian;
}

struct Words {
    const char* id;
    const char* en;
    std::string text() const { return say(id, en); }
};
struct Company {
    const char* name;
    const char* tag;
};
// Company names are names: the same in every language.
const Company kCompanies[] = {
    {"PT Sagara Data", "sagara"},  {"Grup Cakra Niaga", "cakra"},   {"Bank Nusa Arta", "nusa"},
    {"Konsorsium Tirta", "tirta"}, {"Mega Lintas Media", "lintas"}, {"PT Garda Prima", "garda"},
    {"Wahana Kencana", "kencana"}, {"Samudra Logistik", "samudra"}, {"Arunika Energi", "arunika"},
    {"Pilar Sentosa", "pilar"},
};
const char* const kClients[] = {
    "Nadia Kusuma", "Bima Santoso", "Laras Wibowo",   "Dimas Pratama",
    "Rani Hapsari", "Yoga Permana", "Sari Anggraini", "Teguh Wirawan",
    "Maya Lestari", "Arif Nugroho", "Dewi Puspita",   "Fajar Ramadhan",
};
const char* const kCodenames[] = {
    "Layang",    "Kemarau", "Gerhana", "Pasang",    "Kabut",  "Senja",  "Rembulan", "Badai",
    "Lentik",    "Rimba",   "Tembaga", "Cakrawala", "Embun",  "Bara",   "Ombak",    "Puncak",
    "Gelombang", "Pualam",  "Angin",   "Kilat",     "Karang", "Cemara", "Merak",    "Sauh",
};
const char* const kGateWords[] = {"gerbang", "portal", "pintu", "loket", "beranda", "lobi"};
const char* const kBankWords[] = {"kas", "dompet", "kasir", "tabungan", "bendahara", "kasbon"};
const char* const kTargetWords[] = {"arsip", "pusat", "inti", "gudang", "server", "basis"};
const char* const kRelayWords[] = {"relay", "simpul", "jembatan", "menara", "tiang", "pemancar"};
const char* const kPlaces[] = {"warnet",  "kampus", "pasar",    "stasiun", "pelabuhan", "hotel",
                               "bandara", "klinik", "terminal", "sekolah", "kantin",    "museum"};
const char* const kForumWords[] = {"forum-bawah", "bengkel-kode", "pasar-gelap",
                                   "lapak-celah", "gudang-alat",  "papan-retas"};
const char* const kDataNames[] = {"laporan-audit",  "kontrak-rahasia", "daftar-gaji",
                                  "rencana-merger", "notulen-rapat",   "data-pelanggan",
                                  "sandi-proyek",   "peta-jaringan",   "buku-besar",
                                  "memo-direksi",   "daftar-suap",     "catatan-tender"};
const char* const kDataExts[] = {".doc", ".xls", ".txt", ".pdf"};
const char* const kLogNames[] = {"log-akses.log", "catatan-masuk.log", "jejak-admin.log",
                                 "audit-harian.log", "rekaman-login.log"};
const char* const kSealNames[] = {"tanda-kontrak.sig", "cap-klien.sig", "surat-kuasa.sig",
                                  "segel-digital.sig", "jejak-palsu.sig"};
const char* const kNoteNames[] = {"catatan-admin.txt", "pengumuman.txt", "selamat-datang.txt",
                                  "info-staf.txt", "papan-tulis.txt"};
const char* const kMemoNames[] = {"memo-internal.txt", "pesan-staf.txt", "catatan-ti.txt",
                                  "daftar-akses.txt"};
const char* const kOperatorNotes[] = {"catatan-operator.txt", "sandi-cadangan.txt",
                                      "kunci-teknisi.txt"};
const char* const kExploitNames[] = {"ssh-bocor.exploit", "celah-ssh.exploit", "pintu-ssh.exploit",
                                     "lupa-ssh.exploit"};
const char* const kPasswordWords[] = {"mawar",  "kopi",    "rajawali", "pelangi", "samudra",
                                      "merapi", "cendana", "kenari",   "angsa",   "gerimis",
                                      "nangka", "wayang",  "bambu",    "lontar",  "dahlia"};

// Mails and intros: {KEY} fields are filled from the level.
const Words kBriefSubjects[] = {{"Kontrak {N}: {CODE}", "Contract {N}: {CODE}"},
                                {"Pekerjaan baru: {CODE}", "New job: {CODE}"},
                                {"Tugas {N} - {CODE}", "Job {N} - {CODE}"},
                                {"Pesanan klien: {CODE}", "Client order: {CODE}"}};
const Words kBriefOpenings[] = {
    {"Klien kita ingin isi {DATA} dari server {T} milik {CO}. Ambil tanpa meninggalkan jejak.",
     "Our client wants what {DATA} holds, from the {T} server of {CO}. Take it and leave no "
     "trace."},
    {"Ada pesanan baru: {DATA} di {T}, server {CO}. Bayarannya cukup, risikonya juga.",
     "New order: {DATA} on {T}, a {CO} server. The pay is good, so is the risk."},
    {"{CO} menyimpan {DATA} di {T}. Klien kita membutuhkannya secepatnya.",
     "{CO} keeps {DATA} on {T}. Our client needs it yesterday."},
    {"Pekerjaan kali ini: {DATA} dari {T}. Pemiliknya {CO}, jadi hati-hati.",
     "This time: {DATA} from {T}. It belongs to {CO}, so tread carefully."},
};
const Words kBriefGates[] = {
    {"Mulai dari {G}. Layanan web-nya terbuka:\n  connect {G} 80\nBaca catatannya dengan cat.",
     "Start at {G}. Its web service is open:\n  connect {G} 80\nRead its notes with cat."},
    {"Pintu masuknya {G}. Port 80 terbuka untuk umum:\n  connect {G} 80\nlalu ls dan cat.",
     "The way in is {G}. Port 80 is open to anyone:\n  connect {G} 80\nthen ls and cat."},
    {"Server {G} tidak dijaga di port 80:\n  connect {G} 80\nSiapa tahu ada catatan yang lupa "
     "dihapus.",
     "Nobody guards {G} on port 80:\n  connect {G} 80\nMaybe someone forgot to delete a "
     "note."},
};
const Words kBriefEnds[] = {
    {"Target ada di F2. Sampai nanti.", "The goals are under F2. Later."},
    {"Lihat semua target dengan F2.", "F2 shows every goal."},
    {"Tekan F2 untuk daftar target.", "Press F2 for the list of goals."},
};
const Words kGateNotes[] = {
    {"Untuk staf: password ftp sementara adalah {P1}. Jangan lupa diganti setelah audit.\n",
     "For staff: the temporary ftp password is {P1}. Change it after the audit.\n"},
    {"Pengumuman: akun ftp bersama sekarang memakai sandi {P1}. Harap dirahasiakan.\n",
     "Notice: the shared ftp account now uses the password {P1}. Keep it quiet.\n"},
    {"Catatan admin - ftp: {P1} (sementara, sampai sistem baru jalan).\n",
     "Admin note - ftp: {P1} (for now, until the new system runs).\n"},
};
const Words kMemoTexts[] = {
    {"Akses https {T}: {P2}\nServer kas baru kita bernama {H}. Jangan disebut di luar kantor.\n",
     "https access to {T}: {P2}\nOur new cash server is called {H}. Never say it outside the "
     "office.\n"},
    {"Sandi https di {T} diganti: {P2}\nUang operasional dipindah ke {H}.\n",
     "The https password on {T} changed: {P2}\nThe running money moved to {H}.\n"},
    {"Memo TI: login https {T} = {P2}. Kas cabang sekarang di server {H}.\n",
     "IT memo: https login {T} = {P2}. The branch cash now sits on the {H} server.\n"},
};

// The tables whose texts a story deals out in turn (see dealt()).
enum TextTable {
    kSubjectTable,
    kOpeningTable,
    kGateTable,
    kEndTable,
    kNoteTable,
    kMemoTable,
    kTextTables
};

struct Theme {
    Company company;
    std::string client;
    std::string title;  // the story's title
    std::vector<std::string> codenames;
    size_t turns[kTextTables] = {};  // where each text table starts dealing for this story
};

// The story's entry of a text table for level index: the levels deal the table out in turn from a
// place of the story's own, so two levels in a row never read the same sentence and every entry
// comes round before any comes again. A free pick let levels 1 and 2 of a story open with the same
// briefing.
template <typename T, size_t N>
const T& dealt(const T (&table)[N], const Theme& theme, TextTable which, int index) {
    return table[(theme.turns[which] + size_t(index)) % N];
}

// Fills {KEY} fields. Unknown keys stay as they are, so a missing value shows in the proof's text.
std::string fill(std::string text, const std::map<std::string, std::string>& values) {
    for (const auto& [key, value] : values) {
        const std::string field = "{" + key + "}";
        for (size_t at = text.find(field); at != std::string::npos;
             at = text.find(field, at + value.size()))
            text.replace(at, field.size(), value);
    }
    return text;
}

// Breaks paragraphs (separated by '\n') into lines of at most width characters at blanks. A
// paragraph that starts with blanks is a command to type and stays as it is.
std::vector<std::string> wrap(const std::string& text, size_t width) {
    std::vector<std::string> lines;
    std::istringstream paragraphs(text);
    std::string paragraph;
    while (std::getline(paragraphs, paragraph)) {
        if (paragraph.empty() || paragraph[0] == ' ') {
            lines.push_back(paragraph);
            continue;
        }
        std::istringstream words(paragraph);
        std::string word, line;
        while (words >> word) {
            if (!line.empty() && line.size() + 1 + word.size() > width) {
                lines.push_back(line);
                line.clear();
            }
            line += (line.empty() ? "" : " ") + word;
        }
        if (!line.empty()) lines.push_back(line);
    }
    return lines;
}

std::string joinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// "level-01" ...: the folder of level index (from 0).
std::string levelFolder(int index) {
    char folder[24];
    std::snprintf(folder, sizeof folder, "level-%02d", index + 1);
    return folder;
}

// A file's text as the player reads it with cat: the console breaks long rows anywhere, even
// inside a name the player must type, so the lines are broken at blanks first.
std::string fileText(const std::string& text) {
    return joinLines(wrap(text, 60));
}

std::string upper(std::string s) {
    for (char& c : s) c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string seconds1(int ms) {
    char buf[32];
    std::snprintf(buf, sizeof buf, say("%d,%d", "%d.%d"), ms / 1000, ms % 1000 / 100);
    return buf;
}

// ---------------------------------------------------------------- the player's machine
// The hardware as the walkthrough leaves it, and the bounds it keeps on money (at least) and on
// the global trace (at most).
struct Rig {
    int cpu1 = 0, cpu2 = -1, firewall = 0;
    int money = 0;
    int trace = 0;

    int cpuFactor() const {
        int f = 0;
        for (int tier : {cpu1, cpu2})
            if (const HardwareModel* m = hardwareModel(HW_CPU, tier)) f += m->factor;
        return std::max(f, 1);
    }
    int firewallFactor() const { return hardwareModel(HW_FIREWALL, firewall)->factor; }
    int modemFactor() const { return hardwareModel(HW_MODEM, 0)->factor; }
    int windowMs(int relays) const { return (relays + 1) * TRACE_MS_PER_HOP * firewallFactor(); }
    int crackMs(int letters) const { return letters * (CRACK_MS_PER_CHAR / cpuFactor()); }
    int decryptMs(int bits) const {
        const int per128 = DECRYPT_MS_PER_128_BITS / cpuFactor();
        return int((int64_t(bits) * per128 + 127) / 128);
    }
    int copyMs(int bytes) const {
        return (bytes * 1000 + COPY_MBYTES_PER_S * modemFactor() - 1) /
               (COPY_MBYTES_PER_S * modemFactor());
    }
    int transferMs(int dollars) const {
        return int((int64_t(dollars) * 1000 + TRANSFER_DOLLARS_PER_S * modemFactor() - 1) /
                   (TRANSFER_DOLLARS_PER_S * modemFactor()));
    }
};

// The next part the market sells of a kind, as the upgrade command installs it.
struct Upgrade {
    std::string code;  // as typed
    int price = 0;
    Rig after;
};

bool nextCpu(const Rig& rig, Upgrade& up) {
    const int tier = std::min(rig.cpu1, rig.cpu2) + 1;
    if (tier > 3) return false;
    up.code = "cpu" + std::to_string(tier);
    up.price = hardwareModel(HW_CPU, tier)->price;
    up.after = rig;
    (rig.cpu1 < rig.cpu2 ? up.after.cpu1 : up.after.cpu2) = tier;
    return true;
}

bool nextFirewall(const Rig& rig, Upgrade& up) {
    const int tier = rig.firewall + 1;
    if (tier > 3) return false;
    up.code = "fwl" + std::to_string(tier);
    up.price = hardwareModel(HW_FIREWALL, tier)->price;
    up.after = rig;
    up.after.firewall = tier;
    return true;
}

// ---------------------------------------------------------------- a level on paper
struct Service {
    int port;
    std::string name;
    std::string password;  // as the services file holds it
};
struct File {
    std::string name, text;
    std::vector<int> ports;  // file rules
};
struct Host {
    explicit Host(std::string n = "") : name(std::move(n)) {}
    std::string name;
    int x = 0, y = 0, money = 0, keyBits = 0;
    bool known = true;
    std::vector<Service> services;
    std::vector<File> files;
    std::map<int, std::string> motd;
};
struct Mail {
    explicit Mail(int k) : kind(k) {}
    int kind, a = 0, b = 0;
    std::string file = "none", host = "none";
    std::string sender, subject, body;
};
struct Objective {
    std::string param, host;
    int kind;
    std::string title, description;
};

struct Level {
    std::string folder;
    int localX = 0, localY = 0;
    std::vector<Host> hosts;
    std::vector<Mail> mails;
    std::vector<Objective> objectives;
    std::string intro1, intro2;
    std::string script;
    uint64_t pictureSeed = 0;
    LevelNeeds needs;
    Rig end;  // the player's machine after the level
};

// What a level asks, by its place in the story: the first two mix what the tutorial taught, then
// each adds one thing the campaign requires, and from the seventh on every level asks for all of
// them with the numbers growing.
struct Demands {
    bool key;        // the target holds a key to decrypt
    int upgrade;     // 0 none, 1 CPU, 2 firewall
    int relays;      // bounced link needed for the long work
    bool exploit;    // the target's ssh opens only to an exploit carried from another host
    int traceLimit;  // the global trace the level must end below
};
const Demands kDemands[] = {
    {false, 0, 0, false, 30}, {true, 0, 0, true, 30}, {true, 1, 0, false, 25},
    {true, 2, 2, false, 25},  {true, 1, 2, true, 20}, {true, 2, 2, true, 20},
    {true, 1, 3, false, 15},  {true, 2, 3, true, 15}, {true, 1, 3, true, 10},
    {true, 1, 3, false, 10},  {true, 1, 3, true, 10}, {true, 1, 3, true, 10},
};

// The walkthrough being written, with the machine it plays on.
class Walk {
  public:
    explicit Walk(const Rig& start) : rig(start), peak(start.trace) {}
    Rig rig;
    int peak;
    int raised = 0;  // global trace the level's own steps add
    int commands = 0;
    int spent = 0;
    std::string text;

    void line(const std::string& l) { text += l + "\n"; }
    void cmd(const std::string& c, const std::string& expect = "") {
        line("cmd " + c);
        ++commands;
        if (!expect.empty()) line("expect console " + expect);
    }
    // Lets game time pass in half-second frames: the proof plays them in a few frames, and an
    // operation that ends in the same frame as its trace still ends first.
    void pass(int ms) {
        line("frames-ms 500 " + std::to_string((ms + 499) / 500 + 1));
        line("expect-state busy -1");
    }
    void traceUp(int n) {
        rig.trace += n;
        raised += n;
        peak = std::max(peak, rig.trace);
    }
    void logout() { cmd("logout"); }
    void connect(const std::string& host, int port) {
        cmd("connect " + host + " " + std::to_string(port), "Sukses");
    }
    void download(const File& f) {
        cmd("download " + f.name, "Mengunduh");
        pass(rig.copyMs(int(f.text.size())));
    }
    void upload(const File& f) {
        cmd("upload " + f.name, "Mengunggah");
        pass(rig.copyMs(int(f.text.size())));
    }
    void login(const std::string& host, const std::string& password) {
        cmd("login " + host + " " + password, "Sukses! Password diterima!");
        traceUp(TRACE_FOR_LOGIN);
    }
    void crack(const std::string& host, int port, int letters, int relays) {
        cmd("crack " + host + " " + std::to_string(port), "Perintah sedang dijalankan");
        expectInTime(rig.crackMs(letters), relays);
        pass(rig.crackMs(letters));
        traceUp(TRACE_FOR_CRACK);
    }
    void decrypt(const std::string& host, int bits, int relays) {
        cmd("decrypt " + host, "Perintah sedang dijalankan");
        expectInTime(rig.decryptMs(bits), relays);
        pass(rig.decryptMs(bits));
        traceUp(TRACE_FOR_DECRYPT);
    }
    void transfer(int amount) {
        cmd("transfer " + std::to_string(amount), "Untuk menghentikan pengiriman");
        expectInTime(rig.transferMs(amount), 0);
        pass(rig.transferMs(amount));
        rig.money += amount;
        traceUp(TRACE_FOR_TRANSFER);
    }
    void killtrace() {
        // The trace may already be lower than planned, even 0: no expectation on the answer.
        cmd("killtrace");
        rig.money -= KILLTRACE_PRICE;
        spent += KILLTRACE_PRICE;
        rig.trace = std::max(rig.trace - KILLTRACE_POINTS, 0);
    }
    // deletelogs lowers the trace by 1 to 9 by chance: the plan counts 1.
    void deletelogs() {
        cmd("deletelogs");
        rig.trace = std::max(rig.trace - 1, 0);
    }
    void buy(const Upgrade& up) {
        cmd("upgrade " + up.code, "Selesai!");
        const int money = rig.money - up.price, trace = rig.trace;
        rig = up.after;
        rig.money = money;
        rig.trace = trace;
        spent += up.price;
    }
    bool late = false;  // set when an operation would outlast its trace
  private:
    void expectInTime(int ms, int relays) {
        if (ms > rig.windowMs(relays) - 300) late = true;
    }
};

struct Names {
    std::vector<std::string> used;
    std::string unique(Rng& rng, const std::string& first) {
        std::string name = first;
        for (int n = 2; std::find(used.begin(), used.end(), name) != used.end(); ++n)
            name = first + "-" + std::to_string(n + rng.below(8));
        used.push_back(name);
        return name;
    }
};

std::string password(Rng& rng) {
    return std::string(rng.pick(kPasswordWords)) + std::to_string(rng.range(10, 99));
}

std::string dataText(Rng& rng, const Theme& theme, const std::string& title) {
    std::ostringstream t;
    t << say("RAHASIA - ", "CONFIDENTIAL - ") << theme.company.name << "\n" << title << "\n";
    const int rows = rng.range(3, 6);
    for (int i = 0; i < rows; ++i)
        t << say("baris ", "row ") << (i + 1) << ": " << rng.range(1000, 99999) << " / "
          << rng.pick(kPasswordWords) << "\n";
    return t.str();
}

std::string logText(Rng& rng) {
    std::ostringstream t;
    const int rows = rng.range(3, 5);
    for (int i = 0; i < rows; ++i)
        t << "2026-0" << rng.range(1, 9) << "-" << rng.range(10, 28)
          << say(" masuk dari 10.", " login from 10.") << rng.range(1, 254) << "."
          << rng.range(1, 254) << "." << rng.range(1, 254) << "\n";
    return t.str();
}

// Map positions: one host per cell of a coarse grid, so markers never share a click area and
// labels rarely cross.
struct Placer {
    std::vector<std::pair<int, int>> cells;
    explicit Placer(Rng& rng) {
        for (int cx = 0; cx < 5; ++cx)
            for (int cy = 0; cy < 4; ++cy) cells.push_back({150 + cx * 95, 30 + cy * 65});
        rng.shuffle(cells);
    }
    void place(Rng& rng, Host& h) {
        const auto c = cells.back();
        cells.pop_back();
        h.x = c.first + rng.range(-12, 12);
        h.y = c.second + rng.range(-10, 10);
    }
};

// The largest key (a multiple of 16 bits) whose decrypt ends well inside the window.
int keyWithin(const Rig& rig, int windowMs) {
    int bits = 16;
    while (rig.decryptMs(bits + 16) <= windowMs * 9 / 10) bits += 16;
    return bits;
}

// The longest random password form that cracks well inside the window (4 letters at least).
int lettersWithin(const Rig& rig, int windowMs) {
    int best = 4;
    for (int n : {8, 12, 16, 32})
        if (rig.crackMs(n) <= windowMs * 9 / 10) best = n;
    return best;
}

// The most a transfer may move while the plain trace runs, in whole hundreds.
int transferChunk(const Rig& rig) {
    const int ms = rig.windowMs(0) - 1000;
    return ms * TRANSFER_DOLLARS_PER_S * rig.modemFactor() / 1000 / 100 * 100;
}

Mail mail(int kind, const std::string& sender, const std::string& subject,
          const std::string& body) {
    Mail m(kind);
    m.sender = sender;
    m.subject = subject;
    m.body = body;
    return m;
}

// Makes level index of a story for the machine the player arrives with. attempt > 0 after a failed
// proof gives other choices.
Level makeLevel(const Theme& theme, uint32_t seed, int index, int attempt, const Rig& arrive) {
    Rng rng(mix(mix(seed, uint64_t(index) + 1), uint64_t(attempt) + 77));
    const Demands& want = kDemands[std::min(index, int(std::size(kDemands)) - 1)];
    Level lv;
    lv.folder = levelFolder(index);
    lv.pictureSeed = rng.next();
    lv.localX = rng.range(20, 90);
    lv.localY = rng.range(60, 230);

    Names names;
    names.used.push_back("localhost");
    const std::string tag = theme.company.tag;
    const std::string code = theme.codenames[size_t(index) % theme.codenames.size()];
    Placer placer(rng);

    // The worst arrival: the trace just under the last level's limit, no money carried.
    Rig start = arrive;
    start.money = 0;
    if (index > 0)
        start.trace = kDemands[std::min(index - 1, int(std::size(kDemands)) - 1)].traceLimit - 1;

    // The work that needs help, and the help: a part bought from the level's earnings, relays.
    Upgrade up;
    bool upgrade =
        want.upgrade != 0 && (want.upgrade == 1 ? nextCpu(start, up) : nextFirewall(start, up));
    if (want.upgrade != 0 && !upgrade)
        upgrade = want.upgrade == 1 ? nextFirewall(start, up) : nextCpu(start, up);
    const Rig strong = upgrade ? up.after : start;  // the machine for the long work
    const int relays = want.relays;
    const int window = strong.windowMs(relays);
    int keyBits = 0;
    if (want.key) {
        if (!upgrade && relays == 0)
            keyBits = std::min(128, keyWithin(strong, window));
        else
            keyBits = keyWithin(strong, window);
    }
    const bool exploit = want.exploit;
    const int sshLetters = exploit ? 64 : (upgrade || relays ? lettersWithin(strong, window) : 4);

    // Hosts.
    Host gate{names.unique(rng, tag + "-" + rng.pick(kGateWords))};
    Host target{names.unique(rng, std::string(rng.pick(kTargetWords)) + "-" + tag)};
    Host bank{names.unique(rng, std::string(rng.pick(kBankWords)) + "-" + tag)};
    bank.known = false;
    const std::string p1 = password(rng);
    std::string p2 = password(rng) + "-" + rng.pick(kPasswordWords);
    std::string scrambled, error;
    scrambleWord(p2, scrambled, error);

    const File note{
        dealt(kNoteNames, theme, kNoteTable, index),
        fileText(fill(dealt(kGateNotes, theme, kNoteTable, index).text(), {{"P1", p1}})),
        {80}};
    const std::string dataName =
        std::string(rng.pick(kDataNames)) + "-" + code.substr(0, 3) + rng.pick(kDataExts);
    std::string lowerData = dataName;
    for (char& c : lowerData) c = char(std::tolower(static_cast<unsigned char>(c)));
    const File data{lowerData, dataText(rng, theme, say("Operasi ", "Operation ") + code), {443}};
    const File seal{rng.pick(kSealNames),
                    say("SEGEL ", "SEAL ") + theme.client + " / " + code + " / " +
                        std::to_string(rng.range(100000, 999999)) + "\n",
                    {21}};
    const File log{rng.pick(kLogNames), logText(rng), {22}};
    const File memo{dealt(kMemoNames, theme, kMemoTable, index),
                    fileText(fill(dealt(kMemoTexts, theme, kMemoTable, index).text(),
                                  {{"T", target.name}, {"P2", p2}, {"H", bank.name}})),
                    {21}};

    gate.services = {{80, "http", "none"}, {21, "ftp", p1}};
    gate.files = {note, memo, seal};
    gate.motd[80] = say("Selamat datang di ", "Welcome to ") + gate.name +
                    say(". Layanan publik ", ". A public service of ") + theme.company.name + ".\n";
    target.services = {
        {22, "ssh", "rn" + std::string(sshLetters < 10 ? "0" : "") + std::to_string(sshLetters)},
        {443, "https", scrambled}};
    target.keyBits = keyBits;
    target.files = {data, log};
    target.motd[443] =
        std::string(theme.company.name) + say(" - akses terbatas.\n", " - restricted access.\n");
    bank.services = {{80, "http", "none"}, {23, "telnet", "rn04"}};

    // Relays: the first cracked (4 letters), each next one by the password on the one before.
    std::vector<Host> relayHosts;
    std::vector<std::string> relayPasswords;
    for (int r = 0; r < relays; ++r) {
        Host h{names.unique(rng, std::string(rng.pick(kRelayWords)) + "-" + rng.pick(kPlaces))};
        if (r == 0) {
            h.services = {{80, "http", "none"}, {23, "telnet", "rn04"}};
        } else {
            const std::string pw = password(rng);
            std::string xec;
            scrambleWord(pw, xec, error);
            h.services = {{22, "ssh", r % 2 ? xec : pw}};
            relayPasswords.push_back(pw);
        }
        relayHosts.push_back(h);
    }
    for (int r = 0; r + 1 < relays; ++r) {
        const int port = r == 0 ? 23 : 22;
        relayHosts[size_t(r)].files.push_back({rng.pick(kOperatorNotes),
                                               say("sandi ", "password ") +
                                                   relayHosts[size_t(r) + 1].name + ": " +
                                                   relayPasswords[size_t(r)] + "\n",
                                               {port}});
    }

    // The exploit: on the gate's ftp early, on a host of its own later.
    Host forum;
    const bool ownForum = exploit && index >= 3;
    const File exploitFile{rng.pick(kExploitNames),
                           fileText(say("22 ssh\nmembuka layanan ssh tanpa password. pakai: "
                                        "exec NAMA HOST",
                                        "22 ssh\nopens the ssh service without a password. use: "
                                        "exec NAME HOST")),
                           {ownForum ? 80 : 21}};
    if (exploit) {
        if (ownForum) {
            forum.name = names.unique(rng, rng.pick(kForumWords));
            forum.services = {{80, "http", "none"}};
            forum.files = {exploitFile};
            forum.motd[80] = say("Selamat datang. Ambil yang perlu, jangan banyak tanya.\n",
                                 "Welcome. Take what you need, ask no questions.\n");
        } else {
            gate.files.push_back(exploitFile);
        }
    }

    // The plan, played on the machine the level hands over, decides the money the bank holds.
    const int goal = 500 + 250 * rng.range(0, 2 + index);
    const std::string sender = theme.client;
    int bankMoney = 2000;
    Walk walk(start);
    bool planned = false;
    int chunk = 0;
    // Later levels let the trace climb higher before it is bought down: the attack itself adds at
    // most 45 (a relay cracked, logins, exploit, decrypt, crack), so it starts at 45 at the most.
    const int calm = std::min(35 + 5 * index, 70), ready = std::min(5 + 5 * index, 45);
    for (int round = 0; round < 12; ++round) {
        Walk w(start);
        chunk = transferChunk(start);
        w.line("# " + lv.folder + " of a generated story: the walkthrough it was proved with");
        w.line("seed " + std::to_string(rng.range(1, 999)));
        w.line("expect-state mode MODE_LEVELINTRO");
        w.line("key enter");
        w.line("expect-state mode MODE_INGAME");
        w.connect(gate.name, 80);
        w.cmd("cat " + note.name, p1);
        w.logout();
        w.login(gate.name, p1);
        w.connect(gate.name, 21);
        w.cmd("cat " + memo.name, bank.name);
        w.download(seal);
        if (exploit && !ownForum) w.download(exploitFile);
        w.logout();
        w.cmd("scan " + bank.name, "pemindaian selesai");
        w.traceUp(TRACE_FOR_SCAN);
        w.crack(bank.name, 23, 4, 0);
        w.connect(bank.name, 80);
        for (int left = bankMoney; left > 0;) {
            const int amount = std::min(left, chunk);
            w.transfer(amount);
            left -= amount;
            // Trace is bought down while money comes in, so the long work starts low enough.
            while (w.rig.trace > calm && w.rig.money >= KILLTRACE_PRICE) w.killtrace();
        }
        w.deletelogs();
        w.logout();
        while (w.rig.trace > ready && w.rig.money >= KILLTRACE_PRICE + (upgrade ? up.price : 0))
            w.killtrace();
        if (upgrade && w.rig.money >= up.price) w.buy(up);
        if (upgrade && w.rig.cpuFactor() == start.cpuFactor() &&
            w.rig.firewallFactor() == start.firewallFactor()) {
            bankMoney += up.price;
            continue;
        }
        for (int r = 0; r < relays; ++r) {
            const Host& h = relayHosts[size_t(r)];
            if (r == 0) {
                w.crack(h.name, 23, 4, 0);
            } else {
                w.login(h.name, relayPasswords[size_t(r) - 1]);
            }
            const int port = r == 0 ? 23 : 22;
            w.connect(h.name, port);
            if (r + 1 < relays) w.cmd("cat " + h.files[0].name, relayHosts[size_t(r) + 1].name);
            w.deletelogs();
            w.logout();
        }
        for (int r = 0; r < relays; ++r)
            w.cmd("bounce " + relayHosts[size_t(r)].name, "Host ditambahkan ke bounced link");
        if (exploit) {
            if (ownForum) {
                w.connect(forum.name, 80);
                w.download(exploitFile);
                w.logout();
            }
            w.cmd("exec " + exploitFile.name + " " + target.name, "Password service telah");
            w.traceUp(TRACE_FOR_EXPLOIT);
        }
        if (keyBits > 0) w.decrypt(target.name, keyBits, relays);
        if (!exploit) w.crack(target.name, 22, sshLetters, relays);
        w.login(target.name, p2);
        w.connect(target.name, 443);
        w.download(data);
        w.upload(seal);
        w.deletelogs();
        w.connect(target.name, 22);
        w.cmd("delete " + log.name, "telah dihapus");
        w.logout();
        w.connect(gate.name, 21);
        w.deletelogs();
        w.logout();
        while (w.rig.trace >= want.traceLimit && w.rig.money >= KILLTRACE_PRICE) w.killtrace();
        if (w.rig.trace >= want.traceLimit || w.rig.money < goal) {
            bankMoney += std::max(goal - w.rig.money, KILLTRACE_PRICE);
            continue;
        }
        w.line("expect-state objectives XXXXXXX");
        w.cmd("nextlevel");
        w.line("frames-ms 500 36");
        w.line("expect-state mode MODE_LEVELCOMPLETED");
        walk = w;
        planned = true;
        break;
    }
    bank.money = bankMoney;

    // Positions: the gate and the bank near the player, the target further on.
    placer.place(rng, gate);
    placer.place(rng, bank);
    placer.place(rng, target);
    for (Host& h : relayHosts) placer.place(rng, h);
    if (ownForum) placer.place(rng, forum);

    lv.hosts = {gate, bank};
    for (const Host& h : relayHosts) lv.hosts.push_back(h);
    if (ownForum) lv.hosts.push_back(forum);
    lv.hosts.push_back(target);

    // Objectives: one of every kind.
    const std::string limit = std::to_string(want.traceLimit);
    lv.objectives = {
        {lowerData, "none", 1, say("Ambil ", "Get ") + lowerData,
         lowerData + say(" harus ada di localhost Anda.", " must be on your localhost.")},
        {seal.name, target.name, 4, say("Pasang ", "Plant ") + seal.name,
         say("Unggah ", "Upload ") + seal.name + say(" ke ", " to ") + target.name + "."},
        {log.name, target.name, 7, say("Hapus ", "Delete ") + log.name,
         log.name + say(" tidak boleh tersisa di ", " may not be left on ") + target.name + "."},
        {"none", target.name, 3, say("Bobol ", "Break into ") + target.name,
         say("Semua layanan ", "Every service of ") + target.name + say(" terbuka", " open") +
             (keyBits ? say(", kuncinya terpecahkan.", ", its key broken.") : ".")},
        {"none", bank.name, 5, say("Temukan ", "Find ") + bank.name,
         say("Scan server kas ", "Scan the cash server ") + bank.name + "."},
        {std::to_string(goal), "none", 2, say("Simpan $", "Keep $") + std::to_string(goal),
         say("Uang Anda paling sedikit $", "You hold at least $") + std::to_string(goal) + "."},
        {limit, "none", 6, say("Hapus jejak", "Wipe your tracks"),
         say("Pelacakan global di bawah ", "The global trace below ") + limit + "%."},
    };

    // Mails, one for each trigger kind, each telling what its step needs.
    const std::map<std::string, std::string> v = {
        {"N", std::to_string(index + 1)},
        {"CODE", code},
        {"DATA", lowerData},
        {"T", target.name},
        {"CO", theme.company.name},
        {"G", gate.name},
        {"H", bank.name},
        {"P1", p1},
        {"LIMIT", limit},
    };
    {
        std::string body =
            fill(dealt(kBriefOpenings, theme, kOpeningTable, index).text(), v) + "\n" +
            fill(dealt(kBriefGates, theme, kGateTable, index).text(), v) + "\n" +
            fill(say("Sandi ftp yang kau temukan dipakai dengan login {G} SANDI, lalu connect "
                     "{G} 21.",
                     "Use the ftp password you find with login {G} PASSWORD, then connect "
                     "{G} 21."),
                 v) +
            "\n" + dealt(kBriefEnds, theme, kEndTable, index).text();
        lv.mails.push_back(mail(
            1, sender, fill(dealt(kBriefSubjects, theme, kSubjectTable, index).text(), v), body));
    }
    {
        // The target and the arithmetic of its long work, before the player meets it.
        std::string body = target.name + ": ";
        body += exploit ? say("ssh dengan password 64 huruf, terlalu panjang untuk di-crack. ",
                              "ssh with a 64-letter password, too long to crack. ")
                        : say("ssh dengan password ", "ssh with a password of ") +
                              std::to_string(sshLetters) +
                              say(" huruf (crack ", " letters (crack ") + target.name + " 22). ";
        body += say("https terkunci sandi yang ada di ftp ",
                    "https locked by a password that sits on the ftp of ") +
                gate.name + " (login " + target.name + say(" SANDI).", " PASSWORD).");
        if (keyBits > 0) {
            body += say("\nKuncinya ", "\nIts key is ") + std::to_string(keyBits) +
                    say(" bit: decrypt butuh ", " bits: decrypt takes ") +
                    seconds1(start.decryptMs(keyBits)) +
                    say(" detik dengan mesinmu, pelacak memberi ",
                        " seconds on your machine, the tracer gives you ") +
                    seconds1(start.windowMs(0)) +
                    say(" detik. Login https baru diterima setelah kuncinya terpecahkan: decrypt "
                        "dulu.",
                        " seconds. An https login is only taken once the key is broken: decrypt "
                        "first.");
            if (!exploit)
                body += say(" Crack ssh butuh ", " Cracking ssh takes ") +
                        seconds1(start.crackMs(sshLetters)) + say(" detik.", " seconds.");
        }
        if (upgrade) {
            const std::string part = want.upgrade == 1 || up.code[0] == 'c' ? "CPU" : "firewall";
            body += say("\nUntuk itu kamu perlu ", "\nFor that you need a new ") + part +
                    say(" baru. Tunggu kabarku soal uangnya.", ". Wait for my word on the money.");
        }
        if (relays > 0)
            body += say("\nKamu butuh bounced link: tunggu suratku berikutnya.",
                        "\nYou need a bounced link: wait for my next mail.");
        lv.mails.push_back(mail(1, sender, say("Tentang ", "About ") + target.name, body));
        lv.mails.back().b = 20;
    }
    {
        std::string body =
            bank.name + say(" menyimpan $", " holds $") + std::to_string(bankMoney) +
            say(". Telnet di port 23 berpassword 4 huruf:\n  crack ",
                ". Its telnet on port 23 has a 4-letter password:\n  crack ") +
            bank.name + say(" 23\nLalu connect ", " 23\nThen connect ") + bank.name +
            say(" 80 dan kirim uangnya dengan transfer, paling banyak $",
                " 80 and move the money with transfer, at most $") +
            std::to_string(chunk) +
            say(" sekali kirim: pelacak memberi ", " at a time: the tracer gives you ") +
            seconds1(start.windowMs(0)) + say(" detik, transfer $", " seconds, transfer moves $") +
            std::to_string(TRANSFER_DOLLARS_PER_S * start.modemFactor()) +
            say(" per detik.", " a second.");
        Mail m = mail(3, sender, say("Kas ", "Cash at ") + std::string(theme.company.tag), body);
        m.host = bank.name;
        lv.mails.push_back(m);
    }
    {
        Mail m(4);
        m.sender = sender;
        if (upgrade) {
            const bool cpu = up.code[0] == 'c';
            m.a = up.price;
            m.subject = cpu ? say("Waktunya CPU baru", "Time for a new CPU")
                            : say("Waktunya firewall baru", "Time for a new firewall");
            m.body =
                say("Uangmu cukup. Ketik:\n  upgrade ", "You have the money. Type:\n  upgrade ") +
                up.code + say("\nharganya $", "\nit costs $") + std::to_string(up.price) + ". ";
            m.body += cpu ? "Decrypt " + target.name + say(" lalu butuh ", " then takes ") +
                                seconds1(up.after.decryptMs(keyBits)) + say(" detik.", " seconds.")
                          : say("Pelacak lalu memberi ", "The tracer then gives you ") +
                                seconds1(up.after.windowMs(0)) + say(" detik.", " seconds.");
            if (relays > 0)
                m.body += say(" Itu belum cukup tanpa bounced link.",
                              " That is not enough without a bounced link.");
        } else {
            m.a = goal;
            m.subject = say("Uang sudah cukup", "Enough money");
            m.body = say("Kamu sudah memegang $", "You already hold $") + std::to_string(goal) +
                     say(". Simpan sebanyak itu sampai akhir: killtrace memakan $",
                         ". Keep that much to the end: killtrace eats $") +
                     std::to_string(KILLTRACE_PRICE) + say(" sekali pakai.", " a time.");
        }
        lv.mails.push_back(m);
    }
    if (relays > 0) {
        std::string body = say("Dengan ", "With ") + std::to_string(relays) +
                           say(" server di bounced link, pelacak memberi ",
                               " servers on the bounced link, the tracer gives you ") +
                           seconds1(strong.windowMs(relays)) +
                           say(" detik. Relaymu: ", " seconds. Your relays: ");
        for (int r = 0; r < relays; ++r)
            body += relayHosts[size_t(r)].name + (r + 1 < relays ? ", " : ".");
        body += say(" Yang pertama: crack ", " The first: crack ") + relayHosts[0].name +
                say(" 23 (4 huruf). Sandi relay berikutnya ada di catatan pada port relay "
                    "sebelumnya yang terkunci: connect, cat, lalu login.\nLalu:\n",
                    " 23 (4 letters). The password of each next relay is in a note on the locked "
                    "port of the relay before it: connect, cat, then login.\nThen:\n");
        for (int r = 0; r < relays && r < 3; ++r)
            body += "  bounce " + relayHosts[size_t(r)].name + "\n";
        body += say("Setiap server hanya 3 kali. Server di link tidak bisa di-connect.",
                    "Each server only 3 times. A server on the link cannot be connected to.");
        lv.mails.push_back(mail(1, sender, say("Jembatan", "Bridge"), body));
        lv.mails.back().b = 40;
    }
    if (exploit) {
        const std::string where =
            ownForum ? forum.name + " port 80" : say("ftp ", "the ftp of ") + gate.name;
        std::string body =
            say("Untuk ssh ", "For the ssh of ") + target.name +
            say(" ada exploit di ", " there is an exploit on ") + where + ": " + exploitFile.name +
            say(". Unduh, logout, lalu:\n  exec ", ". Download it, logout, then:\n  exec ") +
            exploitFile.name + " " + target.name;
        lv.mails.push_back(mail(1, sender, say("Kunci ssh", "The ssh key"), body));
        lv.mails.back().b = 30;
    }
    {
        Mail m = mail(2, sender, target.name + say(" terbuka", " is open"),
                      say("Masuk lewat https:\n  connect ", "Go in through https:\n  connect ") +
                          target.name + say(" 443\nUnduh ", " 443\nDownload ") + lowerData +
                          say(", tunggu sampai selesai, baru unggah ",
                              ", wait until it is done, only then upload ") +
                          seal.name +
                          say(": perintah baru membatalkan yang masih berjalan.",
                              ": a new command cancels the one still running."));
        m.host = target.name;
        lv.mails.push_back(m);
    }
    {
        Mail m = mail(5, sender, say("Data diterima", "Data received"),
                      say("Bagus, ", "Good, ") + lowerData +
                          say(" sudah di tanganmu. Jangan lupa ", " is yours. Do not forget ") +
                          seal.name + say(" di ", " on ") + target.name + ".");
        m.file = lowerData;
        lv.mails.push_back(m);
    }
    {
        Mail m = mail(6, sender, say("Segel terpasang", "Seal planted"),
                      say("Sekarang hapus ", "Now delete ") + log.name +
                          say(" di port 22:\n  connect ", " on port 22:\n  connect ") +
                          target.name + " 22\n  delete " + log.name);
        m.file = seal.name;
        m.host = target.name;
        lv.mails.push_back(m);
    }
    {
        Mail m = mail(7, sender, say("Bersihkan jejak", "Clean up"),
                      say("Log sudah hilang. Pelacakan global harus di bawah ",
                          "The log is gone. The global trace must get below ") +
                          limit +
                          say("%. Connect ke setiap server yang kamu sentuh dan ketik deletelogs, "
                              "lalu killtrace ($",
                              "%. Connect to every server you touched and type deletelogs, "
                              "then killtrace ($") +
                          std::to_string(KILLTRACE_PRICE) + say(", turun ", ", down ") +
                          std::to_string(KILLTRACE_POINTS) + say("%). Sisakan $", "%). Keep $") +
                          std::to_string(goal) +
                          say(", lalu ketik nextlevel.", ", then type nextlevel."));
        m.file = log.name;
        m.host = target.name;
        lv.mails.push_back(m);
    }

    // Intro texts.
    lv.intro1 =
        say("KONTRAK ", "CONTRACT ") + std::to_string(index + 1) +
        say(": OPERASI ", ": OPERATION ") + upper(code) + "\n\n" +
        joinLines(wrap(fill(dealt(kBriefOpenings, theme, kOpeningTable, index + 1).text(), v), 68));
    std::string summary = say("Sasaran: ", "Target: ") + target.name +
                          say(". Pintu masuk: ", ". Way in: ") + gate.name + ".";
    if (keyBits)
        summary += say(" Kunci ", " A ") + std::to_string(keyBits) + say(" bit.", "-bit key.");
    if (upgrade)
        summary += say(" Perlu ", " Needs a new ") +
                   std::string(up.code[0] == 'c' ? "CPU" : "firewall") + say(" baru.", ".");
    if (relays)
        summary += say(" Perlu bounced link ", " Needs a bounced link of ") +
                   std::to_string(relays) + say(" server.", " servers.");
    if (exploit)
        summary += say(" Ssh hanya terbuka dengan exploit.", " Ssh opens only to an exploit.");
    summary +=
        say("\nAkhiri dengan pelacakan global di bawah ", "\nFinish with the global trace below ") +
        limit + say("% dan $", "% and $") + std::to_string(goal) +
        say(" di akun.", " in the account.");
    lv.intro2 = joinLines(wrap(summary, 100));

    lv.script = walk.text;
    lv.end = walk.rig;
    lv.needs.commands = walk.commands;
    lv.needs.moneySpent = walk.spent;
    lv.needs.cpuFactor = walk.rig.cpuFactor();
    lv.needs.firewallFactor = walk.rig.firewallFactor();
    lv.needs.relays = relays;
    lv.needs.exploit = exploit;
    lv.needs.peakTrace = walk.peak;
    lv.needs.traceRaised = walk.raised;
    lv.needs.traceLimit = want.traceLimit;
    if (walk.late || !planned) lv.needs.commands = -1;
    return lv;
}

// ---------------------------------------------------------------- pictures
uint32_t hash2(uint64_t seed, int x, int y) {
    return uint32_t(mix(seed, (uint64_t(uint32_t(x)) << 32) | uint32_t(y)));
}

// Smooth noise 0..1 on a lattice of cell pixels.
double noise(uint64_t seed, double x, double y, int cell) {
    const int cx = int(x) / cell, cy = int(y) / cell;
    const double fx = (x - cx * cell) / cell, fy = (y - cy * cell) / cell;
    auto at = [&](int i, int j) { return (hash2(seed, cx + i, cy + j) & 0xFFFF) / 65535.0; };
    auto s = [](double t) { return t * t * (3 - 2 * t); };
    const double a = at(0, 0) + (at(1, 0) - at(0, 0)) * s(fx);
    const double b = at(0, 1) + (at(1, 1) - at(0, 1)) * s(fx);
    return a + (b - a) * s(fy);
}

uint32_t rgb(int r, int g, int b) {
    auto c = [](int v) { return uint32_t(std::clamp(v, 0, 255)); };
    uint32_t out = c(r) << 16 | c(g) << 8 | c(b);
    return out == 0 ? 0x010101 : out;  // exact black is the transparent colour
}

struct Palette {
    int sea[3], land[3], line[3];
};
const Palette kPalettes[] = {
    {{6, 18, 14}, {22, 58, 40}, {40, 110, 70}},
    {{6, 12, 24}, {20, 40, 74}, {50, 90, 150}},
    {{18, 10, 6}, {62, 40, 18}, {140, 90, 40}},
    {{14, 8, 22}, {48, 28, 70}, {110, 70, 150}},
};

bool writeMap(const fs::path& path, uint64_t seed) {
    const Palette& p = kPalettes[seed % std::size(kPalettes)];
    return writeBmp24(path.string(), 690, 320, [&](int x, int y) {
        const double n = 0.65 * noise(seed, x, y, 90) + 0.35 * noise(seed ^ 0xABCD, x, y, 31);
        const bool land = n > 0.52;
        const bool coast = std::abs(n - 0.52) < 0.008;
        const int* c = land ? p.land : p.sea;
        if (coast) c = p.line;
        int r = c[0], g = c[1], b = c[2];
        if (x % 46 == 0 || y % 40 == 0) r += 8, g += 10, b += 10;
        if (land && (hash2(seed, x, y) % 997) == 0)
            r = p.line[0] + 60, g = p.line[1] + 60, b = p.line[2] + 60;
        return rgb(r, g, b);
    });
}

// A skyline at night over a glow, with lit windows: a different town for every level.
bool writeIntro(const fs::path& path, uint64_t seed) {
    const Palette& p = kPalettes[(seed >> 8) % std::size(kPalettes)];
    Rng rng(seed);
    std::vector<int> roof(240);
    for (int x = 0; x < 240;) {
        const int w = rng.range(14, 34), h = rng.range(30, 110);
        for (int i = x; i < std::min(240, x + w); ++i) roof[size_t(i)] = 180 - h;
        x += w + rng.range(0, 4);
    }
    return writeBmp24(path.string(), 240, 180, [&](int x, int y) {
        if (y >= roof[size_t(x)]) {
            const bool window = (x % 6 == 2 || x % 6 == 3) && y % 9 < 4 &&
                                (hash2(seed, x / 6, y / 9) % 5) == 0 && y > roof[size_t(x)] + 4;
            if (window) return rgb(p.line[0] + 90, p.line[1] + 90, p.line[2] + 60);
            return rgb(p.sea[0] + 4, p.sea[1] + 4, p.sea[2] + 4);
        }
        const double t = y / 180.0;
        return rgb(int(p.sea[0] + (p.land[0] - p.sea[0]) * t * 1.6),
                   int(p.sea[1] + (p.land[1] - p.sea[1]) * t * 1.6),
                   int(p.sea[2] + (p.land[2] - p.sea[2]) * t * 1.6));
    });
}

// ---------------------------------------------------------------- files
bool writeLevel(const fs::path& folder, const Level& lv) {
    std::error_code ec;
    fs::remove_all(folder, ec);
    bool ok = writeText(folder / "levelinfo",
                        std::to_string(lv.localX) + " " + std::to_string(lv.localY) + "\n");
    std::string hostlist = std::to_string(lv.hosts.size()) + "\n";
    for (const Host& h : lv.hosts) {
        hostlist += h.name + (h.known ? " 1\n" : " 0\n");
        const fs::path hp = folder / h.name;
        ok = ok && writeText(hp / "info", std::to_string(h.x) + " " + std::to_string(h.y) + " " +
                                              std::to_string(h.money) + " " +
                                              std::to_string(h.keyBits) + "\n");
        std::string services = std::to_string(h.services.size()) + "\n";
        for (const Service& s : h.services)
            services += std::to_string(s.port) + " " + s.name + " " + s.password + "\n";
        ok = ok && writeText(hp / "services", services);
        std::string rules;
        int ruleCount = 0;
        fs::create_directories(hp / "files", ec);
        for (const File& f : h.files) {
            ok = ok && writeText(hp / "files" / f.name, f.text);
            for (int port : f.ports) {
                rules += std::to_string(port) + " " + f.name + "\n";
                ++ruleCount;
            }
        }
        ok = ok && writeText(hp / "filerules", std::to_string(ruleCount) + "\n" + rules);
        for (const auto& [port, text] : h.motd)
            ok = ok && writeText(hp / "motd" / std::to_string(port), text);
    }
    ok = ok && writeText(folder / "hostlist", hostlist);
    std::string list = std::to_string(lv.mails.size()) + "\n";
    for (size_t i = 0; i < lv.mails.size(); ++i) {
        const Mail& m = lv.mails[i];
        char file[32];
        std::snprintf(file, sizeof file, "pesan-%02d", int(i) + 1);
        list += std::to_string(m.kind) + " " + std::to_string(m.a) + " " + std::to_string(m.b) +
                " " + m.file + " " + m.host + " " + file + "\n";
        ok = ok && writeText(folder / "data_messages" / file,
                             m.sender + "\n" + m.subject + "\n" + joinLines(wrap(m.body, 40)));
    }
    ok = ok && writeText(folder / "data_messages" / "list_messages", list);
    std::string objectives = std::to_string(lv.objectives.size()) + "\n";
    for (const Objective& o : lv.objectives)
        objectives += o.param + " " + o.host + " " + std::to_string(o.kind) + "\n" + o.title +
                      "\n" + o.description + "\n";
    ok = ok && writeText(folder / "level_objectives", objectives);
    ok = ok && writeText(folder / "levelintro-text-1", lv.intro1);
    ok = ok && writeText(folder / "levelintro-text-2", lv.intro2);
    ok = ok && writeText(folder / "walkthrough.ngs", lv.script);
    ok = ok && writeMap(folder / "targetmap.bmp", lv.pictureSeed);
    ok = ok && writeIntro(folder / "introimage.bmp", lv.pictureSeed ^ 0x5EED);
    return ok;
}

// The story file. A contract is made in one language; in English its story file also names it on
// the English lines, so a player who reads English sees it as made.
std::string storyFileText(const Theme& theme, const GenerateOptions& options, int levels) {
    const std::string description = theme.title + " - " + theme.company.name + ", " +
                                    std::to_string(levels) + say(" misi", " missions");
    std::string text = theme.title + "\nzem-stories/" + options.name + "\n" + description + "\n";
    if (options.language != ng::Language::Indonesian) {
        const std::string code = ng::languageCode(options.language);
        text += "title-" + code + " " + theme.title + "\ndescription-" + code + " " + description +
                "\n";
    }
    return text;
}

Theme makeTheme(uint32_t seed, int levels) {
    Rng rng(mix(seed, 0xC0FFEE));
    Theme t;
    t.company = rng.pick(kCompanies);
    t.client = rng.pick(kClients);
    for (const char* c : kCodenames) t.codenames.push_back(c);
    rng.shuffle(t.codenames);
    t.title = say("Kontrak ", "Contract ") + std::to_string(seed);
    for (size_t& turn : t.turns) turn = size_t(rng.below(1000));
    (void)levels;
    return t;
}

// A game folder of its own for the proof: the content of the current one by links, with fresh
// folders for what the game writes (profiles, options, log), so proving leaves no trace in the
// player's game.
class ProofFolder {
  public:
    ProofFolder(const fs::path& game, const fs::path& storyFolder, const fs::path& storyFile,
                const std::string& name) {
        std::string tmpl = (fs::temp_directory_path() / "nullgrid-bukti-XXXXXX").string();
        if (!mkdtemp(tmpl.data())) return;
        dir_ = tmpl;
        std::error_code ec;
        // The content comes from the data folder and then from the game folder (the player's,
        // whose entries win), as the game itself finds it.
        std::vector<fs::path> sources;
        if (dataFolder() != ".") sources.push_back(dataFolder());
        sources.push_back(game);
        auto link = [&](const fs::path& from, const fs::path& to) {
            std::error_code ignored;
            fs::remove(to, ignored);
            fs::create_symlink(fs::absolute(from), to, ec);
        };
        fs::create_directories(dir_ / "zem-savegames", ec);
        fs::create_directories(dir_ / "zem-stories", ec);
        for (const fs::path& source : sources) {
            for (const auto& e : fs::directory_iterator(source, ec)) {
                const std::string n = e.path().filename().string();
                if (n == "zem-savegames" || n == "zem-data" || n == "zem-stories" ||
                    n == "application.log" || n == "nullgrid.lock")
                    continue;
                link(e.path(), dir_ / n);
            }
            if (fs::is_directory(source / "zem-data"))
                fs::copy(source / "zem-data", dir_ / "zem-data",
                         fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
            std::error_code noStories;  // a source without stories of its own is fine
            for (const auto& e : fs::directory_iterator(source / "zem-stories", noStories))
                link(e.path(), dir_ / "zem-stories" / e.path().filename());
        }
        fs::remove(dir_ / "zem-stories" / name, ec);
        fs::create_directory_symlink(fs::absolute(storyFolder), dir_ / "zem-stories" / name, ec);
        fs::remove(dir_ / (name + ".mod"), ec);
        fs::copy_file(storyFile, dir_ / (name + ".mod"), ec);
        ok_ = !ec;
    }
    ~ProofFolder() {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }
    bool ok() const { return ok_; }
    const fs::path& path() const { return dir_; }

  private:
    fs::path dir_;
    bool ok_ = false;
};

// Runs in dir and comes back, whatever happens inside.
class InFolder {
  public:
    explicit InFolder(const fs::path& dir) : old_(fs::current_path()) { fs::current_path(dir); }
    ~InFolder() {
        std::error_code ec;
        fs::current_path(old_, ec);
    }

  private:
    fs::path old_;
};

// The game's own folders for the player's data are pointed into the proof folder while it runs.
class ProofEnvironment {
  public:
    explicit ProofEnvironment(const fs::path& dir) {
        for (const char* var : {"XDG_DATA_HOME", "XDG_CONFIG_HOME"}) {
            const char* old = std::getenv(var);
            saved_.push_back({var, old ? std::optional<std::string>(old) : std::nullopt});
            setenv(var, (dir / "xdg").c_str(), 1);
        }
    }
    ~ProofEnvironment() {
        for (const auto& [var, value] : saved_) {
            if (value)
                setenv(var, value->c_str(), 1);
            else
                unsetenv(var);
        }
    }

  private:
    std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace

std::string generatedWalkthroughPath(const std::string& outDir, const std::string& name,
                                     int index) {
    return (fs::path(outDir) / "zem-stories" / name / levelFolder(index) / "walkthrough.ngs")
        .string();
}

GenerateReport generateStory(const GenerateOptions& options, const GenerateProgress& progress) {
    GenerateReport report;
    if (!isStoryName(options.name)) {
        report.error = "a story name is 2 to 40 letters, digits, '-' or '_': " + options.name;
        return report;
    }
    if (options.levels < 1 || options.levels > GENERATE_MAX_LEVELS) {
        report.error =
            "a generated story has 1 to " + std::to_string(GENERATE_MAX_LEVELS) + " levels";
        return report;
    }
    const fs::path out = options.outDir.empty() ? fs::path(".") : fs::path(options.outDir);
    const fs::path storyFile = out / (options.name + ".mod");
    const fs::path folder = out / "zem-stories" / options.name;
    std::error_code ec;
    for (const fs::path& p : {storyFile, folder})
        if (fs::exists(fs::symlink_status(p, ec))) {
            report.error = p.string() + " already exists; nothing was written";
            return report;
        }
    const int steps = options.levels * (options.prove ? 2 : 1);
    auto tell = [&](int step, const std::string& what) {
        if (progress) progress(step, steps, what);
    };

    // The words follow the story's language for this call only; chance does not.
    struct LanguageScope {
        explicit LanguageScope(ng::Language l) : saved(gStoryLanguage) { gStoryLanguage = l; }
        ~LanguageScope() { gStoryLanguage = saved; }
        ng::Language saved;
    } language(options.language);
    const Theme theme = makeTheme(options.seed, options.levels);
    const int K = options.levels;
    std::vector<Level> levels(static_cast<size_t>(K));
    std::vector<int> attempts(static_cast<size_t>(K), 0);
    // Levels from `from` on are made (again) for the machine the one before hands over.
    auto makeFrom = [&](int from) -> bool {
        Rig rig = from > 0 ? levels[size_t(from) - 1].end : Rig();
        for (int i = from; i < K; ++i) {
            tell(i, say("Menyusun misi ", "Building mission ") + std::to_string(i + 1));
            levels[size_t(i)] = makeLevel(theme, options.seed, i, attempts[size_t(i)], rig);
            if (levels[size_t(i)].needs.commands < 0) {
                report.error =
                    "level " + std::to_string(i + 1) + " has no plan that beats its trace";
                return false;
            }
            if (!writeLevel(folder / levels[size_t(i)].folder, levels[size_t(i)])) {
                report.error = "could not write " + (folder / levels[size_t(i)].folder).string();
                return false;
            }
            rig = levels[size_t(i)].end;
        }
        return true;
    };
    auto failed = [&] {
        std::error_code e;
        fs::remove_all(folder, e);
        fs::remove(storyFile, e);
        return report;
    };

    bool ok = writeText(storyFile, storyFileText(theme, options, K));
    std::string list = std::to_string(K) + "\n";
    for (int i = 0; i < K; ++i) list += levelFolder(i) + "\n";
    ok = ok && writeText(folder / "level-list", list);
    ok = ok && copyFinalePicture(folder / "mod-completed.png", options.language);
    if (!ok) {
        report.error = "could not write the story into " + out.string();
        return failed();
    }
    if (!makeFrom(0)) return failed();

    if (options.prove) {
        const fs::path game = fs::current_path();
        constexpr int kAttempts = 4;
        for (;;) {
            std::vector<std::string> scripts;
            for (int i = 0; i < K; ++i)
                scripts.push_back(
                    fs::absolute(generatedWalkthroughPath(out.string(), options.name, i)));
            ProofFolder proof(game, folder, storyFile, options.name);
            if (!proof.ok()) {
                report.error = "could not set up a folder for the proof";
                return failed();
            }
            std::vector<LevelProof> proofs;
            std::ostringstream transcript;
            {
                ProofEnvironment env(proof.path());
                InFolder inside(proof.path());
                proofs = proveStory(options.name + ".mod", scripts, transcript,
                                    [&](const LevelProof& p) {
                                        tell(K + p.level, say("Menguji misi ", "Testing mission ") +
                                                              std::to_string(p.level + 1));
                                    });
            }
            int bad = -1;
            for (int i = 0; i < K && bad < 0; ++i)
                if (i >= int(proofs.size()) || !proofs[size_t(i)].finished) bad = i;
            if (bad < 0) {
                for (int i = 0; i < K; ++i)
                    levels[size_t(i)].needs.provenSeconds = proofs[size_t(i)].seconds;
                break;
            }
            const std::string why =
                bad < int(proofs.size()) ? proofs[size_t(bad)].outcome : "the proof did not start";
            if (++attempts[size_t(bad)] >= kAttempts) {
                report.error = "level " + std::to_string(bad + 1) + " failed its proof " +
                               std::to_string(kAttempts) + " times (" + why + ")\n" +
                               transcript.str();
                return failed();
            }
            ++report.regenerated;
            report.log.push_back("level " + std::to_string(bad + 1) + " failed its proof (" + why +
                                 "); made anew");
            if (!makeFrom(bad)) return failed();
        }
    }
    for (const Level& lv : levels) report.levels.push_back(lv.needs);
    tell(steps, say("Selesai", "Done"));
    report.ok = true;
    return report;
}
