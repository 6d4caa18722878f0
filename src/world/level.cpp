#include "world/level.h"

#include <cstring>
#include <string>

#include "commands/engine.h"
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
    mHostCount = 0;
    mConnected = 0;
    mConnectedHost = -1;
    mConnectedPort = 0;
    copyText(mStatusText, sizeof mStatusText, "idle");
    mPendingObjective = -1;
    for (int& a : mObjectiveAnnounced) a = 0;
    mMessageCount = 0;
    mInboxCount = 0;
    mInboxSelected = -1;
    mLevelTimeMs = 0;
    mTargetMap.ReleaseTexture();
    mTooltipImage = nullptr;
    mTooltipX = mTooltipY = 0;
    mTooltipHost = -1;
    mLocalX = mLocalY = 0;
    mObjectiveCount = 0;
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
        for (int i = 0; i < n; ++i) {
            char name[HOST_NAME_SIZE];
            if (!in.word(name, sizeof name)) break;
            int known = in.number();
            mHosts.emplace_back();
            qoHost& h = mHosts.back();
            h.loadFromFile(name);
            // Set after the host is loaded, so nothing the loader does can undo it.
            h.mKnown = known;
            if (known == 1) gCommandEngine.hostNames.add(h.mName);
        }
        mHostCount = static_cast<int>(mHosts.size());
    }

    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading messages");
    mMessageCount = 0;
    {
        TextReader in(levelPath("data_messages/list_messages").c_str(), kWho);
        int n = boundedCount(in.number(), LEVEL_MAX_MESSAGES, "messages");
        gLog.print(": %d message(s)", n);
        const std::string dir = levelPath("") + "data_messages/";
        for (int i = 0; i < n; ++i) {
            LevelMessage& m = mMessages[mMessageCount];
            m = LevelMessage();
            if (!in.number(m.kind)) break;
            m.minutes = in.number();
            m.seconds = in.number();
            in.word(m.fileName, sizeof m.fileName);
            in.word(m.hostName, sizeof m.hostName);
            char file[LEVEL_TEXT_SIZE];
            in.word(file, sizeof file);
            m.sent = 0;
            copyText(m.path, sizeof m.path, (dir + file).c_str());
            ++mMessageCount;
            gLog.print("\nModule::qoGameLevel::loadFromFile() - loaded : [%s]", m.path);
        }
    }

    mInboxCount = 0;
    mInboxSelected = -1;

    gLog.print("\nModule::qoGameLevel::loadFromFile() - loading level objectives");
    mObjectiveCount = 0;
    {
        TextReader in(levelPath("level_objectives").c_str(), kWho);
        int n = boundedCount(in.number(), LEVEL_MAX_OBJECTIVES, "objectives");
        for (int i = 0; i < n; ++i) {
            LevelObjective& o = mObjectives[mObjectiveCount];
            o = LevelObjective();
            if (!in.word(o.param, sizeof o.param)) break;
            in.word(o.hostName, sizeof o.hostName);
            o.kind = in.number();
            in.skipLine();
            // Whole lines lose only their line end: a last line without one keeps every letter.
            in.line(o.title, sizeof o.title);
            in.line(o.description, sizeof o.description);
            o.done = 0;
            ++mObjectiveCount;
            gLog.print("\nlevel objective : [%s] [%s] [%d]", o.param, o.hostName, o.kind);
            gLog.print("\n- [%s]", o.title);
            gLog.print("\n- [%s]", o.description);
        }
    }

    gLog.print("\nModule::qoGameLevel::loadFromFile() - finished loading level");
    mConnected = 0;
}

int qoGameLevel::findHost(const char* hostName) const {
    if (!hostName) return -1;
    int n =
        mHostCount < static_cast<int>(mHosts.size()) ? mHostCount : static_cast<int>(mHosts.size());
    for (int i = n - 1; i >= 0; --i)
        if (std::strcmp(mHosts[i].mName, hostName) == 0) return i;
    return -1;
}

int qoGameLevel::findService(int host, int port) const {
    if (host < 0 || host >= static_cast<int>(mHosts.size())) return -1;
    return mHosts[host].findService(port);
}

int qoGameLevel::findFile(int host, const char* fileName) const {
    if (host < 0 || host >= static_cast<int>(mHosts.size())) return -1;
    return mHosts[host].findFile(fileName);
}

int qoGameLevel::findLocalFile(const char* fileName) const {
    return (mPlayer ? mPlayer : &gPlayer)->findLocalFile(fileName);
}
