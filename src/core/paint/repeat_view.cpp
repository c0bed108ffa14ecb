#include "core/paint/repeat_view.h"

#include "core/base/row_bands.h"
#include "core/paint/picture_bitmap.h"
#include "core/paint/picture_export.h"
#include "core/pattern/bitmap_helpers.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tav {

namespace {

int WithinTile(int p, int tile) {
    const int r = p % tile;
    return r == 0 ? tile : r;
}

} // namespace

uint32_t DarkenedPixel(uint32_t p) {
    uint32_t out = p & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(std::max(int((p >> shift) & 0xFF) - kRepeatDarken, 0)) << shift;
    return out;
}

// --- the copies ------------------------------------------------------------------

RepeatCopies RepeatCopies::Of(const Raster32& face) {
    RepeatCopies c;
    c.width_ = face.width;
    c.height_ = face.height;
    // A face of palette colours (every face the editor makes) is kept as
    // its colour numbers. Written whole when it is: not cleared first.
    std::shared_ptr<uint8_t[]> numbers(new uint8_t[size_t(face.width) * size_t(face.height)]);
    if (PaletteNumbers(face, numbers.get(), face.width)) {
        c.indices_ = std::move(numbers);
        for (size_t i = 0; i < 256; ++i) c.darkened_[i] = DarkenedPixel(RasterPixel(GetPaletteColor(int(i))));
        return c;
    }
    // Other colours: whole darkened pixels.
    c.pixels_.resize(size_t(face.width) * size_t(face.height));
    ForRowBands(face.height, c.pixels_.size(), [&](int from, int to) {
        for (int y = from; y < to; ++y)
            for (int x = 0; x < face.width; ++x) c.pixels_[size_t(y) * size_t(face.width) + size_t(x)] = DarkenedPixel(face.at(x, y));
    });
    return c;
}

RepeatCopies RepeatCopies::Of(std::shared_ptr<const Bitmap> face) {
    if (face->format != PixelFormat::pf8bit) return Of(BitmapPicture(*face).raster());
    RepeatCopies c;
    c.width_ = face->width;
    c.height_ = face->height;
    for (size_t i = 0; i < 256; ++i) c.darkened_[i] = DarkenedPixel(RasterPixel(face->colorTable[i]));
    c.bitmap_ = std::move(face);
    return c;
}

bool InEditableTile(const RepeatView& v, int x, int y) {
    if (!v.on) return true;
    if (v.across && (x < v.tileWidth || x >= 2 * v.tileWidth)) return false;
    if (v.down && (y < v.tileHeight || y >= 2 * v.tileHeight)) return false;
    return true;
}

int TileX(const RepeatView& v, int x) {
    return v.on && v.across && v.tileWidth > 0 ? WithinTile(x, v.tileWidth) : x;
}

int TileY(const RepeatView& v, int y) {
    return v.on && v.down && v.tileHeight > 0 ? WithinTile(y, v.tileHeight) : y;
}

PictureResult RepeatPicture(const Raster32& face, const RepeatCopies& copies, const RepeatView& v) {
    const int across3 = v.across ? 3 : 1, down3 = v.down ? 3 : 1;
    const int w = face.width, h = face.height;
    if (!CheckPatternSize(int64_t(across3) * w, int64_t(down3) * h).empty())
        return {{}, "图形太大, 重复显示后每边超过 " + std::to_string(kMaxPatternSide) + " 点!"};
    PictureResult out{Picture32::allocate(across3 * w, down3 * h), ""};
    const Raster32 t = out.picture.raster();
    const PixelRect centre = CentreTile(v);
    ForRowBands(t.height, size_t(t.width) * size_t(t.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int sy = y % h;
            uint32_t* o = t.row(y);
            for (int x = 0; x < t.width; ++x) o[x] = copies.at(x % w, sy);
            if (y >= centre.top && y < centre.bottom) std::memcpy(o + centre.left, face.row(sy), size_t(w) * sizeof(uint32_t));
        }
    });
    return out;
}

PixelRect CentreTile(const RepeatView& v) {
    const int x = v.across ? v.tileWidth : 0, y = v.down ? v.tileHeight : 0;
    return {x, y, x + v.tileWidth, y + v.tileHeight};
}

PictureResult TilePreview(const Raster32& src, int width, int height) {
    std::string refusal = CheckPatternSize(width, height);
    if (!refusal.empty()) return {{}, refusal};
    if (src.width < 1 || src.height < 1) return {{}, "无法平铺空白图形"};
    std::vector<int> column(size_t(width), 0);
    for (int x = 0; x < width; ++x) column[size_t(x)] = TileSourceColumn(x, src.width, width);
    PictureResult out{Picture32::allocate(width, height), ""};
    const Raster32 t = out.picture.raster();
    ForRowBands(height, size_t(width) * size_t(height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            // Rows repeat downwards, or the top rows are kept.
            const uint32_t* s = src.row(y % src.height);
            uint32_t* o = t.row(y);
            for (int x = 0; x < width; ++x) o[x] = s[column[size_t(x)]];
        }
    });
    return out;
}

} // namespace tav
