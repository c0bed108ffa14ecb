#pragma once
// The number of distinct colours of a picture (the editor's "颜色量").

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/raster.h"

namespace tav {

// Distinct values of the low 24 bits of the pixels (the top byte is ignored).
size_t CountDistinctColors(const Raster32& r);
// Distinct colours of a bitmap's pixels (through the colour table for an
// 8-bit bitmap): the count its picture has once shown, found from the
// bitmap's fewer bytes.
size_t CountDistinctColors(const Bitmap& b);

} // namespace tav
