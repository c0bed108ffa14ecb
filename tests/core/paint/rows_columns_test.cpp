/*
 * Checks that inserting and deleting rows and columns gives the expected rows of characters, where
 * '_' is white. Inserts either keep the picture's size, pushing pixels off the far edge, or
 * enlarge it by the count, up to kMaxPatternSide. Deletes work in one of three DeleteMode ways.
 * Deleting every row or column, deleting none, or reaching past the edge is refused and leaves the
 * picture as it was. InsertBySelectionDirection picks columns or rows from the span of the
 * selection.
 */
#include "core/paint/rows_columns.h"
#include "paint_test_util.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::RasterRows;
using test::Rows;
using test::TestPicture;

// A 10 x 8 picture whose columns are the colours '0' to '9'.
TestPicture Columns10x8() { return TestPicture(Rows(8, "0123456789")); }
// A 3 x 8 picture whose rows are the colours 'a' to 'h'.
TestPicture Rows3x8() { return TestPicture(Rows{"aaa", "bbb", "ccc", "ddd", "eee", "fff", "ggg", "hhh"}); }
// Rows three pixels wide, one per character: "ab_" is rows a, b and white.
Rows ThreeWide(const std::string& colours) {
    Rows out;
    // Each character becomes one row three pixels wide, so "ab" gives {"aaa", "bbb"}.
    for (char ch : colours) out.push_back(std::string(3, ch));
    return out;
}

// Without enlarging, the width stays 10, so only as many white columns appear as fit: at 8 with a
// count of 4, just columns 8 and 9 turn white. With enlarging, the width grows by the count and
// nothing is lost, even when inserting at the right edge (at 10).
TEST(RowsColumns, InsertColumnsWithAndWithoutEnlarging) {
    struct Case { int at, count; bool enlarge; std::string row; };
    for (const auto& c : std::vector<Case>{
             {3, 3, false, "012___3456"},      // columns 7 to 9 are pushed out
             {3, 3, true, "012___3456789"},    // nothing lost
             {0, 1, false, "_012345678"},
             {8, 4, false, "01234567__"},      // the whole block leaves the picture
             {10, 2, true, "0123456789__"},    // at the right edge
             {9, 1, true, "012345678_9"}}) {
        TestPicture p = Columns10x8();
        PictureResult r = InsertColumns(p.raster(), c.at, c.count, c.enlarge);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_EQ(RasterRows(r.picture.raster()), Rows(8, c.row)) << c.at << " " << c.count << " " << c.enlarge;
    }
}

// The same for rows: at 0 with a count of 3 and no enlarging, rows f, g and h fall off the bottom
// of the 8-row picture.
TEST(RowsColumns, InsertRowsWithAndWithoutEnlarging) {
    struct Case { int at, count; bool enlarge; std::string rows; };
    for (const auto& c : std::vector<Case>{
             {2, 2, false, "ab__cdef"},
             {2, 2, true, "ab__cdefgh"},
             {0, 3, false, "___abcde"},
             {8, 1, true, "abcdefgh_"}}) {
        TestPicture p = Rows3x8();
        PictureResult r = InsertRows(p.raster(), c.at, c.count, c.enlarge);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_EQ(RasterRows(r.picture.raster()), ThreeWide(c.rows)) << c.at << " " << c.count << " " << c.enlarge;
    }
}

// Deleting columns 3 to 5: Clear whitens them in place; RemoveFromPicture moves 6 to 9 left and
// whitens the three freed right-hand columns; RemoveFromCanvas narrows the picture to 7 columns.
TEST(RowsColumns, DeleteColumnsInTheThreeWays) {
    struct Case { DeleteMode mode; std::string row; };
    for (const auto& c : std::vector<Case>{{DeleteMode::Clear, "012___6789"},
                                           {DeleteMode::RemoveFromPicture, "0126789___"},
                                           {DeleteMode::RemoveFromCanvas, "0126789"}}) {
        TestPicture p = Columns10x8();
        PictureResult r = DeleteColumns(p.raster(), 3, 3, c.mode);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_EQ(RasterRows(r.picture.raster()), Rows(8, c.row)) << int(c.mode);
    }
}

