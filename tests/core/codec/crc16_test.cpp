/*
 * Checks the table-driven Crc16Update against a bit-by-bit CRC-16 with polynomial 0x1021 starting
 * at 0, the XMODEM form. The reference takes each byte high bit first; the tests compare the two
 * on known check strings, on random data of lengths near the table form's step sizes, and on calls
 * chained by passing one result as the next start.
 */
#include "core/codec/crc16.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace tav {
namespace {

const uint8_t* Bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

constexpr uint16_t kPoly = 0x1021;

// The CRC bit by bit, as the rule states it: the reference the table form
// must agree with.
uint16_t Crc16(const uint8_t* bytes, long count, uint16_t start, uint16_t poly) {
    uint16_t crc = start;
    for (long i = 0; i < count; ++i) {
        // The byte enters the top half of the register, then each of eight shifts xors in the
        // polynomial when the bit shifted out was set.
        crc = uint16_t(crc ^ (bytes[i] << 8));
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x8000) ? uint16_t((crc << 1) ^ poly) : uint16_t(crc << 1);
    }
    return crc;
}

TEST(Crc16, CheckValuesOfXmodem) {
    // 0x31C3 for "123456789" is the standard XMODEM check value; an empty input leaves the start
    // of 0.
    const std::pair<const char*, uint16_t> cases[] = {{"123456789", 0x31C3}, {"abc", 0x9DD6}, {"", 0}};
    for (auto [text, crc] : cases) {
        const long n = long(std::strlen(text));
        EXPECT_EQ(Crc16(Bytes(text), n, 0, kPoly), crc) << text;
        EXPECT_EQ(Crc16Update(Bytes(text), n, 0), crc) << text;
    }
}

TEST(Crc16, ChainedCallsAgreeWithOneCall) {
    const uint16_t first = Crc16(Bytes("1234"), 4, 0, kPoly);
    EXPECT_EQ(Crc16(Bytes("56789"), 5, first, kPoly), 0x31C3);
    EXPECT_EQ(Crc16Update(Bytes("56789"), 5, Crc16Update(Bytes("1234"), 4, 0)), 0x31C3);
    // A count of 0 or below reads no bytes and returns the start unchanged.
    EXPECT_EQ(Crc16Update(Bytes("x"), 0, 0xBEEF), 0xBEEF);
    EXPECT_EQ(Crc16Update(Bytes("x"), -3, 0xBEEF), 0xBEEF);
}

TEST(Crc16, TableFormMatchesBitwiseFormOnEveryLengthAndSplit) {
    std::mt19937 rng(99);
    std::vector<uint8_t> data(10000);
    for (auto& b : data) b = uint8_t(rng());
    // Lengths around the eight-byte stride and the 4096-byte piece size.
    for (long n : {1L, 7L, 8L, 9L, 15L, 16L, 17L, 4095L, 4096L, 4097L, 10000L}) {
        const uint16_t bitwise = Crc16(data.data(), n, 0, kPoly);
        EXPECT_EQ(Crc16Update(data.data(), n, 0), bitwise) << n;
        // Split points 1, 3 and half the length; a split at or past the end is skipped.
        for (long split : {1L, 3L, n / 2}) {
            if (split >= n) continue;
            EXPECT_EQ(Crc16Update(data.data() + split, n - split, Crc16Update(data.data(), split, 0)), bitwise);
        }
    }
    // Non-zero start values chain through the table form too.
    EXPECT_EQ(Crc16Update(data.data(), 100, 0x1234), Crc16(data.data(), 100, 0x1234, kPoly));
}

TEST(Crc16, SingleBytesGiveTheStandardTable) {
    // From start 0 a single byte gives its table entry: 1 reaches 0x8000 after seven shifts and
    // the eighth yields 0x1021, and 2 gives twice that, 0x2042.
    const std::pair<uint8_t, uint16_t> cases[] = {{1, 0x1021}, {2, 0x2042}, {255, 0x1EF0}};
    for (auto [b, crc] : cases) EXPECT_EQ(Crc16Update(&b, 1, 0), crc);
}

} // namespace
} // namespace tav
