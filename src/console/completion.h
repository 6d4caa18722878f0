// Lists of names the command line completes words from. The command engine keeps the real lists
// (commands, known hosts, files in reach); the editor only asks them, so it needs no more of the
// engine than this.
#pragma once

class CompletionSource {
  public:
    virtual ~CompletionSource() = default;
    // The n-th name (from 0) that begins with prefix, in the list's own order; the last match when
    // fewer than n + 1 names match; nullptr when nothing matches or the prefix is empty.
    virtual const char* lookup(const char* prefix, int n) const = 0;
};

// The three lists TAB searches. A missing list (nullptr) offers nothing.
struct CompletionSources {
    const CompletionSource* commands = nullptr;
    const CompletionSource* hosts = nullptr;
    const CompletionSource* files = nullptr;
};
