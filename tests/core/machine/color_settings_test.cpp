/*
 * Checks the colour-grid helpers. Rows get per-colour presets, UpdateOrderColumn renumbers the
 * order and finger columns over the fed rows, and ReadColorSettings turns the grid into records
 * indexed by colour number. GridOf adds rows in list order and then runs UpdateOrderColumn, so
 * each test starts with the order column filled. The test that unticks a fed box calls
 * UpdateOrderColumn again before it checks the new order.
 */
#include "core/machine/color_settings.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

// Row index equals the position in the list; yarnChange is passed on to UpdateOrderColumn.
TColorGrid GridOf(std::initializer_list<int> colours, bool yarnChange = false) {
    TColorGrid g;
    for (int c : colours) AddColorRow(g, c);
    UpdateOrderColumn(g, yarnChange);
    return g;
}

TEST(ColorSettings, RowPresetsByColor) {
    struct Case { int colour; int function; bool fed; };
    // Colours 1, 7 and 9 preset tuck, float and knit and are not fed; others such as 2 and 3
    // preset cfDefault and fed.
    const Case cases[] = {{1, cfTuck, false}, {7, cfFloat, false}, {9, cfKnit, false}, {2, cfDefault, true},
                          {3, cfDefault, true}};
    for (const Case& c : cases) {
        const TColorGridRow r = MakeColorRow(c.colour);
        EXPECT_EQ(r.function, c.function) << c.colour;
        EXPECT_EQ(r.fed, c.fed) << c.colour;
        EXPECT_EQ(r.at, "*");
        EXPECT_EQ(r.repeat, "1");
        EXPECT_FALSE(r.locked);
        // A colour with no grid row must read the same function as a fresh row of that colour.
        EXPECT_EQ(DefaultColorRecord(c.colour).function, c.function);
    }
}

TEST(ColorSettings, OrderAndFingersArePresetAfreshFromTheTop) {
    // Under the presets only colours 2, 5 and 11 (rows 1, 2, 4) are fed, so there are three order
    // items and orders 0, 1, 2 run from the top, with finger n ticked for order n.
    TColorGrid g = GridOf({1, 2, 5, 9, 11}, true);
    EXPECT_EQ(OrderItems(g), (std::vector<std::string>{"1#  ", "2#  ", "3#  "}));
    EXPECT_EQ(g.rows[1].order, 0);
    EXPECT_TRUE(g.rows[1].fingers[0]);
    EXPECT_EQ(g.rows[2].order, 1);
    EXPECT_TRUE(g.rows[2].fingers[1]);
    EXPECT_FALSE(g.rows[2].fingers[0]);
    // Unticking 喂纱 of the first fed row moves the others up.
    g.rows[1].fed = false;
    UpdateOrderColumn(g, true);
    EXPECT_EQ(g.rows[2].order, 0);
    EXPECT_TRUE(g.rows[2].fingers[0]);
    EXPECT_EQ(g.rows[4].order, 1);
    EXPECT_EQ(g.rows[1].fingers, (std::array<bool, 8>{}));
    // From the ninth fed row on no finger is ticked.
    TColorGrid many;
    // Ten fed colours: orders 0 to 7 tick fingers 0 to 7, and rows 8 and 9 find no ninth box.
    for (int c = 20; c < 30; ++c) AddColorRow(many, c);
    UpdateOrderColumn(many, true);
    EXPECT_TRUE(many.rows[7].fingers[7]);
    EXPECT_EQ(many.rows[8].fingers, (std::array<bool, 8>{}));
}

