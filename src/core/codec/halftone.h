#pragma once
// Setting a picture to 8 bits per pixel. A picture of 8 bits keeps its own
// colour table; a picture of at most 256 distinct colours (grey pictures
// among them) gets a table of exactly its colours; any other picture is
// mapped onto the halftone table:
//   numbers 0-9 and 246-255  the twenty static colours, at their
//                            PaletteColors numbers, so they survive exactly;
//   numbers 10-245           the 6x6x6 colour cube of the levels 00 33 66 99
//                            CC FF (its eight corners are static colours and
//                            stand at their static numbers), then 28 greys
//                            between the cube's greys.
// The table has no two colours alike. A colour goes to the entry at the
// smallest squared distance, the lowest number winning a tie. The answers
// for all 2^24 colours are worked out once per run, on several cores, the
// first time they are needed, and kept (16 MB), so a photo costs one
// look-up per pixel.

#include "core/codec/bitmap.h"

#include <array>
#include <cstddef>
#include <cstdint>

namespace tav {

extern const std::array<TColor, 256> HalftoneColors;

// Rows of 24-bit or 32-bit pixels whose bytes 0, 1, 2 are blue, green, red:
// the core's 24-bit bitmaps and Qt's RGB32 images alike. Not owned.
struct PixelRowsView {
    const uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t strideBytes = 0;
    int bytesPerPixel = 3; // 3 or 4
    const uint8_t* row(int y) const { return bits + y * strideBytes; }
};

// The view of a 24-bit bitmap's rows.
PixelRowsView RowsOf(const Bitmap& b24);

// A new 8-bit picture of the pixels: with at most 256 distinct colours its
// table holds them exactly, in the order they first occur (rows from the
// top, pixels from the left), and the entries past them are black; else
// each pixel is the number of its nearest halftone entry and the table is
// HalftoneColors. Throws ImageFormatError for sizes beyond the bitmap
// limits.
Bitmap ReduceTo8Bit(const PixelRowsView& src);

// Sets b to 8 bits per pixel in place: an 8-bit picture is left as it is,
// a 24-bit one becomes ReduceTo8Bit of its rows.
void SetTo8Bit(Bitmap& b);

} // namespace tav
