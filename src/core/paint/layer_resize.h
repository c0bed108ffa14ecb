#pragma once
// Sizing a pasted layer by its handles: the eight handles at the corners and
// the middles of the edges of its rectangle, each moving the edges it lies
// on. The layer's picture is stretched to the new rectangle from the picture
// it had when the drag began, pixel for pixel (each pixel the one under it,
// as the stretched paste picks them), so every pixel stays one of the
// picture's colours and a drag back gives the picture back exactly.

#include "core/paint/layer_merge.h"

namespace tav {

enum class LayerHandle { None, TopLeft, Top, TopRight, Right, BottomRight, Bottom, BottomLeft, Left };

// The rectangle r with the edges of handle h moved by (dx, dy): each side
// keeps at least one pixel (an edge stops before it would pass the other)
// and at most the pattern limit.
PixelRect ResizeByHandle(PixelRect r, LayerHandle h, int dx, int dy);

// The layer stretched to the rectangle `to` (picture coordinates): its
// picture (what it covers goes with its pixels), at to's corner. Precondition: to
// lies within the pattern limits (ResizeByHandle keeps it so).
PictureLayer StretchedLayer(const PictureLayer& original, PixelRect to);

} // namespace tav
