/*
 * Checks the BMP reader and writer against files whose bytes are laid out here by hand. MakeBmp
 * turns a BmpSpec of unpadded, top-first rows into a complete file, so each reader test states its
 * picture in a few bytes and compares the decoded pixels with a fixed expectation. Writer tests
 * read fixed header offsets of the output and then read it back through ReadBmp. The last test
 * checks that BmpFile's piecewise output joins into exactly WriteBmp's bytes.
 */
#include "core/codec/bmp.h"

#include "core/base/errors.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace tav {
namespace {

// A BMP file built by hand: rows are given top row first, already packed to
// the file's bit depth without padding; the builder pads and stores them
// bottom-up (or top-down for a negative height).
struct BmpSpec {
    // A negative height asks for top-down storage; the width is clamped to 0 when the stride is
    // worked out, so a negative width still yields a file.
    int width = 0, height = 0;
    int bits = 24;
    uint32_t compression = 0;
    // 40 gives the usual info header and 12 the short OS/2 one with 16-bit sizes and 3-byte table
    // entries; any larger value is filled with zero bytes after the first 40.
    uint32_t headerSize = 40;
    std::vector<TColor> table;
    std::vector<uint32_t> masks; // BI_BITFIELDS masks r, g, b after the header
    // Rows shorter than the stride are padded with zeros, and there may be fewer rows than the
    // height says, which lets a test build a file whose pixel data is short.
    std::vector<std::vector<uint8_t>> rows;
};

// The file's bytes, written in order (little-endian numbers).
struct BmpBytes {
    std::vector<uint8_t> bytes;
    void write(const void* p, size_t n) { bytes.insert(bytes.end(), static_cast<const uint8_t*>(p), static_cast<const uint8_t*>(p) + n); }
    void writeU8(uint8_t v) { bytes.push_back(v); }
    // Low byte first, so writeU16(0x1234) appends 0x34 then 0x12; the wider writers build on this.
    void writeU16(uint16_t v) { writeU8(uint8_t(v)); writeU8(uint8_t(v >> 8)); }
    void writeU32(uint32_t v) { writeU16(uint16_t(v)); writeU16(uint16_t(v >> 16)); }
    // A negative value goes in as its two's-complement bit pattern, which is how BMP stores a
    // top-down height.
    void writeI32(int32_t v) { writeU32(uint32_t(v)); }
};

std::vector<uint8_t> MakeBmp(const BmpSpec& s) {
    BmpBytes b;
    // Table entries are blue, green, red and, outside the OS/2 header, a zero fourth byte.
    const uint32_t entry = s.headerSize == 12 ? 3 : 4;
    // Pixel data starts after the 14-byte file header, the info header, any masks and the table:
    // with a 40-byte header and two colours that is 14 + 40 + 8 = 62.
    const uint32_t offset = 14 + s.headerSize + uint32_t(s.masks.size() * 4) + uint32_t(s.table.size()) * entry;
    // Each row is rounded up to whole 32-bit words: 3 pixels at 24 bits take 72 bits, so 12 bytes;
    // at 1 bit they take 3 bits, still 4 bytes.
    const size_t stride = ((size_t(std::max(s.width, 0)) * size_t(s.bits) + 31) / 32) * 4;
    b.write("BM", 2);
    // The stored file size counts only the rows actually given, matching the bytes appended below.
    b.writeU32(uint32_t(offset + stride * s.rows.size()));
    b.writeU32(0);
    b.writeU32(offset);
    b.writeU32(s.headerSize);
    // The OS/2 header holds width, height, planes and bit count as 16-bit fields and nothing more.
    if (s.headerSize == 12) {
        b.writeU16(uint16_t(s.width));
        b.writeU16(uint16_t(s.height));
        b.writeU16(1);
        b.writeU16(uint16_t(s.bits));
    } else {
        b.writeI32(s.width);
        b.writeI32(s.height);
        b.writeU16(1);
        b.writeU16(uint16_t(s.bits));
        b.writeU32(s.compression);
        b.writeU32(0);
        b.writeU32(0);
        b.writeU32(0);
        // The colours-used field is the table's length, so a spec with an empty table writes 0.
        b.writeU32(uint32_t(s.table.size()));
        b.writeU32(0);
        for (uint32_t i = 40; i < s.headerSize; ++i) b.writeU8(0);
    }
    for (uint32_t m : s.masks) b.writeU32(m);
    for (TColor c : s.table) {
        const uint8_t e[4] = {ColorB(c), ColorG(c), ColorR(c), 0};
        b.write(e, entry);
    }
    // Bottom-up files store the last given row first; a negative height keeps the given order.
    const bool topDown = s.height < 0;
    for (size_t i = 0; i < s.rows.size(); ++i) {
        std::vector<uint8_t> row = s.rows[topDown ? i : s.rows.size() - 1 - i];
        // A short row is padded with zeros up to the stride.
        row.resize(stride, 0);
        b.write(row.data(), row.size());
    }
    return b.bytes;
}

// Every case describes the same 3 by 2 picture: with table {a, c}, index 1 is c, so the 1-bit row
// 0b10100000 reads c, a, c, and 4-bit rows take the high nibble first.
TEST(ReadBmp, ReadsEveryBitDepthTopRowFirst) {
    const TColor a = MakeColor(10, 20, 30), c = MakeColor(200, 100, 50);
    const struct { const char* what; BmpSpec spec; } cases[] = {
        {"1 bit", {3, 2, 1, 0, 40, {a, c}, {}, {{0b10100000}, {0b01000000}}}},
        {"4 bits", {3, 2, 4, 0, 40, {a, c}, {}, {{0x10, 0x10}, {0x01, 0x00}}}},
        {"8 bits", {3, 2, 8, 0, 40, {a, c}, {}, {{1, 0, 1}, {0, 1, 0}}}},
        {"8 bits top-down", {3, -2, 8, 0, 40, {a, c}, {}, {{1, 0, 1}, {0, 1, 0}}}},
        {"8 bits OS/2 header", {3, 2, 8, 0, 12, {a, c}, {}, {{1, 0, 1}, {0, 1, 0}}}},
        {"24 bits", {3, 2, 24, 0, 40, {}, {}, {{50, 100, 200, 30, 20, 10, 50, 100, 200}, {30, 20, 10, 50, 100, 200, 30, 20, 10}}}},
        {"32 bits", {3, 2, 32, 0, 40, {}, {}, {{50, 100, 200, 0, 30, 20, 10, 0, 50, 100, 200, 0}, {30, 20, 10, 0, 50, 100, 200, 0, 30, 20, 10, 0}}}},
        // Red in the low byte, blue in the third: the masks say where.
        {"32 bits with bit fields", {3, 2, 32, 3, 40, {}, {0xFF, 0xFF00, 0xFF0000},
                                     {{200, 100, 50, 0, 10, 20, 30, 0, 200, 100, 50, 0}, {10, 20, 30, 0, 200, 100, 50, 0, 10, 20, 30, 0}}}},
    };
    for (const auto& [what, spec] : cases) {
        const Bitmap b = ReadBmp(MakeBmp(spec));
        ASSERT_EQ(b.width, 3) << what;
        ASSERT_EQ(b.height, 2) << what;
        // Up to 8 bits the reader keeps palette indices; deeper files become 24-bit bitmaps.
        EXPECT_EQ(b.format, spec.bits <= 8 ? PixelFormat::pf8bit : PixelFormat::pf24bit) << what;
        // Top row c, a, c and bottom row a, c, a; in the 24-bit rows the bytes 50, 100, 200 are
        // blue, green, red, which is c.
        const TColor expected[2][3] = {{c, a, c}, {a, c, a}};
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x) EXPECT_EQ(b.pixel(x, y), expected[y][x]) << what << " " << x << "," << y;
    }
}

