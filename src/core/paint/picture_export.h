#pragma once
// Export of the editor's pictures to files: the colour numbers of a picture
// of palette colours, which lets a file of a format with a colour table
// store one byte per pixel, and the BMP file of a picture: 8 bits per pixel
// with the palette as colour table when every pixel is a palette colour (a
// pattern always is), else 24 bits, as faces are stored. Also the one
// conversion of pixels to colour numbers that saving faces and the repeat
// view use.

#include "core/paint/raster.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// Writes the palette number of each of the n pixels of s (the top byte of
// a pixel is ignored) to d; a pixel of a colour off the palette gets the
// number of the nearest palette colour. True when every pixel is a palette
// colour.
bool RowPaletteNumbers(const uint32_t* s, uint8_t* d, int n, NearestColorCache& nearest);

// Writes the palette number of each pixel of the raster (the top byte of a
// pixel is ignored) into out, row by row, rows outStride bytes apart. True
// when every pixel is a palette colour; false as soon as a row holds one
// that is not, out then partly written. The rows are worked on side by side
// on several threads for a large raster; a thread that cannot start throws
// CoreError.
bool PaletteNumbers(const Raster32& r, uint8_t* out, std::ptrdiff_t outStride);

// The BMP file of the raster's colours.
std::vector<uint8_t> PictureBmpBytes(const Raster32& r);

// Writes that file to `path` through a temporary file beside it, renamed
// over it when complete: a failed export never leaves a partial file.
// Throws FileError (the message names the cause) when it cannot be written.
void ExportPictureBmp(const Raster32& r, const std::string& path);

} // namespace tav
