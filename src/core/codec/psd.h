#pragma once
// Photoshop pictures (.psd, and the large-document form .psb), read only:
// the composite image that the file carries after its layers, uncompressed
// or run-length (PackBits) coded, 1, 8 or 16 bits per channel, in the
// colour modes bitmap, greyscale, duotone (read as greys), indexed, RGB and
// CMYK. Layers are not read. A file whose layer count is negative keeps
// the transparency of its composite in the first channel after the
// colours: the composite is then laid onto white paper. (Photoshop stores
// the composite of a transparent document with a positive count, already
// matted with white.)

#include "core/codec/decoded_picture.h"

#include <span>

namespace tav {

// True when the file starts with the mark of a Photoshop file (either
// form), whether or not this reader decodes it; the size its header states
// then goes into width and height.
bool IsPsd(std::span<const uint8_t> file, int& width, int& height);

// Decodes the composite image of a Photoshop file held in memory as a
// picture file of the imports: bitmap, greyscale and duotone files give an
// indexed picture with their table (indexed files too unless they carry
// transparency; colours past a short table read as black), the others
// 32-bit pixels. Throws ImageFormatError for a file it cannot decode, data
// that end early and sizes beyond the limits (checked before allocating);
// refusals name the reason (an unknown compression or colour mode, data
// that end early).
DecodedPicture DecodePsdPicture(std::span<const uint8_t> file, const RowProgress& progress = {});

} // namespace tav
