/*
 * Checks the selection builders on small character pictures: the magic wand in its three modes and
 * its per-channel tolerance, rectangle ordering and clipping, and a polygon lasso filled through
 * FillSelection. Each result is compared as a whole mask built by MaskRows.
 */
#include "core/paint/selection.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::TestPicture;
using Rows = std::vector<std::string>;

// Renders a selection as one string per row, with 'x' where contains reports the pixel and '.'
// elsewhere, so a whole mask compares in one assertion.
Rows MaskRows(const Selection& s, int w, int h) {
    Rows out;
    for (int y = 0; y < h; ++y) {
        std::string r;
        for (int x = 0; x < w; ++x) r += s.contains(x, y) ? 'x' : '.';
        out.push_back(r);
    }
    return out;
}

// A ring of 'r' around a hole holding 'A' (far from 'r') and background, beside a second
// area of 'r' not connected to the ring.
const Rows kRing{"......r",
                 ".rrrr.r",
                 ".rA.r..",
                 ".rrrr..",
                 "......."};

TEST(Selection, MagicWandModes) {
    TestPicture p(kRing);
    struct Case { WandMode mode; Rows expect; };
    for (const auto& c : std::vector<Case>{
             {WandMode::Global, {"......x", ".xxxx.x", ".x..x..", ".xxxx..", "......."}},
             {WandMode::Connected, {".......", ".xxxx..", ".x..x..", ".xxxx..", "......."}},
             {WandMode::Outline, {".......", ".xxxx..", ".xxxx..", ".xxxx..", "......."}}}) {
        // The press at (1, 1) lands on the ring's 'r'. Global takes every 'r', Connected only the
        // ring, and Outline also the hole the ring encloses.
        Selection s = MagicWandSelection(p.raster(), 1, 1, c.mode);
        EXPECT_EQ(MaskRows(s, p.width, p.height), c.expect) << int(c.mode);
    }
    // (7, 0) is one past the last column of the 7-wide picture, so, like the negative x below, it
    // selects nothing.
    EXPECT_TRUE(MagicWandSelection(p.raster(), 7, 0, WandMode::Global).empty());
    EXPECT_TRUE(MagicWandSelection(p.raster(), -1, 0, WandMode::Connected).empty());
}

TEST(Selection, WandToleranceIsPerChannel) {
    EXPECT_TRUE(ColorsWithin(0x102030, 0x1F2F3F, 15));
    EXPECT_FALSE(ColorsWithin(0x102030, 0x102040, 15));
    TestPicture p(3, 1);
    p.px = {0x808080, 0x8F8F8F, 0x909090};
    // Distance is measured from the pressed colour. 0x8F8F8F is 15 per channel away and joins;
    // 0x909090 is 16 away and stays out, although it is only 1 from its neighbour.
    Selection s = MagicWandSelection(p.raster(), 0, 0, WandMode::Connected);
    EXPECT_EQ(MaskRows(s, 3, 1), Rows{"xx."});
}

TEST(Selection, RectangleIsClippedAndOrdered) {
    // Corners (5, 4) and (-2, 1) are put in order and clipped to the 4 x 3 picture, giving the box
    // 0, 1, 4, 3.
    Selection s = RectSelection(5, 4, -2, 1, 4, 3);
    EXPECT_EQ(s.box.left, 0);
    EXPECT_EQ(s.box.top, 1);
    EXPECT_EQ(s.box.right, 4);
    EXPECT_EQ(s.box.bottom, 3);
    EXPECT_TRUE(RectSelection(10, 10, 12, 12, 4, 3).empty());
}

TEST(Selection, LassoAndFillTouchOnlyTheShape) {
    TestPicture p(6, 6, 'w');
    Selection s = PolygonSelection({{0, 0}, {5, 5}, {0, 5}}, 6, 6);
    EXPECT_TRUE(FillSelection(p.raster(), s, 'b'));
    EXPECT_EQ(p.rows(), (Rows{"wwwwww", "bwwwww", "bbwwww", "bbbwww", "bbbbww", "wwwwww"}));
    EXPECT_FALSE(FillSelection(p.raster(), Selection{}, 'b'));
}

} // namespace
} // namespace tav
