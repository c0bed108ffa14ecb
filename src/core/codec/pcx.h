#pragma once
// PCX pictures (ZSoft, run-length coded), read only: monochrome, 4 and 16
// colours (packed or in bit planes), 256 colours with the colour table at
// the end of the file, and 24-bit colour in three planes (a fourth plane is
// taken as transparency and flattened onto white).

#include "core/codec/decoded_picture.h"

#include <span>

namespace tav {

// True when the file starts with a PCX header this reader can decode; its
// size then goes into width and height. Looks at the 128-byte header only.
bool ProbePcx(std::span<const uint8_t> file, int& width, int& height);

// Decodes a PCX file held in memory as a picture file of the imports: up
// to 256 colours give an indexed picture with the file's colours, true
// colour 32-bit pixels. A 256-colour file without its colour table reads
// as greys; colour indices past a table read as black. Throws
// ImageFormatError for a header it cannot decode, data that end before the
// last row, and sizes beyond the limits (checked before allocating).
DecodedPicture DecodePcxPicture(std::span<const uint8_t> file, const RowProgress& progress = {});

} // namespace tav
