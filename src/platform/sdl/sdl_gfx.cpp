// The drawing half of the SDL backend: the renderer, picture textures with their colour key,
// batched quads, glyph cells cut to their opaque boxes, lines, fills and the pace of frames.
#include "platform/sdl/sdl_gfx.h"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/sdl/sdl_platform.h"

namespace ng {

bool SdlGfx::desktopSize(int& w, int& h) {
    SDL_DisplayMode m;
    if (!SDL_WasInit(SDL_INIT_VIDEO) || SDL_GetDesktopDisplayMode(0, &m) != 0) return false;
    w = m.w;
    h = m.h;
    return true;
}

int SdlGfx::openDisplay(int w, int h) {
    if (!window) return -1;
    closeDisplay();
    // Batching must be asked for explicitly once a driver is named. Lines are drawn as
    // rectangles of their own (lineNow).
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    // SDL's own rasteriser shows its picture through the X server's shared memory, not through
    // an OpenGL texture of the window's size.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    const bool software = preferSoftwareRenderer(displayClues());
    renderer_ = software ? nullptr : SDL_CreateRenderer(window, -1, flags);
    if (!renderer_) {
        renderer_ = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) {
            error = SDL_GetError();
            return -1;
        }
    }
    SDL_RendererInfo drawnBy;
    software_ =
        SDL_GetRendererInfo(renderer_, &drawnBy) == 0 && std::strcmp(drawnBy.name, "software") == 0;
    prefetch_.setPadding(padding());
    SDL_RenderSetLogicalSize(renderer_, w, h);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    logicalW = w;
    logicalH = h;
    fitWindowToDrawing();
    // The frames keep to the display's rate whether or not the driver waits for it (vsync
    // switched off, ignored, or a minimised window that presents nothing). Where the renderer
    // does wait, the pace sits a tenth above the refresh, so that the two clocks never fight
    // over a frame and the pace only steps in when the wait does not happen.
    SDL_DisplayMode m;
    int display = SDL_GetWindowDisplayIndex(window);
    int hz = SDL_GetCurrentDisplayMode(display < 0 ? 0 : display, &m) == 0 ? m.refresh_rate : 0;
    if (hz <= 0) hz = 60;
    SDL_RendererInfo info;
    bool waits =
        SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    setFrameRate(!vsync ? 0 : waits ? hz + hz / 10 : hz);
    return 0;
}

void SdlGfx::fitWindowToDrawing() {
    if (!window || logicalW <= 0 || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect room;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &room) != 0) room = {0, 0, 0, 0};
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window, &top, &left, &bottom, &right) != 0)
        top = left = bottom = right = 0;
    room.w -= left + right;
    room.h -= top + bottom;
    placeMoves_ = 0;
    fittedBorders_[0] = top, fittedBorders_[1] = left;
    fittedBorders_[2] = bottom, fittedBorders_[3] = right;
    int w = 0, h = 0;
    fitWindow(logicalW, logicalH, room.w, room.h, w, h);
    SDL_SetWindowSize(window, w, h);
    // Centred in the usable area with its frame: the title bar stays on the desktop.
    const SDL_Rect area = room;
    SDL_SetWindowPosition(window, area.x + left + (area.w - w) / 2,
                          area.y + top + (area.h - h) / 2);
}

void SdlGfx::refitToDecorations() {
    if (!window || logicalW <= 0 || (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN)) return;
    int b[4] = {0, 0, 0, 0};
    if (SDL_GetWindowBordersSize(window, &b[0], &b[1], &b[2], &b[3]) != 0) return;
    if (b[0] != fittedBorders_[0] || b[1] != fittedBorders_[1] || b[2] != fittedBorders_[2] ||
        b[3] != fittedBorders_[3]) {
        fitWindowToDrawing();
        return;
    }
    // Where the manager really put the frame: moved back into the usable area when it lies
    // outside (a few tries, so that a manager that insists cannot make us chase it).
    if (placeMoves_ >= 3) return;
    int display = SDL_GetWindowDisplayIndex(window);
    SDL_Rect room;
    if (SDL_GetDisplayUsableBounds(display < 0 ? 0 : display, &room) != 0) return;
    int x = 0, y = 0, w = 0, h = 0;
    SDL_GetWindowPosition(window, &x, &y);
    SDL_GetWindowSize(window, &w, &h);
    auto inside = [](int start, int size, int before, int after, int lo, int len) {
        if (start - before < lo) return lo - (start - before);
        if (start + size + after > lo + len)
            return std::max(lo - (start - before), lo + len - (start + size + after));
        return 0;
    };
    const int dx = inside(x, w, b[1], b[3], room.x, room.w);
    const int dy = inside(y, h, b[0], b[2], room.y, room.h);
    if (dx == 0 && dy == 0) return;
    ++placeMoves_;
    SDL_SetWindowPosition(window, x + dx, y + dy);
}

bool SdlGfx::windowed() {
    return window && !(SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN);
}

void SdlGfx::setWindowed(bool on) {
    if (!window || on == windowed()) return;
    if (on) {
        SDL_SetWindowFullscreen(window, 0);
        fitWindowToDrawing();
    } else {
        SDL_SetWindowFullscreen(window, SDL_WINDOW_FULLSCREEN_DESKTOP);
    }
}

void SdlGfx::closeDisplay() {
    dropCanvas();
    frame_.clear();
    recording_ = false;
    for (int tex : releaseAtFrameEnd_) textures_.erase(tex);
    releaseAtFrameEnd_.clear();
    dropLeadCache();
    leading_ = false;
    lead_.clear();
    previousLead_.clear();
    batchVerts_.clear();
    batchIndices_.clear();
    batchTex_ = -1;
    text_.dropTextures();
    for (auto& kv : textures_)
        if (kv.second.t) SDL_DestroyTexture(kv.second.t);
    textures_.clear();
    opaqueMasks_.clear();
    opaqueBoxes_.clear();
    if (renderer_) SDL_DestroyRenderer(renderer_);
    renderer_ = nullptr;
    logicalW = logicalH = 0;
    nextFrameAt_ = 0;
}

