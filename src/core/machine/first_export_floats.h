#pragma once
// Float breaking of the first exporter ("集圈"): long runs of missing
// needles in the front's pass rows are broken with tucks at regularly
// spaced, staggered needles. It is BreakFloat's shift form with the
// first exporter's own rules: the stitch below a needle is read from the
// hanging-line row just before the row (or taken as a miss), a break
// position on a float's end needle moves onto the float, and a float no
// longer than the limit is left alone.

#include <cstdint>
#include <span>

namespace tav {

// Breaks the floats longer than limit (0 or more) in every pass row of
// rows (each 16 + width bytes), in place; hanging-line rows are left as
// they are and do not move the stagger. stagger 0 moves the break needles
// one needle left from row to row, 1 keeps them, 2 moves them right; any
// other value counts as 0. Writes nothing outside a row. Throws LimitError
// for a limit below 0 or a width outside 1..4080.
void BreakFirstExportFloats(std::span<uint8_t> rows, int width, int limit, int stagger);

} // namespace tav
