/*
 * Tests ResizeByHandle and StretchedLayer. ResizeByHandle moves only the edges a handle owns,
 * ignores the other axis's delta, keeps each side at least one pixel, and caps a side at
 * kMaxPatternSide. StretchedLayer fits a layer's pixels, and what they cover, to a new rectangle
 * while keeping its id.
 */
#include "core/paint/layer_resize.h"

#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::PictureOf;
using test::RasterRows;
using test::Rows;

TEST(LayerResize, EachHandleMovesItsEdgesAndASideKeepsOnePixel) {
    const PixelRect r{2, 3, 6, 5}; // 4 x 2
    struct Case { LayerHandle h; int dx, dy; PixelRect want; };
    // For Top, dy 9 stops at bottom - 1 = 4, and for Left, dx 9 stops at right - 1 = 5. Right with
    // -3 stops at left + 1 = 3.
    for (const Case& c : {Case{LayerHandle::BottomRight, 2, 1, {2, 3, 8, 6}}, Case{LayerHandle::TopLeft, -1, -2, {1, 1, 6, 5}},
                          Case{LayerHandle::Top, 5, 9, {2, 4, 6, 5}}, Case{LayerHandle::Left, 9, 9, {5, 3, 6, 5}},
                          Case{LayerHandle::Right, -3, 7, {2, 3, 3, 5}}, Case{LayerHandle::Bottom, 4, -8, {2, 3, 6, 4}},
                          Case{LayerHandle::TopRight, 1, 1, {2, 4, 7, 5}}, Case{LayerHandle::BottomLeft, 1, 1, {3, 3, 6, 6}},
                          Case{LayerHandle::Right, 99999, 0, {2, 3, 2 + kMaxPatternSide, 5}}}) {
        const PixelRect got = ResizeByHandle(r, c.h, c.dx, c.dy);
        EXPECT_EQ(std::tie(got.left, got.top, got.right, got.bottom),
                  std::tie(c.want.left, c.want.top, c.want.right, c.want.bottom))
            << int(c.h);
    }
}

TEST(LayerResize, TheLayerIsStretchedPixelForPixelWithWhatItCovers) {
    // 'b' clear: what the layer covers goes with its pixels.
    PictureLayer l{PictureOf({"ab", "cd"}), 4, 1, 7};
    l.picture.raster().at(1, 0) = kClearPixel;
    // Going from 2 x 2 to 4 x 3, result rows 0 and 1 take source row 0, and columns 2 and 3 take
    // source column 1. So the clear 'b' uncovers columns 2 and 3 in both rows.
    const PictureLayer big = StretchedLayer(l, {3, 1, 7, 4});
    EXPECT_EQ(big.id, 7u);
    EXPECT_EQ(big.x, 3);
    EXPECT_EQ(big.y, 1);
    std::vector<int> covers;
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) covers.push_back(big.covers(x, y));
    EXPECT_EQ(covers, (std::vector<int>{1, 1, 0, 0, 1, 1, 0, 0, 1, 1, 1, 1}));
    l.picture.raster().at(1, 0) = uint32_t('b');
    // Doubled and back to its size: the same pixels.
    const PictureLayer twice = StretchedLayer(l, {0, 0, 4, 4});
    // Halving the doubled layer takes back exactly the original pixels.
    EXPECT_EQ(RasterRows(StretchedLayer(twice, {0, 0, 2, 2}).picture.raster()), (Rows{"ab", "cd"}));
}

} // namespace
} // namespace tav
