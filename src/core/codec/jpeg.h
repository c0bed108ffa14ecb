#pragma once
// JPEG decoding through libjpeg, with an error handler that throws
// ImageFormatError instead of ending the process.

#include "core/codec/bitmap.h"
#include "core/codec/decoded_picture.h"

#include <span>
#include <string>

namespace tav {

// Decodes a JPEG file held in memory into a 24-bit bitmap. Throws
// ImageFormatError for a file libjpeg cannot decode, one whose data end
// before the last row (never padded with grey) and sizes beyond the bitmap
// limits.
Bitmap DecodeJpeg(std::span<const uint8_t> file);
// The same as a picture file of the imports: greys give an indexed picture
// with a grey table, colours and CMYK 32-bit pixels. Sizes beyond
// DecodedPicture's limits are refused before libjpeg allocates its buffers.
DecodedPicture DecodeJpegPicture(std::span<const uint8_t> file, const RowProgress& progress = {});

// Loads one of the program's JPEG resources ("FLASH_IMAGE", "HOME_BK") from
// the folder of resources (ResourceDir() for the program's). Throws
// FileError when the resource is missing or the name is no plain
// identifier, ImageFormatError when it is no valid JPEG.
Bitmap LoadJpegResource(const std::string& folder, const std::string& name);

} // namespace tav
