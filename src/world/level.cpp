#include "world/level.h"

#include <cstring>
#include <string>

#include "config/log.h"
#include "config/story.h"
#include "config/textfile.h"

qoGameLevel gLevel;

namespace {

const char* const kWho = "Module::qoGameLevel::loadFromFile()";

int boundedCount(int announced, int limit, const char* what) {
    if (announced < 0) return 0;
    if (announced > limit) {
        gLog.print(
            "\n[ERROR]Module::qoGameLevel::loadFromFile() - %d %s announced, only %d are"
            " used",
            announced, what, limit);
        return limit;
    }
    return announced;
}

}  // namespace

void qoGameLevel::reset() {
    mHosts.clear();
    mConnected = 0;
    mConnectedHost = -1;
    mConnectedPort = 0;
    copyText(mStatusText, sizeof mStatusText, "idle");
    mPendingObjective = -1;
    for (int& a : mObjectiveAnnounced) a = 0;
    mMessages.clear();
    mInbox.clear();
    mInboxSelected = -1;
    mLevelTimeMs = 0;
    mTargetMap.ReleaseTexture();
    mTooltipImage = nullptr;
    mTooltipX = mTooltipY = 0;
    mTooltipHost = -1;
    mLocalX = mLocalY = 0;
    mObjectives.clear();
}

void qoGameLevel::loadFromFile() {
    mLevelTimeMs = 0;
    mPendingObjective = -1;
    mConnectedHost = -1;
    for (int& a : mObjectiveAnnounced) a = 0;

    gLog.print("\nModule::qoGameLevel::loadFromFile() - start loading level");
    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading targetmap");
    mTargetMap.LoadFromFile(levelPath("targetmap.bmp").c_str(), TARGETMAP_WIDTH, TARGETMAP_HEIGHT,
                            0);

    std::string path = levelPath("levelinfo");
    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading level info (%s)", path.c_str());
    {
        TextReader in(path.c_str(), kWho);
        mLocalX = in.number();
        mLocalY = in.number();
        // Content positions are small; hold absurd ones rather than overflow.
        if (mLocalX > 1000000) mLocalX = 1000000;
        if (mLocalY > 1000000) mLocalY = 1000000;
        mLocalX += 10;
        mLocalY += 30;
    }

    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading hosts");
    mHosts.clear();
    {
        TextReader in(levelPath("hostlist").c_str(), kWho);
        int n = boundedCount(in.number(), LEVEL_MAX_HOSTS, "hosts");
        gLog.print(": %d host(s)", n);
        char name[HOST_NAME_SIZE];
        for (int i = 0; i < n; ++i) {
            if (!in.word(name, sizeof name)) break;
            int known = in.number();
            mHosts.emplace_back();
            qoHost& h = mHosts.back();
            h.loadFromFile(name);
            // Set after the host is loaded, so nothing the loader does can undo it.
            h.mKnown = known;
        }
    }

    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading messages");
    mMessages.clear();
    {
        TextReader in(levelPath("data_messages/list_messages").c_str(), kWho);
        int n = boundedCount(in.number(), LEVEL_MAX_MESSAGES, "messages");
        gLog.print(": %d message(s)", n);
        const std::string dir = levelPath("") + "data_messages/";
        for (int i = 0; i < n; ++i) {
            LevelMessage m;
            if (!in.number(m.kind)) break;
            m.minutes = in.number();
            m.seconds = in.number();
            in.word(m.fileName, sizeof m.fileName);
            in.word(m.hostName, sizeof m.hostName);
            char file[LEVEL_TEXT_SIZE];
            in.word(file, sizeof file);
            m.sent = 0;
            copyText(m.path, sizeof m.path, (dir + file).c_str());
            gLog.print("\nModule::qoGameLevel::loadFromFile() - loaded : [%s]", m.path);
            mMessages.push_back(m);
        }
    }

    mInbox.clear();
    mInboxSelected = -1;

    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading level objectives");
    mObjectives.clear();
    {
        TextReader in(levelPath("level_objectives").c_str(), kWho);
        int n = boundedCount(in.number(), LEVEL_MAX_OBJECTIVES, "objectives");
        for (int i = 0; i < n; ++i) {
            LevelObjective o;
            if (!in.word(o.param, sizeof o.param)) break;
            in.word(o.hostName, sizeof o.hostName);
            o.kind = in.number();
            in.skipLine();
            // Whole lines lose only their line end: a last line without one keeps every letter.
            in.line(o.title, sizeof o.title);
            in.line(o.description, sizeof o.description);
            o.done = 0;
            gLog.print("\nlevel objective : [%s] [%s] [%d]", o.param, o.hostName, o.kind);
            gLog.print("\n- [%s]", o.title);
            gLog.print("\n- [%s]", o.description);
            mObjectives.push_back(o);
        }
    }

    gLog.print("\nModule::qoGameLevel::loadFromFile() - finished loading level");
    mConnected = 0;
}

int qoGameLevel::findHost(const char* hostName) const {
    if (!hostName) return -1;
    for (int i = hostCount() - 1; i >= 0; --i)
        if (mHosts[i].mName == hostName) return i;
    return -1;
}

int qoGameLevel::findService(int host, int port) const {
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
    return mPlayer ? *mPlayer : gPlayer;
}
