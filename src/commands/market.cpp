// config, upgrade, downgrade: the hardware market. Money from hosts buys faster parts; selling
// everything returns 90 percent of what was added above the standard machine.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>

#include "commands/commands.h"
#include "commands/engine.h"
#include "commands/param_words.h"
#include "config/language.h"
#include "config/saturate.h"
#include "player/player.h"

namespace {

// The separator line between the sections of the config report.
constexpr const char* DASHES = "\n ------------------------------------- ";
// Appended, translated, after every refused upgrade code and after every refused fit.
constexpr const char* UPGRADE_HINT =
    N_("\n Ketik: UPGRADE, untuk melihat kode-kode upgrade yang tersedia.\n");
// Subtracted from the summed prices in downgrade, so only what lies above the standard machine is
// paid for.
constexpr int STANDARD_CONFIGURATION_PRICE = 6000;

// The numbers of this enum are shown to the player in the "Upgrade parameter" line, so their
// values are visible.
enum Category {
    CAT_NONE = 0,
    CAT_CPU = 1,
    CAT_MEMORY = 2,
    CAT_FIREWALL = 3,
    CAT_MODEM = 4,
    CAT_ADAPTER = 5
};

// Name of an installed part; an empty (or unreadable) slot shows as not present.
const char* partName(HardwareKind kind, int tier) {
    const HardwareModel* m = hardwareModel(kind, tier);
    return m ? m->name : ng::tr("(tidak ada)");
}

// An empty or unreadable slot adds 0 to the downgrade total.
int partPrice(HardwareKind kind, int tier) {
    const HardwareModel* m = hardwareModel(kind, tier);
    return m ? m->price : 0;
}

void printStorage() {
    // The free space is memory minus used. It is the same line ls prints while at home.
    const int memory = gPlayer.memorySize(), used = gPlayer.usedStorage();
    consolePrint("\n Ruang penyimpanan: %d Mb (Tergunakan: %d Mb | Sisa: %d Mb)", memory, used,
                 memory - used);
}

// Offers of one kind: every tier above `installed` (for the two-slot kinds, above the weaker
// slot, so tier 0 is offered while slot 2 is empty).
void listOffers(const char* heading, HardwareKind kind, int installed, const char* format) {
    consolePrint("%s", heading);
    // The installed tier is already the top one, so "none" is printed and the loop below runs zero
    // times.
    if (installed >= HW_MODELS_PER_KIND - 1) consolePrint("tidak ada");
    // Both an empty slot (-1) and anything lower start the offers at tier 0. Otherwise they start
    // one above the installed tier. Example: installed 1 lists tiers 2 up to the last one.
    for (int tier = installed < -1 ? 0 : installed + 1; tier < HW_MODELS_PER_KIND; ++tier)
        consolePrint(format, HardwareCatalogue[kind][tier].name,
                     HardwareCatalogue[kind][tier].price, tier);
}

// For CPU and memory, the weaker of the two slots decides which offers are listed.
int lower(int a, int b) {
    return a < b ? a : b;
}

void listUpgrades() {
    consolePrint("\n Kode upgrade yang tersedia: ");
    consolePrint("\n ------------------------------------------- ");
    // Example: cpu1 2 and cpu2 -1 give lower -1, so every CPU tier from 0 is offered, because the
    // empty second slot could take any of them.
    listOffers("\n CPU: ", HW_CPU, lower(gPlayer.cpu1, gPlayer.cpu2),
               N_("\n - %s, harga: $%5d, Kode Upgrade: CPU%d"));
    listOffers("\n MEMORY: ", HW_MEMORY, lower(gPlayer.mem1, gPlayer.mem2),
               N_("\n - %s, harga: $%5d, Kode Upgrade: MEM%d"));
    listOffers("\n FIREWALL: ", HW_FIREWALL, gPlayer.firewall,
               N_("\n - %s, harga: $%5d, Kode Upgrade: FWL%d"));
    listOffers("\n MODEM: ", HW_MODEM, gPlayer.modem,
               N_("\n - %s, harga: $%5d, Kode Upgrade: MDM%d"));
    consolePrint("\n Neural Network Adapter: ");
    // nnadapter -1 means no adapter is installed; upgrade sets it to 0 when it fits one.
    if (gPlayer.nnadapter == -1)
        consolePrint("\n - Neural Network Adapter, harga: $%d, Kode Upgrade: NNA", NNADAPTER_PRICE);
    else
        consolePrint("tidak ada");
    consolePrint("\n ------------------------------------------- ");
    consolePrint("\n Ketik: UPGRADE CODE, untuk meng-upgrade. ");
    consolePrint("\n Catatan: kode upgrade dapat diketik dalam huruf kecil. ");
    consolePrint("\n");
}

// A two-slot part (CPU or memory): the weaker slot takes the new tier, so an empty second slot is
// filled first and on equal tiers the second slot is replaced. False when neither slot gains.
bool fitTwoSlotPart(int& slot1, int& slot2, int tier, const char* doing) {
    // A tier is accepted when it beats at least one slot. Example: slots 2 and -1 with tier 1: 1 >
    // -1, so it is accepted. Slot 1 (2) is not below slot 2 (-1), so slot 2 takes tier 1.
    if (!(tier > slot1 || tier > slot2)) return false;
    consolePrint("%s", ng::tr(doing));
    // Because tier beats at least one slot, it always beats the weaker slot picked here, so a fit
    // never lowers a slot.
    if (slot1 < slot2) {
        slot1 = tier;
        consolePrint("\n slot 1. Selesai!");
    } else {
        slot2 = tier;
        consolePrint("\n slot 2. Selesai!");
    }
    return true;
}

bool fitSinglePart(int& installed, int tier, const char* doing) {
    // An equal or lower tier is refused, so buying the installed model again costs nothing.
    if (tier <= installed) return false;
    consolePrint("%s", ng::tr(doing));
    installed = tier;
    consolePrint("\n Selesai!");
    return true;
}

void refuseCode(const char* code) {
    consolePrint("\n ERROR: kode yang dimasukkan salah: [%s]", code);
    consolePrint("%s", ng::tr(UPGRADE_HINT));
}

}  // namespace

