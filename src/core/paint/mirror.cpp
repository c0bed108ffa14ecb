/*
 * Mirrors a raster either in place within a clipped rectangle or whole into a new picture. Left to
 * right reverses each row. Top to bottom swaps rows in place, or copies row height-1-y into row y.
 */
#include "core/paint/mirror.h"

#include "core/base/row_bands.h"

#include <algorithm>

namespace tav {

void MirrorRect(const Raster32& r, PixelRect area, bool leftRight) {
    const PixelRect a = Intersect(area, {0, 0, r.width, r.height});
    if (a.empty()) return;
    if (leftRight) {
        for (int y = a.top; y < a.bottom; ++y) std::reverse(r.row(y) + a.left, r.row(y) + a.right);
        return;
    }
    // Rows pair up from both ends inward. With an odd height the middle row stays, and a one-row
    // area swaps nothing.
    for (int top = a.top, bottom = a.bottom - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(r.row(top) + a.left, r.row(top) + a.right, r.row(bottom) + a.left);
}

Picture32 MirroredPicture(const Raster32& r, bool leftRight) {
    Picture32 out = Picture32::allocate(r.width, r.height);
    const Raster32 d = out.raster();
    ForRowBands(r.height, size_t(r.width) * size_t(r.height), [&](int from, int to) {
        for (int y = from; y < to; ++y) {
            if (leftRight) std::reverse_copy(r.row(y), r.row(y) + r.width, d.row(y));
            else std::copy(r.row(r.height - 1 - y), r.row(r.height - 1 - y) + r.width, d.row(y));
        }
    });
    return out;
}

} // namespace tav
