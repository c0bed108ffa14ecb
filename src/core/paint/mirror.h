#pragma once
// Mirroring the selection rectangle or the whole picture in place: left to
// right (水平镜像) or top to bottom (垂直镜像).
// Written ahead of its command: used by the editor's mirror commands (水平镜像, 垂直镜像).

#include "core/paint/raster.h"

namespace tav {

// Mirrors the pixels of `area` (clipped to the raster) left to right, or top
// to bottom when leftRight is false; nothing outside it changes. For the
// whole picture pass its full rectangle.
void MirrorRect(const Raster32& r, PixelRect area, bool leftRight);

} // namespace tav
