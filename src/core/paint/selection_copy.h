#pragma once
// The selection taken out of the picture: the copy for the clipboard and the
// crop. Both keep the selection's bounding box; pixels of the box outside a
// lasso or magic-wand shape take a colour of the caller's (black for the
// copy, the view's background for the crop). Cut, clear and fill change the
// exact shape and are FillSelection (selection.h) with the drawing
// background, white or the chosen colour.
// Written ahead of its command: used by the editor's clipboard copy and crop.

#include "core/paint/picture.h"
#include "core/paint/selection.h"

namespace tav {

// The pixels of the selection's bounding box, clipped to the raster; those
// outside the selection's shape are `outside`. Refused without a selection.
PictureResult CopySelection(const Raster32& r, const Selection& s, uint32_t outside);

} // namespace tav
