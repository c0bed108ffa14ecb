/*
 * Tests the first-export writers: WriteJacquardFile turns a picture and options into a layout-one
 * jacquard file, and WriteYarnChangeFile and WriteYarnChangeText give yarn-change data and its
 * text form. Jobs come from the fixture helpers FirstJob, Picture and YarnChange, with pictures
 * given top row first, and results are checked byte by byte or read back through the jacquard
 * reader, ReadMvzData and LoadMvkFile. The fixture clears the scripted UI before and after each
 * test, so a refusal must show exactly one warning and leave the output buffer as it was.
 */
#include "core/machine/mvk_layout1_writer.h"

#include "core/base/file_io.h"
#include "core/codec/compress.h"
#include "core/machine/mvz_format.h"
#include "first_export_fixture.h"
#include "machine_fixture.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::FirstJob;
using test::Picture;
using test::RowHeader;
using test::RowNeedles;
using test::YarnChange;

class FirstExportWriter : public ::testing::Test {
protected:
    void SetUp() override { test::Ui().reset(); }
    void TearDown() override { test::Ui().reset(); }

    // Writes the file and reads its rows back with the jacquard reader.
    TMvkSection WriteAndRead(const TFirstExportJob& job) {
        // A failed write prints the last message shown; the section is then read back from the
        // member buffer.
        EXPECT_TRUE(WriteJacquardFile(job, file)) << (test::Ui().shown.empty() ? "" : test::Ui().last().text);
        std::optional<TMvkSection> s = ReadMvkSection(file.span(), MvkSide::Front);
        EXPECT_TRUE(s);
        // On failure an empty section lets the test go on and report its own expectations.
        return s ? *s : TMvkSection{};
    }
    std::vector<int> Colours(const TMvkSection& s) {
        std::vector<int> out;
        // Byte 1 of each 16-byte row header is the row's colour, listed from stored row 0, the
        // bottom.
        for (int r = 0; r < s.entry.rows; ++r) out.push_back(RowHeader(s.rows, s.entry.width, r)[1]);
        return out;
    }
    // Expects a refusal with this message and out untouched.
    void ExpectRefused(const TFirstExportJob& job, const std::string& text) {
        // Output already holding 1, 2, 3 shows whether a refused write leaves it untouched.
        ByteBuffer out(std::vector<uint8_t>{1, 2, 3});
        test::Ui().reset();
        EXPECT_FALSE(WriteJacquardFile(job, out));
        ASSERT_EQ(test::Ui().shown.size(), 1u);
        EXPECT_EQ(test::Ui().last().text, text);
        EXPECT_EQ(test::Ui().last().caption, "警告");
        EXPECT_EQ(test::Ui().last().flags, 48);
        EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{1, 2, 3}));
    }

    ByteBuffer file;
};

