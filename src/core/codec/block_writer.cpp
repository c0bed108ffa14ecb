#include "core/codec/block_writer.h"

#include "core/base/errors.h"

#include <algorithm>
#include <array>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <vector>
#include <zlib.h>

namespace tav {

namespace {

constexpr size_t kChunk = size_t(1) << 16;
// Deflate looks back at most 32 KB, so a piece primed with that much of
// what came before can find every match a single run would.
constexpr size_t kWindow = size_t(1) << 15;
constexpr size_t kLengthField = 4;

void Append(ByteBuffer& out, const uint8_t* bytes, size_t n) {
    out.seek(out.size());
    out.write(bytes, n);
}

// A deflate stream, ended on every path.
struct Deflater {
    z_stream z{};
    Deflater(int level, int windowBits) {
        if (deflateInit2(&z, level, Z_DEFLATED, windowBits, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw CoreError("压缩初始化失败");
    }
    ~Deflater() { deflateEnd(&z); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;
};

// The two header bytes zlib writes for a 32 KB window, no dictionary and
// the level's speed class.
std::array<uint8_t, 2> ZlibHeader(int level) {
    if (level == Z_DEFAULT_COMPRESSION) level = 6;
    const unsigned speed = level < 2 ? 0 : level < 6 ? 1 : level == 6 ? 2 : 3;
    unsigned header = (0x78u << 8) | (speed << 6);
    header += 31 - header % 31;
    return {uint8_t(header >> 8), uint8_t(header)};
}

// One piece of a stream deflated on its own.
struct Piece {
    std::vector<uint8_t> deflated;
    uLong adler = 1;
    size_t length = 0;
};

// Raw deflate of data (the stream's header and trailer are written once,
// around all pieces), primed with dictionary. A piece that does not end the
// stream ends with a sync flush: on a byte boundary and without the
// final-block bit, so the next piece's deflate data follow on directly.
Piece DeflatePiece(std::span<const uint8_t> dictionary, std::span<const uint8_t> data, int level, bool endsStream) {
    Deflater d(level, -MAX_WBITS);
    z_stream& z = d.z;
    if (!dictionary.empty() && deflateSetDictionary(&z, dictionary.data(), uInt(dictionary.size())) != Z_OK)
        throw CoreError("压缩数据失败");
    Piece p;
    p.length = data.size();
    p.adler = adler32_z(1, data.data(), data.size());
    // Pattern data pack to a small part of their size; the buffer grows
    // for data that do not.
    p.deflated.resize(data.size() / 8 + 64);
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = uInt(data.size());
    const int flush = endsStream ? Z_FINISH : Z_SYNC_FLUSH;
    size_t done = 0;
    for (;;) {
        z.next_out = p.deflated.data() + done;
        z.avail_out = uInt(p.deflated.size() - done);
        const int ret = deflate(&z, flush);
        if (ret == Z_STREAM_ERROR) throw CoreError("压缩数据失败");
        done = p.deflated.size() - z.avail_out;
        if (endsStream ? ret == Z_STREAM_END : z.avail_out != 0) break;
        p.deflated.resize(p.deflated.size() * 2);
    }
    p.deflated.resize(done);
    return p;
}

} // namespace

// One deflate run over the whole block, as compress2 makes it.
struct BlockWriter::Single {
    Deflater d;
    std::array<uint8_t, kChunk> chunk;

    explicit Single(int level) : d(level, MAX_WBITS) {}

    void deflateInto(std::span<const uint8_t> bytes, int flush, ByteBuffer& out) {
        z_stream& z = d.z;
        z.next_in = const_cast<Bytef*>(bytes.data());
        z.avail_in = uInt(bytes.size());
        int ret;
        do {
            z.next_out = chunk.data();
            z.avail_out = uInt(kChunk);
            ret = deflate(&z, flush);
            if (ret == Z_STREAM_ERROR) throw CoreError("压缩数据失败");
            Append(out, chunk.data(), kChunk - z.avail_out);
        } while (z.avail_out == 0 || (flush == Z_FINISH && ret != Z_STREAM_END));
    }
};

// Pieces deflated side by side. A block handed in whole is cut straight
// from the caller's data. A block handed in parts goes through a ring of
// slots: worker threads take the pieces in order, each waiting until its
// data are complete, while the caller fills the next slots and appends the
// deflated pieces in order as they come back; it never runs more than the
// ring ahead of the slowest piece, so memory stays bounded whatever the
// block's size.
struct BlockWriter::Pieces {
    enum class State { Free, Filled, Done };
    struct Slot {
        std::vector<uint8_t> bytes;   // the piece's dictionary, then its data
        size_t primed = 0;            // the dictionary's length
        size_t index = 0;             // the piece it holds
        State state = State::Free;
        Piece piece;
    };

    const int level;
    const int threads;
    const uint64_t length;
    const size_t count;
    std::vector<Slot> slots;
    std::mutex lock;
    std::condition_variable changed;
    bool failed = false;      // a piece threw
    bool abandoned = false;   // blocked pieces give up: the block fails or goes
    size_t begun = 0;         // pieces whose slot has been readied
    size_t filling = 0;       // the piece being filled
    size_t collected = 0;     // pieces appended to out
    uLong adler = 1;
    // The ring's pieces, started by the first part added. Declared last:
    // joined before the slots it reads go.
    std::optional<ParallelWork> run;

    Pieces(int level, uint64_t length, int threads)
        : level(level), threads(threads), length(length), count(size_t((length + kPieceBytes - 1) / kPieceBytes)) {}
    ~Pieces() {
        abandon();
        run.reset();
    }

    size_t pieceLength(size_t k) const { return size_t(std::min<uint64_t>(kPieceBytes, length - k * kPieceBytes)); }
    Slot& slotOf(size_t k) { return slots[k % slots.size()]; }

    void setState(Slot& s, State state) {
        {
            const std::lock_guard<std::mutex> l(lock);
            s.state = state;
        }
        changed.notify_all();
    }

    void abandon() {
        {
            const std::lock_guard<std::mutex> l(lock);
            abandoned = true;
        }
        changed.notify_all();
    }
    // Stops every piece and hands on the first failure.
    [[noreturn]] void fail() {
        abandon();
        run->wait();
        throw CoreError("压缩数据失败");
    }

    void deflateTask(size_t k) {
        Slot& s = slotOf(k);
        {
            std::unique_lock<std::mutex> l(lock);
            changed.wait(l, [&] { return abandoned || (s.state == State::Filled && s.index == k); });
            if (abandoned) return;
        }
        try {
            const std::span<const uint8_t> dictionary(s.bytes.data(), s.primed);
            const std::span<const uint8_t> data(s.bytes.data() + s.primed, s.bytes.size() - s.primed);
            Piece p = DeflatePiece(dictionary, data, level, k + 1 == count);
            const std::lock_guard<std::mutex> l(lock);
            s.piece = std::move(p);
            s.state = State::Done;
        } catch (...) {
            {
                const std::lock_guard<std::mutex> l(lock);
                failed = true;
            }
            changed.notify_all();
            throw;
        }
        changed.notify_all();
    }

    // The whole block at once: the pieces are deflated straight from the
    // caller's data, each thread taking the next piece as it gets free.
    void addWhole(std::span<const uint8_t> data, ByteBuffer& out) {
        std::vector<Piece> done(count);
        RunParallel(int(count), [&](int k) {
            const size_t from = size_t(k) * kPieceBytes;
            const size_t keep = std::min(kWindow, from);
            done[size_t(k)] = DeflatePiece(data.subspan(from - keep, keep), data.subspan(from, pieceLength(size_t(k))),
                                           level, size_t(k) + 1 == count);
        }, threads);
        for (const Piece& p : done) append(p, out);
        collected = count;
    }

    void add(std::span<const uint8_t> bytes, ByteBuffer& out) {
        if (!run) {
            slots.resize(size_t(threads) * 2);
            run.emplace(int(count), [this](int k) { deflateTask(size_t(k)); }, threads);
            if (run->failed()) fail();
        }
        while (!bytes.empty()) {
            if (begun == filling) begin(begun++, out);
            Slot& s = slotOf(filling);
            const size_t take = std::min(bytes.size(), pieceLength(filling) - (s.bytes.size() - s.primed));
            s.bytes.insert(s.bytes.end(), bytes.begin(), bytes.begin() + std::ptrdiff_t(take));
            bytes = bytes.subspan(take);
            if (s.bytes.size() - s.primed == pieceLength(filling)) {
                setState(s, State::Filled);
                ++filling;
            }
        }
    }

    // Readies the slot of piece k: frees it (collecting the piece it held)
    // and primes it with the last 32 KB of piece k - 1.
    void begin(size_t k, ByteBuffer& out) {
        if (k >= slots.size()) collectUpTo(k - slots.size() + 1, out);
        Slot& s = slotOf(k);
        {
            const std::lock_guard<std::mutex> l(lock);
            s.index = k;
        }
        s.bytes.reserve(kWindow + kPieceBytes);
        if (k == 0) {
            s.bytes.clear();
            s.primed = 0;
        } else {
            const std::vector<uint8_t>& before = slotOf(k - 1).bytes;
            const size_t keep = std::min(kWindow, before.size());
            s.bytes.assign(before.end() - std::ptrdiff_t(keep), before.end());
            s.primed = keep;
        }
    }

    // Appends the deflated pieces before `end` to out, in order, waiting
    // for each to come back.
    void collectUpTo(size_t end, ByteBuffer& out) {
        for (; collected < end; ++collected) {
            Slot& s = slotOf(collected);
            {
                std::unique_lock<std::mutex> l(lock);
                changed.wait(l, [&] { return failed || s.state == State::Done; });
                if (failed) {
                    l.unlock();
                    fail();
                }
            }
            append(s.piece, out);
            s.piece = Piece{};
            setState(s, State::Free);
        }
    }

    void append(const Piece& p, ByteBuffer& out) {
        Append(out, p.deflated.data(), p.deflated.size());
        adler = adler32_combine(adler, p.adler, z_off_t(p.length));
    }

    void finish(ByteBuffer& out) {
        if (run) {
            collectUpTo(count, out);
            run->wait();
        }
        const uint8_t trailer[4] = {uint8_t(adler >> 24), uint8_t(adler >> 16), uint8_t(adler >> 8), uint8_t(adler)};
        Append(out, trailer, sizeof trailer);
    }
};

BlockWriter::BlockWriter(ByteBuffer& out, uint32_t length, int zlibLevel, int threads)
    : out_(out), start_(out.size()), length_(length) {
    if (zlibLevel < Z_DEFAULT_COMPRESSION || zlibLevel > 9) throw CoreError("压缩级别无效");
    uint8_t field[kLengthField];
    PutU32LE(field, length);
    Append(out, field, kLengthField);
    if (length < kPiecesFrom || threads < 2) {
        single_ = std::make_unique<Single>(zlibLevel);
    } else {
        pieces_ = std::make_unique<Pieces>(zlibLevel, length, threads);
        const std::array<uint8_t, 2> header = ZlibHeader(zlibLevel);
        Append(out, header.data(), header.size());
    }
}

BlockWriter::~BlockWriter() = default;

void BlockWriter::add(std::span<const uint8_t> bytes) {
    if (bytes.size() > length_ - added_) throw CoreError("分段数据的长度与声明不符");
    added_ += bytes.size();
    if (single_) single_->deflateInto(bytes, Z_NO_FLUSH, out_);
    else if (bytes.size() == length_) pieces_->addWhole(bytes, out_);
    else pieces_->add(bytes, out_);
}

void BlockWriter::finish() {
    if (added_ != length_) throw CoreError("分段数据的长度与声明不符");
    if (single_) single_->deflateInto({}, Z_FINISH, out_);
    else pieces_->finish(out_);
}

uint32_t BlockWriter::storedSize() const { return uint32_t(out_.size() - start_); }

} // namespace tav
