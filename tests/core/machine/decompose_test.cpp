/*
 * Drives DecomposePattern from a whole stream to pass rows and the MVK header, with settings read
 * from colour grids. Decompose wraps one call and returns both outputs. AreaA fills every area
 * with DefaultColorSettings and puts the grid into index 0 only, so the grid settings act only
 * where that area applies. In the needle strings 3 knits, 2 misses and 1 tucks, as the first
 * test's comments show. Each test changes one grid column or export option and checks the pass
 * count, order and header bytes that follow.
 */
#include "core/machine/decompose.h"

#include "core/base/errors.h"
#include "machine_fixture.h"
#include "support/scripted_ui.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::Needles;
using test::PassRow;
using test::Picture;
using test::RowCount;
using test::Stream;

struct Result {
    std::vector<uint8_t> rows;
    TMvkHeader header;
};

// side defaults to the front; the back test passes MvkSide::Back to reach kBackArea.
Result Decompose(const ByteBuffer& s, const TAreaSettings& settings, const TExportOptions& o = {},
                 MvkSide side = MvkSide::Front) {
    Result r;
    DecomposePattern(s, side, settings, o, r.rows, r.header);
    return r;
}

TColorGrid Grid(std::initializer_list<int> colours, bool yarnChange = false) {
    TColorGrid g;
    for (int c : colours) AddColorRow(g, c);
    UpdateOrderColumn(g, yarnChange);
    return g;
}

// The grid is read with the same yarn-change flag that the test gives the export options.
TAreaSettings AreaA(const TColorGrid& g, bool yarnChange = false) {
    TAreaSettings s;
    s.fill(DefaultColorSettings());
    s[0] = ReadColorSettings(g, yarnChange);
    return s;
}

