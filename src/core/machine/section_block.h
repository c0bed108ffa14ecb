#pragma once
// SectionBlock: writes one section of pass rows as a compressed block
// (4-byte uncompressed length, then one zlib stream at zlib's default level,
// the level of every compressed block) straight onto the end of the file
// being built, taking the CRC-16 of the rows on the way. Rows are handed in
// one by one, so a section is never held whole a second time in memory.

#include "core/base/byte_buffer.h"

#include <cstdint>
#include <memory>
#include <span>

namespace tav {

class SectionBlock {
public:
    // Starts the block at the end of out; length is the uncompressed size
    // that will be added.
    SectionBlock(ByteBuffer& out, uint32_t length);
    ~SectionBlock();
    SectionBlock(const SectionBlock&) = delete;
    SectionBlock& operator=(const SectionBlock&) = delete;

    void add(std::span<const uint8_t> bytes);
    // Ends the zlib stream; throws CoreError when the bytes added differ from
    // the announced length or zlib fails.
    void finish();

    uint16_t crc() const { return crc_; }
    uint32_t storedSize() const;   // the block's size in out, length field included

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    ByteBuffer& out_;
    size_t start_;
    uint32_t length_;
    uint64_t added_ = 0;
    uint16_t crc_ = 0;
};

} // namespace tav
