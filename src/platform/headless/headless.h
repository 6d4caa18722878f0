// The test backend: a virtual clock, a queue of scripted events, recorded message boxes. Graphics
// and audio recordings live in headless/gfx.h and headless/audio.h.
#pragma once

#include <deque>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace ng::headless {

class VirtualClock : public Clock {
  public:
    int64_t nowMs() override { return now; }
    void sleepMs(int ms) override { now += ms > 0 ? ms : 1; }
    void advance(int64_t ms) { now += ms; }
    int64_t now = 0;
};

class ScriptedInput : public Input {
  public:
    bool poll(Event& e) override;
    std::string keyboardLayoutName() override { return layout; }
    void push(const Event& e) { queue.push_back(e); }
    std::deque<Event> queue;
    std::string layout = "00000409";
};

struct RecordedBox {
    std::string title, text;
    bool warning = false;  // shown with the warning icon rather than the information one
};

class RecordingDialogs : public Dialogs {
  public:
    void messageBox(const char* title, const char* text) override;
    void warningBox(const char* title, const char* text) override;
    std::vector<RecordedBox> boxes;
};

class HeadlessGfx;
class HeadlessAudio;

// Everything of one headless backend; install() makes it the platform in use.
struct HeadlessPlatform {
    HeadlessPlatform();
    ~HeadlessPlatform();
    HeadlessPlatform(const HeadlessPlatform&) = delete;
    HeadlessPlatform& operator=(const HeadlessPlatform&) = delete;
    void install();

    VirtualClock clock;
    ScriptedInput input;
    RecordingDialogs dialogs;
    HeadlessGfx* gfx;
    HeadlessAudio* audio;
};

}  // namespace ng::headless
