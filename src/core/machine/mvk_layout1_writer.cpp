/*
 * Builds a layout-1 jacquard file in memory from a first-export job. The front, and for 双面 the
 * back, is decomposed into pass rows. The front rows may be repeated to a custom height and have
 * their floats broken, then are interleaved with back and inserted rows by a plan made in advance.
 * The final rows get their CRC-16 and are compressed as one block after a 64-byte header
 * placeholder, followed by the thumbnail. The header is written last, once every offset and size
 * is known. Any limit breach is thrown as LimitError, which WriteJacquardFile turns into a false
 * return.
 */
#include "core/machine/mvk_layout1_writer.h"

#include "core/base/errors.h"
#include "core/base/ui.h"
#include "core/codec/compress.h"
#include "core/codec/crc16.h"
#include "core/machine/first_export_floats.h"
#include "core/machine/interleave.h"
#include "core/machine/thumbnail.h"
#include "core/pattern/bitmap_helpers.h"
#include "core/pattern/float_control.h"
#include "core/pattern/pattern_stream.h"

#include <cstring>
#include <optional>

namespace tav {

namespace {

size_t Stride(const TFirstDecomposition& d) { return size_t(d.header.width) + kRowHeaderSize; }

// True on the final pass of a pattern row, e.g. pass index 2 of a count of 3; a double-jersey turn
// of 0 rows ends here.
bool IsLastPass(const uint8_t* row) { return row[prPassIndex] + 1 == row[prPassCount]; }

void CheckRowCount(size_t rows) {
    // Every count checked here is later stored in a 16-bit header field, so the uint16_t casts
    // below cannot wrap.
    if (rows > size_t(kMaxRows))
        throw LimitError("输出的编织行数 (" + std::to_string(rows) + ") 超过 65535 行, 无法输出!");
}

// The rows repeated from the first until height pattern rows stand (a
// pattern row counts at its first pass); the hanging-line rows before a
// pass row go with it.
std::vector<uint8_t> ToCustomHeight(const TFirstDecomposition& f, int height) {
    const size_t stride = Stride(f);
    std::vector<uint8_t> g;
    // Without rows, the modulo below would divide by zero.
    if (f.count() == 0) return g;
    int patternRows = 0;
    size_t pendingFrom = 0, pending = 0;   // hanging-line rows waiting for their pass
    for (size_t r = 0;; ++r) {
        // Rows are taken cyclically: with 3 rows, r = 3 reads row 0 again.
        const size_t at = (r % size_t(f.count())) * stride;
        const uint8_t* row = f.rows.data() + at;
        if (IsHangLineRow(row)) {
            // Marks where a run of hanging-line rows starts; the run is copied only when its pass
            // row is kept.
            if (pending == 0) pendingFrom = at;
            ++pending;
            continue;
        }
        // Example: height 2 and rows A0, A1, B0. A0 counts 1, A1 follows, and B0 counts 2. The
        // wrapped A0 counts 3 and stops the loop, giving 3 rows. Any hanging-line rows still
        // pending are dropped with it.
        if (row[prPassIndex] == 0 && ++patternRows > height) break;
        // Hanging-line rows stand right before their pass and never wrap
        // around the end of the rows, so they are one stretch.
        g.insert(g.end(), f.rows.begin() + ptrdiff_t(pendingFrom), f.rows.begin() + ptrdiff_t(pendingFrom + pending * stride));
        pending = 0;
        g.insert(g.end(), row, row + stride);
        // Checked after every row, so an output that grows past the row limit ends the loop by
        // throwing.
        CheckRowCount(g.size() / stride);
    }
    return g;
}

// The order of front rows, back rows and fixed rows of a double-jersey
// file, planned before anything is written.
std::vector<TInterleaveStep> PlanDoubleJersey(const std::vector<uint8_t>& front, const TFirstDecomposition& back,
                                              size_t stride, const TFirstExportOptions& o) {
    int a = 0, b = 0;   // rows per turn; 0: until a pattern row's last pass
    if (o.doubleMode == 2) a = b = 1;
    if (o.doubleMode == 3) {
        a = o.frCount;
        b = o.bkCount;
    }
    // In mode 3, a back count of 0 gives front rows only: the turn never passes to the back, and
    // an empty back is then accepted.
    const bool backOut = o.doubleMode == 3 && b == 0;
    const size_t F = front.size() / stride, B = size_t(back.count());
    if (!backOut && B == 0 && F > 0) throw LimitError("底面没有编织行, 无法输出双面!");
    // doubleOrder 0 starts with a front turn; any other value starts with the back.
    bool frontTurn = backOut || o.doubleOrder == 0;
    const int N = o.insertSpace;
    // counter starts at N, so an inserted row comes first and then one before every N front or
    // back rows. N = 2 gives I, r, r, I, r, r, with the inserted rows' phase alternating 0, 1, 0.
    int counter = N, phase = 0, inTurn = 0;
    size_t k = 0, n = 0;
    std::vector<TInterleaveStep> plan;
    // The plan ends once every front row is placed; the rest of a back turn that is under way is
    // not added.
    while (k < F) {
        if (o.insertRows && N > 0 && counter == N) {
            plan.push_back({TInterleaveStep::Inserted, uint32_t(phase)});
            phase ^= 1;
            counter = 0;
        }
        ++counter;
        if (frontTurn) {
            plan.push_back({TInterleaveStep::Front, uint32_t(k)});
            const bool last = IsLastPass(front.data() + k * stride);
            ++k;
            if (!backOut && (a > 0 ? ++inTurn == a : last)) {
                frontTurn = false;
                inTurn = 0;
            }
        } else {
            // Back rows are cycled: with B = 4, the fifth back step reuses back row 0.
            const size_t at = n++ % B;
            plan.push_back({TInterleaveStep::Back, uint32_t(at)});
            if (b > 0 ? ++inTurn == b : IsLastPass(back.rows.data() + at * Stride(back))) {
                frontTurn = true;
                inTurn = 0;
            }
        }
        CheckRowCount(plan.size());
    }
    return plan;
}

std::vector<uint8_t> Interleave(const std::vector<uint8_t>& front, const TFirstDecomposition& back, int width,
                                const TFirstExportOptions& o) {
    // Back rows are loaded at the front's width, so every output row has the same stride.
    const size_t stride = size_t(width) + kRowHeaderSize;
    const std::vector<TInterleaveStep> plan = PlanDoubleJersey(front, back, stride, o);
    std::vector<uint8_t> out(plan.size() * stride);
    for (size_t r = 0; r < plan.size(); ++r) {
        const std::span<uint8_t> row(out.data() + r * stride, stride);
        const TInterleaveStep& step = plan[r];
        if (step.kind == TInterleaveStep::Front) {
            std::memcpy(row.data(), front.data() + step.index * stride, stride);
            // Front rows are put out with the gfUpperNeedle bit cleared.
            PutU16LE(row.data() + prFlags, uint16_t(GetU16LE(row.data() + prFlags) & ~gfUpperNeedle));
        } else if (step.kind == TInterleaveStep::Back) {
            LoadBackRow(back.rows, back.header.width, int(step.index), width, o.bkEnabled, row);
            // Only the 下针 bit follows "底面行数"; 上针 stays as the back row has it.
            const uint8_t* source = back.rows.data() + step.index * Stride(back);
            const uint16_t upper = GetU16LE(source + prFlags) & gfUpperNeedle;
            PutU16LE(row.data() + prFlags, uint16_t((GetU16LE(row.data() + prFlags) & ~gfUpperNeedle) | upper));
        } else {
            MakeInsertedRow(row, int(step.index), width, o.insertMode);
        }
    }
    return out;
}

void BuildJacquardFile(const TFirstExportJob& job, ByteBuffer& out) {
    const TFirstExportOptions& o = job.options;
    if (const std::string refusal = CheckFirstExportOptions(o); !refusal.empty()) throw LimitError(refusal);
    TFirstDecomposition f = DecomposeMirrored(job, *job.front, true, false);
    std::optional<TFirstDecomposition> back;
    if (o.doubleFaced) back = DecomposeMirrored(job, *job.back, true, true);

    const int width = f.header.width;
    const size_t stride = Stride(f);
    // stride was already taken from the header, because f.rows may be moved out here.
    std::vector<uint8_t> rows = o.maxHeight > 0 ? ToCustomHeight(f, o.maxHeight) : std::move(f.rows);
    // Floats are broken on the front rows alone, before any back row joins them.
    if (o.tuckFloat) BreakFirstExportFloats(rows, width, o.tuckLimit, o.stagger);
    if (back) rows = Interleave(rows, *back, width, o);
    if (rows.empty()) throw LimitError(kNoRowsToExport);
    // Needed for a single-faced file too, whose rows pass through no other count check.
    CheckRowCount(rows.size() / stride);

    TMvkHeader h = f.header;
    h.rows = uint16_t(rows.size() / stride);
    h.rowHeaderSize = kRowHeaderSize;
    h.colorCount = 0;
    // The CRC covers the uncompressed rows with seed 0, so it must be taken before compression
    // replaces the block's bytes.
    h.crc = Crc16Update(rows.data(), long(rows.size()), 0);
    ByteBuffer block(std::move(rows));
    CompressStream(block, kCompressDefault);
    h.compressed = 1;
    h.dataOffset = uint32_t(kMvkHeaderSize);
    h.storedSize = uint32_t(block.size());

    ByteBuffer file;
    // Reserves the header's 64 bytes; the finished header overwrites them at the end.
    file.bytes().resize(kMvkHeaderSize);
    file.seek(kMvkHeaderSize);
    file.write(block.data(), block.size());
    block.clear();
    h.thumbWidth = kThumbWidth;
    h.thumbHeight = kThumbHeight;
    // The thumbnail's offset stands in the header even without a thumbnail.
    h.thumbOffset = uint32_t(file.size());
    if (const std::optional<Bitmap> thumb = MakeThumbnail(*job.front, nullptr))
        h.thumbSize = AppendMvkPicture(file, *thumb).size;
    // Written last, once the thumbnail's size is known.
    h.writeTo(file.data());
    file.seek(0);
    // out is assigned only here, so a throw anywhere above leaves the caller's buffer as it was.
    out = std::move(file);
}

} // namespace

bool WriteJacquardFile(const TFirstExportJob& job, ByteBuffer& out) {
    // These two cases return false without a message; refusals thrown while building go through
    // RunRefusable.
    if (!job.front || (job.options.doubleFaced && !job.back)) return false;
    return RunRefusable([&] { BuildJacquardFile(job, out); });
}

bool ExportFirstFile(const TFirstExportJob& job, ByteBuffer& out) {
    return job.options.exportYarnData ? WriteYarnChangeFile(job, out) : WriteJacquardFile(job, out);
}

} // namespace tav
