#pragma once
// Raster32: a view of 32-bit pixels that the drawing code works on. The
// pixel values are opaque to the drawing code (it compares and copies them);
// callers pass colours in the same layout as the pixels. The memory belongs
// to the caller.
//
// Where a colour's meaning matters (colour numbers, statistics, exports)
// pixels hold it as 0xFFRRGGBB, the layout of the RGB32 images the editor
// draws on; the top byte is not part of the colour. RasterPixel and
// RasterColor convert to and from the palette's TColor.

#include "core/color/palette.h"

#include <cstddef>
#include <cstdint>

namespace tav {

// Pattern pictures are 1 to kMaxPatternSide pixels on each side; sizes are
// checked against this before anything is allocated for a picture.
constexpr int kMaxPatternSide = 16384;
constexpr bool ValidPatternSize(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kMaxPatternSide && height <= kMaxPatternSide;
}

// An integer rectangle, left/top inclusive, right/bottom exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

// The common part of two rectangles (empty when they do not overlap).
constexpr PixelRect Intersect(PixelRect a, PixelRect b) {
    return {a.left > b.left ? a.left : b.left, a.top > b.top ? a.top : b.top,
            a.right < b.right ? a.right : b.right, a.bottom < b.bottom ? a.bottom : b.bottom};
}

struct Raster32 {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // in pixels

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t* row(int y) const { return bits + y * stride; }
    uint32_t& at(int x, int y) const { return bits[y * stride + x]; }
    // The pixels within a (a non-empty rectangle inside the raster) as a
    // raster of their own: the same memory.
    Raster32 within(PixelRect a) const { return {row(a.top) + a.left, a.width(), a.height(), stride}; }
    // Writes the pixel when it lies inside; points outside are ignored.
    void plot(int x, int y, uint32_t v) const {
        if (contains(x, y)) at(x, y) = v;
    }
};

constexpr uint32_t RasterPixel(TColor c) {
    return 0xFF000000u | uint32_t(ColorR(c)) << 16 | uint32_t(ColorG(c)) << 8 | ColorB(c);
}
constexpr TColor RasterColor(uint32_t pixel) {
    return MakeColor(uint8_t(pixel >> 16), uint8_t(pixel >> 8), uint8_t(pixel));
}
// Inserted, freed and cleared pixels are white.
constexpr uint32_t kWhitePixel = RasterPixel(MakeColor(255, 255, 255));
constexpr uint32_t kBlackPixel = RasterPixel(MakeColor(0, 0, 0));

} // namespace tav
