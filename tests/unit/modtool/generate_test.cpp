#include "modtool/generate.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "config/language.h"
#include "modtool/check.h"
#include "support/workdir.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Workdir;

// A game folder with the shipped data, where the stories are made.
struct ContractFolder : ::testing::Test {
    Workdir dir;
    void SetUp() override {
        fs::copy(fs::path(NG_SOURCE_DIR) / "data", dir.path(),
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing);
    }
};

std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Every file below root by its path relative to root, with its bytes.
std::map<std::string, std::string> filesBelow(const fs::path& root) {
    std::map<std::string, std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file()) out[fs::relative(e.path(), root).string()] = readAll(e.path());
    return out;
}

GenerateReport make(uint32_t seed, int levels, const std::string& name, bool prove,
                    const std::string& out = ".",
                    ng::Language language = ng::Language::Indonesian) {
    GenerateOptions o;
    o.language = language;
    o.seed = seed;
    o.levels = levels;
    o.name = name;
    o.prove = prove;
    o.outDir = out;
    return generateStory(o);
}

// The hosts a level's hostlist names, in its order.
std::vector<std::string> hostsOf(const fs::path& level) {
    std::istringstream hostlist(readAll(level / "hostlist"));
    int n = 0;
    hostlist >> n;
    std::vector<std::string> hosts;
    for (int i = 0; i < n; ++i) {
        std::string host, known;
        hostlist >> host >> known;
        hosts.push_back(host);
    }
    return hosts;
}

// Words of a level's files, by kind of content, for comparing two stories.
struct LevelWords {
    std::set<std::string> hosts, passwords;
    std::string mails, layout;
};
LevelWords wordsOf(const fs::path& level) {
    LevelWords w;
    for (const std::string& host : hostsOf(level)) {
        w.hosts.insert(host);
        std::istringstream services(readAll(level / host / "services"));
        int s = 0;
        services >> s;
        for (int j = 0; j < s; ++j) {
            std::string port, name, password;
            services >> port >> name >> password;
            if (password != "none" && password.compare(0, 2, "rn") != 0)
                w.passwords.insert(password);
        }
        w.layout += readAll(level / host / "info");
    }
    w.layout += readAll(level / "levelinfo");
    for (const auto& e : fs::directory_iterator(level / "data_messages"))
        if (e.path().filename() != "list_messages") w.mails += readAll(e.path());
    return w;
}

// Kinds of mail triggers, objectives and password forms a story uses.
struct StoryKinds {
    std::set<int> mails, objectives;
    std::set<std::string> passwords;  // none, random, scrambled, plain
};
StoryKinds kindsOf(const fs::path& story) {
    StoryKinds k;
    for (const auto& level : fs::directory_iterator(story)) {
        if (!level.is_directory()) continue;
        std::istringstream list(readAll(level.path() / "data_messages" / "list_messages"));
        int n = 0;
        list >> n;
        for (int i = 0; i < n; ++i) {
            int kind, a, b;
            std::string file, host, path;
            list >> kind >> a >> b >> file >> host >> path;
            k.mails.insert(kind);
        }
        std::istringstream objectives(readAll(level.path() / "level_objectives"));
        objectives >> n;
        std::string line;
        std::getline(objectives, line);
        for (int i = 0; i < n; ++i) {
            std::getline(objectives, line);
            std::istringstream words(line);
            std::string param, host;
            int kind = 0;
            words >> param >> host >> kind;
            k.objectives.insert(kind);
            std::getline(objectives, line);
            std::getline(objectives, line);
        }
        for (const auto& host : fs::directory_iterator(level.path())) {
            const fs::path services = host.path() / "services";
            if (!fs::exists(services)) continue;
            std::istringstream in(readAll(services));
            int s = 0;
            in >> s;
            for (int j = 0; j < s; ++j) {
                std::string port, name, password;
                in >> port >> name >> password;
                k.passwords.insert(password == "none"                   ? "none"
                                   : password.compare(0, 2, "rn") == 0  ? "random"
                                   : password.compare(0, 3, "XEC") == 0 ? "scrambled"
                                                                        : "plain");
            }
        }
    }
    return k;
}

// Twenty seeds, one to twelve levels, one test each so that they may run side by side: each story
// is checked clean, every level proved by its own walkthrough through the real game, and each one
// uses every mail trigger, every objective and every password form.
class TwentySeeds : public ContractFolder, public ::testing::WithParamInterface<int> {};

