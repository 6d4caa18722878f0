/*
 * Reads the current level from its directory into gLevel and answers lookups on its hosts.
 * loadFromFile starts from a fresh LevelRecord and reads, in order, the target map picture,
 * levelinfo for the player's own map position, the hostlist (each host through
 * qoHost::loadFromFile), the message list and the objectives. Message and objective lines that
 * name a host are checked against the hostlist, so the hosts must be loaded first. Problems are
 * reported with diagnosef and their line; flawed entries are still kept, and the running level
 * treats them as never happening.
 */
#include "world/level.h"

#include <cstring>
#include <string>
#include <unordered_set>

#include "config/confine.h"
#include "config/diagnostics.h"
#include "config/log.h"
#include "config/ranges.h"
#include "config/story.h"
#include "config/textfile.h"

// The one level the game plays; loadFromFile and reset refill it in place.
qoGameLevel gLevel;

namespace {

const char* const kWho = "Module::qoGameLevel::loadFromFile()";

// Which words of a message trigger or an objective test name a host, by kind (1..7).
constexpr bool kMessageNamesHost[8] = {false, false, true, true, false, false, true, true};
// Both tables are indexed by kind, index 0 unused, and must agree with the namesHost column of the
// trigger and test tables the running level uses.
constexpr bool kObjectiveNamesHost[8] = {false, false, false, true, true, true, false, true};

// Checked before either table is indexed, so a kind outside 1..7 never reads past their eight
// entries.
bool knownKind(int kind) {
    return kind >= 1 && kind <= 7;
}

}  // namespace

void qoGameLevel::reset() {
    // Assigning through the base-class reference replaces only the LevelRecord part: mLayoutX and
    // mPlayer stay, and the map picture loses its texture.
    static_cast<LevelRecord&>(*this) = LevelRecord{};
    mTargetMap.ReleaseTexture();
}

void qoGameLevel::checkPicture(const zemImage& picture, int w, int h) const {
    // A picture without a texture is an error; a wrong size only warns, since the game still draws
    // it at w x h.
    if (!picture.texture)
        diagnosef(Severity::Error, picture.fileName, 0, kWho, "picture cannot be read");
    else if (picture.texWidth != w || picture.texHeight != h)
        diagnosef(Severity::Warning, picture.fileName, 0, kWho,
                  "picture is %dx%d; the game draws it as %dx%d", picture.texWidth,
                  picture.texHeight, w, h);
}

void qoGameLevel::checkMessage(const LevelMessage& m, TextReader& in, int line,
                               bool complete) const {
    // An incomplete line is still checked for kind and host, but its file is not tested, because
    // the path was built from a word that may not be on this line.
    if (!complete)
        diagnosef(Severity::Error, in.path(), line, kWho,
                  "a message line needs six words: kind, minutes, seconds, file, host, message "
                  "file");
    // The kind is validated before kMessageNamesHost is indexed with it.
    if (!knownKind(m.kind))
        diagnosef(Severity::Error, in.path(), line, kWho,
                  "message kind %d is not one of 1 to 7; it never arrives", m.kind);
    else if (kMessageNamesHost[m.kind] && findHost(m.hostName) < 0)
        diagnosef(Severity::Error, in.path(), line, kWho,
                  "message trigger names host '%s', which is not in the hostlist; it never "
                  "arrives",
                  m.hostName);
    if (complete && !fileReadable(m.path))
        diagnosef(Severity::Error, in.path(), line, kWho, "message file %s cannot be read", m.path);
}

