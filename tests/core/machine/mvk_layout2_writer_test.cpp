/*
 * Tests of the jacquard writer. Each test builds a job from a small front and back picture through
 * the shared fixture, then writes it to memory or saves it to a path. It reads the result back
 * with the section, pass-row and picture readers and compares it with what DecomposePattern makes
 * for the same settings and options. Header and section entry fields are checked at fixed offsets:
 * the header at 0, the front entry at 64 and the rows at 96. Refusals must show exactly one
 * warning and leave no file behind.
 */
#include "core/machine/mvk_layout2_writer.h"
#include "core/machine/export_source.h"

#include "core/base/byte_buffer.h"
#include "core/base/file_io.h"
#include "core/codec/crc16.h"
#include "core/pattern/float_control.h"
#include "machine_fixture.h"
#include "support/export_jobs.h"
#include "support/scripted_ui.h"
#include "support/test_paths.h"

#include <algorithm>
#include <filesystem>
#include <gtest/gtest.h>

namespace tav {
namespace {

using test::Needles;
using test::PassRow;
using test::Picture;
using test::Stream;

// A front of 6 x 4 with the yarn colours 2 and 5 and the stitch colours,
// a back of 4 x 3 with the yarn colour 12.
struct Pattern {
    Bitmap front = Picture({{2, 2, 5, 5, 9, 1}, {5, 2, 2, 5, 9, 9}, {2, 5, 5, 2, 1, 1}, {2, 2, 2, 2, 5, 5}});
    Bitmap back = Picture({{12, 9, 12, 9}, {9, 12, 9, 12}, {12, 12, 9, 9}});
    // The two references below alias streams inside source, so they must stay declared after it
    // and live only as long as this Pattern.
    TExportSource source = MakeExportSource("pattern", front, back);
    const ByteBuffer& frontStream = source.frontStream;
    const ByteBuffer& backStream = source.backStream;

    // With no options the job uses the fixture's default settings for both faces.
    TExportJob job(const TExportOptions& o = {}) const { return test::MakeDefaultExportJob(source, o); }
};

class JacquardWriter : public testing::Test {
protected:
    // The scripted UI is shared, so it is cleared before each test; message counts and the busy
    // depth then reflect this test alone.
    void SetUp() override { test::Ui().reset(); }
    Pattern p;
};

// EXPECT rather than ASSERT, so a failed write still returns whatever the buffer holds and the
// caller's reader checks report the damage.
std::vector<uint8_t> Write(const TExportJob& job) {
    ByteBuffer out;
    EXPECT_TRUE(WriteJacquardFile(job, out));
    return out.bytes();
}

// The pass rows of one face as the decomposition makes them.
std::vector<uint8_t> Decomposed(const TExportJob& job, const ByteBuffer& s, MvkSide side) {
    std::vector<uint8_t> rows;
    TMvkHeader h;
    // The decomposition's header is discarded; only the pass rows are compared.
    DecomposePattern(s, side, job.settings, job.options, rows, h);
    return rows;
}

TEST_F(JacquardWriter, SingleFaceLayout) {
    const TExportJob job = p.job();
    const std::vector<uint8_t> file = Write(job);
    const TMvkHeader h = TMvkHeader::readFrom(file.data());
    EXPECT_EQ(std::string(h.magic.data(), 3), "MVD");
    EXPECT_EQ(h.formatMark, 0x1010);
    EXPECT_EQ(h.width, 6);
    EXPECT_EQ(h.rows, 8);   // four pattern rows, two fed colours
    EXPECT_EQ(h.rowHeaderSize, 16);
    EXPECT_EQ(h.colorCount, 4);
    EXPECT_EQ(h.compressed, 1);
    // 96 is the 64-byte header plus the 32-byte front section entry that sits at 64.
    EXPECT_EQ(h.dataOffset, 96u);
    EXPECT_EQ(h.frontEntryOffset, 64u);
    EXPECT_EQ(h.backEntryOffset, 0u);
    const TMvkSectionEntry e = TMvkSectionEntry::readFrom(file.data() + 64);
    EXPECT_EQ(e.width, h.width);
    EXPECT_EQ(e.rows, h.rows);
    EXPECT_EQ(e.dataOffset, 96u);
    EXPECT_EQ(e.storedSize, h.storedSize);
    EXPECT_EQ(e.crc, h.crc);
    // Thumbnail right after the rows, then the embedded face.
    EXPECT_EQ(h.thumbOffset, 96 + h.storedSize);
    EXPECT_EQ(h.thumbWidth, 400);
    EXPECT_EQ(h.thumbHeight, 250);
    EXPECT_EQ(h.picOffset, h.thumbOffset + h.thumbSize);
    // The embedded picture is the last block, so its end is the end of the file.
    EXPECT_EQ(h.picOffset + h.picSize, file.size());
    EXPECT_EQ(h.picWidth, 6);
    EXPECT_EQ(h.picHeight, 4);

    const auto s = ReadMvkSection(file, MvkSide::Front);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rows, Decomposed(job, p.frontStream, MvkSide::Front));
    // The CRC covers the uncompressed pass rows, not the stored block.
    EXPECT_EQ(Crc16Update(s->rows.data(), long(s->rows.size()), 0), h.crc);

