/*
 * Works out the editor's rulers. RulerSpacingForZoom picks tick and label spacings from zoom
 * thresholds, and RulerViewPosition gives the picture position at a ruler's start. RulerMarks
 * walks the values on the ruler and keeps ticks and long ticks with their screen offsets. It then
 * numbers only the long ticks on a multiple of the label spacing, doubled until the widest number
 * fits.
 */
#include "core/paint/ruler.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace tav {

RulerSpacing RulerSpacingForZoom(double zoom) {
    static constexpr struct {
        double above;
        RulerSpacing spacing;
    } kTable[] = {{3500, {1, 1}}, {1000, {1, 5}}, {500, {2, 10}}, {100, {5, 25}}, {50, {10, 50}}, {25, {25, 100}}};
    for (const auto& row : kTable)
        if (zoom > row.above) return row.spacing;
    return {200, 500};
}

double RulerViewPosition(int scrollOffset, int margin, double zoom) {
    // For example, scroll 300, margin 100 and zoom 200 give 200 / 2 + 1 = 101.
    return (scrollOffset - margin) / (zoom / 100) + 1;
}

std::vector<RulerMark> RulerMarks(double viewPosition, double pixelsPerUnit, RulerSpacing spacing, int length,
                                  const std::function<double(long)>& numberWidth) {
    std::vector<RulerMark> marks;
    if (pixelsPerUnit <= 0 || length <= 0 || spacing.tick < 1 || spacing.label < 1) return marks;
    const double last = viewPosition + length / pixelsPerUnit;
    // Ticks and long ticks both fall on the multiples of their common
    // divisor (200 and 500: every 100th value is looked at).
    const long step = std::gcd(long(spacing.tick), long(spacing.label));
    // The first multiple of step at or after the start: with a start of 12.3 and step 5 this is
    // 15.
    const long first = long(std::ceil(viewPosition / double(step))) * step;
    double widest = 0;
    for (long v = first; v <= last; v += step) {
        const bool labelled = v % spacing.label == 0;
        if (v % spacing.tick != 0 && !labelled) continue;
        marks.push_back({v, (double(v) - viewPosition) * pixelsPerUnit, labelled, false});
        if (labelled) widest = std::max(widest, numberWidth(v));
    }
    long every = spacing.label;
    while (every * pixelsPerUnit < widest + kRulerNumberGap && every < (1L << 40)) every *= 2;
    // Numbered values depend only on the value, not on its screen position, so they stay put while
    // scrolling.
    for (RulerMark& m : marks) m.numbered = m.labelled && m.value % every == 0;
    return marks;
}

} // namespace tav
