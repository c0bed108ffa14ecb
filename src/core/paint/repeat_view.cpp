#include "core/paint/repeat_view.h"

#include "core/base/row_bands.h"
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

// The pixel darkened by kRepeatDarken per colour channel, top byte kept.
uint32_t Darken(uint32_t p) {
    uint32_t out = p & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8)
        out |= uint32_t(std::max(int((p >> shift) & 0xFF) - kRepeatDarken, 0)) << shift;
    return out;
}

} // namespace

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

PictureResult MakeRepeatPreview(const Raster32& src, bool across, bool down) {
    const int across3 = across ? 3 : 1, down3 = down ? 3 : 1;
    if (!CheckPatternSize(int64_t(across3) * src.width, int64_t(down3) * src.height).empty())
        return {{}, "图形太大, 重复显示后每边超过 " + std::to_string(kMaxPatternSide) + " 点!"};
    if (!across && !down) return {Picture32::copyOf(src), ""};
    const int w = src.width, h = src.height;
    // The copies are the source darkened once; every row of the tiled
    // picture is then a few row copies.
    const Picture32 dark = Picture32::allocate(w, h);
    const Raster32 d = dark.raster();
    ForRowBands(h, size_t(w) * size_t(h), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const uint32_t* s = src.row(y);
            uint32_t* o = d.row(y);
            for (int x = 0; x < w; ++x) o[x] = Darken(s[x]);
        }
    });
    PictureResult out{Picture32::allocate(across3 * w, down3 * h), ""};
    const Raster32 t = out.picture.raster();
    const int centreI = across ? 1 : 0, centreJ = down ? 1 : 0;
    ForRowBands(t.height, size_t(t.width) * size_t(t.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const int j = y / h, sy = y % h;
            for (int i = 0; i < across3; ++i) {
                const Raster32& copy = i == centreI && j == centreJ ? src : d;
                std::memcpy(t.row(y) + size_t(i) * w, copy.row(sy), size_t(w) * sizeof(uint32_t));
            }
        }
    });
    return out;
}

PixelRect CentreTile(const RepeatView& v) {
    const int x = v.across ? v.tileWidth : 0, y = v.down ? v.tileHeight : 0;
    return {x, y, x + v.tileWidth, y + v.tileHeight};
}

PictureResult ExtractTile(const Raster32& tiled, const RepeatView& v) { return CopyRect(tiled, CentreTile(v)); }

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
