#pragma once
// Double-faced knitting in one section: the order in which front pass rows,
// back pass rows and fixed inserted rows follow one another. The plan is
// computed first (it is small: one entry per row), so its row count is
// known, and refused, before anything is written.

#include "core/machine/export_options.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace tav {

struct TInterleaveStep {
    enum Kind : uint8_t { Front, Back, Inserted } kind;
    uint32_t index;   // front row, back row (already cycled), or the phase
};

// The sides' pass rows: count and, per row, whether it is the last pass of
// its pattern row (byte 7 equals byte 8 - 1), which ends a 模式1 turn.
struct TInterleaveSide {
    int rows = 0;
    std::vector<bool> lastPass;
};

// The order of the interleaved section. Returns "" and fills plan, or the
// message that refuses the settings: a back turn that alternates by pattern
// rows, taken while front rows are left, over a back in which no row ends a
// pattern row (the section would never end), or more than 65535 rows.
std::string PlanInterleave(const TInterleaveSide& front, const TInterleaveSide& back,
                           const TExportOptions& o, std::vector<TInterleaveStep>& plan);

// Back row n mod B, widened to the front width by repeating its needles
// from the left (or cut), with flag 0x0001 set and 0x0002 set when 底面 is
// ticked, cleared when not; written into out (16 + frontWidth bytes).
void LoadBackRow(std::span<const uint8_t> backRows, int backWidth, int n, int frontWidth,
                 bool bkEnabled, std::span<uint8_t> out);

} // namespace tav
