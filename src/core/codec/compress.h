#pragma once
// Compressed blocks: a 4-byte little-endian length of the uncompressed data
// followed by one zlib stream of it. Library face blobs and machine-file
// sections use this layout.

#include "core/base/byte_buffer.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tav {

// Level index 0..3 selects zlib level 0, 1, -1 (default), 9. Every caller
// passes kCompressDefault.
constexpr int kCompressDefault = 2;

// Replaces the whole content of s by a compressed block of it; position at
// the end. Content from 1 MB up is compressed in pieces on several threads
// (BlockWriter); smaller content gives exactly compress2's bytes. Returns
// new size / old size, or -1 for an empty stream (left unchanged). Throws
// LimitError for a level index outside 0..3 or content over 4 GB (the
// length field is 32 bits), CoreError when zlib fails or a thread cannot
// start, std::bad_alloc when memory runs out; s is then unchanged.
double CompressStream(ByteBuffer& s, int levelIndex = kCompressDefault);

// Inflates a compressed block (its 4-byte length field, then zlib data)
// into exactly the length field's count of bytes.
// Throws DecompressError when the block is shorter than 4 bytes, the zlib
// data are damaged, cut short or end before the length field's count, or the
// length field is beyond what the data can inflate to (over 1032 times the
// compressed size plus 64); nothing of that length is allocated before it is
// checked. A stream that goes on past the count gives its first bytes.
std::vector<uint8_t> DecompressBlock(std::span<const uint8_t> block);

} // namespace tav