    const auto pic = ReadMvkPicture(file, true);
    ASSERT_TRUE(pic);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) EXPECT_EQ(pic->pixel(x, y), p.front.pixel(x, y));
    const auto thumb = ReadMvkPicture(file, false);
    ASSERT_TRUE(thumb);
    EXPECT_EQ(thumb->format, PixelFormat::pf8bit);
    EXPECT_EQ(thumb->pixel(13, 17), p.front.pixel(1, 1));   // tiled: 13 % 6, 17 % 4
    // The legend: a black line at 230, white band, swatches of 2 and 5.
    EXPECT_EQ(thumb->pixel(100, 230), MakeColor(0, 0, 0));
    EXPECT_EQ(thumb->pixel(390, 245), MakeColor(255, 255, 255));
    EXPECT_EQ(thumb->pixel(5, 232), MakeColor(0, 0, 0));   // swatch frame
    // Swatches step 50 pixels from x = 5: the first colour fills x 7 at 5 + 2 inside its frame,
    // and the second fills x 57.
    EXPECT_EQ(thumb->pixel(7, 234), GetPaletteColor(2));
    EXPECT_EQ(thumb->pixel(57, 234), GetPaletteColor(5));
    // A third swatch would start at 105, but only two colours are fed, so its place stays white.
    EXPECT_EQ(thumb->pixel(107, 239), MakeColor(255, 255, 255));   // no third colour
    // The label "1" of the first swatch, centred, in the swatch's complement:
    // the top pixel of the pixel font's 1 at x = 5 + 17 + 2, y = 232 + 4.
    const TColor ink = GetPaletteColor(NearestColorNumber(MakeColor(255, 127, 255)));
    EXPECT_EQ(thumb->pixel(24, 236), ink);
    // The pixel left of the glyph keeps the swatch colour, so the 1 starts exactly at x 24.
    EXPECT_EQ(thumb->pixel(23, 236), GetPaletteColor(2));
    EXPECT_TRUE(test::Ui().shown.empty());
}

