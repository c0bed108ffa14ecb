#include "core/paint/mirror.h"

#include <algorithm>

namespace tav {

void MirrorRect(const Raster32& r, PixelRect area, bool leftRight) {
    const PixelRect a = Intersect(area, {0, 0, r.width, r.height});
    if (a.empty()) return;
    if (leftRight) {
        for (int y = a.top; y < a.bottom; ++y) std::reverse(r.row(y) + a.left, r.row(y) + a.right);
        return;
    }
    for (int top = a.top, bottom = a.bottom - 1; top < bottom; ++top, --bottom)
        std::swap_ranges(r.row(top) + a.left, r.row(top) + a.right, r.row(bottom) + a.left);
}

} // namespace tav