void SdlGfx::shutdown() {
    prefetch_.stop();
    closeDisplay();
    text_.closeAll();
}

void SdlGfx::maxTextureSize(int& w, int& h) {
    SDL_RendererInfo info;
    w = h = 0;
    if (renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0) {
        w = info.max_texture_width;
        h = info.max_texture_height;
    }
}

void SdlGfx::noteReset(bool texturesGone) {
    resetSeen_ = true;
    leadCached_.clear();     // the composed pictures went with the targets
    previousValid_ = false;  // ... and so did the kept picture
    if (texturesGone) texturesLost_ = true;
}

bool SdlGfx::takeDeviceReset() {
    bool r = resetSeen_;
    resetSeen_ = false;
    return r;
}

// ---------------------------------------------------------------- textures

// For OpenGL the picture is padded (see DecodedPicture): texture coordinates are scaled by uScale,
// vScale so they still reach the picture's own edges. Sampling points stay half a texel away from
// any texel's edge, so every pixel shows the texel it would show unpadded.
SDL_Texture* SdlGfx::textureFrom(DecodedPicture picture, float& uScale, float& vScale) {
    uScale = vScale = 1;
    // Read ahead before the renderer was known.
    if (padding() == Padding::PowerOfTwoSides) padPowerOfTwoSides(picture);
    if (!picture.surface) return nullptr;
    SDL_Surface* s = picture.surface.get();
    uScale = float(picture.w) / float(s->w);
    vScale = float(picture.h) / float(s->h);
    SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
    if (!t) return nullptr;
    SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    return t;
}

int SdlGfx::loadTexture(const char* path, int& w, int& h) {
    if (!renderer_ || !path) return 0;
    std::string p = hostPath(path);
    DecodedPicture picture;
    if (!prefetch_.take(p, picture)) picture = decodePicture(p, padding());
    Tex tex;
    tex.t = textureFrom(picture, tex.uScale, tex.vScale);
    if (!tex.t) return 0;
    w = tex.w = picture.w;
    h = tex.h = picture.h;
    tex.path = p;
    tex.opaque = picture.opaque;
    tex.lastDrawnMs = SDL_GetTicks64();
    int id = nextTexture_++;
    textures_[id] = std::move(tex);
    return id;
}

std::string SdlGfx::rendererName() const {
    SDL_RendererInfo info;
    return renderer_ && SDL_GetRendererInfo(renderer_, &info) == 0 ? info.name : "";
}

Padding SdlGfx::padding() const {
    return software_ ? Padding::None : Padding::PowerOfTwoSides;
}

void SdlGfx::prefetchPicture(const char* path) {
    if (!path) return;
    // The reading thread may start before the display opens: SDL_image is set up here, on this
    // thread, rather than by the first picture it reads.
    IMG_Init(IMG_INIT_PNG);
    prefetch_.ask(hostPath(path));
}

void SdlGfx::releaseTexture(int tex) {
    if (textures_.find(tex) == textures_.end()) return;
    // A recorded frame draws at its end: a picture it has drawn stays until then.
    if (recording_ && !realized_) {
        for (const Cmd& c : frame_.cmds)
            if ((c.kind == Cmd::Quad || c.kind == Cmd::Glyphs) && c.id == tex) {
                releaseAtFrameEnd_.push_back(tex);
                return;
            }
    }
    releaseNow(tex);
}

void SdlGfx::releaseNow(int tex) {
    auto it = textures_.find(tex);
    if (it == textures_.end()) return;
    settleLead();
    if (batchTex_ == tex) flush();
    if (it->second.t) SDL_DestroyTexture(it->second.t);
    textures_.erase(it);
    forgetBoxes(tex);
}

void SdlGfx::forgetBoxes(int tex) {
    opaqueMasks_.erase(tex);
    for (auto b = opaqueBoxes_.begin(); b != opaqueBoxes_.end();)
        b = int(b->first >> 48) == (tex & 0xFFFF) ? opaqueBoxes_.erase(b) : std::next(b);
}

// After a device reset every texture is gone; pictures come back from their files.
void SdlGfx::restoreTextures() {
    texturesLost_ = false;
    dropCanvas();
    dropLeadCache();
    batchVerts_.clear();
    batchIndices_.clear();
    batchTex_ = -1;
    text_.dropTextures();
    for (auto& kv : textures_) {
        if (!kv.second.t) continue;  // put away: it comes back when it is drawn
        SDL_DestroyTexture(kv.second.t);
        DecodedPicture picture = decodePicture(kv.second.path, padding());
        kv.second.t = textureFrom(picture, kv.second.uScale, kv.second.vScale);
    }
}

// ---------------------------------------------------------------- drawing

const SdlGfx::Tex* SdlGfx::findTexture(int tex) const {
    auto it = textures_.find(tex);
    return it == textures_.end() ? nullptr : &it->second;
}

