#pragma once
// Decomposition of a pattern stream into the pass rows of a jacquard file:
// each pattern row is knitted in one pass per fed yarn colour, and in every
// pass each needle tucks, misses or knits by the colour settings of the
// row's area.

#include "core/base/byte_buffer.h"
#include "core/machine/colour_settings.h"
#include "core/machine/export_options.h"
#include "core/machine/mvk_format.h"

#include <functional>
#include <vector>

namespace tav {

// Called once per pattern row with the row and the number of rows.
using ProgressFn = std::function<void(int position, int maximum)>;

// The colour numbers of an area's fed colours in pass order: fed colours in
// ascending colour number, sorted by their order value with SortPairs
// (which does not keep equal orders in colour order; that order is binding).
std::vector<int> BuildOrderList(const TColorSettings& s);
// x's "@" list is empty or holds p.
bool AppliesInPass(const TColorSettings& s, int x, int p);
// p's "@" list holds x.
bool IsInPassList(const TColorSettings& s, int p, int x);
// The needle code (1 tuck, 2 miss, 3 knit) of pixel colour x in a pass of
// colour p, with the plush gate open or closed at that needle.
uint8_t NeedleRule(const TColorSettings& s, int p, int x, bool gateOpen);

// Decomposes a pattern stream (front or back side) into pass rows appended
// to out, bottom pattern row first, and fills header: magic, format mark,
// width, rows, colour count (table 0) and yarn-change byte; the rest is 0.
// Lets pending events through once per pattern row. Throws LimitError when
// the pass rows would exceed 65535, or the width 4080; StreamReadError when
// the stream is shorter than its header says.
void DecomposePattern(const ByteBuffer& stream, MvkSide side, const TAreaSettings& settings,
                      const TExportOptions& options, std::vector<uint8_t>& out,
                      TMvkHeader& header, const ProgressFn& progress = {});

} // namespace tav