TEST_F(JacquardWriter, YarnChangeLegendIsLabelledWithFingerLetters) {
    TExportOptions o;
    o.yarnChange = true;
    TExportJob job = p.job(o);
    std::array<TColorGrid, kAreaCount> grids;
    FillAllColorGrids(grids, p.frontStream, p.backStream, false, true, false);
    // Fingers {true, false, true} give the label "AC", which the yarn-change legend prints in
    // place of a number.
    grids[0].rows[0].fingers = {true, false, true};   // colour 2 fed by fingers A and C
    // The settings are rebuilt from the edited grid so the writer sees the finger flags.
    job.settings[0] = ReadColorSettings(grids[0], true);
    const auto thumb = ReadMvkPicture(Write(job), false);
    ASSERT_TRUE(thumb);
    // "AC" is 11 pixels wide: it starts at 5 + 14; the top row of the A
    // glyph lights its pixels 1..3, the C glyph starts 6 pixels further.
    const TColor ink = GetPaletteColor(NearestColorNumber(MakeColor(255, 127, 255)));
    // Traced from the start at 19: the A glyph's top row is unlit at 19 and lit at 20 and 22 (19 +
    // 1 and 19 + 3); the C starts at 25, so 26 is its pixel 1.
    EXPECT_EQ(thumb->pixel(19, 236), GetPaletteColor(2));
    EXPECT_EQ(thumb->pixel(20, 236), ink);
    EXPECT_EQ(thumb->pixel(22, 236), ink);
    EXPECT_EQ(thumb->pixel(26, 236), ink);
}

TEST_F(JacquardWriter, NoLegendAndNoPictureWhenUnticked) {
    TExportOptions o;
    o.feedInfo = false;
    o.embedImage = false;
    const std::vector<uint8_t> file = Write(p.job(o));
    const TMvkHeader h = TMvkHeader::readFrom(file.data());
    EXPECT_EQ(h.picSize, 0u);
    EXPECT_EQ(h.picOffset, 0u);
    const auto thumb = ReadMvkPicture(file, true);
    ASSERT_TRUE(thumb);
    // Without a legend the band at y 245 holds the tiled front: 100 % 6 = 4 and 245 % 4 = 1. With
    // no embedded picture, the reader asked for it must still return this tiled image.
    EXPECT_EQ(thumb->pixel(100, 245), p.front.pixel(100 % 6, 245 % 4));
}

TEST_F(JacquardWriter, SeparateBackSection) {
    TExportOptions o;
    o.doubleFaced = o.doubleDiv = true;
    const TExportJob job = p.job(o);
    const std::vector<uint8_t> file = Write(job);
    const TMvkHeader h = TMvkHeader::readFrom(file.data());
    // The back's 32-byte entry follows the front's stored block directly.
    EXPECT_EQ(h.backEntryOffset, 96 + h.storedSize);
    const TMvkSectionEntry be = TMvkSectionEntry::readFrom(file.data() + h.backEntryOffset);
    // Back rows start right after their own entry.
    EXPECT_EQ(be.dataOffset, h.backEntryOffset + 32);
    EXPECT_EQ(be.width, 4);   // the back is not widened
    EXPECT_EQ(h.thumbOffset, be.dataOffset + be.storedSize);
    const auto back = ReadMvkSection(file, MvkSide::Back);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->rows, Decomposed(job, p.backStream, MvkSide::Back));
    EXPECT_EQ(back->entry.rows, 3);
    // The third argument selects the back section, which keeps its own width of 4, rather than the
    // front's 6.
    EXPECT_EQ(ReadMvkPassRows(file, false, true)->width, 4);
    EXPECT_EQ(ReadMvkPassRows(file, false, false)->width, 6);
    const auto thumb = ReadMvkPicture(file, false);
    // The double-faced thumbnail tiles the front from x 0 and the back from x 200, so x 210 is
    // back column 10 % 4.
    EXPECT_EQ(thumb->pixel(10, 20), p.front.pixel(10 % 6, 0));
    EXPECT_EQ(thumb->pixel(210, 20), p.back.pixel(10 % 4, 20 % 3));
    // These gray pixels lie outside both tiled areas.
    EXPECT_EQ(thumb->pixel(199, 20), MakeColor(128, 128, 128));
    EXPECT_EQ(thumb->pixel(200, 100), MakeColor(128, 128, 128));
}

