#pragma once
// Flood fill of a connected area of one colour (4-connected: a pixel joins
// its left, right, upper and lower neighbours of exactly the same value).

#include "core/paint/raster.h"

#include <functional>
#include <vector>

namespace tav {

// Fills the area that holds the value of pixel (x, y) and is connected to
// it with `value`. Returns false and writes nothing when (x, y) lies outside
// the raster or the area already has that value. beforeSpan, when given,
// hears of each run of a row just before it is filled (an edit keeps those
// pixels for its undo point).
bool FloodFill(const Raster32& r, int x, int y, uint32_t value,
               const std::function<void(PixelRect)>& beforeSpan = {});

// Marks in `mask` (width x height bytes, set to 1) the 4-connected area
// around (x, y) of the points for which inside(x, y) holds. Returns the
// number of points marked; 0 when (x, y) is outside the size or not inside.
// `mask` is resized and cleared first.
template <class Inside>
size_t MarkConnected(int width, int height, int x, int y, Inside inside, std::vector<uint8_t>& mask);

} // namespace tav

#include "core/paint/flood_fill_impl.h"
