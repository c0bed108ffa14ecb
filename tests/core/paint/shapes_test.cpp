/*
 * Checks shape drawing and pen strokes on tiny pictures compared row by row: each ShapeKind
 * outlined and filled, corner clamping, dotted, clear and wide pens, the pen-width menu, the Ctrl
 * square constraint, the spray area and polygon spans. DrawShape takes a pointer to a fill colour,
 * and null draws the outline only.
 */
#include "core/paint/shapes.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::TestPicture;
using Rows = std::vector<std::string>;

// The pen colour is the character itself, so drawn pixels read back as that character in the rows.
Pen SolidPen(char c, int w = 1) { return Pen{uint32_t(c), w, PenStyle::Solid}; }

TEST(Shapes, OutlineAndFilledShapesOnSmallBoxes) {
    struct Case { ShapeKind kind; bool filled; int x1, y1, x2, y2; Rows expect; };
    const std::vector<Case> cases{
        {ShapeKind::Rectangle, false, 1, 1, 6, 5, {".......", ".#####.", ".#...#.", ".#...#.", ".#####.", "......."}},
        {ShapeKind::Rectangle, true, 6, 5, 1, 1, {".......", ".#####.", ".#fff#.", ".#fff#.", ".#####.", "......."}},
        {ShapeKind::Line, false, 0, 0, 6, 3, {"#......", ".##....", "...##..", ".....##", ".......", "......."}},
        {ShapeKind::Ellipse, false, 0, 0, 7, 5, {".#####.", "#.....#", "#.....#", "#.....#", ".#####.", "......."}},
        {ShapeKind::Ellipse, true, 7, 5, 0, 0, {".#####.", "#fffff#", "#fffff#", "#fffff#", ".#####.", "......."}},
        {ShapeKind::Diamond, false, 0, 0, 6, 4, {"...#...", ".##.##.", "#.....#", ".##.##.", "...#...", "......."}},
        {ShapeKind::Diamond, true, 0, 0, 6, 4, {"...#...", ".##f##.", "#fffff#", ".##f##.", "...#...", "......."}},
    };
    for (const auto& c : cases) {
        TestPicture p(7, 6);
        const uint32_t fill = 'f';
        DrawShape(p.raster(), c.kind, c.x1, c.y1, c.x2, c.y2, SolidPen('#'), c.filled ? &fill : nullptr);
        EXPECT_EQ(p.rows(), c.expect) << int(c.kind) << " filled " << c.filled;
    }
}

TEST(Shapes, RoundedRectangleCutsItsCornersOnly) {
    TestPicture p(20, 12);
    DrawShape(p.raster(), ShapeKind::RoundRect, 0, 0, 20, 12, SolidPen('#'), nullptr);
    // (1, 0) sits beside a corner, so the rounding cuts more than the corner pixel. The edge
    // midpoints stay drawn, and the centre stays empty because no fill is given.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {19, 0}, {0, 11}, {19, 11}, {1, 0}})
        EXPECT_EQ(p.at(x, y), 0u) << x << "," << y;
    for (auto [x, y] : std::vector<std::pair<int, int>>{{10, 0}, {10, 11}, {0, 6}, {19, 6}})
        EXPECT_EQ(p.at(x, y), uint32_t('#')) << x << "," << y;
    EXPECT_EQ(p.at(10, 6), 0u);
}

TEST(Shapes, CornersBeyondThePictureAreClampedToItsEdge) {
    TestPicture a(6, 4), b(6, 4);
    // Corners (-5, -7) and (40, 30) clamp to (0, 0) and (6, 4), the far edge, which draws on the
    // last column and row.
    DrawShape(a.raster(), ShapeKind::Rectangle, -5, -7, 40, 30, SolidPen('#'), nullptr);
    DrawShape(b.raster(), ShapeKind::Rectangle, 0, 0, 6, 4, SolidPen('#'), nullptr);
    EXPECT_EQ(a.rows(), b.rows());
    EXPECT_EQ(a.rows(), (Rows{"######", "#....#", "#....#", "######"}));
}