TEST_F(JacquardWriter, InterleavedModeTwoFollowsFrontAndBackInTurn) {
    TExportOptions o;
    o.doubleFaced = true;
    o.doubleMode = 2;
    o.doubleOrder = 0;
    const TExportJob job = p.job(o);
    const std::vector<uint8_t> file = Write(job);
    const auto s = ReadMvkSection(file, MvkSide::Front);
    ASSERT_TRUE(s);
    const std::vector<uint8_t> front = Decomposed(job, p.frontStream, MvkSide::Front);
    const std::vector<uint8_t> back = Decomposed(job, p.backStream, MvkSide::Back);
    ASSERT_EQ(test::RowCount(front, 6), 8);
    ASSERT_EQ(test::RowCount(back, 4), 3);
    ASSERT_EQ(s->entry.rows, 16);   // the back repeats until it took eight rows
    EXPECT_EQ(TMvkHeader::readFrom(file.data()).rows, 16);
    for (int r = 0; r < 16; ++r) {
        const uint8_t* row = PassRow(s->rows, 6, r);
        // Order 0 puts the front first: even rows are front rows r / 2, and odd rows are back
        // rows.
        if (r % 2 == 0) {
            EXPECT_EQ(Needles(s->rows, 6, r), Needles(front, 6, r / 2)) << r;
        } else {
            // The back has three rows and repeats: row 7 takes back row 3 % 3 = 0, and row 15
            // takes back row 7 % 3 = 1.
            const int b = (r / 2) % 3;
            const std::string needles = Needles(back, 4, b);
            // The 4-needle back row is padded to the front's width of 6 by repeating its first two
            // needles.
            EXPECT_EQ(Needles(s->rows, 6, r), needles + needles.substr(0, 2)) << r;
            // Back rows in the shared section carry both low flag bits and the back's yarn colour
            // 12.
            EXPECT_EQ(GetU16LE(row + prFlags) & 0x03, 0x03) << r;
            EXPECT_EQ(row[prColor], 12);
        }
    }
}

TEST_F(JacquardWriter, EveryLayoutReadsBackWithItsRowsAndCrc) {
    struct Case { const char* name; std::function<void(TExportOptions&)> set; int sections; };
    const std::vector<Case> cases = {
        {"single", [](TExportOptions&) {}, 1},
        {"mode 1", [](TExportOptions& o) { o.doubleFaced = true; o.doubleMode = 1; }, 1},
        {"mode 2", [](TExportOptions& o) { o.doubleFaced = true; o.doubleMode = 2; }, 1},
        {"mode 3", [](TExportOptions& o) { o.doubleFaced = true; o.doubleMode = 3; o.frCount = 3; o.bkCount = 2; }, 1},
        {"separate", [](TExportOptions& o) { o.doubleFaced = o.doubleDiv = true; }, 2},
        {"widened", [](TExportOptions& o) { o.plush = true; o.plushItem = pi1x2Ex; }, 1},
        {"fixed rows", [](TExportOptions& o) { o.doubleFaced = o.insertRows = true; o.insertMode = irTuck1x1; }, 1},
        {"float control", [](TExportOptions& o) { o.knitFloat = o.tuckFloat = true; o.knitLimit = 2; o.tuckLimit = 1; }, 1},
        {"mirrored", [](TExportOptions& o) { o.mirrorH = o.mirrorV = true; o.yarnChange = true; }, 1},
    };
    for (const Case& c : cases) {
        TExportOptions o;
        c.set(o);
        const std::vector<uint8_t> file = Write(p.job(o));
        const TMvkHeader h = TMvkHeader::readFrom(file.data());
        const auto front = ReadMvkSection(file, MvkSide::Front);
        ASSERT_TRUE(front) << c.name;
        EXPECT_EQ(front->entry.crc, h.crc) << c.name;
        // Each pass row is a 16-byte header plus one byte per needle; the single layout gives 8 *
        // (6 + 16) = 176 bytes.
        EXPECT_EQ(front->rows.size(), size_t(h.rows) * (h.width + 16u)) << c.name;
        EXPECT_EQ(ReadMvkSection(file, MvkSide::Back).has_value(), c.sections == 2) << c.name;
        EXPECT_TRUE(ReadMvkPassRows(file, true, false)) << c.name;
        EXPECT_TRUE(test::Ui().shown.empty()) << c.name << ": " << test::Ui().last().text;
    }
    TExportOptions wide;
    wide.plush = true;
    wide.plushItem = pi1x2Ex;
    // 1x2Ex widening triples the needle count, 6 to 18, while the embedded picture keeps the
    // face's width of 6.
    EXPECT_EQ(TMvkHeader::readFrom(Write(p.job(wide)).data()).width, 18);
    EXPECT_EQ(TMvkHeader::readFrom(Write(p.job(wide)).data()).picWidth, 6);
}

