#pragma once
// Pictures for the benchmarks: pattern-like pictures of palette colours, the
// colour numbers of a jacquard motif, and a photo-like picture.

#include "core/codec/bitmap.h"
#include "core/color/palette.h"
#include "core/paint/picture.h"
#include "core/paint/picture_bitmap.h"

#include <random>
#include <vector>

namespace tav::bench {

// A pattern-like picture: bands and blocks of a few dozen palette colours.
inline Picture32 PatternPicture(int w, int h) {
    Picture32 p = Picture32::allocate(w, h);
    const Raster32 r = p.raster();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) r.at(x, y) = RasterPixel(PaletteColors[size_t(((x / 37) * 31 + (y / 23) * 17) % 40)]);
    return p;
}

// The same as a face (an 8-bit bitmap of its colour numbers).
inline Bitmap PatternFace(int w, int h) { return RectToBitmap(PatternPicture(w, h).raster(), {0, 0, w, h}); }

// The colour number at (x, y) of a jacquard motif of `colours` yarn colours
// from colour number `first`, in diagonal stripes and blocks, with knit (9),
// tuck (1) and float (7) stitches scattered through it.
inline int JacquardMotif(int x, int y, int first, int colours) {
    if ((x + y * 5) % 89 == 0) return 7;
    if ((x * 7 + y) % 97 == 0) return 1;
    if ((x + 3 * y) % 41 == 0) return 9;
    return first + (x / 17 + y / 11 + (x * y / 900) % 3) % colours;
}

// A photo-like picture: smooth light and shade with sensor-like noise of a
// few levels, so that it holds hundreds of thousands of distinct colours,
// as photos do.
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

// The number of distinct colours of a 24-bit bitmap.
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

// A knitting-pattern-like face at 8 bits, one of many told apart by seed:
// bands and motifs of a dozen palette colours with irregular single
// stitches, as designers draw them.
inline Bitmap StitchedFace(int w, int h, int seed) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
    uint32_t r = uint32_t(seed) * 2654435761u + 1;
    for (int y = 0; y < h; ++y) {
        uint8_t* row = b.row(y);
        for (int x = 0; x < w; ++x) {
            r = r * 1664525u + 1013904223u;
            const int motif = ((x / 6 + y / 9 + seed) % 4) * 3 + ((x + y) / 23) % 3;
            row[x] = uint8_t((r >> 28) == 0 ? 9 : 20 + motif * 7);
        }
    }
    return b;
}

// A face with dithered areas, as an imported photo leaves it: a
// StitchedFace whose every other block of 512 rows mixes two colours pixel
// by pixel.
inline Bitmap DitheredFace(int side) {
    Bitmap b = StitchedFace(side, side, 3);
    for (int y = 0; y < side; ++y) {
        if ((y / 512) % 2 == 0) continue;
        uint8_t* row = b.row(y);
        for (int x = 0; x < side; ++x) row[x] = uint8_t(((x ^ y) & 1) ? 40 + (x / 300) % 20 : 90 + (y / 300) % 20);
    }
    return b;
}

} // namespace tav::bench
