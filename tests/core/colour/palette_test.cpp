/*
 * Pins a selection of the 256 palette entries to fixed RGB values and checks that the table has no
 * duplicates and no top-byte bits. It then compares the palette lookups with PlainNearest, a
 * reference rule kept here. That rule tries an exact 32-bit match first and otherwise takes the
 * smallest truncated RGB distance, keeping the lowest number on ties. The remaining tests fix the
 * getters, the special and basic colour lists, ColorDistance and IsStitchColor to known answers.
 */
#include "core/colour/palette.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>

namespace tav {
namespace {

TColor Rgb(uint32_t rrggbb) { return MakeColor(uint8_t(rrggbb >> 16), uint8_t(rrggbb >> 8), uint8_t(rrggbb)); }

// The rule as written: exact match over all 32 bits first, then the smallest
// truncated distance with the lowest number winning ties.
int PlainNearest(TColor c) {
    // Any top-byte bit prevents an exact match here and sends the colour on to the distance scan.
    for (int n = 0; n < 256; ++n)
        if (PaletteColors[size_t(n)] == c) return n;
    int best = 65535, result = 0;
    for (int n = 0; n < 256; ++n) {
        const TColor p = PaletteColors[size_t(n)];
        const double dr = std::abs(int(ColorR(p)) - int(ColorR(c)));
        const double dg = std::abs(int(ColorG(p)) - int(ColorG(c)));
        const double db = std::abs(int(ColorB(p)) - int(ColorB(c)));
        // Truncation makes 1.41 and 1.0 equal, and the strict comparison on the next line then
        // keeps the earlier number.
        const int d = int(std::sqrt(dr * dr + dg * dg + db * db));
        if (d < best) { best = d; result = n; }
    }
    return result;
}

TEST(Palette, HoldsTheStaticColoursAndNoDuplicates) {
    // Each pair is a palette number and the RGB it must hold; 139, 219 and 245 are the entries the
    // tie cases below depend on.
    const std::pair<int, uint32_t> fixed[] = {
        {0, 0x000000}, {1, 0x800000}, {4, 0x000080}, {7, 0xC0C0C0}, {8, 0xC0DCC0}, {9, 0xA6CAF0},
        {25, 0x0106D8}, {139, 0x000064}, {219, 0x000065}, {245, 0x00007E}, {246, 0xFFFBF0},
        {247, 0xA0A0A4}, {248, 0x808080}, {249, 0xFF0000}, {252, 0x0000FF}, {255, 0xFFFFFF}};
    for (auto [n, rgb] : fixed) EXPECT_EQ(PaletteColors[size_t(n)], Rgb(rgb)) << n;
    std::set<TColor> distinct(PaletteColors.begin(), PaletteColors.end());
    // Distinct entries are what let every entry map back to its own number.
    EXPECT_EQ(distinct.size(), 256u);
    for (TColor c : PaletteColors) EXPECT_EQ(c >> 24, 0u);
}

TEST(Palette, EveryPaletteColourMapsToItsOwnNumber) {
    for (int n = 0; n < 256; ++n) EXPECT_EQ(NearestColorNumber(PaletteColors[size_t(n)]), n);
}

TEST(Palette, NearestColourTiesGoToTheLowestNumber) {
    const std::pair<uint32_t, int> cases[] = {
        {0x00007F, 4},   // distance 1 to both 4 and 245
        {0x010065, 139}, // 1.41 to 139 and 1.0 to 219 both truncate to 1
        {0x7F7F7F, 248},
        {0x101010, 0},
        {0x808080, 248},
        {0xA6CAF0, 9},
    };
    for (auto [rgb, n] : cases) EXPECT_EQ(NearestColorNumber(Rgb(rgb)), n) << std::hex << rgb;
}

TEST(Palette, HighBitsFallToTheLowByteTwin) {
    // 0x808080 plus a top-byte bit has no exact match but is at distance 0 from entry 248.
    EXPECT_EQ(NearestColorNumber(Rgb(0x808080) | 0x02000000u), 248);
    EXPECT_EQ(NearestColorNumber(Rgb(0x010065) | 0xFF000000u), 139);
    EXPECT_EQ(PlainNearest(Rgb(0x808080) | 0x02000000u), 248);
}

TEST(Palette, FastRuleAndCacheAgreeWithThePlainRuleOnRandomColours) {
    std::mt19937 rng(12345);
    NearestColorCache cache;
    for (int i = 0; i < 40000; ++i) {
        // Full 32-bit random values almost always have a top-byte bit set, so the distance path is
        // what gets compared.
        const TColor c = rng();
        const int expected = PlainNearest(c);
        ASSERT_EQ(NearestColorNumber(c), expected) << std::hex << c;
        // The cache must give the same answer as the uncached rule on a first lookup.
        ASSERT_EQ(cache.Number(c), expected) << std::hex << c;
        ASSERT_EQ(cache.Number(c & 0xFFFFFF), expected); // remembered, same answer
    }
    // Colours one step off every palette entry: where ties are most likely.
    for (TColor p : PaletteColors)
        for (int ch = 0; ch < 3; ++ch)
            for (int delta : {-1, 1}) {
                int v = int((p >> (8 * ch)) & 0xFF) + delta;
                // A step below 0 or above 255 would spill into the next byte, so it is skipped.
                if (v < 0 || v > 255) continue;
                // Replaces only the byte at shift 8*ch with the stepped value.
                const TColor c = (p & ~(0xFFu << (8 * ch))) | (TColor(v) << (8 * ch));
                ASSERT_EQ(NearestColorNumber(c), PlainNearest(c)) << std::hex << c;
            }
}

TEST(Palette, IndexOfFindsExactColoursOnly) {
    for (int n = 0; n < 256; ++n) EXPECT_EQ(PaletteIndexOf(PaletteColors[size_t(n)]), n);
    EXPECT_EQ(PaletteIndexOf(Rgb(0x7F7F7F)), -1);
    // The exact lookup misses because of the top-byte bit, although entry 248 has the same RGB.
    EXPECT_EQ(PaletteIndexOf(Rgb(0x808080) | 0x01000000u), -1);
}

TEST(Palette, NearestTableIndexFollowsTheSameRule) {
    std::mt19937 rng(777);
    for (int i = 0; i < 3000; ++i) {
        const TColor c = rng();
        EXPECT_EQ(NearestTableIndex(PaletteColors.data(), 256, c), PlainNearest(c));
    }
    const TColor table[] = {Rgb(0x000010), Rgb(0x000000), Rgb(0x000010)};
    EXPECT_EQ(NearestTableIndex(table, 3, Rgb(0x000010)), 0); // exact, first of two
    // 0x000003 is 3 from index 1 against 13 from the other two, so index 1 wins.
    EXPECT_EQ(NearestTableIndex(table, 3, Rgb(0x000003)), 1);
    // A zero count scans nothing and returns 0.
    EXPECT_EQ(NearestTableIndex(table, 0, Rgb(0x123456)), 0);
}

TEST(Palette, GettersGiveBlackPastTheTableAndSpecialsFirst) {
    EXPECT_EQ(GetPaletteColor(256), 0u);
    EXPECT_EQ(GetPaletteColor(1000), 0u);
    // Special lookups come first: special 8 is 0xA6CAF0, while palette entry 8 is 0xC0DCC0.
    EXPECT_EQ(GetSpecialColor(8), Rgb(0xA6CAF0));
    EXPECT_EQ(GetPaletteColor(8), Rgb(0xC0DCC0));
    EXPECT_EQ(GetSpecialColor(11), GetPaletteColor(11));
    EXPECT_EQ(GetBasicColor(8), Rgb(0x800000));
    EXPECT_EQ(GetBasicColor(10), GetPaletteColor(10));
    // Past both the special list and the palette, the result is 0.
    EXPECT_EQ(GetSpecialColor(300), 0u);
}

TEST(Palette, SpecialAndBasicColoursAreThePaletteEntriesNamed) {
    const int numbers[] = {0, 250, 249, 252, 254, 251, 253, 255, 9, 1, 7};
    for (size_t i = 0; i < SpecialColors.size(); ++i) {
        EXPECT_EQ(NearestColorNumber(SpecialColors[i]), numbers[i]);
        EXPECT_TRUE(IsSpecialColor(SpecialColors[i]));
    }
    for (size_t i = 0; i < BasicColors.size(); ++i)
        EXPECT_EQ(BasicColors[i], SpecialColors[i < 8 ? i : i + 1]);
    EXPECT_FALSE(IsSpecialColor(Rgb(0x808080)));
    // The top-byte bit makes this fail even though its RGB is entry 249's.
    EXPECT_FALSE(IsSpecialColor(Rgb(0xFF0000) | 0x01000000u));
}

TEST(Palette, NearestSpecialNumberPrefersEarlierSpecialsOnTies) {
    const std::pair<uint32_t, int> cases[] = {
        {0x7F7F7F, 7}, {0x00007F, 0}, {0xFE0000, 249}, {0xA6CAF0, 9}, {0xFFFFFF, 255}};
    // 0xFE0000 is at distance 1 from 0xFF0000, which is entry 249.
    for (auto [rgb, n] : cases) EXPECT_EQ(NearestSpecialNumber(Rgb(rgb)), n) << std::hex << rgb;
}

TEST(Palette, ColorDistanceTruncatesAndIgnoresHighBits) {
    // sqrt(3*255*255) = 441.67, truncated to 441.
    EXPECT_EQ(ColorDistance(Rgb(0x000000), Rgb(0xFFFFFF)), 441);
    EXPECT_EQ(ColorDistance(Rgb(0x010065), Rgb(0x000064)), 1);
    EXPECT_EQ(ColorDistance(Rgb(0x101010), Rgb(0x000000)), 27);
    // Only the low 24 bits enter the distance.
    EXPECT_EQ(ColorDistance(Rgb(0x123456) | 0xFF000000u, Rgb(0x123456)), 0);
}

TEST(Palette, OnlyTuckFloatAndKnitAreStitchColours) {
    for (int n = 0; n < 256; ++n) EXPECT_EQ(IsStitchColor(n), n == 1 || n == 7 || n == 9) << n;
}

} // namespace
} // namespace tav
