#pragma once
// Between the editor's 32-bit pictures and the core's Bitmap (faces in the
// library, BMP files, the colour-mapping dialog): colours keep their values.
// Written ahead of its command: used by the editor's paste and inserted pictures.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/picture.h"

namespace tav {

// A 24-bit bitmap of the pixels of `area`, clipped to the raster (empty when
// nothing of it lies inside).
Bitmap RectToBitmap(const Raster32& r, PixelRect area);

// A picture of the bitmap's colours (through the colour table for 8 bits).
// Refused when the bitmap lies outside the pattern limits.
PictureResult PictureFromBitmap(const Bitmap& b);
// The same for a bitmap of any size (a picture that is only shown may be
// larger than a pattern). Throws std::bad_alloc without memory.
Picture32 BitmapPicture(const Bitmap& b);

// Writes the bitmap's colours into the raster with its top-left corner at
// (x, y); what falls outside the raster is left out.
void DrawBitmap(const Raster32& r, int x, int y, const Bitmap& b);

} // namespace tav
