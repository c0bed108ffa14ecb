// FaceBitmap: the face a document stores, drawn here as text rows of
// palette colours ('a' is colour number 10, 'b' 11 ...; 'X' a colour off
// the palette).
#include "core/paint/face_bitmap.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace tav {
namespace {

using Rows = std::vector<std::string>;

const TColor kOffPalette = MakeColor(1, 2, 3);

TColor ColorOf(char c) { return c == 'X' ? kOffPalette : PaletteColors[size_t(10 + (c - 'a'))]; }

Picture32 PictureOf(const Rows& rows) {
    Picture32 p = Picture32::allocate(int(rows[0].size()), int(rows.size()));
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) p.raster().at(x, y) = RasterPixel(ColorOf(rows[size_t(y)][size_t(x)]));
    return p;
}

// The rows as an 8-bit bitmap with the palette as its colour table.
std::shared_ptr<const Bitmap> BitmapOf(const Rows& rows) {
    Bitmap b = Bitmap::create(int(rows[0].size()), int(rows.size()), PixelFormat::pf8bit);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.row(y)[x] = uint8_t(10 + (rows[size_t(y)][size_t(x)] - 'a'));
    return std::make_shared<const Bitmap>(std::move(b));
}

// Checks every pixel of the face against the rows.
void ExpectFace(const Bitmap& face, const Rows& want) {
    ASSERT_EQ(face.width, int(want[0].size()));
    ASSERT_EQ(face.height, int(want.size()));
    for (int y = 0; y < face.height; ++y)
        for (int x = 0; x < face.width; ++x) {
            const TColor c = ColorOf(want[size_t(y)][size_t(x)]);
            ASSERT_EQ(face.pixel(x, y), c) << x << "," << y;
            if (face.format == PixelFormat::pf8bit) {
                ASSERT_EQ(face.row(y)[x], PaletteIndexOf(c)) << x << "," << y;
            }
        }
}

const Rows kBackground{"aaaaaa", "abbbba", "abccba", "aaaaaa"};

TEST(FaceBitmap, TheLoadedBitmapUntouchedIsStoredAsItIs) {
    Bitmap foreign = Bitmap::create(5, 3, PixelFormat::pf8bit);
    foreign.colorTable[0] = kOffPalette;
    const std::vector<std::shared_ptr<const Bitmap>> loaded{
        BitmapOf(kBackground), std::make_shared<const Bitmap>(Bitmap::create(4, 4, PixelFormat::pf24bit)),
        std::make_shared<const Bitmap>(std::move(foreign))};
    for (const auto& b : loaded) {
        PatternDocument doc;
        doc.SetBitmap(b);
        const FaceBitmap face(doc);
        EXPECT_TRUE(face.shared());
        EXPECT_EQ(face.get(), b.get());
        EXPECT_EQ(doc.BackgroundBitmap(), b.get()) << "not converted";
    }
}

TEST(FaceBitmap, LayersAreDrawnOverTheBackgroundAsPaletteColourNumbers) {
    // A pasted picture hanging over the left and bottom edges, and a merged
    // layer whose corners are transparent, above it.
    const auto addLayers = [](PatternDocument& doc) {
        doc.AddLayer({PictureOf({"dd", "dd", "dd"}), -1, 2, {}});
        Picture32 merged = PictureOf({"eee", "eee"});
        merged.raster().at(0, 0) = merged.raster().at(2, 0) = kClearPixel;
        doc.AddLayer({std::move(merged), 3, 0});
    };
    const Rows want{"aaaaea", "abbeee", "dbccba", "daaaaa"};
    for (bool loaded : {true, false}) {
        SCOPED_TRACE(loaded ? "background still the loaded bitmap" : "background drawn on");
        PatternDocument doc;
        if (loaded) doc.SetBitmap(BitmapOf(kBackground));
        else doc.SetPicture(PictureOf(kBackground));
        addLayers(doc);
        const FaceBitmap face(doc);
        EXPECT_FALSE(face.shared());
        EXPECT_EQ(face->format, PixelFormat::pf8bit);
        EXPECT_EQ(face->colorTable, PaletteColors);
        ExpectFace(*face, want);
        EXPECT_EQ(doc.BackgroundBitmap() != nullptr, loaded) << "the document is only read";
    }
}

TEST(FaceBitmap, APictureDrawnOnWithoutLayersIsWrittenAsColourNumbers) {
    PatternDocument doc;
    doc.SetBitmap(BitmapOf(kBackground));
    doc.EditStep([](const Raster32& r) { r.at(0, 3) = RasterPixel(ColorOf('f')); });
    const FaceBitmap face(doc);
    EXPECT_EQ(face->format, PixelFormat::pf8bit);
    ExpectFace(*face, {"aaaaaa", "abbbba", "abccba", "faaaaa"});
}

TEST(FaceBitmap, OnePixelOffThePaletteGivesTwentyFourBitsWithEveryColourKept) {
    ASSERT_LT(PaletteIndexOf(kOffPalette), 0);
    PatternDocument doc;
    doc.SetPicture(PictureOf(kBackground));
    doc.AddLayer({PictureOf({"X"}), 5, 3, {}});
    const FaceBitmap face(doc);
    EXPECT_EQ(face->format, PixelFormat::pf24bit);
    ExpectFace(*face, {"aaaaaa", "abbbba", "abccba", "aaaaaX"});
}

// In the repeat view the face lies at the centre tile: a layer pasted over
// it is placed from the face's corner, what lies beside the face is left out,
// and the colour count is the face's.
TEST(FaceBitmap, InTheRepeatViewTheFaceIsTheCentreTile) {
    PatternDocument doc;
    doc.SetBitmap(BitmapOf(kBackground));
    ASSERT_EQ(doc.EnterRepeatView(true, false), "");
    doc.AddLayer({PictureOf({"cc"}), 11, 2, {}});
    const FaceBitmap face(doc);
    ExpectFace(*face, {"aaaaaa", "abbbba", "abccbc", "aaaaaa"});
    EXPECT_EQ(doc.DistinctColors(), 3u);
}

} // namespace
} // namespace tav
