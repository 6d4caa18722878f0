// config, upgrade and downgrade: the texts, the slot rules, the money and the refund.
#include "cmds_world.h"

namespace {

// Closing hint appended to refusals of a wrong code and of a downgrade.
const char* const HINT = "\n Ketik: UPGRADE, untuk melihat kode-kode upgrade yang tersedia.\n";

// Mirrors the seven hardware fields of gPlayer. The defaults are the standard machine, where -1 in
// cpu2, mem2 and nnadapter shows as an empty slot or no adapter.
struct Hardware {
    int cpu1 = 0, cpu2 = -1, mem1 = 0, mem2 = -1, modem = 0, firewall = 0, nnadapter = -1;
    bool operator==(const Hardware& o) const {
        return cpu1 == o.cpu1 && cpu2 == o.cpu2 && mem1 == o.mem1 && mem2 == o.mem2 &&
               modem == o.modem && firewall == o.firewall && nnadapter == o.nnadapter;
    }
};

void install(const Hardware& h) {
    gPlayer.cpu1 = h.cpu1;
    gPlayer.cpu2 = h.cpu2;
    gPlayer.mem1 = h.mem1;
    gPlayer.mem2 = h.mem2;
    gPlayer.modem = h.modem;
    gPlayer.firewall = h.firewall;
    gPlayer.nnadapter = h.nnadapter;
}

// Reads the fields back in the same order as the struct, so == compares the result with a Hardware
// value.
Hardware installed() {
    return {gPlayer.cpu1,  gPlayer.cpu2,     gPlayer.mem1,     gPlayer.mem2,
            gPlayer.modem, gPlayer.firewall, gPlayer.nnadapter};
}

// Tier 3 in every slot, plus the adapter installed.
const Hardware MAXED = {3, 3, 3, 3, 3, 3, 0};

}  // namespace

using MarketCommands = CommandWorld;

TEST_F(MarketCommands, ConfigShowsPartsStorageAndFactors) {
    const char* dashes = "\n ------------------------------------- ";
    EXPECT_EQ(say("config"),
              std::string("\n Konfigurasi hardware Anda saat ini: ") + dashes +
                  "\n CPU Slot 1    : 1 Ghz CPU"
                  "\n CPU Slot 2    : (tidak ada)"
                  "\n Memory Slot 1 : 1 Gb QRam"
                  "\n Memory Slot 2 : (tidak ada)"
                  "\n Modem         : 1 Mbps Modem"
                  "\n Firewall      : (none)" +
                  dashes + "\n Ruang penyimpanan: 1024 Mb (Tergunakan: 0 Mb | Sisa: 1024 Mb)" +
                  dashes +
                  "\n Faktor pengurangan tracetime : 1x (firewall)"
                  "\n Faktor peningkatan transfer  : 1x (modem)"
                  "\n Speed increase factor     : 1x (CPU)\n");
    // Memory tiers 1 and 0 give 2 Gb + 1 Gb, so the free space reads 3072 Mb with nothing stored.
    install({2, 1, 1, 0, 3, 2, 0});
    const std::string s = say("config");
    for (const char* part :
         {"\n CPU Slot 2    : 2 Ghz CPU", "\n Memory Slot 2 : 1 Gb QRam", "Sisa: 3072 Mb)",
          "tracetime : 6x (firewall)", "transfer  : 16x (modem)", "factor     : 12x (CPU)"})
        EXPECT_NE(s.find(part), std::string::npos) << part;
}

