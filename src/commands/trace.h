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
// operation tick calls trace_Step() once per frame. A level start calls trace_Reset() and
// bouncedLink().clear().
#pragma once

#include <cstddef>
#include <vector>

// Countdown state. Only state 1 means anything to the rest of the game.
struct TraceTimer {
    enum { ENDED = -1, STOPPED = 0, RUNNING = 1 };
    int state = ENDED;   // 1 running; 0 stopped by abort or logout; -1 ended or never started
    int startMs = 0;     // game clock when the countdown began
    int durationMs = 0;  // length of the countdown, firewall included
    int target = -1;     // level index of the host under attack

    bool running() const { return state == RUNNING; }
    // Milliseconds left (negative once expired) and the elapsed share in percent at game time now.
    int remainingMs(int nowMs) const { return startMs + durationMs - nowMs; }
    int percent(int nowMs) const;
};

// The line drawn under the world map: "-" while nothing is traced, the countdown while it runs.
constexpr int TRACE_TEXT_SIZE = 64;
extern char traceText[TRACE_TEXT_SIZE];

// Ordered list of level host indices the player routes through; a host appears at most once.
class BouncedLink {
  public:
    bool contains(int host) const;
    int length() const { return static_cast<int>(mHosts.size()); }
    int at(int i) const { return mHosts[static_cast<size_t>(i)]; }
    int last() const { return mHosts.empty() ? -1 : mHosts.back(); }  // -1 when empty
    const std::vector<int>& hosts() const { return mHosts; }
    void add(int host);     // at the end; a host already present is not added twice
    void remove(int host);  // keeps the order of the rest
    void clear() { mHosts.clear(); }

  private:
    std::vector<int> mHosts;
};

// The game's single timer and link (they live as long as the command engine).
TraceTimer& traceTimer();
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
// Level start: state -1, traceText "-". The bounced link is emptied separately.
void trace_Reset();
// Once per frame from the operation tick: counts down, draws, and traces the player at zero.
void trace_Step();

// The world map draws the moving trace line; the trace only hands it the numbers. Installed by
// whoever owns the map drawing; nothing is drawn while it is unset.
//   percent: elapsed share of the trace time; target: host being traced;
//   originX/Y: the map origin on screen; lastBounce: last host of the link or -1.
using TraceDrawHook = void (*)(int percent, int target, int originX, int originY, int lastBounce);
void trace_SetDrawHook(TraceDrawHook hook);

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