// A batch that covers what is under it (an opaque picture at full alpha) is drawn without
// blending: the same pixels, but the rasteriser then never reads the screen back. Not in the first
// frame, though: Mesa's CPU rasteriser (OpenGL without a GPU) compiles every pipeline it uses
// before anything shows, and with one blend mode for all its pictures it waits for one less.
void SdlGfx::flush() {
    if (!batchVerts_.empty() && renderer_) {
        const Tex* tex = batchTex_ > 0 ? findTexture(batchTex_) : nullptr;
        SDL_Texture* t = tex ? tex->t : nullptr;
        if (t) {
            bool covers = frameNo_ > 0 && tex->opaque && batchOpaque_;
            SDL_SetTextureBlendMode(t, covers ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        }
        if (batchTex_ <= 0 || t) {
            if (software_)
                drawSoftware(t);
            else
                SDL_RenderGeometry(renderer_, t, batchVerts_.data(), int(batchVerts_.size()),
                                   batchIndices_.data(), int(batchIndices_.size()));
        }
    }
    batchVerts_.clear();
    batchIndices_.clear();
    batchTex_ = -1;
    batchOpaque_ = true;
}

namespace {

bool sameColour(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

// Corners come top-left, top-right, bottom-left, bottom-right (addQuad).
bool uprightOneColour(const SDL_Vertex* v) {
    return v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
           v[0].position.x == v[2].position.x && v[1].position.x == v[3].position.x &&
           v[0].tex_coord.y == v[1].tex_coord.y && v[2].tex_coord.y == v[3].tex_coord.y &&
           v[0].tex_coord.x == v[2].tex_coord.x && v[1].tex_coord.x == v[3].tex_coord.x &&
           sameColour(v[0].color, v[1].color) && sameColour(v[0].color, v[2].color) &&
           sameColour(v[0].color, v[3].color);
}

// The first pixel whose centre lies at or after a: an edge at a fills from there on, as a
// rasteriser fills by pixel centres.
int firstCentre(float a) {
    return int(std::ceil(a - 0.5f));
}

SDL_Vertex midpoint(const SDL_Vertex& a, const SDL_Vertex& b) {
    auto mid = [](Uint8 x, Uint8 y) { return Uint8((int(x) + int(y) + 1) / 2); };
    SDL_Vertex m;
    m.position = {(a.position.x + b.position.x) / 2, (a.position.y + b.position.y) / 2};
    m.tex_coord = {(a.tex_coord.x + b.tex_coord.x) / 2, (a.tex_coord.y + b.tex_coord.y) / 2};
    m.color = {mid(a.color.r, b.color.r), mid(a.color.g, b.color.g), mid(a.color.b, b.color.b),
               mid(a.color.a, b.color.a)};
    return m;
}

// SDL's own rasteriser sums a textured triangle's area times its texel span in an int: a
// triangle much larger than a glyph overflows it and reads outside the texture. Triangles are
// halved along their longest side until no side is longer than this.
constexpr float kSoftwareTriangleSide = 64;

void splitTriangle(const SDL_Vertex& a, const SDL_Vertex& b, const SDL_Vertex& c,
                   std::vector<SDL_Vertex>& out) {
    auto length2 = [](const SDL_Vertex& p, const SDL_Vertex& q) {
        float dx = p.position.x - q.position.x, dy = p.position.y - q.position.y;
        return dx * dx + dy * dy;
    };
    const float ab = length2(a, b), bc = length2(b, c), ca = length2(c, a);
    // Turned so that the longest side runs from the first corner to the second (the winding
    // stays).
    if (bc > ab && bc >= ca) return splitTriangle(b, c, a, out);
    if (ca > ab && ca > bc) return splitTriangle(c, a, b, out);
    // (Written so that a corner at no number ends the halving too.)
    if (!(ab > kSoftwareTriangleSide * kSoftwareTriangleSide)) {
        out.insert(out.end(), {a, b, c});
        return;
    }
    const SDL_Vertex m = midpoint(a, b);
    splitTriangle(a, m, c, out);
    splitTriangle(m, b, c, out);
}

}  // namespace

// SDL's own rasteriser draws a textured triangle one blended pixel at a time, and cannot draw a
// large one at all (splitTriangle). The quads are nearly all upright rectangles of one colour:
// those go as copies and fills, which it draws as blits, row by row.
void SdlGfx::drawSoftware(SDL_Texture* t) {
    int tw = 0, th = 0;
    if (t) SDL_QueryTexture(t, nullptr, nullptr, &tw, &th);
    // Triangles gathered so far are drawn before the next copy, which may lie over them.
    auto drawTriangles = [&] {
        if (!softwareTriangles_.empty())
            SDL_RenderGeometry(renderer_, t, softwareTriangles_.data(),
                               int(softwareTriangles_.size()), nullptr, 0);
        softwareTriangles_.clear();
    };
    for (size_t q = 0; q + 4 <= batchVerts_.size(); q += 4) {
        const SDL_Vertex* v = &batchVerts_[q];
        if (!uprightOneColour(v)) {
            splitTriangle(v[0], v[1], v[2], softwareTriangles_);
            splitTriangle(v[1], v[3], v[2], softwareTriangles_);
            continue;
        }
        drawTriangles();
        const float xl = std::min(v[0].position.x, v[1].position.x);
        const float xr = std::max(v[0].position.x, v[1].position.x);
        const float yt = std::min(v[0].position.y, v[2].position.y);
        const float yb = std::max(v[0].position.y, v[2].position.y);
        const SDL_Rect dst{firstCentre(xl), firstCentre(yt), firstCentre(xr) - firstCentre(xl),
                           firstCentre(yb) - firstCentre(yt)};
        if (dst.w <= 0 || dst.h <= 0) continue;
        const SDL_Color c = v[0].color;
        if (!t) {
            SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRect(renderer_, &dst);
            continue;
        }
        // The texels between the quad's texture coordinates, mirrored where they run backwards.
        const bool mirrorX =
            (v[1].tex_coord.x < v[0].tex_coord.x) != (v[1].position.x < v[0].position.x);
        const bool mirrorY =
            (v[2].tex_coord.y < v[0].tex_coord.y) != (v[2].position.y < v[0].position.y);
        const float u0 = std::min(v[0].tex_coord.x, v[1].tex_coord.x) * float(tw);
        const float u1 = std::max(v[0].tex_coord.x, v[1].tex_coord.x) * float(tw);
        const float t0 = std::min(v[0].tex_coord.y, v[2].tex_coord.y) * float(th);
        const float t1 = std::max(v[0].tex_coord.y, v[2].tex_coord.y) * float(th);
        const SDL_Rect src{int(std::lround(u0)), int(std::lround(t0)),
                           int(std::lround(u1)) - int(std::lround(u0)),
                           int(std::lround(t1)) - int(std::lround(t0))};
        if (src.w <= 0 || src.h <= 0) continue;
        SDL_SetTextureColorMod(t, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(t, c.a);
        if (mirrorX || mirrorY) {
            const int flip =
                (mirrorX ? SDL_FLIP_HORIZONTAL : 0) | (mirrorY ? SDL_FLIP_VERTICAL : 0);
            SDL_RenderCopyEx(renderer_, t, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        } else {
            SDL_RenderCopy(renderer_, t, &src, &dst);
        }
    }
    drawTriangles();
}

void SdlGfx::addQuad(int tex, const Vertex* q) {
    // A quad at alpha 0 everywhere leaves the screen as it is.
    if ((q[0].argb | q[1].argb | q[2].argb | q[3].argb) >> 24 == 0) return;
    if (tex != batchTex_) {
        flush();
        batchTex_ = tex;
        auto it = tex > 0 ? textures_.find(tex) : textures_.end();
        Tex* t = it != textures_.end() ? &it->second : nullptr;
        if (t && !t->t) {
            // A picture put away while no screen drew it comes back from its file.
            DecodedPicture picture = decodePicture(t->path, padding());
            t->t = textureFrom(picture, t->uScale, t->vScale);
        }
        batchUScale_ = t ? t->uScale : 1;
        batchVScale_ = t ? t->vScale : 1;
    }
    if ((q[0].argb & q[1].argb & q[2].argb & q[3].argb) >> 24 != 0xFF) batchOpaque_ = false;
    int base = int(batchVerts_.size());
    for (int i = 0; i < 4; ++i) {
        SDL_Vertex v;
        v.position = {q[i].x, q[i].y};
        v.color = {Uint8(q[i].argb >> 16), Uint8(q[i].argb >> 8), Uint8(q[i].argb),
                   Uint8(q[i].argb >> 24)};
        v.tex_coord = {q[i].u * batchUScale_, q[i].v * batchVScale_};
        batchVerts_.push_back(v);
    }
    // Corners come top-left, top-right, bottom-left, bottom-right.
    const int idx[6] = {0, 1, 2, 1, 3, 2};
    for (int i : idx) batchIndices_.push_back(base + i);
}

void SdlGfx::quadNow(int tex, const Vertex quad[4]) {
    if (leading_ && tex > 0) {
        LeadQuad q;
        q.tex = tex;
        for (int i = 0; i < 4; ++i) q.v[i] = quad[i];
        lead_.push_back(q);
        return;
    }
    settleLead();
    addQuad(tex, quad);
}

// ---------------------------------------------------------------- the leading pictures

bool SdlGfx::LeadQuad::operator==(const LeadQuad& o) const {
    if (tex != o.tex) return false;
    for (int i = 0; i < 4; ++i)
        if (v[i].x != o.v[i].x || v[i].y != o.v[i].y || v[i].u != o.v[i].u || v[i].v != o.v[i].v ||
            v[i].argb != o.v[i].argb)
            return false;
    return true;
}

// The pictures drawn first onto the cleared screen, before any text, line or fill, are the
// background and the window frames: most of the screen, layered, and the same frame after frame.
// Once they have stayed the same for two frames they are composed into one texture, which then
// stands in for all of them with a single unblended copy. Composing runs the same draws onto the
// same black, so the pixels are the ones the direct draws give.
void SdlGfx::settleLead() {
    if (!leading_) return;
    leading_ = false;
    if (lead_.empty()) return;
    if (lead_.size() >= 2 && lead_ == previousLead_ && lead_ != leadCached_) composeLead();
    if (lead_.size() >= 2 && lead_ == leadCached_) {
        flush();
        SDL_RenderCopy(renderer_, leadTexture_, &leadBox_, &leadBox_);
        ++leadCopies_;
    } else {
        for (const LeadQuad& q : lead_) addQuad(q.tex, q.v);
    }
    std::swap(previousLead_, lead_);
    lead_.clear();
}

void SdlGfx::composeLead() {
    leadCached_.clear();
    if (!leadTexture_) {
        leadTexture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                         SDL_TEXTUREACCESS_TARGET, logicalW, logicalH);
        if (!leadTexture_) return;
        SDL_SetTextureBlendMode(leadTexture_, SDL_BLENDMODE_NONE);
    }
    flush();
    SDL_Texture* target = SDL_GetRenderTarget(renderer_);  // the kept picture, or the screen
    if (SDL_SetRenderTarget(renderer_, leadTexture_) != 0) return;
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    float x0 = float(logicalW), y0 = float(logicalH), x1 = 0, y1 = 0;
    for (const LeadQuad& q : lead_) {
        addQuad(q.tex, q.v);
        for (const Vertex& v : q.v) {
            x0 = std::min(x0, v.x), y0 = std::min(y0, v.y);
            x1 = std::max(x1, v.x), y1 = std::max(y1, v.y);
        }
    }
    flush();
    SDL_SetRenderTarget(renderer_, target);
    const int left = std::max(0, int(std::floor(x0))), top = std::max(0, int(std::floor(y0)));
    const int right = std::min(logicalW, int(std::ceil(x1)));
    const int bottom = std::min(logicalH, int(std::ceil(y1)));
    if (right <= left || bottom <= top) return;
    leadBox_ = {left, top, right - left, bottom - top};
    leadCached_ = lead_;
}

void SdlGfx::dropLeadCache() {
    if (leadTexture_) SDL_DestroyTexture(leadTexture_);
    leadTexture_ = nullptr;
    leadCached_.clear();
}

const std::vector<uint8_t>* SdlGfx::opaqueMask(int tex, const Tex& t) {
    auto it = opaqueMasks_.find(tex);
    if (it != opaqueMasks_.end()) return &it->second;
    std::vector<uint8_t> mask;
    DecodedPicture picture = decodePicture(t.path, padding());
    if (const SDL_Surface* s = picture.surface.get()) {
        mask.resize(size_t(picture.w) * picture.h);
        for (int y = 0; y < picture.h; ++y) {
            auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                          y * s->pitch);
            for (int x = 0; x < picture.w; ++x)
                mask[size_t(y) * picture.w + x] = (row[x] >> 24) != 0;
        }
    }
    return &opaqueMasks_.emplace(tex, std::move(mask)).first->second;
}

// The opaque part of texels [x, x + w) x [y, y + h), relative to x, y; empty when none.
SDL_Rect SdlGfx::opaqueBox(int tex, const Tex& t, int x, int y, int w, int h) {
    uint64_t key = uint64_t(tex & 0xFFFF) << 48 | uint64_t(x & 0xFFF) << 36 |
                   uint64_t(y & 0xFFF) << 24 | uint64_t(w & 0xFFF) << 12 | uint64_t(h & 0xFFF);
    auto it = opaqueBoxes_.find(key);
    if (it != opaqueBoxes_.end()) return it->second;
    const std::vector<uint8_t>* mask = opaqueMask(tex, t);
    SDL_Rect box{0, 0, w, h};
    if (mask->size() == size_t(t.w) * t.h) {
        int x0 = w, y0 = h, x1 = -1, y1 = -1;
        for (int j = 0; j < h; ++j)
            for (int i = 0; i < w; ++i) {
                int tx = x + i, ty = y + j;
                if (tx < 0 || ty < 0 || tx >= t.w || ty >= t.h) continue;
                if (!(*mask)[size_t(ty) * t.w + tx]) continue;
                x0 = std::min(x0, i), y0 = std::min(y0, j);
                x1 = std::max(x1, i), y1 = std::max(y1, j);
            }
        box = x1 < 0 ? SDL_Rect{0, 0, 0, 0} : SDL_Rect{x0, y0, x1 - x0 + 1, y1 - y0 + 1};
    }
    opaqueBoxes_.emplace(key, box);
    return box;
}

void SdlGfx::glyphsNow(int tex, const Vertex* quads, int count) {
    settleLead();
    auto it = textures_.find(tex);
    for (int i = 0; i < count; ++i) {
        const Vertex* q = quads + 4 * i;
        bool upright = q[0].y == q[1].y && q[0].x == q[2].x && q[3].x == q[1].x && q[3].y == q[2].y;
        if (it == textures_.end() || !upright) {
            addQuad(tex, q);
            continue;
        }
        const Tex& t = it->second;
        float tx0 = q[0].u * t.w, ty0 = q[0].v * t.h;
        float tw = (q[3].u - q[0].u) * t.w, th = (q[3].v - q[0].v) * t.h;
        int ix = int(std::lround(tx0)), iy = int(std::lround(ty0));
        int iw = int(std::lround(tw)), ih = int(std::lround(th));
        if (iw <= 0 || ih <= 0) {
            addQuad(tex, q);
            continue;
        }
        SDL_Rect b = opaqueBox(tex, t, ix, iy, iw, ih);
        if (b.w == 0) continue;
        float sx = (q[1].x - q[0].x) / iw, sy = (q[2].y - q[0].y) / ih;
        float x0 = q[0].x + b.x * sx, x1 = q[0].x + (b.x + b.w) * sx;
        float y0 = q[0].y + b.y * sy, y1 = q[0].y + (b.y + b.h) * sy;
        float u0 = float(ix + b.x) / t.w, u1 = float(ix + b.x + b.w) / t.w;
        float v0 = float(iy + b.y) / t.h, v1 = float(iy + b.y + b.h) / t.h;
        Vertex cut[4] = {{x0, y0, u0, v0, q[0].argb},
                         {x1, y0, u1, v0, q[1].argb},
                         {x0, y1, u0, v1, q[2].argb},
                         {x1, y1, u1, v1, q[3].argb}};
        addQuad(tex, cut);
    }
}

namespace {

// The pixels of a line from one pixel to another, both ends included, as runs along its major
// axis, within [0, w) x [0, h). The driver's own lines end by a rule that depends on which way up
// the target is stored, and the kept picture is stored the other way up from the window: these
// rectangles cover the same pixels on either. The line is walked from the same end whichever way
// it was given, so a link drawn from either host is the same pixels; a line reaching far off the
// screen (the map draws from story positions) is walked only where it is on it.
void lineRuns(int x1, int y1, int x2, int y2, int w, int h, std::vector<SDL_Rect>& runs) {
    runs.clear();
    const long long dx = std::llabs((long long)(x2)-x1), dy = std::llabs((long long)(y2)-y1);
    const bool xMajor = dx >= dy;
    if (xMajor ? x1 > x2 : y1 > y2) std::swap(x1, x2), std::swap(y1, y2);
    const long long len = xMajor ? dx : dy, side = xMajor ? dy : dx;
    const long long start = xMajor ? x1 : y1, minor = xMajor ? y1 : x1;
    const int step = (xMajor ? y2 >= y1 : x2 >= x1) ? 1 : -1;
    // The minor coordinate i steps along, rounded to the nearest pixel (halves away from the
    // start).
    auto at = [&](long long i) {
        return minor + step * (long long)((2 * __int128(i) * side + len) / (2 * len + (len == 0)));
    };
    const long long first = std::max(0LL, -start);
    const long long last = std::min(len, (long long)(xMajor ? w : h) - 1 - start);
    if (first > last) return;
    long long runStart = first, runAt = at(first);
    for (long long i = first + 1; i <= last + 1; ++i) {
        const long long a = i > last ? 0 : at(i);
        if (i <= last && a == runAt) continue;
        const long long major = start + runStart, n = i - runStart;
        const long long limit = xMajor ? h : w;
        if (runAt >= 0 && runAt < limit)
            runs.push_back(xMajor ? SDL_Rect{int(major), int(runAt), int(n), 1}
                                  : SDL_Rect{int(runAt), int(major), 1, int(n)});
        runStart = i;
        runAt = a;
    }
}

}  // namespace

void SdlGfx::lineNow(float x1, float y1, float x2, float y2, uint32_t c) {
    settleLead();
    flush();
    SDL_SetRenderDrawColor(renderer_, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), Uint8(c >> 24));
    lineRuns(int(std::lround(x1)), int(std::lround(y1)), int(std::lround(x2)), int(std::lround(y2)),
             logicalW, logicalH, lineRuns_);
    SDL_RenderFillRects(renderer_, lineRuns_.data(), int(lineRuns_.size()));
}

void SdlGfx::fillNow(int x, int y, int w, int h, uint32_t c, FillMode mode) {
    settleLead();
    flush();
    SDL_Rect r{x, y, w, h};
    if (mode == FillMode::Multiply) {
        // The modulate blend gives source x destination; the doubled colour makes it
        // 2 x source x destination, so grey 128 leaves the screen as it is.
        auto twice = [](uint32_t v) { return Uint8(std::min<uint32_t>(255u, 2u * (v & 255u))); };
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_MOD);
        SDL_SetRenderDrawColor(renderer_, twice(c >> 16), twice(c >> 8), twice(c), 255);
    } else {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, Uint8(c >> 16), Uint8(c >> 8), Uint8(c), 255);
    }
    SDL_RenderFillRect(renderer_, &r);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

