/*
 * Converts between 32-bit rasters and the core's Bitmap. RectToBitmap writes the blue, green and
 * red bytes of each pixel into a 24-bit bitmap. DrawBitmap reads an 8-bit bitmap through its
 * colour table, or a 24-bit one byte by byte, and sets the top byte of each pixel to 0xFF.
 * PictureFromBitmap checks the pattern limits before BitmapPicture allocates a picture and draws
 * the bitmap into it at (0, 0). Work is handed out in bands of rows through ForRowBands, and each
 * band writes only its own rows.
 */
#include "core/paint/picture_bitmap.h"

#include "core/base/row_bands.h"

namespace tav {

Bitmap RectToBitmap(const Raster32& r, PixelRect area) {
    // Clipping first keeps every row pointer below inside the raster: an area of {-2, 0, 3, 1} on
    // a raster 2 wide becomes {0, 0, 2, 1}.
    const PixelRect a = Intersect(area, {0, 0, r.width, r.height});
    if (a.empty()) return Bitmap::create(0, 0, PixelFormat::pf24bit);
    Bitmap b = Bitmap::create(a.width(), a.height(), PixelFormat::pf24bit);
    ForRowBands(b.height, size_t(b.width) * size_t(b.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const uint32_t* s = r.row(a.top + y) + a.left;
            uint8_t* d = b.row(y);
            for (int x = 0; x < b.width; ++x) {
                // The pixel's low byte is blue: 0xFF112233 gives the bytes 0x33, 0x22, 0x11, and
                // the top byte is dropped.
                d[3 * x] = uint8_t(s[x]);           // blue
                d[3 * x + 1] = uint8_t(s[x] >> 8);  // green
                d[3 * x + 2] = uint8_t(s[x] >> 16); // red
            }
        }
    });
    return b;
}

PictureResult PictureFromBitmap(const Bitmap& b) {
    // A refusal carries an empty picture, so nothing is allocated for a bitmap outside the limits.
    if (std::string refusal = CheckPatternSize(b.width, b.height); !refusal.empty()) return {{}, refusal};
    return {BitmapPicture(b), ""};
}

Picture32 BitmapPicture(const Bitmap& b) {
    // The pixels can be left unset because DrawBitmap at (0, 0) covers the whole picture, so every
    // pixel gets written.
    Picture32 p = Picture32::allocate(b.width, b.height);
    DrawBitmap(p.raster(), 0, 0, b);
    return p;
}

void DrawBitmap(const Raster32& r, int x, int y, const Bitmap& b) {
    // Clips the bitmap's rectangle to the raster. With x = -3 the first column drawn is bitmap
    // column 3, found through a.left - x.
    const PixelRect a = Intersect({x, y, x + b.width, y + b.height}, {0, 0, r.width, r.height});
    if (a.empty()) return;
    ForRowBands(a.height(), size_t(a.width()) * size_t(a.height()), [&](int from, int to) {
        // The format is decided once per band: the inner loops stay plain,
        // which a whole face (tens of millions of pixels) notices.
        uint32_t lut[256];
        // Each band maps all 256 indices to raster pixels once, so the 8-bit loop needs one table
        // read per pixel.
        if (b.format == PixelFormat::pf8bit)
            for (size_t i = 0; i < 256; ++i) lut[i] = RasterPixel(b.colorTable[i]);
        for (int py = a.top + from; py < a.top + to; ++py) {
            uint32_t* d = r.row(py) + a.left;
            const int n = a.width();
            if (b.format == PixelFormat::pf8bit) {
                const uint8_t* s = b.row(py - y) + (a.left - x);
                for (int i = 0; i < n; ++i) d[i] = lut[s[i]];
            } else {
                // Three bytes per source pixel, in blue, green, red order. The top byte is set to
                // 0xFF, as RasterPixel does.
                const uint8_t* s = b.row(py - y) + 3 * size_t(a.left - x);
                for (int i = 0; i < n; ++i)
                    d[i] = 0xFF000000u | uint32_t(s[3 * i + 2]) << 16 | uint32_t(s[3 * i + 1]) << 8 | s[3 * i];
            }
        }
    });
}

} // namespace tav