// The good file is 4 by 3 at 24 bits: 12-byte rows with no padding, so 54 + 36 = 90 bytes.
TEST(ReadBmp, RefusesBadFilesWithATypedError) {
    const BmpSpec good{4, 3, 24, 0, 40, {}, {}, {std::vector<uint8_t>(12, 7), std::vector<uint8_t>(12, 8), std::vector<uint8_t>(12, 9)}};
    const std::vector<uint8_t> file = MakeBmp(good);
    ASSERT_NO_THROW(ReadBmp(file));
    // Cuts fall inside the 14-byte file header (0, 2, 13), inside the info header (20), one byte
    // before the pixels (53) and one byte short of the last row.
    for (size_t keep : {size_t(0), size_t(2), size_t(13), size_t(20), size_t(53), file.size() - 1})
        EXPECT_THROW(ReadBmp(std::span(file).first(keep)), ImageFormatError) << "cut at " << keep;

    // Copies the good spec, applies one change and builds the file, so each case differs from a
    // valid file in one respect.
    auto with = [](BmpSpec s, auto change) { change(s); return MakeBmp(s); };
    // The cases cover compressions and a bit depth the reader refuses, a header size it doesn't
    // know, sizes out of range, and an 8-bit file with no colour table; 20000 by 20000 is 400
    // million pixels.
    const std::pair<const char*, std::vector<uint8_t>> cases[] = {
        {"RLE8", with(good, [](BmpSpec& s) { s.bits = 8; s.compression = 1; s.table = {0}; })},
        {"JPEG inside", with(good, [](BmpSpec& s) { s.compression = 4; })},
        {"16 bits", with(good, [](BmpSpec& s) { s.bits = 16; })},
        {"unknown header", with(good, [](BmpSpec& s) { s.headerSize = 20; })},
        {"width beyond 16 bits", with(good, [](BmpSpec& s) { s.width = 70000; })},
        {"negative width", with(good, [](BmpSpec& s) { s.width = -4; })},
        {"over 512 MiB of pixels", with(good, [](BmpSpec& s) { s.width = 20000; s.height = 20000; })},
        {"8 bits without a colour table", with(good, [](BmpSpec& s) { s.bits = 8; })},
    };
    for (const auto& [what, bytes] : cases) EXPECT_THROW(ReadBmp(bytes), ImageFormatError) << what;
    std::vector<uint8_t> noMagic = file;
    // Only the first byte of the BM signature changes; everything else is the good file.
    noMagic[0] = 'X';
    EXPECT_THROW(ReadBmp(noMagic), ImageFormatError);
}

