/*
 * Tests the pattern stream. BitmapToPatternStream turns a picture into a 1289-byte header followed
 * by one record per picture row, bottom row first; each record is a 16-byte row header and then
 * one palette number per needle. MirrorPatternStream and WidenPatternStream rewrite such a stream
 * in place, and the colour-list, colour-set and needle-code helpers are checked on their own.
 * Pictures are built from palette numbers, so the expected bytes can be written out directly.
 */
#include "core/pattern/pattern_stream.h"

#include "core/base/errors.h"

#include <gtest/gtest.h>
#include <algorithm>

namespace tav {
namespace {

// A 24-bit picture whose pixels are the given palette numbers, top row first.
Bitmap PaletteBitmap(const std::vector<std::vector<int>>& rows) {
    // The width comes from the first row, or 0 when there are no rows. Every row must be at least
    // as long as the first, since x runs up to that width.
    Bitmap b = Bitmap::create(rows.empty() ? 0 : int(rows[0].size()), int(rows.size()), PixelFormat::pf24bit);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x) b.setPixel(x, y, PaletteColors[size_t(rows[size_t(y)][size_t(x)])]);
    return b;
}

std::vector<uint8_t> Row(const ByteBuffer& s, int k) {
    // The needle count is the header's first two bytes, little-endian.
    const size_t width = GetU16LE(s.data());
    // Each record is width + 16 bytes. With width 3, record 1 starts at kSize + 19.
    const uint8_t* row = s.data() + TPatternStreamHeader::kSize + size_t(k) * (width + 16);
    return {row, row + width + 16};
}

std::vector<uint8_t> Cells(const ByteBuffer& s, int k) {
    // Drops the 16-byte row header, leaving one palette number per needle.
    auto r = Row(s, k);
    return {r.begin() + 16, r.end()};
}

TEST(BitmapToPatternStream, ThreeByTwoPictureGivesTheListedBytes) {
    Bitmap b = PaletteBitmap({{9, 9, 1}, {3, 4, 3}});
    ByteBuffer s(std::vector<uint8_t>{1, 2, 3, 4}); // replaced whole
    // Moving off position 0 shows that the conversion rewinds the stream.
    s.seek(4);
    ASSERT_TRUE(BitmapToPatternStream(b, s));
    EXPECT_EQ(s.position(), 0u);
    // That is the 1289-byte header plus 2 rows of 16 + 3 bytes.
    ASSERT_EQ(s.size(), 1289u + 2 * 19);

    std::vector<uint8_t> expected(1289 + 2 * 19, 0);
    // Bytes 0–1 hold width 3 and bytes 2–3 hold the row count, 2.
    expected[0] = 3;
    expected[2] = 2;
    // From offset 4 comes the count of colours the whole picture uses, then those numbers in
    // ascending order: 4 colours, namely 1, 3, 4 and 9.
    const uint8_t table0[] = {4, 1, 3, 4, 9};
    std::copy(std::begin(table0), std::end(table0), expected.begin() + 4);
    // The bottom picture row {3,4,3} is stored first. Each row header starts with that row's count
    // of distinct colours, 2 here.
    const uint8_t rows[2][19] = {{2, 10, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 3, 4, 3},
                                 {2, 10, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 1}};
    std::copy(&rows[0][0], &rows[0][0] + 38, expected.begin() + 1289);
    EXPECT_EQ(s.bytes(), expected);
    // A picture that is already 24-bit keeps its format.
    EXPECT_EQ(b.format, PixelFormat::pf24bit);
}

TEST(BitmapToPatternStream, EightBitPicturesAreSwitchedToTwentyFourBits) {
    Bitmap b = Bitmap::create(2, 1, PixelFormat::pf8bit);
    // 8-bit pixels are palette numbers already. The cells keep 7 and 200, while b itself is
    // switched to 24-bit using PaletteColors.
    b.pixels = {7, 200};
    ByteBuffer s;
    BitmapToPatternStream(b, s);
    EXPECT_EQ(b.format, PixelFormat::pf24bit);
    EXPECT_EQ(b.pixel(1, 0), PaletteColors[200]);
    EXPECT_EQ(Cells(s, 0), (std::vector<uint8_t>{7, 200}));
}

TEST(BitmapToPatternStream, OffPaletteColorsTakeTheNearestNumber) {
    Bitmap b = Bitmap::create(3, 1, PixelFormat::pf24bit);
    // Colours off the palette are replaced by a palette number, as listed below.
    b.setPixel(0, 0, MakeColor(0x01, 0x00, 0x65));
    b.setPixel(1, 0, MakeColor(0x00, 0x00, 0x7F));
    b.setPixel(2, 0, MakeColor(0x7F, 0x7F, 0x7F));
    ByteBuffer s;
    BitmapToPatternStream(b, s);
    EXPECT_EQ(Cells(s, 0), (std::vector<uint8_t>{139, 4, 248}));
}

TEST(BitmapToPatternStream, EmptySidesGiveHeaderOnlyOrBareRows) {
    // With zero width, each record is its bare 16-byte header with colour count 0, and the
    // header's colour count at byte 4 is 0 too.
    Bitmap tall = Bitmap::create(0, 3, PixelFormat::pf24bit);
    ByteBuffer s;
    BitmapToPatternStream(tall, s);
    ASSERT_EQ(s.size(), 1289u + 3 * 16);
    EXPECT_EQ(s.bytes()[4], 0);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(Row(s, k), (std::vector<uint8_t>{0, 10, 0, 0, 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));

    Bitmap flat = Bitmap::create(5, 0, PixelFormat::pf24bit);
    // s is reused: the three-row stream is replaced by a header-only one that still records width
    // 5.
    BitmapToPatternStream(flat, s);
    EXPECT_EQ(s.size(), 1289u);
    EXPECT_EQ(GetU16LE(s.data()), 5);
}

TEST(BitmapToPatternStream, RefusesWhatDoesNotFitTheMachineLimits) {
    ByteBuffer s(std::vector<uint8_t>{1, 2, 3});
    Bitmap wide = Bitmap::create(4081, 1, PixelFormat::pf8bit);
    // 4081 is one needle past the accepted 4080. The throw comes before b is converted or s is
    // touched.
    EXPECT_THROW(BitmapToPatternStream(wide, s), LimitError);
    EXPECT_EQ(wide.format, PixelFormat::pf8bit); // refused before anything changed
    EXPECT_EQ(s.bytes(), (std::vector<uint8_t>{1, 2, 3}));

    Bitmap widest = Bitmap::create(4080, 1, PixelFormat::pf8bit);
    EXPECT_TRUE(BitmapToPatternStream(widest, s));

    Bitmap all = Bitmap::create(256, 1, PixelFormat::pf8bit);
    for (int x = 0; x < 256; ++x) all.pixels[size_t(x)] = uint8_t(x);
    // 256 distinct numbers throw. In most, pixel 0 repeats 1, so numbers 1 to 255 give a count of
    // 255 in both the header and the row header.
    EXPECT_THROW(BitmapToPatternStream(all, s), LimitError);
    Bitmap most = Bitmap::create(256, 1, PixelFormat::pf8bit);
    for (int x = 1; x < 256; ++x) most.pixels[size_t(x)] = uint8_t(x);
    most.pixels[0] = 1; // 255 colours fit
    EXPECT_TRUE(BitmapToPatternStream(most, s));
    EXPECT_EQ(Row(s, 0)[0], 255);
    EXPECT_EQ(s.bytes()[4], 255);
}

TEST(BitmapToPatternStream, PhotoColorsMatchThePlainRuleEverywhere) {
    Bitmap b = Bitmap::create(64, 48, PixelFormat::pf24bit);
    uint32_t v = 1;
    // A linear congruential sequence fills every channel byte, so most colours fall off the
    // palette. copy keeps the unconverted pixels for the comparison.
    for (auto& p : b.pixels) p = uint8_t((v = v * 1103515245 + 12345) >> 16);
    Bitmap copy = b;
    ByteBuffer s;
    BitmapToPatternStream(b, s);
    for (int y = 0; y < b.height; ++y)
        for (int x = 0; x < b.width; ++x)
            ASSERT_EQ(Cells(s, b.height - 1 - y)[size_t(x)], NearestColorNumber(copy.pixel(x, y)));
}

ByteBuffer StreamOf(const std::vector<std::vector<int>>& rows) {
    Bitmap b = PaletteBitmap(rows);
    ByteBuffer s;
    BitmapToPatternStream(b, s);
    return s;
}

TEST(MirrorPatternStream, MirrorsNeedlesAndReversesRowsKeepingHeaders) {
    // Stored row 0 is {4,4,5} and stored row 1 is {1,2,3}.
    const ByteBuffer original = StreamOf({{1, 2, 3}, {4, 4, 5}});
    ByteBuffer s = original;
    // The first flag reverses the needles within each row, and leaves the 1289-byte header and the
    // row headers as they were.
    MirrorPatternStream(s, true, false);
    EXPECT_EQ(Cells(s, 1), (std::vector<uint8_t>{3, 2, 1}));
    EXPECT_EQ(Cells(s, 0), (std::vector<uint8_t>{5, 4, 4}));
    EXPECT_EQ(std::vector<uint8_t>(s.bytes().begin(), s.bytes().begin() + 1289),
              std::vector<uint8_t>(original.bytes().begin(), original.bytes().begin() + 1289));
    EXPECT_EQ(Row(s, 0)[0], 2);

    s = original;
    // The second flag reverses the order of the rows. Each row header moves with its row, so
    // record 0 now carries count 3.
    MirrorPatternStream(s, false, true);
    EXPECT_EQ(Cells(s, 0), (std::vector<uint8_t>{1, 2, 3})); // the top picture row first
    EXPECT_EQ(Row(s, 0)[0], 3);

    s = original;
    s.seek(7);
    // With both flags off, neither the bytes nor the position change.
    MirrorPatternStream(s, false, false);
    EXPECT_EQ(s.bytes(), original.bytes());
    EXPECT_EQ(s.position(), 7u);

    ByteBuffer shortStream(std::vector<uint8_t>(original.bytes().begin(), original.bytes().end() - 1));
    // A stream one byte short of its last row throws StreamReadError.
    EXPECT_THROW(MirrorPatternStream(shortStream, true, true), StreamReadError);
}

TEST(WidenPatternStream, RepeatsNeedlesAndRefusesPastTheLimit) {
    ByteBuffer s = StreamOf({{1, 2}});
    // Factor 3 repeats each needle three times: the width goes from 2 to 6, the colour count stays
    // 2, and the stream is rewound.
    ASSERT_TRUE(WidenPatternStream(s, 3));
    EXPECT_EQ(GetU16LE(s.data()), 6);
    EXPECT_EQ(Cells(s, 0), (std::vector<uint8_t>{1, 1, 1, 2, 2, 2}));
    EXPECT_EQ(Row(s, 0)[0], 2);
    EXPECT_EQ(s.position(), 0u);

    const ByteBuffer before = s;
    // Factor 1 succeeds and changes nothing.
    EXPECT_TRUE(WidenPatternStream(s, 1));
    EXPECT_EQ(s.bytes(), before.bytes());

    Bitmap b = Bitmap::create(2040, 1, PixelFormat::pf24bit);
    ByteBuffer wide;
    BitmapToPatternStream(b, wide);
    const ByteBuffer wideBefore = wide;
    // 2040 × 3 = 6120 is past 4080, and 2040 × 40000 = 81,600,000 overflows the 16-bit width. Both
    // are refused with the stream unchanged, while factor 2 reaches exactly 4080.
    EXPECT_FALSE(WidenPatternStream(wide, 3));       // 6120 needles
    EXPECT_FALSE(WidenPatternStream(wide, 40000));   // past 16 bits too
    EXPECT_EQ(wide.bytes(), wideBefore.bytes());
    EXPECT_TRUE(WidenPatternStream(wide, 2));        // exactly 4080
    EXPECT_EQ(GetU16LE(wide.data()), 4080);
}

TEST(ColorLists, RowColorListKeepsFirstUseOrder) {
    uint8_t row[16 + 5] = {};
    const uint8_t cells[] = {7, 3, 7, 9, 3};
    std::copy(std::begin(cells), std::end(cells), row + 16);
    TColorTable t;
    t.fill(0xEE);
    // Cells are read after the 16-byte header. t[0] gets the count and t[1..] the numbers in
    // first-use order, and the 0xEE fill shows that later entries are zeroed.
    EXPECT_EQ(RowColorList(row, 5, t), 3);
    EXPECT_EQ(t[0], 3);
    EXPECT_EQ(t[1], 7);
    EXPECT_EQ(t[2], 3);
    EXPECT_EQ(t[3], 9);
    EXPECT_EQ(t[4], 0);
    // Width 2 reads only 7 and 3.
    EXPECT_EQ(RowColorList(row, 2, t), 2);
}

TEST(ColorLists, CompactColorTableListsExactFlagsAscending) {
    TColorTable t{};
    // Entry 1 + n flags number n. Only entries equal to exactly 1 count, and the table is
    // rewritten in place as the count followed by the numbers in ascending order, then zeros.
    t[1 + 200] = 1;
    t[1 + 4] = 1;
    t[1 + 9] = 2; // not exactly 1: left out
    EXPECT_EQ(CompactColorTable(t), 2);
    EXPECT_EQ(t[0], 2);
    EXPECT_EQ(t[1], 4);
    EXPECT_EQ(t[2], 200);
    for (size_t i = 3; i < t.size(); ++i) EXPECT_EQ(t[i], 0);
    TColorTable full;
    full.fill(1);
    // With every flag set, there are too many colours and LimitError is thrown.
    EXPECT_THROW(CompactColorTable(full), LimitError);
}

TEST(ColorSets, RemapColorSetGivesTheModelsPlaces) {
    const struct { std::vector<uint8_t> model, set, expected; } cases[] = {
        {{3, 5, 6, 8}, {5, 10, 11}, {10, 5, 11, 170}},
        {{1, 2}, {2, 1}, {1, 2}},
        {{1, 2}, {3, 4, 5}, {3, 4}},         // no place left for 5
        {{4, 170}, {170, 9}, {9, 170}},      // 4 is missing: 9 takes the first empty place
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> set = c.set;
        // The buffer is grown with zeros to the model's length, so every place can be written.
        set.resize(std::max(c.set.size(), c.model.size()), 0);
        ASSERT_TRUE(RemapColorSet(c.model.data(), int(c.model.size()), set.data(), int(c.set.size())));
        EXPECT_EQ(std::vector<uint8_t>(set.begin(), set.begin() + long(c.model.size())), c.expected);
    }
    uint8_t big[17] = {};
    // A 17-entry model is refused.
    EXPECT_FALSE(RemapColorSet(big, 17, big, 1));
}

TEST(ColorSets, SameColorSetIgnoresOrderAndRepeats) {
    const uint8_t a[] = {5, 5}, b[] = {5, 7}, c[] = {7, 5}, d[] = {7, 8};
    // Only the first n entries are compared. {5,5} matching {5,7} and {5,7} matching {7,5} show
    // that repeats and order are not held against a match, and n = 0 always matches.
    EXPECT_TRUE(SameColorSet(a, b, 2));
    EXPECT_TRUE(SameColorSet(b, c, 2));
    EXPECT_FALSE(SameColorSet(b, d, 2));
    EXPECT_TRUE(SameColorSet(b, d, 0));
}

TEST(PassRows, NeedleCodesSitBehindTheHeader) {
    uint8_t row[16 + 3] = {};
    // The needle code is written at CellOffset(2) = 16 + 2, which leaves all 18 bytes before it
    // zero.
    SetTuck(row, 2);
    EXPECT_EQ(CellOffset(2), 18);
    EXPECT_EQ(row[18], 1);
    EXPECT_EQ(std::count(row, row + 18, 0), 18);
}

} // namespace
} // namespace tav
