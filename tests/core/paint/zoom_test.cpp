/*
 * Checks the zoom arithmetic of the paint view as pure values. It covers the fixed stops for
 * zooming in and out, how a fitting zoom is taken when it lies strictly between the current zoom
 * and the next stop, the steps of ten, the scroll key step, the fit ratio and the zoomed size in
 * whole pixels.
 */
#include "core/paint/zoom.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// A zoom between stops goes to the neighbouring stops, so 24 goes in to 30 and out to 20. The
// lowest stop clamps, so 1 zooms out to 1.
TEST(Zoom, StopsInAndOut) {
    struct Case { double z, in, out; };
    for (auto c : std::vector<Case>{{100, 125, 75}, {300, 400, 275}, {24, 30, 20}, {5, 10, 1},
                                    {25, 50, 20}, {26, 50, 25}, {1, 5, 1}, {299, 400, 275},
                                    {37.5, 50, 25}, {6, 10, 5}}) {
        EXPECT_EQ(ZoomInStop(c.z), c.in) << c.z;
        EXPECT_EQ(ZoomOutStop(c.z), c.out) << c.z;
    }
}

// StepZoom(z, stop, fit) returns fit only if its whole part lies strictly between the whole parts
// of z and the stop. So 100.4 and 125.3 fall back to the stop, and a fit of 0 does too.
TEST(Zoom, FittingZoomIsTakenOnlyStrictlyBetween) {
    EXPECT_DOUBLE_EQ(StepZoom(100, 125, 110.5), 110.5);
    EXPECT_DOUBLE_EQ(StepZoom(100, 75, 80.2), 80.2);
    EXPECT_DOUBLE_EQ(StepZoom(100, 125, 130), 125);     // beyond the stop
    EXPECT_DOUBLE_EQ(StepZoom(100, 125, 100.4), 125);   // same whole part as z
    EXPECT_DOUBLE_EQ(StepZoom(100, 125, 125.3), 125);   // whole part of the stop
    EXPECT_DOUBLE_EQ(StepZoom(100, 125, 0), 125);
}

// ZoomIn and ZoomOut feed the table's stop through StepZoom. From 24 with fit 27.5, zooming in
// stops at 27.5 while zooming out still reaches 20, and a fit equal to z changes nothing.
TEST(Zoom, OneStepTakesTheFittingZoomOnTheWay) {
    struct Case { double z, fit, in, out; };
    for (auto c : std::vector<Case>{{100, 0, 125, 75},        // the table's stops
                                    {300, 50, 400, 275},      // fit not in between
                                    {24, 27.5, 27.5, 20},
                                    {100, 112.4, 112.4, 75},
                                    {100, 80.5, 125, 80.5},
                                    {5, 3.3, 10, 3.3},
                                    {100, 100, 125, 75}}) {   // at the fit already
        EXPECT_DOUBLE_EQ(ZoomIn(c.z, c.fit), c.in) << c.z << " fit " << c.fit;
        EXPECT_DOUBLE_EQ(ZoomOut(c.z, c.fit), c.out) << c.z << " fit " << c.fit;
    }
}

// Subtracting ten from 10 would reach 0, so the zoom stays at 10, while 10.5 drops to 0.5. The
// scroll key step is 10, or 50 when passed true.
TEST(Zoom, F5AndF6StepByTenAndStayAboveZero) {
    EXPECT_DOUBLE_EQ(ZoomSubtractTen(15), 5);
    EXPECT_DOUBLE_EQ(ZoomSubtractTen(10), 10);
    EXPECT_DOUBLE_EQ(ZoomSubtractTen(10.5), 0.5);
    EXPECT_DOUBLE_EQ(ZoomAddTen(5), 15);
    EXPECT_EQ(ScrollKeyStep(false), 10);
    EXPECT_EQ(ScrollKeyStep(true), 50);
}

// 800 x 600 over 400 x 100 gives min(2, 6) x 100 = 200, and over 1600 x 300 gives min(0.5, 2) x
// 100 = 50. A zero picture width yields 0.
TEST(Zoom, FitIsTheSmallerRatio) {
    EXPECT_DOUBLE_EQ(FitZoom(800, 600, 400, 100), 200);
    EXPECT_DOUBLE_EQ(FitZoom(800, 600, 1600, 300), 50);
    EXPECT_EQ(FitZoom(800, 600, 0, 10), 0);
}

TEST(Zoom, ZoomedExtentCountsPartPixelsButNotRoundingErrors) {
    // 803 / 4000 is not exact in binary: 4000 * 0.20075 lands just above 803.
    EXPECT_EQ(ZoomedExtent(4000, FitZoom(1158, 803, 4080, 4000)), 803);
    // 4080 x 0.20075 = 819.06, and the part pixel rounds up to 820.
    EXPECT_EQ(ZoomedExtent(4080, FitZoom(1158, 803, 4080, 4000)), 820); // 819.06
    // 3 x 1.5 = 4.5 rounds up to 5.
    EXPECT_EQ(ZoomedExtent(3, 150), 5);   // 4.5
    EXPECT_EQ(ZoomedExtent(10, 100), 10);
    EXPECT_EQ(ZoomedExtent(0, 100), 0);
}

} // namespace
} // namespace tav