TEST_F(JacquardWriter, FloatControlWhileStreamingEqualsTwoPassesOverAllRows) {
    const Bitmap face = Picture({{2, 7, 7, 7, 7, 7, 7, 5}, {7, 7, 7, 2, 7, 7, 7, 7}, {5, 7, 7, 7, 7, 2, 1, 7}});
    const ByteBuffer stream = Stream(face);
    // The fixture job is reused, with its front face, stream and settings swapped for an 8-wide
    // face that has long float runs.
    TExportJob job = p.job();
    job.frontFace = &face;
    job.frontStream = &stream;
    job.settings = test::DefaultSettings(stream);
    job.options.knitFloat = job.options.tuckFloat = true;
    job.options.knitLimit = 3;
    job.options.tuckLimit = 2;
    // Stagger 0 keeps the break positions the same in every row, as in the two later whole-section
    // passes.
    job.options.stagger = 0;
    std::vector<uint8_t> rows = Decomposed(job, stream, MvkSide::Front);
    const int count = test::RowCount(rows, 8);
    // The reference applies knit breaking and then tuck breaking over all rows, in that order; the
    // writer must match it while it streams rows.
    ASSERT_TRUE(BreakLongFloats(fbKnit, rows, 0, 8, count, false, 3));
    ASSERT_TRUE(BreakLongFloats(fbTuck, rows, 0, 8, count, true, 2));
    const auto s = ReadMvkSection(Write(job), MvkSide::Front);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rows, rows);
}

TEST_F(JacquardWriter, FixedRowsAndFloatControlLandInTheRows) {
    TExportOptions o;
    o.doubleFaced = o.insertRows = true;
    o.doubleMode = 2;
    o.insertSpace = 4;
    o.insertMode = irKnit1x1;
    const auto s = ReadMvkSection(Write(p.job(o)), MvkSide::Front);
    ASSERT_TRUE(s);
    // Row 0 is an inserted fixed row: knit and float alternate across the needles, in the stitch
    // colour 9.
    EXPECT_EQ(Needles(s->rows, 6, 0), "323232");
    EXPECT_EQ(PassRow(s->rows, 6, 0)[prColor], 9);
    // The next fixed row comes at row 5, after four pattern rows (the interval of 4), and its
    // phase is flipped.
    EXPECT_EQ(Needles(s->rows, 6, 5), "232323");

    const Bitmap allMiss = Picture({{2, 7, 7, 7, 7, 7, 7, 7}});
    const ByteBuffer stream = Stream(allMiss);
    TExportJob job = p.job();
    job.frontFace = &allMiss;
    job.frontStream = &stream;
    job.settings = test::DefaultSettings(stream);
    job.options.knitFloat = true;
    job.options.knitLimit = 3;
    job.options.stagger = 1;
    const auto f = ReadMvkSection(Write(job), MvkSide::Front);
    ASSERT_TRUE(f);
    // With a limit of 3, needles 0 and 4 are turned to knit, so no run of floats is longer than
    // three.
    EXPECT_EQ(Needles(f->rows, 8, 0), "32223222");
}

