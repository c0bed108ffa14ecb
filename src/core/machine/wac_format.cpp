#include "core/machine/wac_format.h"

#include "core/base/byte_buffer.h"
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/base/ui.h"
#include "core/paint/raster.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace tav {

namespace {

constexpr size_t kDataOffset = 1024;
constexpr size_t kTrailerSize = 366;
constexpr char kTrailerMark[] = "WacDesignerForWindows";
// The decoded data of both views may not pass the bitmap cap, and a file
// larger than that by far holds no WAC pattern.
constexpr uint64_t kMaxDecoded = kMaxBitmapBytes;
constexpr uintmax_t kMaxFileSize = uintmax_t(1) << 30;
// Pending events are let through this often while a long file decodes.
constexpr size_t kCodesPerPump = size_t(1) << 16;
constexpr int kRowsPerPump = 256;

struct WacHeader {
    uint32_t rowBytes = 0;      // R
    uint32_t drawRows = 0;      // A
    uint32_t decompRows = 0;    // D
    uint32_t width = 0;         // W
    uint32_t drawWidth = 0, decompWidth = 0;
};

void Tell(const char* text) { ShowMsg(text, kCaptionInfo, MB_INFORMATION); }

// The format mark "SC" at offset 6.
bool HasWacMark(std::span<const uint8_t> f) { return f.size() >= 8 && f[6] == 'S' && f[7] == 'C'; }

// The header from the file's first 1024 bytes (head) and its last 366
// (tail; fewer when the file is no longer than that, and then unused).
WacHeader ReadHeader(std::span<const uint8_t> head, std::span<const uint8_t> tail) {
    WacHeader h;
    h.rowBytes = GetU16LE(&head[52]);
    h.decompRows = GetU16LE(&head[512]);
    h.drawRows = GetU16LE(&head[514]);
    h.width = GetU16LE(&head[520]);
    h.drawWidth = h.decompWidth = h.width;
    if (tail.size() == kTrailerSize && std::memcmp(tail.data(), kTrailerMark, sizeof kTrailerMark - 1) == 0) {
        const uint8_t* t = tail.data() + kTrailerSize;   // offsets counted from the end
        h.drawRows = GetU16LE(t - 287);
        h.drawWidth = GetU16LE(t - 285);
        h.decompWidth = GetU16LE(t - 281);
        h.decompRows = GetU16LE(t - 279);
    }
    return h;
}

// The largest file that can hold the rows of the header: each decoded byte
// takes at most 3 code bytes (a run of 1 of a value above 9), then the
// trailer, and what may follow the last row (padding), up to the size any
// WAC file can have.
uint64_t FileBound(const WacHeader& h) {
    constexpr uint64_t kPadding = 64 * 1024;
    const uint64_t total = (uint64_t(h.drawRows) + h.decompRows) * h.rowBytes;
    return std::min<uint64_t>(kDataOffset + 3 * total + kTrailerSize + kPadding, kMaxFileSize);
}

// Decodes the run-length data from offset 1024 until exactly total bytes
// came out. False when a code outside the table comes first, the file ends
// early, or a run would pass total. Bytes after the last row are not read.
bool Decode(std::span<const uint8_t> f, uint64_t total, std::vector<uint8_t>& out) {
    size_t pos = kDataOffset, codes = 0;
    auto next = [&]() -> uint8_t {
        if (pos == f.size()) throw StreamReadError("WAC 文件提前结束: 编码后的数据不完整");
        return f[pos++];
    };
    while (out.size() < total) {
        if (pos == f.size()) return false;
        if (++codes % kCodesPerPump == 0) ProcessMessages();
        const uint8_t code = next();
        uint64_t count = 1;
        uint8_t unit[4] = {code};
        size_t unitSize = 1;
        if (code == 27 || code == 28 || code == 29 || code == 31) {
            count = next();
            unitSize = code == 31 ? 4 : size_t(code - 26);
            for (size_t i = 0; i < unitSize; ++i) unit[i] = next();
        } else if (code == 30) {
            const uint8_t hi = next(), lo = next();
            count = uint64_t(hi) * 256 + lo;
            unit[0] = next();
        } else if (code > 9) {
            return false;
        }
        if (out.size() + count * unitSize > total) return false;
        if (unitSize == 1) {
            out.resize(out.size() + size_t(count), unit[0]);
        } else {
            for (uint64_t i = 0; i < count; ++i) out.insert(out.end(), unit, unit + unitSize);
        }
    }
    return true;
}

// Joins every j consecutive rows into one: it starts as float (9) and
// takes each yarn code (neither 8 nor 9) of the first width columns, the
// first of the group's rows winning a column. j is the number of yarn
// codes the rows use; with fewer than two nothing is merged. False when
// the rows do not divide into groups of j.
bool MergeRows(std::vector<const uint8_t*>& rows, size_t rowBytes, size_t width, std::vector<uint8_t>& merged) {
    std::array<bool, 256> used{};
    for (const uint8_t* r : rows)
        for (size_t x = 0; x < width; ++x) used[r[x]] = true;
    size_t j = 0;
    for (int v = 0; v < 256; ++v) j += used[size_t(v)] && v != 8 && v != 9;
    if (j <= 1) return true;
    if (rows.size() % j != 0) return false;
    const size_t groups = rows.size() / j;
    merged.assign(groups * rowBytes, 9);
    std::vector<bool> taken(width);
    for (size_t g = 0; g < groups; ++g) {
        uint8_t* out = &merged[g * rowBytes];
        std::fill(taken.begin(), taken.end(), false);
        for (size_t k = 0; k < j; ++k) {
            const uint8_t* r = rows[g * j + k];
            for (size_t x = 0; x < width; ++x)
                if (!taken[x] && r[x] != 8 && r[x] != 9) {
                    out[x] = r[x];
                    taken[x] = true;
                }
        }
    }
    rows.resize(groups);
    for (size_t g = 0; g < groups; ++g) rows[g] = &merged[g * rowBytes];
    return true;
}

// The colour number of each pixel code: the basic colours for 0..9, the
// code itself (a palette number) for the others.
std::array<uint8_t, 256> CodeNumbers() {
    std::array<uint8_t, 256> n{};
    for (int v = 0; v < 256; ++v) n[size_t(v)] = uint8_t(PaletteIndexOf(GetBasicColor(v)));
    return n;
}

} // namespace