// A colour of coverage alpha as it shows on white paper, worked out here.
uint8_t White(unsigned channel, unsigned alpha) { return uint8_t((channel * alpha + 255 * (255 - alpha) + 127) / 255); }

// The fourth byte of 32-bit pixels is their transparency: clear and half
// clear pixels are laid onto white, as every other format's; a picture
// whose fourth bytes are all 0 (most writers' pictures without
// transparency) and one whose bit fields name no alpha stay as they are.
TEST(ReadBmp, TransparentThirtyTwoBitPixelsAreLaidOntoWhite) {
    struct Case {
        const char* what;
        BmpSpec spec;
        // The colours ReadBmp should give, left to right.
        std::vector<TColor> expected;
    };
    // In the first case the second pixel is blue at alpha 128: its red and green become White(0,
    // 128) = (0 + 255 * 127 + 127) / 255 = 127 and its blue White(255, 128) = 255, while the clear
    // red pixel turns fully white; the other cases keep the same colours unchanged.
    const Case cases[] = {
        {"clear, half clear, opaque",
         {3, 1, 32, 0, 40, {}, {}, {{0, 0, 255, 0, 255, 0, 0, 128, 10, 20, 30, 255}}},
         {MakeColor(255, 255, 255), MakeColor(White(0, 128), White(0, 128), White(255, 128)), MakeColor(30, 20, 10)}},
        {"no alpha anywhere", {3, 1, 32, 0, 40, {}, {}, {{0, 0, 255, 0, 255, 0, 0, 0, 10, 20, 30, 0}}},
         {MakeColor(255, 0, 0), MakeColor(0, 0, 255), MakeColor(30, 20, 10)}},
        {"bit fields without alpha",
         {3, 1, 32, 3, 40, {}, {0xFF0000, 0xFF00, 0xFF}, {{0, 0, 255, 0, 255, 0, 0, 128, 10, 20, 30, 255}}},
         {MakeColor(255, 0, 0), MakeColor(0, 0, 255), MakeColor(30, 20, 10)}},
    };
    for (const Case& c : cases) {
        const std::vector<uint8_t> file = MakeBmp(c.spec);
        const Bitmap b = ReadBmp(file);
        // DecodeBmpPicture reads the same file, and its 32-bit row must hold each expected colour
        // as an opaque pixel.
        const DecodedPicture p = DecodeBmpPicture(file);
        for (int x = 0; x < 3; ++x) {
            EXPECT_EQ(b.pixel(x, 0), c.expected[size_t(x)]) << c.what << " " << x;
            const TColor e = c.expected[size_t(x)];
            EXPECT_EQ(p.row32(0)[x], OpaquePixel(ColorR(e), ColorG(e), ColorB(e))) << c.what << " " << x;
        }
    }
}