TEST_F(JacquardWriter, RefusalsSayWhyAndWriteNothing) {
    test::TempDir dir;
    const std::string path = dir.file("out.mvk");
    const Bitmap stitches = Picture({{1, 7, 9}});
    const ByteBuffer stitchStream = Stream(stitches);
    // 1400 needles widened by 1x2Ex become 4200, which passes the 4080 limit.
    const Bitmap wide = Picture({std::vector<int>(1400, 2)});
    const ByteBuffer wideStream = Stream(wide);
    struct Case { const char* name; std::function<void(TExportJob&)> set; const char* needle; };
    const std::vector<Case> cases = {
        {"knit limit -1", [](TExportJob& j) { j.options.knitFloat = true; j.options.knitLimit = -1; }, "间隔"},
        {"tuck limit -1", [](TExportJob& j) { j.options.tuckFloat = true; j.options.tuckLimit = -1; }, "间隔"},
        {"only stitch colours", [&](TExportJob& j) { j.frontStream = &stitchStream; j.settings = test::DefaultSettings(stitchStream); }, "正面"},
        {"no back face", [](TExportJob& j) { j.options.doubleFaced = true; j.backStream = nullptr; }, "底面"},
        {"widened over 4080", [&](TExportJob& j) { j.frontStream = &wideStream; j.settings = test::DefaultSettings(wideStream); j.options.plush = true; j.options.plushItem = pi1x2Ex; }, "4080"},
        {"plush without item", [](TExportJob& j) { j.options.plush = true; j.options.plushItem = piNone; }, "毛绒"},
    };
    // Each case changes one thing in an otherwise valid job. The save must then refuse with
    // exactly one warning that contains the case's key text, and create no file.
    for (const Case& c : cases) {
        test::Ui().reset();
        TExportJob job = p.job();
        c.set(job);
        EXPECT_FALSE(SaveJacquardFile(job, path)) << c.name;
        ASSERT_EQ(test::Ui().shown.size(), 1u) << c.name;
        EXPECT_NE(test::Ui().last().text.find(c.needle), std::string::npos) << c.name << ": " << test::Ui().last().text;
        EXPECT_EQ(test::Ui().last().caption, "警告");
        EXPECT_FALSE(std::filesystem::exists(path)) << c.name;
    }
    // A failed write leaves no partial file and says so.
    test::Ui().reset();
    // The parent folder does not exist, so the write fails. The folder listing below then checks
    // that no temporary or partial file was left in the directory.
    EXPECT_FALSE(SaveJacquardFile(p.job(), dir.file("missing/out.mvk")));
    EXPECT_EQ(test::Ui().shown.size(), 1u);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 0);
}

TEST_F(JacquardWriter, ABackThatFeedsNoColorIsLeftOutOrWrittenEmpty) {
    TExportOptions o;
    o.doubleFaced = true;
    o.doubleMode = 2;
    TExportJob job = p.job(o);
    // With default settings no colour is fed on the back, so its decomposition yields no rows.
    job.settings[kBackArea] = DefaultColorSettings();   // no colour fed on the back
    const std::vector<uint8_t> front = Decomposed(job, p.frontStream, MvkSide::Front);
    // Interleaved: the front rows alone.
    const std::vector<uint8_t> interleaved = Write(job);
    const auto s = ReadMvkSection(interleaved, MvkSide::Front);
    ASSERT_TRUE(s);
    EXPECT_EQ(s->rows, front);
    // 8 rows are the front's alone; with nothing to interleave, the section equals the front
    // decomposition.
    EXPECT_EQ(TMvkHeader::readFrom(interleaved.data()).rows, 8);
    // Separate: an empty back section right after the front rows, which the
    // readers skip without a word.
    job.options.doubleDiv = true;
    const std::vector<uint8_t> separate = Write(job);
    const TMvkHeader h = TMvkHeader::readFrom(separate.data());
    ASSERT_EQ(h.backEntryOffset, 96 + h.storedSize);
    const TMvkSectionEntry be = TMvkSectionEntry::readFrom(separate.data() + h.backEntryOffset);
    EXPECT_EQ(be.width, 4);
    EXPECT_EQ(be.rows, 0);
    // An empty back stores no block, and its CRC is 0 rather than the CRC of compressed empty
    // data.
    EXPECT_EQ(be.storedSize, 0u);
    EXPECT_EQ(be.crc, 0);
    EXPECT_EQ(be.dataOffset, h.backEntryOffset + 32);
    // With a stored size of 0, the thumbnail starts where the empty back's data would.
    EXPECT_EQ(h.thumbOffset, h.backEntryOffset + 32);
    // The reader reports an empty back as absent instead of as a section with zero rows.
    EXPECT_EQ(ReadMvkSection(separate, MvkSide::Back), std::nullopt);
    EXPECT_EQ(ReadMvkSection(separate, MvkSide::Front)->rows, front);
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
}

