#include "core/paint/face_bitmap.h"

#include "core/base/row_bands.h"
#include "core/base/ui.h"
#include "core/paint/layer_merge.h"
#include "core/paint/picture_bitmap.h"
#include "core/paint/picture_export.h"

#include <atomic>
#include <functional>
#include <cstring>
#include <string>
#include <vector>

namespace tav {

namespace {

// Whether a 24-bit bitmap of that size lies within the bitmap limits.
bool Fits24Bits(int width, int height) { return size_t(width) * size_t(height) * 3 <= kMaxBitmapBytes; }

void ToBgr(const uint32_t* s, uint8_t* d, int n) {
    for (int x = 0; x < n; ++x) {
        d[3 * x] = uint8_t(s[x]);
        d[3 * x + 1] = uint8_t(s[x] >> 8);
        d[3 * x + 2] = uint8_t(s[x] >> 16);
    }
}

// The rows of a picture: row(y, buf) gives row y, made in buf (room for
// the picture's width) or found elsewhere.
using RowSource = std::function<const uint32_t*(int y, uint32_t* buf)>;

// The picture of rows as a BMP file keeps it (FaceBitmap).
Bitmap ComposeFace(int w, int h, const RowSource& rows) {
    const bool fits24 = Fits24Bits(w, h);
    const size_t pixels = size_t(w) * size_t(h);
    Bitmap face = Bitmap::create(w, h, PixelFormat::pf8bit);
    std::atomic<bool> offPalette{false};
    ForRowBands(h, pixels, [&](int from, int to) {
        std::vector<uint32_t> buf(static_cast<size_t>(w));
        NearestColorCache nearest;
        for (int y = from; y < to; ++y) {
            if (!RowPaletteNumbers(rows(y, buf.data()), face.row(y), w, nearest)) offPalette = true;
            // The face is made again at 24 bits: the rest is not needed.
            if (offPalette && fits24) return;
        }
    });
    if (!offPalette) return face;
    if (!fits24) {
        LogLine("图形 " + std::to_string(w) + " x " + std::to_string(h) +
                " 含有调色板以外的颜色, 24 位的图形超出限制: 这些颜色按最接近的调色板颜色保存");
        return face;
    }
    face = Bitmap();
    face = Bitmap::create(w, h, PixelFormat::pf24bit);
    ForRowBands(h, pixels, [&](int from, int to) {
        std::vector<uint32_t> buf(static_cast<size_t>(w));
        for (int y = from; y < to; ++y) ToBgr(rows(y, buf.data()), face.row(y), w);
    });
    return face;
}

} // namespace

FaceBitmap::FaceBitmap(const PatternDocument& doc) {
    const Bitmap* loaded = doc.BackgroundBitmap();
    // A BMP file keeps the loaded bitmap as it is, at 24 bits when it holds
    // colours off the palette: that file must stay within what is read back.
    if (loaded && doc.LayerCount() == 1 && (Fits24Bits(loaded->width, loaded->height) || AllPaletteColors(*loaded))) {
        face_ = loaded;
        return;
    }
    own_ = ComposeFace(doc.FaceWidth(), doc.FaceHeight(), [&doc](int y, uint32_t* buf) { return doc.FaceRow(y, buf); });
}

Bitmap PictureFaceBitmap(const Raster32& r) {
    return ComposeFace(r.width, r.height, [&r](int y, uint32_t*) -> const uint32_t* { return r.row(y); });
}

} // namespace tav
