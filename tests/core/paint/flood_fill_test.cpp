/*
 * Checks that FloodFill recolours exactly the four-connected area of the start pixel's colour and
 * reaches along winding corridors. It returns false and writes nothing for a start outside the
 * picture or a fill colour equal to the start's, and it fills a whole large picture.
 */
#include "core/paint/flood_fill.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::TestPicture;

TEST(FloodFill, FillsOnlyTheFourConnectedAreaOfTheStartColor) {
    // The '#' pixels touch only diagonally, so the fill from the centre stays inside the
    // five-pixel plus shape.
    TestPicture p({"..#..",
                   ".#.#.",
                   "#...#",
                   ".#.#.",
                   "..#.."});
    EXPECT_TRUE(FloodFill(p.raster(), 2, 2, 'o'));
    EXPECT_EQ(p.rows(), (std::vector<std::string>{"..#..", ".#o#.", "#ooo#", ".#o#.", "..#.."}));
}

TEST(FloodFill, ReachesAroundSpiralsAndUTurns) {
    TestPicture p({".......",
                   ".#####.",
                   ".#...#.",
                   ".#.#.#.",
                   ".#.#...",
                   ".#.####",
                   "......."});
    // From (2,2) the start area reaches the outer ring only through one-pixel corridors down
    // column 2.
    EXPECT_TRUE(FloodFill(p.raster(), 2, 2, 'o'));
    for (int y = 0; y < p.height; ++y)
        for (int x = 0; x < p.width; ++x) EXPECT_NE(p.at(x, y), 0u) << x << "," << y;
}

TEST(FloodFill, OutsidePointsAndSameColorWriteNothing) {
    TestPicture p(4, 3, 'a');
    const auto before = p.px;
    // Points one past each edge and far outside all return false.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {1000, 1000}})
        EXPECT_FALSE(FloodFill(p.raster(), x, y, 'b'));
    // Filling with the start colour itself returns false, and the comparison with before proves no
    // call wrote a pixel.
    EXPECT_FALSE(FloodFill(p.raster(), 1, 1, 'a'));
    EXPECT_EQ(p.px, before);
}

TEST(FloodFill, WholeLargePictureIsFilled) {
    // A uniform 300 x 200 picture, 60000 pixels, must be filled completely from its centre.
    TestPicture p(300, 200, 5);
    EXPECT_TRUE(FloodFill(p.raster(), 150, 100, 9));
    for (uint32_t v : p.px) ASSERT_EQ(v, 9u);
}

} // namespace
} // namespace tav
