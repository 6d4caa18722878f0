#include "unit/stories/walkthroughs.h"

namespace stories {

const std::vector<Walkthrough>& latihanWalkthroughs() {
    static const std::vector<Walkthrough> levels = {
        // Level 1: help, clear, scan, connect, ls, cat, logout, login, crack, download,
        // transfer, config, upgrade.
        {
            {"help", "BANTUAN CONSOLE"},
            {"clear", nullptr},
            {"scan server-latihan", "pemindaian selesai"},
            {"connect server-latihan 80", "Sukses. Kini komputer telah terhubung"},
            {"ls", "selamat-datang.txt"},
            {"cat selamat-datang.txt", "ombak77"},
            {"logout", "Memutus hubungan dari server-latihan"},
            {"login server-latihan ombak77", "Sukses! Password diterima!"},
            {"connect server-latihan 21", "Sukses"},
            {"cat catatan-admin.txt", "arsip-kampus"},
            {"@sec 150", nullptr},  // reading the mails; the 3-minute hint arrives meanwhile
            {"logout", nullptr},
            {"scan arsip-kampus", "(proteksi password:  4 karakter), layanan: telnet"},
            {"crack arsip-kampus 23", "Perintah sedang dijalankan"},
            {"@done", nullptr},
            {"connect arsip-kampus 23", "Sukses"},
            {"download tugas-akhir.doc", "Mengunduh tugas-akhir.doc"},
            {"@done", nullptr},
            {"ls", "tugas-akhir.doc"},
            {"transfer 1000", "Untuk menghentikan pengiriman"},
            {"@done", nullptr},
            {"logout", nullptr},
            {"config", "Konfigurasi hardware Anda saat ini"},
            {"upgrade", "Kode upgrade yang tersedia"},
            {"nextlevel", nullptr},
        },
        // Level 2: abort, exec, decrypt, upload, delete, bouncehelp, bounce, bounceinfo,
        // deletelogs, killtrace, upgrade with a code, downgrade.
        {
            {"connect menara-uji 80", "Sukses"},
            {"download rekaman-sinyal.log", "Mengunduh rekaman-sinyal.log"},
            {"@sec 3", nullptr},
            {"abort", "Pengunduhan file dibatalkan"},
            {"connect gerbang-lab 80", "Sukses"},
            {"cat petunjuk.txt", "exec ftp-bocor.exploit gerbang-lab"},
            {"download ftp-bocor.exploit", "Mengunduh"},
            {"@done", nullptr},
            {"logout", nullptr},
            {"exec ftp-bocor.exploit gerbang-lab", "Sukses! Password service telah dinonaktifkan"},
            {"connect gerbang-lab 21", "Sukses"},
            {"cat sandi-brankas.txt", "kunci-lab9"},
            {"download tanda-tangan.sig", "Mengunduh"},
            {"@done", nullptr},
            {"logout", nullptr},
            {"scan brankas-lab", "enkripsi kunci: 128 bit"},
            {"decrypt brankas-lab", "Perintah sedang dijalankan"},
            {"@done", nullptr},
            {"login brankas-lab kunci-lab9", "Sukses! Password diterima!"},
            {"connect brankas-lab 22", "Sukses"},
            {"upload tanda-tangan.sig", "Mengunggah tanda-tangan.sig"},
            {"@done", nullptr},
            {"delete log-penjaga.txt", "File log-penjaga.txt telah dihapus"},
            {"bouncehelp", nullptr},
            {"bounce gerbang-lab", "Host ditambahkan ke bounced link: [gerbang-lab]"},
            {"bounceinfo", "1 host terdapat dalam bounced link"},
            {"transfer 2000", "Untuk menghentikan pengiriman"},
            {"@done", nullptr},
            {"deletelogs", "Berusaha menghapus jejak pada server"},
            {"upgrade cpu0", "slot 2. Selesai!"},
            {"downgrade all", "Anda mendapatkan 90% dari harga asli: 1800"},
            {"killtrace", "$500 telah dikurangkan"},
            {"killtrace", "$500 telah dikurangkan"},
            {"killtrace", "$500 telah dikurangkan"},
            {"nextlevel", nullptr},
        },
    };
    return levels;
}

}  // namespace stories
