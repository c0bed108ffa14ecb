#pragma once
// SectionBlock: writes one section of pass rows as a compressed block
// (4-byte uncompressed length, then one zlib stream at zlib's default level,
// the level of every compressed block) straight onto the end of the file
// being built, taking the CRC-16 of the rows on the way. Rows are handed in
// one by one and compressed in pieces on several threads while the next
// are made (BlockWriter), so a section is never held whole in memory.

#include "core/base/byte_buffer.h"
#include "core/codec/block_writer.h"
#include "core/codec/crc16.h"

#include <cstdint>
#include <span>

namespace tav {

class SectionBlock {
public:
    // Starts the block at the end of out; length is the uncompressed size
    // that will be added.
    SectionBlock(ByteBuffer& out, uint32_t length) : block_(out, length, BlockWriter::kDefaultLevel) {}

    // Throws as BlockWriter::add.
    void add(std::span<const uint8_t> bytes) {
        crc_ = Crc16Update(bytes.data(), long(bytes.size()), crc_);
        block_.add(bytes);
    }
    // Ends the zlib stream; throws CoreError when the bytes added differ from
    // the announced length, and as BlockWriter::finish.
    void finish() { block_.finish(); }

    uint16_t crc() const { return crc_; }
    uint32_t storedSize() const { return block_.storedSize(); }   // length field included

private:
    BlockWriter block_;
    uint16_t crc_ = 0;
};

} // namespace tav
