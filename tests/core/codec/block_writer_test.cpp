#include "core/codec/block_writer.h"

#include "core/base/errors.h"
#include "core/codec/compress.h"
#include "support/threads_cannot_start.h"

#include <gtest/gtest.h>
#include <random>
#include <zlib.h>

namespace tav {
namespace {

constexpr size_t kPiece = BlockWriter::kPieceBytes;
constexpr size_t kFrom = BlockWriter::kPiecesFrom;

enum class Kind { Zeros, Random, Pattern };

// All-zero, random, and pass-row-like data: 16-byte row headers before
// needle codes in runs, with a few changes from row to row.
std::vector<uint8_t> Data(Kind kind, size_t n) {
    std::vector<uint8_t> v(n, 0);
    std::mt19937 rng(11);
    if (kind == Kind::Random) {
        for (uint8_t& b : v) b = uint8_t(rng());
    } else if (kind == Kind::Pattern) {
        const size_t stride = 16 + 1000;
        for (size_t i = 0; i < n; ++i) {
            const size_t row = i / stride, x = i % stride;
            v[i] = x < 16 ? uint8_t(row * 7 + x) : uint8_t(1 + ((x / 9 + row / 5) % 3));
            if (rng() % 97 == 0) v[i] = 2;
        }
    }
    return v;
}

std::vector<uint8_t> Compress2(const std::vector<uint8_t>& data, int level = Z_DEFAULT_COMPRESSION) {
    uLongf len = compressBound(uLong(data.size()));
    std::vector<uint8_t> out(len);
    EXPECT_EQ(compress2(out.data(), &len, data.data(), uLong(data.size()), level), Z_OK);
    out.resize(len);
    return out;
}

// The block of data, handed in whole (part 0) or in parts of that size.
std::vector<uint8_t> Block(const std::vector<uint8_t>& data, size_t part, int threads, int level = -1) {
    ByteBuffer out;
    out.write("xyz", 3);   // the block goes onto the end of what is there
    BlockWriter w(out, uint32_t(data.size()), level, threads);
    if (part == 0) {
        w.add(data);
    } else {
        for (size_t at = 0; at < data.size(); at += part)
            w.add(std::span<const uint8_t>(data).subspan(at, std::min(part, data.size() - at)));
    }
    w.finish();
    EXPECT_EQ(w.storedSize(), out.size() - 3);
    EXPECT_EQ(std::string(out.bytes().begin(), out.bytes().begin() + 3), "xyz");
    return std::vector<uint8_t>(out.bytes().begin() + 3, out.bytes().end());
}

std::vector<uint8_t> ZlibStream(const std::vector<uint8_t>& block) {
    return std::vector<uint8_t>(block.begin() + 4, block.end());
}

TEST(BlockWriter, SmallBlocksAreExactlyWhatCompress2Gives) {
    for (const Kind kind : {Kind::Zeros, Kind::Random, Kind::Pattern})
        for (const size_t n : {size_t(1), size_t(1000), size_t(65537), kFrom - 1})
            for (const size_t part : {size_t(0), size_t(1016), size_t(70000)}) {
                const std::vector<uint8_t> data = Data(kind, n);
                const std::vector<uint8_t> block = Block(data, part, 8);
                EXPECT_EQ(GetU32LE(block.data()), n);
                EXPECT_EQ(ZlibStream(block), Compress2(data)) << int(kind) << " " << n << " in parts of " << part;
            }
}

TEST(BlockWriter, LargeBlocksOnOneThreadAreExactlyWhatCompress2Gives) {
    const std::vector<uint8_t> data = Data(Kind::Pattern, 2 * kFrom + 5);
    EXPECT_EQ(ZlibStream(Block(data, 0, 1)), Compress2(data));
    EXPECT_EQ(ZlibStream(Block(data, 4096, 1)), Compress2(data));
}

TEST(BlockWriter, BlocksInPiecesAreOneZlibStreamOfTheInput) {
    // Sizes around the point where pieces begin and around the pieces'
    // boundaries; two threads run a ring of four slots round twice.
    const std::vector<size_t> sizes = {kFrom, kFrom + 1, 5 * kPiece - 1, 5 * kPiece, 5 * kPiece + 1, 9 * kPiece + 7};
    struct Way {
        size_t part;
        int threads;
    };
    for (const Kind kind : {Kind::Zeros, Kind::Random, Kind::Pattern})
        for (const size_t n : sizes) {
            const std::vector<uint8_t> data = Data(kind, n);
            const std::vector<uint8_t> oneRun = Compress2(data);
            const uLong adler = adler32(adler32(0, nullptr, 0), data.data(), uInt(n));
            for (const Way way : {Way{0, 8}, Way{1016, 2}, Way{kPiece + 3, 8}}) {
                const std::string what = std::to_string(int(kind)) + " " + std::to_string(n) + " in parts of " +
                                         std::to_string(way.part) + " on " + std::to_string(way.threads);
                const std::vector<uint8_t> block = Block(data, way.part, way.threads);
                ASSERT_EQ(GetU32LE(block.data()), n) << what;
                const std::vector<uint8_t> stream = ZlibStream(block);
                // zlib's own header for level 6, and its own checksum of the
                // whole input as the trailer.
                EXPECT_EQ(stream[0], 0x78) << what;
                EXPECT_EQ(stream[1], 0x9C) << what;
                const size_t t = stream.size() - 4;
                EXPECT_EQ((uLong(stream[t]) << 24) | (uLong(stream[t + 1]) << 16) | (uLong(stream[t + 2]) << 8) | stream[t + 3], adler) << what;
                // Not one run: the pieces show.
                EXPECT_NE(stream, oneRun) << what;
                // Plain zlib reads it back whole.
                std::vector<uint8_t> plain(n + 1);
                uLongf len = uLongf(plain.size());
                ASSERT_EQ(uncompress(plain.data(), &len, stream.data(), uLong(stream.size())), Z_OK) << what;
                plain.resize(len);
                EXPECT_TRUE(plain == data) << what;
            }
        }
}

TEST(BlockWriter, EveryLevelInPiecesCarriesThatLevelsHeader) {
    const std::vector<uint8_t> data = Data(Kind::Pattern, kFrom + kPiece / 2);
    for (const int level : {0, 1, 5, 6, 9}) {
        const std::vector<uint8_t> stream = ZlibStream(Block(data, 0, 4, level));
        const std::vector<uint8_t> ref = Compress2(data, level);
        EXPECT_EQ(stream[0], ref[0]) << level;
        EXPECT_EQ(stream[1], ref[1]) << level;
        ByteBuffer s(Block(data, 0, 4, level));
        s.assign(DecompressBlock(s.span()));
        EXPECT_TRUE(s.bytes() == data) << level;
    }
}

TEST(BlockWriter, PiecesPackWithinOnePercentOfOneRun) {
    // (A block of zeros packs to a few bytes per piece, and the pieces' own
    // few bytes are all the difference; it is left out.)
    for (const Kind kind : {Kind::Random, Kind::Pattern}) {
        const std::vector<uint8_t> data = Data(kind, 4 * kFrom);
        const double ours = double(ZlibStream(Block(data, 4096 + 16, 8)).size());
        const double one = double(Compress2(data).size());
        EXPECT_LE(ours, one * 1.01) << int(kind);
    }
}

TEST(BlockWriter, DataOtherThanTheAnnouncedLengthIsRefused) {
    for (const size_t n : {size_t(100), kFrom + 10}) {
        const std::vector<uint8_t> data = Data(Kind::Pattern, n);
        ByteBuffer out;
        BlockWriter more(out, uint32_t(n - 1), -1, 4);
        EXPECT_THROW(more.add(data), CoreError) << n;
        ByteBuffer out2;
        BlockWriter fewer(out2, uint32_t(n + 1), -1, 4);
        fewer.add(data);
        EXPECT_THROW(fewer.finish(), CoreError) << n;
    }
}

TEST(BlockWriter, ABlockLeftUnfinishedStopsItsPieces) {
    // The caller fails half-way (its rows could not be made): the writer
    // goes with pieces still waiting for their data, without hanging, and
    // leaves what it wrote as an incomplete block.
    const std::vector<uint8_t> data = Data(Kind::Pattern, 20 * kPiece);
    ByteBuffer out;
    {
        BlockWriter w(out, uint32_t(data.size()), -1, 4);
        w.add(std::span<const uint8_t>(data).first(13 * kPiece + 5));
    }
    EXPECT_EQ(GetU32LE(out.data()), data.size());
    EXPECT_EQ(out.bytes()[4], 0x78);
    // Nothing of it runs on: the next block in the same buffer is whole.
    const size_t next = out.size();
    BlockWriter w(out, uint32_t(data.size()), -1, 4);
    w.add(data);
    w.finish();
    EXPECT_TRUE(DecompressBlock(std::span<const uint8_t>(out.bytes()).subspan(next)) == data);
}

TEST(BlockWriter, AThreadThatCannotStartFailsTheBlockAndNothingElse) {
    const std::vector<uint8_t> data = Data(Kind::Pattern, kFrom + 99);
    {
        test::ThreadsCannotStart limit;
        if (!limit.active()) GTEST_SKIP() << "thread creation cannot be made to fail here";
        for (const size_t part : {size_t(0), size_t(1016)}) {
            ByteBuffer out;
            try {
                BlockWriter w(out, uint32_t(data.size()), -1, 4);
                for (size_t at = 0; at < data.size(); at += part ? part : data.size())
                    w.add(std::span<const uint8_t>(data).subspan(at, std::min(part ? part : data.size(), data.size() - at)));
                w.finish();
                ADD_FAILURE() << "no exception in parts of " << part;
            } catch (const CoreError& e) {
                EXPECT_NE(std::string(e.what()).find("无法启动工作线程"), std::string::npos) << e.what();
            }
        }
        // A small block needs no thread.
        const std::vector<uint8_t> small = Data(Kind::Pattern, 5000);
        EXPECT_EQ(ZlibStream(Block(small, 0, 4)), Compress2(small));
        // CompressStream leaves its content as it was.
        ByteBuffer s(data);
        if (WorkThreads() > 1) {
            EXPECT_THROW(CompressStream(s), CoreError);
            EXPECT_TRUE(s.bytes() == data);
        }
    }
    ByteBuffer s(data);
    CompressStream(s);
    s.assign(DecompressBlock(s.span()));
    EXPECT_TRUE(s.bytes() == data);
}

} // namespace
} // namespace tav
