/*
 * Tests turning pictures of several pixel forms into 8-bit bitmaps. MappingStepOf names the step a
 * form needs first: keep it as it is, convert it to 32-bit RGB, or lay it onto white when it has
 * transparency. LayOntoWhite performs that white step in place, and PictureTo8Bit converts the
 * forms it accepts directly and throws for the rest.
 */
#include "core/pattern/picture_to_8bit.h"

#include "core/base/errors.h"

#include <cmath>
#include <cstring>
#include <gtest/gtest.h>

namespace tav {
namespace {

TEST(PictureTo8Bit, TheFirstStepOfEachForm) {
    const struct {
        PixelForm form;
        bool alpha;
        MappingStep step;
    } cases[] = {
        {PixelForm::Mono, false, MappingStep::AsItIs},      {PixelForm::Indexed8, false, MappingStep::AsItIs},
        {PixelForm::Grey8, false, MappingStep::AsItIs},     {PixelForm::Grey16, false, MappingStep::AsItIs},
        {PixelForm::Rgb32, false, MappingStep::AsItIs},     {PixelForm::Argb32, false, MappingStep::ToRgb32},
        {PixelForm::Other, false, MappingStep::ToRgb32},    {PixelForm::Argb32, true, MappingStep::OntoWhite},
        {PixelForm::Indexed8, true, MappingStep::OntoWhite}, {PixelForm::Other, true, MappingStep::OntoWhite},
    };
    // Without transparency, only Argb32 and Other need converting first, and with transparency
    // every listed form is laid onto white.
    for (const auto& c : cases)
        EXPECT_EQ(MappingStepOf(c.form, c.alpha), c.step) << int(c.form) << " alpha " << c.alpha;
}

TEST(PictureTo8Bit, TransparencyIsLaidOntoWhite) {
    // Two rows of three pixels in a stride of four; the fourth stays.
    std::vector<uint32_t> pixels = {0x00123456, 0xFF123456, 0x80FF0040, 0xDEADBEEF,
                                    0x40000000, 0xC0FFFFFF, 0x01020304, 0xDEADBEEF};
    const std::vector<uint32_t> before = pixels;
    // The arguments are 3 wide, 2 high and a stride of 4 counted in pixels. For example,
    // 0x80FF0040 with alpha 128 gives red 255, green round(255·127/255) = 127 and blue
    // round((64·128 + 255·127)/255) = 159, so 0xFFFF7F9F.
    LayOntoWhite(pixels.data(), 3, 2, 4);
    for (size_t i : {size_t(0), size_t(1), size_t(2), size_t(4), size_t(5), size_t(6)}) {
        const uint32_t p = before[i];
        const double a = double(p >> 24);
        const auto onWhite = [&](int shift) {
            const double c = double((p >> shift) & 0xFF);
            return uint32_t(std::lround((c * a + 255.0 * (255.0 - a)) / 255.0));
        };
        EXPECT_EQ(pixels[i], 0xFF000000u | onWhite(16) << 16 | onWhite(8) << 8 | onWhite(0)) << i;
    }
    EXPECT_EQ(pixels[0], 0xFFFFFFFFu);   // clear: white paper
    EXPECT_EQ(pixels[1], 0xFF123456u);   // opaque: as it is
    EXPECT_EQ(pixels[3], 0xDEADBEEFu);
    EXPECT_EQ(pixels[7], 0xDEADBEEFu);
}

TEST(PictureTo8Bit, AnIndexedPictureKeepsItsTablePaddedWithBlack) {
    const uint8_t bytes[] = {1, 0, 200, 0};
    // Pixel 200 keeps its number even though the table lists only two colours, and the rest of the
    // table becomes black (0).
    const Bitmap b = PictureTo8Bit({PixelForm::Indexed8, bytes, 3, 1, 4, {MakeColor(0x12, 0x34, 0x56), MakeColor(0xAB, 0xCD, 0xEF)}});
    ASSERT_EQ(b.format, PixelFormat::pf8bit);
    EXPECT_EQ(b.row(0)[0], 1);
    EXPECT_EQ(b.row(0)[2], 200);
    EXPECT_EQ(b.colorTable[0], MakeColor(0x12, 0x34, 0x56));
    EXPECT_EQ(b.colorTable[1], MakeColor(0xAB, 0xCD, 0xEF));
    for (size_t i = 2; i < 256; ++i) EXPECT_EQ(b.colorTable[i], 0u) << i;
}

TEST(PictureTo8Bit, GreyPicturesGetTheTableOfGreys) {
    const uint8_t grey8[] = {0x7F, 0x80, 0, 0xFF};
    // Each 8-bit level v shows as the grey (v, v, v).
    Bitmap b = PictureTo8Bit({PixelForm::Grey8, grey8, 4, 1, 4, {}});
    for (int x = 0; x < 4; ++x) EXPECT_EQ(b.pixel(x, 0), MakeColor(grey8[x], grey8[x], grey8[x])) << x;
    // Every 16-bit level to the nearest 8-bit level.
    std::vector<uint16_t> levels(65536);
    for (size_t v = 0; v < levels.size(); ++v) levels[v] = uint16_t(v);
    // The image is 256 × 256 with a stride of 512 bytes, two per level. Level v becomes round(v /
    // 257), so 385 gives 1 and 386 gives 2.
    b = PictureTo8Bit({PixelForm::Grey16, reinterpret_cast<const uint8_t*>(levels.data()), 256, 256, 512, {}});
    for (int v = 0; v < 65536; ++v) {
        const uint8_t want = uint8_t(std::lround(v / 257.0));
        ASSERT_EQ(b.row(v / 256)[v % 256], want) << v;
    }
    for (int i = 0; i < 256; ++i) EXPECT_EQ(b.colorTable[size_t(i)], MakeColor(uint8_t(i), uint8_t(i), uint8_t(i)));
}

TEST(PictureTo8Bit, ThirtyTwoBitPixelsOfFewColoursKeepThemExactly) {
    const uint32_t pixels[] = {0xFF102030, 0xFFA0B0C0, 0xFF102030};
    // The stride is 12 bytes, three 4-byte pixels. Two distinct colours come back exactly.
    const Bitmap b = PictureTo8Bit({PixelForm::Rgb32, reinterpret_cast<const uint8_t*>(pixels), 3, 1, 12, {}});
    EXPECT_EQ(b.pixel(0, 0), MakeColor(0x10, 0x20, 0x30));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(0xA0, 0xB0, 0xC0));
    EXPECT_EQ(b.pixel(2, 0), MakeColor(0x10, 0x20, 0x30));
}

TEST(PictureTo8Bit, OtherFormsAreRefused) {
    const uint8_t bytes[4] = {};
    // Mono, Argb32 and Other throw ImageFormatError. By MappingStepOf, Argb32 and Other need
    // converting to 32-bit RGB before this call.
    for (PixelForm form : {PixelForm::Mono, PixelForm::Argb32, PixelForm::Other})
        EXPECT_THROW(PictureTo8Bit({form, bytes, 1, 1, 4, {}}), ImageFormatError) << int(form);
}

} // namespace
} // namespace tav
