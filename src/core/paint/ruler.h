#pragma once
// The editor's rulers beside the picture: they count picture pixels from 1
// at the picture's first column (row), with ticks and labels spaced by the
// zoom.

#include <functional>
#include <vector>

namespace tav {

struct RulerSpacing {
    int tick;  // picture pixels between ticks
    int label; // picture pixels between labels
};

// Spacing by zoom (percent): above 3500 every pixel ticked and labelled;
// above 1000 ticks 1, labels 5; above 500 2 and 10; above 100 5 and 25;
// above 50 10 and 50; above 25 25 and 100; else 200 and 500.
RulerSpacing RulerSpacingForZoom(double zoom);
// Before the view's first change the rulers count 1 screen pixel per unit
// with these spacings.
constexpr RulerSpacing kInitialRulerSpacing{10, 50};

// The picture position at the ruler's start: (scroll offset - margin) /
// (zoom / 100) + 1, the margin being the screen pixels left free before the
// picture when it is smaller than the view. The ruler's screen pixels per
// unit are zoom / 100.
double RulerViewPosition(int scrollOffset, int margin, double zoom);

// One mark of a ruler.
struct RulerMark {
    long value;     // the picture pixel it stands at
    double offset;  // screen pixels from the ruler's start
    bool labelled;  // a long tick: value is a multiple of the label spacing
    bool numbered;  // its number is written beside it
};

// Screen pixels between a written number and the next mark's number.
constexpr double kRulerNumberGap = 4;

// The marks of a ruler `length` screen pixels long that starts at picture
// position viewPosition with pixelsPerUnit screen pixels per picture pixel
// (> 0), in ascending order: a mark at every multiple of the tick spacing
// and at every multiple of the label spacing (a long one) that lies on the
// ruler. A long tick has its number written beside it when the number fits:
// numbers are written on the multiples of label x m for the smallest m of
// 1, 2, 4, 8... whose screen distance holds the widest number on the ruler
// (numberWidth(v) screen pixels) and kRulerNumberGap, so written numbers
// never overlap and stay on the same values while the view scrolls.
std::vector<RulerMark> RulerMarks(double viewPosition, double pixelsPerUnit, RulerSpacing spacing, int length,
                                  const std::function<double(long)>& numberWidth);

} // namespace tav
