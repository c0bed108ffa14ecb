#include "core/codec/crc16.h"

#include <array>
#include <cstddef>

namespace tav {

namespace {

// Slice-by-8 tables: kTables[k][b] is the CRC (start 0) of byte b followed by
// k zero bytes. kTables[0] is the usual byte table (entry 1 = 0x1021,
// entry 255 = 0x1EF0). Eight table look-ups then advance the CRC by eight
// bytes at once with the same result as the byte-at-a-time rule.
using SliceTables = std::array<std::array<uint16_t, 256>, 8>;

constexpr SliceTables BuildTables() {
    SliceTables t{};
    for (int b = 0; b < 256; ++b) {
        uint16_t crc = uint16_t(b << 8);
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ kCrcPoly) : uint16_t(crc << 1);
        t[0][size_t(b)] = crc;
    }
    for (size_t k = 1; k < 8; ++k)
        for (size_t b = 0; b < 256; ++b) {
            const uint16_t prev = t[k - 1][b];
            t[k][b] = uint16_t((prev << 8) ^ t[0][prev >> 8]);
        }
    return t;
}

constexpr SliceTables kTables = BuildTables();

} // namespace

uint16_t Crc16Update(const uint8_t* buffer, long length, uint16_t crc) {
    if (length <= 0) return crc;
    const uint8_t* p = buffer;
    const uint8_t* const end = buffer + length;
    while (end - p >= 8) {
        crc = uint16_t(kTables[7][uint8_t((crc >> 8) ^ p[0])] ^ kTables[6][uint8_t(crc ^ p[1])] ^
                       kTables[5][p[2]] ^ kTables[4][p[3]] ^ kTables[3][p[4]] ^
                       kTables[2][p[5]] ^ kTables[1][p[6]] ^ kTables[0][p[7]]);
        p += 8;
    }
    for (; p < end; ++p) crc = uint16_t(kTables[0][uint8_t((crc >> 8) ^ *p)] ^ (crc << 8));
    return crc;
}

} // namespace tav
