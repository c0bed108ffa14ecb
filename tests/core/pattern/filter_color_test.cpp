/*
 * Checks the colour filter that maps an 8-bit picture onto the palette. AnalyzeColors lists each
 * used index once, in order of first appearance, with a proposed palette number. ChooseTarget and
 * HideTarget edit an entry, and ApplyColorMap then rewrites the pixels and replaces the colour
 * table with PaletteColors. Both AnalyzeColors and ApplyColorMap refuse 24-bit pictures.
 */
#include "core/pattern/filter_color.h"

#include "core/base/errors.h"

#include <gtest/gtest.h>
#include <random>

namespace tav {
namespace {

// Splits 0xRRGGBB into its three bytes, so 0x00007F has only 127 in blue.
constexpr TColor Rgb(uint32_t rrggbb) { return MakeColor(uint8_t(rrggbb >> 16), uint8_t(rrggbb >> 8), uint8_t(rrggbb)); }

// An 8-bit picture with its own table: index i holds colour table[i].
Bitmap Indexed(int w, int h, std::vector<uint8_t> pixels, const std::vector<std::pair<int, TColor>>& table) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
    // The table is cleared first, so only the listed indices carry a colour.
    b.colorTable.fill(0);
    for (const auto& [i, c] : table) b.colorTable[size_t(i)] = c;
    b.pixels = std::move(pixels);
    return b;
}

TEST(FilterColor, EntriesFollowTheFirstOccurrenceWithSpecialProposals) {
    // Rows: 40 200 40 / 3 200 7
    const Bitmap b = Indexed(3, 2, {40, 200, 40, 3, 200, 7},
                             {{40, Rgb(0x7F7F7F)}, {200, Rgb(0x00007F)}, {3, Rgb(0xFE0000)}, {7, Rgb(0x123456)}});
    // With false, the proposals include the special cases named below rather than only the nearest
    // number.
    const std::vector<TColorConv> list = AnalyzeColors(b, false);
    ASSERT_EQ(list.size(), 4u);
    const int order[] = {40, 200, 3, 7};
    // Silver for mid-grey, black for dark blue (127 against blue's 128),
    // red for nearly red, black for a dark blue-grey.
    const int proposed[] = {7, 0, 249, 0};
    for (size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(list[k].sourceIndex, order[k]);
        EXPECT_TRUE(list[k].mapped);
        EXPECT_EQ(list[k].sourceColor, b.colorTable[size_t(order[k])]);
        EXPECT_EQ(list[k].targetNumber, proposed[k]) << k;
        EXPECT_EQ(list[k].targetColor, PaletteColors[size_t(proposed[k])]);
    }
}

TEST(FilterColor, TheWholePaletteKeepsPaletteColorsAndTakesTheNearestNumber) {
    const Bitmap b = Indexed(4, 1, {1, 2, 3, 4},
                             {{1, Rgb(0x7F7F7F)}, {2, Rgb(0xDF0000)}, {3, Rgb(0x010065)}, {4, Rgb(0xA6CAF0)}});
    // With true, each colour takes the nearest palette number, so mid-grey goes to 248 here
    // instead of 7.
    const std::vector<TColorConv> list = AnalyzeColors(b, true);
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[0].targetNumber, 248);
    EXPECT_EQ(list[1].targetNumber, 10);
    EXPECT_EQ(list[2].targetNumber, 139);
    EXPECT_EQ(list[3].targetNumber, 9);
}

TEST(FilterColor, OneColorGivesOneEntryAndConfirmingMapsEveryPixel) {
    // Twenty pixels of index 17 give one entry. After applying it, the picture stays 8-bit, its
    // table becomes the palette and every pixel becomes 250.
    Bitmap b = Indexed(5, 4, std::vector<uint8_t>(20, 17), {{17, Rgb(0x00FE01)}});
    const std::vector<TColorConv> list = AnalyzeColors(b, false);
    ASSERT_EQ(list.size(), 1u);
    ApplyColorMap(b, list);
    EXPECT_EQ(b.format, PixelFormat::pf8bit);
    EXPECT_EQ(b.colorTable, PaletteColors);
    EXPECT_EQ(b.pixels, std::vector<uint8_t>(20, 250)); // lime
}

