// Inside the SDL backend: the drawing half of the platform. SdlGfx owns the renderer, the picture
// textures, the glyph boxes and the pace of frames; SdlText owns the TrueType faces and the
// textures of rendered texts. The window, the input and the clock live in sdl_platform.cpp.
#pragma once

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <ctime>
#include <map>
#include <string>
#include <thread>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/frame_pace.h"
#include "platform/platform.h"
#include "platform/sdl/sdl_pictures.h"

namespace ng {

class SdlText {
  public:
    ~SdlText() { closeAll(); }
    // Starts reading fontconfig's configuration and caches on a thread of its own, some
    // milliseconds that then pass while the display opens instead of before the first face.
    void prepareFaces();
    // face: a face name for fontconfig ("Trebuchet MS"), or the path of a .ttf/.otf file.
    int createFont(const char* face, int height, bool bold);
    void releaseFont(int font);
    void measureText(int font, const char* text, int& w, int& h);
    // Draws text with its top-left corner at x, y, tinted with c.
    void draw(SDL_Renderer* renderer, int font, const char* text, int x, int y, uint32_t c);
    // The size of the picture draw() copies for the text (rendering it now if it is new); false
    // when the text draws nothing.
    bool size(SDL_Renderer* renderer, int font, const char* text, int& w, int& h);
    // Once per presented frame: drops texts that have not been drawn for a while.
    void frameDone();
    // The renderer is going away or lost its textures: the rendered texts go with it.
    void dropTextures();
    void closeAll();

  private:
    void facesReady();
    std::thread faces_;  // reading fontconfig's configuration, until a face is asked for
    TTF_Font* ttf(int font);
    struct CachedText {
        SDL_Texture* t = nullptr;
        int w = 0, h = 0;
        int lastUsed = 0;
    };
    const CachedText* prepare(SDL_Renderer* renderer, int font, const char* text);
    std::map<int, TTF_Font*> fonts_;
    int nextFont_ = 1;
    std::map<std::pair<int, std::string>, CachedText> cache_;
    int frameNo_ = 0;
};

class SdlGfx : public Gfx {
  public:
    SDL_Window* window = nullptr;
    bool vsync = true;
    std::string error;
    int logicalW = 0, logicalH = 0;
    int fittedBorders_[4] = {-1, -1, -1, -1};  // top, left, bottom, right at the last fit
    int placeMoves_ = 0;                       // moves back onto the desktop since that fit

    bool desktopSize(int& w, int& h) override;
    int openDisplay(int w, int h) override;
    void closeDisplay() override;
    int loadTexture(const char* path, int& w, int& h) override;
    void prefetchPicture(const char* path) override;
    void releaseTexture(int tex) override;
    void drawQuad(int tex, const Vertex quad[4]) override;
    void drawAmbientQuad(int tex, const Vertex quad[4]) override;
    void drawGlyphs(int tex, const Vertex* quads, int count) override;
    void drawLine(float x1, float y1, float x2, float y2, uint32_t argb) override;
    void fillRect(int x, int y, int w, int h, uint32_t argb, FillMode mode) override;
    int createFont(const char* face, int height, bool bold) override;
    void releaseFont(int font) override;
    void measureText(int font, const char* text, int& w, int& h) override;
    void drawText(int font, const char* text, int x, int y, uint32_t argb) override;
    void maxTextureSize(int& w, int& h) override;
    bool takeDeviceReset() override;
    bool windowed() override;
    void setWindowed(bool on) override;
    void beginFrame(bool clear) override;
    void endFrame() override;