TEST(Decompose, DefaultSettingsGiveOnePassPerFedColor) {
    const ByteBuffer s = Stream(Picture({{2, 5, 9, 1}, {5, 5, 2, 9}}));
    // Only 2 and 5 are fed under the presets, so each of the two pattern rows makes two passes: 4
    // rows.
    const Result r = Decompose(s, test::DefaultSettings(s));
    ASSERT_EQ(r.header.rows, 4);
    // Bottom pattern row first: 5 5 2 9.
    EXPECT_EQ(Needles(r.rows, 4, 0), "2233");
    EXPECT_EQ(Needles(r.rows, 4, 1), "3323");
    // Top row 2 5 9 1: in the pass of 2 the 9 knits and the 1 tucks.
    EXPECT_EQ(Needles(r.rows, 4, 2), "3231");
    EXPECT_EQ(Needles(r.rows, 4, 3), "2331");
    const uint8_t* p = PassRow(r.rows, 4, 3);
    const std::vector<uint8_t> header(p, p + 16);
    // Finger B, colour 5, group 10, flags 11, feed 255, pos 0, pass 1 of 2.
    EXPECT_EQ(header, (std::vector<uint8_t>{2, 5, 10, 11, 0, 255, 0, 1, 2, 0, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(std::string(r.header.magic.data(), 3), "MVD");
    EXPECT_EQ(r.header.formatMark, 0x1010);
    EXPECT_EQ(r.header.width, 4);
    EXPECT_EQ(r.header.colorCount, 4);
    EXPECT_EQ(r.header.yarnChange, 0);
    EXPECT_EQ(r.header.compressed, 0);
}

TEST(Decompose, YarnChangeModeDropsPassesOfAbsentColors) {
    const ByteBuffer s = Stream(Picture({{2, 2}, {5, 9}}));
    TExportOptions o;
    // Outside yarn-change mode every row gets a pass per fed colour, present or not: 2 rows x 2 =
    // 4.
    EXPECT_EQ(Decompose(s, test::DefaultSettings(s), o).header.rows, 4);
    o.yarnChange = true;
    const Result r = Decompose(s, test::DefaultSettings(s, {}, true), o);
    // Bottom row 5 9 holds only fed colour 5 and top row 2 2 only 2, so there is one pass each.
    ASSERT_EQ(r.header.rows, 2);
    EXPECT_EQ(PassRow(r.rows, 2, 0)[prColor], 5);
    EXPECT_EQ(PassRow(r.rows, 2, 1)[prColor], 2);
    EXPECT_EQ(PassRow(r.rows, 2, 1)[prPassCount], 1);
    EXPECT_EQ(r.header.yarnChange, 1);
}

TEST(Decompose, PointToBringsAFedColorIntoTheRow) {
    const ByteBuffer s = Stream(Picture({{2, 2}, {5, 5}}));
    // Row 0 is colour 2, and its pointTo "2" names grid row 2, which is colour 5.
    TColorGrid g = Grid({2, 5}, true);
    g.rows[0].pointTo = "2";
    TExportOptions o;
    o.yarnChange = true;
    const Result r = Decompose(s, AreaA(g, true), o);
    // Bottom row 5 5: pass 5 only; top row 2 2: passes 2 and 5.
    ASSERT_EQ(r.header.rows, 3);
    EXPECT_EQ(PassRow(r.rows, 2, 1)[prColor], 2);
    EXPECT_EQ(PassRow(r.rows, 2, 2)[prColor], 5);
    // The pass of 5 over 2 2 misses both needles.
    EXPECT_EQ(Needles(r.rows, 2, 2), "22");
    g.rows[0].pointTo = "";
    // Without pointTo each row keeps only its own colour's pass: 2 rows.
    EXPECT_EQ(Decompose(s, AreaA(g, true), o).header.rows, 2);
}

TEST(Decompose, OneToOneTakesOnePassPerRowInTurn) {
    const ByteBuffer s = Stream(Picture({{2}, {2}, {2}, {2}}));
    TColorGrid g = Grid({2});
    // 5 and 6 are fed but absent from the picture; they still take their turns in the 1:1 cycle.
    for (int c : {5, 6}) AddColorRow(g, c);
    UpdateOrderColumn(g, false);
    TExportOptions o;
    o.exportOrg = true;
    const Result r = Decompose(s, AreaA(g), o);
    ASSERT_EQ(r.header.rows, 4);
    const int want[] = {2, 5, 6, 2};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(PassRow(r.rows, 1, i)[prColor], want[i]);
        // Four pattern rows over three fed colours: colours 2, 5, 6, 2 and indices 0, 1, 2, 0,
        // with count 3 throughout.
        EXPECT_EQ(PassRow(r.rows, 1, i)[prPassIndex], i % 3);
        EXPECT_EQ(PassRow(r.rows, 1, i)[prPassCount], 3);
    }
    o.yarnChange = true;   // 1:1分解 only acts without 调线模式
    // In yarn-change mode each row holds only colour 2, one pass each, so the count is also 4.
    EXPECT_EQ(Decompose(s, AreaA(g, true), o).header.rows, 4);
}

TEST(Decompose, RepeatWritesEachPassSeveralTimes) {
    const ByteBuffer s = Stream(Picture({{2, 5}}));
    TColorGrid g = Grid({2, 5});
    g.rows[0].repeat = "3";
    g.rows[1].repeat = "0";
    const Result r = Decompose(s, AreaA(g));
    // Repeat 3 writes colour 2's pass three times and repeat 0 drops colour 5's pass: 3 + 0 = 3
    // rows.
    ASSERT_EQ(r.header.rows, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(PassRow(r.rows, 2, i)[prColor], 2);
        EXPECT_EQ(PassRow(r.rows, 2, i)[prPassIndex], 0);
        // Index and count describe the passes before repeating, so count stays 2.
        EXPECT_EQ(PassRow(r.rows, 2, i)[prPassCount], 2);
    }
}

TEST(Decompose, LockedColors) {
    const ByteBuffer s = Stream(Picture({{2, 5, 1, 9}}));
    TColorGrid g = Grid({1, 2, 5, 9});
    // A locked pass colour of 浮线 governs every needle of its passes.
    g.rows[1].function = cfFloat;
    g.rows[1].locked = true;
    // Grid row 3 is colour 5.
    g.rows[3].at = "3";   // the 9 applies in passes of 5 only
    Result r = Decompose(s, AreaA(g));
    EXPECT_EQ(Needles(r.rows, 4, 0), "2223");
    // A locked pixel colour of 集圈 follows the 默认 rule in other passes.
    g = Grid({1, 2, 5, 9});
    g.rows[0].locked = true;
    r = Decompose(s, AreaA(g));
    // In the pass of 5 the locked tuck colour misses as well.
    EXPECT_EQ(Needles(r.rows, 4, 0), "3223");   // colour 1 misses (not fed, not named)
    EXPECT_EQ(Needles(r.rows, 4, 1), "2323");
}

TEST(Decompose, AtListsOfUnfedColors) {
    const ByteBuffer s = Stream(Picture({{2, 5, 12}}));
    TColorGrid g = Grid({2, 5, 12});
    g.rows[2].fed = false;
    UpdateOrderColumn(g, false);
    // 成圈 with "@" naming 5: knits in the passes of 5 only.
    g.rows[2].function = cfKnit;
    // Grid row 2 is colour 5.
    g.rows[2].at = "2";
    Result r = Decompose(s, AreaA(g));
    EXPECT_EQ(Needles(r.rows, 3, 0), "322");
    // Colour 12 misses in the pass of 2 and knits in the pass of 5.
    EXPECT_EQ(Needles(r.rows, 3, 1), "233");
    // 默认: knits exactly in the passes whose own "@" names it.
    g.rows[2].function = cfDefault;
    g.rows[2].at = "*";
    // Colour 2's "@" names row 3, colour 12, so 12 knits in the pass of 2 and misses in the pass
    // of 5.
    g.rows[0].at = "3";
    r = Decompose(s, AreaA(g));
    EXPECT_EQ(Needles(r.rows, 3, 0), "323");
    EXPECT_EQ(Needles(r.rows, 3, 1), "232");
}

TEST(Decompose, PlushGateOpensStaggeredNeedles) {
    std::vector<int> row(9, 9);   // 成圈 needles ignore the gate
    const ByteBuffer knit = Stream(Picture({row}));
    std::vector<int> plain(9, 30);   // an unfed 默认 colour named by every pass
    const ByteBuffer s = Stream(Picture({plain}));
    TColorGrid g = Grid({30, 2, 5, 6});
    g.rows[0].fed = false;
    UpdateOrderColumn(g, false);
    // Each fed colour names row 1, colour 30, so every pass treats the 30 needles by the default
    // rule.
    for (int i = 1; i <= 3; ++i) g.rows[size_t(i)].at = "1";
    TExportOptions o;
    o.plush = true;
    o.plushItem = pi1x1;
    Result r = Decompose(s, AreaA(g), o);
    // Three passes open needles 0,3,6, then 2,5,8, then 1,4,7, so each needle opens once per row.
    EXPECT_EQ(Needles(r.rows, 9, 0), "322322322");
    EXPECT_EQ(Needles(r.rows, 9, 1), "223223223");
    EXPECT_EQ(Needles(r.rows, 9, 2), "232232232");
    // A row of 9 knits on every needle, whatever the plush item.
    EXPECT_EQ(Needles(Decompose(knit, AreaA(g), o).rows, 9, 0), "333333333");

    // N:1X1 with two passes: the opened needles shift by 2 every second row.
    const ByteBuffer two = Stream(Picture({std::vector<int>(12, 30), std::vector<int>(12, 30)}));
    TColorGrid g2 = Grid({30, 2, 5});
    g2.rows[0].fed = false;
    UpdateOrderColumn(g2, false);
    g2.rows[1].at = g2.rows[2].at = "1";
    o.plushItem = piN1x1;
    r = Decompose(two, AreaA(g2), o);
    // Both passes of the lower row open needles 0, 4 and 8; the pass of the upper row opens 2, 6
    // and 10.
    EXPECT_EQ(Needles(r.rows, 12, 0), "322232223222");
    EXPECT_EQ(Needles(r.rows, 12, 1), "322232223222");
    EXPECT_EQ(Needles(r.rows, 12, 2), "223222322232");
    o.plushItem = piNone;
    // Plush on with piNone is refused with LimitError.
    EXPECT_THROW(Decompose(two, AreaA(g2), o), LimitError);
}

TEST(Decompose, RowHeadersCarryTheGroupSettings) {
    TGroupDef g;
    g.start_line = 0;
    g.end_line = 0;
    g.group = 12;
    g.flag = 0x01 | 0x80;
    g.feed_no = 7;
    g.pos_mode = 1;
    g.sc_mode = 3;
    TGroupDef wild = g;
    wild.start_line = wild.end_line = 1;
    wild.group = 20;   // above 13: area A
    wild.pos_mode = 0;
    // Picture row 0 is the top row, so g covers the top and wild covers the bottom.
    const ByteBuffer s = Stream(Picture({{2}, {2}}), {g, wild});
    TAreaSettings settings = test::DefaultSettings(s);
    TExportOptions o;
    o.groupOut = true;
    o.tuckFloat = true;
    const Result r = Decompose(s, settings, o);
    ASSERT_EQ(r.header.rows, 2);
    const uint8_t* bottom = PassRow(r.rows, 1, 0);   // pattern row 1: the wild group
    EXPECT_EQ(bottom[prGroup], 10);
    // The wild record's pos_mode of 0 gives feeder 255 although feed_no is 7.
    EXPECT_EQ(bottom[prFeedNo], 255);
    const uint8_t* top = PassRow(r.rows, 1, 1);
    EXPECT_EQ(top[prGroup], 12);
    // 0x40 is also added in the next test, which sets no options; beside the record's own 0x81,
    // 0x100 is the only bit added with the options set here.
    EXPECT_EQ(GetU16LE(top + prFlags), 0x01 | 0x80 | 0x40 | 0x100);
    EXPECT_EQ(top[prFeedNo], 7);
    EXPECT_EQ(top[prPosMode], 1);
    // The selvedge byte is sc_mode less one: 3 gives 2, and in the next test -2 gives -3, whose
    // low byte is 253.
    EXPECT_EQ(top[prSelvedge], 2);
    // Colour 2 is fed with order 0, so its finger mask is 1.
    EXPECT_EQ(top[prFinger], 1);
}

TEST(Decompose, NegativeModesReachThePassRowAsTheirLowBytes) {
    TGroupDef g;
    g.end_line = 0;
    g.flag = 0x01;
    g.feed_no = 7;
    g.pos_mode = -1;   // low byte 255: above 0
    g.sc_mode = -2;    // low byte 254
    const ByteBuffer s = Stream(Picture({{2}}), {g});
    const Result r = Decompose(s, test::DefaultSettings(s), {});
    ASSERT_EQ(r.header.rows, 1);
    const uint8_t* row = PassRow(r.rows, 1, 0);
    EXPECT_EQ(row[prPosMode], 255);
    EXPECT_EQ(row[prFeedNo], 7);
    EXPECT_EQ(row[prSelvedge], 253);
    EXPECT_EQ(GetU16LE(row + prFlags), 0x01 | 0x40);
}

TEST(Decompose, UnfedColorClearsTheFeedFlagAndBackUsesItsOwnArea) {
    const ByteBuffer front = Stream(Picture({{2, 5}}));
    const ByteBuffer back = Stream(Picture({{2, 5}}), {}, false);
    TAreaSettings settings = test::DefaultSettings(front, back);
    settings[kBackArea].records[5].fingerMask = 0;
    settings[kBackArea].records[2].fed = false;
    // The back side reads kBackArea, so the edits made only there decide the result: unfed 2 has
    // no pass.
    const Result r = Decompose(back, settings, {}, MvkSide::Back);
    ASSERT_EQ(r.header.rows, 1);
    EXPECT_EQ(PassRow(r.rows, 2, 0)[prColor], 5);
    EXPECT_EQ(GetU16LE(PassRow(r.rows, 2, 0) + prFlags), 0x03);
}

TEST(Decompose, MoreThan65535PassRowsAreRefused) {
    const ByteBuffer s = Stream(Picture(std::vector<std::vector<int>>(300, {2})));
    TColorGrid g = Grid({2});
    g.rows[0].repeat = "255";
    std::vector<uint8_t> rows;
    TMvkHeader h;
    // 300 rows with a repeat of 255 make 76500 pass rows, above 65535; the output stays empty
    // after the throw.
    EXPECT_THROW(DecomposePattern(s, MvkSide::Front, AreaA(g), {}, rows, h), LimitError);
    EXPECT_TRUE(rows.empty());
}

TEST(Decompose, OrderListKeepsTheUnstableSortOrder) {
    TColorSettings s = DefaultColorSettings();
    for (int c : {3, 4, 5}) s.records[size_t(c)].fed = true;
    s.records[3].order = 1;
    s.records[4].order = 1;
    s.records[5].order = 0;
    // Pairs (1,3) (1,4) (0,5): the selection sort swaps 5 to the front and
    // 3 behind 4, though 3 came first.
    EXPECT_EQ(BuildOrderList(s), (std::vector<int>{5, 4, 3}));
}

} // namespace
} // namespace tav
