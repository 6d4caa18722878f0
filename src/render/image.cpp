/*
 * Animates and draws single textured quads. Each modifier edits the four corner states of the
 * image it is attached to, changing their pixel offsets and colour channels once per frame by a
 * rate times frameSeconds times direction. zemImage owns one modifier and one platform texture.
 * LoadFromFile builds the quad and its texture coordinates. SetModifier attaches the modifier and
 * resets it with (0, 0), after which the caller sets real sizes with reset(a, b) and calls
 * start(). Draw advances the modifier first, then adds the corner offsets and packs the corner
 * colours into each vertex.
 */
#include "render/image.h"

#include <algorithm>
#include <cstdio>

#include "config/confine.h"
#include "config/log.h"
#include "config/textfile.h"
#include "platform/platform.h"
#include "render/renderer.h"
#include "state/engine_state.h"

// ------------------------------------------------------------------ modifiers

double CAnimationModifier::step(double rate) const {
    // At 128 units per second, a 0.02 s frame and direction 1, this gives 2.56; a direction of
    // -0.5 makes it -1.28.
    return rate * frameSeconds * direction;
}

namespace {
// Alpha is set along with the colour channels, so a value of 0 makes the corners black and fully
// transparent.
void setColours(VertexState* vs, double value) {
    for (int i = 0; i < 4; ++i) vs[i].red = vs[i].green = vs[i].blue = vs[i].alpha = value;
}
void setOffsets(VertexState* vs, double dx, double dy) {
    for (int i = 0; i < 4; ++i) {
        vs[i].dx = dx;
        vs[i].dy = dy;
    }
}
// Holds a channel within 0..255; true when it had to.
bool clampChannel(double& c) {
    if (c > 255) {
        c = 255;
        return true;
    }
    if (c < 0) {
        c = 0;
        return true;
    }
    return false;
}
// The corner offsets of a quad collapsed onto its centre (integer halves, as the sizes are
// whole pixels).
void collapse(VertexState* vs, int a, int b) {
    // For a 100 x 50 quad this gives TL (50, 25), TR (-50, 25), BL (50, -25) and BR (-50, -25),
    // which puts all four corners on the centre (50, 25). An odd width such as 101 halves to 50.
    int ha = a / 2, hb = b / 2;
    vs[CORNER_TL].dx = ha, vs[CORNER_TL].dy = hb;
    vs[CORNER_TR].dx = -ha, vs[CORNER_TR].dy = hb;
    vs[CORNER_BL].dx = ha, vs[CORNER_BL].dy = -hb;
    vs[CORNER_BR].dx = -ha, vs[CORNER_BR].dy = -hb;
}
}  // namespace

// At 128 per second, a full 0 to 255 fade takes about two seconds. The modifier stays inactive
// until start().
void CAnimationModifier_AlphaFadeIn::attach(VertexState* vs) {
    target = vs;
    speed = 128;
    direction = 1;
    active = 0;
}
// A of 0 keeps the current speed, which is how SetModifier's reset(0, 0) leaves the 128 from
// attach. The corners become transparent at once, so the image is invisible until started.
void CAnimationModifier_AlphaFadeIn::reset(int a, int b) {
    resetA = a;
    resetB = b;
    if (target) setColours(target, 0);
    if (a != 0) speed = float(a);
}
void CAnimationModifier_AlphaFadeIn::start() {
    active = 1;
    direction = 1;
}
void CAnimationModifier_AlphaFadeIn::reverse() {
    // Direction is set to -0.5, not negated, so calling this twice still fades out at half speed.
    direction = -0.5f;
}
// Clamping at either end stops the fade. The stop comes when the channels reach 255 while fading
// in, or reach 0 while fading out.
void CAnimationModifier_AlphaFadeIn::update() {
    if (!active || !target) return;
    double s = step(speed);
    for (int i = 0; i < 4; ++i) {
        VertexState& v = target[i];
        v.red += s, v.green += s, v.blue += s, v.alpha += s;
        for (double* c : {&v.red, &v.green, &v.blue, &v.alpha})
            if (clampChannel(*c)) stop();
    }
}

