#include "core/paint/rotate.h"

#include "core/base/row_bands.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace tav {

namespace {

// A quarter turn (1 counter-clockwise, 3 clockwise): dest (x, y) takes
// src (w - 1 - y, x) or src (y, h - 1 - x). The work runs in blocks of 64
// rows by 8 columns, so that the source columns read stay in the cache: a
// column of the block reads one pixel of each of 8 source rows, which lie
// a row's length apart and, for widths of a power of two, all fall in the
// same set of the cache; more of them would push one another out.
PictureResult QuarterTurn(const Raster32& src, int turns) {
    PictureResult out{Picture32::allocate(src.height, src.width), ""};
    const Raster32 d = out.picture.raster();
    constexpr int kRows = 64, kColumns = 8;
    ForRowBands(d.height, size_t(d.width) * size_t(d.height), [&](int from, int to) {
        for (int by = from; by < to; by += kRows) {
            const int ey = std::min(by + kRows, to);
            for (int bx = 0; bx < d.width; bx += kColumns) {
                const int ex = std::min(bx + kColumns, d.width);
                for (int y = by; y < ey; ++y) {
                    uint32_t* o = d.row(y);
                    if (turns == 1) {
                        for (int x = bx; x < ex; ++x) o[x] = src.at(src.width - 1 - y, x);
                    } else {
                        for (int x = bx; x < ex; ++x) o[x] = src.at(y, src.height - 1 - x);
                    }
                }
            }
        }
    });
    return out;
}

PictureResult HalfTurn(const Raster32& src) {
    PictureResult out{Picture32::allocate(src.width, src.height), ""};
    const Raster32 d = out.picture.raster();
    ForRowBands(d.height, size_t(d.width) * size_t(d.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const uint32_t* s = src.row(src.height - 1 - y);
            std::reverse_copy(s, s + src.width, d.row(y));
        }
    });
    return out;
}

// Any other angle: each pixel centre of the result, turned back about the
// centres of both pictures, lands in the source pixel it takes.
PictureResult FreeTurn(const Raster32& src, int degrees, uint32_t background) {
    const double a = degrees * std::numbers::pi / 180, c = std::cos(a), s = std::sin(a);
    // The turned extent, rounded up; a hair's tolerance keeps an extent that
    // is a whole number in exact arithmetic from gaining a pixel.
    const double ew = std::abs(src.width * c) + std::abs(src.height * s);
    const double eh = std::abs(src.width * s) + std::abs(src.height * c);
    const int64_t w = int64_t(std::ceil(ew - 1e-9)), h = int64_t(std::ceil(eh - 1e-9));
    if (std::string refusal = CheckPatternSize(w, h); !refusal.empty()) return {{}, "旋转后的" + refusal};
    PictureResult out{Picture32::allocate(int(w), int(h)), ""};
    const Raster32 d = out.picture.raster();
    const double sw = src.width, sh = src.height;
    ForRowBands(d.height, size_t(d.width) * size_t(d.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            const double dy = y + 0.5 - h / 2.0;
            // Source point of column x: (x0 + x c, y0 + x s).
            const double dx0 = 0.5 - w / 2.0;
            const double x0 = dx0 * c - dy * s + sw / 2, y0 = dx0 * s + dy * c + sh / 2;
            uint32_t* o = d.row(y);
            for (int x = 0; x < d.width; ++x) {
                const double sx = x0 + x * c, sy = y0 + x * s;
                o[x] = sx >= 0 && sy >= 0 && sx < sw && sy < sh ? src.at(int(sx), int(sy)) : background;
            }
        }
    });
    return out;
}

} // namespace

PictureResult RotatePicture(const Raster32& src, int degrees, uint32_t background) {
    switch (((degrees % 360) + 360) % 360) {
    case 0: return {Picture32::copyOf(src), ""};
    case 90: return QuarterTurn(src, 1);
    case 180: return HalfTurn(src);
    case 270: return QuarterTurn(src, 3);
    default: return FreeTurn(src, degrees, background);
    }
}

} // namespace tav