TEST_F(FirstExportWriter, SmallPictureGivesTheLayoutOneFile) {
    // Bottom row 21 7 21 (finger A), top row 20 9 7 (finger B).
    const Bitmap p = Picture({{20, 9, 7}, {21, 7, 21}});
    ASSERT_TRUE(WriteJacquardFile(FirstJob(p, YarnChange()), file));
    // Rows of 19 bytes: byte 0 counts from 1, byte 1 is the colour (0x15 = 21, 0x14 = 20), the
    // next header bytes match in both rows, and the needles are 3 2 3 for 21 7 21 and 3 3 2 for 20
    // 9 7, with 7 written as the miss code 2.
    const std::vector<uint8_t> rows = {
        1, 0x15, 10, 0x0B, 0, 0xFF, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 2, 3,
        2, 0x14, 10, 0x0B, 0, 0xFF, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 3, 3, 2,
    };
    const uint8_t* h = file.data();
    const std::vector<uint8_t> head(h, h + 17);
    // Magic, width 3, rows 2, row header size 16, colour count 0, yarn change 1, compressed 1 and
    // CRC 0xF01F.
    EXPECT_EQ(head, (std::vector<uint8_t>{'M', 'V', 'D', 0, 0x10, 0x10, 3, 0, 2, 0, 16, 0, 0, 1, 1, 0x1F, 0xF0}));
    const uint32_t stored = GetU32LE(h + 21);
    EXPECT_EQ(GetU32LE(h + 17), 64u);
    EXPECT_EQ(GetU16LE(h + 25), 400);
    EXPECT_EQ(GetU16LE(h + 27), 250);
    // The 400 by 250 thumbnail starts right after the section block.
    EXPECT_EQ(GetU32LE(h + 29), 64 + stored);
    const uint32_t thumb = GetU32LE(h + 33);
    EXPECT_GT(thumb, 0u);
    // All 27 bytes from 37 to 63, the embedded picture fields and both entry offsets, stay zero.
    EXPECT_EQ(std::count(h + 37, h + 64, 0), 27);
    // Nothing follows the thumbnail.
    EXPECT_EQ(file.size(), 64 + stored + thumb);
    EXPECT_EQ(DecompressBlock({h + 64, stored}), rows);

    // The readers of jacquard files take it as it is.
    const std::optional<TMvkSection> s = ReadMvkSection(file.span(), MvkSide::Front);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rows, rows);
    const std::optional<Bitmap> view = ReadMvkPassRows(file.span(), true, false);
    ASSERT_TRUE(view);
    EXPECT_EQ(view->width, 13);
    EXPECT_EQ(view->height, 2);
    EXPECT_EQ(view->pixel(10, 0), GetPaletteColor(20));   // the last row at the top
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(FirstExportWriter, ThumbnailTilesThePictureAsAnalysed) {
    // 10 rows of 20: columns 0 to 4 are 250, the rest 252 in rows 0 to 2 and 9 below.
    std::vector<std::vector<int>> rows(10, std::vector<int>(20));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) rows[size_t(y)][size_t(x)] = x < 5 ? 250 : (y < 3 ? 252 : 9);
    const Bitmap p = Picture(rows);
    TFirstExportOptions o = YarnChange();
    o.mirrorV = true;
    const TMvkSection s = WriteAndRead(FirstJob(p, o));
    // Flipped: the first row is the picture's top row (250 and 252).
    EXPECT_EQ(RowHeader(s.rows, 20, 0)[8], 2);
    // The first stored row writes 3 for the five 250 stitches and 2 for the fifteen 252 ones.
    EXPECT_EQ(RowNeedles(s.rows, 20, 0), "33333222222222222222");
    const std::optional<Bitmap> thumb = ReadMvkPicture(file.span(), false);
    ASSERT_TRUE(thumb);
    ASSERT_EQ(thumb->width, 400);
    ASSERT_EQ(thumb->height, 250);
    // The thumbnail repeats the picture 20 times across and 25 down, unflipped though the rows
    // were flipped; every seventh line and third column is checked.
    for (int y = 0; y < 250; y += 7)
        for (int x = 0; x < 400; x += 3) ASSERT_EQ(thumb->pixel(x, y), GetPaletteColor(rows[size_t(y % 10)][size_t(x % 20)]));
}

TEST_F(FirstExportWriter, CustomHeightRepeatsWholePatternRows) {
    const Bitmap p = Picture({{22}, {21}, {20}});
    TFirstExportOptions o = YarnChange();
    o.maxHeight = 5;
    // Picture rows bottom up are 20, 21, 22: a height of 5 starts over from the bottom, 2 cuts off
    // the top, 0 keeps the picture's own height.
    EXPECT_EQ(Colours(WriteAndRead(FirstJob(p, o))), (std::vector<int>{20, 21, 22, 20, 21}));
    o.maxHeight = 2;
    EXPECT_EQ(Colours(WriteAndRead(FirstJob(p, o))), (std::vector<int>{20, 21}));
    o.maxHeight = 0;
    EXPECT_EQ(Colours(WriteAndRead(FirstJob(p, o))), (std::vector<int>{20, 21, 22}));
}

TEST_F(FirstExportWriter, CustomHeightTakesHangingLineRowsWithTheirPass) {
    const Bitmap p = Picture({{21}, {20}});
    TFirstExportOptions o = YarnChange();
    o.hangLines = true;
    o.maxHeight = 3;
    // The colour-3 hanging-line row comes before each pair of pattern rows, and a height ending
    // inside a pair still brings that pair's row 3: height 3 gives five rows, height 1 gives two.
    EXPECT_EQ(Colours(WriteAndRead(FirstJob(p, o))), (std::vector<int>{3, 20, 21, 3, 20}));
    o.maxHeight = 1;
    EXPECT_EQ(Colours(WriteAndRead(FirstJob(p, o))), (std::vector<int>{3, 20}));
}