TEST_P(TwentySeeds, EveryStoryChecksCleanAndEveryLevelIsProved) {
    for (int i = 0; i < 2; ++i) {
        const int n = GetParam();  // in both languages
        const ng::Language language = i ? ng::Language::English : ng::Language::Indonesian;
        const uint32_t seed = 1000u + uint32_t(n) * 7919u;
        const int levels = 1 + n % GENERATE_MAX_LEVELS;
        const std::string name =
            "kontrak-uji-" + std::to_string(n) + "-" + ng::languageCode(language);
        const auto t0 = std::chrono::steady_clock::now();
        const GenerateReport report = make(seed, levels, name, true, ".", language);
        ASSERT_TRUE(report.ok) << "seed " << seed << ": " << report.error;
        ASSERT_EQ(report.levels.size(), size_t(levels));
        for (const LevelNeeds& l : report.levels) EXPECT_GT(l.provenSeconds, 0) << "seed " << seed;
        const CheckReport check = checkStory(name + ".mod");
        EXPECT_EQ(check.errors, 0) << "seed " << seed;
        EXPECT_EQ(check.warnings, 0) << "seed " << seed;
        for (const Diagnostic& d : check.items) ADD_FAILURE() << formatDiagnostic(d);
        const StoryKinds kinds = kindsOf("zem-stories/" + name);
        EXPECT_EQ(kinds.mails, (std::set<int>{1, 2, 3, 4, 5, 6, 7})) << "seed " << seed;
        EXPECT_EQ(kinds.objectives, (std::set<int>{1, 2, 3, 4, 5, 6, 7})) << "seed " << seed;
        EXPECT_EQ(kinds.passwords, (std::set<std::string>{"none", "random", "scrambled", "plain"}))
            << "seed " << seed;
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        std::printf("seed %u, %d levels, %s: %.2f s, %d regenerated\n", seed, levels,
                    ng::languageCode(language), s, report.regenerated);
    }
}

INSTANTIATE_TEST_SUITE_P(Groups, TwentySeeds, ::testing::Range(0, 20));

TEST_F(ContractFolder, TheSameSeedGivesTheSameBytes) {
    ASSERT_TRUE(make(4242, 3, "kontrak-a", false, "a").ok);
    ASSERT_TRUE(make(4242, 3, "kontrak-a", false, "b").ok);
    const auto a = filesBelow("a"), b = filesBelow("b");
    EXPECT_GT(a.size(), 60u);  // three levels of hosts, mails, pictures and walkthroughs
    ASSERT_EQ(a.size(), b.size());
    for (const auto& [path, bytes] : a) {
        ASSERT_TRUE(b.count(path)) << path;
        EXPECT_TRUE(b.at(path) == bytes) << path << " differs";
    }
}

// A seed makes one story in either language: the same hosts, passwords, rules, mail triggers and
// map; only the words differ, and the English ones are English.
TEST_F(ContractFolder, BothLanguagesOfASeedDifferOnlyInTheirWords) {
    ASSERT_TRUE(make(77, 4, "kontrak-id", false, "id", ng::Language::Indonesian).ok);
    ASSERT_TRUE(make(77, 4, "kontrak-en", false, "en", ng::Language::English).ok);
    const auto id = filesBelow("id/zem-stories/kontrak-id");
    const auto en = filesBelow("en/zem-stories/kontrak-en");
    ASSERT_EQ(id.size(), en.size());
    int sameShape = 0, otherWords = 0;
    for (const auto& [path, bytes] : id) {
        ASSERT_TRUE(en.count(path)) << path;
        const std::string file = fs::path(path).filename().string();
        const std::string folder = fs::path(path).parent_path().filename().string();
        if (file == "hostlist" || file == "services" || file == "filerules" ||
            file == "list_messages" || file == "targetmap.bmp" || file == "levelinfo") {
            EXPECT_TRUE(en.at(path) == bytes) << path << " differs between the languages";
            ++sameShape;
        } else if (file.rfind("pesan-", 0) == 0 || file.rfind("levelintro-text", 0) == 0 ||
                   file == "level_objectives" || folder == "motd") {
            EXPECT_NE(en.at(path), bytes) << path << " is not translated";
            ++otherWords;
        }
    }
    EXPECT_GT(sameShape, 20);
    EXPECT_GT(otherWords, 30);
    // Words that only the Indonesian templates use never reach the English story.
    for (const auto& [path, bytes] : en) {
        if (fs::path(path).extension() == ".bmp" || fs::path(path).extension() == ".png" ||
            fs::path(path).filename() == "walkthrough.ngs")
            continue;
        for (const char* word : {" dan ", " lalu ", "Ketik", "Tekan", "detik", "Sasaran", "misi"})
            EXPECT_EQ(bytes.find(word), std::string::npos) << path << " holds '" << word << "'";
    }
    const std::string mod = readAll("en/kontrak-en.mod");
    EXPECT_EQ(mod.substr(0, mod.find('\n')), "Contract 77");
    EXPECT_NE(mod.find("\ntitle-en Contract 77\n"), std::string::npos) << mod;
}

