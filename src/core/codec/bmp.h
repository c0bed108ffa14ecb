#pragma once
// BMP files: reading 1, 4, 8, 24 and 32 bits per pixel (uncompressed, plus
// BI_BITFIELDS for 32 bits), writing 8 bits (colour table = PaletteColors)
// when every pixel is a palette colour, else 24 bits.

#include "core/base/byte_buffer.h"
#include "core/codec/bitmap.h"

#include <span>

namespace tav {

// Decodes a BMP file held in memory. 1/4/8-bit files give a pf8bit bitmap
// with the file's colour table; 24/32-bit files give pf24bit. Throws
// ImageFormatError for truncated data, unknown compressions, bad sizes and
// pixel buffers over kMaxBitmapBytes (checked before allocating). Also
// reads the 12-byte OS/2 header; RLE compressions are refused.
Bitmap ReadBmp(std::span<const uint8_t> file);
// The same for a file that is no longer needed: 8- and 24-bit pictures are
// decoded inside the file's own buffer, without a second copy of the
// pixels (large library faces load with one buffer instead of two).
Bitmap ReadBmp(std::vector<uint8_t>&& file);

// Encodes b as a BMP file: 8 bits with PaletteColors as the colour table
// when every pixel is a palette colour, else 24 bits. Rows bottom-up, 72 dpi.
// Throws ImageFormatError when the file would pass 4 GB.
std::vector<uint8_t> WriteBmp(const Bitmap& b);

} // namespace tav
