// Inside the SDL backend: pictures read from their files into memory, on any thread, and the
// prefetch that reads the start-up pictures on a thread of its own while the display is opening.
#pragma once

#include <SDL.h>

#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace ng {

// A picture in ARGB8888 with exact opaque black keyed out to transparent. For OpenGL, a side that
// is a power of two gets one transparent texel more in the surface: Mesa's CPU rasteriser builds
// a separate pipeline, compiled on first use, for textures with such sides; padded, every picture
// shares one. Once the renderer is known the padding is made on the thread that reads the
// picture; a picture read before that is padded where its texture is made. SDL's own software
// renderer needs none.
struct DecodedPicture {
    std::shared_ptr<SDL_Surface> surface;  // null when the file could not be read
    int w = 0, h = 0;                      // the picture's own size, without the padding
    bool opaque = false;                   // every texel of the picture fully opaque once keyed
};

enum class Padding { PowerOfTwoSides, None };

// Reads, keys and pads one picture file (a host path). Safe on any thread once SDL_image is set
// up.
DecodedPicture decodePicture(const std::string& path, Padding padding);
// Pads a picture read unpadded (Padding::PowerOfTwoSides); a padded one stays as it is.
void padPowerOfTwoSides(DecodedPicture& picture);

// Pictures asked for ahead are decoded in the order asked, one at a time, on a worker thread that
// lives only while there is work. A load takes the decoded picture (waiting for it if it is still
// being read); a picture asked for n times is kept for n loads.
class PicturePrefetch {
  public:
    ~PicturePrefetch() { stop(); }
    // How the pictures asked for from now on are padded.
    void setPadding(Padding p);
    void ask(const std::string& path);
    // True when the path was asked for: `out` is its picture (null surface if it failed).
    bool take(const std::string& path, DecodedPicture& out);
    // Waits for the worker and drops every picture not taken.
    void stop();

  private:
    struct Entry {
        int wanted = 0;
        bool done = false;
        DecodedPicture picture;
    };
    void work();

    std::mutex mutex_;
    std::condition_variable decoded_;
    std::map<std::string, Entry> entries_;
    std::deque<std::string> queue_;
    std::thread worker_;
    bool working_ = false;
    Padding padding_ = Padding::None;  // until the renderer is known
};

}  // namespace ng