TEST_F(ContractFolder, OtherSeedsGiveOtherHostsPasswordsTextsAndLayout) {
    ASSERT_TRUE(make(1, 2, "kontrak-a", false).ok);
    ASSERT_TRUE(make(2, 2, "kontrak-b", false).ok);
    for (const char* level : {"level-01", "level-02"}) {
        const LevelWords a = wordsOf(fs::path("zem-stories/kontrak-a") / level);
        const LevelWords b = wordsOf(fs::path("zem-stories/kontrak-b") / level);
        EXPECT_NE(a.hosts, b.hosts) << level;
        EXPECT_NE(a.passwords, b.passwords) << level;
        EXPECT_NE(a.mails, b.mails) << level;
        EXPECT_NE(a.layout, b.layout) << level;
        EXPECT_NE(readAll(fs::path("zem-stories/kontrak-a") / level / "targetmap.bmp"),
                  readAll(fs::path("zem-stories/kontrak-b") / level / "targetmap.bmp"));
    }
    // Two levels of one story do not read alike either.
    EXPECT_NE(wordsOf("zem-stories/kontrak-a/level-01").mails,
              wordsOf("zem-stories/kontrak-a/level-02").mails);
}

// A level's text with what differs from level to level anyway (host names, passwords, the data
// file, numbers) masked and its lines joined, so that only the sentence it was made from is left.
std::string sentenceOf(const fs::path& level, std::string text) {
    for (const std::string& host : hostsOf(level))
        for (size_t at = text.find(host); at != std::string::npos; at = text.find(host, at + 1))
            text.replace(at, host.size(), "H");
    // Word by word rather than by std::regex, whose inlined automaton trips GCC's
    // maybe-uninitialized warning in the optimised sanitizer build.
    static const char* const dataFiles[] = {".doc", ".xls", ".txt", ".pdf"};
    std::istringstream words(text);
    std::string word, out;
    while (words >> word) {
        const size_t begin = word.find_first_not_of("\"'(");
        const size_t end = word.find_last_not_of(".,:;!?)\"'");
        std::string core = begin <= end && end != std::string::npos
                               ? word.substr(begin, end - begin + 1)
                               : std::string();
        const bool hasDigit = core.find_first_of("0123456789") != std::string::npos;
        const bool hasLetter =
            core.find_first_of("abcdefghijklmnopqrstuvwxyz") != std::string::npos;
        bool dataFile = false;
        for (const char* ext : dataFiles)
            dataFile = dataFile || (core.size() > 4 && core.compare(core.size() - 4, 4, ext) == 0);
        if (dataFile)
            core = "D";
        else if (hasDigit)
            core = hasLetter ? "P" : "#";
        if (!core.empty()) word = word.substr(0, begin) + core + word.substr(end + 1);
        out += (out.empty() ? "" : " ") + word;
    }
    return out;
}

// The gate's note (the ftp password) and the memo (the https password) of a level, and the opening
// of its briefing, each as its sentence.
struct LevelSentences {
    std::string note, memo, opening;
};
LevelSentences sentencesOf(const fs::path& level) {
    LevelSentences s;
    for (const auto& host : fs::directory_iterator(level)) {
        if (!fs::is_directory(host.path() / "files")) continue;
        for (const auto& f : fs::directory_iterator(host.path() / "files")) {
            const std::string text = readAll(f.path());
            if (text.find("https") != std::string::npos)
                s.memo = sentenceOf(level, text);
            else if (text.find("ftp") != std::string::npos)
                s.note = sentenceOf(level, text);
        }
    }
    const std::string intro = readAll(level / "levelintro-text-1");
    s.opening = sentenceOf(level, intro.substr(intro.find("\n\n") + 2));
    return s;
}