namespace {

// What the header decides: the view to take, how wide, and how many bytes
// the data decodes to.
struct WacPlan {
    WacHeader h;
    int mode = kWacDrawing;
    bool merge = false;
    size_t width = 0;
    uint64_t total = 0;
};

// Every check that the header alone decides, in the order the messages
// come: the mark, the size, the content, the question of a file without a
// drawing, the decomposition, the limits. head is the file's first 1024
// bytes (fewer when it is shorter), tail its last 366 (empty when it is no
// longer than that), size its length. Nothing after a message.
std::optional<WacPlan> PlanRead(std::span<const uint8_t> head, std::span<const uint8_t> tail, uint64_t size,
                                int mode, bool merge) {
    if (!HasWacMark(head)) {
        Tell(kMsgWacNotWac);
        return std::nullopt;
    }
    if (size < kDataOffset || head.size() < kDataOffset) {
        Tell(kMsgWacBadSize);
        return std::nullopt;
    }
    WacPlan p;
    p.h = ReadHeader(head, tail);
    if (size > FileBound(p.h)) {
        Tell(kMsgWacBadSize);
        return std::nullopt;
    }
    if (p.h.width == 0) {
        Tell(kMsgWacBadContent);
        return std::nullopt;
    }
    if (mode == kWacDrawing && p.h.drawRows == 0) {
        if (ShowMsg(kMsgWacNoDrawing, kCaptionInfo, MB_OKCANCEL_INFORMATION) != ID_OK) return std::nullopt;
        mode = kWacDecomposition;
        merge = true;
    }
    if (mode == kWacDecomposition && p.h.decompRows == 0) {
        Tell(kMsgWacNoDecomposition);
        return std::nullopt;
    }
    p.mode = mode;
    p.merge = mode == kWacDecomposition && merge;
    p.width = mode == kWacDrawing ? p.h.drawWidth : p.h.decompWidth;
    if (p.width == 0 || p.width > p.h.rowBytes) {
        Tell(kMsgWacBadContent);
        return std::nullopt;
    }
    p.total = (uint64_t(p.h.drawRows) + p.h.decompRows) * p.h.rowBytes;
    // Rows that are not merged come out as the picture's rows.
    const size_t rows = mode == kWacDrawing ? p.h.drawRows : p.h.decompRows;
    if (p.width > size_t(kMaxPatternSide) || p.total > kMaxDecoded || (!p.merge && rows > size_t(kMaxPatternSide))) {
        Tell(kMsgWacTooLarge);
        return std::nullopt;
    }
    return p;
}

// The picture of the plan's view from the whole file f.
std::optional<Bitmap> ReadView(std::span<const uint8_t> f, const WacPlan& p) {
    std::vector<uint8_t> data;
    if (!Decode(f, p.total, data)) {
        Tell(kMsgWacIncomplete);
        return std::nullopt;
    }
    const WacHeader& h = p.h;
    const size_t first = p.mode == kWacDrawing ? 0 : h.drawRows;
    const size_t count = p.mode == kWacDrawing ? h.drawRows : h.decompRows;
    std::vector<const uint8_t*> rows(count);
    for (size_t k = 0; k < count; ++k) rows[k] = &data[(first + k) * h.rowBytes];
    std::vector<uint8_t> merged;
    if (p.merge) {
        if (!MergeRows(rows, h.rowBytes, p.width, merged)) {
            Tell(kMsgWacIncomplete);
            return std::nullopt;
        }
        if (rows.size() > size_t(kMaxPatternSide)) {
            Tell(kMsgWacTooLarge);
            return std::nullopt;
        }
    }

    static const std::array<uint8_t, 256> numbers = CodeNumbers();
    Bitmap b = Bitmap::create(int(p.width), int(rows.size()), PixelFormat::pf8bit);
    for (int y = 0; y < b.height; ++y) {
        if (y % kRowsPerPump == 0) ProcessMessages();
        uint8_t* out = b.row(y);
        for (size_t x = 0; x < p.width; ++x) out[x] = numbers[rows[size_t(y)][x]];
    }
    return b;
}

} // namespace

