#pragma once
// The statistics page (统计): the estimated yarn share of each colour of the
// picture, drawn as a pie chart. A colour's yarn runs in its own stitches
// and, by the float coefficient k, behind the stitches of the other colours:
// v(c) = (N - n(c)) x k + n(c), N the picture's pixels and n(c) those of
// colour number c; each used colour's slice is v(c) over the sum of all v.

#include <cstddef> // before bitmap.h, which uses size_t
#include "core/codec/bitmap.h"
#include "core/paint/raster.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tav {

// Pixels per colour number (the nearest-colour rule) of a bitmap's colours
// (through the colour table for 8 bits), so that a face opened only to be
// looked at need not be converted first.
std::array<uint64_t, 256> CountColorNumbers(const Bitmap& b);

// The coefficient box "浮线占用系数(0-1):" read as k: text that is not a
// number counts as 0 (blanks around it allowed). `refusal` is set to the
// message that refuses a number outside 0 to 1, and cleared otherwise.
double ReadFloatCoefficient(const std::string& text, std::string* refusal);

struct YarnSlice {
    int number = 0;     // colour number
    TColor colour = 0;  // its palette colour, the slice's colour
    double share = 0;   // v(c) / total, 0..1
    std::string label;  // the share in percent as the chart writes it
};

// The slices of the used colours by ascending colour number. None when the
// total is 0 (an empty picture). Precondition: 0 <= k <= 1.
std::vector<YarnSlice> YarnStatistics(const std::array<uint64_t, 256>& counts, double k);

// A share as the chart labels it: in percent with at most two decimals,
// trailing zeros dropped, then " %" ("60 %", "53.33 %", "0.5 %").
std::string YarnShareLabel(double share);

} // namespace tav
