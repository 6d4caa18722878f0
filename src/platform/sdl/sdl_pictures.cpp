/*
 * Decodes picture files into ARGB8888 surfaces, keying exact opaque black to transparent and
 * optionally padding power-of-two sides, and prefetches them on a worker thread.
 * PicturePrefetch::ask queues a path and starts a worker when none is running; work decodes
 * outside the lock and marks the entry done; take blocks until done and hands back the picture.
 * All shared state is guarded by mutex_, and decoded_ wakes waiting takers.
 */
#include "platform/sdl/sdl_pictures.h"

#include <SDL_image.h>

#include <cstdint>
#include <cstring>
#include <utility>

namespace ng {

namespace {

// Only a power of two grows by one: 64 gives 65, 1 gives 2, 100 stays 100, and 0 stays 0.
int paddedSide(int n) {
    return n > 0 && (n & (n - 1)) == 0 ? n + 1 : n;
}

}  // namespace

DecodedPicture decodePicture(const std::string& path, Padding padding) {
    DecodedPicture out;
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) return out;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(raw);
    if (!s) return out;
    SDL_LockSurface(s);
    // ANDed with every texel; it keeps 0xFF000000 only when every texel has alpha 0xFF, so one
    // keyed texel (now 0) makes the picture not opaque.
    uint32_t alphaAll = 0xFF000000u;
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            if (row[x] == 0xFF000000u) row[x] = 0;
            alphaAll &= row[x];
        }
    }
    SDL_UnlockSurface(s);
    out.w = s->w;
    out.h = s->h;
    out.opaque = alphaAll == 0xFF000000u;
    out.surface.reset(s, SDL_FreeSurface);
    if (padding == Padding::PowerOfTwoSides) padPowerOfTwoSides(out);
    return out;
}

void padPowerOfTwoSides(DecodedPicture& picture) {
    const SDL_Surface* s = picture.surface.get();
    // Padding keeps w and h at the unpadded size, so a surface larger than them shows the picture
    // is already padded.
    if (!s || s->w != picture.w || s->h != picture.h) return;  // none, or padded already
    const int pw = paddedSide(s->w), ph = paddedSide(s->h);
    if (pw == s->w && ph == s->h) return;
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, pw, ph, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!padded) {
        // A failed allocation leaves the picture empty, like an unreadable file.
        picture = DecodedPicture{};
        return;
    }
    for (int y = 0; y < s->h; ++y)
        std::memcpy(static_cast<uint8_t*>(padded->pixels) + y * padded->pitch,
                    static_cast<const uint8_t*>(s->pixels) + y * s->pitch, size_t(s->w) * 4);
    picture.surface.reset(padded, SDL_FreeSurface);
}

void PicturePrefetch::setPadding(Padding p) {
    std::lock_guard<std::mutex> lock(mutex_);
    padding_ = p;
}

void PicturePrefetch::ask(const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    Entry& e = entries_[path];
    // Only the first ask of a path queues it; later asks only raise the count that take
    // decrements.
    if (e.wanted++ > 0) return;
    queue_.push_back(path);
    if (working_) return;
    // The last worker has finished its queue (or there was none): start the next.
    if (worker_.joinable()) worker_.join();
    working_ = true;
    worker_ = std::thread(&PicturePrefetch::work, this);
}

void PicturePrefetch::work() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (!queue_.empty()) {
        std::string path = std::move(queue_.front());
        queue_.pop_front();
        // Read at dequeue, so setPadding affects only pictures not yet started.
        const Padding padding = padding_;
        lock.unlock();
        DecodedPicture picture = decodePicture(path, padding);
        lock.lock();
        auto it = entries_.find(path);
        // stop may have cleared entries_ while this picture was being decoded.
        if (it != entries_.end()) {
            it->second.picture = std::move(picture);
            it->second.done = true;
        }
        decoded_.notify_all();
    }
    working_ = false;
    lock.unlock();
    // A failed read leaves SDL's error text in this thread's storage, which only SDL's own
    // threads give back by themselves.
    SDL_TLSCleanup();
}

bool PicturePrefetch::take(const std::string& path, DecodedPicture& out) {
    std::unique_lock<std::mutex> lock(mutex_);
    auto it = entries_.find(path);
    if (it == entries_.end()) return false;
    decoded_.wait(lock, [&] { return it->second.done; });
    // A copy sharing the surface, so each of the n takes gets the same pixels.
    out = it->second.picture;
    if (--it->second.wanted == 0) entries_.erase(it);
    return true;
}

void PicturePrefetch::stop() {
    std::unique_lock<std::mutex> lock(mutex_);
    // The worker finishes its current picture and then finds the queue empty, which lets the join
    // return.
    queue_.clear();  // what is not started is not needed any more
    lock.unlock();
    if (worker_.joinable()) worker_.join();
    lock.lock();
    entries_.clear();
}

}  // namespace ng