TEST_F(FirstExportWriter, TuckBreaksLongFloatsStaggeredRowByRow) {
    const Bitmap p = Picture(std::vector<std::vector<int>>(2, std::vector<int>(12, 7)));
    TFirstExportOptions o = YarnChange();
    o.tuckFloat = true;
    o.tuckLimit = 3;
    TMvkSection s = WriteAndRead(FirstJob(p, o));
    // Colour 7 is the miss code 2; with a limit of 3, tuck code 1 breaks the floats, and row 1
    // puts its tucks at other needles than row 0.
    EXPECT_EQ(RowNeedles(s.rows, 12, 0), "212212221221");
    EXPECT_EQ(RowNeedles(s.rows, 12, 1), "122122212212");
    o.stagger = 1;
    s = WriteAndRead(FirstJob(p, o));
    // With stagger 1 the second row repeats the first row's tuck positions; stagger 2 gives a
    // third arrangement.
    EXPECT_EQ(RowNeedles(s.rows, 12, 1), "212212221221");
    o.stagger = 2;
    s = WriteAndRead(FirstJob(p, o));
    EXPECT_EQ(RowNeedles(s.rows, 12, 1), "212221222122");
}

class DoubleJersey : public FirstExportWriter {
protected:
    // Front rows 20, 21, 22 and back rows 30, 31 (bottom up), one pass each.
    Bitmap front = Picture({{22, 22}, {21, 21}, {20, 20}});
    Bitmap back = Picture({{31}, {30}});
    // Double-faced yarn-change options shared by the tests below, which set the mode fields per
    // test.
    TFirstExportOptions o = [] {
        TFirstExportOptions d = YarnChange();
        d.doubleFaced = true;
        return d;
    }();
};

TEST_F(DoubleJersey, OneToOneWithFixedRowsStartingWithTheBack) {
    o.doubleMode = 2;
    // Mode 2 puts a back row before each front row, starting with back row 30 and repeating the
    // two back rows while front rows remain.
    EXPECT_EQ(Colours(WriteAndRead(FirstJob(front, o, &back))), (std::vector<int>{30, 20, 31, 21, 30, 22}));
    o.insertRows = true;
    o.insertSpace = 2;
    o.insertMode = 1;
    const TMvkSection s = WriteAndRead(FirstJob(front, o, &back));
    // With inserted rows (space 2, mode 1) a colour-9 row comes before each back and front pair.
    EXPECT_EQ(Colours(s), (std::vector<int>{9, 30, 20, 9, 31, 21, 9, 30, 22}));
    // Rows 0 and 3 are inserted rows; row 1, back colour 30, is one needle wide yet fills both.
    EXPECT_EQ(RowNeedles(s.rows, 2, 0), "32");
    EXPECT_EQ(RowNeedles(s.rows, 2, 3), "23");
    EXPECT_EQ(RowNeedles(s.rows, 2, 1), "33");   // the narrower back repeats its needle
    // Front rows lose 上针; back rows get 下针 and keep their 上针.
    EXPECT_EQ(GetU16LE(&RowHeader(s.rows, 2, 2)[3]), 0x0A);
    EXPECT_EQ(GetU16LE(&RowHeader(s.rows, 2, 1)[3]), 0x0B);
    // With bkEnabled off the back row's flags are 0x09 instead of 0x0B.
    o.bkEnabled = false;
    EXPECT_EQ(GetU16LE(&RowHeader(WriteAndRead(FirstJob(front, o, &back)).rows, 2, 1)[3]), 0x09);
}

TEST_F(DoubleJersey, CustomCountsAndALeftOutBack) {
    o.doubleMode = 3;
    o.doubleOrder = 0;
    o.frCount = 2;
    o.bkCount = 1;
    // Mode 3 with order 0 starts with the front: two front rows, one back row, then the last front
    // row.
    EXPECT_EQ(Colours(WriteAndRead(FirstJob(front, o, &back))), (std::vector<int>{20, 21, 30, 22}));
    o.bkCount = 0;
    // A back count of 0 leaves the back out entirely, while a front count of 0 is refused.
    EXPECT_EQ(Colours(WriteAndRead(FirstJob(front, o, &back))), (std::vector<int>{20, 21, 22}));
    o.frCount = 0;
    o.bkCount = 1;
    ExpectRefused(FirstJob(front, o, &back), "模式3 的正面行数为 0, 无法交替输出!");
}

