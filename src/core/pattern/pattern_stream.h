#pragma once
// The pattern stream: a face ready for export. A 1289-byte header (width,
// height, five colour tables) followed by the rows from the bottom of the
// picture up, each a 16-byte row header and one colour number per needle.
// Pass rows of the machine files share the row layout (header + needles).

#include "core/base/byte_buffer.h"
#include "core/codec/bitmap.h"

#include <array>
#include <cstdint>

namespace tav {

constexpr int kRowHeaderSize = 16;
constexpr int kMaxRowBytes = 4096;
constexpr int kMaxNeedles = kMaxRowBytes - kRowHeaderSize; // 4080
constexpr int kMaxRows = 65535;
constexpr int kColorSetSize = 16;
constexpr uint8_t kEmptyColorSlot = 170;

// Needle codes of a pass row.
enum NeedleCode : uint8_t { ncNone = 0, ncTuck = 1, ncMiss = 2, ncKnit = 3 };

// Byte 0 a count; bytes 1..256 flags per colour number while collecting, or
// the count colour numbers in ascending order once compacted.
using TColorTable = std::array<uint8_t, 257>;

struct TPatternStreamHeader {
    uint16_t width = 0;
    uint16_t height = 0;
    std::array<TColorTable, 5> tables{}; // 0 whole face, 1..4 groups A..D

    static constexpr size_t kSize = 1289;
    void writeTo(uint8_t* out) const;            // kSize bytes, little-endian
    static TPatternStreamHeader readFrom(const uint8_t* in);
};

inline int CellOffset(int i) { return i + kRowHeaderSize; }
inline void SetTuck(uint8_t* row, int i) { row[CellOffset(i)] = ncTuck; }
inline void SetKnit(uint8_t* row, int i) { row[CellOffset(i)] = ncKnit; }
inline void SetMiss(uint8_t* row, int i) { row[CellOffset(i)] = ncMiss; }

// Replaces s by the pattern stream of b (b is switched to 24 bits). Throws
// LimitError for widths over kMaxNeedles or heights over kMaxRows.
bool BitmapToPatternStream(Bitmap& b, ByteBuffer& s);
void MirrorPatternStream(ByteBuffer& s, bool mirrorNeedles, bool reverseRows);
// Repeats every needle n times. Refuses (returns false, stream unchanged)
// when the widened width would exceed kMaxNeedles; true otherwise.
bool WidenPatternStream(ByteBuffer& s, int n);
int RowColorList(const uint8_t* row, int n, TColorTable& table);
int CompactColorTable(TColorTable& table);
bool RemapColorSet(const uint8_t* model, int n, uint8_t* set, int m);
bool SameColorSet(const uint8_t* a, const uint8_t* b, int n);

} // namespace tav
