#include "core/paint/picture_bitmap.h"

#include "core/base/row_bands.h"

namespace tav {

Bitmap RectToBitmap(const Raster32& r, PixelRect area) {
    const PixelRect a = Intersect(area, {0, 0, r.width, r.height});
    if (a.empty()) return Bitmap::create(0, 0, PixelFormat::pf24bit);
    Bitmap b = Bitmap::create(a.width(), a.height(), PixelFormat::pf24bit);
    ForRowBands(b.height, size_t(b.width) * size_t(b.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const uint32_t* s = r.row(a.top + y) + a.left;
            uint8_t* d = b.row(y);
            for (int x = 0; x < b.width; ++x) {
                d[3 * x] = uint8_t(s[x]);           // blue
                d[3 * x + 1] = uint8_t(s[x] >> 8);  // green
                d[3 * x + 2] = uint8_t(s[x] >> 16); // red
            }
        }
    });
    return b;
}

PictureResult PictureFromBitmap(const Bitmap& b) {
    if (std::string refusal = CheckPatternSize(b.width, b.height); !refusal.empty()) return {{}, refusal};
    PictureResult out{Picture32::Allocate(b.width, b.height), ""};
    DrawBitmap(out.picture.raster(), 0, 0, b);
    return out;
}

void DrawBitmap(const Raster32& r, int x, int y, const Bitmap& b) {
    const PixelRect a = Intersect({x, y, x + b.width, y + b.height}, {0, 0, r.width, r.height});
    if (a.empty()) return;
    ForRowBands(a.height(), size_t(a.width()) * size_t(a.height()), [&](int from, int to) {
        for (int py = a.top + from; py < a.top + to; ++py) {
            const uint8_t* s = b.row(py - y);
            uint32_t* d = r.row(py);
            for (int px = a.left; px < a.right; ++px) {
                const int bx = px - x;
                d[px] = b.format == PixelFormat::pf8bit
                            ? RasterPixel(b.colorTable[s[bx]])
                            : 0xFF000000u | uint32_t(s[3 * bx + 2]) << 16 | uint32_t(s[3 * bx + 1]) << 8 | s[3 * bx];
            }
        }
    });
}

} // namespace tav
