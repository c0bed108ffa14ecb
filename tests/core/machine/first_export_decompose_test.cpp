/*
 * Checks the first-export DecomposePattern, which turns a picture and a job from FirstJob
 * (options, group records and per-area tables) into pass rows with a 16-byte header each.
 * Decompose decomposes the front with flags true, false and false. Other tests set the first flag
 * false to get the top row first, the second to decompose back rows, and the third when the
 * picture is flipped. The header bytes tested here are finger 0, pass colour 1, group 2, flags 3,
 * feeder 5, position mode 6, pass index 7, pass count 8 and selvedge 9.
 */
#include "core/machine/first_export_decompose.h"

#include "core/base/errors.h"
#include "core/pattern/bitmap_helpers.h"
#include "first_export_fixture.h"
#include "machine_fixture.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::FirstJob;
using test::Picture;
using test::RowHeader;
using test::RowNeedles;
using test::YarnChange;

using Header = std::vector<uint8_t>;

TFirstDecomposition Decompose(const TFirstExportJob& job) { return DecomposePattern(job, *job.front, true, false, false); }

// Byte 1 (the pass colour) of every row.
std::vector<int> PassColors(const TFirstDecomposition& d) {
    std::vector<int> out;
    for (int r = 0; r < d.count(); ++r) out.push_back(RowHeader(d.rows, d.header.width, r)[1]);
    return out;
}

