#pragma once
// A pattern face as the library stores it: a compressed block (a 32-bit
// length and a zlib stream) of a BMP file, in picture.image or
// picture.bkImage.

#include "core/base/byte_buffer.h"
#include "core/codec/bitmap.h"

#include <cstdint>
#include <span>

namespace tav {

// The face's picture. The block's length field and the BMP header at the
// head of the stream are checked before anything of the size they claim is
// allocated; a damaged block or picture throws DecompressError or
// ImageFormatError. TDM::LoadFace reads every face through this.
Bitmap DecodeFaceBlob(std::span<const uint8_t> blob);

// The size of the BMP file the block unpacks to, as its length field
// claims (0 for a block too short to hold one): what decoding it will
// take, before anything is decoded.
size_t FaceBlobFileSize(std::span<const uint8_t> blob);

// The block that stores the bitmap as a face: its BMP file (BmpFile)
// compressed at the default level while it is made, so the file is never
// held whole. Throws ImageFormatError when the file would pass 4 GB,
// CoreError when the compression fails, std::bad_alloc without memory.
ByteBuffer EncodeFaceBlob(const Bitmap& bitmap);

} // namespace tav
