#pragma once
// PNG pictures, read only, through libpng, row by row into the picture the
// imports keep, so that no copy of a deeper form (16 bits a channel) is
// ever held: every colour type and bit depth, interlaced or not.

#include "core/codec/decoded_picture.h"

#include <span>

namespace tav {

// True when the file starts with the PNG mark and its header chunk; the
// size the header states then goes into width and height (clamped to
// INT32_MAX).
bool ProbePng(std::span<const uint8_t> file, int& width, int& height);

// Decodes a PNG file held in memory. Palette files give an indexed picture
// with their table, greys (with or without transparency) an indexed
// picture with a grey table, the others 32-bit pixels; samples of 16 bits
// keep their high byte, and transparency (an alpha channel or a tRNS
// chunk) is laid onto white. Throws ImageFormatError with libpng's reason
// for damaged data, data that end before the last row, and sizes beyond
// DecodedPicture's limits (checked before allocating).
DecodedPicture DecodePngPicture(std::span<const uint8_t> file, const RowProgress& progress = {});

} // namespace tav
