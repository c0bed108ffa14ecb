// The PCX and Photoshop readers on files put together byte by byte here.
#include "core/base/byte_buffer.h"
#include "core/base/errors.h"
#include "core/codec/pcx.h"
#include "core/codec/psd.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using Bytes = std::vector<uint8_t>;

// A PCX header: version 5, run-length coded.
Bytes PcxHeader(int w, int h, int bits, int planes, int bytesPerLine) {
    Bytes f(128, 0);
    f[0] = 0x0A;
    f[1] = 5;
    f[2] = 1;
    f[3] = uint8_t(bits);
    PutU16LE(&f[8], uint16_t(w - 1));
    PutU16LE(&f[10], uint16_t(h - 1));
    f[65] = uint8_t(planes);
    PutU16LE(&f[66], uint16_t(bytesPerLine));
    return f;
}

void Append(Bytes& f, const Bytes& more) { f.insert(f.end(), more.begin(), more.end()); }

// The pictures as bitmaps: indexed ones in 8 bits with their table, the
// others in 24 bits.
Bitmap ReadPcx(const Bytes& f) { return ToBitmap(DecodePcxPicture(f)); }
Bitmap ReadPsd(const Bytes& f) { return ToBitmap(DecodePsdPicture(f)); }

// The header of f is one the reader takes, of w x h.
template <class Probe>
void ExpectProbed(Probe probe, const Bytes& f, int w, int h) {
    int pw = 0, ph = 0;
    ASSERT_TRUE(probe(f, pw, ph));
    EXPECT_EQ(pw, w);
    EXPECT_EQ(ph, h);
}

TEST(Pcx, TwoHundredFiftySixColorsWithTheirTableAndARunAcrossRows) {
    Bytes f = PcxHeader(3, 2, 8, 1, 4);
    // Row 0: 5 7 5 and its pad byte; row 1: 9 9 9 and its pad. One run of
    // five 9s fills row 0's pad and the whole of row 1.
    Append(f, {5, 7, 5, 0xC5, 9});
    f.push_back(0x0C);
    for (int i = 0; i < 256; ++i) Append(f, {uint8_t(i), uint8_t(255 - i), uint8_t(i / 2)});
    ExpectProbed(ProbePcx, f, 3, 2);
    const Bitmap b = ReadPcx(f);
    ASSERT_EQ(b.format, PixelFormat::pf8bit);
    EXPECT_EQ(b.pixels, (Bytes{5, 7, 5, 9, 9, 9}));
    EXPECT_EQ(b.pixel(0, 0), MakeColor(5, 250, 2));
    EXPECT_EQ(b.pixel(0, 1), MakeColor(9, 246, 4));
}

TEST(Pcx, AMissingColorTableReadsAsGreys) {
    Bytes f = PcxHeader(2, 1, 8, 1, 2);
    Append(f, {100, 0xC1, 0});
    const Bitmap b = ReadPcx(f);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(100, 100, 100));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(0, 0, 0));
}

TEST(Pcx, TrueColorPlanesAndAFourthPlaneFlattenedOntoWhite) {
    Bytes f = PcxHeader(2, 1, 8, 3, 2);
    Append(f, {10, 20, 30, 40, 0xC2, 50});  // R: 10 20, G: 30 40, B: 50 50
    Bitmap b = ReadPcx(f);
    ASSERT_EQ(b.format, PixelFormat::pf24bit);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(10, 30, 50));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(20, 40, 50));

    Bytes g = PcxHeader(2, 1, 8, 4, 2);
    Append(g, {10, 20, 30, 40, 50, 50, 0xC1, 255, 0xC1, 0});  // alpha 255 then 0
    b = ReadPcx(g);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(10, 30, 50));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(255, 255, 255));
}

