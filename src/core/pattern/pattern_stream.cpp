/*
 * Turns a picture into a pattern stream and reshapes such streams. A stream is a header (16-bit
 * width and height, then colour tables) followed by height rows, each a row header and one colour
 * number per needle. ReadHeader checks that the buffer holds every declared row before any row is
 * touched. Mirroring and widening build a new buffer and swap it in only at the end. A colour
 * table holds a count in byte 0 and colour numbers after it, and CountFits guards that count.
 */
#include "core/pattern/pattern_stream.h"

#include "core/base/errors.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace tav {

namespace {

constexpr size_t kTableSize = sizeof(TColorTable);
constexpr uint8_t kDefaultGroup = 10;  // area A
constexpr uint16_t kDefaultFlag = 11;

size_t RowSize(size_t width) { return width + kRowHeaderSize; }

// The header of a stream, refusing one too short for the rows it declares.
TPatternStreamHeader ReadHeader(const ByteBuffer& s) {
    if (s.size() < TPatternStreamHeader::kSize) throw StreamReadError("花型数据不完整: 缺少文件头");
    TPatternStreamHeader h = TPatternStreamHeader::readFrom(s.data());
    // The first check keeps this subtraction from wrapping; width 100 and height 3 need 3 × (100 +
    // kRowHeaderSize) bytes after the header.
    if (s.size() - TPatternStreamHeader::kSize < size_t(h.height) * RowSize(h.width))
        throw StreamReadError("花型数据不完整: 行数据短于文件头所述");
    return h;
}

// A count byte holds 0..255, so a row or table using all 256 colour numbers is refused.
uint8_t CountFits(int count, const char* what) {
    if (count > 255)
        throw LimitError(std::string(what) + "使用了全部 256 种颜色, 超出颜色计数 (最多 255) 的范围");
    return uint8_t(count);
}

} // namespace

void TPatternStreamHeader::writeTo(uint8_t* out) const {
    PutU16LE(out, width);
    PutU16LE(out + 2, height);
    for (size_t t = 0; t < tables.size(); ++t) std::memcpy(out + 4 + t * kTableSize, tables[t].data(), kTableSize);
}

TPatternStreamHeader TPatternStreamHeader::readFrom(const uint8_t* in) {
    TPatternStreamHeader h;
    h.width = GetU16LE(in);
    h.height = GetU16LE(in + 2);
    for (size_t t = 0; t < h.tables.size(); ++t) std::memcpy(h.tables[t].data(), in + 4 + t * kTableSize, kTableSize);
    return h;
}

bool BitmapToPatternStream(Bitmap& b, ByteBuffer& s) {
    if (b.width > kMaxNeedles)
        throw LimitError("花型宽度 " + std::to_string(b.width) + " 针超出上限 " + std::to_string(kMaxNeedles) + " 针");
    if (b.height > kMaxRows)
        throw LimitError("花型高度 " + std::to_string(b.height) + " 行超出上限 " + std::to_string(kMaxRows) + " 行");
    // ConvertTo24 changes the caller's bitmap; the loop then reads three bytes per pixel and
    // passes them to MakeColor last byte first.
    b.ConvertTo24();

    const size_t width = size_t(b.width), height = size_t(b.height), rowSize = RowSize(width);
    std::vector<uint8_t> out(TPatternStreamHeader::kSize + height * rowSize);
    uint8_t faceSeen[256] = {};
    NearestColorCache numbers;
    for (size_t k = 0; k < height; ++k) {
        // Stream rows run from the bottom of the picture up.
        const uint8_t* src = b.row(int(height - 1 - k));
        uint8_t* row = out.data() + TPatternStreamHeader::kSize + k * rowSize;
        uint8_t* cells = row + kRowHeaderSize;
        uint8_t rowSeen[256] = {};
        for (size_t i = 0; i < width; ++i, src += 3) {
            const int c = numbers.Number(MakeColor(src[2], src[1], src[0]));
            cells[i] = uint8_t(c);
            rowSeen[c] = 1;
        }
        int distinct = 0;
        for (int c = 0; c < 256; ++c) {
            distinct += rowSeen[c];
            faceSeen[c] |= rowSeen[c];
        }
        // Row header: byte 0 is the row's distinct colour count, byte 1 is area A, and bytes 5 and
        // 6 hold flag 11 low byte first; the other header bytes stay 0.
        row[0] = CountFits(distinct, "花型的一行");
        row[1] = kDefaultGroup;
        PutU16LE(row + 5, kDefaultFlag);
    }

    TPatternStreamHeader header;
    header.width = uint16_t(width);
    header.height = uint16_t(height);
    // faceSeen marks each colour used anywhere in the picture; it goes into bytes 1..256 of the
    // first table as 0/1 marks, which CompactColorTable turns into a sorted list.
    std::memcpy(header.tables[0].data() + 1, faceSeen, 256);
    CompactColorTable(header.tables[0]);
    header.writeTo(out.data());
    s.assign(std::move(out));
    return true;
}

