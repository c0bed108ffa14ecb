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

// Each side must lie in 1 to 16384; the last check shows the width is tested in 64 bits, so 2^32 +
// 5 is refused instead of being cut to 5.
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
    // The rectangle is clipped to the 4 x 3 picture, keeping columns 2 to 3 and rows 1 to 2, which
    // hold "gh" and "kl".
    PictureResult r = CopyRect(p.raster(), {2, 1, 9, 9});
    ASSERT_TRUE(r.ok());
    EXPECT_EQ(RasterRows(r.picture.raster()), (Rows{"gh", "kl"}));
    // A rectangle starting at x = 4, the picture's width, keeps nothing, so no picture results.
    EXPECT_FALSE(CopyRect(p.raster(), {4, 0, 6, 2}).ok());
    Picture32 canvas = Picture32::filled(3, 2, '.');
    // At (-1, 1) the copy's left column falls off the canvas and its second row lands below it, so
    // only 'h' arrives, at (0, 1).
    Blit(canvas.raster(), -1, 1, r.picture.raster());
    EXPECT_EQ(RasterRows(canvas.raster()), (Rows{"...", "h.."}));
}

TEST(PictureBitmap, ColorsKeepTheirValuesBothWays) {
    TestPicture p(2, 1);
    p.px = {RasterPixel(MakeColor(1, 2, 3)), RasterPixel(MakeColor(250, 128, 0))};
    // Colours that need more than a palette number give a 24-bit bitmap.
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
    // A bitmap of no pixels gives no picture.
    EXPECT_FALSE(PictureFromBitmap(Bitmap::create(0, 0, PixelFormat::pf24bit)).ok());
}

TEST(PictureBitmap, LargeBitmapsOfBothDepthsAreDrawnPixelForPixelWhereverTheyLand) {
    // Large enough to be drawn in bands on several threads; odd sizes so
    // that the bands do not divide evenly.
    constexpr int kW = 2053, kH = 2047;
    for (PixelFormat format : {PixelFormat::pf8bit, PixelFormat::pf24bit}) {
        SCOPED_TRACE(int(format));
        Bitmap b = Bitmap::create(kW, kH, format);
        // Each table entry differs, so reading the wrong index shows up as a mismatch.
        for (int i = 0; i < 256; ++i) b.colorTable[size_t(i)] = MakeColor(uint8_t(i), uint8_t(255 - i), uint8_t(i * 5));
        const auto color = [](int x, int y) { return MakeColor(uint8_t(x * 7 + y), uint8_t(x + y * 3), uint8_t(x ^ y)); };
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) {
                // 8-bit pixels hold index (x + y) % 256; for example, (300, 10) holds 54.
                if (format == PixelFormat::pf8bit) b.row(y)[x] = uint8_t((x + y) % 256);
                else b.setPixel(x, y, color(x, y));
            }
        const auto want = [&](int x, int y) {
            return RasterPixel(format == PixelFormat::pf8bit ? b.colorTable[size_t((x + y) % 256)] : color(x, y));
        };
        const Picture32 whole = BitmapPicture(b);
        // Mismatches are counted, so a bad picture gives one failure instead of millions.
        int64_t bad = 0;
        for (int y = 0; y < kH; ++y)
            for (int x = 0; x < kW; ++x) bad += whole.raster().at(x, y) != want(x, y);
        EXPECT_EQ(bad, 0);
        // Drawn partly outside a smaller raster: only what falls inside.
        Picture32 canvas = Picture32::filled(kW / 2, kH / 2, 0);
        // Canvas pixel (x, y) takes bitmap pixel (x + 3, y - 5), so canvas (0, 5) takes bitmap (3,
        // 0), and rows 0 to 4 keep their 0.
        DrawBitmap(canvas.raster(), -3, 5, b);
        bad = 0;
        for (int y = 0; y < kH / 2; ++y)
            for (int x = 0; x < kW / 2; ++x) bad += canvas.raster().at(x, y) != (y < 5 ? 0 : want(x + 3, y - 5));
        EXPECT_EQ(bad, 0);
    }
}

} // namespace
} // namespace tav
