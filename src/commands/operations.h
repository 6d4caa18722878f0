// Background operations: the work that crack, decrypt, download, upload and transfer start runs on
// the game clock, one frame at a time, so a pause (which stops the game clock) holds all of it
// still. The state lives in gLevelState.op. The playing screen calls operations_Tick() once per
// frame and then draws the panel from the numbers it left (gLevelState.op.panel); where they
// go on screen is the screen's business.
#pragma once

#include "commands/operation_state.h"

// One frame of the running operation: progress from the game clock, the panel numbers, tick
// sounds, and the completion effects exactly once in the frame the work is done. Also steps the
// trace timer.
void operations_Tick();

// Cancels whatever runs (its "ABORT diterima" line is printed even when quiet), stops the trace
// timer and returns to idle. Quiet mode is what download, upload and transfer use before they
// start; only the outer line breaks and the "nothing to cancel" line are left out.
void operations_Abort(bool quiet);

// Idle: busyMarker -1, no kind, status "idle". The blocks are left as they are.
void operations_SetIdle();

// Every block inactive, idle, the trace timer reset: the operations as a level starts them (the
// level start itself assigns a fresh LevelState, which holds all of this).
void operations_LevelReset();

// Level completed or game lost: every block and the trace timer stop where they are, and the
// state is idle so the countdown screen's commands still work.
void operations_StopAll();

// Starting one of the five: busyMarker 1, the kind, its block active from now with progress 0.
// The command fills the block's own values before.
void operations_Start(int kind);
