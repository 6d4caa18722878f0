// Writes small 24-bit BMP pictures: a new story's placeholder maps, and test and benchmark
// fixtures that show exactly the pixels they need (exact black is the transparent colour of the
// game's pictures).
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// pixel(x, y) gives 0xRRGGBB with y = 0 the top row. Returns false when the file cannot be written.
template <typename PixelFn>
bool writeBmp24(const std::string& path, int w, int h, PixelFn pixel) {
    const int stride = (w * 3 + 3) & ~3;
    std::vector<unsigned char> file(54 + size_t(stride) * h, 0);
    auto put32 = [&](int at, uint32_t v) {
        for (int i = 0; i < 4; ++i) file[at + i] = static_cast<unsigned char>(v >> (8 * i));
    };
    file[0] = 'B', file[1] = 'M';
    put32(2, uint32_t(file.size()));
    put32(10, 54);
    put32(14, 40);
    put32(18, uint32_t(w));
    put32(22, uint32_t(h));
    file[26] = 1, file[28] = 24;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const uint32_t c = pixel(x, y);
            // BMP rows are stored bottom-up.
            unsigned char* p = &file[54 + size_t(h - 1 - y) * stride + size_t(x) * 3];
            p[0] = c & 255, p[1] = c >> 8 & 255, p[2] = c >> 16 & 255;
        }
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    const bool ok = std::fwrite(file.data(), 1, file.size(), f) == file.size();
    return std::fclose(f) == 0 && ok;
}
