/*
 * Checks the colour analysis made before a first export. AnalyzeColors splits a picture, from the
 * bottom row up, into runs of rows with the same yarn-colour set, counts colours and enforces the
 * table limits. ColorNumberPicture maps any bitmap to palette numbers, and CompleteGroups fills in
 * group records. PictureGrid and MakeGroupGrid build yarn grids, which ReadGroupTable reads into a
 * 64-entry table, returning an empty string when it succeeds. ExpectRuns compares each run field,
 * and several must be 1 exactly when a run holds two or more colours.
 */
#include "core/machine/first_export_colors.h"

#include "core/base/errors.h"
#include "first_export_fixture.h"
#include "machine_fixture.h"

#include <gtest/gtest.h>

namespace tav {
namespace {

using test::Picture;
using test::PictureGrid;

struct ExpectedRun {
    int start, count;
    std::vector<int> colors;
    int reference;
};

void ExpectRuns(const std::vector<TRowColorSet>& runs, const std::vector<ExpectedRun>& expected) {
    ASSERT_EQ(runs.size(), expected.size());
    for (size_t i = 0; i < runs.size(); ++i) {
        const ExpectedRun& e = expected[i];
        EXPECT_EQ(runs[i].startRow, e.start) << i;
        EXPECT_EQ(runs[i].rowCount, e.count) << i;
        EXPECT_EQ(runs[i].colorCount, e.colors.size()) << i;
        EXPECT_EQ(runs[i].several, e.colors.size() >= 2 ? 1 : 0) << i;
        for (size_t c = 0; c < e.colors.size(); ++c) EXPECT_EQ(runs[i].colors[c], e.colors[c]) << i;
        EXPECT_EQ(runs[i].reference, e.reference) << i;
    }
}

TEST(FirstExportColors, RunsAndReferencesFromTheBottomUp) {
    // Bottom up: {5}, {5, 6}, {5, 6}, {5, 6, 8}, {2}.
    const Bitmap p = Picture({{2, 1, 2}, {8, 6, 5}, {5, 6, 7}, {6, 5, 9}, {5, 5, 5}});
    // With no back picture only front runs are produced.
    const TColorAnalysis a = AnalyzeColors(p, nullptr);
    ExpectRuns(a.frontRuns, {{0, 1, {5}, 0}, {1, 2, {5, 6}, 2}, {3, 1, {5, 6, 8}, 2}, {4, 1, {2}, 3}});
    // Four yarn colours, 2, 5, 6 and 8; the stitch colours 1, 7 and 9 are not counted. The largest
    // set is {5, 6, 8}.
    EXPECT_EQ(a.frontColorCount, 4);
    EXPECT_EQ(a.maxSetSize, 3);
    EXPECT_FALSE(a.hasHangLine);
    EXPECT_TRUE(a.backRuns.empty());
}

TEST(FirstExportColors, StitchOnlyRowsBelongToTheStretchAroundThem) {
    // Bottom up: {5, 6}, {}, {5, 6, 8}, {}, {4}, {4, 6}.
    const Bitmap p = Picture({{6, 4, 4}, {4, 4, 4}, {7, 7, 7}, {8, 5, 6}, {9, 1, 9}, {6, 5, 6}});
    const TColorAnalysis a = AnalyzeColors(p, nullptr);
    ExpectRuns(a.frontRuns, {{0, 1, {5, 6}, 2}, {1, 1, {}, 2}, {2, 1, {5, 6, 8}, 2}, {3, 1, {}, 2},
                             {4, 1, {4}, 4}, {5, 1, {4, 6}, 5}});
    // Row 3 lies in the fourth run; row 6 is past the six rows, so nothing is found.
    EXPECT_EQ(FindRowColorSet(a.frontRuns, 3), &a.frontRuns[3]);
    EXPECT_EQ(FindRowColorSet(a.frontRuns, 6), nullptr);
}

TEST(FirstExportColors, CountsOfAFortyByThirtyPicture) {
    std::vector<std::vector<int>> rows(30, std::vector<int>(40, 9));
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 40; ++x) rows[size_t(y)][size_t(x)] = y < 10 ? (x % 2 ? 250 : 252) : (x % 3 ? 252 : 3);
    const TColorAnalysis a = AnalyzeColors(Picture(rows), nullptr);
    EXPECT_EQ(a.frontColorCount, 3);
    EXPECT_EQ(a.maxSetSize, 2);
    EXPECT_TRUE(a.hasHangLine);
}

TEST(FirstExportColors, BackIsAnalysedWithoutReferences) {
    const Bitmap front = Picture({{5, 6}});
    const Bitmap back = Picture({{20, 21}, {22, 22}});
    const TColorAnalysis a = AnalyzeColors(front, &back);
    // Back runs carry reference -1, and 20, 21 and 22 give three back colours.
    ExpectRuns(a.backRuns, {{0, 1, {22}, -1}, {1, 1, {20, 21}, -1}});
    EXPECT_EQ(a.backColorCount, 3);
}

TEST(FirstExportColors, RefusesRowsAndPicturesBeyondTheTables) {
    std::vector<int> wide;
    for (int c = 10; c < 27; ++c) wide.push_back(c);   // 17 yarn colours
    // One row holds at most 16 yarn colours: 17 throw and 16 pass.
    EXPECT_THROW(AnalyzeColors(Picture({wide}), nullptr), LimitError);
    wide.pop_back();
    EXPECT_NO_THROW(AnalyzeColors(Picture({wide}), nullptr));
    std::vector<std::vector<int>> tall;
    for (int c = 10; c < 75; ++c) tall.push_back({c, 9});   // 65 yarn colours
    EXPECT_THROW(AnalyzeColors(Picture(tall), nullptr), LimitError);
    tall.pop_back();
    // Across the picture 64 distinct yarn colours are the most accepted.
    EXPECT_EQ(AnalyzeColors(Picture(tall), nullptr).frontColorCount, 64);
}

TEST(FirstExportColors, ColorNumbersOfAnyPicture) {
    Bitmap rgb = Bitmap::create(2, 1, PixelFormat::pf24bit);
    rgb.setPixel(0, 0, MakeColor(0x7F, 0x7F, 0x7F));   // nearest: 248
    rgb.setPixel(1, 0, GetPaletteColor(9));
    Bitmap n = ColorNumberPicture(rgb);
    EXPECT_EQ(n.row(0)[0], 248);
    EXPECT_EQ(n.row(0)[1], 9);
    Bitmap indexed = Bitmap::create(1, 1, PixelFormat::pf8bit);
    // An 8-bit pixel is looked up in the colour table, so value 0 maps to palette number 250.
    indexed.colorTable[0] = GetPaletteColor(250);
    EXPECT_EQ(ColorNumberPicture(indexed).row(0)[0], 250);
}

TEST(FirstExportColors, DefaultGroupsFillTheRowsNoRecordHolds) {
    TGroupDef b;
    b.start_line = 1;
    b.end_line = 1;
    b.group = 11;
    TGroupDef d = b;
    d.start_line = d.end_line = 3;
    d.group = 13;
    // Given records stay first in their order. Each uncovered row, 0, 2 and 4, gets its own record
    // of group 10 with flag 11.
    const std::vector<TGroupDef> groups = CompleteGroups({b, d}, 5);
    ASSERT_EQ(groups.size(), 5u);
    EXPECT_EQ(groups[0], b);
    EXPECT_EQ(groups[1], d);
    const std::pair<int, int> added[] = {{0, 0}, {2, 2}, {4, 4}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(groups[2 + i].start_line, added[i].first);
        EXPECT_EQ(groups[2 + i].end_line, added[i].second);
        EXPECT_EQ(groups[2 + i].group, 10);
        EXPECT_EQ(groups[2 + i].flag, 11);
    }
    // A picture without records gets one record of group A over all rows.
    const std::vector<TGroupDef> all = CompleteGroups({}, 7);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(all[0].end_line, 6);
    EXPECT_TRUE(HasGroupRows(all, 0));
    EXPECT_FALSE(HasGroupRows(all, 1));
}

std::vector<std::string> Colors(const TYarnGrid& g) {
    std::vector<std::string> out;
    for (const TYarnGridRow& r : g.rows) out.push_back(r.colorText);
    return out;
}

TEST(FirstExportColors, YarnChangeGridTicksFingersForYarnColorsOnly) {
    // Every picture colour is listed, stitch colours too, but fingers 1 and 2 go only to yarn
    // colours 250 and 252.
    const TYarnGrid g = PictureGrid(Picture({{9, 250, 1, 252}}), true);
    EXPECT_EQ(Colors(g), (std::vector<std::string>{"9", "250", "1", "252"}));
    const uint8_t fingers[] = {0, 1, 0, 2};
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(g.rows[i].fingers, fingers[i]) << i;
    TGroupTable t;
    EXPECT_EQ(ReadGroupTable(g, true, t), "");
    EXPECT_EQ(t[9], 0);
    // 250 and 252 lie beyond the 64-entry table and are skipped, so every entry is zero.
    EXPECT_EQ(std::count(t.begin(), t.end(), 0), 64);
}

TEST(FirstExportColors, SeventhYarnColorGetsNoFinger) {
    // Colours 20 to 25 take finger bits 1 to 32; the seventh yarn colour, 26, gets 0.
    const TYarnGrid g = PictureGrid(Picture({{20, 21, 22, 23, 24, 25, 26, 7}}), true);
    ASSERT_EQ(g.rows.size(), 7u);   // float is not listed
    EXPECT_EQ(g.rows[5].fingers, 32);
    EXPECT_EQ(g.rows[6].fingers, 0);
    TGroupTable t;
    ASSERT_EQ(ReadGroupTable(g, true, t), "");
    EXPECT_EQ(t[20], 1);
    EXPECT_EQ(t[25], 32);
    EXPECT_EQ(t[26], 0);
}

TEST(FirstExportColors, FeederOrderGridKeepsItsPresetBeyondTheItems) {
    const TYarnGrid g = PictureGrid(Picture({{9, 250}}), false);
    ASSERT_EQ(g.rows.size(), 2u);
    EXPECT_EQ(g.rows[0].feeder, 0);
    EXPECT_EQ(g.rows[1].feeder, 1);   // one radio item only: shown unselected
    TGroupTable t;
    ASSERT_EQ(ReadGroupTable(g, false, t), "");
    // In feeder mode the table is indexed by feeder and holds the colour.
    EXPECT_EQ(t[0], 9);
    EXPECT_EQ(t[1], 250);
}

TEST(FirstExportColors, GroupGridStacksTheRecordsRowsInRecordOrder) {
    const Bitmap p = Picture({{30, 30}, {50, 50}, {40, 40}});
    TGroupDef a, c;
    a.start_line = a.end_line = 0;
    c.start_line = c.end_line = 2;
    a.group = c.group = 11;
    // The stacked rows are walked from the bottom: the last record first.
    EXPECT_EQ(Colors(MakeGroupGrid(p, {c, a}, 1, false)), (std::vector<std::string>{"30", "40"}));
    EXPECT_EQ(Colors(MakeGroupGrid(p, {a, c}, 1, false)), (std::vector<std::string>{"40", "30"}));
    EXPECT_FALSE(MakeGroupGrid(p, {a, c}, 2, false).filled);
    EXPECT_TRUE(MakeGroupGrid(p, {a, c}, 1, false).filled);
}

TEST(FirstExportColors, FloatOnlyPictureGivesAnEmptyGridAndAnEmptyTable) {
    const TYarnGrid g = PictureGrid(Picture({{7, 7}}), false);
    EXPECT_TRUE(g.filled);
    EXPECT_TRUE(g.rows.empty());
    TGroupTable t;
    // The table is pre-filled to show that reading clears it, even when there are no rows.
    t.fill(5);
    EXPECT_EQ(ReadGroupTable(g, false, t), "");
    EXPECT_EQ(std::count(t.begin(), t.end(), 0), 64);
}

TEST(FirstExportColors, ReadGroupTableRefusesACellThatIsNoColorNumber) {
    TYarnGrid g = PictureGrid(Picture({{20, 21, 22}}), true);
    g.rows[1].colorText = " 33 ";   // blanks around a number are fine
    TGroupTable t;
    ASSERT_EQ(ReadGroupTable(g, true, t), "");
    EXPECT_EQ(t[33], 2);
    for (const char* bad : {"abc", "", "3x", "256", "-1"}) {
        g.rows[2].colorText = bad;
        t.fill(7);
        // Each refusal returns a message and leaves every entry zero, despite the 7s written
        // before.
        EXPECT_NE(ReadGroupTable(g, true, t), "") << bad;
        EXPECT_EQ(std::count(t.begin(), t.end(), 0), 64) << bad;
    }
    // An empty first colour cell leaves the table empty without a refusal.
    g.rows[0].colorText = "";
    EXPECT_EQ(ReadGroupTable(g, true, t), "");
    EXPECT_EQ(std::count(t.begin(), t.end(), 0), 64);
}

TEST(FirstExportColors, LaterGridRowsWinAndEntriesBeyondTheTableAreSkipped) {
    TYarnGrid g;
    g.filled = true;
    // Fields are colour text, feeder and fingers.
    g.rows = {{"12", 3, 1}, {"12", 70, 4}, {"15", 3, 2}};
    TGroupTable t;
    ASSERT_EQ(ReadGroupTable(g, true, t), "");
    // In yarn-change mode colour 12 is written twice and the later 4 wins.
    EXPECT_EQ(t[12], 4);
    EXPECT_EQ(t[15], 2);
    ASSERT_EQ(ReadGroupTable(g, false, t), "");
    // In feeder mode feeder 3 ends at 15, feeder 70 is past the table and is skipped, and the
    // earlier entries are cleared, which leaves 63 zeros.
    EXPECT_EQ(t[3], 15);
    EXPECT_EQ(std::count(t.begin(), t.end(), 0), 63);
}

} // namespace
} // namespace tav
