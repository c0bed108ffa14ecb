#pragma once
// Mirroring the selection rectangle or the whole picture: left to right
// (水平镜像) or top to bottom (垂直镜像), in place, or the whole picture into
// a new one (what the editor's step keeps for undo is then the picture as
// it was, untouched).

#include "core/paint/picture.h"
#include "core/paint/raster.h"

namespace tav {

// Mirrors the pixels of `area` (clipped to the raster) left to right, or top
// to bottom when leftRight is false; nothing outside it changes. For the
// whole picture pass its full rectangle.
void MirrorRect(const Raster32& r, PixelRect area, bool leftRight);

// A new picture of r mirrored whole, as MirrorRect mirrors it in place; the
// rows are made side by side on several threads. Throws std::bad_alloc.
Picture32 MirroredPicture(const Raster32& r, bool leftRight);

} // namespace tav
