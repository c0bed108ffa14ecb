/*
 * Copies the selection's bounding box with CopyRect, then gives each copied pixel that a masked
 * shape leaves out the caller's outside colour.
 */
#include "core/paint/selection_copy.h"

#include <algorithm>

namespace tav {

PictureResult CopySelection(const Raster32& r, const Selection& s, uint32_t outside) {
    if (s.empty()) return {{}, "请先选择一个区域!"};
    PictureResult out = CopyRect(r, s.box);
    if (!out.ok() || s.mask.empty()) return out;
    const Raster32 o = out.picture.raster();
    // The copy starts where the box does once clipped to the raster, so copy pixel (x, y) is
    // picture pixel (left + x, top + y).
    const int left = std::max(s.box.left, 0), top = std::max(s.box.top, 0);
    for (int y = 0; y < o.height; ++y)
        for (int x = 0; x < o.width; ++x)
            if (!s.contains(left + x, top + y)) o.at(x, y) = outside;
    return out;
}

} // namespace tav
