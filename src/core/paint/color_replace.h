#pragma once
// Colour replacement (颜色替换) of the whole picture and of the selection
// (局部颜色替换): the area's pixels are handed to the colour-mapping dialog
// as a bitmap (RectToBitmap), which maps them onto the palette; on OK the
// mapped colours go back into the same area.
// Written ahead of its command: used by the editor's colour replacement (颜色替换).

#include "core/paint/picture_bitmap.h"

#include <optional>

namespace tav {

// The area the tool-bar button works on: the selection rectangle when there
// is one (the local replacement), else the whole width x height picture.
PixelRect ColorReplacementArea(const std::optional<PixelRect>& selection, int width, int height);

// Writes the mapped bitmap's colours into `area`. Returns false, writing
// nothing, when its size is not the area's size (clipped to the raster).
bool ApplyColorReplacement(const Raster32& r, PixelRect area, const Bitmap& mapped);

} // namespace tav
