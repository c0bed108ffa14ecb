/*
 * Tests how pattern-stream rows get their area groups. FindRowGroup picks a row's group from a
 * list of ranges, and the fixture's Stream writes a picture with those ranges into a stream whose
 * header holds one colour table per area. FillAllColorGrids then turns the stream into per-area
 * colour grids and reports which areas are visible.
 */
#include "core/machine/row_groups.h"

#include "core/base/errors.h"
#include "machine_fixture.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::Picture;
using test::Stream;

// Builds a group range; rows start through end are covered, as Range(0, 0, …) covers row 0. The
// flag defaults to 11, the same flag uncovered rows get.
TGroupDef Range(int start, int end, int group, int flag = 11) {
    TGroupDef g;
    g.start_line = start;
    g.end_line = end;
    g.group = group;
    g.flag = flag;
    return g;
}

// The header is parsed into one static, so each call overwrites what the last returned reference
// shows; Colours copies a table before the next call.
const TColorTable& Table(const ByteBuffer& s, int t) {
    static TPatternStreamHeader h;
    h = TPatternStreamHeader::readFrom(s.data());
    return h.tables[size_t(t)];
}

// Entry 0 of a table is its colour count; the colours follow it, so a table {2, 5, 9} gives {5,
// 9}.
std::vector<int> Colours(const TColorTable& t) { return std::vector<int>(t.begin() + 1, t.begin() + 1 + t[0]); }

TEST(RowGroups, UncoveredRowsAreAreaAWithFlagEleven) {
    const TGroupDef g = FindRowGroup({Range(2, 3, 12)}, 0);
    EXPECT_EQ(g.group, 10);
    EXPECT_EQ(g.flag, 11);
    EXPECT_EQ(g.feed_no, 0);
    // Row 3 lies in both ranges, and the earlier range wins.
    EXPECT_EQ(FindRowGroup({Range(2, 3, 12), Range(3, 5, 13)}, 3).group, 12);   // the first that covers it
}

TEST(RowGroups, AreasCollectTheirRowsColorsAndTabsFollow) {
    // Top row 0 in area C, rows 1-2 in A (no record), row 3 above 13: A.
    const Bitmap face = Picture({{2, 30}, {5, 5}, {9, 5}, {40, 2}});
    const ByteBuffer s = Stream(face, {Range(0, 0, 12, 0x85), Range(3, 3, 20)});
    EXPECT_EQ(Colours(Table(s, 0)), (std::vector<int>{2, 5, 9, 30, 40}));
    EXPECT_EQ(Colours(Table(s, 1)), (std::vector<int>{2, 5, 9, 40}));
    EXPECT_EQ(Colours(Table(s, 2)), std::vector<int>{});
    EXPECT_EQ(Colours(Table(s, 3)), (std::vector<int>{2, 30}));
    // Stream row 3 is the top picture row: group C, flag 0x85.
    const uint8_t* top = s.data() + TPatternStreamHeader::kSize + 3 * (2 + 16);
    // Each stream row takes 2 + 16 bytes, so stream row 3 starts 54 bytes after the header.
    EXPECT_EQ(top[1], 12);
    EXPECT_EQ(GetU16LE(top + 5), 0x85);
    const uint8_t* bottom = s.data() + TPatternStreamHeader::kSize;
    EXPECT_EQ(bottom[1], 10);   // group 20 is written as area A

    std::array<TColorGrid, kAreaCount> grids;
    const auto visible = FillAllColorGrids(grids, s, ByteBuffer{}, false, false, false);
    EXPECT_EQ(visible, (std::array<bool, kAreaCount>{true, false, true, false, false}));
    ASSERT_EQ(grids[0].rows.size(), 3u);   // 2, 5, 40: the knit colour 9 is left out
    EXPECT_EQ(grids[2].rows[1].color, 30);
    EXPECT_EQ(grids[2].rows[1].order, 1);
    FillAllColorGrids(grids, s, ByteBuffer{}, false, false, true);
    EXPECT_EQ(grids[0].rows.size(), 4u);   // 全部显示
}

TEST(RowGroups, BackRowsAreAllAreaAAndStitchOnlyAreasHaveATabButNoRows) {
    const ByteBuffer back = Stream(Picture({{1, 7}, {9, 9}}), {Range(0, 1, 13)}, false);
    EXPECT_EQ(Colours(Table(back, 1)), (std::vector<int>{1, 7, 9}));
    std::array<TColorGrid, kAreaCount> grids;
    const auto visible = FillAllColorGrids(grids, back, back, true, false, false);
    EXPECT_TRUE(visible[0]);
    EXPECT_TRUE(grids[0].rows.empty());
    EXPECT_TRUE(visible[kBackArea]);
    EXPECT_FALSE(FillAllColorGrids(grids, back, back, false, false, false)[kBackArea]);
}

TEST(RowGroups, ShortStreamIsRefused) {
    ByteBuffer s = Stream(Picture({{2, 2}}));
    // One byte short of what the header promises, the stream makes AssignRowGroups throw rather
    // than read past its end.
    s.bytes().resize(s.size() - 1);
    EXPECT_THROW(AssignRowGroups(s, {}, true), StreamReadError);
}

} // namespace
} // namespace tav
