// Colour replacement and the BMP export of the editor's picture.
#include "core/base/errors.h"
#include "core/base/file_io.h"
#include "core/paint/color_replace.h"
#include "core/paint/picture_export.h"
#include "paint_test_util.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::TestPicture;
using test::Rows;

TEST(ColorReplace, TheMappedColorsGoBackIntoTheArea) {
    TestPicture p(Rows{"abcd", "efgh"});
    const PixelRect area = ColorReplacementArea(PixelRect{1, 0, 3, 2}, 4, 2);
    Bitmap mapped = RectToBitmap(p.raster(), area);
    ASSERT_EQ(mapped.width, 2);
    mapped.setPixel(0, 0, RasterColor('x'));
    mapped.setPixel(1, 1, RasterColor('y'));
    ASSERT_TRUE(ApplyColorReplacement(p.raster(), area, mapped));
    // Written back as colours, with the top byte of colour pixels.
    EXPECT_EQ(p.at(1, 0), RasterPixel(RasterColor('x')));
    EXPECT_EQ(p.at(2, 1), RasterPixel(RasterColor('y')));
    EXPECT_EQ(p.at(0, 0), uint32_t('a'));
    EXPECT_EQ(p.at(3, 1), uint32_t('h'));
    const PixelRect whole = ColorReplacementArea(std::nullopt, 4, 2);
    EXPECT_EQ(whole.right, 4);
    EXPECT_EQ(whole.bottom, 2);
    EXPECT_FALSE(ApplyColorReplacement(p.raster(), whole, mapped)); // not the area's size
}

TEST(PictureExport, PaletteColorsGiveAnEightBitBmp) {
    TestPicture p(2, 2);
    p.px = {RasterPixel(GetPaletteColor(9)), RasterPixel(GetPaletteColor(1)),
            RasterPixel(GetPaletteColor(255)), RasterPixel(GetPaletteColor(0))};
    std::vector<uint8_t> expect = {'B', 'M', 0x3E, 0x04, 0, 0, 0, 0, 0, 0, 0x36, 0x04, 0, 0, // 1086 bytes, pixels at 1078
                                   40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 8, 0,           // 2 x 2, 8 bits
                                   0, 0, 0, 0, 8, 0, 0, 0,                                    // no compression, 8 bytes
                                   0x13, 0x0B, 0, 0, 0x13, 0x0B, 0, 0,                        // 72 dpi
                                   0, 1, 0, 0, 0, 0, 0, 0};                                   // 256 colours
    for (TColor c : PaletteColors) expect.insert(expect.end(), {ColorB(c), ColorG(c), ColorR(c), 0});
    expect.insert(expect.end(), {255, 0, 0, 0, 9, 1, 0, 0}); // bottom row first, rows padded to 4
    EXPECT_EQ(PictureBmpBytes(p.raster()), expect);

    const test::TempDir dir;
    const std::string path = dir.file("花型.bmp");
    ExportPictureBmp(p.raster(), path);
    EXPECT_EQ(ReadFileBytes(path), expect);
    EXPECT_THROW(ExportPictureBmp(p.raster(), dir.file("missing/x.bmp")), FileError);
}

TEST(PictureExport, OtherColorsGiveTwentyFourBits) {
    TestPicture p(1, 1);
    p.px = {RasterPixel(MakeColor(1, 2, 3))};
    const std::vector<uint8_t> bmp = PictureBmpBytes(p.raster());
    ASSERT_GT(bmp.size(), 30u);
    EXPECT_EQ(bmp[28], 24);
    EXPECT_EQ(std::vector<uint8_t>(bmp.end() - 4, bmp.end()), (std::vector<uint8_t>{3, 2, 1, 0}));
}

// The first palette entry of a colour, found by looking at every entry.
int FirstEntryOf(TColor c) {
    for (size_t i = 0; i < PaletteColors.size(); ++i)
        if (PaletteColors[i] == c) return int(i);
    return -1;
}

// Every pixel's palette number, into rows of the stride given, also for a
// picture large enough to be worked on by several threads; the top byte of
// a pixel is not part of its colour.
TEST(PictureExport, PaletteNumbersOfEveryPixel) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{3, 2}, {1500, 1400}}) {
        TestPicture p(w, h);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                p.px[size_t(y) * size_t(w) + size_t(x)] =
                    RasterPixel(GetPaletteColor((x / 5 * 7 + y / 3 * 13) % 256)) & (x % 2 ? 0xFFFFFFFFu : 0x00FFFFFFu);
        const std::ptrdiff_t stride = w + 3;
        std::vector<uint8_t> numbers(size_t(stride) * size_t(h), 0xAB);
        ASSERT_TRUE(PaletteNumbers(p.raster(), numbers.data(), stride)) << w;
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x)
                ASSERT_EQ(numbers[size_t(y * stride + x)], FirstEntryOf(RasterColor(p.at(x, y)))) << x << "," << y;
            for (int x = w; x < stride; ++x) ASSERT_EQ(numbers[size_t(y * stride + x)], 0xAB); // the rows' gaps stay
        }
    }
}

// One pixel of another colour anywhere, and the picture has no numbers.
TEST(PictureExport, NoPaletteNumbersForOtherColors) {
    for (const auto& [w, h] : std::vector<std::pair<int, int>>{{3, 2}, {1500, 1400}}) {
        for (const auto& [x, y] : std::vector<std::pair<int, int>>{{0, 0}, {w - 1, h - 1}, {w / 2, h / 2}}) {
            TestPicture p(w, h, RasterPixel(GetPaletteColor(9)));
            p.px[size_t(y) * size_t(w) + size_t(x)] = RasterPixel(MakeColor(1, 2, 3));
            std::vector<uint8_t> numbers(size_t(w) * size_t(h));
            EXPECT_FALSE(PaletteNumbers(p.raster(), numbers.data(), w)) << w << ": " << x << "," << y;
        }
    }
}

} // namespace
} // namespace tav