// Deleting rows d and e (from row 3, a count of 2) in each of the three ways, as for columns
// above.
TEST(RowsColumns, DeleteRowsInTheThreeWays) {
    struct Case { DeleteMode mode; std::string rows; };
    for (const auto& c : std::vector<Case>{{DeleteMode::Clear, "abc__fgh"},
                                           {DeleteMode::RemoveFromPicture, "abcfgh__"},
                                           {DeleteMode::RemoveFromCanvas, "abcfgh"}}) {
        TestPicture p = Rows3x8();
        PictureResult r = DeleteRows(p.raster(), 3, 2, c.mode);
        ASSERT_TRUE(r.ok()) << r.refusal;
        EXPECT_EQ(RasterRows(r.picture.raster()), ThreeWide(c.rows)) << int(c.mode);
    }
}

// DeletesSomething takes a count and a total: a count of 0 or of the whole total deletes nothing.
TEST(RowsColumns, DeletingEveryColumnOrRowOrNoneDoesNothing) {
    EXPECT_TRUE(DeletesSomething(1, 10));
    EXPECT_TRUE(DeletesSomething(9, 10));
    EXPECT_FALSE(DeletesSomething(10, 10));
    EXPECT_FALSE(DeletesSomething(0, 10));
    TestPicture p = Columns10x8();
    EXPECT_FALSE(DeleteColumns(p.raster(), 0, 10, DeleteMode::RemoveFromCanvas).ok());
    EXPECT_FALSE(DeleteRows(p.raster(), 0, 8, DeleteMode::Clear).ok());
    EXPECT_FALSE(DeleteColumns(p.raster(), 8, 3, DeleteMode::Clear).ok()); // reaches past the edge
    // None of the refused deletes above changed the picture.
    EXPECT_EQ(RasterRows(p.raster()), Rows(8, "0123456789"));
}

// A picture already kMaxPatternSide wide cannot grow by one column. The refusal comes with an
// empty picture and a message naming the limit.
TEST(RowsColumns, EnlargingPastTheLimitIsRefusedBeforeAllocating) {
    TestPicture wide(kMaxPatternSide, 1, 'x');
    PictureResult r = InsertColumns(wide.raster(), 5, 1, true);
    EXPECT_FALSE(r.ok());
    EXPECT_TRUE(r.picture.empty());
    EXPECT_NE(r.refusal.find("16384"), std::string::npos);
    EXPECT_TRUE(InsertColumns(wide.raster(), 5, 1, false).ok()); // the size stays
    TestPicture p = Rows3x8();
    // 8 + 2147483647 would overflow an int; the request must be refused, not wrapped to a small
    // height.
    EXPECT_FALSE(InsertRows(p.raster(), 5, 2147483647, true).ok()); // no wrap of 8 + count
    // Without enlarging, the huge count just whitens every row from 5 down, and the height stays
    // 8.
    PictureResult all = InsertRows(p.raster(), 5, 2147483647, false);
    ASSERT_TRUE(all.ok());
    EXPECT_EQ(RasterRows(all.picture.raster()), ThreeWide("abcde___"));
}

// On a 10 x 8 picture, a selection covering the full height gives columns and one covering the
// full width gives rows. Covering both, or neither, gives None.
TEST(RowsColumns, InsertKeyDirectionFollowsTheSelectionsSpan) {
    struct Case { PixelRect sel; InsertDirection expect; };
    for (const auto& c : std::vector<Case>{{{3, 0, 6, 8}, InsertDirection::Columns},
                                           {{0, 2, 10, 4}, InsertDirection::Rows},
                                           {{0, 0, 10, 8}, InsertDirection::None},
                                           {{3, 1, 6, 7}, InsertDirection::None}}) {
        EXPECT_EQ(InsertBySelectionDirection(c.sel, 10, 8), c.expect)
            << c.sel.left << "," << c.sel.top << "," << c.sel.right << "," << c.sel.bottom;
    }
}

} // namespace
} // namespace tav
