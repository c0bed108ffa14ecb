#pragma once
// BlockWriter: writes one compressed block (the 4-byte little-endian length,
// then one zlib stream of the data) onto the end of a ByteBuffer, from data
// handed in part by part, so the data are never held whole a second time.
//
// A block under kPiecesFrom bytes, or one written on a single thread, is
// one deflate run: byte for byte what zlib's compress2 gives at that level.
// A larger block is deflated in pieces of kPieceBytes side by side on
// several threads, each piece primed with the 32 KB before it as its
// dictionary, and the pieces are joined into the same single zlib stream
// (two-byte header, deflate data ended by sync flushes, the Adler-32 of the
// whole data), which any inflater reads as one. Data handed in whole are
// cut into pieces where they lie; data handed in parts are deflated piece
// by piece while the caller makes the next parts, a few pieces per thread
// held at a time.

#include "core/base/byte_buffer.h"
#include "core/base/parallel_work.h"

#include <cstdint>
#include <memory>
#include <span>

namespace tav {

class BlockWriter {
public:
    static constexpr size_t kPiecesFrom = size_t(1) << 20;
    static constexpr size_t kPieceBytes = size_t(256) << 10;
    // zlib's default level, which it runs as level 6.
    static constexpr int kDefaultLevel = -1;

    // Starts a block of length bytes at the end of out, at zlib level
    // zlibLevel (-1 for zlib's default, 0..9), on up to threads threads.
    // Throws CoreError when zlib cannot start.
    BlockWriter(ByteBuffer& out, uint32_t length, int zlibLevel, int threads = WorkThreads());
    // A block left unfinished stays incomplete in out; pieces still being
    // deflated are stopped and joined first.
    ~BlockWriter();
    BlockWriter(const BlockWriter&) = delete;
    BlockWriter& operator=(const BlockWriter&) = delete;

    // Throws CoreError beyond the announced length or when zlib fails, and
    // hands on what a piece threw (std::bad_alloc) or a CoreError when a
    // thread cannot start; the block is then unusable.
    void add(std::span<const uint8_t> bytes);
    // Ends the zlib stream; throws CoreError when fewer bytes than announced
    // were added, and hands on failures as add() does.
    void finish();

    // The block's size in out so far, length field included.
    uint32_t storedSize() const;

private:
    struct Single;
    struct Pieces;
    ByteBuffer& out_;
    size_t start_;
    uint32_t length_;
    uint64_t added_ = 0;
    std::unique_ptr<Single> single_;
    std::unique_ptr<Pieces> pieces_;
};

} // namespace tav
