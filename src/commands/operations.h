// Background operations: the work that crack, decrypt, download, upload and transfer start runs on
// the game clock, one frame at a time, so a pause (which stops the game clock) holds all of it
// still. The playing screen calls operations_Tick() once per frame; the state lives in
// gCommandEngine.op.
#pragma once

#include "commands/operation_state.h"

// Where the running operation is drawn on the system panel (window-relative pixels).
constexpr int OP_BAR_X = 91;
constexpr int OP_BAR_TOP = 330;
constexpr int OP_BAR_BOTTOM = 349;
constexpr int OP_TEXT_X = 95;
constexpr int OP_TEXT_Y = 332;

// The k-th vertical line of a progress bar: every tenth is shorter, which gives the bar its
// tick marks.
void operationBarLine(int k, int& x, int& y1, int& y2);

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

// Level start: every block inactive, idle, the trace timer reset.
void operations_LevelReset();

// Level completed or game lost: every block and the trace timer stop where they are, and the
// state is idle so the countdown screen's commands still work.
void operations_StopAll();

// Starting one of the five: busyMarker 1, the kind, its block active from now with progress 0.
// The command fills the block's own values before.
void operations_Start(int kind);

// The system panel drawing installs this; the tick hands it the panel numbers every frame in
// which an operation shows something. Nothing is drawn while it is unset.
using OperationDrawHook = void (*)(const OperationPanel& panel);
void operations_SetDrawHook(OperationDrawHook hook);
