#pragma once
// Zoom steps of the picture views, in percent (100 = one screen pixel per
// picture pixel), and the scroll step of the editor's arrow keys.

namespace tav {

// The zoom at which a picture fits a view: the smaller of the two ratios,
// times 100; 0 when any size is not positive.
double FitZoom(int viewWidth, int viewHeight, int pictureWidth, int pictureHeight);
// The screen pixels that `pixels` picture pixels cover at a zoom, a part
// pixel counting whole. A product that misses a whole number only by the
// rounding of the zoom's fraction counts as that number: a picture at its
// fitting zoom covers the view exactly and needs no scroll bar.
int ZoomedExtent(int pixels, double percent);

// The next stop zooming in from z: steps of 5 below 26, of 25 up to 300,
// of 100 above (100 -> 125, 300 -> 400, 24 -> 30).
double ZoomInStop(double z);
// The next stop zooming out from z (100 -> 75, 300 -> 275, below 6 -> 1).
double ZoomOutStop(double z);
// One zoom step from z towards `stop`: the fitting zoom `fit` is taken
// instead when it lies strictly between the whole parts of z and of the
// stop (and is positive, differs from z and its whole part differs from
// that of z).
double StepZoom(double z, double stop, double fit);
// One zoom step in or out from z (the keys Home, I, End, O and a click of
// the zoom tool): the next stop, or the fitting zoom `fit` when it lies
// between.
double ZoomIn(double z, double fit);
double ZoomOut(double z, double fit);
// F5: z + 10. F6: z - 10 while z is above 10, else z unchanged.
double ZoomAddTen(double z);
double ZoomSubtractTen(double z);

// Screen pixels one arrow key scrolls: 10, or 50 with Ctrl held.
int ScrollKeyStep(bool ctrl);

} // namespace tav
