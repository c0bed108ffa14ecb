/*
 * Tests the editing of a list of row-range records. AddGroupRange inserts a new range and cuts,
 * splits or widens the records it overlaps, ReplaceGroupRange moves one record, and the grid-row
 * helpers convert between a record and its editable row. Rec builds a record with the given rows,
 * group and flag and feed 255, Same compares seven fields, and RangesOf reduces a list to its row
 * pairs. Reading a whole grid either applies the rows or, on bad feed text, throws and leaves the
 * list unchanged.
 */
#include "core/pattern/group_ranges.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

TGroupDef Rec(int s, int e, int group = kGroupA, int flag = kDefaultGroupFlag) {
    TGroupDef g;
    g.start_line = s;
    g.end_line = e;
    g.group = group;
    g.flag = flag;
    g.feed_no = 255;
    return g;
}

bool Same(const std::vector<TGroupDef>& x, const std::vector<TGroupDef>& y) {
    if (x.size() != y.size()) return false;
    for (size_t i = 0; i < x.size(); ++i) {
        const TGroupDef &a = x[i], &b = y[i];
        // feed_no, pos_mode and sc_mode are compared too, so a refused grid read that touched any
        // of them fails the check.
        if (a.start_line != b.start_line || a.end_line != b.end_line || a.group != b.group || a.flag != b.flag ||
            a.feed_no != b.feed_no || a.pos_mode != b.pos_mode || a.sc_mode != b.sc_mode)
            return false;
    }
    return true;
}

using Ranges = std::vector<std::pair<int, int>>;
Ranges RangesOf(const std::vector<TGroupDef>& l) {
    Ranges r;
    for (const auto& g : l) r.emplace_back(g.start_line, g.end_line);
    return r;
}

TEST(GroupRanges, AddCutsSplitsAndWidensAsTheTableSays) {
    struct Case {
        const char* name;
        std::vector<TGroupDef> before;
        int a, b;
        Ranges after;
        std::pair<int, int> result;
    } cases[] = {
        {"overlap both ends", {Rec(0, 9), Rec(20, 29)}, 5, 24, {{0, 4}, {5, 24}, {25, 29}}, {5, 24}},
        {"inside splits", {Rec(0, 9)}, 3, 5, {{0, 2}, {3, 5}, {6, 9}}, {3, 5}},
        {"same start wider", {Rec(0, 9)}, 0, 14, {{0, 14}}, {0, 14}},
        {"same start shorter", {Rec(0, 9)}, 0, 4, {{0, 4}, {5, 9}}, {0, 4}},
        {"one common row", {Rec(0, 9)}, 9, 14, {{0, 9}, {9, 14}}, {9, 14}},
        {"covers two", {Rec(0, 4), Rec(5, 9)}, 0, 9, {{0, 9}, {0, 9}}, {0, 9}},
        {"same end longer", {Rec(5, 9)}, 2, 9, {{2, 9}}, {2, 9}},
        {"same end shorter", {Rec(0, 9)}, 4, 9, {{0, 3}, {4, 9}}, {4, 9}},
        {"no common row", {Rec(10, 19)}, 0, 4, {{0, 4}, {10, 19}}, {0, 4}},
        {"equal", {Rec(0, 9), Rec(10, 19)}, 10, 19, {{0, 9}, {10, 19}}, {10, 19}},
    };
    for (auto& c : cases) {
        auto list = c.before;
        size_t r = AddGroupRange(list, c.a, c.b);
        EXPECT_EQ(RangesOf(list), c.after) << c.name;
        // The returned index must be inside the list before it is used to read the record holding
        // the added range.
        ASSERT_LT(r, list.size()) << c.name;
        EXPECT_EQ(std::make_pair(list[r].start_line, list[r].end_line), c.result) << c.name;
    }
}

