#pragma once
// Photoshop pictures (.psd, and the large-document form .psb), read only:
// the composite image that the file carries after its layers, uncompressed
// or run-length (PackBits) coded, 1, 8 or 16 bits per channel, in the
// colour modes bitmap, greyscale, duotone (read as greys), indexed, RGB and
// CMYK. Layers and extra channels are not read; Photoshop stores the
// composite of a transparent document already matted with white.

#include "core/codec/bitmap.h"

#include <span>

namespace tav {

// True when the file starts with a Photoshop header of a kind this reader
// can decode; its size then goes into width and height.
bool ProbePsd(std::span<const uint8_t> file, int& width, int& height);

// Decodes the composite image of a Photoshop file held in memory: 8 bits
// per pixel with a colour table for bitmap, greyscale, duotone and indexed
// files (colours past a short table read as black), 24 bits for RGB and
// CMYK. Throws ImageFormatError for a file it cannot decode, data that end
// early and sizes beyond the bitmap limits (checked before allocating).
Bitmap ReadPsd(std::span<const uint8_t> file);

} // namespace tav
