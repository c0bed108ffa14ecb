/*
 * Checks picture sizes before anything is allocated, creates bitmaps, reads and writes single
 * pixels in both formats, widens 8-bit pictures to 24 bits and tests whether a picture uses
 * palette colours only. create runs checkSize first, and ConvertTo24 repeats the byte limit for
 * three bytes per pixel.
 */
#include "core/codec/bitmap.h"

#include "core/base/errors.h"

#include <algorithm>
#include <string>

namespace tav {

void Bitmap::checkSize(int width, int height, PixelFormat format) {
    if (width < 0 || height < 0 || width > kMaxBitmapSide || height > kMaxBitmapSide)
        throw ImageFormatError("图片尺寸无效: " + std::to_string(width) + " x " + std::to_string(height));
    const size_t bpp = format == PixelFormat::pf8bit ? 1 : 3;
    // Computed in size_t so no int product overflows; 65535 x 65535 passes the side check but as
    // 24 bits needs about 12 GiB and throws.
    const size_t bytes = size_t(width) * size_t(height) * bpp;
    if (bytes > kMaxBitmapBytes)
        throw ImageFormatError("图片太大: " + std::to_string(width) + " x " + std::to_string(height));
}

Bitmap Bitmap::create(int width, int height, PixelFormat format) {
    checkSize(width, height, format);
    Bitmap b;
    b.width = width;
    b.height = height;
    b.format = format;
    b.pixels.assign(b.stride() * size_t(height), 0);
    if (format == PixelFormat::pf8bit) b.colorTable = PaletteColors;
    return b;
}

TColor Bitmap::pixel(int x, int y) const {
    // x and y must lie inside the bitmap (see contains); nothing here checks them.
    const uint8_t* p = row(y) + size_t(x) * bytesPerPixel();
    if (format == PixelFormat::pf8bit) return colorTable[*p];
    return MakeColor(p[2], p[1], p[0]);
}

void Bitmap::setPixel(int x, int y, TColor c) {
    uint8_t* p = row(y) + size_t(x) * bytesPerPixel();
    if (format == PixelFormat::pf8bit) {
        *p = uint8_t(NearestTableIndex(colorTable.data(), int(colorTable.size()), c));
        return;
    }
    p[0] = ColorB(c);
    p[1] = ColorG(c);
    p[2] = ColorR(c);
}

void Bitmap::ConvertTo24() {
    if (format == PixelFormat::pf24bit) return;
    if (size_t(width) * size_t(height) * 3 > kMaxBitmapBytes)
        throw ImageFormatError("图片太大, 无法转换为 24 位: " + std::to_string(width) + " x " + std::to_string(height));
    // An 8-bit buffer holds one byte per pixel with no padding, so the new buffer is three times
    // its size; it is built aside so a failure leaves the bitmap as it was.
    std::vector<uint8_t> out(pixels.size() * 3);
    for (size_t i = 0; i < pixels.size(); ++i) {
        const TColor c = colorTable[pixels[i]];
        out[3 * i] = ColorB(c);
        out[3 * i + 1] = ColorG(c);
        out[3 * i + 2] = ColorR(c);
    }
    pixels = std::move(out);
    format = PixelFormat::pf24bit;
}

bool AllPaletteColors(const Bitmap& b) {
    if (b.format == PixelFormat::pf8bit) {
        // A colour table of palette colours alone needs no look at the pixels.
        if (std::all_of(b.colorTable.begin(), b.colorTable.end(), [](TColor c) { return PaletteIndexOf(c) >= 0; }))
            return true;
        // Only entries some pixel uses are checked, so unused non-palette entries do not count.
        bool used[256] = {};
        for (uint8_t i : b.pixels) used[i] = true;
        for (int i = 0; i < 256; ++i)
            if (used[i] && PaletteIndexOf(b.colorTable[size_t(i)]) < 0) return false;
        return true;
    }
    TColor last = 0xFFFFFFFFu; // never a 24-bit pixel colour
    for (size_t i = 0; i + 2 < b.pixels.size(); i += 3) {
        const TColor c = MakeColor(b.pixels[i + 2], b.pixels[i + 1], b.pixels[i]);
        // Runs of equal pixels are looked up once.
        if (c == last) continue;
        if (PaletteIndexOf(c) < 0) return false;
        last = c;
    }
    return true;
}

} // namespace tav