TEST(ColorSettings, ColorReferencesOfAtAndPointCells) {
    const TColorGrid g = GridOf({2, 5, 9, 12});
    // Numbers are 1-based grid rows: row 2 holds colour 5; 5 is past the four rows and yields -1,
    // which is kept.
    EXPECT_EQ(ParseColorRefs("2,5", g), (std::vector<int32_t>{5, -1}));
    EXPECT_EQ(ParseColorRefs("*", g), std::vector<int32_t>{});
    EXPECT_EQ(ParseColorRefs("", g), std::vector<int32_t>{});
    // Blanks around a number are accepted; "x" and "-1" yield nothing, and row 4 gives 12.
    EXPECT_EQ(ParseColorRefs(" 1 ,x,-1,4", g), (std::vector<int32_t>{2, 12}));
    // At most eight references are kept, so nine give eight.
    EXPECT_EQ(ParseColorRefs("1,1,1,1,1,1,1,1,1", g).size(), 8u);
    // One sign at most: "+-3" and "-+3" are no numbers and are skipped.
    EXPECT_EQ(ParseColorRefs("+-3,+2,-+1,--1,+,4", g), (std::vector<int32_t>{5, 12}));
    // Row 3 is colour 9; row 0 is before the first row and gives -1.
    EXPECT_EQ(GridRowColor(g, 3), 9);
    EXPECT_EQ(GridRowColor(g, 0), -1);
    EXPECT_TRUE(GridHasColor(g, 12));
    EXPECT_FALSE(GridHasColor(g, 13));
}

TEST(ColorSettings, RepeatText) {
    struct Case { const char* text; int repeat; };
    // The result is the number modulo 256: 300 gives 44 and -3 gives 253. Text that is no number,
    // or that overflows like 99999999999, gives 1.
    const Case cases[] = {{"0", 0},   {"abc", 1}, {"300", 44}, {"", 1},   {"3", 3},   {"99999999999", 1},
                          {"+-3", 1}, {"-+3", 1}, {"+3", 3},   {"+", 1},  {"-3", 253}, {"- 3", 1}};
    for (const Case& c : cases) EXPECT_EQ(ParseRepeat(c.text), c.repeat) << c.text;
}

TEST(ColorSettings, ReadBlockFromGrid) {
    TColorGrid g = GridOf({1, 2, 5, 9});
    g.rows[2].order = 2;   // the third radio item
    g.rows[2].at = "1,4";
    g.rows[2].pointTo = "2";
    g.rows[2].locked = true;
    g.rows[2].repeat = "3";
    // Row 2 is colour 5. Without yarn-change mode order 2 gives mask 1<<2 = 4, "1,4" becomes
    // colours 1 and 9, and "2" becomes colour 2.
    const TColorSettings s = ReadColorSettings(g, false);
    EXPECT_EQ(s.fedCount, 2);
    const TColorRecord& five = s.records[5];
    EXPECT_TRUE(five.fed);
    EXPECT_EQ(five.order, 2);
    EXPECT_EQ(five.fingerMask, 4);
    EXPECT_EQ(five.atCount, 2);
    EXPECT_EQ(five.atList[0], 1);
    EXPECT_EQ(five.atList[1], 9);
    EXPECT_EQ(five.pointCount, 1);
    EXPECT_EQ(five.pointList[0], 2);
    EXPECT_TRUE(five.locked);
    EXPECT_EQ(five.repeat, 3);
    EXPECT_EQ(s.records[2].fingerMask, 1);
    EXPECT_EQ(s.records[1].fingerMask, 0);   // not fed
    EXPECT_EQ(s.records[1].function, cfTuck);
    EXPECT_EQ(s.records[100].function, cfDefault);   // no row: defaults
    EXPECT_EQ(s.records[7].function, cfFloat);
    // An order of 8 or more has no finger without yarn-change mode.
    g.rows[2].order = 8;
    EXPECT_EQ(ReadColorSettings(g, false).records[5].fingerMask, 0);
    // In yarn-change mode the ticked boxes are the mask.
    g.rows[2].fingers = {true, false, true};
    // Boxes 0 and 2 give 1 + 4 = 5; the order of 8 no longer matters.
    EXPECT_EQ(ReadColorSettings(g, true).records[5].fingerMask, 5);
    EXPECT_EQ(ReadColorSettings(TColorGrid{}, false).fedCount, 0);
}

} // namespace
} // namespace tav