TEST(Pcx, SixteenColorsInBitPlanesTakeTheHeaderPalette) {
    Bytes f = PcxHeader(8, 1, 1, 4, 1);
    for (int i = 0; i < 16; ++i) {
        f[16 + 3 * i] = uint8_t(i * 16);
        f[17 + 3 * i] = uint8_t(i);
        f[18 + 3 * i] = 7;
    }
    // Planes 0..3 of the eight pixels; pixel x gets index x + 8 * (x & 1).
    // Plane k holds bit k of each index: indices 0 9 2 11 4 13 6 15.
    Append(f, {0x55, 0x33, 0x0F, 0x55});
    const Bitmap b = ReadPcx(f);
    const Bytes want = {0, 9, 2, 11, 4, 13, 6, 15};
    EXPECT_EQ(b.pixels, want);
    EXPECT_EQ(b.pixel(1, 0), MakeColor(144, 9, 7));
}

TEST(Pcx, MonochromeIsBlackAndWhiteAndFourBitPixelsArePacked) {
    Bytes f = PcxHeader(10, 1, 1, 1, 2);
    Append(f, {0xA0, 0xC1, 0xC0}); // 0xC0 itself must come as a run
    Bitmap b = ReadPcx(f);
    EXPECT_EQ(b.pixels, (Bytes{1, 0, 1, 0, 0, 0, 0, 0, 1, 1}));
    EXPECT_EQ(b.pixel(0, 0), MakeColor(255, 255, 255));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(0, 0, 0));

    Bytes g = PcxHeader(3, 1, 4, 1, 2);
    Append(g, {0x1F, 0x20});
    b = ReadPcx(g);
    EXPECT_EQ(b.pixels, (Bytes{1, 15, 2}));
}

TEST(Pcx, DamagedFilesAreRefused) {
    int w, h;
    EXPECT_FALSE(ProbePcx(Bytes(127, 0x0A), w, h));
    Bytes noRows = PcxHeader(3, 2, 8, 1, 2); // bytes per line below the width
    EXPECT_FALSE(ProbePcx(noRows, w, h));
    EXPECT_THROW(ReadPcx(noRows), ImageFormatError);
    Bytes cut = PcxHeader(4, 4, 8, 1, 4);
    Append(cut, {1, 2, 3, 4, 5});
    EXPECT_THROW(ReadPcx(cut), ImageFormatError);
    // A run code as the last byte has no value.
    Bytes lastRun = PcxHeader(1, 1, 8, 1, 1);
    lastRun.push_back(0xC1);
    EXPECT_THROW(ReadPcx(lastRun), ImageFormatError);
    // 16384 x 16384 from a few bytes: refused before the picture is made.
    Bytes huge = PcxHeader(16384, 16384, 8, 1, 16384);
    Append(huge, {0xFF, 0, 0xFF, 0});
    ASSERT_TRUE(ProbePcx(huge, w, h));
    EXPECT_THROW(ReadPcx(huge), ImageFormatError);
}

// ---- Photoshop -------------------------------------------------------------

void PutU16BE(Bytes& f, unsigned v) { Append(f, {uint8_t(v >> 8), uint8_t(v)}); }
void PutU32BE(Bytes& f, uint32_t v) { Append(f, {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}); }

Bytes PsdHead(int channels, int w, int h, int depth, int mode, const Bytes& modeData = {}) {
    Bytes f = {'8', 'B', 'P', 'S', 0, 1, 0, 0, 0, 0, 0, 0};
    PutU16BE(f, unsigned(channels));
    PutU32BE(f, uint32_t(h));
    PutU32BE(f, uint32_t(w));
    PutU16BE(f, unsigned(depth));
    PutU16BE(f, unsigned(mode));
    PutU32BE(f, uint32_t(modeData.size()));
    Append(f, modeData);
    PutU32BE(f, 4); // image resources
    Append(f, {1, 2, 3, 4});
    PutU32BE(f, 0); // no layers
    return f;
}

TEST(Psd, RawRgbSkipsTheAlphaChannel) {
    Bytes f = PsdHead(4, 2, 1, 8, 3);
    PutU16BE(f, 0);
    Append(f, {10, 20, 30, 40, 50, 60, 0, 0});  // R, G, B, alpha planes
    ExpectProbed(IsPsd, f, 2, 1);
    const Bitmap b = ReadPsd(f);
    ASSERT_EQ(b.format, PixelFormat::pf24bit);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(10, 30, 50));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(20, 40, 60));
}

