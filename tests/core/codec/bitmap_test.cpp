/*
 * Tests Bitmap. create rejects negative or oversized sizes with ImageFormatError, pixels keep
 * their colours in 24-bit form (stored B, G, R) and in 8-bit palette form, and AllPaletteColors
 * judges only the colours actually used.
 */
#include "core/codec/bitmap.h"

#include "core/base/errors.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(Bitmap, CreateChecksSizesBeforeAllocating) {
    // A side of 65536 fails, and 16384 squared passes at one byte per pixel but fails at three, so
    // the limit lies between 256 and 768 MiB of pixels.
    const struct { int w, h; PixelFormat f; bool ok; } cases[] = {
        {0, 0, PixelFormat::pf24bit, true},
        {3, 2, PixelFormat::pf8bit, true},
        {-1, 5, PixelFormat::pf24bit, false},
        {65536, 1, PixelFormat::pf24bit, false},
        {65535, 65535, PixelFormat::pf8bit, false},   // 4 GiB of pixels
        {16384, 16384, PixelFormat::pf24bit, false},  // 768 MiB
        {16384, 16384, PixelFormat::pf8bit, true},    // 256 MiB
    };
    for (auto c : cases) {
        if (c.ok) {
            Bitmap b = Bitmap::create(c.w, c.h, c.f);
            // The pixel buffer is width times height times bytes per pixel, with no row padding.
            EXPECT_EQ(b.pixels.size(), size_t(c.w) * size_t(c.h) * b.bytesPerPixel());
        } else {
            EXPECT_THROW(Bitmap::create(c.w, c.h, c.f), ImageFormatError) << c.w << "x" << c.h;
        }
    }
}

TEST(Bitmap, PixelsKeepColorsInBothFormats) {
    Bitmap b = Bitmap::create(2, 2, PixelFormat::pf24bit);
    b.setPixel(1, 0, MakeColor(1, 2, 3));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(1, 2, 3));
    EXPECT_EQ(b.row(0)[3], 3); // stored B, G, R
    EXPECT_EQ(b.row(0)[5], 1);

    Bitmap p = Bitmap::create(2, 1, PixelFormat::pf8bit);
    // A new 8-bit bitmap starts with the fixed palette as its colour table.
    EXPECT_EQ(p.colorTable, PaletteColors);
    p.setPixel(0, 0, PaletteColors[200]);
    p.setPixel(1, 0, MakeColor(0x01, 0x00, 0x65)); // nearest by the palette rule: 139
    EXPECT_EQ(p.pixels[0], 200);
    EXPECT_EQ(p.pixels[1], 139);
    // ConvertTo24 expands each index through the colour table, so both pixels keep the palette
    // colours they had.
    p.ConvertTo24();
    EXPECT_EQ(p.format, PixelFormat::pf24bit);
    EXPECT_EQ(p.pixel(0, 0), PaletteColors[200]);
    EXPECT_EQ(p.pixel(1, 0), PaletteColors[139]);
}

TEST(Bitmap, AllPaletteColorsLooksAtUsedColorsOnly) {
    Bitmap b = Bitmap::create(3, 1, PixelFormat::pf24bit);
    for (int x = 0; x < 3; ++x) b.setPixel(x, 0, PaletteColors[size_t(x * 100)]);
    EXPECT_TRUE(AllPaletteColors(b));
    b.setPixel(2, 0, MakeColor(1, 1, 1));
    EXPECT_FALSE(AllPaletteColors(b));

    Bitmap p = Bitmap::create(2, 1, PixelFormat::pf8bit);
    p.colorTable[5] = MakeColor(1, 1, 1); // off the palette but unused
    EXPECT_TRUE(AllPaletteColors(p));
    // Pointing a pixel at entry 5 puts the off-palette colour in use.
    p.pixels[1] = 5;
    EXPECT_FALSE(AllPaletteColors(p));
}

} // namespace
} // namespace tav