void CAnimationModifier_VScan::attach(VertexState* vs) {
    target = vs;
    speed = 128;
    direction = 1;
    active = 0;
}
// Both arguments are ignored. Only the offsets return to zero, and the colours are left as they
// are.
void CAnimationModifier_VScan::reset(int, int) {
    if (target) setOffsets(target, 0, 0);
}
void CAnimationModifier_VScan::start() {
    active = 1;
    direction = 1;
}
void CAnimationModifier_VScan::reverse() {
    direction *= -1;
}
// The rate is recomputed from each corner's own offset. At dy 0 it moves 10 pixels per second, and
// at dy 500 it moves 510. After a reverse, the direction is negative, so the slide slows as it
// nears the top.
void CAnimationModifier_VScan::update() {
    if (!active || !target) return;
    for (int i = 0; i < 4; ++i) {
        // The rate grows with the distance already covered, so the slide accelerates.
        speed = float(target[i].dy + 10);
        target[i].dy += step(speed);
    }
    // The bounds are judged and clamped on the bottom-left corner alone. Reaching either bound
    // flips the direction, so the motion bounces for as long as the modifier is active.
    VertexState& bl = target[CORNER_BL];
    if (bl.dy > screenHeight) {
        bl.dy = screenHeight;
        reverse();
    } else if (bl.dy < 0) {
        bl.dy = 0;
        reverse();
    }
}

// B is the bottom-left offset at which the slide ends. The speed comes from VScan::attach, so the
// slide runs at 128 pixels per second.
void CAnimationModifier_VScan2::reset(int a, int b) {
    if (target) setOffsets(target, 0, 0);
    resetA = a;
    resetB = b;
}
void CAnimationModifier_VScan2::update() {
    if (!active || !target) return;
    double s = step(speed);
    for (int i = 0; i < 4; ++i) target[i].dy += s;
    VertexState& bl = target[CORNER_BL];
    // Since each step is positive, a resetB of 0 or less stops the slide on its first frame.
    if (bl.dy >= resetB) {
        bl.dy = resetB;
        stop();
    }
}

void CAnimationModifier_HScan::attach(VertexState* vs) {
    CAnimationModifier_VScan::attach(vs);
    // Sweeps run at 100 pixels per second.
    speed = 100;
}
// A and b are the lowest and highest horizontal offsets. With reset(-50, 50), the sweep reaches 50
// in half a second, then travels to -50 in one second.
void CAnimationModifier_HScan::reset(int a, int b) {
    if (target) setOffsets(target, 0, 0);
    resetA = a;
    resetB = b;
}
void CAnimationModifier_HScan::update() {
    if (!active || !target) return;
    double s = step(speed);
    for (int i = 0; i < 4; ++i) target[i].dx += s;
    // Passing a bound flips the direction and puts all four corners exactly on that bound.
    if (target[CORNER_BL].dx < resetA) {
        reverse();
        for (int i = 0; i < 4; ++i) target[i].dx = resetA;
    }
    if (target[CORNER_BL].dx > resetB) {
        reverse();
        for (int i = 0; i < 4; ++i) target[i].dx = resetB;
    }
}

// Both speeds are 0, so nothing moves until reset supplies the sizes.
void CAnimationModifier_ScaleIn::attach(VertexState* vs) {
    target = vs;
    speed = speedY = 0;
    colourSpeed = 128;
    resetA = resetB = 0;
    direction = -1;
    active = 0;
    if (target) setOffsets(target, 0, 0);
}
// A and b are the quad's width and height. At 1.5 x a per second, the half-width a / 2 is covered
// in a third of a second. Reset puts the direction back to -1, under which update keeps the quad
// collapsed and darkens it. Growing needs reverse() after reset.
void CAnimationModifier_ScaleIn::reset(int a, int b) {
    if (target) collapse(target, a, b);
    direction = -1;
    resetA = a;
    resetB = b;
    speed = 1.5f * float(a);
    speedY = 1.5f * float(b);
    colourSpeed = 128;
}
void CAnimationModifier_ScaleIn::start() {
    active = 1;
}
void CAnimationModifier_ScaleIn::reverse() {
    direction *= -1;
}
void CAnimationModifier_ScaleIn::changeColours() {
    // The colour channels are clamped but never stop the modifier. At 128 per second over the
    // third-of-a-second motion, they change by only about 43.
    double s = step(colourSpeed);
    for (int i = 0; i < 4; ++i) {
        VertexState& v = target[i];
        for (double* c : {&v.red, &v.green, &v.blue, &v.alpha}) {
            *c += s;
            clampChannel(*c);
        }
    }
}
void CAnimationModifier_ScaleIn::update() {
    if (!active || !target) return;
    double kx = step(speed), ky = step(speedY);
    VertexState* t = target;
    t[CORNER_TL].dx -= kx, t[CORNER_TL].dy -= ky;
    t[CORNER_TR].dx += kx, t[CORNER_TR].dy -= ky;
    t[CORNER_BL].dx -= kx, t[CORNER_BL].dy += ky;
    t[CORNER_BR].dx += kx, t[CORNER_BR].dy += ky;
    // With direction 1, TL passing 0 means the quad is at full size. All the offsets are then
    // zeroed.
    if (t[CORNER_TL].dx < 0) {
        stop();
        setOffsets(t, 0, 0);
    }
    // With direction -1, a corner passing half the size means the quad has collapsed fully. The
    // corners are then put back exactly on the centre.
    if (t[CORNER_TL].dx > resetA / 2 || t[CORNER_TL].dy > resetB / 2) {
        stop();
        collapse(t, resetA, resetB);
    }
    changeColours();
}