TEST_F(DoubleJersey, AutoModeChangesSidesAfterAPatternRowsLastPass) {
    const Bitmap twoPass = Picture({{21, 21}, {20, 23}});   // bottom row: passes 20, 23
    o.doubleMode = 1;
    o.doubleOrder = 0;
    // Mode 1 switches to the back only after a pattern row's last pass: both passes of the bottom
    // row, 20 and 23, come before back row 30.
    EXPECT_EQ(Colours(WriteAndRead(FirstJob(twoPass, o, &back))), (std::vector<int>{20, 23, 30, 21}));
}

TEST_F(DoubleJersey, RefusedWithoutABackOrWithoutBackRows) {
    ByteBuffer out;
    // Without a back picture a double-faced write fails without a message.
    EXPECT_FALSE(WriteJacquardFile(FirstJob(front, o), out));   // no back: nothing, silently
    EXPECT_TRUE(test::Ui().shown.empty());
    // Dropping float rows leaves the all-7 back with no knitting rows, which is refused with its
    // message.
    o.dropFloatRows = true;
    const Bitmap floats = Picture({{7}});
    ExpectRefused(FirstJob(front, o, &floats), "底面没有编织行, 无法输出双面!");
}

TEST_F(FirstExportWriter, RefusesFilesItCannotMake) {
    TFirstExportOptions o = YarnChange();
    o.hangLines = true;
    const Bitmap odd = Picture({{20}, {21}, {22}});
    // Hanging lines on a three-row picture are refused with the alignment message.
    ExpectRefused(FirstJob(odd, o), "使用吊线则图形分解高度需与 3对齐! 当前分解图还差[1]行,导出不成功");
    o = YarnChange();
    o.dropFloatRows = true;
    const Bitmap floats = Picture({{7, 7}});
    ExpectRefused(FirstJob(floats, o), "没有可输出的编织行, 导出不成功!");
    o = YarnChange();
    o.maxHeight = 40000;
    // Two passes a row at a height of 40000 would give 80000 rows; the message gives 65536, not
    // 80000.
    const Bitmap two = Picture({{20, 21}});   // two passes a row: 80000 rows
    ExpectRefused(FirstJob(two, o), "输出的编织行数 (65536) 超过 65535 行, 无法输出!");
    o.maxHeight = 70000;
    // A height of 70000 is refused by the height range check with its own message.
    ExpectRefused(FirstJob(two, o), "自定义高度必须在 0 - 65535 之间!");
    o = YarnChange();
    o.tuckFloat = true;
    o.tuckLimit = -1;
    ExpectRefused(FirstJob(two, o), "集圈的间隔不能为负数!");
    const Bitmap wide = Bitmap::create(4081, 1, PixelFormat::pf8bit);
    // One needle past 4080 is refused.
    ExpectRefused(FirstJob(wide, YarnChange()), "图形宽度 (4081) 必须在 1 - 4080 针之间, 无法分解!");
}

// 12 rows from the top: three times 3 rows of finger A and 1 of finger B.
class YarnChangeFile : public FirstExportWriter {
protected:
    Bitmap p = [] {
        std::vector<std::vector<int>> rows;
        // Each block, top down, has three rows starting with colour 20 and one of 21.
        for (int k = 0; k < 3; ++k) rows.insert(rows.end(), {{20, 9}, {20, 20}, {20, 7}, {21, 21}});
        return Picture(rows);
    }();
    TFirstExportJob Job(const TFirstExportOptions& o) {
        TFirstExportJob job = FirstJob(p, o);
        // Table 0 maps colour 20 to finger 1 (A) and 21 to finger 2 (B); every other colour, 9 and
        // 7 included, has none.
        job.tables[0].fill(0);
        job.tables[0][20] = 1;
        job.tables[0][21] = 2;
        return job;
    }
};