TEST(Shapes, DashedPenLeavesGapsAlongTheLine) {
    TestPicture p(40, 1);
    PenStroke s(Pen{'#', 1, PenStyle::Dot});
    s.moveTo(0, 0);
    s.lineTo(p.raster(), 39, 0);
    // The Dot style repeats three pixels on and three off from the start, so pixel 39 falls in a
    // gap.
    EXPECT_EQ(p.rows()[0], "###...###...###...###...###...###...###.");
}

TEST(Shapes, ClearPenDrawsNothingButTheFill) {
    TestPicture p(5, 4);
    const uint32_t f = 'f';
    DrawShape(p.raster(), ShapeKind::Rectangle, 0, 0, 5, 4, Pen{'#', 1, PenStyle::Clear}, &f);
    EXPECT_EQ(p.rows(), (Rows{"fffff", "fffff", "fffff", "fffff"}));
}

TEST(Shapes, WidePenStampsAroundThePath) {
    TestPicture p(7, 5);
    PenStroke s(SolidPen('#', 3));
    s.moveTo(1, 2);
    s.lineTo(p.raster(), 5, 2);
    // Width 3 stamps a 3 x 3 block centred on each path point, so the line from x 1 to 5 spreads
    // to columns 0..6 and rows 1..3.
    EXPECT_EQ(p.rows(), (Rows{".......", "#######", "#######", "#######", "......."}));
}

TEST(Shapes, PenWidthChooserItems) {
    // Items 0 to 8 choose widths, and items past 8 fall back to 1.
    const int expect[] = {1, 1, 2, 3, 4, 6, 8, 12, 20, 1, 1, 1, 1, 1};
    for (int i = 0; i < 14; ++i) EXPECT_EQ(PenWidthForItem(i), expect[i]) << i;
}

TEST(Shapes, CtrlSquareConstraint) {
    // The larger distance sets both sides. From (10, 10) to (30, 14), dx 20 beats dy 4, so y
    // becomes 10 + 20. The smaller side keeps its sign, and a zero one goes negative.
    EXPECT_EQ(ConstrainSquare(10, 10, 30, 14), std::make_pair(30, 30));
    EXPECT_EQ(ConstrainSquare(10, 10, 30, 10), std::make_pair(30, -10)); // level: upwards
    EXPECT_EQ(ConstrainSquare(10, 10, 12, 25), std::make_pair(25, 25));
    EXPECT_EQ(ConstrainSquare(10, 10, 8, 25), std::make_pair(-5, 25));
}

TEST(Shapes, SprayStaysRightOfAndBelowThePressPoint) {
    TestPicture p(40, 40);
    std::mt19937 rng(7);
    Spray(p.raster(), 10, 12, '#', rng);
    int count = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x)
            if (p.at(x, y)) {
                ++count;
                // Sprayed points lie in the 14 x 14 square whose top-left corner is the press
                // point.
                EXPECT_TRUE(x >= 10 && x <= 23 && y >= 12 && y <= 25) << x << "," << y;
            }
    EXPECT_GT(count, 15);
    EXPECT_LE(count, 25);
    TestPicture edge(4, 4);
    Spray(edge.raster(), 2, 2, '#', rng); // most points fall outside: skipped
}

TEST(Shapes, PolygonSpansUseThePixelCentres) {
    TestPicture p(6, 6);
    PolygonSpans({{0, 0}, {5, 0}, {5, 5}, {0, 5}}, 6, 6, [&](int y, int a, int b) {
        for (int x = a; x <= b; ++x) p.raster().at(x, y) = '#';
    });
    // Sampling at pixel centres, the square from 0 to 5 covers columns and rows 0..4, and the span
    // ends given to the callback are inclusive.
    EXPECT_EQ(p.rows(), (Rows{"#####.", "#####.", "#####.", "#####.", "#####.", "......"}));
}

} // namespace
} // namespace tav