void CAnimationModifier_ScaleInH::attach(VertexState* vs) {
    target = vs;
    speed = 0;
    colourSpeed = 128;
    resetA = resetB = 0;
    direction = -1;
    active = 0;
    // Only the horizontal offsets are touched, and any vertical offsets stay.
    if (target)
        for (int i = 0; i < 4; ++i) target[i].dx = 0;
}
void CAnimationModifier_ScaleInH::reset(int a, int b) {
    if (target) {
        for (int i = 0; i < 4; ++i) target[i].dx = 0;
        // The right edge is pulled left by the whole width, so the quad starts with no width at
        // its left edge.
        target[CORNER_TR].dx = -a;
        target[CORNER_BR].dx = -a;
    }
    resetA = a;
    resetB = b;
    // The colour rate equals the movement rate. For a = 200, both are 300 per second, and the edge
    // travels the width in two thirds of a second.
    speed = colourSpeed = 1.5f * float(a);
}
void CAnimationModifier_ScaleInH::update() {
    if (!active || !target) return;
    double s = step(speed);
    VertexState* t = target;
    t[CORNER_TR].dx += s;
    t[CORNER_BR].dx += s;
    // The direction is not changed by reset. With direction -1 from attach, the next branch only
    // holds the right edge at -resetA.
    if (t[CORNER_TR].dx > 0) {
        stop();
        for (int i = 0; i < 4; ++i) t[i].dx = 0;
    }
    if (t[CORNER_TR].dx < -resetA) {
        stop();
        t[CORNER_TR].dx = t[CORNER_BR].dx = -resetA;
    }
    changeColours();
}

// Only a is used. The vertical edges start at plus and minus a / 2, meeting on the centre line,
// and the 1.5 x a speed opens the quad in a third of a second.
void CAnimationModifier_ScaleInHCenter::reset(int a, int) {
    if (target) {
        int ha = a / 2;
        target[CORNER_TL].dx = target[CORNER_BL].dx = ha;
        target[CORNER_TR].dx = target[CORNER_BR].dx = -ha;
    }
    resetA = a;
    speed = 1.5f * float(a);
    // At 512 per second, the colours change by about 171 during the opening.
    colourSpeed = 512;
}
void CAnimationModifier_ScaleInHCenter::update() {
    if (!active || !target) return;
    double s = step(speed);
    VertexState* t = target;
    t[CORNER_TL].dx -= s, t[CORNER_BL].dx -= s;
    t[CORNER_TR].dx += s, t[CORNER_BR].dx += s;
    int ha = resetA / 2;
    // TL passing 0 with direction 1 means the quad is fully open. TL passing ha with direction -1
    // means it has closed back to the line.
    if (t[CORNER_TL].dx < 0) {
        stop();
        for (int i = 0; i < 4; ++i) t[i].dx = 0;
    }
    if (t[CORNER_TL].dx > ha) {
        stop();
        t[CORNER_TL].dx = t[CORNER_BL].dx = ha;
        t[CORNER_TR].dx = t[CORNER_BR].dx = -ha;
    }
    changeColours();
}

// ------------------------------------------------------------------ images

zemImage::zemImage() = default;

zemImage::~zemImage() {
    ReleaseTexture();
    delete modifier;
}

// The handle is zeroed even without a gfx, so a second call never releases it again.
void zemImage::ReleaseTexture() {
    if (texture) {
        if (ng::Gfx* gfx = ng::platform().gfx) gfx->releaseTexture(texture);
    }
    texture = 0;
}

void zemImage::SetModifier(CAnimationModifier* m) {
    // Passing the current modifier must return early, or delete would destroy the one being
    // installed. Passing null deletes the current one and leaves none.
    if (m == modifier) return;
    delete modifier;
    modifier = m;
    if (modifier) {
        modifier->attach(vertexState);
        modifier->reset(0, 0);
    }
}