// Colours taken from PaletteColors let the writer store one-byte indices: the first row uses
// entries 0 to 4, the second 250 to 254.
TEST(WriteBmp, PaletteColorsGiveEightBitsWithThePaletteTable) {
    Bitmap b = Bitmap::create(5, 2, PixelFormat::pf24bit);
    for (int x = 0; x < 5; ++x) {
        b.setPixel(x, 0, PaletteColors[size_t(x)]);
        b.setPixel(x, 1, PaletteColors[size_t(250 + x)]);
    }
    const std::vector<uint8_t> file = WriteBmp(b);
    // Offset 28 is the bit count in the 40-byte info header, and offset 46 the number of table
    // colours used.
    EXPECT_EQ(GetU16LE(&file[28]), 8);
    EXPECT_EQ(GetU32LE(&file[46]), 256u);
    for (size_t n = 0; n < 256; ++n) {
        // The table starts right after the 54 bytes of headers, each entry stored blue, green,
        // red, then a spare byte.
        const uint8_t* e = &file[54 + 4 * n];
        EXPECT_EQ(MakeColor(e[2], e[1], e[0]), PaletteColors[n]);
    }
    // Offset 10 holds where the pixel data starts: 54 bytes of headers plus 256 four-byte entries.
    const size_t pixels = GetU32LE(&file[10]);
    EXPECT_EQ(pixels, 54u + 1024u);
    // Bottom row first, each row padded to four bytes.
    EXPECT_EQ(std::vector<uint8_t>(file.begin() + long(pixels), file.end()),
              (std::vector<uint8_t>{250, 251, 252, 253, 254, 0, 0, 0, 0, 1, 2, 3, 4, 0, 0, 0}));
    // Read back, the file stays 8-bit and every pixel keeps its colour.
    const Bitmap back = ReadBmp(file);
    EXPECT_EQ(back.format, PixelFormat::pf8bit);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 5; ++x) EXPECT_EQ(back.pixel(x, y), b.pixel(x, y));
}

// The bitmap's own table maps 0 and 1 to PaletteColors entries 77 and 3, and the file is expected
// to hold 3 then 77: indices are renumbered into the writer's fixed palette, not copied.
TEST(WriteBmp, EightBitPicturesAreWrittenAsPaletteNumbers) {
    Bitmap b = Bitmap::create(2, 1, PixelFormat::pf8bit);
    b.colorTable[0] = PaletteColors[77]; // a table in another order
    b.colorTable[1] = PaletteColors[3];
    b.pixels = {1, 0};
    const std::vector<uint8_t> file = WriteBmp(b);
    EXPECT_EQ(GetU16LE(&file[28]), 8);
    EXPECT_EQ(file[GetU32LE(&file[10])], 3);
    EXPECT_EQ(file[GetU32LE(&file[10]) + 1], 77);
}

// Colours outside the palette give 24-bit output; 3 pixels take 9 bytes, padded to 12, so the file
// is 54 + 3 * 12 bytes with no table.
TEST(WriteBmp, OtherColorsGiveTwentyFourBitsAndRoundTrip) {
    Bitmap b = Bitmap::create(3, 3, PixelFormat::pf24bit);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) b.setPixel(x, y, MakeColor(uint8_t(x * 50 + 1), uint8_t(y * 70), 9));
    const std::vector<uint8_t> file = WriteBmp(b);
    EXPECT_EQ(GetU16LE(&file[28]), 24);
    EXPECT_EQ(file.size(), 54u + 3 * 12);
    const Bitmap back = ReadBmp(file);
    EXPECT_EQ(back.pixels, b.pixels);

    // An 8-bit bitmap whose one used colour is not among PaletteColors is expected to come out as
    // 24 bits too, with that colour kept.
    Bitmap odd = Bitmap::create(1, 1, PixelFormat::pf8bit);
    odd.colorTable[0] = MakeColor(1, 2, 3);
    EXPECT_EQ(GetU16LE(&WriteBmp(odd)[28]), 24);
    EXPECT_EQ(ReadBmp(WriteBmp(odd)).pixel(0, 0), MakeColor(1, 2, 3));
}

