/*
 * Checks the fixed 256-entry palette and the lookups built on it against PlainNearest, a slow
 * reference rule kept in this test. The rule first looks for an exact 32-bit match. Otherwise it
 * scans every entry for the smallest truncated Euclidean RGB distance and keeps the first minimum,
 * so ties go to the lower number and the top byte matters only for the exact match. The tests
 * compare NearestColorNumber, NearestColorCache, NearestTableIndex and PaletteIndexOf with that
 * rule on random and near-palette colours. They also pin the getters, the special and basic colour
 * lists, ColorDistance and IsStitchColor to fixed answers.
 */
#include "core/color/palette.h"

#include <cmath>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <sstream>
#include <string>

namespace tav {
namespace {

// Splits a 0xRRGGBB literal into its three bytes for MakeColor, so the tests can write colours as
// hex numbers.
TColor Rgb(uint32_t rrggbb) { return MakeColor(uint8_t(rrggbb >> 16), uint8_t(rrggbb >> 8), uint8_t(rrggbb)); }

// The rule as written: exact match over all 32 bits first, then the smallest
// truncated distance with the lowest number winning ties.
int PlainNearest(TColor c) {
    // The exact match compares all 32 bits, so a colour with any top-byte bit set never matches
    // here and falls to the distance scan.
    for (int n = 0; n < 256; ++n)
        if (PaletteColors[size_t(n)] == c) return n;
    // best starts above any reachable distance (at most 441, black to white), so the first entry
    // scanned always replaces it.
    int best = 65535, result = 0;
    for (int n = 0; n < 256; ++n) {
        const TColor p = PaletteColors[size_t(n)];
        const double dr = std::abs(int(ColorR(p)) - int(ColorR(c)));
        const double dg = std::abs(int(ColorG(p)) - int(ColorG(c)));
        const double db = std::abs(int(ColorB(p)) - int(ColorB(c)));
        // The root is truncated toward zero, so 1.0 and 1.41 both become 1 and tie; the strict
        // less-than below then keeps the lower number.
        const int d = int(std::sqrt(dr * dr + dg * dg + db * db));
        if (d < best) { best = d; result = n; }
    }
    return result;
}

// Compares every entry with the table below, then checks that the 256 entries are distinct and
// that each has a zero top byte.
TEST(Palette, HoldsTheWholeTableAndNoDuplicates) {
    // The binding table, RRGGBB, sixteen colour numbers to a line.
    const char* const rows[16] = {
        "000000 800000 008000 808000 000080 800080 008080 C0C0C0 C0DCC0 A6CAF0 DF0000 DFDF00 00DFDF 00DF00 BFBF00 00BFBF",
        "0000DF 9F9F00 009F9F 9F009F 9F0000 DF9F00 00CD9F 9F00DF 91C69F 0106D8 404D45 CA0000 00B300 BD5F4A 0000DD BF9F00",
        "00BF9F 9F00BF 235A05 5963D7 B97C00 FF8A8A 9F9F9F B4BA7C 0C5C03 E7C643 7281E4 9FDF00 009FDF DF009F 00DF9F 5C3C03",
        "005F3F 7E00BB 9F2EB8 BFDF00 00BFDF DFBF00 00DFBF BF00DF 0FD0A5 1F5F00 003DBB 5F001F C71C03 DF9F5F 5FDF9F 9F5FDF",
        "5F9FDF DF5F9F 9FDF5F DCC763 4B226C 008029 0C8D30 BF3F5F 5FBF3F 7DA6DD C1C159 AC8D79 89A45E 4EBC98 BF1F9F BF1F5F",
        "4848FF BF1F1F 98BE7E 485E9D EDDDF2 332BD9 429326 9FDF1F BE3F82 C5CBA5 97AE95 E1A97B 9E32EF CE5766 4E34B4 9D469D",
        "5F3C60 297C81 BAA6D9 85367B 863724 DDAE95 CF2805 FFFF5E 54DF54 FF2FBB 63529C A95875 A23FA2 A23F5F 95A43E A23F1F",
        "A21FDF A31FBF A21FA2 A21F5F A21F3F A21F1F 54DFDF 6B2E61 1FBF3F CA3713 2DB6D2 DAD503 E2BDFD 6D8042 1F40DF A02164",
        "1FA23F A54E38 1F54A2 1FA2A2 1F543F 89D389 1F3FDF C6CF0E 1F3FA2 1275AF A4EEB7 000064 54543F 54541F 543FDF 543FBF",
        "543FA2 543F54 543F3F 543F1F 541FDF 541FBF 541FA2 541F54 541F3F 541F1F 3FDFDF 3FDFBF 3FDFA2 3FDF54 3FDF3F 3FDF1F",
        "3FBFDF 3FBFBF 3FBFA2 3FBF54 3FBF3F 3FBF1F 3FA2DF 3FA2BF 3FA2A2 3FA254 3FA23F 3FA21F 3F54DF 3F54BF 3F54A2 3F5454",
        "3F543F 3F541F 3F3FDF 3F3FBF 3F3FA2 3F3F54 3F3F3F 3F3F1F 3F1FDF 3F1FBF 3F1FA2 3F1F54 3F1F3F 3F1F1F 1FDFDF 1FDFBF",
        "1FDFA2 1FDF54 1FDF3F 1FDF1F 1FBFDF 1FBFBF 1FBFA2 1FBF54 1FBF40 CA3714 2DB6D3 DAD603 E3BDFD 6D8043 1F54E0 A12164",
        "1FA33F A64E38 1F54A4 1FA2A4 1F553F 89D38A 1F3FE0 C6D00E 1F3FA3 1275B0 A4EFB7 000065 644002 C1EACC A56D23 63A0EB",
        "000069 00006A 00006B 00006C 00006D 00006E 00006F 4B8967 F5477B 39BD43 ABB863 C4D2CC 000075 000076 000077 000078",
        "000079 00007A 00007B 00007C 00007D 00007E FFFBF0 A0A0A4 808080 FF0000 00FF00 FFFF00 0000FF FF00FF 00FFFF FFFFFF"
    };
    // Cell i of row line is palette number line*16+i; for example, the tenth cell of row 0 is
    // number 9.
    for (int line = 0; line < 16; ++line) {
        std::istringstream cells(rows[line]);
        for (int i = 0; i < 16; ++i) {
            std::string cell;
            // ASSERT stops the test if a row has fewer than sixteen cells, since every later
            // number would be off by one or more.
            ASSERT_TRUE(cells >> cell) << line;
            const int n = line * 16 + i;
            EXPECT_EQ(PaletteColors[size_t(n)], Rgb(uint32_t(std::stoul(cell, nullptr, 16)))) << n;
        }
    }
    // With a duplicate, the exact match would always return the lower number, and the higher one
    // could never map to itself.
    std::set<TColor> distinct(PaletteColors.begin(), PaletteColors.end());
    EXPECT_EQ(distinct.size(), 256u);
    // Exact lookups compare all 32 bits, so a set top byte would keep a plain RGB colour from ever
    // matching its entry.
    for (TColor c : PaletteColors) EXPECT_EQ(c >> 24, 0u);
}

// Each entry is at distance 0 from itself, and no lower entry shares its RGB, so every number must
// come back unchanged.
TEST(Palette, EveryPaletteColorMapsToItsOwnNumber) {
    for (int n = 0; n < 256; ++n) EXPECT_EQ(NearestColorNumber(PaletteColors[size_t(n)]), n);
}

TEST(Palette, NearestColorTiesGoToTheLowestNumber) {
    const std::pair<uint32_t, int> cases[] = {
        {0x00007F, 4},   // distance 1 to both 4 and 245
        {0x010065, 139}, // 1.41 to 139 and 1.0 to 219 both truncate to 1
        {0x7F7F7F, 248},
        {0x101010, 0},
        {0x808080, 248},
        {0xA6CAF0, 9},
    };
    // 0x7F7F7F is not in the table and reaches 248 by distance (sqrt 3 truncates to 1), while
    // 0x101010 is 27 from black and gets 0.
    for (auto [rgb, n] : cases) EXPECT_EQ(NearestColorNumber(Rgb(rgb)), n) << std::hex << rgb;
}

TEST(Palette, HighBitsFallToTheLowByteTwin) {
    // A top-byte bit defeats the exact match, but the distance scan ignores that byte, so the
    // colour still finds the entry with the same RGB at distance 0.
    EXPECT_EQ(NearestColorNumber(Rgb(0x808080) | 0x02000000u), 248);
    // Without an exact match, this value goes through the same tie as plain 0x010065 and gets 139.
    EXPECT_EQ(NearestColorNumber(Rgb(0x010065) | 0xFF000000u), 139);
    // The reference rule must agree here, since the random comparisons below take it as the
    // expected answer.
    EXPECT_EQ(PlainNearest(Rgb(0x808080) | 0x02000000u), 248);
}

TEST(Palette, FastRuleAndCacheAgreeWithThePlainRuleOnRandomColors) {
    std::mt19937 rng(12345);
    NearestColorCache cache;
    for (int i = 0; i < 40000; ++i) {
        // Raw generator output fills all 32 bits, so nearly every colour has a non-zero top byte
        // and exercises the distance path rather than the exact match.
        const TColor c = rng();
        const int expected = PlainNearest(c);
        ASSERT_EQ(NearestColorNumber(c), expected) << std::hex << c;
        ASSERT_EQ(cache.Number(c), expected) << std::hex << c;
        // Masking the top byte leaves every RGB distance unchanged, so the expected number is the
        // same whether or not the cache treats the two values as one key.
        ASSERT_EQ(cache.Number(c & 0xFFFFFF), expected); // remembered, same answer
    }
    // Colours one step off every palette entry: where ties are most likely.
    for (TColor p : PaletteColors)
        for (int ch = 0; ch < 3; ++ch)
            for (int delta : {-1, 1}) {
                // Pulls out the byte at shift 8*ch, where ch 0 is the lowest byte.
                int v = int((p >> (8 * ch)) & 0xFF) + delta;
                // A step below 0 or above 255 would borrow from or carry into the neighbouring
                // byte, so it is skipped.
                if (v < 0 || v > 255) continue;
                // Clears that byte and puts the stepped value back, leaving the other bytes of p,
                // including its zero top byte, as they were.
                const TColor c = (p & ~(0xFFu << (8 * ch))) | (TColor(v) << (8 * ch));
                ASSERT_EQ(NearestColorNumber(c), PlainNearest(c)) << std::hex << c;
            }
}

// PaletteIndexOf is an exact 32-bit lookup with no nearest fallback.
TEST(Palette, IndexOfFindsExactColorsOnly) {
    for (int n = 0; n < 256; ++n) EXPECT_EQ(PaletteIndexOf(PaletteColors[size_t(n)]), n);
    EXPECT_EQ(PaletteIndexOf(Rgb(0x7F7F7F)), -1);
    // NearestColorNumber maps this value to 248, but the exact lookup rejects it because the top
    // byte differs.
    EXPECT_EQ(PaletteIndexOf(Rgb(0x808080) | 0x01000000u), -1);
}

TEST(Palette, NearestTableIndexFollowsTheSameRule) {
    std::mt19937 rng(777);
    for (int i = 0; i < 3000; ++i) {
        const TColor c = rng();
        // With the full palette and a count of 256, the table form must give the same numbers as
        // the reference rule.
        EXPECT_EQ(NearestTableIndex(PaletteColors.data(), 256, c), PlainNearest(c));
    }
    const TColor table[] = {Rgb(0x000010), Rgb(0x000000), Rgb(0x000010)};
    EXPECT_EQ(NearestTableIndex(table, 3, Rgb(0x000010)), 0); // exact, first of two
    // 0x000003 is 3 from index 1 and 13 from indices 0 and 2, so index 1 wins.
    EXPECT_EQ(NearestTableIndex(table, 3, Rgb(0x000003)), 1);
    // With no entries to scan, the result stays 0.
    EXPECT_EQ(NearestTableIndex(table, 0, Rgb(0x123456)), 0);
}

TEST(Palette, GettersGiveBlackPastTheTableAndSpecialsFirst) {
    // Numbers past the 256 entries give 0 rather than a table read.
    EXPECT_EQ(GetPaletteColor(256), 0u);
    EXPECT_EQ(GetPaletteColor(1000), 0u);
    // The special list is consulted first, so number 8 gives the special colour, not palette entry
    // 8.
    EXPECT_EQ(GetSpecialColor(8), Rgb(0xA6CAF0));
    EXPECT_EQ(GetPaletteColor(8), Rgb(0xC0DCC0));
    // Numbers past the special list fall through to the palette, and numbers past 255 give 0, as
    // 300 shows below.
    EXPECT_EQ(GetSpecialColor(11), GetPaletteColor(11));
    // Basic number 8 skips special index 8 and lands on 0x800000.
    EXPECT_EQ(GetBasicColor(8), Rgb(0x800000));
    // Number 10 is past the basic list, so the palette entry comes back.
    EXPECT_EQ(GetBasicColor(10), GetPaletteColor(10));
    EXPECT_EQ(GetSpecialColor(300), 0u);
}

TEST(Palette, SpecialAndBasicColorsAreThePaletteEntriesNamed) {
    // These are the palette numbers each special colour must map to, in SpecialColors order.
    const int numbers[] = {0, 250, 249, 252, 254, 251, 253, 255, 9, 1, 7};
    for (size_t i = 0; i < SpecialColors.size(); ++i) {
        EXPECT_EQ(NearestColorNumber(SpecialColors[i]), numbers[i]);
        EXPECT_TRUE(IsSpecialColor(SpecialColors[i]));
    }
    for (size_t i = 0; i < BasicColors.size(); ++i)
        EXPECT_EQ(BasicColors[i], SpecialColors[i < 8 ? i : i + 1]);
    // 0x808080 is palette entry 248 but is not in the special list.
    EXPECT_FALSE(IsSpecialColor(Rgb(0x808080)));
    // Membership compares all 32 bits, so a special RGB with a top-byte bit set is refused.
    EXPECT_FALSE(IsSpecialColor(Rgb(0xFF0000) | 0x01000000u));
}

TEST(Palette, NearestSpecialNumberPrefersEarlierSpecialsOnTies) {
    const std::pair<uint32_t, int> cases[] = {
        {0x7F7F7F, 7}, {0x00007F, 0}, {0xFE0000, 249}, {0xA6CAF0, 9}, {0xFFFFFF, 255}};
    // Only special colours are candidates: 0x7F7F7F gets 7 here rather than the 248
    // NearestColorNumber gives, and 0x00007F is 127 from black, so it gets 0.
    for (auto [rgb, n] : cases) EXPECT_EQ(NearestSpecialNumber(Rgb(rgb)), n) << std::hex << rgb;
}

TEST(Palette, ColorDistanceTruncatesAndIgnoresHighBits) {
    // sqrt(3*255*255) = 441.67, truncated to 441.
    EXPECT_EQ(ColorDistance(Rgb(0x000000), Rgb(0xFFFFFF)), 441);
    EXPECT_EQ(ColorDistance(Rgb(0x010065), Rgb(0x000064)), 1);
    // sqrt(3*16*16) = 27.71, truncated to 27.
    EXPECT_EQ(ColorDistance(Rgb(0x101010), Rgb(0x000000)), 27);
    // Only the low 24 bits enter the distance, so identical RGB gives 0 whatever the top byte
    // holds.
    EXPECT_EQ(ColorDistance(Rgb(0x123456) | 0xFF000000u, Rgb(0x123456)), 0);
}

TEST(Palette, OnlyTuckFloatAndKnitAreStitchColors) {
    // Numbers 1, 7 and 9 must return true, and every other number up to 255 must return false.
    for (int n = 0; n < 256; ++n) EXPECT_EQ(IsStitchColor(n), n == 1 || n == 7 || n == 9) << n;
}

} // namespace
} // namespace tav
