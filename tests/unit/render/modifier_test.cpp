/*
 * Drives each animation modifier on a bare array of four VertexState, with no image or renderer
 * frame. run<M> attaches the array, resets to (0, 0), and replays a case's script of reset, start,
 * reverse and timed update calls. It then checks chosen fields of chosen corners within 1e-3, and
 * the active flag. Each test is a table of such scripts for one modifier type, with the rates and
 * limits they show worked into the case names.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "render/image.h"
#include "render/renderer.h"
#include "state/engine_state.h"

namespace {

// One step of a modifier's life: r = reset(a, b), s = start, v = reverse, u = update with
// frameSeconds = a.
struct Op {
    // Any other letter is skipped by the switch in run.
    char kind;
    // Left at 0 when a case writes only the letter; reset receives them truncated to int.
    double a = 0, b = 0;
};
struct Expect {
    int corner;
    // Member pointer choosing which VertexState value is read, one of DX, DY, ALPHA or RED.
    double VertexState::*field;
    double value;
};
struct ModCase {
    const char* what;
    std::vector<Op> ops;
    std::vector<Expect> expect;
    // Expected value of the modifier's active flag after the script.
    int active;
};

constexpr auto DX = &VertexState::dx;
constexpr auto DY = &VertexState::dy;
constexpr auto ALPHA = &VertexState::alpha;
constexpr auto RED = &VertexState::red;
constexpr int TL = CORNER_TL, TR = CORNER_TR, BL = CORNER_BL, BR = CORNER_BR;

template <class M>
void run(const ModCase& c) {
    SCOPED_TRACE(c.what);
    // VScan's bounce case expects BL to be held at this height, 1024.
    screenHeight = 1024;
    VertexState vs[4];
    M m;
    // As an image does when it is given the modifier.
    m.attach(vs);
    // Every script starts from this reset(0, 0) state, so cases without an 'r' step still begin
    // alike.
    m.reset(0, 0);
    for (const Op& op : c.ops) {
        switch (op.kind) {
            case 'r':
                m.reset(int(op.a), int(op.b));
                break;
            case 's':
                m.start();
                break;
            case 'v':
                m.reverse();
                break;
            case 'u':
                frameSeconds = op.a;
                m.update();
                break;
        }
    }
    for (const Expect& e : c.expect)
        EXPECT_NEAR(vs[e.corner].*e.field, e.value, 1e-3) << "corner " << e.corner;
    EXPECT_EQ(m.active, c.active);
}

// reset(768) gives 768 per second, so 0.25 s reaches 192. After two seconds alpha is clamped at
// 255, and a reverse then falls 64 in one second, half the default 128. Alpha and red move
// together.
TEST(Modifiers, AlphaFadeIn) {
    const ModCase cases[] = {
        {"attached: invisible and idle", {{'u', 1}}, {{TL, ALPHA, 0}, {BR, RED, 0}}, 0},
        {"default speed 128 per second", {{'s'}, {'u', 1}}, {{TL, ALPHA, 128}, {BR, RED, 128}}, 1},
        {"clamps at 255 and stops", {{'s'}, {'u', 1}, {'u', 1}}, {{BL, ALPHA, 255}}, 0},
        {"reset(768) fades in a third of a second",
         {{'r', 768}, {'s'}, {'u', 0.25}},
         {{TR, ALPHA, 192}},
         1},
        {"reset(0) keeps the speed",
         {{'r', 768}, {'r', 0}, {'s'}, {'u', 0.25}},
         {{TR, ALPHA, 192}},
         1},
        {"reverse fades out at half the rate",
         {{'s'}, {'u', 2}, {'s'}, {'v'}, {'u', 1}},
         {{TL, ALPHA, 255 - 64}, {BR, RED, 255 - 64}},
         1},
        {"fading out stops at 0", {{'s'}, {'u', 2}, {'s'}, {'v'}, {'u', 5}}, {{TL, ALPHA, 0}}, 0},
        {"start after reverse fades in again",
         {{'s'}, {'v'}, {'s'}, {'u', 0.5}},
         {{TL, ALPHA, 64}},
         1},
    };
    for (const ModCase& c : cases) run<CAnimationModifier_AlphaFadeIn>(c);
}

// The rate is taken before each step: with rate dy + 10, the first 0.5 s adds 5 and the next adds
// (5 + 10) x 0.5 = 7.5, giving 12.5. After 100 s each dy is 1000, and one more second adds 1010,
// so TL reaches 2010. BL, past 1024, is held there and turned, then rises at 1024 + 10 per second,
// which is 1.034 in a millisecond.
TEST(Modifiers, VScan) {
    const ModCase cases[] = {
        {"idle until started", {{'u', 1}}, {{BL, DY, 0}}, 0},
        // The rate is the corner's own dy + 10: 10 px/s at first, then faster.
        {"accelerates", {{'s'}, {'u', 0.5}, {'u', 0.5}}, {{TL, DY, 12.5}, {BR, DY, 12.5}}, 1},
        {"bounces off the bottom (BL alone is held)",
         {{'s'}, {'u', 100}, {'u', 1}},
         {{BL, DY, 1024}, {TL, DY, 2010}},
         1},
        {"comes back up after the bounce",
         {{'s'}, {'u', 100}, {'u', 1}, {'u', 0.001}},
         {{BL, DY, 1024 - 1.034}},
         1},
        {"bounces off the top",
         {{'s'}, {'v'}, {'u', 1}, {'u', 1}},
         {{BL, DY, 10}, {TL, DY, -10 + 0}},
         1},
        {"reset puts it back", {{'s'}, {'u', 1}, {'r'}}, {{BL, DY, 0}, {TR, DX, 0}}, 1},
    };
    for (const ModCase& c : cases) run<CAnimationModifier_VScan>(c);
}

// At 128 per second, 0.5 s gives 64. A second 0.5 s would give 128, so BL is cut to its limit of
// 100, the other corners keep 128, and the modifier stops.
TEST(Modifiers, VScan2) {
    const ModCase cases[] = {
        {"128 pixels per second",
         {{'r', 0, 100}, {'s'}, {'u', 0.5}},
         {{BL, DY, 64}, {TR, DY, 64}},
         1},
        {"stops with BL at resetB, others keep the step",
         {{'r', 0, 100}, {'s'}, {'u', 0.5}, {'u', 0.5}},
         {{BL, DY, 100}, {TL, DY, 128}, {BR, DY, 128}},
         0},
        {"exactly at the limit also stops", {{'r', 0, 64}, {'s'}, {'u', 0.5}}, {{BL, DY, 64}}, 0},
        {"stopped: no more steps",
         {{'r', 0, 100}, {'s'}, {'u', 1}, {'u', 1}},
         {{BL, DY, 100}, {TL, DY, 128}},
         0},
    };
    for (const ModCase& c : cases) run<CAnimationModifier_VScan2>(c);
}

// Seven seconds at 100 per second would give 700, so BL is held at 674 and turned. One second back
// gives 574, and seven more seconds hold it at 0 before it turns again.
TEST(Modifiers, HScan) {
    const ModCase cases[] = {
        {"100 pixels per second",
         {{'r', 0, 674}, {'s'}, {'u', 1}},
         {{BL, DX, 100}, {TR, DX, 100}},
         1},
        {"held at resetB and turned",
         {{'r', 0, 674}, {'s'}, {'u', 7}},
         {{BL, DX, 674}, {TL, DX, 674}},
         1},
        {"sweeps back after the turn",
         {{'r', 0, 674}, {'s'}, {'u', 7}, {'u', 1}},
         {{BL, DX, 574}},
         1},
        {"held at resetA and turned again",
         {{'r', 0, 674}, {'s'}, {'u', 7}, {'u', 7}, {'u', 1}},
         {{BL, DX, 100}, {TR, DX, 100}},
         1},
    };
    for (const ModCase& c : cases) run<CAnimationModifier_HScan>(c);
}

// For a 200 x 100 image, reset sets TL to (100, 50) and BR to (-100, -50). Opening moves dx by 300
// per second, so it is 100 - 50 after 1/6 s. The colour case opens for 0.1 s to 70, then closes
// for 0.05 s to 85 while alpha falls 128 x 0.05 = 6.4.
TEST(Modifiers, ScaleIn) {
    const ModCase cases[] = {
        {"reset collapses to the centre",
         {{'r', 200, 100}},
         {{TL, DX, 100},
          {TL, DY, 50},
          {TR, DX, -100},
          {BL, DY, -50},
          {BR, DX, -100},
          {BR, DY, -50}},
         0},
        {"started without reverse it stops at once, collapsed",
         {{'r', 200, 100}, {'s'}, {'u', 0.01}},
         {{TL, DX, 100}, {BR, DY, -50}, {TL, ALPHA, 255 - 1.28}},
         0},
        {"reverse and start open it halfway in a sixth of a second",
         {{'r', 200, 100}, {'v'}, {'s'}, {'u', 1.0 / 6}},
         {{TL, DX, 50}, {TL, DY, 25}, {BR, DX, -50}, {BR, DY, -25}},
         1},
        {"fully open after a third of a second",
         {{'r', 200, 100}, {'v'}, {'s'}, {'u', 0.2}, {'u', 0.2}},
         {{TL, DX, 0}, {TL, DY, 0}, {BR, DX, 0}, {BR, DY, 0}},
         0},
        {"a second reverse and start close it again",
         {{'r', 200, 100}, {'v'}, {'s'}, {'u', 0.4}, {'v'}, {'s'}, {'u', 0.2}, {'u', 0.2}},
         {{TL, DX, 100}, {TL, DY, 50}, {BR, DX, -100}},
         0},
        {"colours change by 128 per second within 0..255",
         {{'r', 200, 100}, {'v'}, {'s'}, {'u', 0.1}, {'v'}, {'s'}, {'u', 0.05}},
         {{TL, DX, 85}, {TL, ALPHA, 255 - 6.4}, {BR, RED, 255 - 6.4}},
         1},
    };
    for (const ModCase& c : cases) run<CAnimationModifier_ScaleIn>(c);
}

// Only the right corners move: they sit at -300 after reset(300), and at 450 pixels per second
// reach -150 after 1/3 s. Closing instead lowers alpha by 45 in 0.1 s.
TEST(Modifiers, ScaleInH) {
    const ModCase cases[] = {
        {"reset rolls it up to the left edge",
         {{'r', 300, 7}},
         {{TR, DX, -300}, {BR, DX, -300}, {TL, DX, 0}, {BL, DX, 0}},
         0},
        {"unrolls at 1.5 widths per second",
         {{'r', 300}, {'v'}, {'s'}, {'u', 1.0 / 3}},
         {{TR, DX, -150}, {BR, DX, -150}, {TL, DX, 0}},
         1},
        {"fully unrolled: stops with all dx 0",
         {{'r', 300}, {'v'}, {'s'}, {'u', 1.0 / 3}, {'u', 0.5}},
         {{TR, DX, 0}, {BR, DX, 0}},
         0},
        {"without reverse it holds at -resetA and stops",
         {{'r', 300}, {'s'}, {'u', 0.1}},
         {{TR, DX, -300}, {BR, DX, -300}, {TL, ALPHA, 255 - 45}},
         0},
    };
    for (const ModCase& c : cases) run<CAnimationModifier_ScaleInH>(c);
}

// Width 200 puts the left corners at 100 and the right ones at -100. At 300 per second, 0.2 s
// brings them to 40 and -40, and the closing fade drops 512 x 0.1 = 51.2.
TEST(Modifiers, ScaleInHCenter) {
    const ModCase cases[] = {
        {"reset closes to a vertical line; dy untouched",
         {{'r', 200, 999}},
         {{TL, DX, 100}, {BL, DX, 100}, {TR, DX, -100}, {BR, DX, -100}, {TL, DY, 0}},
         0},
        {"opens sideways at 1.5 widths per second",
         {{'r', 200}, {'v'}, {'s'}, {'u', 0.2}},
         {{TL, DX, 40}, {TR, DX, -40}, {BL, DX, 40}, {BR, DX, -40}},
         1},
        {"fully open: stops with all dx 0",
         {{'r', 200}, {'v'}, {'s'}, {'u', 0.2}, {'u', 0.2}},
         {{TL, DX, 0}, {BR, DX, 0}},
         0},
        {"closing past the line: held collapsed",
         {{'r', 200}, {'s'}, {'u', 0.1}},
         {{TL, DX, 100}, {TR, DX, -100}},
         0},
        {"colours fade at 512 per second",
         {{'r', 200}, {'v'}, {'s'}, {'u', 0.2}, {'v'}, {'s'}, {'u', 0.1}},
         {{TL, ALPHA, 255 - 51.2}},
         1},
    };
    for (const ModCase& c : cases) run<CAnimationModifier_ScaleInHCenter>(c);
}

}  // namespace
