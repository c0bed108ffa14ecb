// Owned pictures, their size checks, and the way between pictures and the
// core's bitmaps.
#include "core/paint/picture_bitmap.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::RasterRows;
using test::Rows;
using test::TestPicture;

TEST(Picture, SizeChecksAreSixtyFourBit) {
    EXPECT_EQ(CheckPatternSize(1, 1), "");
    EXPECT_EQ(CheckPatternSize(16384, 16384), "");
    EXPECT_EQ(CheckPatternSize(16385, 1), "图形的宽度和高度必须在 1 到 16384 之间!");
    EXPECT_NE(CheckPatternSize(0, 5), "");
    EXPECT_NE(CheckPatternSize(5, -1), "");
    EXPECT_NE(CheckPatternSize(int64_t(1) << 32 | 5, 5), ""); // would be 5 in 32 bits
}

TEST(Picture, CopyRectAndBlitClipToThePicture) {
    TestPicture p(Rows{"abcd", "efgh", "ijkl"});
    PictureResult r = CopyRect(p.raster(), {2, 1, 9, 9});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(RasterRows(r.picture.raster()), (Rows{"gh", "kl"}));
    EXPECT_FALSE(CopyRect(p.raster(), {4, 0, 6, 2}).ok());
    Picture32 canvas = Picture32::Filled(3, 2, '.');
    Blit(canvas.raster(), -1, 1, r.picture.raster());
    EXPECT_EQ(RasterRows(canvas.raster()), (Rows{"...", "h.."}));
}

TEST(PictureBitmap, ColorsKeepTheirValuesBothWays) {
    TestPicture p(2, 1);
    p.px = {RasterPixel(MakeColor(1, 2, 3)), RasterPixel(MakeColor(250, 128, 0))};
    const Bitmap b = RectToBitmap(p.raster(), {0, 0, 2, 1});
    ASSERT_EQ(b.format, PixelFormat::pf24bit);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(1, 2, 3));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(250, 128, 0));
    PictureResult back = PictureFromBitmap(b);
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.picture.raster().at(0, 0), p.px[0]);
    EXPECT_EQ(back.picture.raster().at(1, 0), p.px[1]);
    Bitmap eight = Bitmap::create(1, 1, PixelFormat::pf8bit);
    eight.row(0)[0] = 9;
    EXPECT_EQ(PictureFromBitmap(eight).picture.raster().at(0, 0), RasterPixel(GetPaletteColor(9)));
    EXPECT_FALSE(PictureFromBitmap(Bitmap::create(0, 0, PixelFormat::pf24bit)).ok());
}

} // namespace
} // namespace tav
