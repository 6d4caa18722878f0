// The trace timer and the bounced link.
//
// Every crack, decrypt or money transfer starts a countdown; if the operation is still running
// when it reaches zero the player is traced and the global trace jumps by 50. Routing through
// hacked hosts (the bounced link) buys 12 more seconds per host, and the firewall multiplies the
// whole time. Each use of the link costs every host on it one of its few bounces.
//
// Operations use, in this order when they start:  trace_StartAttack(host)
// (which is trace_Start(trace_BaseMs(), host) followed by trace_ChargeBouncedLink()), then
// trace_End("Pelacakan gagal") when they complete, trace_Stop() on abort or logout, and the
// operation tick calls trace_Step() once per frame. A level start assigns a fresh LevelState.
#pragma once

#include "commands/trace_state.h"

// The timer, its text and the link live in the level's record (gLevelState); these reach them.
TraceTimer& traceTimer();
const char* traceText();
BouncedLink& bouncedLink();

// Base time of a new countdown before the firewall: 12 s for the direct line plus 12 s per host
// on the bounced link.
int trace_BaseMs();
// state 1, started now against `targetHost`, duration = baseMs x firewallFactor().
void trace_Start(int baseMs, int targetHost);
// One use of the link: every host on it loses a bounce; a host left with none drops off.
void trace_ChargeBouncedLink();
// What crack, decrypt and transfer do on a successful start: start, then charge.
void trace_StartAttack(int targetHost);
// The operation finished: state -1, traceText = text (operations pass "Pelacakan gagal").
void trace_End(const char* text);
// abort or a logout from a host: state 0, traceText "-".
void trace_Stop();
// As a level starts: state -1, traceText "-", the bounced link empty.
void trace_Reset();
// Once per frame from the operation tick: counts down and traces the player at zero. The playing
// screen draws the trace line on the world map from traceTimer() and bouncedLink().
void trace_Step();

// The add-or-remove rule shared by the `bounce` command and a left click on the world map. The
// four texts are printf formats taking the host's name; `notHacked` is followed by the BOUNCEHELP
// hint line.
struct BounceTexts {
    const char* removed;
    const char* added;
    const char* noBounces;
    const char* notHacked;
};
enum BounceToggleResult { BOUNCE_REMOVED, BOUNCE_ADDED, BOUNCE_REFUSED };
BounceToggleResult bounce_Toggle(int host, const BounceTexts& texts);
// The world map's left click on a known host while not connected (the caller checks both).
BounceToggleResult bounce_MapToggle(int host);
