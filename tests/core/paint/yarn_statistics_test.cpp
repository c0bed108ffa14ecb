#include "core/paint/yarn_statistics.h"
#include "core/paint/picture_bitmap.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>
#include <cmath>

namespace tav {
namespace {

using test::TestPicture;

// The picture's colours as a 24-bit bitmap, as a face with colours off the
// palette comes out of the library.
Bitmap AsBitmap(TestPicture p) { return RectToBitmap(p.raster(), {0, 0, p.width, p.height}); }

// A 10 x 10 picture: 60 pixels of colour number 9 (编, sky blue) and 40 of
// colour number 1 (集, maroon).
TestPicture SixtyForty() {
    TestPicture p(10, 10, RasterPixel(GetPaletteColor(9)));
    for (int i = 0; i < 40; ++i) p.px[size_t(i) * 2 + 1] = RasterPixel(GetPaletteColor(1));
    return p;
}

TEST(YarnStatistics, CountsColorNumbersByTheNearestColorRule) {
    TestPicture p = SixtyForty();
    p.px[0] = RasterPixel(MakeColor(250, 1, 3)); // next to red, colour number 249
    const auto counts = CountColorNumbers(AsBitmap(p));
    EXPECT_EQ(counts[9], 59u);
    EXPECT_EQ(counts[1], 40u);
    EXPECT_EQ(counts[249], 1u);
    uint64_t total = 0;
    for (uint64_t n : counts) total += n;
    EXPECT_EQ(total, 100u);
}

TEST(YarnStatistics, RepeatedRowsCountAsOftenAsTheyStand) {
    // 2000 x 12: rows of four colour runs repeat in blocks of three; row 7
    // differs from row 6 in its last pixel only; rows 9 to 11 are equal but
    // have a new colour every pixel, too many runs to be kept.
    const int w = 2000, h = 12;
    const int numbers[4] = {1, 9, 249, 3};
    TestPicture p(w, h, 0);
    uint64_t want[256] = {};
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int n = numbers[(x / 500 + y / 3) % 4];
            if (y == 7 && x == w - 1) n = 4;
            if (y >= 9) n = x % 256;
            p.px[size_t(y) * w + size_t(x)] = RasterPixel(PaletteColors[size_t(n)]);
            ++want[NearestColorNumber(PaletteColors[size_t(n)])];
        }
    const auto counts = CountColorNumbers(AsBitmap(p));
    for (size_t n = 0; n < 256; ++n) EXPECT_EQ(counts[n], want[n]) << n;
}

TEST(YarnStatistics, BitmapsCountAsTheirColors) {
    // 8 bits: indices 0 and 5 both hold sky blue, index 7 a colour next to
    // red; 24 bits: the same colours written out.
    Bitmap b8 = Bitmap::create(5, 2, PixelFormat::pf8bit);
    b8.colorTable[5] = GetPaletteColor(9);
    b8.colorTable[0] = GetPaletteColor(9);
    b8.colorTable[7] = MakeColor(250, 1, 3);
    const uint8_t indices[] = {0, 5, 5, 7, 0, 7, 7, 0, 5, 0};
    std::copy(std::begin(indices), std::end(indices), b8.pixels.begin());
    Bitmap b24 = b8;
    b24.ConvertTo24();
    for (const Bitmap* b : {&b8, &b24}) {
        std::array<uint64_t, 256> want{};
        want[9] = 7;
        want[249] = 3;
        EXPECT_EQ(CountColorNumbers(*b), want);
    }
    EXPECT_EQ(CountColorNumbers(Bitmap{}), (std::array<uint64_t, 256>{}));
}

TEST(YarnStatistics, SharesAndLabelsForTheFloatCoefficient) {
    const auto counts = CountColorNumbers(AsBitmap(SixtyForty()));
    struct Case { double k; double share1, share9; std::string label1, label9; };
    // k = 0.5: (60 x 0.5 + 40) / 150 and (40 x 0.5 + 60) / 150.
    for (const auto& c : std::vector<Case>{{0, 0.4, 0.6, "40 %", "60 %"},
                                           {1, 0.5, 0.5, "50 %", "50 %"},
                                           {0.5, 70.0 / 150, 80.0 / 150, "46.67 %", "53.33 %"}}) {
        const auto slices = YarnStatistics(counts, c.k);
        ASSERT_EQ(slices.size(), 2u) << c.k;
        EXPECT_EQ(slices[0].number, 1);
        EXPECT_EQ(slices[0].colour, GetPaletteColor(1));
        EXPECT_NEAR(slices[0].share, c.share1, 1e-12) << c.k;
        EXPECT_EQ(slices[0].label, c.label1) << c.k;
        EXPECT_EQ(slices[1].number, 9);
        EXPECT_NEAR(slices[1].share, c.share9, 1e-12) << c.k;
        EXPECT_EQ(slices[1].label, c.label9) << c.k;
    }
}

TEST(YarnStatistics, NoSlicesWithoutPixels) {
    EXPECT_TRUE(YarnStatistics(std::array<uint64_t, 256>{}, 0.5).empty());
}

TEST(YarnStatistics, LabelsDropTrailingZeros) {
    struct Case { double share; const char* label; };
    for (auto c : std::vector<Case>{{0.6, "60 %"}, {1.0 / 3, "33.33 %"}, {0.005, "0.5 %"}, {0.12345, "12.35 %"},
                                    {1, "100 %"}, {0.10, "10 %"}, {0.1201, "12.01 %"}}) {
        EXPECT_EQ(YarnShareLabel(c.share), c.label) << c.share;
    }
}

TEST(YarnStatistics, CoefficientTextLettersCountAsZeroAndOutOfRangeIsRefused) {
    struct Case { const char* text; double k; bool refused; };
    for (auto c : std::vector<Case>{{"0", 0, false}, {"1", 1, false}, {"0.5", 0.5, false}, {" 0.25 ", 0.25, false},
                                    {"abc", 0, false}, {"", 0, false}, {"0.5x", 0, false}, {"inf", 0, false},
                                    {"0x1", 0, false}, {"1e-1", 0.1, false}, {"1.5", 1.5, true},
                                    {"-0.1", -0.1, true}, {"1e400", HUGE_VAL, true}}) {
        std::string refusal = "stale";
        EXPECT_DOUBLE_EQ(ReadFloatCoefficient(c.text, &refusal), c.k) << c.text;
        EXPECT_EQ(!refusal.empty(), c.refused) << c.text;
    }
}

} // namespace
} // namespace tav
