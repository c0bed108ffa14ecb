#include "editor/bitmap_image.h"
#include "core/paint/color_count.h"
#include "core/paint/paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Large enough to be filled in bands on several threads and in huge pages;
// odd sizes so that the bands and the rows do not divide evenly.
constexpr int kW = 2053, kH = 2047;

// A colour that differs from pixel to pixel and row to row.
QRgb Expected(int x, int y) { return qRgb((x * 7 + y) & 0xFF, (x + y * 3) & 0xFF, (x ^ y) & 0xFF); }

// How many pixels of img differ from Expected (or from the colour table's
// colour of index (x + y) % 256 for an 8-bit picture).
int64_t Mismatches(const QImage& img, const Bitmap* table = nullptr) {
    int64_t bad = 0;
    for (int y = 0; y < img.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb want = table ? ToQRgb(table->colorTable[size_t((x + y) % 256)]) : Expected(x, y);
            bad += row[x] != want;
        }
    }
    return bad;
}

TEST(BitmapImage, LargeBitmapsOfBothDepthsConvertPixelForPixel) {
    Bitmap rgb = Bitmap::create(kW, kH, PixelFormat::pf24bit);
    for (int y = 0; y < kH; ++y) {
        uint8_t* row = rgb.row(y);
        for (int x = 0; x < kW; ++x) {
            const QRgb c = Expected(x, y);
            row[3 * x] = uint8_t(qBlue(c));
            row[3 * x + 1] = uint8_t(qGreen(c));
            row[3 * x + 2] = uint8_t(qRed(c));
        }
    }
    const QImage fromRgb = BitmapToImage(rgb);
    ASSERT_EQ(fromRgb.size(), QSize(kW, kH));
    EXPECT_EQ(fromRgb.format(), QImage::Format_RGB32);
    EXPECT_EQ(Mismatches(fromRgb), 0);
    EXPECT_EQ(ImageToBitmap(fromRgb).pixels, rgb.pixels);
    // The count taken from the bitmap on opening is the picture's.
    EXPECT_EQ(ColorTally::Of(rgb).Distinct(), test::DistinctColors(ReadRaster(fromRgb)));

    Bitmap indexed = Bitmap::create(kW, kH, PixelFormat::pf8bit);
    for (int i = 0; i < 256; ++i) indexed.colorTable[size_t(i)] = MakeColor(uint8_t(i), uint8_t(255 - i), uint8_t(i * 5));
    for (int y = 0; y < kH; ++y)
        for (int x = 0; x < kW; ++x) indexed.row(y)[x] = uint8_t((x + y) % 256);
    const QImage fromIndexed = BitmapToImage(indexed);
    ASSERT_EQ(fromIndexed.size(), QSize(kW, kH));
    EXPECT_EQ(Mismatches(fromIndexed, &indexed), 0);
    indexed.colorTable[5] = indexed.colorTable[6];
    EXPECT_EQ(ColorTally::Of(indexed).Distinct(), test::DistinctColors(ReadRaster(BitmapToImage(indexed))));
}

TEST(BitmapImage, AColourTableKeepsEveryEntryInItsPlace) {
    std::array<TColor, 256> table{};
    for (size_t i = 0; i < table.size(); ++i) table[i] = MakeColor(uint8_t(i), uint8_t(255 - i), uint8_t(i * 3));
    const QList<QRgb> qt = ColorTableOf(table);
    ASSERT_EQ(qt.size(), 256);
    for (int i = 0; i < 256; ++i) EXPECT_EQ(qt[i], qRgb(i, 255 - i, (i * 3) & 0xFF)) << i;
}

TEST(BitmapImage, LargeImageCopiesAndDetachesLikeAnyImage) {
    QImage img = NewLargeImage(kW, kH);
    ASSERT_EQ(img.size(), QSize(kW, kH));
    EXPECT_EQ(img.format(), QImage::Format_RGB32);
    img.fill(qRgb(1, 2, 3));
    QImage copy = img;
    copy.setPixel(0, 0, qRgb(9, 9, 9));
    EXPECT_EQ(img.pixel(0, 0), qRgb(1, 2, 3));
    EXPECT_EQ(copy.pixel(0, 0), qRgb(9, 9, 9));
    // Below the size worth huge pages it is a plain image.
    EXPECT_EQ(NewLargeImage(3, 2).size(), QSize(3, 2));
}

TEST(BitmapImage, PicturesAndImagesKeepEachOthersPixels) {
    QImage img(7, 5, QImage::Format_ARGB32);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) img.setPixel(x, y, Expected(x, y));
    const Picture32 p = ImagePicture(img);
    ASSERT_EQ(p.width(), 7);
    ASSERT_EQ(p.height(), 5);
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 7; ++x) EXPECT_EQ(p.raster().at(x, y), Expected(x, y)) << x << "," << y;
    // Painting on the image over a raster writes the raster's pixels.
    QImage over = RasterImage(p.raster());
    over.setPixel(3, 2, qRgb(1, 2, 3));
    EXPECT_EQ(p.raster().at(3, 2), qRgb(1, 2, 3));
    EXPECT_EQ(over.bits(), reinterpret_cast<uchar*>(p.raster().bits));
}

} // namespace
} // namespace tav
