#include "commands/trace.h"

#include <algorithm>
#include <cstdint>

char traceText[TRACE_TEXT_SIZE] = "-";

namespace {
TraceTimer gTraceTimer;
BouncedLink gBouncedLink;
TraceDrawHook gDrawHook = nullptr;
}  // namespace

TraceTimer& traceTimer() {
    return gTraceTimer;
}
BouncedLink& bouncedLink() {
    return gBouncedLink;
}
void trace_SetDrawHook(TraceDrawHook hook) {
    gDrawHook = hook;
}

int TraceTimer::percent(int nowMs) const {
    if (durationMs <= 0) return 100;
    // 64-bit so that long timers (many bounces, strong firewall) cannot overflow the product.
    return static_cast<int>((int64_t(nowMs) - startMs) * 100 / durationMs);
}

bool BouncedLink::contains(int host) const {
    return std::find(mHosts.begin(), mHosts.end(), host) != mHosts.end();
}

void BouncedLink::add(int host) {
    if (!contains(host)) mHosts.push_back(host);
}

void BouncedLink::remove(int host) {
    mHosts.erase(std::remove(mHosts.begin(), mHosts.end(), host), mHosts.end());
}
