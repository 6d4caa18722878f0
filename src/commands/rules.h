// The numbers behind the hacking rules: how long the timed work takes, how long the trace gives,
// and what each step costs in global trace and money. The commands use them, and so does the story
// generator, which plans its walkthroughs by the same arithmetic the game plays them with.
#pragma once

// Crack: milliseconds per password letter, divided by the CPU factor.
constexpr int CRACK_MS_PER_CHAR = 2900;
// Decrypt: milliseconds per 128 key bits, divided by the CPU factor.
constexpr int DECRYPT_MS_PER_128_BITS = 11900;
// Download and upload: Mbytes per second, times the modem factor.
constexpr int COPY_MBYTES_PER_S = 20;
// Transfer: dollars per second, times the modem factor.
constexpr int TRANSFER_DOLLARS_PER_S = 100;
// The trace countdown: per host of the bounced link and one more, times the firewall factor.
constexpr int TRACE_MS_PER_HOP = 12000;
// Global trace added by each step.
constexpr int TRACE_FOR_CRACK = 15;
constexpr int TRACE_FOR_DECRYPT = 5;
constexpr int TRACE_FOR_TRANSFER = 3;
constexpr int TRACE_FOR_LOGIN = 1;
constexpr int TRACE_FOR_EXPLOIT = 5;
constexpr int TRACE_FOR_SCAN = 1;  // the first scan of a host, without dynamic difficulty
constexpr int TRACED_PENALTY = 50;
// At this global trace the game is lost.
constexpr int TRACE_LOST = 100;

// killtrace buys KILLTRACE_POINTS off the global trace for KILLTRACE_PRICE dollars.
constexpr int KILLTRACE_PRICE = 500;
constexpr int KILLTRACE_POINTS = 10;
