/*
 * Picks the area colour replacement works on, and writes the dialog's mapped bitmap back into that
 * area.
 */
#include "core/paint/color_replace.h"

namespace tav {

PixelRect ColorReplacementArea(const std::optional<PixelRect>& selection, int width, int height) {
    return selection ? *selection : PixelRect{0, 0, width, height};
}

bool ApplyColorReplacement(const Raster32& r, PixelRect area, const Bitmap& mapped) {
    const PixelRect a = Intersect(area, {0, 0, r.width, r.height});
    // The clipped area must still match the bitmap exactly.
    if (a.empty() || mapped.width != a.width() || mapped.height != a.height()) return false;
    DrawBitmap(r, a.left, a.top, mapped);
    return true;
}

} // namespace tav
