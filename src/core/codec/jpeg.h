#pragma once
// JPEG decoding through libjpeg, with an error handler that throws
// ImageFormatError instead of ending the process.

#include "core/codec/bitmap.h"

#include <span>
#include <string>

namespace tav {

// Decodes a JPEG file held in memory into a 24-bit bitmap.
Bitmap DecodeJpeg(std::span<const uint8_t> file);

// Loads one of the program's JPEG resources ("FLASH_IMAGE", "HOME_BK") from
// the folder of resources (ResourceDir() for the program's). Throws
// FileError when the resource is missing or the name is no plain
// identifier, ImageFormatError when it is no valid JPEG.
Bitmap LoadJpegResource(const std::string& folder, const std::string& name);

} // namespace tav
