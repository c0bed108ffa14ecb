#pragma once
// Float control and fixed inserted rows: operations on pass rows (a 16-byte
// row header followed by one needle code per needle, see pattern_stream.h).
// A long run of missing needles lets the yarn float behind the fabric and
// snag; float control breaks such runs with knit or tuck stitches at
// regularly spaced, staggered needles. Hanging-line rows (header byte 10 = 1)
// are never changed. No routine writes outside the row it is given.

#include <cstdint>
#include <span>
#include <vector>

namespace tav {

constexpr int kHangLineByte = 10;   // header byte that marks a hanging-line row

inline bool IsHangLineRow(const uint8_t* row) { return row[kHangLineByte] == 1; }

// True when i is in 0..w-1 and needle i misses (code 2).
bool IsFloatAt(const uint8_t* row, int w, int i);
// True when i is in 0..w-1 and needle i tucks (code 1).
bool IsTuckAt(const uint8_t* row, int w, int i);
// Length of the run of missing needles that holds needle i; 0 when needle i
// does not miss (or lies outside the row).
int FloatRunLength(const uint8_t* row, int w, int i);
// Whether FloatRunLength(row, w, i) > limit. Stops counting once it is, so
// a long float costs limit + 1 steps, not its whole length: float control
// over a wide row stays linear in the width.
bool FloatRunExceeds(const uint8_t* row, int w, int i, int limit);
// Needles that do not miss, counted from i leftwards with i included (0 when
// needle i misses, i + 1 when none of 0..i misses); 0 outside the row.
int FreeLeft(const uint8_t* row, int w, int i);
// The same counted from i rightwards (w - i when none of i..w-1 misses).
int FreeRight(const uint8_t* row, int w, int i);
// Needle i becomes a knit when it misses and the row is no hanging-line row.
void KnitFloatAt(uint8_t* row, int w, int i);
// Puts a tuck into the float at or next to needle pos; with shift, moves it
// off a neighbouring tuck so that two tucks do not stand side by side.
void BreakFloat(uint8_t* row, int w, int pos, bool shift, int limit);
// The tucks of BreakFloat's shift form once its float needles are found: p
// the float needle at or left of the break position, q the one at or right
// of it, s the stitches between them plus one. Each of p and q that floats
// tucks, moved or doubled off a tuck beside it when s is over limit.
// Writes nothing outside the row.
void PlaceShiftedTucks(uint8_t* row, int w, int p, int q, int s, int limit);

enum FloatBreakMode { fbKnit = 0, fbTuck = 1 };

// Float control over pass rows handed in one at a time, in knitting order:
// it keeps what BreakLongFloats carries from row to row (the stagger phase
// and the previous row), so rows can be broken as they are made.
class FloatBreaker {
public:
    // Throws LimitError when limit < 0 or w is outside 1..4080. Limit 0
    // breaks every float needle.
    FloatBreaker(int mode, int stagger, int w, bool shift, int limit);
    // Breaks the long floats of one row (w + 16 bytes) in place; a
    // hanging-line row is left as it is and does not move the stagger.
    void apply(uint8_t* row);

private:
    int mode_, stagger_, w_, limit_;
    bool shift_;
    int phase_ = 0;
    std::vector<uint8_t> prev_;   // the previous row; all misses before the first
};

// Breaks every run of missing needles longer than limit in every row of a
// run of pass rows (rows x (w + 16) bytes, one after the other), in place.
// stagger 0 moves the break needles one needle right per row, 1 keeps them,
// 2 moves them left. Returns false and changes nothing when limit < 0, w is
// outside 1..4080 or rows does not fit the buffer.
bool BreakLongFloats(int mode, std::span<uint8_t> rows, int stagger, int w, int rowCount,
                     bool shift, int limit);

// Fixed inserted row types.
enum InsertedRowType { irKnit = 0, irKnit1x1 = 1, irTuck = 2, irTuck1x1 = 3 };

// Fills row (16 + w bytes) with a fixed pass row: all knit, knit/miss 1x1 by
// phase, all tuck, tuck/miss 1x1 by phase; another type leaves the needles 0.
// Header: colour 9, group 10, flags 3, pass count 1, selvedge byte 2.
void MakeInsertedRow(std::span<uint8_t> row, int phase, int w, int type);

} // namespace tav
