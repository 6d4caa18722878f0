// The level being played: its hosts, the player's own position on the target map, the incoming
// messages and the objectives, loaded from the level directory of the current story; plus the live
// state the frame loop and the commands share (connection, inbox, level clock, map tooltip).
#pragma once

#include <string>
#include <vector>

#include "console/window.h"
#include "player/player.h"
#include "render/image.h"
#include "world/host.h"

constexpr int LEVEL_TEXT_SIZE = 1024;
constexpr int LEVEL_MAX_MESSAGES = 200;
constexpr int LEVEL_MAX_OBJECTIVES = 10;
// A host list longer than this is an authoring accident; the guard keeps a level from taking all
// memory. Real levels stay far below it.
constexpr int LEVEL_MAX_HOSTS = 65536;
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
    int line = 0;  // where the message list names it, for reports
    // The log names a missing host or an unreadable file once per message, not once per frame.
    bool missingHostLogged = false;
    bool openFailureLogged = false;
};

struct LevelObjective {
    char hostName[LEVEL_TEXT_SIZE] = "";
    char param[LEVEL_TEXT_SIZE] = "";
    int kind = 0;  // test 1..7
    char title[LEVEL_TEXT_SIZE] = "";
    char description[LEVEL_TEXT_SIZE] = "";
    int done = 0;
    int line = 0;  // its first line in the objectives file, for reports
};

class TextReader;

// What a level start clears, as one record: qoGameLevel::reset assigns a fresh one, so a field
// added here cannot be forgotten by the reset.
struct LevelRecord {
    std::vector<qoHost> mHosts;  // hostlist order
    int mConnected = 0;
    int mConnectedHost = -1;
    int mConnectedPort = 0;
    char mStatusText[LEVEL_TEXT_SIZE] = "idle";
    int mPendingObjective = -1;
    int mObjectiveAnnounced[LEVEL_MAX_OBJECTIVES] = {};
    bool mObjectivesEvaluated = false;    // the level's first evaluation has run
    std::vector<LevelMessage> mMessages;  // as loaded, at most LEVEL_MAX_MESSAGES
    std::vector<LevelMessage> mInbox;     // received so far, in order of arrival
    int mInboxSelected = -1;
    int mLevelTimeMs = 0;
    zemImage* mTooltipImage = nullptr;
    int mTooltipX = 0, mTooltipY = 0;
    int mTooltipHost = -1;
    int mLocalX = 0, mLocalY = 0;
    std::vector<LevelObjective> mObjectives;  // at most LEVEL_MAX_OBJECTIVES
    // What DisplayMessage last showed; a level load or reset forgets it.
    struct ShownMessage {
        int index = -1;
        std::string text;
        bool readable = false;
        const zemGameWindow* window = nullptr;
        unsigned windowChanges = 0;
    } mShownMessage;
};

// The level together with what outlives it: the map's picture (loaded anew by each level, its
// texture released by a reset), where the map sits on screen and whose machine is "local".
class qoGameLevel : public LevelRecord {
  public:
    int mLayoutX = 0;
    qoPlayerInfo* mPlayer = nullptr;
    zemImage mTargetMap;  // drawn at 690 x 320

    int hostCount() const { return static_cast<int>(mHosts.size()); }
    int messageCount() const { return static_cast<int>(mMessages.size()); }
    int inboxCount() const { return static_cast<int>(mInbox.size()); }
    int objectiveCount() const { return static_cast<int>(mObjectives.size()); }

    // Loads the current level of the current story into a fresh LevelRecord. The command
    // engine's completion lists are filled by the level start, not here.
    void loadFromFile();
    // Back to an empty level: a fresh LevelRecord and no map picture, keeping mLayoutX and
    // mPlayer.
    void reset();

    // Reports a picture that cannot be read or is not drawn at its own size.
    void checkPicture(const zemImage& picture, int w, int h) const;

    // Index of the last host with exactly this name, or -1.
    int findHost(const char* hostName) const;
    // Service / file of host number `host` (-1 when the host index is out of range).
    int findService(int host, int port) const;
    int findFile(int host, const char* fileName) const;
    // A file on the player's own machine (mPlayer, or the global player before a level starts).
    int findLocalFile(const char* fileName) const;
    // The player objectives and messages test against (mPlayer, or the global player).
    const qoPlayerInfo& player() const;

    // The level clock: milliseconds played in this level, held at its largest value.
    void addLevelTime(int ms);
    int levelSeconds() const;
    // "[h:][mm:]ss.f" as the system panel shows it.
    std::string formatLevelTime() const;

    // Delivers every waiting message whose trigger holds: it joins the inbox, becomes the one
    // selected and the incoming voice plays. Returns how many arrived.
    int UpdateMessages();
    // Shows inbox entry `index` in the window: sender, subject, then the body lines. Called every
    // frame: the file is read (at most its first SHOWN_TEXT_LIMIT bytes) only when another entry
    // is to be shown, and the window is filled again only when something else wrote into it.
    void DisplayMessage(zemGameWindow& window, int index);
    // Inbox selection with wrap-around; nothing happens while the inbox is empty.
    void selectNextMessage();
    void selectPreviousMessage();

    // Tests every objective and lists them in the window with their marks; 1 when all are done.
    // Once settled (the level-completed countdown runs), an objective reached stays reached.
    int evaluateObjectives(zemGameWindow& window, bool settled = false);
    // The index of an objective reached and not yet announced, once; else -1.
    int takeNewlyDoneObjective();

  private:
    // Reports a message line that the game would misread or never deliver.
    void checkMessage(const LevelMessage& m, TextReader& in, int line, bool complete) const;
};

extern qoGameLevel gLevel;