    bool readPixels(int x, int y, int w, int h, uint32_t* out);
    // A window that is not full screen takes the drawing's size, or the largest of its shape
    // that fits the desktop's usable area together with the window's decorations.
    void fitWindowToDrawing();
    // Fits the window again when its decorations changed since the last fit: a window manager
    // frames a new window only after it was sized, so the first fit cannot know its title bar.
    void refitToDecorations();
    // The event queue saw the renderer lose its targets (all) or its device (lost = textures).
    void noteReset(bool texturesGone);
    // Frames are paced to this rate (the display's, or 60 Hz when unknown); 0 turns pacing off.
    void setFrameRate(int hz);
    int frameRate() const { return frameRateHz_; }
    int composedLeadCopies() const { return leadCopies_; }
    // Frames are recorded and drawn at their end onto a picture of the whole drawing kept from
    // frame to frame: only the parts that differ from the frame before are drawn again, and a
    // frame that equals the one before presents nothing new. Off (tests), every frame is drawn
    // as it comes. Either way the pixels are the same.
    void setDrawChangesOnly(bool on);
    // Tests: frames presented, and the pixels drawn again in the last frame (0 = none).
    int framesPresented() const { return presents_; }
    long long redrawnPixels() const { return redrawnPixels_; }
    // Tests: the age at which an undrawn picture is put away; whether a picture holds a texture.
    void setPutAwayAfterMs(int ms) { putAwayAfterMs_ = uint64_t(ms > 0 ? ms : 1); }
    bool pictureHeld(int tex) const {
        const Tex* t = findTexture(tex);
        return t && t->t;
    }
    // The window showed again or was uncovered: the next frame is presented whatever it holds.
    void noteExposed() { exposed_ = true; }
    // A key, a click or a move of the mouse: the frames keep to the display's rate.
    void noteInput();
    // Tests: the frames keep the idle pace now.
    bool pacedIdle() const { return idlePace_.idle(int64_t(SDL_GetTicks64())); }
    // Closes everything, fonts included (end of the backend).
    void shutdown();
    // See SdlText::prepareFaces.
    void prepareFaces() { text_.prepareFaces(); }
    std::string rendererName() const;

  private:
    struct Tex {
        SDL_Texture* t = nullptr;
        std::string path;
        int w = 0, h = 0;              // the picture's own size
        float uScale = 1, vScale = 1;  // from the picture's texture coordinates to the texture's
        bool opaque = false;           // every texel fully opaque once black is keyed out
        uint64_t lastDrawnMs = 0;      // t is null while the picture is put away
        int lastDrawnFrame = -1;       // a picture the frame draws stays, however long it takes
    };
    uint64_t putAwayAfterMs_ = 3000;
    int frameNo_ = 0;  // frames ended
    void noteDrawn(int tex);
    void putAwayUnused();
    uint64_t nextPutAwayMs_ = 0;
    SDL_Texture* textureFrom(DecodedPicture picture, float& uScale, float& vScale);
    const Tex* findTexture(int tex) const;
    void restoreTextures();
    void forgetBoxes(int tex);
    void flush();
    void drawSoftware(SDL_Texture* t);
    void addQuad(int tex, const Vertex* q);
    void settleLead();
    void composeLead();
    void dropLeadCache();
    const std::vector<uint8_t>* opaqueMask(int tex, const Tex& t);
    SDL_Rect opaqueBox(int tex, const Tex& t, int x, int y, int w, int h);
    void pace();

    // What the frame asks for, drawn at once (the direct path) or replayed from the record.
    void quadNow(int tex, const Vertex quad[4]);
    void glyphsNow(int tex, const Vertex* quads, int count);
    void lineNow(float x1, float y1, float x2, float y2, uint32_t c);
    void fillNow(int x, int y, int w, int h, uint32_t c, FillMode mode);
    void textNow(int font, const char* text, int x, int y, uint32_t c);