// BmpFile hands its output to a callback in pieces; joined, they must equal WriteBmp's bytes and
// size, at the bit depth each case expects.
TEST(BmpFile, TheFileHandedOnInPartsIsTheWholeFile) {
    const auto numbered = [](int w, int h, PixelFormat format) {
        Bitmap b = Bitmap::create(w, h, format);
        // i / 13 breaks the plain step of 7, so neighbouring rows differ.
        for (size_t i = 0; i < b.pixels.size(); ++i) b.pixels[i] = uint8_t((i * 7 + i / 13) % 256);
        return b;
    };
    Bitmap reordered = numbered(5, 3, PixelFormat::pf8bit);
    // Reversing the table moves every colour to another index, so writing must map indices through
    // the palette again.
    std::reverse(reordered.colorTable.begin(), reordered.colorTable.end());
    Bitmap offPalette = numbered(6, 2, PixelFormat::pf8bit);
    // Pixel 1 holds index 7, so the picture now uses a colour outside PaletteColors; the case
    // expects 24 bits.
    offPalette.colorTable[7] = MakeColor(1, 2, 3);
    // 24-bit pixels drawn only from PaletteColors; the case expects 8-bit output.
    Bitmap paletteIn24 = Bitmap::create(9, 300, PixelFormat::pf24bit);
    for (int y = 0; y < paletteIn24.height; ++y)
        for (int x = 0; x < paletteIn24.width; ++x) paletteIn24.setPixel(x, y, PaletteColors[size_t((x * y) % 256)]);
    // Widths 64 and 70 give rows without and with padding; for heights over 1000 the test also
    // asks for more than two parts.
    const struct {
        const char* name;
        Bitmap bitmap;
        int bits;
    } cases[] = {
        {"8 bits, rows as they are", numbered(64, 1500, PixelFormat::pf8bit), 8},
        {"8 bits, padded rows", numbered(70, 1000, PixelFormat::pf8bit), 8},
        {"8 bits, another table", std::move(reordered), 8},
        {"8 bits, a colour off the palette", std::move(offPalette), 24},
        {"24 bits of palette colours", std::move(paletteIn24), 8},
        {"24 bits", numbered(33, 700, PixelFormat::pf24bit), 24},
        {"rows on several threads", numbered(2048, 2049, PixelFormat::pf8bit), 8},
        {"empty", Bitmap::create(0, 0, PixelFormat::pf8bit), 8},
        {"rows of no pixels", Bitmap::create(0, 2, PixelFormat::pf8bit), 8},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const BmpFile file(c.bitmap);
        std::vector<uint8_t> parts;
        int count = 0;
        // The callback appends each part in the order given and counts it.
        file.write([&](std::span<const uint8_t> part) {
            parts.insert(parts.end(), part.begin(), part.end());
            ++count;
        });
        const std::vector<uint8_t> whole = WriteBmp(c.bitmap);
        EXPECT_EQ(file.size(), whole.size());
        EXPECT_EQ(parts, whole);
        EXPECT_EQ(GetU16LE(&whole[28]), c.bits);
        const Bitmap back = ReadBmp(whole);
        ASSERT_EQ(back.width, c.bitmap.width);
        for (int y = 0; y < back.height; ++y)
            for (int x = 0; x < back.width; ++x) ASSERT_EQ(back.pixel(x, y), c.bitmap.pixel(x, y)) << x << "," << y;
        if (c.bitmap.height > 1000) {
            EXPECT_GT(count, 2) << "handed on in parts";
        }
    }
}

} // namespace
} // namespace tav
