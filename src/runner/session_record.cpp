#include "runner/session_record.h"

#include <cstdarg>

#include "runner/script.h"
#include "runner/views.h"

SessionRecorder::SessionRecorder(ng::Input& real, const std::string& path) : real_(real) {
    out_ = std::fopen(path.c_str(), "w");
    if (!out_) return;
    line("# A NullGrid session, recorded by nullgrid --record; replay it with nullgrid-run.");
    // The desktop decides the drawing size and the layout; the replay takes it from this line.
    int w = 0, h = 0;
    ng::Gfx* gfx = ng::platform().gfx;
    if (gfx && gfx->desktopSize(w, h)) line("# args --screen %dx%d", w, h);
}

SessionRecorder::~SessionRecorder() {
    close();
}

void SessionRecorder::line(const char* fmt, ...) {
    if (!out_) return;
    va_list args;
    va_start(args, fmt);
    std::vfprintf(out_, fmt, args);
    va_end(args);
    std::fputc('\n', out_);
}

void SessionRecorder::seed(uint32_t seed) {
    line("seed %u", seed);
}

void SessionRecorder::flushQuietFrames() {
    if (quietCount_ > 0) line("frames-ms %d %d", quietMs_, quietCount_);
    quietCount_ = 0;
}

void SessionRecorder::frameDone(int ms) {
    if (ms < 1) ms = 1;
    if (eventsThisFrame_) {
        flushQuietFrames();
        line("frames-ms %d 1", ms);
        eventsThisFrame_ = false;
        // A crash later on must not cost the player what led up to it.
        if (out_) std::fflush(out_);
        return;
    }
    if (quietCount_ > 0 && ms != quietMs_) flushQuietFrames();
    quietMs_ = ms;
    ++quietCount_;
}

void SessionRecorder::close() {
    if (!out_) return;
    flushQuietFrames();
    // What the player saw last, as comments: a replay run with --dump-at-end prints the same
    // lines, so a report shows at once whether the replay reproduces the session.
    line("# The game at the end of the session:");
    for (const std::string& l : endOfSessionLines()) line("# %s", l.c_str());
    std::fclose(out_);
    out_ = nullptr;
}

bool SessionRecorder::poll(ng::Event& e) {
    if (!real_.poll(e)) return false;
    if (!out_) return true;
    // The events of a frame come before the line that runs it.
    if (!eventsThisFrame_) flushQuietFrames();
    bool written = true;
    switch (e.type) {
        case ng::EventType::KeyDown:
        case ng::EventType::KeyUp:
            line("%s %s", e.type == ng::EventType::KeyDown ? "keydown" : "keyup",
                 scriptKeyName(e.vk).c_str());
            break;
        case ng::EventType::MouseMove:
            line("mousemove %d %d", e.x, e.y);
            break;
        case ng::EventType::MouseDown:
        case ng::EventType::MouseUp:
            line("%s %d %d %d", e.type == ng::EventType::MouseDown ? "mousedown" : "mouseup",
                 e.button, e.x, e.y);
            break;
        case ng::EventType::FocusLost:
            line("lose-focus");
            break;
        case ng::EventType::Quit:
            line("quit");
            break;
        case ng::EventType::CloseRequest:  // ignored by the game
        case ng::EventType::DeviceReset:   // the display's business, not the game's
            written = false;
            break;
    }
    if (written) eventsThisFrame_ = true;
    return true;
}
