#pragma once
// Raster32: a view of 32-bit pixels that the drawing code works on. The
// pixel values are opaque to the drawing code (it compares and copies them);
// callers pass colours in the same layout as the pixels (the editor uses
// Qt's 0xAARRGGBB). The memory belongs to the caller.

#include <cstddef>
#include <cstdint>

namespace tav {

// Pattern pictures are 1 to kMaxPatternSide pixels on each side; sizes are
// checked against this before anything is allocated for a picture.
constexpr int kMaxPatternSide = 16384;
constexpr bool ValidPatternSize(int width, int height) {
    return width >= 1 && height >= 1 && width <= kMaxPatternSide && height <= kMaxPatternSide;
}

struct Raster32 {
    uint32_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t stride = 0; // in pixels

    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    uint32_t* row(int y) const { return bits + y * stride; }
    uint32_t& at(int x, int y) const { return bits[y * stride + x]; }
    // Writes the pixel when it lies inside; points outside are ignored.
    void plot(int x, int y, uint32_t v) const {
        if (contains(x, y)) at(x, y) = v;
    }
};

// An integer rectangle, left/top inclusive, right/bottom exclusive.
struct PixelRect {
    int left = 0, top = 0, right = 0, bottom = 0;
    bool empty() const { return right <= left || bottom <= top; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
};

} // namespace tav
