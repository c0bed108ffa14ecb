#pragma once
// CRC-16/XMODEM (polynomial 0x1021, start 0, MSB first, no reflection, no
// final xor) over uncompressed data. Calls chain: pass the result of one call
// as the start of the next.

#include "core/base/byte_buffer.h"

#include <cstdint>

namespace tav {

constexpr uint16_t kCrcPoly = 0x1021;

// Bitwise form.
uint16_t Crc16(const uint8_t* bytes, long count, uint16_t start, uint16_t poly);
// Table form; same results as Crc16 with poly 0x1021. length <= 0 returns crc.
uint16_t Crc16Update(const uint8_t* buffer, long length, uint16_t crc);
// CRC of the whole content of s (start 0); leaves the position at 0.
uint16_t StreamCrc16(ByteBuffer& s);

} // namespace tav
