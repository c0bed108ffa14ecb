#pragma once
// Compressed blocks: a 4-byte little-endian length of the uncompressed data
// followed by one zlib stream of it. Library face blobs and machine-file
// sections use this layout.

#include "core/base/byte_buffer.h"

namespace tav {

// Level index 0..3 selects zlib level 0, 1, -1 (default), 9. Every caller
// passes kCompressDefault.
constexpr int kCompressDefault = 2;

// Replaces the whole content of s by a compressed block of it; position at
// the end. Returns new size / old size, or -1 for an empty stream (left
// unchanged).
double CompressStream(ByteBuffer& s, int levelIndex = kCompressDefault);

// Replaces the content of s (a compressed block from position 0) by the
// uncompressed data, position 0. Throws DecompressError when the block is
// shorter than 4 bytes, the zlib data are damaged or end before the length
// field's count, or the length field is beyond what the data can inflate to;
// nothing of that length is allocated before it is checked.
void DecompressStream(ByteBuffer& s);

// Inflates a compressed block given as raw bytes into out; same checks.
std::vector<uint8_t> DecompressBlock(std::span<const uint8_t> block);

} // namespace tav
