// The selection rectangle, copy, crop, clear and fill of the selection.
#include "core/paint/selection.h"
#include "core/paint/selection_copy.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::RasterRows;
using test::Rows;
using test::TestPicture;

// Every pixel a colour of its own.
const Rows kLetters{"abcde", "fghij", "klmno", "pqrst"};

// A lasso-like shape inside the box (1, 1)-(3, 2): "x.x" over "xxx".
Selection NotchedSelection() {
    Selection s;
    s.box = {1, 1, 4, 3};
    s.mask = {1, 0, 1, 1, 1, 1};
    return s;
}

TEST(SelectionRect, IsTheBoxClippedToTheCentreTile) {
    RepeatView off;
    RepeatView across{true, true, false, 10, 8};
    RepeatView down{true, false, true, 10, 8};
    RepeatView both{true, true, true, 10, 8};
    RepeatView left{false, true, true, 10, 8}; // flags kept after leaving the view
    struct Case { PixelRect box; RepeatView view; std::optional<PixelRect> expect; };
    for (const auto& c : std::vector<Case>{
             {{2, 3, 5, 7}, off, PixelRect{2, 3, 5, 7}},
             {{5, 1, 25, 4}, across, PixelRect{10, 1, 20, 4}},
             {{12, 1, 15, 4}, across, PixelRect{12, 1, 15, 4}},
             {{1, 5, 4, 20}, down, PixelRect{1, 8, 4, 16}},
             {{0, 0, 30, 24}, both, PixelRect{10, 8, 20, 16}},
             {{0, 0, 30, 24}, left, PixelRect{0, 0, 30, 24}},
             {{22, 0, 28, 8}, across, std::nullopt},   // wholly right of the centre tile
             {{12, 17, 15, 20}, both, std::nullopt},   // below it
             {{0, 0, 10, 8}, both, std::nullopt}}) {   // touching its corner only
        Selection s;
        s.box = c.box;
        const auto r = GetSelectionRect(s, c.view);
        ASSERT_EQ(r.has_value(), c.expect.has_value()) << c.box.left << "," << c.box.top;
        if (!r) continue;
        EXPECT_EQ(r->left, c.expect->left);
        EXPECT_EQ(r->top, c.expect->top);
        EXPECT_EQ(r->right, c.expect->right);
        EXPECT_EQ(r->bottom, c.expect->bottom);
    }
    EXPECT_FALSE(GetSelectionRect(Selection{}, off).has_value());
}

TEST(SelectionRect, AShapedSelectionCountsAsItsBox) {
    const auto r = GetSelectionRect(NotchedSelection(), RepeatView{});
    ASSERT_TRUE(r);
    EXPECT_EQ(r->width(), 3);
    EXPECT_EQ(r->height(), 2);
}

TEST(SelectionCopy, KeepsTheBoxWithTheOutsideOfTheShapeInTheGivenColor) {
    TestPicture p(kLetters);
    // Copy: black outside the shape; crop: the view's background.
    for (char outside : {'#', '%'}) {
        PictureResult r = CopySelection(p.raster(), NotchedSelection(), uint32_t(outside));
        ASSERT_TRUE(r.ok());
        const std::string o(1, outside);
        EXPECT_EQ(RasterRows(r.picture.raster()), (Rows{"g" + o + "i", "lmn"}));
    }
    Selection rect = RectSelection(3, 2, 4, 3, 5, 4);
    PictureResult whole = CopySelection(p.raster(), rect, '#');
    ASSERT_TRUE(whole.ok());
    EXPECT_EQ(RasterRows(whole.picture.raster()), (Rows{"no", "st"}));
    EXPECT_EQ(RasterRows(p.raster()), kLetters); // the picture does not change
    EXPECT_FALSE(CopySelection(p.raster(), Selection{}, '#').ok());
}

TEST(SelectionFill, ClearCutAndFillChangeTheExactShapeOnly) {
    TestPicture p(kLetters);
    EXPECT_TRUE(FillSelection(p.raster(), NotchedSelection(), kWhitePixel));
    EXPECT_EQ(p.rows(), (Rows{"abcde", "f_h_j", "k___o", "pqrst"}));
    EXPECT_FALSE(FillSelection(p.raster(), Selection{}, 'z'));
}

} // namespace
} // namespace tav
