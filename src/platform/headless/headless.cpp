/*
 * Scripted input hands out queued events oldest first, dialogs record each box, and
 * HeadlessPlatform owns its recorders and installs them as the global platform.
 */
#include "platform/headless/headless.h"

#include "platform/headless/audio.h"
#include "platform/headless/gfx.h"

namespace ng::headless {

bool ScriptedInput::poll(Event& e) {
    if (queue.empty()) return false;
    e = queue.front();
    queue.pop_front();
    return true;
}

void RecordingDialogs::messageBox(const char* title, const char* text) {
    boxes.push_back({title ? title : "", text ? text : "", false});
}

void RecordingDialogs::warningBox(const char* title, const char* text) {
    boxes.push_back({title ? title : "", text ? text : "", true});
}

HeadlessPlatform::HeadlessPlatform() : gfx(new HeadlessGfx), audio(new HeadlessAudio) {}

HeadlessPlatform::~HeadlessPlatform() {
    Platform& p = platform();
    // The global is cleared only while it still points at this backend, so destroying an older
    // backend leaves a newer installed one in place.
    if (p.clock == &clock) setPlatform(Platform{});
    delete gfx;
    delete audio;
}

void HeadlessPlatform::install() {
    Platform p;
    p.clock = &clock;
    p.input = &input;
    p.gfx = gfx;
    p.audio = audio;
    p.dialogs = &dialogs;
    setPlatform(p);
}

}  // namespace ng::headless
