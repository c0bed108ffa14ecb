#include "core/codec/crc16.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace tav {
namespace {

const uint8_t* Bytes(const char* s) { return reinterpret_cast<const uint8_t*>(s); }

TEST(Crc16, CheckValuesOfXmodem) {
    const std::pair<const char*, uint16_t> cases[] = {{"123456789", 0x31C3}, {"abc", 0x9DD6}, {"", 0}};
    for (auto [text, crc] : cases) {
        const long n = long(std::strlen(text));
        EXPECT_EQ(Crc16(Bytes(text), n, 0, kCrcPoly), crc) << text;
        EXPECT_EQ(Crc16Update(Bytes(text), n, 0), crc) << text;
        ByteBuffer s(std::vector<uint8_t>(Bytes(text), Bytes(text) + n));
        s.seek(s.size());
        EXPECT_EQ(StreamCrc16(s), crc) << text;
        EXPECT_EQ(s.position(), 0u);
    }
}

TEST(Crc16, ChainedCallsAgreeWithOneCall) {
    const uint16_t first = Crc16(Bytes("1234"), 4, 0, kCrcPoly);
    EXPECT_EQ(Crc16(Bytes("56789"), 5, first, kCrcPoly), 0x31C3);
    EXPECT_EQ(Crc16Update(Bytes("56789"), 5, Crc16Update(Bytes("1234"), 4, 0)), 0x31C3);
    EXPECT_EQ(Crc16Update(Bytes("x"), 0, 0xBEEF), 0xBEEF);
    EXPECT_EQ(Crc16Update(Bytes("x"), -3, 0xBEEF), 0xBEEF);
}

TEST(Crc16, TableFormMatchesBitwiseFormOnEveryLengthAndSplit) {
    std::mt19937 rng(99);
    std::vector<uint8_t> data(10000);
    for (auto& b : data) b = uint8_t(rng());
    // Lengths around the eight-byte stride and the 4096-byte piece size.
    for (long n : {1L, 7L, 8L, 9L, 15L, 16L, 17L, 4095L, 4096L, 4097L, 10000L}) {
        const uint16_t bitwise = Crc16(data.data(), n, 0, kCrcPoly);
        EXPECT_EQ(Crc16Update(data.data(), n, 0), bitwise) << n;
        for (long split : {1L, 3L, n / 2}) {
            if (split >= n) continue;
            EXPECT_EQ(Crc16Update(data.data() + split, n - split, Crc16Update(data.data(), split, 0)), bitwise);
        }
        ByteBuffer s(std::vector<uint8_t>(data.begin(), data.begin() + n));
        EXPECT_EQ(StreamCrc16(s), bitwise) << n;
    }
    // Non-zero start values chain through the table form too.
    EXPECT_EQ(Crc16Update(data.data(), 100, 0x1234), Crc16(data.data(), 100, 0x1234, kCrcPoly));
}

TEST(Crc16, SingleBytesGiveTheStandardTable) {
    const std::pair<uint8_t, uint16_t> cases[] = {{1, 0x1021}, {2, 0x2042}, {255, 0x1EF0}};
    for (auto [b, crc] : cases) EXPECT_EQ(Crc16Update(&b, 1, 0), crc);
}

} // namespace
} // namespace tav