// ---------------------------------------------------------------- TrueType text

int SdlGfx::createFont(const char* face, int height, bool bold) {
    return text_.createFont(face, height, bold);
}

void SdlGfx::releaseFont(int font) {
    // A recorded frame that wrote in this face draws now, while the face is still there.
    if (recording_ && !realized_) realize();
    settleLead();
    flush();
    text_.releaseFont(font);
}

void SdlGfx::measureText(int font, const char* text, int& w, int& h) {
    text_.measureText(font, text, w, h);
}

void SdlGfx::textNow(int font, const char* text, int x, int y, uint32_t c) {
    settleLead();
    flush();
    text_.draw(renderer_, font, text, x, y, c);
}

// ---------------------------------------------------------------- frames

void SdlGfx::beginFrame(bool clear) {
    if (!renderer_) return;
    if (texturesLost_) restoreTextures();
    settleLead();
    frame_.clear();
    realized_ = false;
    // The composed pictures and the kept picture are copied one to one: a window that scales
    // the drawing would scale them, not each picture, so there every picture is drawn itself.
    int w = 0, h = 0;
    const bool oneToOne =
        SDL_GetRendererOutputSize(renderer_, &w, &h) == 0 && w == logicalW && h == logicalH;
    // The first frame goes straight onto the window: the kept picture, and the pipelines that
    // draw onto it and copy it, come with the second, after something is on the screen.
    recording_ = changesOnly_ && clear && oneToOne && frameNo_ > 0;
    if (recording_) return;
    previousValid_ = false;
    if (clear) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    leading_ = clear && oneToOne;
}

