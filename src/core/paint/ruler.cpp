#include "core/paint/ruler.h"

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
    return (scrollOffset - margin) / (zoom / 100) + 1;
}

} // namespace tav
