/*
 * Writes a length-prefixed, zlib-deflated block into a ByteBuffer. The constructor appends the
 * declared uncompressed length and starts deflate. add compresses bytes in order while updating a
 * CRC-16 and a byte count. finish refuses a count that differs from the declaration and then
 * flushes the stream, after which storedSize and crc describe the block. Calls must run in that
 * order: construct, add, finish.
 */
#include "core/machine/section_block.h"

#include "core/base/errors.h"
#include "core/codec/crc16.h"

#include <algorithm>
#include <zlib.h>

namespace tav {

namespace {
// The 64 KiB output chunk lives in Impl, allocated on the heap through make_unique rather than on
// the stack.
constexpr size_t kChunk = 1 << 16;
// zlib counts in unsigned int; larger inputs are handed over in pieces.
constexpr size_t kZlibPiece = size_t(1) << 30;
} // namespace

struct SectionBlock::Impl {
    z_stream z{};
    uint8_t chunk[kChunk];
};

SectionBlock::SectionBlock(ByteBuffer& out, uint32_t length)
    : impl_(std::make_unique<Impl>()), out_(out), start_(out.size()), length_(length) {
    if (deflateInit(&impl_->z, Z_DEFAULT_COMPRESSION) != Z_OK) throw CoreError("压缩初始化失败");
    // Seeking to the end makes the length prefix follow any existing content.
    out_.seek(out_.size());
    out_.writeU32(length);
}

// deflateEnd runs even when finish was never called, for example after a throw.
SectionBlock::~SectionBlock() { deflateEnd(&impl_->z); }

void SectionBlock::add(std::span<const uint8_t> bytes) {
    // The CRC covers the uncompressed bytes in the order they were added.
    crc_ = Crc16Update(bytes.data(), long(bytes.size()), crc_);
    added_ += bytes.size();
    z_stream& z = impl_->z;
    size_t left = bytes.size();
    const uint8_t* p = bytes.data();
    while (left > 0) {
        const size_t piece = std::min(left, kZlibPiece);
        z.next_in = const_cast<uint8_t*>(p);
        z.avail_in = uInt(piece);
        // Deflate repeats until the piece is consumed and a call leaves room in the chunk, which
        // shows no output is pending.
        do {
            z.next_out = impl_->chunk;
            z.avail_out = kChunk;
            if (deflate(&z, Z_NO_FLUSH) == Z_STREAM_ERROR) throw CoreError("压缩数据失败");
            out_.write(impl_->chunk, kChunk - z.avail_out);
        } while (z.avail_in > 0 || z.avail_out == 0);
        p += piece;
        left -= piece;
    }
}

void SectionBlock::finish() {
    // Refusing a count mismatch keeps the prefix truthful about the data that follows.
    if (added_ != length_) throw CoreError("分段数据的长度与声明不符");
    z_stream& z = impl_->z;
    int ret;
    do {
        z.next_out = impl_->chunk;
        z.avail_out = kChunk;
        ret = deflate(&z, Z_FINISH);
        if (ret == Z_STREAM_ERROR) throw CoreError("压缩数据失败");
        out_.write(impl_->chunk, kChunk - z.avail_out);
    } while (ret != Z_STREAM_END);
}

// start_ was taken before writeU32, so the size includes the 4-byte length prefix.
uint32_t SectionBlock::storedSize() const { return uint32_t(out_.size() - start_); }

} // namespace tav