void command_Config(const CommandParam&) {
    consolePrint("\n Konfigurasi hardware Anda saat ini: ");
    consolePrint("%s", DASHES);
    consolePrint("\n CPU Slot 1    : %s", partName(HW_CPU, gPlayer.cpu1));
    consolePrint("\n CPU Slot 2    : %s", partName(HW_CPU, gPlayer.cpu2));
    consolePrint("\n Memory Slot 1 : %s", partName(HW_MEMORY, gPlayer.mem1));
    consolePrint("\n Memory Slot 2 : %s", partName(HW_MEMORY, gPlayer.mem2));
    consolePrint("\n Modem         : %s", partName(HW_MODEM, gPlayer.modem));
    consolePrint("\n Firewall      : %s", partName(HW_FIREWALL, gPlayer.firewall));
    consolePrint("%s", DASHES);
    printStorage();
    consolePrint("%s", DASHES);
    consolePrint("\n Faktor pengurangan tracetime : %dx (firewall)", gPlayer.firewallFactor());
    consolePrint("\n Faktor peningkatan transfer  : %dx (modem)", gPlayer.modemFactor());
    consolePrint("\n Speed increase factor     : %dx (CPU)", gPlayer.cpuFactor());
    consolePrint("\n");
}

void command_Upgrade(const CommandParam& param) {
    const char* code = param.word(0);
    // UPGRADE with no code lists the offers instead of buying anything.
    if (code[0] == '\0') {
        listUpgrades();
        return;
    }
    consolePrint("\n Meningkatkan konfigurasi...");
    Category category = CAT_NONE;
    // The prefixes are compared case-sensitively against lower-case letters. They are all
    // distinct, so at most one of these tests matches.
    if (std::strncmp(code, "cpu", 3) == 0) category = CAT_CPU;
    if (std::strncmp(code, "mem", 3) == 0) category = CAT_MEMORY;
    if (std::strncmp(code, "fwl", 3) == 0) category = CAT_FIREWALL;
    if (std::strncmp(code, "mdm", 3) == 0) category = CAT_MODEM;
    if (std::strncmp(code, "nna", 3) == 0) category = CAT_ADAPTER;
    if (category == CAT_NONE) {
        refuseCode(code);
        return;
    }
    // The adapter has no tiers; whatever follows its three letters only shows in the parameter
    // line, and only when it is a digit.
    const bool digit = std::isdigit(static_cast<unsigned char>(code[3])) != 0;
    // Only the single character after the prefix is read. "cpu2" gives tier 2, and "cpu25" also
    // gives tier 2.
    const int tier = digit ? code[3] - '0' : 0;
    // A missing digit or a tier above 3 is refused before the catalogue is indexed, so the price
    // lookups below only see tiers 0 to 3.
    if (category != CAT_ADAPTER && (!digit || tier > 3)) {
        refuseCode(code);
        return;
    }
    consolePrint("\n Upgrade parameter: %d/%d", static_cast<int>(category), tier);

    // The adapter's price is the default; each of the other categories replaces it with its
    // catalogue entry.
    int price = NNADAPTER_PRICE;
    if (category == CAT_CPU) price = HardwareCatalogue[HW_CPU][tier].price;
    if (category == CAT_MEMORY) price = HardwareCatalogue[HW_MEMORY][tier].price;
    if (category == CAT_FIREWALL) price = HardwareCatalogue[HW_FIREWALL][tier].price;
    if (category == CAT_MODEM) price = HardwareCatalogue[HW_MODEM][tier].price;
    // Money is checked before the fit is tried. A player short of money gets the money refusal
    // even for a tier that would also be refused as a downgrade.
    if (gPlayer.mMoney < price) {
        consolePrint("\n ERROR: Tidak dapat menyelesaikan proses upgrade.");
        consolePrint("\n Uang Anda tidak cukup untuk melakukan upgrade.");
        consolePrint("\n Setidaknya Anda membutuhkan $%d.\n", price);
        return;
    }

    bool fitted = false;
    // Each case sets the refusal text, but it is printed only when nothing was fitted.
    const char* refusal = nullptr;
    switch (category) {
        case CAT_CPU:
            fitted =
                fitTwoSlotPart(gPlayer.cpu1, gPlayer.cpu2, tier, N_("\n Meningkatkan CPU ... "));
            refusal = N_("\n ERROR: Anda mencoba untuk memperbarui CPU menjadi lebih jelek.");
            break;
        case CAT_MEMORY:
            fitted =
                fitTwoSlotPart(gPlayer.mem1, gPlayer.mem2, tier, N_("\n Meningkatkan MEMORY ... "));
            refusal = N_("\n ERROR: Anda mencoba untuk memperbarui memori menjadi lebih jelek.");
            break;
        case CAT_FIREWALL:
            fitted = fitSinglePart(gPlayer.firewall, tier, N_("\n Meningkatkan FIREWALL ... "));
            refusal = N_("\n ERROR: Anda mencoba untuk memperbarui firewall menjadi lebih jelek.");
            break;
        case CAT_MODEM:
            fitted = fitSinglePart(gPlayer.modem, tier, N_("\n Meningkatkan MODEM ... "));
            refusal = N_("\n ERROR: Anda mencoba untuk memperbarui modem menjadi lebih jelek.");
            break;
        case CAT_ADAPTER:
            // A second adapter does nothing, so it is not sold twice.
            if (gPlayer.nnadapter == -1) {
                consolePrint("\n Memasang Neural Network Adapter ... ");
                // 0 marks the adapter as installed; downgrade counts its price only on that value.
                gPlayer.nnadapter = 0;
                consolePrint("\n Selesai!");
                fitted = true;
            }
            refusal = N_("\n ERROR: Neural Network Adapter sudah terpasang.");
            break;
        // Listed so the switch covers every enumerator. CAT_NONE has already returned above, so
        // fitted stays false here.
        case CAT_NONE:
            break;
    }
    if (!fitted) {
        consolePrint("%s", ng::tr(refusal));
        consolePrint("%s", ng::tr(UPGRADE_HINT));
        return;
    }
    // The price is taken only after a successful fit. It is negated in 64 bits before it goes to
    // addTo.
    addTo(gPlayer.mMoney, -int64_t(price));
    consolePrint("\n");
}

