#pragma once
// CRC-16/XMODEM (polynomial 0x1021, start 0, MSB first, no reflection, no
// final xor) over uncompressed data. Calls chain: pass the result of one call
// as the start of the next.

#include <cstdint>

namespace tav {

constexpr uint16_t kCrcPoly = 0x1021;

// The CRC of length bytes from buffer, starting from crc (eight bytes at a
// time through tables). length <= 0 returns crc.
uint16_t Crc16Update(const uint8_t* buffer, long length, uint16_t crc);

} // namespace tav
