// The state of the background operation that is running (crack, decrypt, copy, transfer), kept in
// the command engine. busyMarker is -1 while nothing runs and 1 while an operation runs.
#pragma once

struct OperationState {
    int busyMarker = -1;
};