TEST_F(MarketCommands, UpgradeListsOnlyWhatIsAboveTheInstalledParts) {
    const char* tail =
        "\n ------------------------------------------- "
        "\n Ketik: UPGRADE CODE, untuk meng-upgrade. "
        "\n Catatan: kode upgrade dapat diketik dalam huruf kecil. \n";
    // On the standard machine every CPU and memory tier is offered, tier 0 included, because the
    // second slot is empty. Firewall and modem start above the installed tier 0, and the adapter
    // is offered because none is installed.
    EXPECT_EQ(
        say("upgrade"),
        std::string(
            "\n Kode upgrade yang tersedia: \n ------------------------------------------- ") +
            "\n CPU: "
            "\n - 1 Ghz CPU, harga: $ 2000, Kode Upgrade: CPU0"
            "\n - 2 Ghz CPU, harga: $ 4000, Kode Upgrade: CPU1"
            "\n - 4 Ghz CPU, harga: $ 8000, Kode Upgrade: CPU2"
            "\n - 8 Ghz CPU, harga: $16000, Kode Upgrade: CPU3"
            "\n MEMORY: "
            "\n - 1 Gb QRam, harga: $ 2000, Kode Upgrade: MEM0"
            "\n - 2 Gb QRam, harga: $ 3000, Kode Upgrade: MEM1"
            "\n - 4 Gb QRam, harga: $ 4000, Kode Upgrade: MEM2"
            "\n - 8 Gb QRam, harga: $ 5000, Kode Upgrade: MEM3"
            "\n FIREWALL: "
            "\n - class 1 firewall, harga: $ 2000, Kode Upgrade: FWL1"
            "\n - class 2 firewall, harga: $ 3000, Kode Upgrade: FWL2"
            "\n - class 3 firewall, harga: $ 5000, Kode Upgrade: FWL3"
            "\n MODEM: "
            "\n - 2 Mbps Modem, harga: $ 2000, Kode Upgrade: MDM1"
            "\n - 4 Mbps Modem, harga: $ 3000, Kode Upgrade: MDM2"
            "\n - 8 Mbps Modem, harga: $ 4000, Kode Upgrade: MDM3"
            "\n Neural Network Adapter: "
            "\n - Neural Network Adapter, harga: $50000, Kode Upgrade: NNA" +
            tail);
    install(MAXED);
    EXPECT_EQ(
        say("upgrade"),
        std::string(
            "\n Kode upgrade yang tersedia: \n ------------------------------------------- ") +
            "\n CPU: tidak ada\n MEMORY: tidak ada\n FIREWALL: tidak ada\n MODEM: tidak ada"
            "\n Neural Network Adapter: tidak ada" +
            tail);
    // CPU slots at 3 and 2: the weaker slot decides, so CPU3 is still offered. Both memory slots
    // are full at tier 0, so memory starts at tier 1.
    install({3, 2, 0, 0, 1, 2, -1});  // the weaker CPU slot decides: CPU3 is still offered
    const std::string s = say("upgrade");
    EXPECT_NE(
        s.find("\n CPU: \n - 8 Ghz CPU, harga: $16000, Kode Upgrade: CPU3\n MEMORY: \n - 2 Gb"),
        std::string::npos);
    EXPECT_NE(s.find("\n FIREWALL: \n - class 3 firewall"), std::string::npos);
}

