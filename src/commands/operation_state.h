// The state of the background operation that is running (crack, decrypt, copy, transfer), kept in
// the level's record (commands/level_state.h). busyMarker is -1 while nothing runs and 1 while an
// operation runs. At most one block is active at a time; the commands that start work fill their
// block and the operation tick (operations.h) moves it on against the game clock.
#pragma once

#include "player/hostfile.h"
#include "world/host.h"

enum OperationKind {
    OP_NONE = -1,
    OP_DOWNLOAD = 1,
    OP_CRACK = 2,
    OP_DECRYPT = 3,
    OP_TRANSFER = 4,
    OP_UPLOAD = 5,
};

// Download and upload. The file is a copy of the record the copy started with, so deleting the
// original meanwhile cannot pull the data out from under the running copy.
struct FileCopyBlock {
    int active = 0;  // 1 = running, anything else = not
    int startMs = 0;
    HostFile file;
    int speed = 0;    // Mbytes per second
    int percent = 0;  // as of the last tick
    int host = -1;    // level index of the host at the other end
    int port = 0;     // port of the connection the copy runs over (uploads get their rule here)
};

struct CrackBlock {
    int active = 0;
    int startMs = 0;
    int msPerChar = 0;
    int revealed = 0;  // characters broken so far
    int host = -1;     // level index
    int service = -1;  // index in the host's mServices
    char password[HOST_PASSWORD_MAX + 1] = "";
    char animation[7] = "";  // the six flickering letters of the last frame
    int bracketPos = 0;
    int prevBracketPos = 0;
};

struct DecryptBlock {
    int active = 0;
    int startMs = 0;
    int msPer128Bits = 0;
    int bitsDone = 0;
    int host = -1;
    int tickCount = 0;  // tick sounds played so far
};

struct TransferBlock {
    int active = 0;
    int startMs = 0;
    int amount = 0;  // dollars
    int speed = 0;   // dollars per second
    int percent = 0;
    int host = -1;  // the host the money comes from
};

// What the system panel shows of the running operation this frame, as numbers: the tick fills
// it, the playing screen decides where and how it is drawn.
struct OperationPanel {
    int shown = 0;       // 1 when an operation put something on the panel this frame
    int barColumns = 0;  // vertical lines of the progress bar, 2 per percent; 0 = no bar
    int percent = 0;
    char text[128] = "";
};

struct OperationState {
    int busyMarker = -1;
    int kind = OP_NONE;
    FileCopyBlock download;
    FileCopyBlock upload;
    CrackBlock crack;
    DecryptBlock decrypt;
    TransferBlock transfer;
    OperationPanel panel;
};
