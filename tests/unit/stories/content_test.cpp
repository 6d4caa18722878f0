// What a story author can get wrong without the game complaining: a host off the map, a name the
// keyboard cannot type, a password nobody can find, a trigger naming no host, a file no port
// shows. Checked for every level of both shipped stories, plus what the two stories cover together.
#include <fstream>
#include <map>
#include <sstream>

#include "unit/stories/story_play.h"
#include "unit/stories/walkthroughs.h"
#include "world/worldmap.h"

namespace stories {
namespace {

const char* const kStories[] = {"latihan.mod", "jaringan-pertama.mod"};

std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The console's keyboard gives lower-case letters, digits and a few signs (never a capital).
bool typeable(const std::string& word) {
    if (word.empty()) return false;
    for (char c : word) {
        const bool ok = (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                        std::string("-_.,;=/`[]'").find(c) != std::string::npos;
        if (!ok) return false;
    }
    return true;
}

bool isRandomForm(const std::string& w) {
    for (const char* f : {"rn04", "rn08", "rn12", "rn16", "rn32", "rn64"})
        if (w == f) return true;
    return false;
}

class StoryContent : public StoryPlay {
  protected:
    // The password words of a host's services file as written: port -> word.
    static std::map<int, std::string> passwordWords(const char* host) {
        std::istringstream in(readText(levelPath(host) + "/services"));
        std::map<int, std::string> out;
        int n = 0, port = 0;
        std::string name, word;
        in >> n;
        for (int i = 0; i < n && (in >> port >> name >> word); ++i) out[port] = word;
        return out;
    }
    // Every text the player can read in this level: file contents, greetings, mails, intros.
    static std::string everythingReadable() {
        std::string all =
            readText(levelPath("levelintro-text-1")) + readText(levelPath("levelintro-text-2"));
        for (const qoHost& h : gLevel.mHosts)
            for (int f = 0; f < h.fileCount(); ++f) all += readText(h.mFiles[f].path());
        for (int m = 0; m < gLevel.messageCount(); ++m) all += readText(gLevel.mMessages[m].path);
        return all;
    }

    std::set<int> triggerKinds, objectiveKinds;
    std::set<std::string> passwordForms;
    int exploits = 0;

    // With every host found, no name on the map covers another host's marker or the player's
    // machine (a marker reaches 5 pixels from its point; a name's ink lies 3 to 12 pixels below
    // its y).
    static void checkMapLabels() {
        std::vector<int> known;
        for (qoHost& h : gLevel.mHosts) known.push_back(h.mKnown), h.mKnown = 1;
        const MapOrigin o = worldMapOrigin();
        struct Dot {
            int x, y;
        };
        std::vector<Dot> dots;
        for (const qoHost& h : gLevel.mHosts) dots.push_back({o.x + h.mMapX, o.y + h.mMapY});
        dots.push_back({o.x + gLevel.mLocalX, o.y + gLevel.mLocalY});
        for (int i = -1; i < gLevel.hostCount(); ++i) {
            const MapLabel l = hostLabel(i, o);
            const size_t own = i < 0 ? dots.size() - 1 : size_t(i);
            const int x1 = l.x + 7 * int(l.text.size()) - 2, y0 = l.y + 3, y1 = l.y + 12;
            for (size_t d = 0; d < dots.size(); ++d) {
                if (d == own) continue;
                const bool covers = l.x <= dots[d].x + 6 && dots[d].x - 6 <= x1 &&
                                    y0 <= dots[d].y + 6 && dots[d].y - 6 <= y1;
                EXPECT_FALSE(covers) << l.text << " covers the marker at " << dots[d].x - o.x << ","
                                     << dots[d].y - o.y;
            }
        }
        for (size_t i = 0; i < known.size(); ++i) gLevel.mHosts[i].mKnown = known[i];
    }

    void checkLevel() {
        const std::string level = std::string(gModPath) + " " + currentLevelName();
        SCOPED_TRACE(level);
        auto onMap = [](int x, int y) {
            return x >= 0 && x < TARGETMAP_WIDTH - 40 && y >= 0 && y < TARGETMAP_HEIGHT - 10;
        };
        EXPECT_TRUE(onMap(gLevel.mLocalX, gLevel.mLocalY));
        for (const char* f :
             {"levelintro-text-1", "levelintro-text-2", "targetmap.bmp", "introimage.bmp"})
            EXPECT_FALSE(readText(levelPath(f)).empty()) << f;
        const std::string readable = everythingReadable();

        for (const qoHost& h : gLevel.mHosts) {
            SCOPED_TRACE(h.mName);
            EXPECT_TRUE(typeable(h.mName));
            EXPECT_TRUE(onMap(h.mMapX, h.mMapY)) << h.mMapX << "," << h.mMapY;
            EXPECT_GT(h.serviceCount(), 0);
            const auto words = passwordWords(h.mName.c_str());
            for (const HostService& s : h.mServices) {
                ASSERT_EQ(words.count(s.port), 1u) << s.port;
                const std::string word = words.at(s.port);
                const std::string form = word == "none"              ? "none"
                                         : isRandomForm(word)        ? "rn"
                                         : word.rfind("XEC", 0) == 0 ? "XEC"
                                                                     : "plain";
                passwordForms.insert(form);
                if (form == "XEC" || form == "plain") {
                    EXPECT_TRUE(typeable(s.password)) << s.password;
                    EXPECT_NE(readable.find(s.password), std::string::npos)
                        << "nobody tells the password of port " << s.port << ": " << s.password;
                }
            }
            for (int f = 0; f < h.fileCount(); ++f) {
                const HostFile& file = h.mFiles[f];
                EXPECT_TRUE(typeable(file.mName)) << file.mName;
                bool shown = false;
                for (const HostService& s : h.mServices)
                    shown = shown || h.hasFileRule(file.mName.c_str(), s.port);
                EXPECT_TRUE(shown) << file.mName << " is shown on no port";
                const std::string name = file.mName;
                if (name.size() > 8 && name.compare(name.size() - 8, 8, ".exploit") == 0) {
                    ++exploits;
                    std::istringstream in(readText(file.path()));
                    int port = 0;
                    std::string service;
                    in >> port >> service;
                    bool fits = false;
                    for (const qoHost& t : gLevel.mHosts) {
                        const int si = t.findService(port);
                        fits = fits || (si >= 0 && service == t.mServices[size_t(si)].mName);
                    }
                    EXPECT_TRUE(fits) << name << " opens no service of this level";
                }
            }
            for (int r = 0; r < h.fileRuleCount(); ++r)
                EXPECT_GE(h.findFile(h.mFileRules[r].fileName.c_str()), 0)
                    << h.mFileRules[r].fileName;
        }

        checkMapLabels();

        ASSERT_GT(gLevel.messageCount(), 0);
        for (int i = 0; i < gLevel.messageCount(); ++i) {
            const LevelMessage& m = gLevel.mMessages[i];
            SCOPED_TRACE(m.path);
            triggerKinds.insert(m.kind);
            EXPECT_TRUE(m.kind >= 1 && m.kind <= 7);
            if (m.kind == 2 || m.kind == 3 || m.kind == 6 || m.kind == 7) {
                EXPECT_GE(gLevel.findHost(m.hostName), 0) << m.hostName;
            }
            std::istringstream text(readText(m.path));
            std::string sender, subject, body;
            std::getline(text, sender);
            std::getline(text, subject);
            std::getline(text, body);
            EXPECT_FALSE(sender.empty());
            EXPECT_FALSE(subject.empty());
            EXPECT_FALSE(body.empty());
        }
        ASSERT_GT(gLevel.objectiveCount(), 0);
        for (int i = 0; i < gLevel.objectiveCount(); ++i) {
            const LevelObjective& o = gLevel.mObjectives[i];
            SCOPED_TRACE(o.title);
            objectiveKinds.insert(o.kind);
            EXPECT_TRUE(o.kind >= 1 && o.kind <= 7);
            if (o.kind == 3 || o.kind == 4 || o.kind == 5 || o.kind == 7) {
                EXPECT_GE(gLevel.findHost(o.hostName), 0) << o.hostName;
            }
            EXPECT_NE(std::string(o.title), "");
            EXPECT_NE(std::string(o.description), "");
            // F2 shows the objectives from the start: a host the player has still to find, and
            // whose name the briefing keeps back, must not be named there either.
            const std::string briefing =
                readText(levelPath("levelintro-text-1")) + readText(levelPath("levelintro-text-2"));
            for (const qoHost& h : gLevel.mHosts) {
                if (h.mKnown == 1 || briefing.find(h.mName) != std::string::npos) continue;
                EXPECT_EQ(std::string(o.title).find(h.mName), std::string::npos) << h.mName;
                EXPECT_EQ(std::string(o.description).find(h.mName), std::string::npos) << h.mName;
            }
        }
    }
};

TEST_F(StoryContent, EveryLevelIsWellMadeAndTheStoriesCoverTheGame) {
    for (const char* story : kStories) {
        newGame(story);
        ASSERT_GE(gStory.levelCount, 2) << story;
        for (int i = 0; i < gStory.levelCount; ++i) {
            startLevel(i);
            checkLevel();
        }
    }
    EXPECT_EQ(triggerKinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(objectiveKinds, (std::set<int>{1, 2, 3, 4, 5, 6, 7}));
    EXPECT_EQ(passwordForms, (std::set<std::string>{"none", "rn", "XEC", "plain"}));
    EXPECT_GE(exploits, 4);
}

// A new player meets the tutorial first; the campaign is one story-menu choice away.
TEST_F(StoryContent, TheTutorialIsWhatANewGameStarts) {
    const std::string options = readText(std::string(NG_SOURCE_DIR) + "/data/zem-data/engine.ini");
    EXPECT_NE(options.find("\nmod latihan.mod"), std::string::npos) << options;
    EXPECT_EQ(storyLevelCount("jaringan-pertama.mod"), 6);
    EXPECT_EQ(storyLevelCount("latihan.mod"), 2);
}

// Every command of the game is needed somewhere: the walkthroughs of the two stories type them
// all (the hidden easter-egg word is no command a story needs).
TEST_F(StoryContent, TheWalkthroughsUseEveryCommand) {
    std::set<std::string> used;
    for (const auto* levels : {&latihanWalkthroughs(), &campaignWalkthroughs()})
        for (const Walkthrough& w : *levels)
            for (const Step& s : w)
                if (s.line[0] != '@') used.insert(firstWord(s.line));
    int commands = 0;
    for (const CommandEntry* e = gCommandEngine.firstRow(); e; e = e->next) {
        if (std::string(e->name) == "plomrix") continue;
        ++commands;
        EXPECT_EQ(used.count(e->name), 1u) << e->name << " is needed nowhere";
    }
    EXPECT_EQ(commands, 25);
}

}  // namespace
}  // namespace stories
