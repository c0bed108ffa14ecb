#include "core/codec/compress.h"

#include "core/base/errors.h"
#include "core/codec/block_writer.h"

#include <algorithm>
#include <climits>
#include <zlib.h>

namespace tav {

namespace {

constexpr int kLevels[4] = {0, 1, Z_DEFAULT_COMPRESSION, 9};
constexpr size_t kLengthField = 4;
// zlib counts in unsigned int; larger buffers are handed over in pieces.
constexpr size_t kZlibPiece = size_t(1) << 30;
// Deflate never packs more than 1032 bytes into one compressed byte; the
// slack covers the zlib header, trailer and tiny inputs.
constexpr uint64_t kMaxRatio = 1032;
constexpr uint64_t kRatioSlack = 64;

} // namespace

double CompressStream(ByteBuffer& s, int levelIndex) {
    if (s.empty()) return -1;
    if (levelIndex < 0 || levelIndex > 3) throw LimitError("压缩级别无效");
    const size_t oldSize = s.size();
    if (oldSize > UINT32_MAX) throw LimitError("数据超过 4 GB, 无法压缩");

    ByteBuffer block;
    BlockWriter writer(block, uint32_t(oldSize), kLevels[levelIndex]);
    writer.add(s.span());
    writer.finish();
    const size_t blockSize = block.size();
    s = std::move(block);
    s.seek(blockSize);
    return double(blockSize) / double(oldSize);
}

std::vector<uint8_t> DecompressBlock(std::span<const uint8_t> block) {
    if (block.size() < kLengthField) throw DecompressError("压缩数据不完整: 缺少长度字段");
    const uint64_t length = GetU32LE(block.data());
    const uint64_t compressed = block.size() - kLengthField;
    // Checked before allocating: a damaged length field must not make us
    // reserve gigabytes that the data could never fill.
    if (length > kMaxRatio * compressed + kRatioSlack)
        throw DecompressError("压缩数据已损坏: 长度字段超出数据可能的大小");

    std::vector<uint8_t> out(length);
    z_stream z{};
    if (inflateInit(&z) != Z_OK) throw DecompressError("解压失败: 内存不足");
    z.next_in = const_cast<uint8_t*>(block.data() + kLengthField);
    z.next_out = out.data();
    size_t inLeft = compressed, outLeft = length;
    // Once the length field's count has come out, one spare byte tells a
    // stream that goes on (its first bytes are the result) from one that is
    // cut short or fails its checksum at that very point.
    uint8_t spare;
    bool pastLength = false;
    int ret = Z_OK;
    for (;;) {
        if (z.avail_in == 0 && inLeft > 0) {
            z.avail_in = uInt(std::min(inLeft, kZlibPiece));
            inLeft -= z.avail_in;
        }
        if (z.avail_out == 0) {
            if (outLeft > 0) {
                z.avail_out = uInt(std::min(outLeft, kZlibPiece));
                outLeft -= z.avail_out;
            } else if (!pastLength) {
                pastLength = true;
                z.next_out = &spare;
                z.avail_out = 1;
            } else {
                break; // more data than the length field says: keep its count
            }
        }
        ret = inflate(&z, Z_NO_FLUSH);
        if (ret != Z_OK) break;
    }
    const uint64_t produced = z.total_out;
    inflateEnd(&z);
    if (produced > length || (ret == Z_STREAM_END && produced == length)) return out;
    if (ret == Z_STREAM_END) throw DecompressError("压缩数据已损坏: 解压后的数据短于长度字段");
    if (ret == Z_BUF_ERROR) throw DecompressError("压缩数据不完整: 数据提前结束");
    if (ret == Z_MEM_ERROR) throw DecompressError("解压失败: 内存不足");
    throw DecompressError("压缩数据已损坏");
}

} // namespace tav
