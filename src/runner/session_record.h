// Recording a real session for the bug reporter: every input event the game's input model takes,
// in the frame it arrived in, with the length of every frame and the seed of chance, written as a
// nullgrid-run script. Played by nullgrid-run, the script repeats the session on the virtual
// clock: the same keys in the same frames, the same frame lengths, the same rolls.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "platform/platform.h"

class SessionRecorder : public ng::Input {
  public:
    // Sits between the game and the real input; writes to path. Check ok() afterwards.
    SessionRecorder(ng::Input& real, const std::string& path);
    ~SessionRecorder() override;
    SessionRecorder(const SessionRecorder&) = delete;
    SessionRecorder& operator=(const SessionRecorder&) = delete;

    bool ok() const { return out_ != nullptr; }
    // The seed the session's chance starts from (the script's first command).
    void seed(uint32_t seed);
    // The main loop ends a frame that lasted ms (from the end of the one before).
    void frameDone(int ms);
    // Writes what is still held back and closes the file.
    void close();

    bool poll(ng::Event& e) override;
    std::string keyboardLayoutName() override { return real_.keyboardLayoutName(); }

  private:
    void line(const char* fmt, ...);
    void flushQuietFrames();

    ng::Input& real_;
    FILE* out_ = nullptr;
    // A run of frames of equal length without events is written as one line.
    int quietMs_ = -1;
    int quietCount_ = 0;
    bool eventsThisFrame_ = false;
};