void SdlGfx::endFrame() {
    if (!renderer_) return;
    if (recording_) {
        realize();
        // What the kept picture shows is what the next frame is compared with.
        std::swap(previous_, frame_);
    } else {
        settleLead();
        flush();
        presentNeeded_ = true;
        idlePace_.frame(int64_t(SDL_GetTicks64()), true);
    }
    if (presentNeeded_) {
        SDL_RenderPresent(renderer_);
        ++presents_;
    }
    recording_ = false;
    for (int tex : releaseAtFrameEnd_) releaseNow(tex);
    releaseAtFrameEnd_.clear();
    putAwayUnused();
    ++frameNo_;
    text_.frameDone();
    pace();
}

void SdlGfx::setDrawChangesOnly(bool on) {
    changesOnly_ = on;
    previousValid_ = false;
}

void SdlGfx::noteInput() {
    idlePace_.input(int64_t(SDL_GetTicks64()));
}

void SdlGfx::dropCanvas() {
    if (canvas_) SDL_DestroyTexture(canvas_);
    canvas_ = nullptr;
    previousValid_ = false;
}

// ---------------------------------------------------------------- recorded frames

namespace {

SDL_Rect boundsOf(const Vertex* v, int n, int margin) {
    if (n <= 0) return SDL_Rect{0, 0, 0, 0};
    float x0 = v[0].x, y0 = v[0].y, x1 = v[0].x, y1 = v[0].y;
    for (int i = 1; i < n; ++i) {
        x0 = std::min(x0, v[i].x), y0 = std::min(y0, v[i].y);
        x1 = std::max(x1, v[i].x), y1 = std::max(y1, v[i].y);
    }
    const int left = int(std::floor(x0)) - margin, top = int(std::floor(y0)) - margin;
    return SDL_Rect{left, top, int(std::ceil(x1)) + margin - left,
                    int(std::ceil(y1)) + margin - top};
}

bool touches(const SDL_Rect& a, const SDL_Rect& b, int gap) {
    return a.x - gap < b.x + b.w && b.x - gap < a.x + a.w && a.y - gap < b.y + b.h &&
           b.y - gap < a.y + a.h;
}

SDL_Rect unite(const SDL_Rect& a, const SDL_Rect& b) {
    SDL_Rect r;
    SDL_UnionRect(&a, &b, &r);
    return r;
}

}  // namespace