TEST(FirstExportDecompose, YarnChangeRowKnitsOnePassPerYarnColor) {
    // Yarn colours 250 and 252 make two passes; the knit colour 9 knits in both, and each yarn
    // colour misses in the other's pass.
    const Bitmap p = Picture({{250, 250, 9, 252}});
    const TFirstDecomposition d = Decompose(FirstJob(p, YarnChange()));
    ASSERT_EQ(d.count(), 2);
    EXPECT_EQ(d.header.width, 4);
    EXPECT_EQ(d.header.yarnChange, 1);
    EXPECT_EQ(RowNeedles(d.rows, 4, 0), "3332");
    EXPECT_EQ(RowNeedles(d.rows, 4, 1), "2233");
    // Fingers 0 (250 and 252 have no entry), area A, flag 11 without 喂纱.
    EXPECT_EQ(RowHeader(d.rows, 4, 0), (Header{0, 250, 10, 3, 0, 255, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RowHeader(d.rows, 4, 1), (Header{0, 252, 10, 3, 0, 255, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FirstExportDecompose, RowWithoutYarnColorsKnitsItsFirstNeedlesColor) {
    const Bitmap knit = Picture({{9, 9, 7}});
    TFirstExportJob job = FirstJob(knit, YarnChange());
    TFirstDecomposition d = Decompose(job);
    ASSERT_EQ(d.count(), 1);
    EXPECT_EQ(RowNeedles(d.rows, 3, 0), "332");
    EXPECT_EQ(RowHeader(d.rows, 3, 0)[0], 0);
    EXPECT_EQ(RowHeader(d.rows, 3, 0)[1], 7);   // a stitch colour without finger
    job.tables[0][9] = 3;                       // fingers A and B ticked for 9
    d = Decompose(job);
    // With a finger the flags read 11 rather than the 3 of a row without one.
    EXPECT_EQ(RowHeader(d.rows, 3, 0), (Header{3, 9, 10, 11, 0, 255, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));

    const Bitmap floatFirst = Picture({{7, 9, 9}});
    TFirstExportOptions o = YarnChange();
    d = Decompose(FirstJob(floatFirst, o));
    ASSERT_EQ(d.count(), 1);
    EXPECT_EQ(RowNeedles(d.rows, 3, 0), "233");
    EXPECT_EQ(RowHeader(d.rows, 3, 0)[1], 7);
    o.dropFloatRows = true;
    // dropFloatRows removes this single-pass row altogether.
    EXPECT_EQ(Decompose(FirstJob(floatFirst, o)).count(), 0);

    const Bitmap tucks = Picture({{1, 1, 9}});
    o = YarnChange();
    d = Decompose(FirstJob(tucks, o));
    ASSERT_EQ(d.count(), 1);
    EXPECT_EQ(RowNeedles(d.rows, 3, 0), "113");   // a tuck row knits the tuck colour
    o.dropTuckRows = true;
    // Likewise dropTuckRows removes the tuck row.
    EXPECT_EQ(Decompose(FirstJob(tucks, o)).count(), 0);
}

TEST(FirstExportDecompose, TuckPixelsTuckBesideThePassColorOrAFloat) {
    const Bitmap p = Picture({{1, 250, 1, 251, 1, 7, 1, 252}});
    const TFirstDecomposition d = Decompose(FirstJob(p, YarnChange()));
    ASSERT_EQ(d.count(), 3);
    // A tuck pixel tucks in a pass when a neighbour is the pass colour or the float 7. In the pass
    // of 251, needle 0 has only 250 beside it and misses, while needle 2 tucks beside 251.
    EXPECT_EQ(RowNeedles(d.rows, 8, 0), "13121212");
    EXPECT_EQ(RowNeedles(d.rows, 8, 1), "22131212");
    EXPECT_EQ(RowNeedles(d.rows, 8, 2), "22221213");
}

TEST(FirstExportDecompose, FixedCountAddsEmptyPlaces) {
    TFirstExportOptions o = YarnChange();
    o.fixedCount = true;
    o.fixColorCount = 4;
    const Bitmap p = Picture({{250, 252, 9, 1, 7}});
    const TFirstDecomposition d = Decompose(FirstJob(p, o));
    ASSERT_EQ(d.count(), 4);
    // Two yarn passes plus two empty places of colour 170 make four; pass index runs 0 to 3 and
    // the count is 4.
    EXPECT_EQ(PassColors(d), (std::vector<int>{250, 252, 170, 170}));
    // In the empty places the yarn needles miss, 9 knits, 1 tucks and 7 misses.
    const char* needles[] = {"32312", "23312", "22312", "22312"};
    for (int r = 0; r < 4; ++r) {
        EXPECT_EQ(RowNeedles(d.rows, 5, r), needles[r]) << r;
        EXPECT_EQ(RowHeader(d.rows, 5, r)[7], r);
        EXPECT_EQ(RowHeader(d.rows, 5, r)[8], 4);
    }
}

TEST(FirstExportDecompose, FeederOrderGivesEveryRowTheFeedersColors) {
    const Bitmap p = Picture({{250, 252}, {9, 9}});
    TFirstExportJob job = FirstJob(p, TFirstExportOptions{});
    // Feeder 0 knits 252 and feeder 1 knits 250; all other entries are cleared.
    job.tables[0].fill(0);
    job.tables[0][0] = 252;
    job.tables[0][1] = 250;
    const TFirstDecomposition d = Decompose(job);
    ASSERT_EQ(d.count(), 4);
    // Each pattern row takes every feeder's colour in feeder order: 2 rows x 2 = 4 passes.
    EXPECT_EQ(PassColors(d), (std::vector<int>{252, 250, 252, 250}));
    EXPECT_EQ(RowNeedles(d.rows, 2, 0), "33");
    EXPECT_EQ(RowNeedles(d.rows, 2, 1), "33");
    EXPECT_EQ(RowNeedles(d.rows, 2, 2), "23");
    EXPECT_EQ(RowNeedles(d.rows, 2, 3), "32");
    EXPECT_EQ(d.header.yarnChange, 0);
}

TEST(FirstExportDecompose, FeederOrderFingerByteIsTheEntryAtThePassColor) {
    const Bitmap p = Picture({{20, 21}});
    TFirstExportJob job = FirstJob(p, TFirstExportOptions{});
    ASSERT_EQ(job.tables[0][0], 20);   // the preset grid: feeder 1 knits 20, feeder 2 21
    ASSERT_EQ(job.tables[0][1], 21);
    // The finger byte of a pass is the entry at its colour; 21 has none and gets 0.
    job.tables[0][20] = 5;
    const TFirstDecomposition d = Decompose(job);
    ASSERT_EQ(d.count(), 2);
    EXPECT_EQ(RowHeader(d.rows, 2, 0), (Header{5, 20, 10, 3, 0, 255, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RowHeader(d.rows, 2, 1)[0], 0);
}

TEST(FirstExportDecompose, HangingLineRowsStandBeforeEverySecondPass) {
    // Bottom up: 20 3 (passes 3 and 20), 21 21, 9 22.
    const Bitmap p = Picture({{9, 22}, {21, 21}, {20, 3}});
    TFirstExportOptions o = YarnChange();
    o.hangLines = true;
    const TFirstDecomposition d = Decompose(FirstJob(p, o));
    // Four passes (3 and 20, then 21, then 22) plus a hanging-line row before passes 0 and 2 make
    // 6.
    ASSERT_EQ(d.count(), 6);
    const Header hang = {0, 3, 1, 0, 0, 2, 2, 2, 2, 2, 1, 2, 2, 2, 2, 2};
    EXPECT_EQ(RowHeader(d.rows, 2, 0), hang);
    EXPECT_EQ(RowNeedles(d.rows, 2, 0), "23");   // knits the hanging line
    EXPECT_EQ(RowNeedles(d.rows, 2, 1), "22");   // pass 3 misses it
    EXPECT_EQ(RowNeedles(d.rows, 2, 2), "33");   // pass 20 knits what the hanging-line row marked
    EXPECT_EQ(RowHeader(d.rows, 2, 3), hang);
    EXPECT_EQ(RowNeedles(d.rows, 2, 3), "22");
    EXPECT_EQ(RowNeedles(d.rows, 2, 4), "33");
    EXPECT_EQ(RowNeedles(d.rows, 2, 5), "33");
    // The fingers of the preset grid: 20 A, 3 B, 21 C, 22 D (bottom up).
    EXPECT_EQ(RowHeader(d.rows, 2, 1), (Header{2, 3, 10, 11, 0, 255, 0, 0, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(RowHeader(d.rows, 2, 2)[0], 1);
    EXPECT_EQ(RowHeader(d.rows, 2, 4)[0], 4);
    // 21 is finger C (4) and 22 is finger D (8).
    EXPECT_EQ(RowHeader(d.rows, 2, 5)[0], 8);
}

TEST(FirstExportDecompose, OddPassesWithHangingLinesFailWithTheWarning) {
    const Bitmap p = Picture({{20, 20}, {21, 21}, {22, 22}});
    TFirstExportOptions o = YarnChange();
    o.hangLines = true;
    try {
        // Three single-colour rows give three passes, which the hanging-line layout refuses with
        // an exact CoreError text.
        Decompose(FirstJob(p, o));
        FAIL() << "no warning";
    } catch (const CoreError& e) {
        EXPECT_STREQ(e.what(), "使用吊线则图形分解高度需与 3对齐! 当前分解图还差[1]行,导出不成功");
    }
}

TEST(FirstExportDecompose, GroupSettingsFillThePassHeader) {
    const Bitmap p = Picture({{20, 9}});
    TFirstExportJob job = FirstJob(p, YarnChange());
    TGroupDef g;
    g.start_line = g.end_line = 0;
    g.group = 12;
    g.flag = 0x1D;
    g.feed_no = 7;
    g.pos_mode = 1;
    g.sc_mode = 3;
    job.groups = {g};
    // The finger of this group 12 record is read from tables[2].
    job.tables[2][20] = 1;
    // Flags 0x1D gain 0x40, feeder 7 and pos_mode 1 are copied, sc_mode 3 gives selvedge 2, and
    // the count is 1 because 20 is the only yarn colour.
    EXPECT_EQ(RowHeader(Decompose(job).rows, 2, 0), (Header{1, 20, 12, 0x5D, 0, 7, 1, 0, 1, 2, 0, 0, 0, 0, 0, 0}));
    job.groups[0].feed_no = 240;   // beyond the feeders: none
    EXPECT_EQ(RowHeader(Decompose(job).rows, 2, 0)[5], 255);
    job.groups[0].feed_no = 7;
    job.groups[0].pos_mode = 0;
    // A pos_mode of 0 also gives feeder 255 even though feed_no is 7.
    EXPECT_EQ(RowHeader(Decompose(job).rows, 2, 0)[5], 255);
    // Back rows: area A, 上针 and 喂纱 (喂纱 gone without a finger).
    const TFirstDecomposition back = DecomposePattern(job, p, true, true, false);
    EXPECT_EQ(RowHeader(back.rows, 2, 0), (Header{0, 20, 10, 1, 0, 255, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0}));
}

TEST(FirstExportDecompose, EvenRowsTakeThePlacesOfTheirStretchsRichestRun) {
    // Bottom up: {5, 6, 8}, {5, 6}, {6}.
    const Bitmap p = Picture({{6, 6, 6}, {5, 6, 9}, {5, 6, 8}});
    TFirstExportOptions o = YarnChange();
    o.even = true;
    const TFirstExportJob job = FirstJob(p, o);
    // The {5, 6} row pads to three places with 170; without even it has two.
    EXPECT_EQ(PassColors(Decompose(job)), (std::vector<int>{5, 6, 8, 5, 6, 170, 6}));
    // Flipped, each row still finds the run it was analysed in.
    const Bitmap flipped = FlipBitmap(p);
    // With the flipped flag the rows come in reverse order and keep their padding.
    EXPECT_EQ(PassColors(DecomposePattern(job, flipped, true, false, true)),
              (std::vector<int>{6, 5, 6, 170, 5, 6, 8}));
    o.even = false;
    EXPECT_EQ(PassColors(Decompose(FirstJob(p, o))), (std::vector<int>{5, 6, 8, 5, 6, 6}));
}

TEST(FirstExportDecompose, TopRowFirstForTheYarnChangeFile) {
    const Bitmap p = Picture({{21, 21}, {20, 20}});
    const TFirstExportJob job = FirstJob(p, YarnChange());
    // A first flag of false puts the top row's pass first.
    EXPECT_EQ(PassColors(DecomposePattern(job, p, false, false, false)), (std::vector<int>{21, 20}));
}

TEST(FirstExportDecompose, LimitsAreRefusedBeforeAnyRowIsMade) {
    const Bitmap wide = Bitmap::create(4081, 1, PixelFormat::pf8bit);
    EXPECT_THROW(Decompose(FirstJob(wide, YarnChange())), LimitError);
    const Bitmap tall = Picture(std::vector<std::vector<int>>(40000, {20, 21}));
    // 40000 rows x 2 passes = 80000 pass rows, over the limit.
    EXPECT_THROW(Decompose(FirstJob(tall, YarnChange())), LimitError);   // 80000 pass rows
    std::vector<std::vector<int>> rows;
    for (int c = 20; c < 37; ++c) rows.push_back({c});                  // 17 feeders
    const Bitmap many = Picture(rows);
    EXPECT_THROW(Decompose(FirstJob(many, TFirstExportOptions{})), LimitError);
    rows.pop_back();
    const Bitmap sixteen = Picture(rows);
    // In feeder mode each of the 16 rows takes all 16 feeders' passes: 256.
    EXPECT_EQ(Decompose(FirstJob(sixteen, TFirstExportOptions{})).count(), 16 * 16);
}

TEST(FirstExportDecompose, ReportsProgressAndLetsEventsThroughPerRow) {
    const Bitmap p = Picture({{20}, {21}, {22}});
    TFirstExportJob job = FirstJob(p, YarnChange());
    std::vector<int> positions;
    // Progress is reported once per pattern row with positions 0 to 2 of 3.
    job.progress = [&](int position, int maximum) {
        EXPECT_EQ(maximum, 3);
        positions.push_back(position);
    };
    test::Ui().reset();
    Decompose(job);
    EXPECT_EQ(positions, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(test::Ui().processCalls, 3);
    // Events are processed once per row, and the busy depth is back at zero afterwards.
    EXPECT_EQ(test::Ui().busyDepth, 0);
}

} // namespace
} // namespace tav
