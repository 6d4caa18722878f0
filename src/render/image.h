// Pictures drawn as one textured quad, with an optional animation modifier that moves the corners
// and changes their colour over time (fade-ins, slides, scanning bars, opening pop-ups).
#pragma once

#include <cstdint>

// One corner of a quad in pixel-centre coordinates: a quad from (-0.5, -0.5) to (w - 0.5, h - 0.5)
// covers exactly w x h pixels and samples every texel at its centre.
struct ScreenVertex {
    float x = 0, y = 0, z = 0.5f, rhw = 1.0f;
    uint32_t diffuse = 0xFFFFFFFF;
    float tu = 0, tv = 0;
};

// Animation state of one corner: colour (0..255) and pixel offset.
struct VertexState {
    double red = 255, green = 255, blue = 255, alpha = 255;
    double dx = 0, dy = 0;
};

enum { CORNER_TL = 0, CORNER_TR = 1, CORNER_BL = 2, CORNER_BR = 3 };

class CAnimationModifier {
  public:
    virtual ~CAnimationModifier() = default;
    // Binds the modifier to its image's corners and sets the class's defaults.
    virtual void attach(VertexState* vertexState) = 0;
    // Puts the corners into the class's starting state; a and b mean what each class says.
    virtual void reset(int a, int b) = 0;
    virtual void start() = 0;
    virtual void stop() { active = 0; }
    virtual void reverse() = 0;
    // One step of frameSeconds; does nothing while inactive.
    virtual void update() = 0;
    // Once started, moves for as long as its picture is drawn: scenery, not news.
    virtual bool endless() const { return false; }

    VertexState* target = nullptr;
    int active = 0;
    int resetA = 0, resetB = 0;
    float direction = 1;
    float speed = 0;  // units per second

  protected:
    // The step of this frame: rate x frameSeconds x direction.
    double step(double rate) const;
};

// Fades all four corners' colour and alpha in from 0 (and out at half the rate after reverse).
class CAnimationModifier_AlphaFadeIn : public CAnimationModifier {
  public:
    void attach(VertexState* vs) override;
    void reset(int a, int b) override;
    void start() override;
    void reverse() override;
    void update() override;
};

// Slides down with growing speed to the bottom of the screen, back up, and down again.
class CAnimationModifier_VScan : public CAnimationModifier {
  public:
    void attach(VertexState* vs) override;
    void reset(int a, int b) override;
    void start() override;
    void reverse() override;
    void update() override;
    bool endless() const override { return true; }
};

// Slides down at a steady rate until the bottom-left corner reaches resetB.
class CAnimationModifier_VScan2 : public CAnimationModifier_VScan {
  public:
    void reset(int a, int b) override;
    void update() override;
    bool endless() const override { return false; }
};

// Sweeps to and fro horizontally between the offsets resetA and resetB.
class CAnimationModifier_HScan : public CAnimationModifier_VScan {
  public:
    void attach(VertexState* vs) override;
    void reset(int a, int b) override;
    void update() override;
};

// Grows from (or shrinks to) the quad's centre in a third of a second, fading with it.
class CAnimationModifier_ScaleIn : public CAnimationModifier {
  public:
    void attach(VertexState* vs) override;
    void reset(int a, int b) override;
    void start() override;
    void reverse() override;
    void update() override;

    float speedY = 0;
    float colourSpeed = 128;

  protected:
    void changeColours();
};

// Unrolls from the left edge to the right (TR and BR move) in two thirds of a second.
class CAnimationModifier_ScaleInH : public CAnimationModifier_ScaleIn {
  public:
    void attach(VertexState* vs) override;
    void reset(int a, int b) override;
    void update() override;
};

// Opens sideways from a vertical line at the quad's centre in a third of a second.
class CAnimationModifier_ScaleInHCenter : public CAnimationModifier_ScaleIn {
  public:
    void reset(int a, int b) override;
    void update() override;
};

class zemImage {
  public:
    zemImage();
    ~zemImage();
    zemImage(const zemImage&) = delete;
    zemImage& operator=(const zemImage&) = delete;

    // Loads the picture (black is transparent) and builds the quad of width x height pixels, or
    // with fitScreen != 0 a background covering the whole screen from (0, 0): the picture's
    // middle screenWidth x screenHeight, enlarged only when the screen is larger than the picture.
    void LoadFromFile(const char* path, int width, int height, int fitScreen);
    // Advances the modifier by one frame, then draws with the top-left corner at (x, y).
    void Draw(int x, int y);
    // Takes ownership of the modifier, attaches it and resets it with (0, 0).
    void SetModifier(CAnimationModifier* m);
    void ReleaseTexture();

    CAnimationModifier* modifier = nullptr;
    int texture = 0;  // platform texture handle, 0 = none
    int texWidth = 0, texHeight = 0;
    ScreenVertex quad[4];
    char fileName[1024] = {};
    int width = 0, height = 0;
    int fitScreen = 0;
    VertexState vertexState[4];
};
