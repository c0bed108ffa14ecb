/*
 * Tests the block format CompressStream writes and DecompressBlock reads: a four-byte
 * little-endian length of the original data followed by a zlib stream. Compression replaces the
 * buffer's contents and leaves the position at the end; decompressed bytes go back in with assign,
 * which puts the position at 0. The tests compare against zlib's compress2, round-trip levels 0 to
 * 3, check the bound on the length field against deflate's densest ratio, and feed damaged blocks
 * that must raise DecompressError.
 */
#include "core/codec/compress.h"

#include "core/base/errors.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace tav {
namespace {

// Fixed-seed data that compresses only in part: 60 of every 97 bytes follow the slow count i / 13,
// the rest come from mt19937, so every run sees the same bytes.
std::vector<uint8_t> SampleData(size_t n) {
    std::mt19937 rng(7);
    std::vector<uint8_t> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = (i % 97 < 60) ? uint8_t(i / 13) : uint8_t(rng());
    return v;
}

TEST(CompressStream, OneByteBecomesLengthFieldAndZlibStream) {
    ByteBuffer s(std::vector<uint8_t>{0x5A});
    CompressStream(s);
    ASSERT_GT(s.size(), 4u);
    // The length field holds the original size, 1, low byte first.
    EXPECT_EQ(std::vector<uint8_t>(s.bytes().begin(), s.bytes().begin() + 4), (std::vector<uint8_t>{1, 0, 0, 0}));
    EXPECT_EQ(s.bytes()[4], 0x78); // zlib header, not raw deflate
    EXPECT_EQ(s.position(), s.size());
    s.assign(DecompressBlock(s.span()));
    EXPECT_EQ(s.bytes(), std::vector<uint8_t>{0x5A});
    EXPECT_EQ(s.position(), 0u);
}

// An empty buffer is not compressed at all: CompressStream returns -1 and writes no length field.
TEST(CompressStream, EmptyStreamIsLeftAlone) {
    ByteBuffer s;
    EXPECT_EQ(CompressStream(s), -1);
    EXPECT_TRUE(s.empty());
}

TEST(CompressStream, DefaultLevelMatchesZlibAndRoundTripsEveryLevel) {
    const auto data = SampleData(300000);
    // The default level writes exactly what zlib's own one-shot call does.
    uLongf len = compressBound(data.size());
    std::vector<uint8_t> ref(len);
    ASSERT_EQ(compress2(ref.data(), &len, data.data(), data.size(), Z_DEFAULT_COMPRESSION), Z_OK);
    ref.resize(len);
    ByteBuffer s(data);
    s.seek(1234); // the whole content is compressed, whatever the position
    // The return value is the size of the whole block, length field included, divided by the
    // original size.
    const double ratio = CompressStream(s);
    EXPECT_EQ(std::vector<uint8_t>(s.bytes().begin() + 4, s.bytes().end()), ref);
    EXPECT_DOUBLE_EQ(ratio, double(s.size()) / double(data.size()));

    // Levels 0 to 3 are accepted and each round-trips; level 4 throws LimitError with the buffer
    // unchanged.
    for (int level = 0; level < 4; ++level) {
        ByteBuffer b(data);
        CompressStream(b, level);
        EXPECT_EQ(GetU32LE(b.data()), data.size());
        b.assign(DecompressBlock(b.span()));
        EXPECT_EQ(b.bytes(), data) << level;
    }
    ByteBuffer b(data);
    EXPECT_THROW(CompressStream(b, 4), LimitError);
    EXPECT_EQ(b.bytes(), data);
}

TEST(DecompressBlock, TheLengthBoundAdmitsTheDensestBlocks) {
    // Runs of one byte compress at close to deflate's limit of 1032 to 1.
    const std::vector<uint8_t> zeros(size_t(8) << 20, 0);
    for (int level : {1, 2, 3}) {
        ByteBuffer s(zeros);
        CompressStream(s, level);
        // Level 1 need only round-trip; from level 2 the 8 MiB of zeros must shrink more than 900
        // times, measured without the length field.
        if (level >= 2) {
            EXPECT_GT(double(zeros.size()) / double(s.size() - 4), 900.0) << level;
        }
        // Passes only if the reader's cap on the length field, relative to the compressed size,
        // allows ratios this close to 1032.
        s.assign(DecompressBlock(s.span()));
        EXPECT_EQ(s.size(), zeros.size()) << level;
        EXPECT_EQ(s.bytes(), zeros) << level;
    }
}

// A length field smaller than the stream holds gives just that many bytes, here the first 100,
// rather than an error.
TEST(DecompressBlock, ShortLengthFieldKeepsTheFirstBytes) {
    const auto data = SampleData(5000);
    ByteBuffer s(data);
    CompressStream(s);
    PutU32LE(s.data(), 100);
    s.assign(DecompressBlock(s.span()));
    EXPECT_EQ(s.bytes(), std::vector<uint8_t>(data.begin(), data.begin() + 100));
}

TEST(DecompressBlock, RefusesDamagedBlocksWithATypedError) {
    const auto data = SampleData(20000);
    ByteBuffer good(data);
    CompressStream(good);
    const std::vector<uint8_t> block = good.bytes();

    // Each helper copies the good block and damages one part: the length field, the end of the
    // stream, the zlib header at byte 4, or bytes 10 to 59 of the deflate data.
    auto withLength = [&](uint32_t n) { auto b = block; PutU32LE(b.data(), n); return b; };
    auto truncated = [&](size_t keep) { return std::vector<uint8_t>(block.begin(), block.begin() + keep); };
    auto damagedHeader = [&] { auto b = block; b[4] ^= 0xFF; return b; };
    auto damagedBody = [&] { auto b = block; for (size_t i = 10; i < 60; ++i) b[i] = 0xFF; return b; };

    const std::vector<std::pair<const char*, std::vector<uint8_t>>> cases = {
        {"no bytes", {}},
        {"three bytes", {1, 0, 0}},
        {"length but no zlib data", {5, 0, 0, 0}},
        {"damaged zlib header", damagedHeader()},
        {"damaged deflate data", damagedBody()},
        {"stream cut in the middle", truncated(block.size() / 2)},
        {"stream cut before its trailer", truncated(block.size() - 2)},
        {"stream ends before the length field's count", withLength(uint32_t(data.size() + 1))},
        {"length far beyond what the data can hold", withLength(0xFFFFFFFFu)},
        {"length just past the deflate bound", withLength(uint32_t(1032 * (block.size() - 4) + 65))},
    };
    // Each case goes through both the span of a ByteBuffer and the vector directly, and both must
    // raise DecompressError.
    for (const auto& [what, bytes] : cases) {
        ByteBuffer s(bytes);
        EXPECT_THROW(DecompressBlock(s.span()), DecompressError) << what;
        EXPECT_THROW(DecompressBlock(bytes), DecompressError) << what;
    }
}

} // namespace
} // namespace tav
