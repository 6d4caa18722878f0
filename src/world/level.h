// The level being played: its hosts, the player's own position on the target map, the incoming
// messages and the objectives, loaded from the level directory of the current story; plus the live
// state the frame loop and the commands share (connection, inbox, level clock, map tooltip).
#pragma once

#include <vector>

#include "player/player.h"
#include "render/image.h"
#include "world/host.h"

constexpr int LEVEL_TEXT_SIZE = 1024;
constexpr int LEVEL_MAX_MESSAGES = 200;
constexpr int LEVEL_MAX_OBJECTIVES = 10;
constexpr int LEVEL_MAX_HOSTS = 256;  // guards memory against absurd host counts
constexpr int LEVEL_MESSAGE_NAME_SIZE = 128;
constexpr int TARGETMAP_WIDTH = 690;
constexpr int TARGETMAP_HEIGHT = 320;

struct LevelMessage {
    char path[LEVEL_TEXT_SIZE] = "";
    int kind = 0;     // delivery trigger 1..7
    int minutes = 0;  // minutes (kind 1) or money (kind 4)
    int seconds = 0;
    char fileName[LEVEL_MESSAGE_NAME_SIZE] = "";
    char hostName[LEVEL_MESSAGE_NAME_SIZE] = "";
    int sent = 0;
};

struct LevelObjective {
    char hostName[LEVEL_TEXT_SIZE] = "";
    char param[LEVEL_TEXT_SIZE] = "";
    int kind = 0;  // test 1..7
    char title[LEVEL_TEXT_SIZE] = "";
    char description[LEVEL_TEXT_SIZE] = "";
    int done = 0;
};

class qoGameLevel {
  public:
    int mHostCount = 0;
    std::vector<qoHost> mHosts;  // hostlist order, mHostCount entries
    int mConnected = 0;
    int mConnectedHost = -1;
    int mConnectedPort = 0;
    char mStatusText[LEVEL_TEXT_SIZE] = "idle";
    int mLayoutX = 0;
    int mPendingObjective = -1;
    int mObjectiveAnnounced[LEVEL_MAX_OBJECTIVES] = {};
    LevelMessage mMessages[LEVEL_MAX_MESSAGES];
    LevelMessage mInbox[LEVEL_MAX_MESSAGES];
    int mMessageCount = 0;
    int mInboxCount = 0;
    int mInboxSelected = -1;
    int mLevelTimeMs = 0;
    qoPlayerInfo* mPlayer = nullptr;
    zemImage mTargetMap;  // drawn at 690 x 320
    zemImage* mTooltipImage = nullptr;
    int mTooltipX = 0, mTooltipY = 0;
    int mTooltipHost = -1;
    int mLocalX = 0, mLocalY = 0;
    LevelObjective mObjectives[LEVEL_MAX_OBJECTIVES];
    int mObjectiveCount = 0;

    // Loads the current level of the current story.
    void loadFromFile();
    // Back to an empty level (no hosts, messages or objectives), keeping mLayoutX and mPlayer.
    void reset();

    // Index of the last host with exactly this name, or -1.
    int findHost(const char* hostName) const;
    // Service / file of host number `host` (-1 when the host index is out of range).
    int findService(int host, int port) const;
    int findFile(int host, const char* fileName) const;
    // A file on the player's own machine (mPlayer, or the global player before a level starts).
    int findLocalFile(const char* fileName) const;
};

extern qoGameLevel gLevel;