// Levels in a row never read alike: seed 552152 gave its second and third level the same memo and
// its first and third the same note, which a player of the three noticed at once.
TEST_F(ContractFolder, LevelsInARowTellTheirStoryInOtherSentences) {
    for (uint32_t seed : {552152u, 7u, 90210u}) {
        const std::string name = "kontrak-" + std::to_string(seed);
        ASSERT_TRUE(make(seed, 5, name, false).ok);
        std::vector<LevelSentences> levels;
        for (int i = 1; i <= 5; ++i)
            levels.push_back(
                sentencesOf(fs::path("zem-stories") / name / ("level-0" + std::to_string(i))));
        for (size_t i = 1; i < levels.size(); ++i) {
            SCOPED_TRACE("seed " + std::to_string(seed) + ", level " + std::to_string(i + 1));
            ASSERT_FALSE(levels[i].memo.empty());
            ASSERT_FALSE(levels[i].note.empty());
            EXPECT_NE(levels[i].memo, levels[i - 1].memo);
            EXPECT_NE(levels[i].note, levels[i - 1].note);
            EXPECT_NE(levels[i].opening, levels[i - 1].opening);
        }
        // Three note sentences: the first and the third level differ too.
        EXPECT_NE(levels[2].note, levels[0].note);
    }
}

TEST_F(ContractFolder, LaterLevelsAskForMore) {
    const GenerateReport r = make(77, 8, "kontrak-a", false);
    ASSERT_TRUE(r.ok) << r.error;
    const LevelNeeds &first = r.levels.front(), &last = r.levels.back();
    EXPECT_GT(last.commands, first.commands);
    EXPECT_GT(last.moneySpent, first.moneySpent);
    EXPECT_GT(last.cpuFactor * last.firewallFactor, first.cpuFactor * first.firewallFactor);
    EXPECT_LT(last.traceLimit, first.traceLimit);
    EXPECT_GT(last.relays, 0);
    EXPECT_TRUE(last.exploit);
    // The hardware never goes back: each level is made for what the one before left.
    for (size_t i = 1; i < r.levels.size(); ++i)
        EXPECT_GE(r.levels[i].cpuFactor * r.levels[i].firewallFactor,
                  r.levels[i - 1].cpuFactor * r.levels[i - 1].firewallFactor);
}

TEST_F(ContractFolder, NothingIsOverwrittenAndBadRequestsWriteNothing) {
    ASSERT_TRUE(make(5, 1, "kontrak-a", false).ok);
    const std::string before = readAll("zem-stories/kontrak-a/level-01/hostlist");
    const GenerateReport again = make(6, 1, "kontrak-a", false);
    EXPECT_FALSE(again.ok);
    EXPECT_NE(again.error.find("already exists"), std::string::npos) << again.error;
    EXPECT_EQ(readAll("zem-stories/kontrak-a/level-01/hostlist"), before);

    EXPECT_FALSE(make(5, 0, "kontrak-b", false).ok);
    EXPECT_FALSE(make(5, GENERATE_MAX_LEVELS + 1, "kontrak-b", false).ok);
    EXPECT_FALSE(make(5, 2, "../keluar", false).ok);
    EXPECT_FALSE(fs::exists("kontrak-b.mod"));
    EXPECT_FALSE(fs::exists("zem-stories/kontrak-b"));
    EXPECT_FALSE(fs::exists("../keluar.mod"));
}

TEST_F(ContractFolder, TheProofLeavesNoTraceInTheGameFolder) {
    const auto before = filesBelow("zem-savegames");
    const std::string options = readAll("zem-data/engine.ini");
    ASSERT_TRUE(make(9, 1, "kontrak-a", true).ok);
    EXPECT_EQ(filesBelow("zem-savegames"), before);  // the prover's profile stayed in its folder
    EXPECT_EQ(readAll("zem-data/engine.ini"), options);
    EXPECT_FALSE(fs::exists("penguji.profile"));
}

}  // namespace
