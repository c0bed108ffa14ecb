/*
 * Covers the group record: the start-line comparator, the default record, the corrections applied
 * when a stored row is loaded and when a record is stored, and saving and loading through the
 * library database. On load, groups outside 10..13 become 10 and pos_mode 3 becomes 0. A feed of
 * 0, or one whose low eight bits are 0, becomes 255, and sc_mode 8 becomes 0, while negative
 * values are kept. A save writes rows in list order and replaces the picture's rows, a load
 * returns them sorted by start line, and a failed save leaves the old rows.
 */
#include "core/pattern/group_def.h"

#include "core/library/tdm.h"
#include "support/library_fixture.h"

namespace tav {
namespace {

using test::LibraryTest;
using test::RawDb;

TEST(GroupDef, CompareStartLineOrdersByStartLine) {
    const TGroupDef a{5, 9}, b{12, 20}, c{5, 30};
    EXPECT_LT(CompareStartLine(&a, &b), 0);
    EXPECT_GT(CompareStartLine(&b, &a), 0);
    // Equal start lines compare equal whatever the end lines are.
    EXPECT_EQ(CompareStartLine(&a, &c), 0);
    // A null on either side gives 1.
    EXPECT_EQ(CompareStartLine(&a, nullptr), 1);
    EXPECT_EQ(CompareStartLine(nullptr, &a), 1);
    const TGroupDef lo{INT32_MIN}, hi{INT32_MAX};
    // The sign stays correct at both extremes of int.
    EXPECT_LT(CompareStartLine(&lo, &hi), 0);
    EXPECT_GT(CompareStartLine(&hi, &lo), 0);
}

TEST(GroupDef, DefaultRecordIsAreaAWithFlag11) {
    const TGroupDef d;
    EXPECT_EQ(d.group, kGroupA);
    EXPECT_EQ(d.flag, 11);
    // The default feed is 0, not the 255 that loading uses for none.
    EXPECT_EQ(d.feed_no, 0);
    EXPECT_EQ(d.pos_mode, 0);
    EXPECT_EQ(d.sc_mode, 0);
}

// A stored row and the record it loads as.
struct LoadCase {
    const char* what;
    StoredGroupRow row;
    TGroupDef loaded;
};

TEST(GroupDef, StoredRowsLoadWithTheirCorrections) {
    // Fields run start, end, group, flag, feed, pos_mode, sc_mode in both row and record; feed 300
    // loads as 44 because 300 = 256 + 44, and feed 256 has low bits 0, so it counts as none.
    const std::vector<LoadCase> cases = {
        {"plain", {1, 2, 11, 27, 7, 1, 3}, {1, 2, 11, 27, 7, 1, 3}},
        {"group below 10", {0, 0, 5, 11, 1, 1, 0}, {0, 0, 10, 11, 1, 1, 0}},
        {"group above 13", {0, 0, 14, 11, 1, 1, 0}, {0, 0, 10, 11, 1, 1, 0}},
        {"group 13 kept", {0, 0, 13, 11, 1, 1, 0}, {0, 0, 13, 11, 1, 1, 0}},
        {"pos_mode 3", {0, 0, 10, 11, 1, 3, 0}, {0, 0, 10, 11, 1, 0, 0}},
        {"pos_mode negative stays", {0, 0, 10, 11, 1, -1, 0}, {0, 0, 10, 11, 1, -1, 0}},
        {"pos_mode past 32 bits", {0, 0, 10, 11, 1, -(int64_t(1) << 40), 0}, {0, 0, 10, 11, 1, INT32_MIN, 0}},
        {"feed_no 0 is none", {0, 0, 10, 11, 0, 1, 0}, {0, 0, 10, 11, 255, 1, 0}},
        {"feed_no 300 keeps low bits", {0, 0, 10, 11, 300, 1, 0}, {0, 0, 10, 11, 44, 1, 0}},
        {"feed_no 256 is none", {0, 0, 10, 11, 256, 1, 0}, {0, 0, 10, 11, 255, 1, 0}},
        {"selvedge 7 kept", {0, 0, 10, 75, 1, 1, 7}, {0, 0, 10, 75, 1, 1, 7}},
        {"selvedge 8", {0, 0, 10, 11, 1, 1, 8}, {0, 0, 10, 11, 1, 1, 0}},
        {"selvedge negative stays", {0, 0, 10, 11, 1, 1, -2}, {0, 0, 10, 11, 1, 1, -2}},
        {"all NULL", {}, {0, 0, 10, 0, 255, 0, 0}},
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(GroupDefFromStored(c.row), c.loaded);
    }
}

TEST(GroupDef, RecordsAreCorrectedBeforeTheyAreStored) {
    struct Case {
        TGroupDef record;
        int storedGroup, storedFeed;
    } cases[] = {
        {{0, 1, 9, 11, 7, 0, 0}, 10, 255},    // group below 10, pos_mode 0: no feed
        {{0, 1, 14, 11, 7, 1, 0}, 10, 7},     // group above 13
        {{0, 1, 12, 11, 7, 2, 0}, 12, 7},
        {{0, 1, 13, 11, 255, 1, 0}, 13, 255},
    };
    for (Case& c : cases) {
        // The group is corrected in the passed record as well, and a pos_mode of 0 stores the feed
        // as 255 whatever the record holds.
        const StoredGroupRow row = GroupDefToStored(c.record);
        EXPECT_EQ(row.group, c.storedGroup);
        EXPECT_EQ(c.record.group, c.storedGroup);  // corrected in the record too
        EXPECT_EQ(row.feed_no, c.storedFeed);
    }
}

TEST_F(LibraryTest, GroupRecordsSurviveASaveAndALoadSortedByStartLine) {
    const int id = addRow("p");
    std::vector<TGroupDef> list = {
        {20, 29, 13, 0x40 | 11, 9, 1, 7},  // selvedge "1:4"
        {0, 9, 14, 11, 7, 0, 0},          // group above 13, pos_mode 0
        {10, 19, 11, 0x80, 3, 2, 2},
    };
    // The save corrects list[1].group from 14 to 10 in the caller's vector.
    ASSERT_TRUE(db.SaveGroupDef(list, id));
    EXPECT_EQ(list[1].group, 10);
    // Stored in list order.
    EXPECT_EQ(RawDb(path).text("SELECT group_concat(start_line) FROM (SELECT start_line FROM group_def ORDER BY rowid)"),
              "20,0,10");
    // loaded starts non-empty to show that LoadGroupDef replaces the vector's contents rather than
    // appending.
    std::vector<TGroupDef> loaded = {TGroupDef{}};
    ASSERT_TRUE(db.LoadGroupDef(loaded, id));
    // The rows come back sorted by start line, and the record saved with pos_mode 0 comes back
    // with feed 255.
    const std::vector<TGroupDef> expected = {
        {0, 9, 10, 11, 255, 0, 0},
        {10, 19, 11, 0x80, 3, 2, 2},
        {20, 29, 13, 0x40 | 11, 9, 1, 7},
    };
    EXPECT_EQ(loaded, expected);

    // Saving again replaces the rows; an empty list deletes them all.
    std::vector<TGroupDef> one = {{5, 6, 12, 11, 0, 0, 0}};
    ASSERT_TRUE(db.SaveGroupDef(one, id));
    ASSERT_TRUE(db.LoadGroupDef(loaded, id));
    // Feed 0 is stored and then loads back as 255.
    EXPECT_EQ(loaded, (std::vector<TGroupDef>{{5, 6, 12, 11, 255, 0, 0}}));
    std::vector<TGroupDef> none;
    // Saving an empty list clears the picture's rows, and a later load yields an empty vector.
    ASSERT_TRUE(db.SaveGroupDef(none, id));
    EXPECT_EQ(count("SELECT count(*) FROM group_def"), 0);
    ASSERT_TRUE(db.LoadGroupDef(loaded, id));
    EXPECT_TRUE(loaded.empty());
}

TEST_F(LibraryTest, StoredRowsWithOutOfRangeValuesLoadCorrected) {
    RawDb raw(path);
    // Picture 4 is written directly, so only the load corrections apply: groups 5 and 17 become
    // 10, feed 0 and NULL become 255, feed 300 becomes 44, pos_mode 3 and NULL become 0, and -1
    // and -3 stay.
    raw.exec("INSERT INTO group_def (picture_id, start_line, end_line, [group], flag, feed_no, pos_mode, sc_mode) "
             "VALUES (4, 0, 1, 5, 11, 0, 3, 0), (4, 2, 3, 17, 11, 300, 1, 7), (4, 4, 5, 11, 11, NULL, NULL, NULL), "
             "(4, 6, 7, 12, 11, 9, -1, -3)");
    std::vector<TGroupDef> loaded;
    ASSERT_TRUE(db.LoadGroupDef(loaded, 4));
    EXPECT_EQ(loaded, (std::vector<TGroupDef>{
                          {0, 1, 10, 11, 255, 0, 0},
                          {2, 3, 10, 11, 44, 1, 7},
                          {4, 5, 11, 11, 255, 0, 0},
                          {6, 7, 12, 11, 9, -1, -3},
                      }));
}

TEST_F(LibraryTest, AFailedSaveOfGroupRecordsLeavesTheOldRecords) {
    const int id = addRow("p");
    std::vector<TGroupDef> old = {{0, 9, 11, 11, 4, 1, 0}, {10, 19, 12, 11, 4, 1, 0}};
    ASSERT_TRUE(db.SaveGroupDef(old, id));
    {
        // A second record that the database refuses, after the delete and
        // the first insert have run.
        RawDb raw(path);
        raw.exec("CREATE TRIGGER refuse BEFORE INSERT ON group_def WHEN NEW.start_line = 666 "
                 "BEGIN SELECT RAISE(ABORT, 'refused'); END");
    }
    std::vector<TGroupDef> bad = {{0, 5, 13, 11, 0, 0, 0}, {666, 700, 13, 11, 0, 0, 0}};
    // The failed save reports false, and its delete and first insert are undone, so the two old
    // records load back unchanged.
    EXPECT_FALSE(db.SaveGroupDef(bad, id));
    std::vector<TGroupDef> loaded;
    ASSERT_TRUE(db.LoadGroupDef(loaded, id));
    EXPECT_EQ(loaded, (std::vector<TGroupDef>{{0, 9, 11, 11, 4, 1, 0}, {10, 19, 12, 11, 4, 1, 0}}));
}

} // namespace
} // namespace tav
