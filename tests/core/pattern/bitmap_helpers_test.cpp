#include "core/pattern/bitmap_helpers.h"
#include "core/pattern/text_helpers.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// An 8-bit picture on the palette whose pixel (x, y) is colour number f(x, y).
template <typename F>
Bitmap Numbers(int w, int h, F f) {
    Bitmap b = Bitmap::create(w, h, PixelFormat::pf8bit);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) b.row(y)[x] = uint8_t(f(x, y));
    return b;
}

TEST(BitmapHelpers, TileRepeatsColumnsAndRows) {
    const Bitmap src = Numbers(3, 2, [](int x, int y) { return 20 + x + 10 * y; });
    Bitmap src24 = src;
    src24.ConvertTo24();
    for (const Bitmap* s : std::array<const Bitmap*, 2>{&src, &src24}) {
        const Bitmap t = TileBitmap(*s, 7, 5);
        ASSERT_EQ(t.format, PixelFormat::pf8bit);
        ASSERT_EQ(t.width, 7);
        ASSERT_EQ(t.height, 5);
        const int cols[] = {0, 1, 2, 0, 1, 2, 0};
        const int rows[] = {0, 1, 0, 1, 0};
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) EXPECT_EQ(t.row(y)[x], 20 + cols[x] + 10 * rows[y]);
    }
}

TEST(BitmapHelpers, TileSqueezesAWiderSourceAndKeepsTheTopRows) {
    const Bitmap src = Numbers(500, 300, [](int x, int y) { return y < 250 ? (x < 250 ? 12 : 13) : 14; });
    const Bitmap t = TileBitmap(src, 400, 250);
    EXPECT_EQ(t.row(0)[0], 12);
    EXPECT_EQ(t.row(0)[399], 13);
    EXPECT_EQ(t.row(249)[200], 13);   // column 200 of 400 is source column 250
    for (int y = 0; y < 250; ++y) EXPECT_NE(t.row(y)[10], 14);   // rows 250.. are cut
    const Bitmap same = TileBitmap(src, 500, 300);
    EXPECT_EQ(same.pixels, src.pixels);
}

TEST(BitmapHelpers, RepeatPreviewDimsAllButTheMiddleCopy) {
    Bitmap src = Bitmap::create(2, 1, PixelFormat::pf24bit);
    src.setPixel(0, 0, MakeColor(30, 200, 100));
    src.setPixel(1, 0, MakeColor(255, 255, 255));
    const Bitmap p = MakeRepeatPreview(src, true, true);
    ASSERT_EQ(p.width, 6);
    ASSERT_EQ(p.height, 3);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            const bool centre = y == 1 && x / 2 == 1;
            const TColor want = x % 2 == 0 ? (centre ? MakeColor(30, 200, 100) : MakeColor(0, 150, 50))
                                           : (centre ? MakeColor(255, 255, 255) : MakeColor(205, 205, 205));
            EXPECT_EQ(p.pixel(x, y), want) << x << "," << y;
        }
    const Bitmap plain = MakeRepeatPreview(src, false, false);
    EXPECT_EQ(plain.pixels, src.pixels);
}

TEST(BitmapHelpers, BrightnessClampsEachChannel) {
    Bitmap b = Bitmap::create(1, 1, PixelFormat::pf24bit);
    b.setPixel(0, 0, MakeColor(30, 200, 230));
    EXPECT_TRUE(AdjustBrightness(b, -50));
    EXPECT_EQ(b.pixel(0, 0), MakeColor(0, 150, 180));
    EXPECT_TRUE(AdjustBrightness(b, 100));
    EXPECT_EQ(b.pixel(0, 0), MakeColor(100, 250, 255));
}

TEST(BitmapHelpers, MirrorFlipMaskAndReplace) {
    const Bitmap src = Numbers(3, 2, [](int x, int y) { return x == 0 && y == 0 ? 0 : 40 + x + 3 * y; });
    const Bitmap m = MirrorBitmap(src);
    const Bitmap f = FlipBitmap(src);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(m.row(y)[x], src.row(y)[2 - x]);
            EXPECT_EQ(f.row(y)[x], src.row(1 - y)[x]);
        }
    const Bitmap mask = MaskBitmap(src);
    EXPECT_EQ(mask.pixel(0, 0), MakeColor(255, 255, 255));
    EXPECT_EQ(mask.pixel(1, 0), MakeColor(0, 0, 0));
    Bitmap r = src;
    ReplaceColor(r, GetPaletteColor(41), MakeColor(1, 2, 3));
    EXPECT_EQ(r.format, PixelFormat::pf24bit);
    EXPECT_EQ(r.pixel(1, 0), MakeColor(1, 2, 3));
    EXPECT_EQ(r.pixel(2, 0), GetPaletteColor(42));
    Bitmap same = src;
    ReplaceColor(same, GetPaletteColor(41), GetPaletteColor(41));
    EXPECT_EQ(same.format, PixelFormat::pf24bit);
    EXPECT_EQ(same.pixel(1, 0), GetPaletteColor(41));
}

TEST(BitmapHelpers, SwatchHasABlackFrame) {
    const Bitmap s = CreateSwatchBitmap(40, 16, GetPaletteColor(12));
    EXPECT_EQ(s.format, PixelFormat::pf8bit);
    EXPECT_EQ(s.pixel(0, 0), MakeColor(0, 0, 0));
    EXPECT_EQ(s.pixel(39, 15), MakeColor(0, 0, 0));
    EXPECT_EQ(s.pixel(20, 0), MakeColor(0, 0, 0));
    EXPECT_EQ(s.pixel(1, 1), GetPaletteColor(12));
    EXPECT_EQ(s.pixel(38, 14), GetPaletteColor(12));
}

TEST(BitmapHelpers, UsedColorsInFirstUseOrderAndFirstUnused) {
    Bitmap b = Numbers(3, 2, [](int x, int y) { return int((std::array{10, 0, 10, 255, 10, 0})[size_t(3 * y + x)]); });
    std::vector<std::string> lines;
    ListUsedColors(b, lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"10,$000000DF", "0,clBlack", "255,clWhite"}));
    Bitmap tens = Numbers(10, 1, [](int x, int) { return x; });
    EXPECT_EQ(FirstUnusedColor(tens), MakeColor(0xDF, 0, 0));
    Bitmap all = Numbers(256, 1, [](int x, int) { return x; });
    EXPECT_EQ(FirstUnusedColor(all), MakeColor(0, 0, 0));
}

TEST(TextHelpers, PadStrAndFingerLetters) {
    EXPECT_EQ(PadStr("ab", ' ', 4, true), "   ab");
    EXPECT_EQ(PadStr("ab", '*', 4, false), "ab***");
    EXPECT_EQ(PadStr("abcd", ' ', 4, true), "abcd");
    EXPECT_EQ(FingerMaskLetters(5), "AC");
    EXPECT_EQ(FingerMaskLetters(0), "");
    EXPECT_EQ(FingerMaskLetters(255), "ABCDEFGH");
}

TEST(TextHelpers, StrToIntTakesWholeNumbersOnly) {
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
    EXPECT_EQ(StringToColor("CLRED"), MakeColor(255, 0, 0));
    EXPECT_EQ(StringToColor("255"), MakeColor(255, 0, 0));
    for (const char* bad : {"", "$", "clNothing", "$12G", "12 "}) EXPECT_FALSE(StringToColor(bad)) << bad;
}

} // namespace
} // namespace tav
