#include "core/machine/first_export_floats.h"

#include "core/base/errors.h"
#include "core/pattern/float_control.h"
#include "core/pattern/pattern_stream.h"

#include <vector>

namespace tav {

namespace {

// Puts a tuck into the float at needle b; below stands the row below,
// whose stitches decide where the tuck may go.
void BreakFloatOver(uint8_t* row, const uint8_t* below, int w, int b, int limit) {
    if (b < 0 || b >= w || IsHangLineRow(row) || row[CellOffset(b)] == ncKnit) return;
    if (below[CellOffset(b)] == ncMiss) {
        SetTuck(row, b);
        return;
    }
    if (!FloatRunExceeds(row, w, b, limit)) return;
    const int c = FreeLeft(below, w, b), d = FreeRight(below, w, b);
    PlaceShiftedTucks(row, w, b - c, b + d, c + d + 1, limit);
}

// A break candidate on a float's end needle moves onto the float.
int OntoFloat(const uint8_t* row, int w, int i) {
    const bool left = IsFloatAt(row, w, i - 1), right = IsFloatAt(row, w, i + 1);
    if (left != right) return left ? i - 1 : i + 1;
    return i;
}

} // namespace

void BreakFirstExportFloats(std::span<uint8_t> rows, int width, int limit, int stagger) {
    if (limit < 0) throw LimitError("集圈的间隔不能为负数!");
    if (width < 1 || width > kMaxNeedles) throw LimitError("浮线控制的行宽无效");
    const size_t stride = size_t(width) + kRowHeaderSize;
    const std::vector<uint8_t> allMiss(stride, ncMiss);
    const int period = limit + 1;
    int phase = 0;
    const size_t count = rows.size() / stride;
    for (size_t j = 0; j < count; ++j) {
        uint8_t* row = rows.data() + j * stride;
        if (IsHangLineRow(row)) continue;
        const uint8_t* prev = j > 0 ? row - stride : nullptr;
        const uint8_t* below = prev && IsHangLineRow(prev) ? prev : allMiss.data();
        // The candidates are the needles i for which i + phase is a multiple
        // of the period (the phase may be negative).
        for (int i = ((-phase % period) + period) % period; i < width; i += period)
            if (FloatRunExceeds(row, width, i, limit)) BreakFloatOver(row, below, width, OntoFloat(row, width, i), limit);
        // The float leaving the row at the right edge and the one starting
        // it at the left meet when the carriage turns: they count together.
        const int a = FloatRunLength(row, width, 0), b = FloatRunLength(row, width, width - 1);
        if (a + b > limit) BreakFloatOver(row, below, width, b < a ? 0 : width - 1, limit);
        if (stagger == 1)
            phase = 0;
        else if (stagger == 2)
            phase = (phase - 1) % period;
        else
            phase = (phase + 1) % period;
    }
}

} // namespace tav