TEST_F(YarnChangeFile, TwelveRowsGiveTheTwentyFourByteFile) {
    ByteBuffer out;
    ASSERT_TRUE(WriteYarnChangeFile(Job(YarnChange()), out));
    // 24 bytes: bytes 17 to 19 hold the text 3AB, and the file ends with FF FF 55 AA.
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x55, 0x00, 0x01, 0x00, 0x00, 0x00, 0x0C, 0x00, 0x01, 0x00, 0x00,
                                                 0x18, 0xB6, 0x00, 0x03, 0xB6, 0x03, 0x33, 0x41, 0x42, 0xFF, 0xFF,
                                                 0x55, 0xAA}));
    std::vector<std::string> lines;
    ASSERT_TRUE(WriteYarnChangeText(Job(YarnChange()), lines));
    // The text gives the run 3{3AB}, then 12 modules in all and 1 line.
    EXPECT_EQ(lines, (std::vector<std::string>{"3{3AB}", "总模数: 12", "总行数: 1"}));
    // Read back: stripes of 3 rows black (A) and 1 row 800000 (B).
    const std::optional<Bitmap> b = ReadMvzData(out.span());
    ASSERT_TRUE(b);
    ASSERT_EQ(b->height, 12);
    // Read back by the MVZ reader, rows with y % 4 == 3 (finger B) are 0x800000 and the others
    // black.
    for (int y = 0; y < 12; ++y) EXPECT_EQ(b->pixel(0, y), y % 4 == 3 ? MakeColor(0x80, 0, 0) : 0u) << y;
}

TEST_F(YarnChangeFile, BinaryFileFollowsTheMirroringAndTheTextDoesNot) {
    TFirstExportOptions o = YarnChange();
    o.mirrorV = true;
    ByteBuffer out;
    ASSERT_TRUE(WriteYarnChangeFile(Job(o), out));
    // Mirroring reverses the binary run to B3A; the text stays 3{3AB}.
    EXPECT_EQ(std::string(out.bytes().begin() + 17, out.bytes().begin() + 20), "B3A");
    std::vector<std::string> lines;
    ASSERT_TRUE(WriteYarnChangeText(Job(o), lines));
    EXPECT_EQ(lines[0], "3{3AB}");
    // The export button writes the yarn-change file with the option on.
    o.exportYarnData = true;
    ByteBuffer exported;
    // With exportYarnData on, ExportFirstFile writes the same bytes as WriteYarnChangeFile.
    ASSERT_TRUE(ExportFirstFile(Job(o), exported));
    EXPECT_EQ(exported.bytes(), out.bytes());
}

TEST_F(YarnChangeFile, WithoutFingersOnlyTheHeaderAndTheClosingLines) {
    TFirstExportJob job = Job(YarnChange());
    job.tables[0].fill(0);
    ByteBuffer out;
    ASSERT_TRUE(WriteYarnChangeFile(job, out));
    // With no fingers the file is 17 bytes: the header with 12 rows, then the closing FF FF 55 AA.
    EXPECT_EQ(out.bytes(), (std::vector<uint8_t>{0x55, 0, 1, 0, 0, 0, 12, 0, 0, 0, 0, 17, 0, 0xFF, 0xFF, 0x55, 0xAA}));
    std::vector<std::string> lines;
    ASSERT_TRUE(WriteYarnChangeText(job, lines));
    EXPECT_EQ(lines, (std::vector<std::string>{"总模数: 12", "总行数: 0"}));
}

TEST_F(YarnChangeFile, ThresholdBelowOneIsRefused) {
    TFirstExportOptions o = YarnChange();
    // A threshold of -1 is refused with one warning and the output left as 7.
    o.dxOptimization = -1;
    ByteBuffer out(std::vector<uint8_t>{7});
    EXPECT_FALSE(WriteYarnChangeFile(Job(o), out));
    EXPECT_EQ(out.bytes(), std::vector<uint8_t>{7});
    ASSERT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(test::Ui().last().caption, "警告");
}

TEST_F(FirstExportWriter, FileOnDiskReadsBackThroughLoadMvkFile) {
    test::UseTempXdg xdg;
    const Bitmap p = Picture({{20, 9, 7}, {21, 7, 21}});
    // Here ExportFirstFile writes the jacquard file, read back 3 wide because the temporary XDG
    // directory holds no info-column setting.
    ASSERT_TRUE(ExportFirstFile(FirstJob(p, YarnChange()), file));
    const std::string path = xdg.dir().file("first.mvk");
    WriteFileAtomic(path, file.span());
    const std::optional<Bitmap> b = LoadMvkFile(path, false, false);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->width, 3);
    EXPECT_EQ(b->height, 2);
    EXPECT_EQ(b->pixel(0, 1), GetPaletteColor(21));
    EXPECT_EQ(b->pixel(1, 1), GetPaletteColor(7));   // a miss shows float
}

} // namespace
} // namespace tav
