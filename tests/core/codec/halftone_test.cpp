/*
 * Tests the reduction of 24- and 32-bit pixel rows to 8-bit bitmaps. A picture with at most 256
 * distinct colours is expected to keep them exactly, in a table in first-seen order; with more it
 * is mapped onto HalftoneColors, each pixel to the entry a full scan finds nearest.
 * HalftoneNumbers forces the second path by placing 300 distinct filler colours ahead of the
 * colours under test, and ScanNearest is the brute-force reference the mapping must agree with.
 * SetTo8Bit is checked to leave 8-bit bitmaps untouched.
 */
#include "core/codec/halftone.h"

#include <gtest/gtest.h>
#include <random>
#include <set>

namespace tav {
namespace {

// The nearest entry by a plain scan of the whole table: smallest squared
// distance, lowest number on ties.
int ScanNearest(TColor c) {
    // best starts above the largest possible distance, 3 * 255 * 255 = 195075, so entry 0 is taken
    // on the first pass.
    int best = 1 << 30, bestN = 0;
    for (int n = 0; n < 256; ++n) {
        const TColor t = HalftoneColors[size_t(n)];
        const int dr = ColorR(t) - ColorR(c), dg = ColorG(t) - ColorG(c), db = ColorB(t) - ColorB(c);
        const int d = dr * dr + dg * dg + db * db;
        // A strict less-than keeps the lower entry when two are equally near.
        if (d < best) {
            best = d;
            bestN = n;
        }
    }
    return bestN;
}

// The halftone numbers ReduceTo8Bit gives the colours cs: they are set
// after 300 other distinct colours, so that the picture has more than 256
// and is mapped onto the halftone table. The pixels are four bytes wide,
// their fourth byte set to fourth.
std::vector<int> HalftoneNumbers(const std::vector<TColor>& cs, uint8_t fourth = 0) {
    // Filler i is MakeColor(i, i >> 8, 1), distinct for i below 300; rows of 1000 pixels hold the
    // fillers first and the colours under test after them.
    constexpr int kFillers = 300, kWidth = 1000;
    const size_t count = kFillers + cs.size();
    // Rounds up: 300 + 140 colours fit one row, 1300 need two; pixels past the last colour stay
    // zero.
    const int height = int((count + kWidth - 1) / kWidth);
    std::vector<uint8_t> bytes(size_t(kWidth) * size_t(height) * 4);
    for (size_t i = 0; i < count; ++i) {
        const TColor c = i < kFillers ? MakeColor(uint8_t(i), uint8_t(i >> 8), 1) : cs[i - kFillers];
        uint8_t* p = bytes.data() + 4 * i;
        // Pixels are stored blue, green, red, then the fourth byte.
        p[0] = ColorB(c);
        p[1] = ColorG(c);
        p[2] = ColorR(c);
        p[3] = fourth;
    }
    // The rows are handed over at four bytes a pixel and 4000 bytes a row.
    const Bitmap b = ReduceTo8Bit({bytes.data(), kWidth, height, 4 * kWidth, 4});
    // With more than 256 colours the table must be the halftone table itself.
    EXPECT_EQ(b.colorTable, HalftoneColors);
    std::vector<int> numbers;
    // Picks out only the pixels after the fillers, at row i / kWidth and column i % kWidth.
    for (size_t i = kFillers; i < count; ++i) numbers.push_back(b.row(int(i / kWidth))[i % kWidth]);
    return numbers;
}

// Fills a w by h 24-bit bitmap with the colours repeated in reading order.
Bitmap Picture24(int w, int h, const std::vector<TColor>& colours) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf24bit);
    for (int i = 0; i < w * h; ++i) b.setPixel(i % w, i / w, colours[size_t(i) % colours.size()]);
    return b;
}

TEST(Halftone, TableHoldsTheStaticColorsTheCubeAndGreysOnce) {
    // The first ten and last ten entries are the static colours shared with PaletteColors.
    for (int n = 0; n < 10; ++n) EXPECT_EQ(HalftoneColors[size_t(n)], PaletteColors[size_t(n)]) << n;
    for (int n = 246; n < 256; ++n) EXPECT_EQ(HalftoneColors[size_t(n)], PaletteColors[size_t(n)]) << n;
    const std::set<TColor> all(HalftoneColors.begin(), HalftoneColors.end());
    EXPECT_EQ(all.size(), 256u);
    // Steps of 51 give the six levels from 0 to 255 on each channel, so all 216 cube colours must
    // be present.
    for (int r = 0; r <= 255; r += 51)
        for (int g = 0; g <= 255; g += 51)
            for (int b = 0; b <= 255; b += 51)
                EXPECT_TRUE(all.count(MakeColor(uint8_t(r), uint8_t(g), uint8_t(b)))) << r << "," << g << "," << b;
    int greys = 0;
    for (TColor c : HalftoneColors) greys += ColorR(c) == ColorG(c) && ColorG(c) == ColorB(c);
    // Black, white, 808080, C0C0C0, the four cube greys and 28 more.
    EXPECT_EQ(greys, 36);
    // Each basic colour is in the table, so the nearest entry must be that exact colour.
    const std::vector<TColor> basic(BasicColors.begin(), BasicColors.end());
    const std::vector<int> numbers = HalftoneNumbers(basic);
    for (size_t i = 0; i < basic.size(); ++i) EXPECT_EQ(HalftoneColors[size_t(numbers[i])], basic[i]);
}

