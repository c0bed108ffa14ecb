#pragma once
// TGA pictures (Truevision), read only, through stb_image: uncompressed and
// run-length coded, true colour, colour-mapped and grey, 8, 15, 16, 24 and
// 32 bits a pixel, rows bottom-up or top-down. TGA files carry no mark at
// their start (the footer of version 2 is optional and most files lack
// it), so a file is taken for TGA by its name and the check of its header.

#include "core/codec/decoded_picture.h"

#include <span>

namespace tav {

// True when the file starts with a TGA header of a kind this reader
// decodes; its size then goes into width and height.
bool ProbeTga(std::span<const uint8_t> file, int& width, int& height);

// Decodes a TGA file held in memory into 32-bit pixels; transparency (32
// bits with alpha bits stated in the header) is laid onto white. Throws
// ImageFormatError for a header it cannot decode and for pixel data that
// end before the picture's last pixel (checked before decoding).
DecodedPicture DecodeTgaPicture(std::span<const uint8_t> file, const RowProgress& progress = {});

} // namespace tav
