#pragma once
// The number of distinct colours of a picture (the editor's "颜色量").

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/raster.h"
#include "core/paint/picture_snapshot.h"

#include <functional>
#include <unordered_map>
#include <vector>

namespace tav {

// How many pixels of a picture have each colour (the low 24 bits), kept up
// to date by the parts an edit changes: the count of distinct colours of a
// large picture without reading all of it after each stroke.
class ColorTally {
public:
    // Every pixel of r, or of the bitmap (through the colour table of an
    // 8-bit one), on several threads.
    static ColorTally Of(const Raster32& r);
    static ColorTally Of(const Bitmap& b);
    // The pixels of a picture of height rows of width pixels, row(y, buf)
    // giving row y (made in buf, room for width pixels, or found elsewhere).
    static ColorTally Of(int height, int width, const std::function<const uint32_t*(int, uint32_t*)>& row);
    // Counts the pixels of r in (sign 1) or out (sign -1).
    void Add(const Raster32& r, int sign);
    // The same for the pixels of several rasters (the parts of an edit),
    // counted side by side on several threads when they are many.
    void Add(const std::vector<Raster32>& parts, int sign);
    // The same for the pixels a snapshot holds, read from its runs.
    void Add(const PictureSnapshot& s, int sign);
    size_t Distinct() const;

private:
    std::unordered_map<uint32_t, int64_t> counts_;
};

} // namespace tav
