#pragma once
// The editor's rulers beside the picture: they count picture pixels from 1
// at the picture's first column (row), with ticks and labels spaced by the
// zoom.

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

} // namespace tav