TEST_F(JacquardWriter, LimitsAndCountsOfZeroOrBelowFollowTheirRules) {
    // Knit limit 0: every float needle of the front knits.
    TExportOptions o;
    o.knitFloat = true;
    o.knitLimit = 0;
    const auto knit = ReadMvkSection(Write(p.job(o)), MvkSide::Front);
    ASSERT_TRUE(knit);
    const std::vector<uint8_t> plain = Decomposed(p.job(), p.frontStream, MvkSide::Front);
    for (int r = 0; r < 8; ++r) {
        std::string want = Needles(plain, 6, r);
        // In needle codes, 2 is a float and 3 is a knit, so a limit of 0 turns every float into a
        // knit.
        std::replace(want.begin(), want.end(), '2', '3');
        EXPECT_EQ(Needles(knit->rows, 6, r), want) << r;
    }
    // Fixed rows with an interval of 0: none.
    o = {};
    o.doubleFaced = true;
    o.doubleMode = 2;
    const std::vector<uint8_t> without = Write(p.job(o));
    o.insertRows = true;
    o.insertSpace = 0;
    // An interval of 0 inserts nothing, so the file is byte for byte the one written without fixed
    // rows.
    EXPECT_EQ(Write(p.job(o)), without);
    // 模式3 with a negative back count: the back alternates by its pattern
    // rows (one pass each), the front by twos; then the back goes on until
    // it took as many rows as the front.
    o = {};
    o.doubleFaced = true;
    o.doubleMode = 3;
    o.doubleOrder = 0;
    o.frCount = 2;
    o.bkCount = -1;
    const auto mixed = ReadMvkSection(Write(p.job(o)), MvkSide::Front);
    ASSERT_TRUE(mixed);
    ASSERT_EQ(mixed->entry.rows, 16);
    // Rows 0 to 11 hold four front pairs, with a single back row after each pair: back rows are 2,
    // 5, 8 and 11. Rows 12 to 15 are four more back rows, bringing the back to the front's 8.
    for (int r = 0; r < 16; ++r) EXPECT_EQ(PassRow(mixed->rows, 6, r)[prColor] == 12, r >= 12 || r % 3 == 2) << r;
    EXPECT_TRUE(test::Ui().shown.empty()) << test::Ui().last().text;
}

TEST_F(JacquardWriter, RepeatedSavesStartFromTheSameStreams) {
    TExportOptions o;
    o.mirrorH = true;
    o.plush = true;
    o.plushItem = pi1x1Ex;
    const std::vector<uint8_t> streamBefore = p.frontStream.bytes();
    const TExportJob job = p.job(o);
    test::TempDir dir;
    ASSERT_TRUE(SaveJacquardFile(job, dir.file("a.mvk")));
    // Saving again to the same path must replace the first file, not fail on it.
    ASSERT_TRUE(SaveJacquardFile(job, dir.file("a.mvk")));
    // The job's stream is unchanged after two saves, so the mirroring and widening work on copies.
    EXPECT_EQ(p.frontStream.bytes(), streamBefore);
    const std::vector<uint8_t> file = ReadFileBytes(dir.file("a.mvk"));
    EXPECT_EQ(file, Write(job));
    // 1x1Ex doubles 6 to 12; a second widening of the same stream would give 24.
    EXPECT_EQ(TMvkHeader::readFrom(file.data()).width, 12);   // widened once
}

} // namespace
} // namespace tav