// Money left is money minus the listed price. For cpu2 that is 9000 - 8000 = 1000, for fwl2 3500 -
// 3000 = 500, and for nna7 50001 - 50000 = 1. Every refusal leaves the parts and the money
// untouched.
TEST_F(MarketCommands, UpgradeCodesPricesAndSlots) {
    const std::string head = "\n Meningkatkan konfigurasi...";
    struct Case {
        const char* line;
        Hardware before;
        int money;
        std::string expected;
        Hardware after;
        int moneyAfter;
    } cases[] = {
        // An empty second slot is filled first, even with the cheapest part.
        {"upgrade cpu0",
         {},
         2000,
         head + "\n Upgrade parameter: 1/0\n Meningkatkan CPU ... \n slot 2. Selesai!\n",
         {0, 0, 0, -1, 0, 0, -1},
         0},
        // The weaker slot is replaced; equal tiers replace slot 2.
        {"upgrade cpu2",
         {2, 1, 0, -1, 0, 0, -1},
         9000,
         head + "\n Upgrade parameter: 1/2\n Meningkatkan CPU ... \n slot 2. Selesai!\n",
         {2, 2, 0, -1, 0, 0, -1},
         1000},
        {"upgrade cpu3",
         {1, 2, 0, -1, 0, 0, -1},
         16000,
         head + "\n Upgrade parameter: 1/3\n Meningkatkan CPU ... \n slot 1. Selesai!\n",
         {3, 2, 0, -1, 0, 0, -1},
         0},
        {"upgrade mem2",
         {},
         4000,
         head + "\n Upgrade parameter: 2/2\n Meningkatkan MEMORY ... \n slot 2. Selesai!\n",
         {0, -1, 0, 2, 0, 0, -1},
         0},
        {"upgrade fwl2",
         {},
         3500,
         head + "\n Upgrade parameter: 3/2\n Meningkatkan FIREWALL ... \n Selesai!\n",
         {0, -1, 0, -1, 0, 2, -1},
         500},
        {"upgrade mdm3",
         {},
         4000,
         head + "\n Upgrade parameter: 4/3\n Meningkatkan MODEM ... \n Selesai!\n",
         {0, -1, 0, -1, 3, 0, -1},
         0},
        // The adapter ignores what follows its three letters; the parameter line shows a digit.
        {"upgrade nnax",
         {},
         50000,
         head + "\n Upgrade parameter: 5/0\n Memasang Neural Network Adapter ... \n Selesai!\n",
         {0, -1, 0, -1, 0, 0, 0},
         0},
        {"upgrade nna7",
         {},
         50001,
         head + "\n Upgrade parameter: 5/7\n Memasang Neural Network Adapter ... \n Selesai!\n",
         {0, -1, 0, -1, 0, 0, 0},
         1},
        // Refusals: wrong code, too little money, nothing better.
        {"upgrade cpu4",
         {},
         99999,
         head + "\n ERROR: kode yang dimasukkan salah: [cpu4]" + HINT,
         {},
         99999},
        {"upgrade cpu",
         {},
         99999,
         head + "\n ERROR: kode yang dimasukkan salah: [cpu]" + HINT,
         {},
         99999},
        {"upgrade xyz1",
         {},
         99999,
         head + "\n ERROR: kode yang dimasukkan salah: [xyz1]" + HINT,
         {},
         99999},
        {"upgrade CPU1",
         {},
         99999,
         head + "\n ERROR: kode yang dimasukkan salah: [CPU1]" + HINT,
         {},
         99999},
        {"upgrade mem1",
         {},
         2999,
         head + "\n Upgrade parameter: 2/1\n ERROR: Tidak dapat menyelesaikan proses upgrade."
                "\n Uang Anda tidak cukup untuk melakukan upgrade."
                "\n Setidaknya Anda membutuhkan $3000.\n",
         {},
         2999},
        {"upgrade cpu3", MAXED, 99999,
         head +
             "\n Upgrade parameter: 1/3"
             "\n ERROR: Anda mencoba untuk memperbarui CPU menjadi lebih jelek." +
             HINT,
         MAXED, 99999},
        {"upgrade mem0",
         {0, -1, 1, 1, 0, 0, -1},
         99999,
         head +
             "\n Upgrade parameter: 2/0"
             "\n ERROR: Anda mencoba untuk memperbarui memori menjadi lebih jelek." +
             HINT,
         {0, -1, 1, 1, 0, 0, -1},
         99999},
        {"upgrade fwl0",
         {},
         1000,
         head +
             "\n Upgrade parameter: 3/0"
             "\n ERROR: Anda mencoba untuk memperbarui firewall menjadi lebih jelek." +
             HINT,
         {},
         1000},
        {"upgrade mdm2", MAXED, 99999,
         head +
             "\n Upgrade parameter: 4/2"
             "\n ERROR: Anda mencoba untuk memperbarui modem menjadi lebih jelek." +
             HINT,
         MAXED, 99999},
        // A second adapter would do nothing: it is refused and costs nothing.
        {"upgrade nna",
         {0, -1, 0, -1, 0, 0, 0},
         60000,
         head + "\n Upgrade parameter: 5/0\n ERROR: Neural Network Adapter sudah terpasang." + HINT,
         {0, -1, 0, -1, 0, 0, 0},
         60000},
    };
    for (const Case& c : cases) {
        // Each case installs its own hardware and money first, so the cases do not depend on one
        // another.
        install(c.before);
        gPlayer.mMoney = c.money;
        EXPECT_EQ(say(c.line), c.expected) << c.line;
        // EXPECT_TRUE over == is used because Hardware has no printer for gtest.
        EXPECT_TRUE(installed() == c.after) << c.line;
        EXPECT_EQ(gPlayer.mMoney, c.moneyAfter) << c.line;
    }
}

