#pragma once
// Bitmap: the core's picture. Either 8 bits per pixel (one index per pixel
// into a 256-entry colour table) or 24 bits per pixel. Rows run top-down;
// 24-bit pixels are stored B, G, R with no row padding.
//
// Sizes are checked before allocation: each side 0..kMaxBitmapSide and the
// pixel buffer at most kMaxBitmapBytes; Bitmap::create throws ImageFormatError
// beyond that.

#include "core/color/palette.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tav {

enum class PixelFormat { pf8bit, pf24bit };

constexpr int kMaxBitmapSide = 65535;
constexpr size_t kMaxBitmapBytes = size_t(512) << 20; // 512 MiB

struct Bitmap {
    int width = 0;
    int height = 0;
    PixelFormat format = PixelFormat::pf24bit;
    std::vector<uint8_t> pixels;            // height rows, top row first
    std::array<TColor, 256> colorTable{};   // used by pf8bit only

    // A new bitmap of the given size and format, filled with zero bytes
    // (black in 24 bits, colour-table entry 0 in 8 bits); an 8-bit bitmap
    // starts with PaletteColors as its colour table. Throws
    // ImageFormatError for negative sizes or sizes beyond the limits.
    static Bitmap create(int width, int height, PixelFormat format);
    // The check create makes, for readers that refuse a size before they
    // look at the rest of a file. Throws ImageFormatError.
    static void checkSize(int width, int height, PixelFormat format);

    int bytesPerPixel() const { return format == PixelFormat::pf8bit ? 1 : 3; }
    size_t stride() const { return size_t(width) * bytesPerPixel(); }
    uint8_t* row(int y) { return pixels.data() + size_t(y) * stride(); }
    const uint8_t* row(int y) const { return pixels.data() + size_t(y) * stride(); }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }

    // The colour of a pixel (through the colour table in 8 bits).
    TColor pixel(int x, int y) const;
    // Sets a pixel; in 8 bits the colour is written as its nearest entry of
    // the colour table.
    void setPixel(int x, int y, TColor c);

    // Converts to 24 bits in place, colours unchanged (no-op when already 24).
    // Throws ImageFormatError when the 24-bit buffer would pass
    // kMaxBitmapBytes (the bitmap is then unchanged).
    void ConvertTo24();
};

// Whether every pixel of b is one of the 256 palette colours.
bool AllPaletteColors(const Bitmap& b);

} // namespace tav
