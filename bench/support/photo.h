#pragma once
// A photo-like picture for the benchmarks: smooth light and shade with
// sensor-like noise of a few levels, so that it holds hundreds of
// thousands of distinct colours, as photos do.

#include "core/codec/bitmap.h"

#include <random>
#include <vector>

namespace tav::bench {

inline Bitmap PhotoLike(int width, int height) {
    Bitmap b = Bitmap::create(width, height, PixelFormat::pf24bit);
    std::mt19937 rng(42);
    for (int y = 0; y < height; ++y) {
        uint8_t* p = b.row(y);
        for (int x = 0; x < width; ++x) {
            const int noise = int(rng() % 7) - 3;
            const int r = 40 + x * 180 / width + noise;
            const int g = 30 + y * 190 / height + (noise >> 1);
            const int bl = 90 + ((x / 16 + y / 16) % 64) + noise;
            p[3 * x] = uint8_t(bl);
            p[3 * x + 1] = uint8_t(g);
            p[3 * x + 2] = uint8_t(r);
        }
    }
    return b;
}

inline size_t DistinctColors(const Bitmap& b) {
    std::vector<bool> seen(size_t(1) << 24);
    size_t n = 0;
    for (size_t i = 0; i < b.pixels.size(); i += 3) {
        const size_t c = b.pixels[i] | (size_t(b.pixels[i + 1]) << 8) | (size_t(b.pixels[i + 2]) << 16);
        if (!seen[c]) {
            seen[c] = true;
            ++n;
        }
    }
    return n;
}

} // namespace tav::bench