TEST_F(MarketCommands, DowngradeUsageAndTheStandardMachine) {
    const char* usage =
        "\n Gunakan perintah ini untuk menjual hardware yang digunakan dengan harga 90% dari harga "
        "baru.\n Penggunaan:\n DOWNGRADE ALL untuk menjual seluruh hardware.\n";
    install(MAXED);
    // Only the exact word "all" sells. A different word, the uppercase form, extra words or no
    // word all print the usage and change nothing.
    for (const char* line : {"downgrade", "downgrade semua", "downgrade ALL", "downgrade all now"})
        EXPECT_EQ(say(line), usage) << line;
    EXPECT_TRUE(installed() == MAXED);
    install({});
    EXPECT_EQ(say("downgrade all"),
              "\n * Menjual semua hardware..."
              "\n Anda hanya memiliki konfigurasi standar terinstall dalam hardware."
              "\n Anda tidak memiliki hardware untuk dijual.\n");
    // With only the standard machine there is nothing to sell, and the money stays at 0.
    EXPECT_EQ(gPlayer.mMoney, 0);
}

// The value is the price of the installed parts minus the standard CPU, memory and modem (2000
// each), and the refund is 90% of it. For MAXED: 32000 + 10000 + 5000 + 4000 + 50000 = 101000,
// less 6000 is 95000, giving a refund of 85500.
TEST_F(MarketCommands, DowngradeRefundsNinetyPercentOfWhatWasAdded) {
    struct Case {
        Hardware before;
        int value, refund;
    } cases[] = {
        {{0, -1, 0, -1, 0, 0, 0}, 50000, 45000},  // only the adapter
        {{2, -1, 0, -1, 0, 0, -1}, 6000, 5400},   // CPU tier 2 in slot 1: 8000 - 2000
        {{0, 0, 0, -1, 0, 0, -1}, 2000, 1800},    // a second tier-0 CPU counts in full
        {{0, -1, 1, 2, 0, 0, -1}, 5000, 4500},    // memory: 3000 + 4000 - 2000
        {{0, -1, 0, -1, 2, 3, -1}, 6000, 5400},   // modem 3000 + firewall 5000 - 2000
        {MAXED, 95000, 85500},
    };
    for (const Case& c : cases) {
        install(c.before);
        // Starting from 7 shows that the refund is added to the balance, not assigned.
        gPlayer.mMoney = 7;
        EXPECT_EQ(say("downgrade all"),
                  "\n * Menjual semua hardware...\n Hardware Anda berharga $" +
                      std::to_string(c.value) +
                      "\n Anda mendapatkan 90% dari harga asli: " + std::to_string(c.refund) + "\n")
            << c.value;
        EXPECT_EQ(gPlayer.mMoney, 7 + c.refund) << c.value;
        EXPECT_TRUE(installed() == Hardware{}) << c.value;
    }
}

TEST_F(MarketCommands, DowngradeRefundStopsAtTheTopOfTheMoneyRange) {
    install(MAXED);
    // Adding 85500 to INT32_MAX - 1000 would overflow. The balance stops at INT32_MAX, while the
    // text still shows the full refund.
    gPlayer.mMoney = INT32_MAX - 1000;  // a rich career: transfers already stop at the top
    EXPECT_NE(say("downgrade all").find("harga asli: 85500"), std::string::npos);
    EXPECT_EQ(gPlayer.mMoney, INT32_MAX);
    EXPECT_TRUE(installed() == Hardware{});
}