TEST(FilterColor, ChoicesHiddenTargetsAndMergedEntriesAreApplied) {
    Bitmap b = Indexed(4, 1, {0, 1, 2, 3}, {{0, Rgb(0x000000)}, {1, Rgb(0x111111)}, {2, Rgb(0xEEEEEE)}, {3, Rgb(0x808000)}});
    std::vector<TColorConv> list = AnalyzeColors(b, false);
    ASSERT_EQ(list.size(), 4u);
    // ChooseTarget sets the number and the colour together.
    ChooseTarget(list[2], PaletteColors[123]);
    EXPECT_EQ(list[2].targetNumber, 123);
    EXPECT_EQ(list[2].targetColor, PaletteColors[123]);
    // A hidden entry is no longer mapped, yet ApplyColorMap still writes its target number.
    HideTarget(list[3]);
    EXPECT_FALSE(list[3].mapped);
    const int hiddenTarget = list[3].targetNumber;
    // Indices 0 and 1 both end at target 0, so entries may share a target.
    ChooseTarget(list[1], PaletteColors[0]); // two indices, one target
    ApplyColorMap(b, list);
    EXPECT_EQ(b.pixels, (std::vector<uint8_t>{0, 0, 123, uint8_t(hiddenTarget)}));
}

TEST(FilterColor, LargePicturesListIndicesInTheOrderOfASimpleScan) {
    // At 1500 x 3000 the picture spans several bands, and the order must still match one plain
    // scan.
    const int w = 1500, h = 3000; // large enough for several bands
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
    std::mt19937 rng(3);
    // Mostly index 0; the other indices are scattered, rarely.
    for (uint8_t& p : b.pixels) p = rng() % 5000 == 0 ? uint8_t(1 + rng() % 255) : 0;
    std::vector<int> expected;
    std::vector<bool> seen(256);
    // The expected order is built by a single pass, taking each index the first time it appears.
    for (uint8_t p : b.pixels)
        if (!seen[p]) {
            seen[p] = true;
            expected.push_back(p);
        }
    const std::vector<TColorConv> list = AnalyzeColors(b, true);
    std::vector<int> got;
    for (const TColorConv& e : list) got.push_back(e.sourceIndex);
    EXPECT_EQ(got, expected);
    // Applying to a copy leaves b with its source indices for the comparison.
    Bitmap out = b;
    ApplyColorMap(out, list);
    // Sampling every 997th pixel checks that each output equals the nearest palette number of the
    // source colour.
    for (size_t i = 0; i < b.pixels.size(); i += 997) ASSERT_EQ(out.pixels[i], NearestColorNumber(b.colorTable[b.pixels[i]]));
}

TEST(FilterColor, TwentyFourBitPicturesAreRefused) {
    Bitmap b = Bitmap::create(2, 2, PixelFormat::pf24bit);
    // Both calls throw ImageFormatError on a 24-bit picture.
    EXPECT_THROW(AnalyzeColors(b, false), ImageFormatError);
    EXPECT_THROW(ApplyColorMap(b, {}), ImageFormatError);
}

TEST(FilterColor, TargetLabelsNameTheStitchAndLineColors) {
    // Palette numbers 1, 3, 7 and 9 get text labels, and the others, as shown for 0 and 250, get
    // their number as text.
    EXPECT_EQ(TargetLabel(PaletteColors[1]), "半针");
    EXPECT_EQ(TargetLabel(PaletteColors[3]), "直条");
    EXPECT_EQ(TargetLabel(PaletteColors[7]), "平针");
    EXPECT_EQ(TargetLabel(PaletteColors[9]), "全针");
    EXPECT_EQ(TargetLabel(PaletteColors[0]), "0");
    EXPECT_EQ(TargetLabel(PaletteColors[250]), "250");
}

} // namespace
} // namespace tav