SdlGfx::Cmd& SdlGfx::record(Cmd::Kind kind, int id, const Vertex* v, int nverts) {
    // A draw after the frame was read back: the frame is drawn again whole at its end.
    if (realized_) {
        realized_ = false;
        previousValid_ = false;
    }
    Cmd c;
    c.kind = kind;
    c.id = id;
    c.first = int(frame_.verts.size());
    c.count = nverts;
    frame_.verts.insert(frame_.verts.end(), v, v + nverts);
    // Glyph quads and pictures stay inside their corners; a pixel more for safety.
    c.box = boundsOf(v, nverts, 1);
    frame_.cmds.push_back(std::move(c));
    return frame_.cmds.back();
}

bool SdlGfx::sameCmd(const Cmd& a, const Record& ra, const Cmd& b, const Record& rb) {
    if (a.kind != b.kind || a.id != b.id || a.argb != b.argb || a.mode != b.mode ||
        a.count != b.count || std::memcmp(a.f, b.f, sizeof a.f) != 0 || a.text != b.text)
        return false;
    const Vertex* va = ra.verts.data() + a.first;
    const Vertex* vb = rb.verts.data() + b.first;
    for (int i = 0; i < a.count; ++i)
        if (va[i].x != vb[i].x || va[i].y != vb[i].y || va[i].u != vb[i].u || va[i].v != vb[i].v ||
            va[i].argb != vb[i].argb)
            return false;
    return true;
}

void SdlGfx::noteDrawn(int tex) {
    auto it = textures_.find(tex);
    if (it == textures_.end()) return;
    it->second.lastDrawnMs = SDL_GetTicks64();
    it->second.lastDrawnFrame = frameNo_;
}