void qoGameLevel::loadFromFile() {
    // Loading starts from an empty level, whatever was loaded or played before.
    static_cast<LevelRecord&>(*this) = LevelRecord{};
    // A level is read in one go: its story folder is found once for all its files.
    SettledFolders settled;

    gLog.print("\nModule::qoGameLevel::loadFromFile() - start loading level");
    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading targetmap");
    mTargetMap.LoadFromFile(levelPath("targetmap.bmp").c_str(), TARGETMAP_WIDTH, TARGETMAP_HEIGHT,
                            0);
    checkPicture(mTargetMap, TARGETMAP_WIDTH, TARGETMAP_HEIGHT);

    std::string path = levelPath("levelinfo");
    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading level info (%s)", path.c_str());
    {
        TextReader in(path.c_str(), kWho);
        // The same +10 / +30 offset the hosts' positions get, so both sit in one frame on the map.
        mLocalX = in.numberIn(RANGE_MAP_X) + 10;
        mLocalY = in.numberIn(RANGE_MAP_Y) + 30;
    }

    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading hosts");
    {
        TextReader in(levelPath("hostlist").c_str(), kWho);
        // listLength gives the number of hosts to read, at most LEVEL_MAX_HOSTS; a name that
        // cannot be read ends the list early.
        int n = in.listLength(LEVEL_MAX_HOSTS, "hosts");
        gLog.print(": %d host(s)", n);
        char name[HOST_NAME_SIZE];
        // The names listed so far: asking the growing list of hosts at every name cost a
        // thousand-host level half a million comparisons.
        std::unordered_set<std::string> listed;
        listed.reserve(static_cast<size_t>(n));
        // Reserving n keeps the vector from moving while hosts are added; h is used only within
        // its own pass.
        mHosts.reserve(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
            if (!in.word(name, sizeof name)) break;
            const int line = in.lineOfLast();
            // The folder is asked for once here and handed to the host loader, which then does not
            // report it again.
            const bool hasFolder = qoHost::folderExists(name);
            if (!hasFolder)
                diagnosef(Severity::Error, in.path(), line, kWho,
                          "host '%s' has no folder in the level; it has no services or files",
                          name);
            if (const char* why = storyNameProblem(name))
                diagnosef(Severity::Error, in.path(), line, kWho,
                          "host '%s' %s; its files are treated as missing", name, why);
            // findHost searches from the end, so of two hosts with one name the later is the one
            // commands reach.
            if (!listed.insert(name).second)
                diagnosef(Severity::Error, in.path(), line, kWho,
                          "host '%s' is listed twice; commands reach only the later one", name);
            // The known flag follows the name; it is read here and applied only once the host has
            // loaded.
            int known = in.number();
            mHosts.emplace_back();
            qoHost& h = mHosts.back();
            h.loadFromFile(name, hasFolder);
            // Set after the host is loaded, so nothing the loader does can undo it.
            h.mKnown = known;
        }
        in.reportUnread(n, "hosts");
    }

    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading messages");
    {
        TextReader in(levelPath("data_messages/list_messages").c_str(), kWho);
        int n = in.listLength(LEVEL_MAX_MESSAGES, "messages");
        gLog.print(": %d message(s)", n);
        const std::string dir = levelPath("") + "data_messages/";
        for (int i = 0; i < n; ++i) {
            LevelMessage m;
            // Message line: kind, minutes, seconds, file name, host name, message file; a kind
            // that cannot be read ends the list.
            if (!in.number(m.kind)) break;
            const int line = in.lineOfLast();
            m.minutes = in.number();
            m.seconds = in.number();
            in.word(m.fileName, sizeof m.fileName);
            in.word(m.hostName, sizeof m.hostName);
            char file[LEVEL_TEXT_SIZE];
            // Complete only when the sixth word is read and lies on the kind's line. Example: "1 0
            // 30 a b" with no message file takes its sixth word from the next line and is
            // reported.
            const bool complete = in.word(file, sizeof file) && in.lineOfLast() == line;
            if (const char* why = storyNameProblem(file))
                diagnosef(Severity::Error, in.path(), line, kWho,
                          "message file '%s' %s; it is treated as missing", file, why);
            m.sent = 0;
            m.line = line;
            // The path is the message folder plus the file word, copied into m.path's fixed size.
            copyText(m.path, sizeof m.path, (dir + file).c_str());
            checkMessage(m, in, line, complete);
            gLog.print("\nModule::qoGameLevel::loadFromFile() - loaded : [%s]", m.path);
            // Flawed messages are kept; an unknown kind or a missing host simply never arrives at
            // run time.
            mMessages.push_back(m);
        }
        in.reportUnread(n, "messages");
    }

    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading level objectives");
    {
        TextReader in(levelPath("level_objectives").c_str(), kWho);
        int n = in.listLength(LEVEL_MAX_OBJECTIVES, "objectives");
        for (int i = 0; i < n; ++i) {
            LevelObjective o;
            // Objective layout: param, host name and kind on one line, then a title line and a
            // description line; a param that cannot be read ends the list.
            if (!in.word(o.param, sizeof o.param)) break;
            const int line = in.lineOfLast();
            o.line = line;
            in.word(o.hostName, sizeof o.hostName);
            o.kind = in.number();
            if (!knownKind(o.kind))
                diagnosef(Severity::Error, in.path(), line, kWho,
                          "objective kind %d is not one of 1 to 7; it can never be reached",
                          o.kind);
            else if (kObjectiveNamesHost[o.kind] && findHost(o.hostName) < 0)
                diagnosef(Severity::Error, in.path(), line, kWho,
                          "objective names host '%s', which is not in the hostlist; it can never "
                          "be reached",
                          o.hostName);
            // Drops whatever follows the kind, so the title is read from its own line.
            in.skipLine();
            // Whole lines lose only their line end: a last line without one keeps every letter.
            in.line(o.title, sizeof o.title);
            in.line(o.description, sizeof o.description);
            // Every objective starts not done; the first evaluation marks those already met.
            o.done = 0;
            gLog.print("\nlevel objective : [%s] [%s] [%d]", o.param, o.hostName, o.kind);
            gLog.print("\n- [%s]", o.title);
            gLog.print("\n- [%s]", o.description);
            mObjectives.push_back(o);
        }
        in.reportUnread(n, "objectives");
    }

    gLog.print("\nModule::qoGameLevel::loadFromFile() - finished loading level");
    mConnected = 0;
}

// Searches from the end, so the later of two hosts with one name is found; null gives -1.
int qoGameLevel::findHost(const char* hostName) const {
    if (!hostName) return -1;
    for (int i = hostCount() - 1; i >= 0; --i)
        if (mHosts[i].mName == hostName) return i;
    return -1;
}

int qoGameLevel::findService(int host, int port) const {
    // An index out of range, such as -1 from findHost, gives -1 without touching mHosts.
    if (host < 0 || host >= hostCount()) return -1;
    return mHosts[host].findService(port);
}

int qoGameLevel::findFile(int host, const char* fileName) const {
    if (host < 0 || host >= hostCount()) return -1;
    return mHosts[host].findFile(fileName);
}

int qoGameLevel::findLocalFile(const char* fileName) const {
    return player().findLocalFile(fileName);
}

const qoPlayerInfo& qoGameLevel::player() const {
    // Before a level sets mPlayer, the global player answers.
    return mPlayer ? *mPlayer : gPlayer;
}
