/*
 * Moves the edges of a layer's rectangle by handle and builds the layer stretched to the result.
 * ResizeByHandle gives the new rectangle, and StretchedLayer fills a new picture of that size from
 * the original's pixels.
 */
#include "core/paint/layer_resize.h"

#include "core/paint/selection_paste.h"

#include <algorithm>

namespace tav {

namespace {

bool OnLeft(LayerHandle h) { return h == LayerHandle::TopLeft || h == LayerHandle::Left || h == LayerHandle::BottomLeft; }
bool OnRight(LayerHandle h) { return h == LayerHandle::TopRight || h == LayerHandle::Right || h == LayerHandle::BottomRight; }
bool OnTop(LayerHandle h) { return h == LayerHandle::TopLeft || h == LayerHandle::Top || h == LayerHandle::TopRight; }
bool OnBottom(LayerHandle h) {
    return h == LayerHandle::BottomLeft || h == LayerHandle::Bottom || h == LayerHandle::BottomRight;
}

} // namespace

PixelRect ResizeByHandle(PixelRect r, LayerHandle h, int dx, int dy) {
    PixelRect o = r;
    // Each edge is clamped against the opposite one. With left 10, right 100 and dx 150, left
    // would be 160 and stops at 99, leaving one column.
    if (OnLeft(h)) o.left = std::clamp(r.left + dx, r.right - kMaxPatternSide, r.right - 1);
    if (OnRight(h)) o.right = std::clamp(r.right + dx, r.left + 1, r.left + kMaxPatternSide);
    if (OnTop(h)) o.top = std::clamp(r.top + dy, r.bottom - kMaxPatternSide, r.bottom - 1);
    if (OnBottom(h)) o.bottom = std::clamp(r.bottom + dy, r.top + 1, r.top + kMaxPatternSide);
    return o;
}

PictureLayer StretchedLayer(const PictureLayer& original, PixelRect to) {
    PictureLayer out;
    // The id carries over, so undo points taken of the layer still name it after the stretch.
    out.id = original.id;
    out.x = to.left;
    out.y = to.top;
    out.picture = Picture32::allocate(to.width(), to.height());
    // What the layer covers is stretched with its pixels.
    StretchIntoRect(out.picture.raster(), {0, 0, to.width(), to.height()}, original.picture.raster());
    return out;
}

} // namespace tav