// Pictures no screen has drawn for a while (the menu's while playing, the game's in the menus,
// the level's windows once they are closed) give their memory back; a picture that is drawn
// again is read from its file again. The bitmap font and everything on screen stay.
void SdlGfx::putAwayUnused() {
    const uint64_t now = SDL_GetTicks64();
    if (now < nextPutAwayMs_) return;
    nextPutAwayMs_ = now + std::min<uint64_t>(1000, putAwayAfterMs_);
    for (auto& kv : textures_) {
        Tex& t = kv.second;
        if (!t.t || t.lastDrawnFrame == frameNo_ || now - t.lastDrawnMs < putAwayAfterMs_) continue;
        if (kv.first == batchTex_) continue;
        SDL_DestroyTexture(t.t);
        t.t = nullptr;
    }
}

namespace {

// A quad at alpha 0 everywhere, or whose two triangles (corners top-left, top-right, bottom-left,
// bottom-right) have no area, covers no pixel.
bool drawsNothing(const Vertex* q) {
    if ((q[0].argb | q[1].argb | q[2].argb | q[3].argb) >> 24 == 0) return true;
    auto area = [&](int a, int b, int c) {
        return double(q[b].x - q[a].x) * double(q[c].y - q[a].y) -
               double(q[c].x - q[a].x) * double(q[b].y - q[a].y);
    };
    return area(0, 1, 2) == 0 && area(1, 3, 2) == 0;
}

}  // namespace

void SdlGfx::drawQuad(int tex, const Vertex quad[4]) {
    if (!renderer_) return;
    // A closed window that the screens still draw, folded to a line or faded out, shows nothing:
    // it leaves the screen as it is, and its picture may give its memory back.
    if (drawsNothing(quad)) return;
    noteDrawn(tex);
    if (!recording_) return quadNow(tex, quad);
    record(Cmd::Quad, tex, quad, 4);
}

void SdlGfx::drawAmbientQuad(int tex, const Vertex quad[4]) {
    const size_t before = frame_.cmds.size();
    drawQuad(tex, quad);
    if (recording_ && frame_.cmds.size() > before) frame_.cmds.back().ambient = true;
}

void SdlGfx::drawGlyphs(int tex, const Vertex* quads, int count) {
    if (!renderer_) return;
    noteDrawn(tex);
    if (!recording_) return glyphsNow(tex, quads, count);
    if (count > 0) record(Cmd::Glyphs, tex, quads, 4 * count);
}

void SdlGfx::drawLine(float x1, float y1, float x2, float y2, uint32_t c) {
    if (!renderer_) return;
    if (!recording_) return lineNow(x1, y1, x2, y2, c);
    const Vertex ends[2] = {{x1, y1, 0, 0, c}, {x2, y2, 0, 0, c}};
    Cmd& cmd = record(Cmd::Line, 0, nullptr, 0);
    cmd.argb = c;
    cmd.f[0] = x1, cmd.f[1] = y1, cmd.f[2] = x2, cmd.f[3] = y2;
    cmd.box = boundsOf(ends, 2, 2);  // a line's pixels reach past its ends' own
}

void SdlGfx::fillRect(int x, int y, int w, int h, uint32_t c, FillMode mode) {
    if (!renderer_) return;
    if (!recording_) return fillNow(x, y, w, h, c, mode);
    Cmd& cmd = record(Cmd::Fill, 0, nullptr, 0);
    cmd.argb = c;
    cmd.mode = mode;
    cmd.f[0] = float(x), cmd.f[1] = float(y), cmd.f[2] = float(w), cmd.f[3] = float(h);
    cmd.box = SDL_Rect{x, y, std::max(0, w), std::max(0, h)};
}

void SdlGfx::drawText(int font, const char* text, int x, int y, uint32_t c) {
    if (!renderer_) return;
    if (!recording_) return textNow(font, text, x, y, c);
    int w = 0, h = 0;
    if (!text_.size(renderer_, font, text, w, h)) return;
    Cmd& cmd = record(Cmd::Text, font, nullptr, 0);
    cmd.argb = c;
    cmd.text = text;
    cmd.f[0] = float(x), cmd.f[1] = float(y);
    cmd.box = SDL_Rect{x - 1, y - 1, w + 2, h + 2};
}

void SdlGfx::replay(const Cmd& c) {
    const Vertex* v = frame_.verts.data() + c.first;
    switch (c.kind) {
        case Cmd::Quad:
            quadNow(c.id, v);
            break;
        case Cmd::Glyphs:
            glyphsNow(c.id, v, c.count / 4);
            break;
        case Cmd::Line:
            lineNow(c.f[0], c.f[1], c.f[2], c.f[3], c.argb);
            break;
        case Cmd::Fill:
            fillNow(int(c.f[0]), int(c.f[1]), int(c.f[2]), int(c.f[3]), c.argb, c.mode);
            break;
        case Cmd::Text:
            textNow(c.id, c.text.c_str(), int(c.f[0]), int(c.f[1]), c.argb);
            break;
    }
}