TEST(GroupRanges, NewRangeIsAreaAFlag11AndSplitTailKeepsSettings) {
    std::vector<TGroupDef> list{Rec(0, 9, 12, 0x04)};
    list[0].pos_mode = 1;
    list[0].feed_no = 7;
    // The new middle piece gets the defaults, while both cut pieces keep the old record's group
    // 12, flag 0x04, pos_mode 1 and feed 7.
    size_t r = AddGroupRange(list, 3, 5);
    EXPECT_EQ(list[r].group, kGroupA);
    EXPECT_EQ(list[r].flag, kDefaultGroupFlag);
    EXPECT_EQ(list[r].feed_no, 255);
    EXPECT_EQ(list[r].pos_mode, 0);
    for (size_t i : {size_t(0), size_t(2)}) {
        EXPECT_EQ(list[i].group, 12);
        EXPECT_EQ(list[i].flag, 0x04);
        EXPECT_EQ(list[i].pos_mode, 1);
        EXPECT_EQ(list[i].feed_no, 7);
    }
    // Widening keeps the widened record's own settings.
    std::vector<TGroupDef> w{Rec(0, 9, 13, 0x80)};
    // Adding 0..14 over 0..9 extends that record instead of creating one, so group 13 and flag
    // 0x80 survive.
    size_t k = AddGroupRange(w, 0, 14);
    EXPECT_EQ(w[k].group, 13);
    EXPECT_EQ(w[k].flag, 0x80);
}

TEST(GroupRanges, ReplaceMovesTheRecordWithItsSettings) {
    std::vector<TGroupDef> list{Rec(0, 9, 12, 0x04)};
    // Record 0 moves to rows 20..29 without any split or new record.
    size_t r = ReplaceGroupRange(list, 0, 20, 29);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(RangesOf(list), (Ranges{{20, 29}}));
    EXPECT_EQ(list[r].group, 12);
    EXPECT_EQ(list[r].flag, 0x04);
}

TEST(GroupRanges, GridRowRoundTripAndItsCorrections) {
    TGroupGridRow row;
    row.area = 2;
    row.posMode = 1;
    row.feedText = "300";
    row.flags = {true, false, true, false, true, false};
    row.scMode = 3;
    TGroupDef g = Rec(4, 8);
    // Area 2 reads as group 12, and feed text 300 keeps its low eight bits as 44 (300 - 256).
    // Flags true at positions 0, 2 and 4 give 0x01, 0x04 and 0x80, and 0x40 is added because
    // scMode is non-zero.
    ReadGroupGridRow(row, g);
    EXPECT_EQ(g.group, 12);
    EXPECT_EQ(g.pos_mode, 1);
    EXPECT_EQ(g.feed_no, 44);
    EXPECT_EQ(g.flag, 0x01 | 0x04 | 0x80 | 0x40);
    EXPECT_EQ(g.start_line, 4);
    EXPECT_EQ(g.end_line, 8);
    // Converting back yields the stored values, so the feed text reads 44, not the 300 that was
    // typed.
    TGroupGridRow back = GroupGridRowFrom(g);
    EXPECT_EQ(back.area, 2);
    EXPECT_EQ(back.feedText, "44");
    EXPECT_EQ(back.flags, row.flags);
    EXPECT_EQ(back.scMode, 3);

    // Empty feed text forces pos_mode to 0 and the feed to 255, even though posMode is still 1.
    row.feedText = "";
    ReadGroupGridRow(row, g);
    EXPECT_EQ(g.pos_mode, 0);
    EXPECT_EQ(g.feed_no, 255);
    row.scMode = 0;
    // scMode 0 clears bit 0x40.
    ReadGroupGridRow(row, g);
    EXPECT_EQ(g.flag & 0x40, 0);
    // A feed of 255 shows as empty text.
    EXPECT_EQ(GroupGridRowFrom(g).feedText, "");
}

TEST(GroupRanges, NonNumericPositioningValueIsRefusedAndChangesNothing) {
    std::vector<TGroupDef> list{Rec(0, 4), Rec(5, 9)};
    std::vector<TGroupGridRow> rows{GroupGridRowFrom(list[0]), GroupGridRowFrom(list[1])};
    rows[0].area = 3;
    // Non-digit characters, a decimal point and a value past 32 bits are all refused.
    for (const char* bad : {"abc", "12x", "1.5", "99999999999"}) {
        rows[1].posMode = 2;
        rows[1].feedText = bad;
        auto copy = list;
        // rows[0] is valid with area 3, yet the copy must stay unchanged, so no row may be written
        // before every row has been checked.
        EXPECT_THROW(ReadGroupGrid(rows, copy), GridTextError) << bad;
        EXPECT_TRUE(Same(copy, list)) << bad;
    }
    // The same text is ignored while the mode is 自动.
    rows[1].posMode = 0;
    // With posMode 0 the bad text is not parsed, so the read succeeds: area 3 becomes group 13 and
    // the feed stays 255.
    ReadGroupGrid(rows, list);
    EXPECT_EQ(list[0].group, 13);
    EXPECT_EQ(list[1].feed_no, 255);
}

} // namespace
} // namespace tav