void command_Downgrade(const CommandParam& param) {
    consolePrint("\n");
    // Only the exact word "all" sells anything; any other parameter shows the usage text.
    if (!param.is("all")) {
        consolePrint(
            " Gunakan perintah ini untuk menjual hardware yang digunakan dengan harga 90%% dari "
            "harga baru.");
        consolePrint("\n Penggunaan:");
        consolePrint("\n DOWNGRADE ALL untuk menjual seluruh hardware.");
        consolePrint("\n");
        return;
    }
    consolePrint(" * Menjual semua hardware...");
    // The first term is widened to int64_t, so the whole sum of the six prices is computed in 64
    // bits.
    int64_t total = int64_t(partPrice(HW_MODEM, gPlayer.modem)) +
                    partPrice(HW_FIREWALL, gPlayer.firewall) + partPrice(HW_MEMORY, gPlayer.mem1) +
                    partPrice(HW_CPU, gPlayer.cpu1) + partPrice(HW_CPU, gPlayer.cpu2) +
                    partPrice(HW_MEMORY, gPlayer.mem2);
    if (gPlayer.nnadapter == 0) total += NNADAPTER_PRICE;
    // The standard machine is recognised by its slots, not by its total. Only in that case is
    // nothing sold and nothing reset.
    const bool standard = gPlayer.cpu1 == 0 && gPlayer.cpu2 == -1 && gPlayer.mem1 == 0 &&
                          gPlayer.mem2 == -1 && gPlayer.modem == 0 && gPlayer.firewall == 0 &&
                          gPlayer.nnadapter == -1;
    if (standard) {
        consolePrint("\n Anda hanya memiliki konfigurasi standar terinstall dalam hardware.");
        consolePrint("\n Anda tidak memiliki hardware untuk dijual.");
    } else {
        // The value is what lies above the standard price. Example: a total of 10000 gives a value
        // of 4000 and a refund of 3600.
        const int value = static_cast<int>(total - STANDARD_CONFIGURATION_PRICE);
        consolePrint("\n Hardware Anda berharga $%d", value);
        const int refund = static_cast<int>(int64_t(value) * 9 / 10);  // 90 %, toward zero
        consolePrint("\n Anda mendapatkan 90%% dari harga asli: %d", refund);
        // Money held at the 32-bit top (transfers stop there) must not wrap to a debt.
        addTo(gPlayer.mMoney, refund);
        // Every slot goes back to the values the standard check above tests, so a second DOWNGRADE
        // ALL finds a standard machine and pays nothing.
        gPlayer.cpu1 = 0;
        gPlayer.cpu2 = -1;
        gPlayer.mem1 = 0;
        gPlayer.mem2 = -1;
        gPlayer.modem = 0;
        gPlayer.firewall = 0;
        gPlayer.nnadapter = -1;
    }
    consolePrint("\n");
}
