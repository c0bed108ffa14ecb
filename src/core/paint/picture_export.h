#pragma once
// Export of the editor's picture as a BMP file (导出图像): 8 bits per pixel
// with the palette as colour table when every pixel is a palette colour (a
// pattern always is), else 24 bits, as faces are stored.
// Written ahead of its command: used by the editor's picture export (导出图像).

#include "core/paint/raster.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// The BMP file of the raster's colours.
std::vector<uint8_t> PictureBmpBytes(const Raster32& r);

// Writes that file to `path` through a temporary file beside it, renamed
// over it when complete: a failed export never leaves a partial file.
// Throws FileError (the message names the cause) when it cannot be written.
void ExportPictureBmp(const Raster32& r, const std::string& path);

} // namespace tav
