/*
 * Checks the pattern bitmap and text helpers. It covers tiling, mirroring and flipping 8-bit
 * palette pictures, the framed swatch, the used-colour list, finger mask letters, whole-number
 * parsing and the colour string round trip. Numbers builds each source as an 8-bit picture whose
 * bytes are colour numbers, so results are compared index by index.
 */
#include "core/pattern/bitmap_helpers.h"
#include "core/pattern/text_helpers.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// An 8-bit picture on the palette whose pixel (x, y) is colour number f(x, y).
template <typename F>
Bitmap Numbers(int w, int h, F f) {
    // With one byte per pixel, row(y)[x] is the colour number itself.
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.row(y)[x] = uint8_t(f(x, y));
    return b;
}

TEST(BitmapHelpers, TileRepeatsColumnsAndRows) {
    const Bitmap src = Numbers(3, 2, [](int x, int y) { return 20 + x + 10 * y; });
    Bitmap src24 = src;
    src24.ConvertTo24();
    // A 24-bit copy of the same colours must tile to the same 8-bit numbers, so the result does
    // not depend on the source format.
    for (const Bitmap* s : std::array<const Bitmap*, 2>{&src, &src24}) {
        const Bitmap t = TileBitmap(*s, 7, 5);
        ASSERT_EQ(t.format, PixelFormat::pf8bit);
        ASSERT_EQ(t.width, 7);
        ASSERT_EQ(t.height, 5);
        // Tile column x is source column x mod 3, and tile row y is source row y mod 2.
        const int cols[] = {0, 1, 2, 0, 1, 2, 0};
        const int rows[] = {0, 1, 0, 1, 0};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) EXPECT_EQ(t.row(y)[x], 20 + cols[x] + 10 * rows[y]);
    }
}

TEST(BitmapHelpers, TileSqueezesAWiderSourceAndKeepsTheTopRows) {
    // The top 250 rows have two column halves, 12 and 13, and rows 250 to 299 hold 14, so cut rows
    // would show up as 14.
    const Bitmap src = Numbers(500, 300, [](int x, int y) { return y < 250 ? (x < 250 ? 12 : 13) : 14; });
    const Bitmap t = TileBitmap(src, 400, 250);
    EXPECT_EQ(t.row(0)[0], 12);
    EXPECT_EQ(t.row(0)[399], 13);
    // The width is squeezed: 200 x 500 / 400 = 250, which falls in the half that holds 13.
    EXPECT_EQ(t.row(249)[200], 13);   // column 200 of 400 is source column 250
    for (int y = 0; y < 250; ++y) EXPECT_NE(t.row(y)[10], 14);   // rows 250.. are cut
    // At the source's own size the pixels come back unchanged.
    const Bitmap same = TileBitmap(src, 500, 300);
    EXPECT_EQ(same.pixels, src.pixels);
}

TEST(BitmapHelpers, MirrorAndFlip) {
    // Every pixel holds a different number, so a wrong index shows up as a mismatch.
    const Bitmap src = Numbers(3, 2, [](int x, int y) { return x == 0 && y == 0 ? 0 : 40 + x + 3 * y; });
    const Bitmap m = MirrorBitmap(src);
    const Bitmap f = FlipBitmap(src);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(m.row(y)[x], src.row(y)[2 - x]);
            EXPECT_EQ(f.row(y)[x], src.row(1 - y)[x]);
        }
}

TEST(BitmapHelpers, SwatchHasABlackFrame) {
    // The outer one-pixel ring of the 40 x 16 swatch is black, and the fill runs from (1, 1) to
    // (38, 14).
    const Bitmap s = CreateSwatchBitmap(40, 16, GetPaletteColor(12));
    EXPECT_EQ(s.format, PixelFormat::pf8bit);
    EXPECT_EQ(s.pixel(0, 0), MakeColor(0, 0, 0));
    EXPECT_EQ(s.pixel(39, 15), MakeColor(0, 0, 0));
    EXPECT_EQ(s.pixel(20, 0), MakeColor(0, 0, 0));
    EXPECT_EQ(s.pixel(1, 1), GetPaletteColor(12));
    EXPECT_EQ(s.pixel(38, 14), GetPaletteColor(12));
}

TEST(BitmapHelpers, UsedColorsInFirstUseOrder) {
    // Indices 10, 0, 10 / 255, 10, 0 must each be listed once, in order of first use. 0 and 255
    // have named forms and 10 has a hex form.
    Bitmap b = Numbers(3, 2, [](int x, int y) { return int((std::array{10, 0, 10, 255, 10, 0})[size_t(3 * y + x)]); });
    std::vector<std::string> lines;
    ListUsedColors(b, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"10,$000000DF", "0,clBlack", "255,clWhite"}));
}

TEST(TextHelpers, FingerLetters) {
    // 5 has bits 0 and 2 set, which gives A and C, and 255 sets all eight bits, A to H.
    EXPECT_EQ(FingerMaskLetters(5), "AC");
    EXPECT_EQ(FingerMaskLetters(0), "");
    EXPECT_EQ(FingerMaskLetters(255), "ABCDEFGH");
}

TEST(TextHelpers, StrToIntTakesWholeNumbersOnly) {
    // Surrounding spaces and a sign are accepted. Empty text, fractions, trailing letters and
    // values beyond int are refused.
    const std::pair<const char*, std::optional<int>> cases[] = {
        {"72", 72}, {" 4 ", 4}, {"+5", 5}, {"-3", -3}, {"0", 0},
        {"", std::nullopt}, {"  ", std::nullopt}, {"7a", std::nullopt}, {"1.5", std::nullopt},
        {"99999999999", std::nullopt}, {"abc", std::nullopt},
    };
    for (auto [text, value] : cases) EXPECT_EQ(StrToInt(text), value) << text;
}

TEST(BitmapHelpers, StringToColorReadsWhatColorToStringWrites) {
    for (TColor c : {MakeColor(0, 0, 0), MakeColor(255, 255, 255), MakeColor(0xDF, 0, 0), GetPaletteColor(9),
                     GetPaletteColor(137), MakeColor(1, 2, 3)})
        EXPECT_EQ(StringToColor(ColorToString(c)), c) << ColorToString(c);
    // Names are read without regard to case, and a plain decimal is read as a colour value.
    EXPECT_EQ(StringToColor("CLRED"), MakeColor(255, 0, 0));
    EXPECT_EQ(StringToColor("255"), MakeColor(255, 0, 0));
    // An empty string, a lone prefix, an unknown name, a non-hex digit and a trailing space all
    // give no colour.
    for (const char* bad : {"", "$", "clNothing", "$12G", "12 "}) EXPECT_FALSE(StringToColor(bad)) << bad;
}

} // namespace
} // namespace tav
