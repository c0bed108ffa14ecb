#pragma once
// A pattern face as the library stores it: a compressed block (a 32-bit
// length and a zlib stream) of a BMP file, in picture.image or
// picture.bkImage.

#include "core/codec/bitmap.h"

#include <cstdint>
#include <span>

namespace tav {

// The face's picture. The block's length field and the BMP header at the
// head of the stream are checked before anything of the size they claim is
// allocated; a damaged block or picture throws DecompressError or
// ImageFormatError. TDM::LoadFace reads every face through this.
Bitmap DecodeFaceBlob(std::span<const uint8_t> blob);

} // namespace tav