TEST(Psd, PackBitsGreyRowsOfSixteenBitsKeepTheirHighBytes) {
    Bytes f = PsdHead(1, 3, 2, 16, 1);
    PutU16BE(f, 1);
    PutU16BE(f, 2); // row 0: 2 bytes
    PutU16BE(f, 4); // row 1: 4 bytes
    Append(f, {0xFB, 0x80});                 // 6 bytes of 0x80
    Append(f, {0x00, 0x12, 0xFD, 0x34});     // literal 0x12, then 4 bytes of 0x34, cut at 6
    const Bitmap b = ReadPsd(f);
    ASSERT_EQ(b.format, PixelFormat::pf8bit);
    EXPECT_EQ(b.pixels, (Bytes{0x80, 0x80, 0x80, 0x12, 0x34, 0x34}));
    EXPECT_EQ(b.pixel(0, 1), MakeColor(0x12, 0x12, 0x12));
}

TEST(Psd, IndexedBitmapAndCmykModes) {
    Bytes table(768, 0);
    table[3] = 100;          // R of index 3
    table[256 + 3] = 110;    // G
    table[512 + 3] = 120;    // B
    Bytes f = PsdHead(1, 2, 1, 8, 2, table);
    PutU16BE(f, 0);
    Append(f, {3, 255});
    Bitmap b = ReadPsd(f);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(100, 110, 120));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(0, 0, 0));

    // A short table: indices past it are black.
    f = PsdHead(1, 1, 1, 8, 2, {9, 8, 7});
    PutU16BE(f, 0);
    f.push_back(200);
    b = ReadPsd(f);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(0, 0, 0));

    f = PsdHead(1, 10, 1, 1, 0);
    PutU16BE(f, 0);
    Append(f, {0x80, 0x40});  // pixel 0 and pixel 9 set: black
    b = ReadPsd(f);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(0, 0, 0));
    EXPECT_EQ(b.pixel(1, 0), MakeColor(255, 255, 255));
    EXPECT_EQ(b.pixel(9, 0), MakeColor(0, 0, 0));

    f = PsdHead(4, 1, 1, 8, 4);
    PutU16BE(f, 0);
    Append(f, {255, 0, 255, 255});  // no cyan, full magenta, no yellow, no black
    b = ReadPsd(f);
    EXPECT_EQ(b.pixel(0, 0), MakeColor(255, 0, 255));
}

TEST(Psd, DamagedOrUnknownFilesAreRefused) {
    Bytes lab = PsdHead(3, 1, 1, 8, 9);
    EXPECT_THROW(ReadPsd(lab), ImageFormatError);
    Bytes zip = PsdHead(1, 1, 1, 8, 1);
    PutU16BE(zip, 2);
    EXPECT_THROW(ReadPsd(zip), ImageFormatError);
    Bytes cutRaw = PsdHead(3, 4, 4, 8, 3);
    PutU16BE(cutRaw, 0);
    Append(cutRaw, Bytes(47, 1));
    EXPECT_THROW(ReadPsd(cutRaw), ImageFormatError);
    Bytes countsPastEnd = PsdHead(1, 2, 2, 8, 1);
    PutU16BE(countsPastEnd, 1);
    PutU16BE(countsPastEnd, 2);
    PutU16BE(countsPastEnd, 900);
    Append(countsPastEnd, {0x01, 1, 1});
    EXPECT_THROW(ReadPsd(countsPastEnd), ImageFormatError);
    Bytes resourcesPastEnd = PsdHead(1, 1, 1, 8, 1);
    resourcesPastEnd[26 + 4 + 3] = 0xFF;  // image resources length
    EXPECT_THROW(ReadPsd(resourcesPastEnd), ImageFormatError);
}

} // namespace
} // namespace tav
