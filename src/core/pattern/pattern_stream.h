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

// Replaces the content of s by the pattern stream of b and returns true;
// the position goes to 0. b is switched to 24 bits and stays so (colours
// unchanged). Each pixel becomes NearestColorNumber of its colour; table 0
// is left compacted, tables 1..4 empty; every row header says group 10,
// flag 11. Throws LimitError, leaving b and s untouched, for widths over
// kMaxNeedles or heights over kMaxRows, and (s untouched) when a row or the
// face uses all 256 colour numbers, a count that does not fit its byte.
bool BitmapToPatternStream(Bitmap& b, ByteBuffer& s);
// Rewrites s in place: needle i takes needle width-1-i (mirrorNeedles) and/or
// the rows run in reverse order (reverseRows). Row headers and colour tables
// are kept; position 0. Nothing happens when both flags are off or the
// stream has no rows or needles. Throws StreamReadError when s is shorter
// than its header says.
void MirrorPatternStream(ByteBuffer& s, bool mirrorNeedles, bool reverseRows);
// Repeats every needle n times (n >= 2; smaller n change nothing and return
// true). Refuses (returns false, stream unchanged) when the widened width
// would exceed kMaxNeedles; true otherwise. Throws StreamReadError when s is
// shorter than its header says.
bool WidenPatternStream(ByteBuffer& s, int n);
// Writes into table the distinct colour numbers of the row's first n needles
// in first-use order (entries 1..count) and the count (byte 0); returns the
// count. Throws LimitError when all 256 colour numbers occur.
int RowColorList(const uint8_t* row, int n, TColorTable& table);
// Turns a table of flags (1 = colour occurs) into the ascending list of its
// colour numbers with zeros after it; returns the count. Throws LimitError
// when all 256 flags are set.
int CompactColorTable(TColorTable& table);
// Rewrites set[0..n-1] so that colours common to the model keep the model's
// places and the set's other colours fill the empty places (170) in order;
// returns true. Returns false, set unchanged, when n or m lies outside
// 0..kColorSetSize.
bool RemapColorSet(const uint8_t* model, int n, uint8_t* set, int m);
// Whether each of a[0..n-1] occurs among b[0..n-1] (true for n = 0).
bool SameColorSet(const uint8_t* a, const uint8_t* b, int n);

} // namespace tav