bool IsWacFile(const std::string& path) { return HasWacMark(FileReader(path).readAt(0, 8)); }

std::optional<Bitmap> ReadWacFile(const std::string& path, int mode, bool merge) {
    const BusyGuard busy;
    const FileReader file(path);
    // Only the header and the trailer until every refusal they decide has
    // been made: a file of another kind, or one whose header claims more
    // than can be read, is refused before the rest of it is read.
    const std::vector<uint8_t> head = file.readAt(0, kDataOffset);
    const uint64_t size = file.size();
    const std::vector<uint8_t> tail = size > kTrailerSize ? file.readAt(size - kTrailerSize, kTrailerSize)
                                                          : std::vector<uint8_t>{};
    const std::optional<WacPlan> plan = PlanRead(head, tail, size, mode, merge);
    if (!plan) return std::nullopt;
    return ReadView(file.readAll(kMaxFileSize), *plan);
}

std::optional<Bitmap> ReadWacData(std::span<const uint8_t> f, int mode, bool merge) {
    const BusyGuard busy;
    const std::optional<WacPlan> plan =
        PlanRead(f.first(std::min(f.size(), kDataOffset)),
                 f.size() > kTrailerSize ? f.last(kTrailerSize) : std::span<const uint8_t>{}, f.size(), mode, merge);
    if (!plan) return std::nullopt;
    return ReadView(f, *plan);
}

} // namespace tav
