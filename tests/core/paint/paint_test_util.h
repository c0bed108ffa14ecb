#pragma once
// A small owned picture for the paint tests, drawn as text rows: each
// character is one pixel value ('.' = 0, '_' = white (kWhitePixel), other
// characters their code).

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/pattern_document.h"
#include "core/paint/picture.h"
#include "core/paint/raster.h"

#include <memory>
#include <string>
#include <vector>

namespace tav::test {

using Rows = std::vector<std::string>;

inline uint32_t PixelOfChar(char c) { return c == '.' ? 0 : c == '_' ? kWhitePixel : uint32_t(c); }
inline char CharOfPixel(uint32_t v) {
    return v == 0 ? '.' : v == kWhitePixel ? '_' : v < 128 ? char(v) : '?';
}

// Any raster as text rows.
inline Rows RasterRows(const Raster32& r) {
    Rows out;
    for (int y = 0; y < r.height; ++y) {
        std::string s;
        for (int x = 0; x < r.width; ++x) s += CharOfPixel(r.at(x, y));
        out.push_back(s);
    }
    return out;
}

// The picture as the document's view shows it (in the repeat view the
// tiled picture), as text rows.
inline Rows SeenRows(const PatternDocument& doc) {
    Rows out;
    for (int y = 0; y < doc.Height(); ++y) {
        std::string row;
        for (int x = 0; x < doc.Width(); ++x) row += CharOfPixel(doc.Pixel(x, y));
        out.push_back(row);
    }
    return out;
}

// The number of distinct colours (low 24 bits) of the raster's pixels.
inline size_t DistinctColors(const Raster32& r) {
    std::vector<bool> seen(size_t(1) << 24);
    size_t n = 0;
    for (int y = 0; y < r.height; ++y)
        for (int x = 0; x < r.width; ++x) {
            const uint32_t c = r.at(x, y) & 0xFFFFFFu;
            if (!seen[c]) seen[c] = true, ++n;
        }
    return n;
}

struct TestPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> px;
    TestPicture(int w, int h, uint32_t v = 0) : width(w), height(h), px(size_t(w) * h, v) {}
    explicit TestPicture(const Rows& rows) : TestPicture(int(rows.at(0).size()), int(rows.size())) {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) px[size_t(y) * width + x] = PixelOfChar(rows[y][x]);
    }
    Raster32 raster() { return Raster32{px.data(), width, height, width}; }
    uint32_t at(int x, int y) const { return px[size_t(y) * width + x]; }
    Rows rows() const { return RasterRows(Raster32{const_cast<uint32_t*>(px.data()), width, height, width}); }
};

// A picture of its own holding the rows.
inline Picture32 PictureOf(const Rows& rows) {
    TestPicture t(rows);
    return Picture32::copyOf(t.raster());
}

// A large picture (over a million pixels: the document's long work) of
// bands of a few colours, every other band dithered between two.
inline Picture32 LargePattern(int w, int h) {
    Picture32 p = Picture32::allocate(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            p.raster().at(x, y) = (y / 50) % 2 ? 0xFF000000u | uint32_t((x + y) % 2) * 0x00FF00u
                                               : 0xFF000000u | uint32_t(x / 300 + 1) * 0x10u;
    return p;
}

// A bitmap of the format, 23 x 17, of many colours in blocks.
inline std::shared_ptr<const Bitmap> BlockBitmap(PixelFormat format) {
    Bitmap b = Bitmap::create(23, 17, format);
    for (size_t i = 0; i < 256; ++i) b.colorTable[i] = MakeColor(uint8_t(i), uint8_t(255 - i), uint8_t(i * 7));
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.setPixel(x, y, b.colorTable[size_t((x / 3 + y * 5) % 256)]);
    return std::make_shared<const Bitmap>(std::move(b));
}

} // namespace tav::test
