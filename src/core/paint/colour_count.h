#pragma once
// The number of distinct colours of a picture (the editor's "颜色量").

#include "core/paint/raster.h"

#include <cstddef>

namespace tav {

// Distinct values of the low 24 bits of the pixels (the top byte is ignored).
size_t CountDistinctColors(const Raster32& r);

} // namespace tav