void MirrorPatternStream(ByteBuffer& s, bool mirrorNeedles, bool reverseRows) {
    if (!mirrorNeedles && !reverseRows) return;
    const TPatternStreamHeader h = ReadHeader(s);
    if (h.width == 0 || h.height == 0) return;
    const size_t rowSize = RowSize(h.width);
    std::vector<uint8_t> out(TPatternStreamHeader::kSize + size_t(h.height) * rowSize);
    std::memcpy(out.data(), s.data(), TPatternStreamHeader::kSize);
    for (size_t k = 0; k < h.height; ++k) {
        // With reverseRows the rows are read from the end: with height 3, output row 0 is input
        // row 2.
        const size_t from = reverseRows ? h.height - 1 - k : k;
        const uint8_t* src = s.data() + TPatternStreamHeader::kSize + from * rowSize;
        uint8_t* dst = out.data() + TPatternStreamHeader::kSize + k * rowSize;
        if (mirrorNeedles) {
            std::memcpy(dst, src, kRowHeaderSize);
            std::reverse_copy(src + kRowHeaderSize, src + rowSize, dst + kRowHeaderSize);
        } else {
            std::memcpy(dst, src, rowSize);
        }
    }
    s.assign(std::move(out));
}

bool WidenPatternStream(ByteBuffer& s, int n) {
    if (n <= 1) return true;
    const TPatternStreamHeader h = ReadHeader(s);
    if (h.width == 0 || h.height == 0) return true;
    // Refused before anything changes: a widened row must still fit the
    // machine's row of 4080 needles (and so the 16-bit width).
    if (int64_t(h.width) * n > kMaxNeedles) return false;
    const size_t oldRow = RowSize(h.width), newWidth = size_t(h.width) * size_t(n), newRow = RowSize(newWidth);
    std::vector<uint8_t> out(TPatternStreamHeader::kSize + size_t(h.height) * newRow);
    std::memcpy(out.data(), s.data(), TPatternStreamHeader::kSize);
    PutU16LE(out.data(), uint16_t(newWidth));
    for (size_t k = 0; k < h.height; ++k) {
        const uint8_t* src = s.data() + TPatternStreamHeader::kSize + k * oldRow;
        uint8_t* dst = out.data() + TPatternStreamHeader::kSize + k * newRow;
        std::memcpy(dst, src, kRowHeaderSize);
        for (size_t j = 0; j < h.width; ++j)
            std::memset(dst + kRowHeaderSize + j * size_t(n), src[kRowHeaderSize + j], size_t(n));
    }
    s.assign(std::move(out));
    return true;
}

int RowColorList(const uint8_t* row, int n, TColorTable& table) {
    table.fill(0);
    bool seen[256] = {};
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const uint8_t c = row[CellOffset(i)];
        if (seen[c]) continue;
        seen[c] = true;
        // Colours are listed from table[1] in order of first appearance: cells 5, 2, 5, 9 give
        // table {3, 5, 2, 9, 0, ...}.
        table[size_t(++count)] = c;
    }
    table[0] = CountFits(count, "这一行");
    return count;
}

int CompactColorTable(TColorTable& table) {
    uint8_t list[256];
    int count = 0;
    for (int c = 0; c < 256; ++c)
        if (table[size_t(c) + 1] == 1) list[count++] = uint8_t(c);
    // The count is checked before fill, so a refused table keeps its marks.
    const uint8_t stored = CountFits(count, "颜色表");
    table.fill(0);
    table[0] = stored;
    std::copy(list, list + count, table.begin() + 1);
    return count;
}

bool RemapColorSet(const uint8_t* model, int n, uint8_t* set, int m) {
    // set is overwritten with n entries, so it needs room for n even when m is smaller.
    if (n < 0 || m < 0 || n > kColorSetSize || m > kColorSetSize) return false;
    auto contains = [](const uint8_t* list, int count, uint8_t c) { return std::find(list, list + count, c) != list + count; };
    uint8_t places[kColorSetSize];
    // Model colours that set also holds keep the model's position. Example: model {1, 2, 3}, set
    // {3, 4} gives places {empty, empty, 3}, and 4 then fills the first place, giving {4, empty,
    // 3}; a set colour that finds no empty place is dropped.
    for (int i = 0; i < n; ++i) places[i] = contains(set, m, model[i]) ? model[i] : kEmptyColorSlot;
    // Colours of the set that the model lacks take the empty places in order;
    // a place holding 170 counts as empty, whatever put it there.
    for (int j = 0; j < m; ++j) {
        if (contains(model, n, set[j])) continue;
        uint8_t* empty = std::find(places, places + n, kEmptyColorSlot);
        if (empty != places + n) *empty = set[j];
    }
    std::copy(places, places + n, set);
    return true;
}

bool SameColorSet(const uint8_t* a, const uint8_t* b, int n) {
    // Only checks that each of a's entries appears among b's; with n = 0 it returns true.
    for (int i = 0; i < n; ++i)
        if (std::find(b, b + n, a[i]) == b + n) return false;
    return true;
}

} // namespace tav