void zemImage::LoadFromFile(const char* path, int w, int h, int fit) {
    ReleaseTexture();
    // Loading restores full opaque colour, which undoes any fade. The offsets are kept.
    for (VertexState& v : vertexState) v.red = v.green = v.blue = v.alpha = 255;
    // The name is truncated to 1023 characters, and a null path is stored as empty.
    std::snprintf(fileName, sizeof fileName, "%s", path ? path : "");
    width = w;
    height = h;
    fitScreen = fit;

    texWidth = texHeight = 0;
    ng::Gfx* gfx = ng::platform().gfx;
    // Content names pictures with either separator ("zem-graphics\\x.png"); the platform opens
    // both.
    // A story's or a skin's picture is read only from inside its folder.
    const bool inside = path && pathInsideFolder(ng::hostPath(path));
    texture = gfx && inside ? gfx->loadTexture(path, texWidth, texHeight) : 0;
    if (texture)
        gLog.print("\nzemImage::LoadFromFile(%s) Ok.", fileName);
    else
        gLog.print("\n[ERROR]zemImage::LoadFromFile(%s) failed", fileName);
    gLog.print("\nzemImage::LoadFromFile::Loaded at : (%d,%d)", texWidth, texHeight);
    if (!texture) texWidth = texHeight = 0;

    float x0 = -0.5f, y0 = -0.5f, x1, y1, u0 = 0, u1, v0 = 0, v1;
    // Texture coordinates are fractions: whole-number division would lose the crop entirely.
    double tw = texWidth > 0 ? texWidth : 1, th = texHeight > 0 ? texHeight : 1;
    if (!fitScreen) {
        x1 = float(width - 0.5);
        y1 = float(height - 0.5);
        // A 200-pixel width on a 256-pixel texture gives u1 = 0.78125, so only the left 200 texels
        // are shown.
        u1 = float(width / tw);
        v1 = float(height / th);
    } else {
        // A background covers the whole drawing: it shows its middle part on a smaller screen
        // and is enlarged, keeping its shape, only for a screen larger than the picture.
        const double scale = std::max({1.0, screenWidth / tw, screenHeight / th});
        const double shownW = screenWidth / scale, shownH = screenHeight / scale;
        const double dtu = (tw - shownW) / tw * 0.5, dtv = (th - shownH) / th * 0.5;
        x1 = float(screenWidth - 0.5);
        y1 = float(screenHeight - 0.5);
        u0 = float(dtu);
        u1 = float(dtu + shownW / tw);
        v0 = float(dtv);
        v1 = float(dtv + shownH / th);
        gLog.print("\ndtu:%3.4f", dtu);
        gLog.print("\ntu-range:%3.4f-%3.4f", double(u0), double(u1));
        gLog.print("\ntv-range:%3.4f-%3.4f", double(v0), double(v1));
        gLog.print("\nzemImage::LoadFromFile::Adjusted to screen : (%d,%d)->(%d,%d)", texWidth,
                   texHeight, screenWidth, screenHeight);
    }
    // The corners follow the CORNER_TL, TR, BL, BR order that the modifiers index.
    const float xs[4] = {x0, x1, x0, x1}, ys[4] = {y0, y0, y1, y1};
    const float us[4] = {u0, u1, u0, u1}, vs[4] = {v0, v0, v1, v1};
    for (int i = 0; i < 4; ++i) {
        // Each vertex is reset to its defaults (z 0.5, rhw 1, white) before its position and
        // coordinates are set.
        quad[i] = ScreenVertex{};
        quad[i].x = xs[i];
        quad[i].y = ys[i];
        quad[i].tu = us[i];
        quad[i].tv = vs[i];
    }
}

namespace {
uint32_t channel(double c) {
    // The value is truncated toward zero and its low eight bits are kept. The fade modifiers clamp
    // their channels to 0..255 beforehand.
    return uint32_t(int(c)) & 255u;
}
}  // namespace

void zemImage::Draw(int x, int y) {
    // The modifier advances even when there is no texture, so its timing does not depend on a
    // successful load.
    if (modifier) modifier->update();
    ng::Gfx* gfx = ng::platform().gfx;
    // A picture that failed to load has nothing to show.
    if (!texture || !gfx) return;
    ng::Vertex v[4];
    for (int i = 0; i < 4; ++i) {
        const VertexState& s = vertexState[i];
        // The stored quad is in pixel centres; the platform wants pixel edges.
        v[i].x = float(quad[i].x + x + s.dx + 0.5);
        v[i].y = float(quad[i].y + y + s.dy + 0.5);
        v[i].u = quad[i].tu;
        v[i].v = quad[i].tv;
        v[i].argb =
            channel(s.alpha) << 24 | channel(s.red) << 16 | channel(s.green) << 8 | channel(s.blue);
    }
    // An endless modifier, such as VScan or HScan, is drawn as an ambient quad only while it is
    // active. Everything else is drawn as a plain quad.
    if (modifier && modifier->active && modifier->endless())
        gfx->drawAmbientQuad(texture, v);
    else
        gfx->drawQuad(texture, v);
}