TEST(Halftone, NearestEntryIsTheOneAFullScanFinds) {
    std::vector<TColor> colours;
    // Every fifth level on each channel, 52 cubed = 140608 colours, plus 20000 random 24-bit ones.
    for (int r = 0; r < 256; r += 5)
        for (int g = 0; g < 256; g += 5)
            for (int b = 0; b < 256; b += 5) colours.push_back(MakeColor(uint8_t(r), uint8_t(g), uint8_t(b)));
    std::mt19937 rng(7);
    for (int i = 0; i < 20000; ++i) colours.push_back(rng() & 0xFFFFFF);
    const std::vector<int> numbers = HalftoneNumbers(colours);
    // ASSERT stops at the first mismatch and prints the colour in hex.
    for (size_t i = 0; i < colours.size(); ++i) ASSERT_EQ(numbers[i], ScanNearest(colours[i])) << std::hex << colours[i];
    // The fourth byte of a pixel plays no part.
    EXPECT_EQ(HalftoneNumbers(colours, 0xFF), numbers);
}

TEST(Halftone, FewColorsAreKeptExactlyInTheOrderTheyFirstOccur) {
    const TColor a = MakeColor(0x12, 0x34, 0x56), b = MakeColor(0x12, 0x34, 0x57), c = MakeColor(0x7F, 0x7F, 0x7F);
    // Rows: a b a / c c b
    const Bitmap src = Picture24(3, 2, {a, b, a, c, c, b});
    const Bitmap out = ReduceTo8Bit(RowsOf(src));
    ASSERT_EQ(out.format, PixelFormat::pf8bit);
    EXPECT_EQ(out.colorTable[0], a);
    EXPECT_EQ(out.colorTable[1], b);
    EXPECT_EQ(out.colorTable[2], c);
    // Entries past the colours in use are 0.
    EXPECT_EQ(out.colorTable[3], 0u);
    EXPECT_EQ(out.pixels, (std::vector<uint8_t>{0, 1, 0, 2, 2, 1}));
}

// 256 grey levels are exactly 256 colours, so none is merged, though the halftone table holds only
// 36 greys.
TEST(Halftone, GreyPicturesOfAllLevelsKeepEveryLevel) {
    Bitmap src = Bitmap::create(256, 2, PixelFormat::pf24bit);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 2; ++y) src.setPixel(x, y, MakeColor(uint8_t(x), uint8_t(x), uint8_t(x)));
    const Bitmap out = ReduceTo8Bit(RowsOf(src));
    for (int x = 0; x < 256; ++x) EXPECT_EQ(out.pixel(x, 1), src.pixel(x, 1)) << x;
}

TEST(Halftone, ManyColorsGoToTheirNearestHalftoneEntry) {
    // Every third level of each channel: 86 x 86 x 86 colours.
    Bitmap src = Bitmap::create(86 * 86, 86, PixelFormat::pf24bit);
    for (int r = 0; r < 86; ++r)
        for (int g = 0; g < 86; ++g)
            for (int b = 0; b < 86; ++b) src.setPixel(r * 86 + g, b, MakeColor(uint8_t(3 * r), uint8_t(3 * g), uint8_t(3 * b)));
    const Bitmap out = ReduceTo8Bit(RowsOf(src));
    EXPECT_EQ(out.colorTable, HalftoneColors);
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x) ASSERT_EQ(out.row(y)[x], ScanNearest(src.pixel(x, y))) << x << "," << y;
}

TEST(Halftone, ThirtyTwoBitRowsReadLikeTwentyFourBitRows) {
    for (const int count : {200, 400}) { // exact colours, then the halftone table
        std::vector<TColor> colours;
        for (int i = 0; i < count; ++i) colours.push_back(MakeColor(uint8_t(i * 3), uint8_t(i / 2), uint8_t(i * 11)));
        const Bitmap src = Picture24(25, 16, colours);
        std::vector<uint8_t> wide;
        // Adds a fourth byte 0xAB to each 24-bit pixel; the result must not change.
        for (size_t i = 0; i < src.pixels.size(); i += 3)
            wide.insert(wide.end(), {src.pixels[i], src.pixels[i + 1], src.pixels[i + 2], 0xAB});
        const Bitmap a = ReduceTo8Bit(RowsOf(src));
        const Bitmap b = ReduceTo8Bit({wide.data(), 25, 16, 25 * 4, 4});
        EXPECT_EQ(a.pixels, b.pixels);
        EXPECT_EQ(a.colorTable, b.colorTable);
        // The picture has 25 by 16 = 400 pixels; 200 colours stay exact, 400 go to the halftone
        // table.
        EXPECT_EQ(a.colorTable == HalftoneColors, count > 256);
    }
}

// SetTo8Bit leaves an 8-bit bitmap's pixels and table as they were, and turns a one-colour 24-bit
// bitmap into 8 bits with the colour kept.
TEST(Halftone, EightBitPicturesAreLeftAsTheyAre) {
    Bitmap b = Bitmap::create(2, 2, PixelFormat::pf8bit);
    b.colorTable[5] = MakeColor(1, 2, 3);
    b.pixels = {5, 5, 0, 5};
    const Bitmap before = b;
    SetTo8Bit(b);
    EXPECT_EQ(b.pixels, before.pixels);
    EXPECT_EQ(b.colorTable, before.colorTable);
    Bitmap c = Picture24(2, 1, {MakeColor(9, 9, 9)});
    SetTo8Bit(c);
    EXPECT_EQ(c.format, PixelFormat::pf8bit);
    EXPECT_EQ(c.pixel(1, 0), MakeColor(9, 9, 9));
}

} // namespace
} // namespace tav