// Where the frame differs from the one before. The draws both frames share at their start and at
// their end are left out; between them, two runs of equal length are compared draw by draw, and
// anything else counts whole. A pixel outside every differing draw's box is made by the same
// draws in the same order in both frames, so it keeps its colour. Boxes that touch are joined;
// when that leaves many parts or most of the screen, the whole screen is cheaper.
bool SdlGfx::damage(std::vector<SDL_Rect>& out, bool& moved) const {
    out.clear();
    moved = false;
    if (!previousValid_) {
        moved = true;
        return false;
    }
    const std::vector<Cmd>& a = frame_.cmds;
    const std::vector<Cmd>& b = previous_.cmds;
    const size_t n = a.size(), m = b.size();
    size_t head = 0, tail = 0;
    while (head < n && head < m && sameCmd(a[head], frame_, b[head], previous_)) ++head;
    while (tail < n - head && tail < m - head &&
           sameCmd(a[n - 1 - tail], frame_, b[m - 1 - tail], previous_))
        ++tail;
    const SDL_Rect screen{0, 0, logicalW, logicalH};
    auto add = [&](const Cmd& c) {
        if (c.kind != Cmd::Glyphs && c.kind != Cmd::Text && !c.ambient) moved = true;
        SDL_Rect r;
        if (!SDL_IntersectRect(&c.box, &screen, &r)) return;
        for (bool joined = true; joined;) {
            joined = false;
            for (size_t i = 0; i < out.size(); ++i)
                if (touches(out[i], r, 8)) {
                    r = unite(out[i], r);
                    out.erase(out.begin() + long(i));
                    joined = true;
                    break;
                }
        }
        out.push_back(r);
    };
    if (n - head - tail == m - head - tail) {
        for (size_t i = head; i < n - tail; ++i)
            if (!sameCmd(a[i], frame_, b[i], previous_)) add(a[i]), add(b[i]);
    } else {
        for (size_t i = head; i < n - tail; ++i) add(a[i]);
        for (size_t i = head; i < m - tail; ++i) add(b[i]);
    }
    long long area = 0;
    for (const SDL_Rect& r : out) area += (long long)(r.w) * r.h;
    if (out.size() > 16 || area * 2 > (long long)(logicalW)*logicalH) {
        out.clear();
        return false;
    }
    return true;
}

void SdlGfx::realize() {
    if (!recording_ || realized_) return;
    realized_ = true;
    std::vector<SDL_Rect> parts;
    bool moved = false;
    const bool partial = damage(parts, moved);
    idlePace_.frame(int64_t(SDL_GetTicks64()), moved);
    if (!canvas_) {
        canvas_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET,
                                    logicalW, logicalH);
        if (canvas_) SDL_SetTextureBlendMode(canvas_, SDL_BLENDMODE_NONE);
        previousValid_ = false;
    }
    redrawnPixels_ = 0;
    if (partial && parts.empty()) {
        // Nothing changed: the screen already shows this frame.
        presentNeeded_ = exposed_;
    } else if (!canvas_ || SDL_SetRenderTarget(renderer_, canvas_) != 0) {
        // No kept picture on this renderer: every frame is drawn whole, as it comes.
        SDL_SetRenderTarget(renderer_, nullptr);
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        leading_ = true;
        for (const Cmd& c : frame_.cmds) replay(c);
        settleLead();
        flush();
        presentNeeded_ = true;
        redrawnPixels_ = (long long)(logicalW)*logicalH;
        previousValid_ = false;
        exposed_ = false;
        return;
    } else if (!partial) {
        // Drawn whole (the first frame, or most of the screen changed): the pictures one by one,
        // as a composition of them would cost a second screen-sized picture of memory.
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        for (const Cmd& c : frame_.cmds) replay(c);
        settleLead();
        flush();
        redrawnPixels_ = (long long)(logicalW)*logicalH;
    } else {
        // Each changed part is drawn again from black by every draw that reaches into it,
        // clipped to it, in the frame's order.
        for (const SDL_Rect& r : parts) {
            SDL_RenderSetClipRect(renderer_, &r);
            fillNow(r.x, r.y, r.w, r.h, rgb(0, 0, 0), FillMode::Opaque);
            for (const Cmd& c : frame_.cmds)
                if (SDL_HasIntersection(&c.box, &r)) replay(c);
            flush();
            redrawnPixels_ += (long long)(r.w) * r.h;
        }
        SDL_RenderSetClipRect(renderer_, nullptr);
    }
    if (!(partial && parts.empty())) {
        SDL_SetRenderTarget(renderer_, nullptr);
        presentNeeded_ = true;
    }
    if (presentNeeded_) SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    previousValid_ = true;
    exposed_ = false;
}

void SdlGfx::setFrameRate(int hz) {
    frameRateHz_ = hz > 0 ? hz : 0;
    nextFrameAt_ = 0;
}

// Sleeps away what is left of the frame's period, so a present that does not wait (vsync off or
// ignored, a minimised window) cannot spin the main loop. The deadlines follow a fixed grid, so
// the rate holds on average; a frame later than one whole period starts the grid afresh rather
// than rushing to catch up. When vsync does hold the frames, the present has already waited and
// there is (next to) nothing left to sleep.
void SdlGfx::pace() {
    if (frameRateHz_ <= 0) return;
    // What the whole process spent from one frame to the next, the wait and the threads that run
    // during it included: the rate times this is the share of a core the game takes.
    const std::clock_t cpu = std::clock();
    if (frameCpuFrom_ != 0 && cpu != std::clock_t(-1))
        idlePace_.spent(double(cpu - frameCpuFrom_) * 1000.0 / CLOCKS_PER_SEC);
    frameCpuFrom_ = cpu;
    const int hz = idlePace_.rate(frameRateHz_, int64_t(SDL_GetTicks64()));
    const uint64_t freq = SDL_GetPerformanceFrequency();
    const uint64_t period = freq / uint64_t(hz);
    uint64_t now = SDL_GetPerformanceCounter();
    if (nextFrameAt_ == 0 || now >= nextFrameAt_ + period) {
        nextFrameAt_ = now + period;
        return;
    }
    if (now < nextFrameAt_) {
        uint64_t ms = (nextFrameAt_ - now) * 1000 / freq;
        // Idle, the wait ends at the first event, so a key is answered in the next frame.
        if (ms > 0 && hz < frameRateHz_) {
            if (SDL_WaitEventTimeout(nullptr, int(ms)) == 1) {
                nextFrameAt_ = 0;
                return;
            }
        } else if (ms > 0) {
            SDL_Delay(Uint32(ms));
        }
    }
    nextFrameAt_ += period;
}

bool SdlGfx::readPixels(int x, int y, int w, int h, uint32_t* out) {
    if (!renderer_) return false;
    if (recording_) {
        realize();
        // The screen shows the frame even where it presents nothing new (the back buffer may
        // hold an older one).
        if (!presentNeeded_) SDL_RenderCopy(renderer_, canvas_, nullptr, nullptr);
    }
    settleLead();
    flush();
    SDL_Rect r{x, y, w, h};
    return SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, out, w * 4) == 0;
}

}  // namespace ng