    // One recorded draw. Vertices (quads, glyph runs) live in the frame's vertex list.
    struct Cmd {
        enum Kind : uint8_t { Quad, Glyphs, Line, Fill, Text } kind = Quad;
        int id = 0;  // texture or font
        uint32_t argb = 0;
        FillMode mode = FillMode::Opaque;
        float f[4] = {0, 0, 0, 0};  // line ends; fill and text position
        int first = 0, count = 0;   // vertices
        std::string text;
        SDL_Rect box{0, 0, 0, 0};  // every pixel the draw may touch
        bool ambient = false;      // its change alone is no motion (drawAmbientQuad)
    };
    struct Record {
        std::vector<Cmd> cmds;
        std::vector<Vertex> verts;
        void clear() {
            cmds.clear();
            verts.clear();
        }
    };
    static bool sameCmd(const Cmd& a, const Record& ra, const Cmd& b, const Record& rb);
    Cmd& record(Cmd::Kind kind, int id, const Vertex* v, int nverts);
    void replay(const Cmd& c);
    // Draws the recorded frame onto the kept picture and that onto the screen (once a frame).
    void realize();
    // The parts of the screen where this frame differs from the one before; false when the whole
    // screen is to be drawn again. moved: something other than text and scenery differs.
    bool damage(std::vector<SDL_Rect>& out, bool& moved) const;
    void dropCanvas();
    void releaseNow(int tex);

    SDL_Renderer* renderer_ = nullptr;
    bool software_ = false;  // SDL's own rasteriser draws (drawSoftware)
    Padding padding() const;
    std::vector<SDL_Vertex> softwareTriangles_;
    std::map<int, Tex> textures_;
    int nextTexture_ = 1;
    SdlText text_;
    PicturePrefetch prefetch_;

    // Consecutive quads of one texture are collected and drawn in one call; anything else that
    // draws flushes them first, so the order on screen is the order of the calls.
    std::vector<SDL_Vertex> batchVerts_;
    std::vector<int> batchIndices_;
    int batchTex_ = -1;
    bool batchOpaque_ = true;                  // every vertex of the batch at full alpha
    float batchUScale_ = 1, batchVScale_ = 1;  // the batch texture's uScale, vScale

    // Glyph cells are mostly transparent: the console's 5 000 cells of 16 x 16 pixels would fill
    // the screen once over. Each cell is cut down to the box of its opaque texels (the picture
    // is the same, the fill work a fifth), and empty cells are skipped.
    std::map<int, std::vector<uint8_t>> opaqueMasks_;     // by texture: 1 = opaque texel
    std::unordered_map<uint64_t, SDL_Rect> opaqueBoxes_;  // by texture and texel rectangle
    std::vector<SDL_Rect> lineRuns_;                      // the pixels of the line being drawn

    // The frame's leading pictures (see settleLead): held back while no other kind of draw has
    // come since the frame began, then drawn or copied from their composition.
    struct LeadQuad {
        int tex = 0;
        Vertex v[4];
        bool operator==(const LeadQuad& o) const;
        bool operator!=(const LeadQuad& o) const { return !(*this == o); }
    };
    bool leading_ = false;
    std::vector<LeadQuad> lead_, previousLead_, leadCached_;
    SDL_Texture* leadTexture_ = nullptr;  // the composition, a render target of the drawing's size
    SDL_Rect leadBox_{0, 0, 0, 0};        // the part of it the composed pictures cover
    int leadCopies_ = 0;

    bool resetSeen_ = false;     // for the renderer (takeDeviceReset)
    bool texturesLost_ = false;  // the backend still has to reload its textures

    int frameRateHz_ = 60;
    uint64_t nextFrameAt_ = 0;  // performance-counter ticks; 0 = no frame presented yet
    FramePace idlePace_;
    std::clock_t frameCpuFrom_ = 0;  // the process's CPU time when the last frame was paced

    bool changesOnly_ = true;
    bool recording_ = false;      // this frame is recorded and drawn at its end
    bool realized_ = false;       // ... and has been drawn
    bool presentNeeded_ = true;   // ... and shows something new
    bool previousValid_ = false;  // the kept picture shows previous_
    bool exposed_ = false;
    Record frame_, previous_;
    std::vector<int> releaseAtFrameEnd_;  // textures a recorded frame still draws
    SDL_Texture* canvas_ = nullptr;       // the kept picture, a render target of the drawing's size
    int presents_ = 0;
    long long redrawnPixels_ = 0;
};

}  // namespace ng
